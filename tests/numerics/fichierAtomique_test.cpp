// Files written whole: the temporary under the program's own name, locked while it is
// written; what a killed writer left is removed at the next save, and nothing else is.
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierAtomique.h"
#include "numerics/fichierIni.h"
#include "numerics/mesutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <tuple>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The syncs of the target alone (written in place), made to fail or to stop the writer.
ino_t inodeCible = 0;
bool estCible(int fd)
{
    struct stat s {};
    return ::fstat(fd, &s) == 0 && s.st_ino == inodeCible;
}
int echecsCible = 0;
int cibleEnEchec(int fd)
{
    if (estCible(fd) && echecsCible > 0) {
        --echecsCible;
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}
// The writer killed while it writes the target: the target cut, nothing more done.
int tueSurLaCible(int fd)
{
    if (estCible(fd)) {
        [[maybe_unused]] const int r = ::ftruncate(fd, 3);
        ::_exit(0);
    }
    return ::fsync(fd);
}

class FichierAtomique : public ::testing::Test
{
protected:
    QString chemin(const QString &nom) const { return dossier.filePath(nom); }
    static QByteArray contenu(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void ecrit(const QString &chemin, const QByteArray &octets)
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    // The temporaries of the program beside nom, by name.
    QStringList temporaires(const QString &nom) const
    {
        const QRegularExpression motif(u'^' + QRegularExpression::escape(QFileInfo(DebutTemporaire(chemin(nom))).fileName())
                                       + QStringLiteral("[A-Za-z0-9]{6}\\.tmp$"));
        return QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).filter(motif);
    }
    // A writer killed before its rename: a process of its own opens the temporary, writes
    // part of the file and ends at once, as a kill ends it, leaving the temporary behind.
    void ecrivainTue(const QString &nom)
    {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto *f = new TfichierAtomique(chemin(nom)); // never destroyed: the process dies
            const bool ok = f->Ouvre() && f->write("moitié") == qint64(sizeof "moitié" - 1) && f->flush();
            ::_exit(ok ? 0 : 1);
        }
        int etat = 0;
        ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
        ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    }

    // f run by a process of its own as user 1235, member of group 1234 (a pupil saving a
    // teacher's group-writable file); its exit status, 0 when f gave true.
    int enEleve(const std::function<bool()> &f)
    {
        droits(dossier.path(), 0777);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const gid_t groupe = 1234;
            const bool eleve = ::setgroups(1, &groupe) == 0 && ::setgid(1235) == 0 && ::setuid(1235) == 0;
            ::_exit(!eleve ? 2 : f() ? 0 : 1);
        }
        int etat = -1;
        EXPECT_EQ(::waitpid(pid, &etat, 0), pid);
        return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    }
    // The owner, group and permissions of the file.
    static std::tuple<uid_t, gid_t, mode_t> proprietaire(const QString &chemin)
    {
        struct stat s {};
        EXPECT_EQ(::stat(QFile::encodeName(chemin).constData(), &s), 0);
        return {s.st_uid, s.st_gid, s.st_mode & 07777};
    }
    // What the writer leaves beside its targets: its temporaries and its copies of old files.
    QStringList fichiersDuProgramme() const
    {
        return QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".mesuriel-"));
    }
    // A teacher's group-writable document.
    QString documentDuProfesseur()
    {
        const QString cible = chemin(QStringLiteral("TP.mw3"));
        ecrit(cible, "ancien");
        EXPECT_EQ(::chown(QFile::encodeName(cible).constData(), 1234, 1234), 0);
        droits(cible, 0664);
        struct stat s {};
        EXPECT_EQ(::stat(QFile::encodeName(cible).constData(), &s), 0);
        inodeCible = s.st_ino;
        return cible;
    }

    static void droits(const QString &chemin, mode_t mode)
    {
        ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), mode), 0);
    }
    static mode_t droitsDe(const QString &chemin)
    {
        struct stat s {};
        EXPECT_EQ(::stat(QFile::encodeName(chemin).constData(), &s), 0);
        return s.st_mode & 07777;
    }

    QTemporaryDir dossier;
};

