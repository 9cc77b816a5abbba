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

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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
