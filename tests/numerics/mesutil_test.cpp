/*
 * Checks program-wide settings of mesutil.h and reglagesCalcul.h: the starting values of global
 * options, enumeration numbers kept in files, unit-prefix tables, character sets for number input,
 * and the paths that ConstruitChemins derives from HOME. These are globals, so the first test
 * holds only while nothing earlier in the process has changed them.
 */
#include "numerics/maths.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <charconv>


TEST(Options, StartAtTheirInitialValues)
{
    EXPECT_EQ(ReglagesCalcul.Precision, 4);
    EXPECT_FALSE(TriDonnees || ReglagesCalcul.UniteParenthese);
    EXPECT_FALSE(LectureEnCours || AjoutEnCours);
    EXPECT_FALSE(ModifFichier || ErreurCompileAffichee);
    EXPECT_EQ(ModeAcquisition, AcqClavier);
    EXPECT_EQ(NbreParamAnim, 0);
    EXPECT_TRUE(ErreurFichier.isEmpty());
}

TEST(Enumerations, OrdinalsAsStoredInFiles)
{
    // Files store these ordinals, so reordering an enumeration changes what saved files mean.
    EXPECT_EQ(fHexa, 9);
    EXPECT_EQ(lrTangente, 3);
    EXPECT_EQ(gdB, 2);
    EXPECT_EQ(AcqOscilloArduino, 11);
    EXPECT_EQ(NomAcquisition[AcqClipBoard], u"PRESSE-PAPIER");
    EXPECT_EQ(NomAcquisition[AcqBitMap], u"RS232");
    EXPECT_EQ(NomAcquisition[AcqOscilloArduino], u"OSCILLOARDUINO");
}

TEST(Prefixes, TablesAgree)
{
    EXPECT_EQ(CarPrefixe[CoefUnite::micro], QChar(0x00B5));
    EXPECT_EQ(CarPrefixe[CoefUnite::nulle], QChar(u' '));
    EXPECT_EQ(CarPrefixe[CoefUnite::infini], QChar(0x00EC));
    EXPECT_EQ(CarPrefixe[CoefUnite::mega], QChar(u'M'));
    EXPECT_TRUE(ChaineExpPrefixe[CoefUnite::nulle].isEmpty());
    // Exponents run from −27 in steps of 3: i = 9 gives 10⁰ and i = 11 gives 10⁶.
    for (int i = 0; i < NbreCoefUnite; ++i) {
        const auto c = static_cast<CoefUnite>(i);
        EXPECT_EQ(PuissPrefixe[c], 3 * i - 27);
        // "1" followed by the exponent text reads back as the prefix value
        const QByteArray texte = QByteArrayLiteral("1") + ChaineExpPrefixe[c].toLatin1();
        double lu = 0;
        std::from_chars(texte.data(), texte.data() + texte.size(), lu);
        // The text, the table and PuissanceDeDix must agree exactly; for an empty exponent text
        // the string read is just 1.
        EXPECT_EQ(lu, ValeurPrefixe[c]) << texte.constData();
        EXPECT_EQ(ValeurPrefixe[c], PuissanceDeDix(PuissPrefixe[c]));
    }
}

TEST(CaracteresSets, Members)
{
    EXPECT_TRUE(CarNombre.contains(u'E') && CarNombre.contains(u','));
    EXPECT_FALSE(CarNombre.contains(u'x'));
    // The input set also takes π and backspace.
    EXPECT_TRUE(CarSaisieNombre.contains(QChar(0x03C0)) && CarSaisieNombre.contains(u'\b'));
    EXPECT_TRUE(CarPrefixeNombre.contains(QChar(0x00B5)));
    EXPECT_FALSE(CarPrefixeNombre.contains(u'c'));
    EXPECT_TRUE(CarPrefixeUnite.contains(u'c') && CarPrefixeUnite.contains(u'h'));
    EXPECT_TRUE(CarSeparateur.contains(u'\t') && CarSeparateur.contains(u';'));
}

TEST(Chemins, DataFolderIsCreatedUnderATemporaryHome)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // HOME points to the temporary directory and XDG_CONFIG_HOME is removed, so every path is
    // built from that directory; QTemporaryDir deletes it when the test ends.
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    ConstruitChemins();
    const QString attendu = home.path() + QStringLiteral("/Documents/Mesuriel/");
    EXPECT_EQ(RepDocuments, attendu);
    // The folder is created, not only named.
    EXPECT_TRUE(QFileInfo(attendu).isDir());
    EXPECT_EQ(RepIni, RepDocuments);
    EXPECT_EQ(RepHome, home.path() + QLatin1Char('/'));
    EXPECT_EQ(NomFichierIni, attendu + QStringLiteral("mesurielM.ini"));
    EXPECT_EQ(NomFichierTravail, attendu + QStringLiteral("mesWinMac.mw3"));
    EXPECT_EQ(NomFichierBitmap, attendu + QStringLiteral("mesurielM.bmp"));
    // Help and example paths depend on the install place, so only their endings are checked.
    EXPECT_TRUE(FichierAidePdf.endsWith(QStringLiteral("share/mesuriel/Aide/Mesuriel.pdf")));
    EXPECT_TRUE(FichierAideHtml.endsWith(QStringLiteral("/Aide/Mesuriel.html")));
    EXPECT_TRUE(RepExemples.endsWith(QStringLiteral("/Exemples/")));
    EXPECT_TRUE(RepArduino.endsWith(QStringLiteral("/Arduino/")));
}

TEST(Chemins, BuiltBeforeMain)
{
    // ctest gives every test a private HOME; the paths were built from it at start.
    EXPECT_TRUE(NomFichierIni.endsWith(QStringLiteral("/Documents/Mesuriel/mesurielM.ini")));
    // Nothing here calls ConstruitChemins, so the folder must already exist from start-up.
    EXPECT_TRUE(QFileInfo(RepDocuments).isDir());
}