// The sync's answer, for the stand-in of fsync.
int erreurSync = 0;
int syncEnErreur(int)
{
    errno = erreurSync;
    return -1;
}

TEST_F(FichierAtomique, TheTargetIsReplacedWholeFromATemporaryOfTheProgramsOwnName)
{
    const QString cible = chemin(QStringLiteral("TP.mxml"));
    ecrit(cible, "ancien");
    ASSERT_EQ(::chmod(QFile::encodeName(cible).constData(), 0640), 0);
    {
        TfichierAtomique f(cible);
        ASSERT_TRUE(f.Ouvre());
        const QString nom = QFileInfo(f.NomTemporaire()).fileName();
        EXPECT_TRUE(nom.startsWith(u".TP.mxml.mesuriel-")) << nom.toStdString();
        EXPECT_TRUE(nom.endsWith(u".tmp")) << nom.toStdString();
        EXPECT_EQ(nom.size(), QStringLiteral(".TP.mxml.mesuriel-XXXXXX.tmp").size());
        ASSERT_EQ(f.write("nouveau"), 7);
        EXPECT_EQ(contenu(cible), "ancien"); // nothing in place before the end
        ASSERT_TRUE(f.Valide());
    }
    EXPECT_EQ(contenu(cible), "nouveau");
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(cible).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0640u); // the target's permissions kept
    EXPECT_TRUE(temporaires(QStringLiteral("TP.mxml")).isEmpty());

    // Given up, or never put in place: the target stays and no temporary is left.
    {
        TfichierAtomique f(cible);
        ASSERT_TRUE(f.Ouvre());
        f.write("perdu");
    }
    TfichierAtomique f(cible);
    ASSERT_TRUE(f.Ouvre());
    f.write("perdu");
    f.Abandonne();
    EXPECT_EQ(contenu(cible), "nouveau");
    EXPECT_TRUE(temporaires(QStringLiteral("TP.mxml")).isEmpty());
}

// A save keeps the file's owner and group: the administrator gives the new file back to them;
// a user who cannot (a pupil saving a teacher's group-writable file) writes the file in place,
// which keeps them, and leaves nothing beside it.
TEST_F(FichierAtomique, TheOwnerGroupAndPermissionsOfTheFileAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QString fichier = chemin(QStringLiteral("notes.mxml"));
    ecrit(fichier, "ancien");
    ASSERT_EQ(::chown(QFile::encodeName(fichier).constData(), 1234, 1234), 0);
    droits(fichier, 0640);
    ASSERT_TRUE(EcritAtomique(fichier, "par root"));
    EXPECT_EQ(contenu(fichier), "par root");
    EXPECT_EQ(proprietaire(fichier), std::make_tuple(uid_t(1234), gid_t(1234), mode_t(0640)));

    const QString cible = documentDuProfesseur();
    ASSERT_EQ(enEleve([&] { return EcritAtomique(cible, "par l'élève"); }), 0);
    EXPECT_EQ(contenu(cible), "par l'élève");
    EXPECT_EQ(proprietaire(cible), std::make_tuple(uid_t(1234), gid_t(1234), mode_t(0664)));
    EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << fichiersDuProgramme().join(u' ').toStdString();
    // Shorter than before: nothing of the old bytes is left at its end.
    ASSERT_EQ(enEleve([&] { return EcritAtomique(cible, "court"); }), 0);
    EXPECT_EQ(contenu(cible), "court");
}

