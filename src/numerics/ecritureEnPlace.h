#pragma once
// The write in place of a file whose owner and group a new file could not take (a pupil saving
// a teacher's group-writable document): under an exclusive lock of the target, which its
// readers share, a whole copy of the old bytes (formatSauvegarde.h) stands beside it while the
// new bytes are written over it, and a failure puts the old bytes back.
#include "numerics/garde.h"

#include <QString>

// What a write in place did: the target written; not, on an error; not, as a program that
// reads it held it for longer than a save waits; not, as a killed save left it torn and its
// copy could not be put back.
enum class TecritureEnPlace { Ecrit, Echec, Occupe, Dechire };
// The bytes of the file nouveau (a descriptor, read from its start) written over the target
// cible (a path, its symbolic links followed), which keeps its inode, owner, group and
// attributes; the target whole (old or new) whatever the outcome.
TecritureEnPlace EcritEnPlace(const QString &cible, int nouveau);

// Called at each step of a write in place where a kill leaves a state of its own (the target
// locked, the copy begun, each piece copied or written, the copy synced, named, its folder
// synced, the target synced, the copy removed): tests stop the writer there. None by default.
using TetapeEcriture = void (*)();
TetapeEcriture InstalleEtapeEcriture(TetapeEcriture etape);
using TgardeEtapeEcriture = Tgarde<InstalleEtapeEcriture>;

// Called each time a wait for another program's lock of a file finds it still held (the
// readers' and the writers' waits, each bounded to a few seconds): tests learn that a reader
// waits. None by default.
using TattenteVerrou = void (*)();
TattenteVerrou InstalleAttenteVerrou(TattenteVerrou attente);
using TgardeAttenteVerrou = Tgarde<InstalleAttenteVerrou>;

// Whether the file systems keep user attributes (user.*), as they do by default: tests say
// they do not, to run the writer and its readers as on a share that keeps none (each call on
// one then fails with ENOTSUP, and none is listed). The previous answer returned.
bool InstalleAttributsUtilisateur(bool gardes);
using TgardeAttributsUtilisateur = Tgarde<InstalleAttributsUtilisateur>;
