// The lines and cells of a text table: the test of a row of numbers (dates and times
// included), program lines, the weather-station words, and the cells read.
#include "files/celluleTableur.h"

#include "numerics/affichenombre.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CelluleTableur, RowOfNumbersIsRecognised)
{
    struct Cas
    {
        const char16_t *ligne;
        bool nombre, pur;
    };
    for (const Cas &c : {Cas{u"0\t1,5", true, true}, Cas{u"-1.5e-3 2E4;3", true, true},
                         Cas{u"12/03/2021\t10:15:30\t20.5", true, false}, // dates and times are rows too
                         Cas{u"2.5k\t5m", true, false}, Cas{u"m5", false, false}, Cas{u"t\tx", false, false},
                         Cas{u"\t \t", false, false}, Cas{u"", false, false}, Cas{u"5 ms", false, false},
                         Cas{u"1 NAN", false, false}}) {
        EXPECT_EQ(LigneNombre(c.ligne), c.nombre) << QString::fromUtf16(c.ligne).toStdString();
        EXPECT_EQ(LigneNombre(c.ligne, true), c.pur) << QString::fromUtf16(c.ligne).toStdString();
    }
    EXPECT_TRUE(LigneExe(u"C:\\MESURE.exe"));
    EXPECT_FALSE(LigneExe(u".EXE"));
}

TEST(CelluleTableur, WeatherWordsAreAbridged)
{
    bool connu = false;
    EXPECT_EQ(MotMeteo(u"Température", &connu), QStringLiteral("Température"));
    EXPECT_FALSE(connu);
    EXPECT_EQ(MotMeteo(u"TEMPERATURE", &connu), QStringLiteral("T"));
    EXPECT_TRUE(connu);
    EXPECT_EQ(MotMeteo(u" refroidissement."), QStringLiteral("Refr"));
    EXPECT_EQ(UniteMeteo(QStringLiteral("Hum")), QStringLiteral("%"));
    EXPECT_EQ(UniteMeteo(QStringLiteral("ext")), QString());
}

TEST(CelluleTableur, CellsAreNumbersDatesTimesOrMissing)
{
    FormatDateCourte = QStringLiteral("dd/MM/yyyy");
    struct Cas
    {
        const char16_t *champ;
        double valeur; // NaN: missing
        bool echec;
        Tcase genre;
    };
    const double nan = std::nan("");
    for (const Cas &c : {Cas{u"1,5", 1.5, false, Tcase::nombre}, Cas{u" -2.5E-3 ", -2.5e-3, false, Tcase::nombre},
                         Cas{u"2.5k", 2500, false, Tcase::nombre}, Cas{u"12 V", 12, false, Tcase::nombre},
                         Cas{u"4,7\u00B5", 4.7e-6, false, Tcase::nombre}, Cas{u"5kV", 5, false, Tcase::nombre},
                         Cas{u"4k7", nan, true, Tcase::nombre}, Cas{u"2m5", nan, true, Tcase::nombre},
                         Cas{u"0x1p3", nan, true, Tcase::nombre}, Cas{u"1 k", 1, false, Tcase::nombre},
                         Cas{u"", nan, false, Tcase::nombre}, Cas{u"  ", nan, false, Tcase::nombre},
                         Cas{u"NaN", nan, false, Tcase::nombre}, Cas{u"abc", nan, true, Tcase::nombre},
                         Cas{u"1.2.3", nan, true, Tcase::nombre},
                         Cas{u"12/03/2021", 44267, false, Tcase::date},
                         Cas{u"06:00", 0.25, false, Tcase::heure},
                         Cas{u"12/03/2021 18:00", 44267.75, false, Tcase::dateHeure},
                         Cas{u"31/02/2021", nan, true, Tcase::date}}) {
        const Tcellule v = LitCellule(c.champ);
        const std::string nom = QString::fromUtf16(c.champ).toStdString();
        if (std::isnan(c.valeur))
            EXPECT_TRUE(std::isnan(v.valeur)) << nom;
        else
            EXPECT_DOUBLE_EQ(v.valeur, c.valeur) << nom;
        EXPECT_EQ(v.echec, c.echec) << nom;
        EXPECT_EQ(v.genre, c.genre) << nom;
    }
}

} // namespace
