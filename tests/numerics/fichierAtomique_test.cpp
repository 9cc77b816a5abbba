// Files written whole: the temporary under the program's own name, locked while it is
// written; what a killed writer left is removed at the next save, and nothing else is.
#include "numerics/fichierAtomique.h"
#include "numerics/mesutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

    QTemporaryDir dossier;
};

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

} // namespace
