#pragma once
// The readers' side of the write in place: a reader shares the lock of the target that a writer
// in place holds alone, and under it the copies that killed writers left are put back or
// removed. The readers' functions (OuvreLecture, LitOctetsVerrouille, RetireTemporairesPerimes)
// are declared in mesutil.h; these serve the writer.
#include <QString>

// The copies that killed writers left of the target cible (its descriptor fd, locked by the
// caller): a copy of the file's bytes as they are, old or new, is removed (the new ones synced
// first); where ecriture (fd may write), the old bytes are put back over the file while it is
// torn, then the copy removed. A copy that belongs to another file stays. True when the file
// is still torn.
bool RemetSauvegardes(const QString &cible, int fd, bool ecriture);