// Written in place, the file is never left cut: a failure puts the old bytes back at once; a
// writer killed while it wrote leaves a copy of them, which the next read puts back.
TEST_F(FichierAtomique, AFileWrittenInPlaceIsNeverLeftCut)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the administrator";
    const QString cible = documentDuProfesseur();
    {
        echecsCible = 1;
        const TgardeSyncFichier garde(cibleEnEchec);
        EXPECT_EQ(enEleve([&] { return EcritAtomique(cible, "nouveau"); }), 1);
        echecsCible = 0;
    }
    EXPECT_EQ(contenu(cible), "ancien");
    EXPECT_EQ(proprietaire(cible), std::make_tuple(uid_t(1234), gid_t(1234), mode_t(0664)));
    EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << fichiersDuProgramme().join(u' ').toStdString();

    {
        const TgardeSyncFichier garde(tueSurLaCible);
        EXPECT_EQ(enEleve([&] { return EcritAtomique(cible, "nouveau"); }), 0);
    }
    EXPECT_EQ(contenu(cible), "nou");
    const QStringList laisses = fichiersDuProgramme();
    ASSERT_EQ(laisses.size(), 2) << laisses.join(u' ').toStdString(); // the new bytes and the old ones
    RetireTemporairesPerimes(cible); // the next read of the file
    EXPECT_EQ(contenu(cible), "ancien");
    EXPECT_EQ(proprietaire(cible), std::make_tuple(uid_t(1234), gid_t(1234), mode_t(0664)));
    EXPECT_TRUE(fichiersDuProgramme().isEmpty()) << fichiersDuProgramme().join(u' ').toStdString();
}

// Files of the user beside the document, whatever their names look like, and the temporary
// of a running writer stay; the one a killed writer left goes at the next save.
TEST_F(FichierAtomique, OnlyTheTemporaryOfAKilledWriterIsRemoved)
{
    const QString cible = chemin(QStringLiteral("TP.mxml"));
    const QStringList duUtilisateur = {
        QStringLiteral("TP.mxml.copie1"), QStringLiteral("TP.mxml.Copie2"), QStringLiteral("TP.mxml.Ab12cD"),
        QStringLiteral("TP.mxml.bak123"), QStringLiteral(".TP.mxml.mesuriel-abc.tmp"),
        QStringLiteral(".TP.mxml.mesuriel-abcdef.txt"), QStringLiteral(".TP.mxml.mesuriel-ab-def.tmp"),
        QStringLiteral(".autre.mxml.mesuriel-abcdef.tmp")};
    for (const QString &n : duUtilisateur)
        ecrit(chemin(n), "à moi");
    ecrivainTue(QStringLiteral("TP.mxml"));
    const QStringList laisses = temporaires(QStringLiteral("TP.mxml"));
    ASSERT_EQ(laisses.size(), 1);
    EXPECT_EQ(contenu(chemin(laisses[0])), "moitié");
    // A program still writing the same document: its temporary is held.
    TfichierAtomique enCours(cible);
    ASSERT_TRUE(enCours.Ouvre());

    ASSERT_TRUE(EcritAtomique(cible, "document"));
    EXPECT_EQ(contenu(cible), "document");
    EXPECT_EQ(temporaires(QStringLiteral("TP.mxml")), QStringList{QFileInfo(enCours.NomTemporaire()).fileName()});
    for (const QString &n : duUtilisateur)
        EXPECT_EQ(contenu(chemin(n)), "à moi") << n.toStdString();
    ASSERT_TRUE(enCours.write("suite") == 5 && enCours.Valide());
    EXPECT_EQ(contenu(cible), "suite");
}

// A name as long as the system takes still gets a temporary of its own.
TEST_F(FichierAtomique, ALongNameStillHasItsTemporary)
{
    const QString cible = chemin(QString(120, QChar(u'é')) + QStringLiteral(".csv")); // 244 bytes
    ASSERT_TRUE(EcritAtomique(cible, "a,b\n"));
    EXPECT_EQ(contenu(cible), "a,b\n");
    EXPECT_LE(QFileInfo(DebutTemporaire(cible)).fileName().toUtf8().size() + 10, 255);
}

