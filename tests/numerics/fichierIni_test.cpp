/*
 * Exercises TfichierIni against real files in a per-test temporary directory. Each test first
 * writes raw bytes through the fixture's ecrit, then builds TfichierIni on the same path and reads
 * or changes keys. For writes it calls Enregistre and then checks the saved bytes through lit. A
 * second object built on the saved file checks that written values read back. The file must be
 * written before the object is constructed, since the tests expect it to read what the file held
 * at that point.
 */
#include "numerics/fichierIni.h"
#include "numerics/ligneswin.h"

#include "qstringprint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FichierIni : public ::testing::Test
{
protected:
    // Every test uses this one name inside its own temporary directory, so no test sees another
    // test's file.
    QString nom() const { return dossier.filePath(QStringLiteral("mesurielM.ini")); }
    // ASSERT_TRUE in a void helper returns only from the helper, not from the calling test, which
    // then carries on with whatever the file holds.
    void ecrit(const QByteArray &texte) const
    {
        QFile f(nom());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    }
    // Gives an empty array when the file cannot be opened, so a failed save shows up as failed
    // contains checks rather than a crash.
    QByteArray lit() const
    {
        QFile f(nom());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Created with the fixture and removed, with its contents, when the fixture is destroyed after
    // each test.
    QTemporaryDir dossier;
};

TEST_F(FichierIni, AMissingFileGivesEveryDefault)
{
    // No file exists yet in the fresh directory, so each reader must fall back to its third
    // argument.
    const TfichierIni ini(nom());
    EXPECT_EQ(ini.LitEntier("Format", "Chiffres", 4), 4);
    EXPECT_TRUE(ini.LitBooleen("Calcul", "Degre", true));
    EXPECT_EQ(ini.LitChaine("Fichier", "MRU0", QStringLiteral("x")), u"x");
}

// Sections and keys in any case; integers only when the whole value is one; Booleans are
// integers, any value but 0 being true.
TEST_F(FichierIni, ReadsIntegersAndBooleansAsTheFileHasThem)
{
    ecrit("[Format]\nchiffres=7\n[calcul]\nDegre=0\nDecibel=2\nQualite=true\nCosinus=\n"
          "[Color]\nGrille=16777215\nTexte=12abc\nLigne=-5\nAxe=0x10\n");
    const TfichierIni ini(nom());
    EXPECT_EQ(ini.LitEntier("FORMAT", "Chiffres", 4), 7);
    EXPECT_FALSE(ini.LitBooleen("Calcul", "Degre", true));
    EXPECT_TRUE(ini.LitBooleen("Calcul", "Decibel", false));
    EXPECT_FALSE(ini.LitBooleen("Calcul", "Qualite", false)); // not an integer: the default
    EXPECT_TRUE(ini.LitBooleen("Calcul", "Cosinus", true));   // empty: the default
    EXPECT_EQ(ini.GetLongValue("Color", "Grille", 0), 16777215);
    // 12abc has trailing text after its digits, so it is not a whole integer and the default 1 is
    // returned.
    EXPECT_EQ(ini.GetLongValue("Color", "Texte", 1), 1);
    EXPECT_EQ(ini.GetLongValue("Color", "Ligne", 1), -5);
    // A hexadecimal prefix is not read as an integer either, so 0x10 also gives the default.
    EXPECT_EQ(ini.GetLongValue("Color", "Axe", 1), 1);
    EXPECT_EQ(ini.LitEntier("Color", "Grille", 3), 16777215);
    // The colour reader of the graph options goes through the same integers.
    TAlphaColor c = 0xFF123456;
    // Grille holds 16777215, and the colour reader is expected to replace it with opaque black in
    // c, overwriting the earlier 0xFF123456.
    litAttributCouleur(ini, "Grille", c);
    EXPECT_EQ(c, 0xFF000000u); // too light to be seen: black
}

TEST_F(FichierIni, WritingKeepsTheOtherLinesTheirOrderAndTheirText)
{
    ecrit("[Fichier]\nMRU0=/home/u/a,b.mw3\nMRU1=/home/u/c d.mw3\n[Arduino]\nPort=/dev/ttyACM0\n"
          "Vitesse=9600\nFormule=a*x+b, c=2\n[graphe]\nGrille=1\n");
    {
        // Scoped so the object is gone before the file is reread, and the bytes checked afterwards
        // come only from Enregistre.
        TfichierIni ini(nom());
        ini.EcritEntier("Graphe", "ReperePage", 2); // into the existing section, whatever its case
        ini.EcritBooleen("Nouvelle", "Cle", true);
        // The key is written in lower case, yet the expected text keeps the existing MRU1 spelling
        // and place; only its value changes.
        ini.EcritChaine("Fichier", "mru1", QStringLiteral("/home/u/é.mw3"));
        ASSERT_TRUE(ini.Enregistre());
    }
    const QByteArray texte = lit();
    // The non-ASCII character is expected in the file as its UTF-8 byte sequence.
    EXPECT_TRUE(texte.contains("[Fichier]\nMRU0=/home/u/a,b.mw3\nMRU1=/home/u/\xC3\xA9.mw3\n"));
    EXPECT_TRUE(texte.contains("[Arduino]\nPort=/dev/ttyACM0\nVitesse=9600\nFormule=a*x+b, c=2\n"));
    EXPECT_TRUE(texte.contains("[graphe]\nGrille=1\nReperePage=2\n"));
    // A section absent from the file is appended after all the existing ones, with its first key
    // under it.
    EXPECT_TRUE(texte.endsWith("[Nouvelle]\nCle=1\n"));
    EXPECT_LT(texte.indexOf("[Fichier]"), texte.indexOf("[Arduino]"));
    EXPECT_LT(texte.indexOf("[Arduino]"), texte.indexOf("[graphe]"));
    const TfichierIni relu(nom());
    EXPECT_EQ(relu.LitChaine("fichier", "MRU1"), u"/home/u/é.mw3");
}

TEST_F(FichierIni, DeletesKeysAndKeepsDatesAsIsoText)
{
    ecrit("[Impression]\nBold=1\nTaille=12\n");
    const QDateTime date(QDate(2024, 3, 9), QTime(14, 5, 6));
    {
        TfichierIni ini(nom());
        ini.SupprimeCle("Impression", "Bold");
        ini.SupprimeCle("Absente", "Cle"); // nothing to delete: nothing happens
        ini.EcritDate("VerifVersion", "Date", date);
        ASSERT_TRUE(ini.Enregistre());
    }
    const QByteArray texte = lit();
    EXPECT_FALSE(texte.contains("Bold"));
    EXPECT_TRUE(texte.contains("Taille=12"));
    // Dates are expected as ISO 8601 date-and-time text, which LitDate turns back into the same
    // QDateTime.
    EXPECT_TRUE(texte.contains("Date=2024-03-09T14:05:06"));
    const TfichierIni relu(nom());
    EXPECT_EQ(relu.LitDate("VerifVersion", "Date", {}), date);
    const QDateTime defaut(QDate(2000, 1, 1), QTime(0, 0));
    EXPECT_EQ(relu.LitDate("Impression", "Taille", defaut), defaut); // not a date
}

TEST_F(FichierIni, ASaveThatCannotBeWrittenSaysSo)
{
    // The directory absent does not exist, so the save is expected to fail and report false rather
    // than create it.
    TfichierIni ini(dossier.filePath(QStringLiteral("absent/mesurielM.ini")));
    ini.EcritEntier("Format", "Chiffres", 4);
    EXPECT_FALSE(ini.Enregistre());
}

} // namespace
