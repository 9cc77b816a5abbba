// The lines and cells of a text table: the test of a row of numbers (dates and times
// included), program lines, the weather-station words, and the cells read.
#include "files/celluleTableur.h"

#include "numerics/affichenombre.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each line is checked twice: once by LigneNombre as it is, and once with its second argument
// true. In these cases the second form refuses dates, times and suffixed values such as "2.5k"
// that the first accepts. Tabs, blanks and semicolons all part the numbers, so "-1.5e-3 2E4;3" is
// a row. Empty or blank lines, a unit word ("5 ms") and "1 NAN" are rows for neither form.
TEST(CelluleTableur, RowOfNumbersIsRecognised)
{
    struct Cas
    {
        // The line tested; nombre is the result expected from the one-argument call, and pur the
        // result with true.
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
    // A path ending in ".exe", in any case, is a program line, but ".EXE" with nothing before it
    // is not.
    EXPECT_TRUE(LigneExe(u"C:\\MESURE.exe"));
    EXPECT_FALSE(LigneExe(u".EXE"));
}

// A known word comes back abridged and sets connu, in any case ("TEMPERATURE" to "T"). An unknown
// one comes back unchanged with connu false. Surrounding blanks and a final dot go, and the short
// form starts with a capital (" refroidissement." gives "Refr").
TEST(CelluleTableur, WeatherWordsAreAbridged)
{
    bool connu = false;
    EXPECT_EQ(MotMeteo(u"Température", &connu), QStringLiteral("Température"));
    EXPECT_FALSE(connu);
    EXPECT_EQ(MotMeteo(u"TEMPERATURE", &connu), QStringLiteral("T"));
    EXPECT_TRUE(connu);
    EXPECT_EQ(MotMeteo(u" refroidissement."), QStringLiteral("Refr"));
    // An abridged word gives its unit; an unknown one gives an empty string.
    EXPECT_EQ(UniteMeteo(QStringLiteral("Hum")), QStringLiteral("%"));
    EXPECT_EQ(UniteMeteo(QStringLiteral("ext")), QString());
}

TEST(CelluleTableur, CellsAreNumbersDatesTimesOrMissing)
{
    // The short date format is set day first, so "12/03/2021" reads as the twelfth of March and
    // "31/02/2021" fails as a date.
    FormatDateCourte = QStringLiteral("dd/MM/yyyy");
    struct Cas
    {
        const char16_t *champ;
        // echec is whether the read must fail; genre is the kind of cell expected.
        double valeur; // NaN: missing
        bool echec;
        Tcase genre;
    };
    const double nan = std::nan("");
    // A prefix right after the number scales it ("2.5k" gives 2500, "4,7µ" gives 4.7e-6). A
    // blank-parted letter ("1 k") or a unit after the prefix ("5kV") leaves the number alone. A
    // prefix inside digits ("4k7", "2m5") or a hex float fails. Empty, blank and "NaN" are missing
    // without failure. A time is a fraction of a day: "06:00" is 0.25, and "18:00" adds 0.75 to
    // the date's 44267.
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
        // NaN never equals NaN, so a missing value is checked with isnan rather than compared.
        if (std::isnan(c.valeur))
            EXPECT_TRUE(std::isnan(v.valeur)) << nom;
        else
            EXPECT_DOUBLE_EQ(v.valeur, c.valeur) << nom;
        EXPECT_EQ(v.echec, c.echec) << nom;
        EXPECT_EQ(v.genre, c.genre) << nom;
    }
}

