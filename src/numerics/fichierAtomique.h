#pragma once
// A file written whole or not at all: the bytes go to a temporary beside the target, which
// replaces the target only once everything was written and synced.
//
// The temporary bears a name of the program's own, ".<name>.mesuriel-XXXXXX.tmp" (six random
// letters and digits), which no user types, and its writer holds a lock on it for as long as
// it is open: a temporary left by a writer that was killed is told from one being written by
// a running program, and only the former is removed. Nothing else beside the target is
// touched, however much its name looks like a temporary ("doc.mw3.Copie2" is the user's).
//
// A file the user protected against writing is never replaced: the writer refuses it with
// EMesuriel "Le fichier ... est protégé en écriture", which every save shows.
//
// The target keeps its owner, group, permissions and extended attributes (its access list
// among them): the temporary takes them before it replaces the target, and the folder is
// synced after the rename. Where it cannot take them (a pupil saving a teacher's
// group-writable file), the target is written in place instead, which keeps them, under an
// exclusive lock of the target that its readers share (OuvreLecture), and it is still never
// left cut: a whole copy of the old file stands beside it (".<name>.mesuriel-XXXXXX.sauve",
// locked) while it is written, and a failure puts the old bytes back. The copy is written
// under a temporary's name, synced, then renamed, so that a ".sauve" is always whole; it names
// the file it belongs to (device, inode, the old and new lengths, a hash of each block of the
// new bytes) and is put back, by the next read or save (RetireTemporairesPerimes), only over
// that same file while that save left it torn, then removed; those who may read the target
// may read it.
#include "numerics/ecritureEnPlace.h"
#include "numerics/garde.h"

#include <QFile>
#include <QString>

class TfichierAtomique : public QFile
{
public:
    // nom: the target; a symbolic link is followed, its target is replaced, but for one that
    // another user planted in a folder where others may create names (cibleEcriture,
    // fichierSysteme.h): Ouvre refuses it with EMesuriel erLienEtranger.
    explicit TfichierAtomique(const QString &nom);
    // A temporary not yet put in place is removed.
    ~TfichierAtomique() override;
    TfichierAtomique(const TfichierAtomique &) = delete;
    TfichierAtomique &operator=(const TfichierAtomique &) = delete;

    // Removes what killed writers of the target left (RetireTemporairesPerimes), then creates
    // and locks the temporary, opened with mode (WriteOnly, with Unbuffered or not); false
    // when it cannot be made. EMesuriel erFichierProtege when the target is protected
    // (FichierProtege).
    bool Ouvre(OpenMode mode = QIODevice::WriteOnly);
    // Flushes and syncs the temporary and renames it over the target (or, where the
    // temporary could not take the target's owner and group, writes its bytes over the
    // target itself); false (the target as it was, the temporary removed) on any failure.
    // EMesuriel erFichierProtege, the temporary removed, when the target was protected
    // meanwhile; written in place, EMesuriel erFichierOuvertAilleurs when a program that reads
    // the target kept it for longer than a few seconds, erFichierIncompletNonEnregistre when a
    // killed save left it torn and its copy cannot be put back: the target as it was;
    // erLienEtranger, as Ouvre says it, when a link planted in the path meanwhile stopped it.
    bool Valide();
    // Removes the temporary; the target stays as it was.
    void Abandonne();
    // The name of the temporary while it exists, else empty.
    const QString &NomTemporaire() const { return temporaire_; }

protected:
    qint64 writeData(const char *donnees, qint64 longueur) override;

private:
    void refuseProtege();
    // EMesuriel erLienEtranger (the temporary removed) when a link another user planted lies
    // in the target's path now: the failure of a save came of it.
    void refuseLienApparu();
    bool ecritEnPlace();
    [[noreturn]] void refuse(const QString &format);

    QString nom_;
    QString cible_;
    QString temporaire_;
    bool echec_ = false;
    bool enPlace_ = false; // the target is written in place, which keeps its owner and group
};

// The temporary names of TfichierAtomique for the target nom: the part before the random
// letters, and the part after them.
QString DebutTemporaire(const QString &nom);
inline constexpr QStringView FinTemporaire = u".tmp";
// RetireTemporairesPerimes and RetireTemporairesPerimesDossier (numerics/verrouLecture.h)
// remove those of them whose writer no longer runs.
// The write in place and its hook for tests: numerics/ecritureEnPlace.h.

// The file nom (its symbolic links followed) exists and its owner protected it against
// writing: this process may not write it, or, for the administrator, who may write any
// file, none of its permission bits lets anyone write it.
bool FichierProtege(const QString &nom);

// The sync of a written file to the disk: fsync, or a stand-in that tests install to make
// it fail; 0, or -1 with errno set.
using TsyncFichier = int (*)(int fd);
TsyncFichier InstalleSyncFichier(TsyncFichier sync);
using TgardeSyncFichier = Tgarde<InstalleSyncFichier>;
// The same for the sync of a folder's entries (a file renamed into it, or removed from it).
TsyncFichier InstalleSyncDossier(TsyncFichier sync);
using TgardeSyncDossier = Tgarde<InstalleSyncDossier>;
