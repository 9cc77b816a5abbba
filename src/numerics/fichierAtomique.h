#pragma once
// A file written whole or not at all: the bytes go to a temporary beside the target, which
// replaces the target only once everything was written and synced.
//
// The temporary bears a name of the program's own, ".<name>.mesuriel-XXXXXX.tmp" (six random
// letters and digits), which no user types, and its writer holds a lock on it for as long as
// it is open: a temporary left by a writer that was killed is told from one being written by
// a running program, and only the former is removed. Nothing else beside the target is
// touched, however much its name looks like a temporary ("doc.mw3.Copie2" is the user's).
#include <QFile>
#include <QString>

class TfichierAtomique : public QFile
{
public:
    // nom: the target; a symbolic link is followed, its target is replaced.
    explicit TfichierAtomique(const QString &nom);
    // A temporary not yet put in place is removed.
    ~TfichierAtomique() override;
    TfichierAtomique(const TfichierAtomique &) = delete;
    TfichierAtomique &operator=(const TfichierAtomique &) = delete;

    // Removes what killed writers of the target left (RetireTemporairesPerimes), then creates
    // and locks the temporary, opened with mode (WriteOnly, with Unbuffered or not); false
    // when it cannot be made.
    bool Ouvre(OpenMode mode = QIODevice::WriteOnly);
    // Flushes and syncs the temporary, gives it the target's permissions and renames it over
    // the target; false (the target unchanged, the temporary removed) on any failure.
    bool Valide();
    // Removes the temporary; the target stays as it was.
    void Abandonne();
    // The name of the temporary while it exists, else empty.
    const QString &NomTemporaire() const { return temporaire_; }

protected:
    qint64 writeData(const char *donnees, qint64 longueur) override;

private:
    QString cible_;
    QString temporaire_;
    bool echec_ = false;
};

// The temporary names of TfichierAtomique for the target nom: the part before the random
// letters, and the part after them.
QString DebutTemporaire(const QString &nom);
inline constexpr QStringView FinTemporaire = u".tmp";
// RetireTemporairesPerimes (numerics/mesutil.h) removes those of them whose writer no longer runs.