// A title as the CSV import reads it (the titles of other programs) and as the text tables
// read it (those of the copy of the table, "x()" a bare name unless blanks part the titles).
TEST(CelluleTableur, TitlesGiveNameAndUnitUnderEachReadersRules)
{
    struct Cas
    {
        const char16_t *titre;
        const char16_t *nomCSV, *uniteCSV;
        const char16_t *nomTexte, *uniteTexte;
    };
    // The text-table rules against the defaults LitTitre uses with one argument. The cases show
    // how they differ. In "T(max)" the CSV reading joins the name as "Tmax" with no unit, where
    // the text reading keeps "max" as the unit. CSV turns "Second" into "s" and drops the "Â"
    // before "°C". For "a(b)c)" CSV takes "b" and the text reading takes "b)c". "x()" stays whole
    // under these text rules.
    const TreglesTitre texte{.parentheseAppariee = false, .uniteVide = false, .motsUnites = false, .uniteIncertitude = true};
    for (const Cas &c : {
             Cas{u"Temps(s)", u"Temps", u"s", u"Temps", u"s"},
             Cas{u"T(max)", u"Tmax", u"", u"T", u"max"},
             Cas{u"t(Second)", u"t", u"s", u"t", u"Second"},
             Cas{u"T(\u00C2\u00B0C)", u"T", u"\u00B0C", u"T", u"\u00C2\u00B0C"},
             Cas{u"c(J/(kg.K))", u"c", u"J/(kg.K)", u"c", u"J/(kg.K)"},
             Cas{u"a(b)c)", u"a", u"b", u"a", u"b)c"},
             Cas{u"x()", u"x", u"", u"x()", u""},
             Cas{u"(s)", u"(s)", u"", u"(s)", u""},
             Cas{u"T(s", u"T(s", u"", u"T(s", u""},
             Cas{u"u(x)", u"u", u"x", u"u", u"x"},
             Cas{u"u(x)(mm)", u"u", u"x", u"u", u"mm"},
         }) {
        const QString titre = QString::fromUtf16(c.titre);
        const TchampEntete csv = LitTitre(titre);
        EXPECT_EQ(csv.nom, QString::fromUtf16(c.nomCSV)) << titre.toStdString();
        EXPECT_EQ(csv.unite, QString::fromUtf16(c.uniteCSV)) << titre.toStdString();
        const TchampEntete tableau = LitTitre(titre, texte);
        EXPECT_EQ(tableau.nom, QString::fromUtf16(c.nomTexte)) << titre.toStdString();
        EXPECT_EQ(tableau.unite, QString::fromUtf16(c.uniteTexte)) << titre.toStdString();
    }
    // Blank-separated text tables: "x()" is x without a unit.
    TreglesTitre blancs = texte;
    // With uniteVide set, "x()" is read as the name x with an empty unit.
    blancs.uniteVide = true;
    EXPECT_EQ(LitTitre(QStringLiteral("x()"), blancs).nom, QStringLiteral("x"));
    // Under the default rules, "u(x)(mm)" is the uncertainty of x, in mm.
    EXPECT_EQ(LitTitre(QStringLiteral("u(x)(mm)")).incertitudeDe, QStringLiteral("x"));
    EXPECT_EQ(LitTitre(QStringLiteral("u(x)(mm)")).uniteIncertitude, QStringLiteral("mm"));
}

// A bare "(unit)" joins the title before it, unless that title has its parentheses already.
TEST(CelluleTableur, BareUnitJoinsTheTitleBeforeIt)
{
    // "(s)" joins "Temps", and it joins "u(x)", whose parentheses name a quantity rather than a
    // unit. It does not join "x(m)" or "u(x)(m)", which have a unit already. An empty title, an
    // empty list and a text that does not open with "(" ("s)") never join.
    EXPECT_TRUE(UniteApresTitre({QStringLiteral("Temps")}, u"(s)"));
    EXPECT_TRUE(UniteApresTitre({QStringLiteral("u(x)")}, u"(m)"));
    EXPECT_FALSE(UniteApresTitre({QStringLiteral("x(m)")}, u"(s)"));
    EXPECT_FALSE(UniteApresTitre({QStringLiteral("u(x)(m)")}, u"(s)"));
    EXPECT_FALSE(UniteApresTitre({QString()}, u"(s)"));
    EXPECT_FALSE(UniteApresTitre({}, u"(s)"));
    EXPECT_FALSE(UniteApresTitre({QStringLiteral("Temps")}, u"s)"));
}

} // namespace