// An error of the sync loses the file: the target stays as it was. Only the errors that say
// that this file cannot be synced pass, and the save through a symbolic link then keeps the
// link and the target's permissions.
TEST_F(FichierAtomique, ASyncErrorLosesTheFileUnlessTheFileCannotBeSynced)
{
    const QString cible = chemin(QStringLiteral("TP.mw3"));
    const QString lien = chemin(QStringLiteral("lien.mw3"));
    ASSERT_TRUE(QFile::link(cible, lien));
    const std::pair<int, bool> cas[] = {{EIO, false}, {ENOSPC, false}, {EDQUOT, false},
                                        {EBADF, false}, {EINVAL, true}, {EROFS, true}};
    const TgardeSyncFichier garde(syncEnErreur);
    for (const auto &[erreur, remplace] : cas) {
        ecrit(cible, "ancien");
        droits(cible, 0640);
        erreurSync = erreur;
        TfichierAtomique f(lien);
        ASSERT_TRUE(f.Ouvre());
        ASSERT_EQ(f.write("nouveau"), 7);
        EXPECT_EQ(f.Valide(), remplace) << erreur;
        EXPECT_EQ(contenu(cible), remplace ? "nouveau" : "ancien") << erreur;
        EXPECT_TRUE(QFileInfo(lien).isSymLink()) << erreur;
        EXPECT_EQ(droitsDe(cible), 0640u) << erreur;
        EXPECT_TRUE(temporaires(QStringLiteral("TP.mw3")).isEmpty()) << erreur;
        EXPECT_EQ(EcritAtomique(lien, "autre"), remplace) << erreur;
    }
}

// A file the user protected is never replaced, also by the administrator, who could, nor
// through a link; the refusal names it. Protected while it was written: not replaced either.
TEST_F(FichierAtomique, AProtectedFileIsRefusedWithItsName)
{
    const QString cible = chemin(QStringLiteral("TP.mxml"));
    const QString lien = chemin(QStringLiteral("lien.mxml"));
    ASSERT_TRUE(QFile::link(cible, lien));
    ecrit(cible, "protégé");
    droits(cible, 0444);
    EXPECT_TRUE(FichierProtege(cible));
    EXPECT_TRUE(FichierProtege(lien));
    EXPECT_FALSE(FichierProtege(chemin(QStringLiteral("absent.mxml"))));
    for (const QString &nom : {cible, lien}) {
        try {
            EcritAtomique(nom, "remplacé");
            ADD_FAILURE() << "accepted " << nom.toStdString();
        } catch (const EMesuriel &e) {
            EXPECT_EQ(e.Message, constmes::erFichierProtege.arg(QDir::toNativeSeparators(nom)));
        }
    }
    EXPECT_EQ(contenu(cible), "protégé");
    EXPECT_EQ(droitsDe(cible), 0444u);

    droits(cible, 0644);
    EXPECT_FALSE(FichierProtege(cible));
    TfichierAtomique f(cible);
    ASSERT_TRUE(f.Ouvre());
    ASSERT_EQ(f.write("remplacé"), qint64(sizeof "remplacé" - 1));
    droits(cible, 0400);
    EXPECT_THROW(f.Valide(), EMesuriel);
    EXPECT_EQ(contenu(cible), "protégé");
    EXPECT_TRUE(f.NomTemporaire().isEmpty());
    EXPECT_TRUE(temporaires(QStringLiteral("TP.mxml")).isEmpty());

    // The preferences file: kept as it is, and the save says it was not made.
    const QString ini = chemin(QStringLiteral("mesurielM.ini"));
    ecrit(ini, "[Format]\nChiffres=3\n");
    droits(ini, 0444);
    TfichierIni preferences(ini);
    preferences.EcritEntier("Format", "Chiffres", 5);
    EXPECT_FALSE(preferences.Enregistre());
    EXPECT_EQ(contenu(ini), "[Format]\nChiffres=3\n");
}

} // namespace
