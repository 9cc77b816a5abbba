#pragma once
// The readers' side of the write in place: a reader shares the lock of the target that a writer
// in place holds alone, and under it the copies that killed writers left are put back or
// removed. The readers' functions (OuvreLecture, LitOctetsVerrouille, RetireTemporairesPerimes)
// are declared in mesutil.h; these serve the writer.
#include <QString>
#include <QStringList>

#include <sys/stat.h>

struct TmarqueCopie;

// The copies that killed writers left of the target cible (its descriptor fd, locked by the
// caller): a copy of the file's bytes as they are, old or new, is removed (the new ones synced
// first); where ecriture (fd may write), the old bytes are put back over the file while it is
// torn, then the copy removed. A copy that belongs to another file stays. True when the file
// is still torn.
bool RemetSauvegardes(const QString &cible, int fd, bool ecriture);

// A copy beside the target is obeyed (put back, or read in place of a torn file) only when it
// is a regular file of one name that the target's mark names: who set the mark could write
// the target, as the kernel decided. Where the file system keeps no user attributes, only the
// target owner's own copies are obeyed. copie and cible: their state; marque: the target's.
bool CopieHonoree(const struct stat &copie, const struct stat &cible, const TmarqueCopie &marque);

// A copy of a killed save beside cible (its descriptor fd, locked by the caller: no writer is
// at it) that this user may not read, while its owner could have written the file: the file
// may be torn, and only the copy's owner or the administrator can tell. Its path, else empty.
QString CopieIllisible(const QString &cible, int fd);

// What the reads and saves of this process have to say once of the files they met (a copy of
// another user beside one), taken and forgotten: the end of a read shows them (pertesLecture.h).
QStringList PrendAvisFichiers();
