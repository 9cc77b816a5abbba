#pragma once
// The readers' side of the write in place: a reader shares the lock of the target that a writer
// in place holds alone, and under it the copies that killed writers left are put back or
// removed. The readers' functions come first; those that serve the writer follow.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/stat.h>

class QFile;

// The temporaries of nom (TfichierAtomique's, numerics/fichierAtomique.h) whose writer no
// longer runs: every save, and the read of a document, removes them, after putting back over
// nom the whole copy of its old bytes that a writer killed while it wrote nom in place left.
// A file of any other name beside nom, or a temporary a running program is writing, stays.
void RetireTemporairesPerimes(const QString &nom);
// Opens fichier (its name set) to read it, after RetireTemporairesPerimes: it waits while a
// program writes the file in place, and holds a shared lock of it while open, so that no
// reader takes a half-written file for a document. A file that a killed writer left torn and
// that this user may not put back is read from the whole copy of its old bytes instead; one
// whose copy this user may not read is refused with EMesuriel erFichierIncomplet (the copy named);
// one that a copy nothing lets obey says torn, with erFichierIncompletInverifiable (CopieHonoree).
bool OuvreLecture(QFile &fichier);
// The same checks and lock, then the whole file into octets straight from the descriptor;
// false when it could not be read.
bool LitOctetsVerrouille(const QString &nom, QByteArray &octets);

// The temporaries of this user in the folder, whatever their target, whose writer no longer
// runs: each is handed to avant (its path) while this process holds its lock, then removed. A
// temporary a running program writes, another user's (but for the administrator), a copy kept
// by a write in place and any other file stay.
void RetireTemporairesPerimesDossier(const QString &dossier,
                                     const std::function<void(const QString &temporaire)> &avant = {});

struct TmarqueCopie;

// The copies that killed writers left of the target cible (its descriptor fd, locked by the
// caller): a copy of the file's bytes as they are, old or new, is removed (the new ones synced
// first) with its mark, by a user who may remove the mark; where ecriture (fd may write), the
// old bytes are put back over the file while it is torn, then the copy removed. A copy that
// belongs to another file stays, and so does one whose mark this user may not remove. A mark
// whose copy is gone is removed where this user may. True when the file is still torn.
bool RemetSauvegardes(const QString &cible, int fd, bool ecriture);

// A copy beside the target is obeyed (put back, or read in place of a torn file) only when it
// is a regular file of one name that the target's mark names, by its device, inode, owner and
// birth (naissanceFichier): who set the mark could write the target, as the kernel decided, and
// no file made again under the marked name or inode is the copy. Where the file system keeps
// no user attributes, only a copy of this reader's own that nobody else may write is obeyed;
// another that says the file torn makes its read refused (erFichierIncompletInverifiable),
// when its owner may write the file. Either way its writer must still be allowed to write the target
// (ecrivainPermis: its mode and access list as they are now): a copy of one whose right was
// taken away, or of a user who may only read it, is left and said.
// copie and naissance: the copy's state and birth; marque: the target's; cible: the target,
// open for reading.
bool CopieHonoree(const struct stat &copie, const QByteArray &naissance, const TmarqueCopie &marque, int cible);

// A copy of a killed save beside cible (its descriptor fd, locked by the caller: no writer is
// at it) that this user may not read, while its owner may write the file: the file may be
// torn, and only the copy's owner or the administrator can tell. One whose birth this user
// cannot read (a generation, where the file system keeps no birth times) is taken as the
// mark names it: the file is refused, never read torn. Its path, else empty.
QString CopieIllisible(const QString &cible, int fd);

// What the reads and saves of this process have to say once of the files they met (a copy of
// another user beside one), taken and forgotten: the end of a read shows them (pertesLecture.h).
QStringList PrendAvisFichiers();
