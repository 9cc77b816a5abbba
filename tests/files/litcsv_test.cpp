// The CSV import of ordinary tables: header forms, units, titles, dates and times, the
// columns dropped, groups of repeated names, and the merge with its refusals.
#include "lectureCSV.h"

#include "files/pertesLecture.h"
#include "files/reglagesfichier.h"
#include "files/texteFichier.h"

#include "document/modele/sauvegarde.h"
#include "numerics/constmes.h"

#include <random>

namespace {

using ::testing::ElementsAre;

struct CasEntete
{
    const char *fixture;
    QStringList noms;
    QStringList unites;
    const char *colonne;
    std::vector<double> valeurs;
    QChar separateur;
};

void PrintTo(const CasEntete &c, std::ostream *os) { *os << c.fixture; }

class EnteteCSV : public LectureCSV, public ::testing::WithParamInterface<CasEntete>
{
};

TEST_P(EnteteCSV, NamesUnitsAndValues)
{
    const CasEntete &c = GetParam();
    ASSERT_TRUE(OuvreFixture(c.fixture)) << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), c.noms);
    EXPECT_EQ(Unites(), c.unites);
    EXPECT_EQ(Colonne(QString::fromUtf8(c.colonne)), c.valeurs);
    EXPECT_EQ(FichierMesuriel.separateurCsv, c.separateur);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(ModeAcquisition, AcqFichier);
    EXPECT_FALSE(LectureEnCours);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, EnteteCSV,
    ::testing::Values(
        CasEntete{"semicolon_comma", {"t", "x"}, {"", ""}, "x", {1.2, 2.5}, u';'},
        CasEntete{"comma_point", {"t", "x"}, {"", ""}, "t", {0.5, 1}, u','},
        CasEntete{"units_paren", {"Temps", "U"}, {"s", "V"}, "U", {1.5, 2}, u';'},
        // Only blanks part "(s)" from Temps: it is Temps's unit, and U keeps its values.
        CasEntete{"blank_in_header", {"Temps", "U"}, {"s", "V"}, "U", {1.5, 2}, u';'},
        CasEntete{"maxmin", {"Tmax", "Tmin"}, {"", ""}, "Tmin", {12, 13}, u','},
        CasEntete{"unit_words", {"t", "x"}, {"s", "V"}, "x", {1, 2}, u','},
        CasEntete{"empty_header_fields", {"t", "V1", "x"}, {"", "", ""}, "x", {3, 6}, u','},
        CasEntete{"utf8_degree", {"t", "T"}, {"s", "°C"}, "T", {20.5, 21}, u';'},
        // A first line of numbers is the header: names of their digits.
        CasEntete{"numbers_first", {"0", "1"}, {"", ""}, "1", {2, 3}, u';'}),
    [](const auto &info) { return std::string(info.param.fixture); });

// Exports of phone-sensor apps and lab software: quoted fields (a separator or a doubled
// quote inside), a byte order mark, an empty line before the rows.
INSTANTIATE_TEST_SUITE_P(
    Applications, EnteteCSV,
    ::testing::Values(CasEntete{"phone_sensor",
                                {"Time", "Latitude", "Longitude", "Height"},
                                {"s", "°", "°", "m"},
                                "Longitude",
                                {2.3522, 2.35221, 2.35222, 2.35223},
                                u','},
                      CasEntete{"quoted_units", {"Upile", "Imesurée", "P"}, {"V", "A", "W"}, "P", {0.375, 1.5}, u';'}),
    [](const auto &info) { return std::string(info.param.fixture); });

TEST_F(LectureCSV, NaNCellsAreMissingValues)
{
    ASSERT_TRUE(OuvreFixture("phone_sensor"));
    EXPECT_THAT(Colonne("Latitude"), Valeurs({48.8566, NaN, 48.85662, 48.85663}));
    EXPECT_THAT(Colonne("Height"), Valeurs({35, 36, NaN, 38}));
    EXPECT_EQ(G("Time").fonct.expression, u"Time (s)"_s);
}

TEST_F(LectureCSV, EmptyLinesBeforeTheRowsAndQuotesLeftOpen)
{
    // After a header with units, after a units line, and between rows: no row is lost.
    ASSERT_TRUE(Ouvre(Fichier("t (s);x (m)\r\n\r\n\r\n0;1\r\n1;2\r\n\r\n2;3\r\n")));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(G("t").nomUnite(), u"s"_s);
    ASSERT_TRUE(Ouvre(Fichier("t,x\n\nsecond,Volt\n\n0,1\n1,2\n")));
    EXPECT_EQ(G("x").nomUnite(), u"V"_s);
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1, 2}));
    // A quote that nothing closes is a character of an ordinary field.
    ASSERT_TRUE(Ouvre(Fichier("\"t,x\n0,1\n")));
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1}));
}

TEST_F(LectureCSV, TitleLineIsThePageComment)
{
    ASSERT_TRUE(OuvreFixture("title_line"));
    EXPECT_EQ(pages[1]->CommentaireP, u"Chute libre du 12 mars"_s);
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1, 2}));
}

TEST_F(LectureCSV, TextsThatAreNotUtf8AreWindows1252)
{
    ASSERT_TRUE(Ouvre(Fichier("Essai n\xB0 2\nt;T(\xB0" "C)\n0;1\n")));
    EXPECT_EQ(pages[1]->CommentaireP, u"Essai n° 2"_s);
    EXPECT_EQ(G("T").nomUnite(), u"°C"_s);
}

TEST_F(LectureCSV, DatesAndTimesAreDayNumbersWithTheirFormatsAndMemoLines)
{
    memo.lignes = {"'mesures"};
    ASSERT_TRUE(OuvreFixture("date_time"));
    // Days from 30 December 1899; the time is the fraction of the day.
    EXPECT_THAT(Colonne("jour"), ElementsAre(44267, 44267));
    EXPECT_THAT(Colonne("heure"), ElementsAre(::testing::DoubleNear(0.4270833333333333, 1e-12),
                                              ::testing::DoubleNear(0.428125, 1e-12)));
    EXPECT_EQ(G("jour").FormatU, fDate);
    EXPECT_EQ(G("heure").FormatU, fTime);
    EXPECT_EQ(G("T").FormatU, fDefaut);
    EXPECT_EQ(memo.lignes, QStringList({"'mesures", "t=jour+heure", "'t=date et heure"}));
}

TEST_F(LectureCSV, DateFollowsTheShortDateFormat)
{
    FormatDateCourte = QStringLiteral("M/d/yy");
    ASSERT_TRUE(Ouvre(Fichier("d;x\n3/12/21;1\n12/31/99;2\n13/1/21;3\n")));
    EXPECT_THAT(Colonne("d"), Valeurs({44267, 36525, NaN})); // no month 13
}

TEST_F(LectureCSV, ColumnsWithoutValuesAreDropped)
{
    // The first four values of y are missing: y goes, whatever comes later, and is said.
    ASSERT_TRUE(OuvreFixture("empty_column"));
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1, 2, 3, 4, 5}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Colonnes sans valeur dans leurs quatre premières lignes, non lues : « y »"_s);
    EXPECT_EQ(NonStockes().colonnes, 1);
    dialogues.vus.clear();
    // With fewer than four rows only a column without any value goes.
    ASSERT_TRUE(OuvreFixture("short_rows"));
    EXPECT_EQ(Noms(), QStringList({"t", "x", "y"}));
    EXPECT_THAT(Colonne("x"), Valeurs({1, NaN}));
    EXPECT_THAT(Colonne("y"), Valeurs({NaN, 5}));
    EXPECT_TRUE(PileSauvegarde.empty()); // the import's own deletions cannot be undone
}

TEST_F(LectureCSV, EmptyOrMissingFileIsRefusedWithItsMessage)
{
    ModeAcquisition = AcqClavier; // what a refused file leaves as it found it
    EXPECT_FALSE(OuvreFixture("empty"));
    EXPECT_EQ(ErreurFichier, constmes::erDonneesFichier);
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(NbrePages, 0);
    EXPECT_FALSE(LectureEnCours);
    EXPECT_EQ(ModeAcquisition, AcqClavier);
    EXPECT_FALSE(Ouvre(chemin("absent.csv")));
    EXPECT_EQ(ErreurFichier, constmes::erLectureFichier);
}

TEST_F(LectureCSV, RepeatedNamesOpenAPagePerGroup)
{
    ASSERT_TRUE(Ouvre(Fichier("t;x;t;x\n0;1;10;11\n1;2;12;13\n")));
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(Colonne("t", 1), (std::vector<double>{0, 1}));
    EXPECT_EQ(Colonne("x", 1), (std::vector<double>{1, 2}));
    EXPECT_EQ(Colonne("t", 2), (std::vector<double>{10, 12}));
    EXPECT_EQ(Colonne("x", 2), (std::vector<double>{11, 13}));
}

// Titles that differ only by a subscript or a unit are columns of one page: a subscript digit
// is a digit, and a title met again where the header does not start over takes a number. Only
// the header starting over opens a page.
TEST_F(LectureCSV, TitlesThatDifferBySubscriptsOrUnitsAreColumnsOfOnePage)
{
    struct Cas
    {
        const char *texte;
        QStringList noms, unites;
        int pages;
        const char *derniere; // the last column: 2 and 4 on page 1
    };
    const std::vector<Cas> cas = {
        {"t;U₁;U₂\n0;1;2\n1;3;4\n", {"t", "U1", "U2"}, {"", "", ""}, 1, "U2"},
        {"t (s);θ₁ (°);θ₂ (°)\n0;1;2\n1;3;4\n", {"t", "θ1", "θ2"}, {"s", "°", "°"}, 1, "θ2"},
        {"t;U (V);U (mV)\n0;1;2\n1;3;4\n", {"t", "U", "U2"}, {"", "V", "mV"}, 1, "U2"},
        {"t;x;x;t;x;x\n0;1;2;10;11;12\n1;3;4;13;14;15\n", {"t", "x", "x2"}, {"", "", ""}, 2, "x2"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        ASSERT_TRUE(Ouvre(Fichier(c.texte)));
        EXPECT_EQ(Noms(), c.noms);
        EXPECT_EQ(Unites(), c.unites);
        EXPECT_EQ(NbrePages, c.pages);
        EXPECT_EQ(Colonne("t", 1), (std::vector<double>{0, 1}));
        EXPECT_EQ(Colonne(QString::fromUtf8(c.derniere), 1), (std::vector<double>{2, 4}));
        EXPECT_TRUE(dialogues.vus.empty());
    }
    EXPECT_EQ(Colonne("t", 2), (std::vector<double>{10, 13}));
    EXPECT_EQ(Colonne("x2", 2), (std::vector<double>{12, 15}));
}

// A header that starts over in other units, in its titles or on a units line: the group's
// columns whose unit differs are quantities of their own, in their unit, never values put into
// a quantity of another unit.
TEST_F(LectureCSV, AGroupInOtherUnitsGetsQuantitiesOfItsOwn)
{
    struct Cas
    {
        const char *texte;
        QStringList noms, unites;
        int pages;
        const char *x2; // the second group's x, on the last page
    };
    const std::vector<Cas> cas = {
        {"t (s);x (m);t (s);x (cm)\n0;1;10;100\n1;2;11;200\n", {"t", "x", "x2"}, {"s", "m", "cm"}, 2, "x2"},
        {"t;x;t;x\ns;V;ms;mV\n0;1;10;100\n1;2;11;200\n", {"t", "x", "t2", "x2"}, {"s", "V", "ms", "mV"}, 1, "x2"},
        {"t;x;t;x\ns;V;s;V\n0;1;10;100\n1;2;11;200\n", {"t", "x"}, {"s", "V"}, 2, "x"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        ASSERT_TRUE(Ouvre(Fichier(c.texte)));
        EXPECT_EQ(Noms(), c.noms);
        EXPECT_EQ(Unites(), c.unites);
        ASSERT_EQ(NbrePages, c.pages);
        EXPECT_EQ(Colonne("t", 1), (std::vector<double>{0, 1}));
        EXPECT_EQ(Colonne("x", 1), (std::vector<double>{1, 2}));
        EXPECT_EQ(Colonne(QString::fromUtf8(c.x2), c.pages), (std::vector<double>{100, 200}));
    }
}

// A column of words is a text Variable, and a date written year first a date: neither goes
// without a word.
TEST_F(LectureCSV, TextAndIsoDateColumnsAreRead)
{
    ASSERT_TRUE(Ouvre(Fichier("Lieu;T (°C)\nParis;12\nLyon;14,5\n\"Saint-Étienne\";9\n")));
    EXPECT_EQ(Noms(), QStringList({"Lieu", "T"}));
    EXPECT_EQ(G("Lieu").fonct.genreC, g_texte);
    EXPECT_EQ(pages[1]->getTexteVar(IndexNom("Lieu"), 0), u"Paris"_s);
    EXPECT_EQ(pages[1]->getTexteVar(IndexNom("Lieu"), 2), u"Saint-Étienne"_s);
    EXPECT_EQ(Colonne("T"), (std::vector<double>{12, 14.5, 9}));

    memo.lignes.clear();
    ASSERT_TRUE(Ouvre(Fichier("Date;Heure;T (°C)\n2021-03-12;10:15:00;12\n2021-03-13;10:16:30;13\n")));
    EXPECT_EQ(Noms(), QStringList({"Date", "Heure", "T"}));
    EXPECT_EQ(Colonne("Date"), (std::vector<double>{44267, 44268}));
    EXPECT_EQ(G("Date").FormatU, fDate);
    EXPECT_EQ(memo.lignes, QStringList({"t=Date+Heure", "'t=date et heure"}));
    EXPECT_TRUE(dialogues.vus.empty());
}

// Where the separator splits a row into the header's count of fields, a blank splits no
// more: a text keeps its blanks and a date its time of day, and the values after them stay
// in their columns. Blanks split where they part the header's fields, or where they give the
// header's count and the separator does not (a date, a blank and a time under two titles).
TEST_F(LectureCSV, BlanksSplitOnlyWhereTheLayoutPartsFieldsWithThem)
{
    struct Cas
    {
        const char *texte;
        const char *texteNom;         // a text column, and its first text
        const char *texteAttendu;
        std::vector<const char *> noms; // numeric columns and their first values
        std::vector<double> valeurs;
        TnombreFormat formatPremier;    // the format of the first numeric column
    };
    const std::vector<Cas> cas = {
        {"date;remarque;T;P\n2026-12-01;beau temps;12.5;1013\n", "remarque", "beau temps",
         {"date", "T", "P"}, {46357, 12.5, 1013}, fDate},
        {"Lieu;T\nSaint Etienne;12\n", "Lieu", "Saint Etienne", {"T"}, {12}, fDefaut},
        {"Date,T\n2024-01-01 10:00:00,5\n", nullptr, nullptr, {"Date", "T"}, {45292 + 10.0 / 24, 5}, fDateTime},
        {"Date;T\n2024-01-01T12:00;5\n", nullptr, nullptr, {"Date", "T"}, {45292.5, 5}, fDateTime},
        {"date;heure;T\n12/03/2021 06:00:00;5\n", nullptr, nullptr, {"date", "heure", "T"}, {44267, 0.25, 5}, fDate},
        {"mesures\nt x\n0 1\n1 3\n", nullptr, nullptr, {"t", "x"}, {0, 1}, fDefaut},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        memo.lignes.clear();
        ASSERT_TRUE(Ouvre(Fichier(c.texte))) << ErreurFichier.toStdString();
        QStringList noms;
        for (const char *n : c.noms)
            noms.append(QString::fromUtf8(n));
        if (c.texteNom != nullptr) {
            EXPECT_EQ(G(QString::fromUtf8(c.texteNom)).fonct.genreC, g_texte);
            EXPECT_EQ(pages[1]->getTexteVar(IndexNom(QString::fromUtf8(c.texteNom)), 0), QString::fromUtf8(c.texteAttendu));
            noms.append(QString::fromUtf8(c.texteNom));
        }
        EXPECT_EQ(NbreGrandeurs, noms.size()) << Noms().join(u' ').toStdString();
        for (size_t k = 0; k < c.noms.size(); ++k)
            EXPECT_THAT(Colonne(QString::fromUtf8(c.noms[k])).at(0), ::testing::DoubleEq(c.valeurs[k])) << c.noms[k];
        EXPECT_EQ(G(QString::fromUtf8(c.noms[0])).FormatU, c.formatPremier);
        if (c.formatPremier == fDateTime) {
            EXPECT_TRUE(memo.lignes.isEmpty());
        }
        EXPECT_TRUE(dialogues.vus.empty());
    }
}

// A row of another count of fields than the header keeps the values its separator places
// and is said at the end of the read; the values past the header's columns are not read.
TEST_F(LectureCSV, RowsOfAnotherCountOfFieldsAreSaid)
{
    ASSERT_TRUE(Ouvre(Fichier("t;x;y\n0;1;2\n1;beau temps;3;4\n2;5\n3;6;7;\n4;8;\n")));
    EXPECT_THAT(Colonne("t"), Valeurs({0, 1, 2, 3, 4}));
    EXPECT_THAT(Colonne("x"), Valeurs({1, NaN, 5, 6, 8}));
    EXPECT_THAT(Colonne("y"), Valeurs({2, 3, NaN, 7, NaN}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Lignes dont le nombre de champs diffère de l'en-tête (3) : 2, la première "
                                        u"ligne 3\nColonne « x » : 1 cellule illisible, valeur manquante"_s);
    EXPECT_TRUE(LectureAvecPertes());
}

// Every row of a table is read, each value in its own column, and what the read did not
// store is counted and said in one message: a row without a number (a text and an empty or
// unreadable cell) does not end the rows, a quoted cell runs to its closing quote across line
// ends (a spreadsheet's Alt+Enter), a short row keeps its values from the left (blanks split
// it only in a table whose header they split), and a second header line opens a page.
TEST_F(LectureCSV, EveryRowIsReadAndWhatIsNotStoredIsSaid)
{
    using Nombres = std::vector<std::pair<const char *, std::vector<double>>>;
    using Textes = std::vector<std::pair<const char *, QStringList>>;
    struct Cas
    {
        const char *nom;
        QByteArray texte;
        Nombres nombres; // on page 1, and on page 2 when pages is 2
        Textes textes;   // on page 1
        const char16_t *message; // nullptr: none
        TnonStockes nonStockes;
        int pages = 1;
        Nombres page2 = {};
    };
    const std::vector<Cas> cas = {
        {"texte et cellule vide", "remarque;T\nbeau;1\npluie;\nneige;\nvent;4\n",
         {{"T", {1, NaN, NaN, 4}}}, {{"remarque", {"beau", "pluie", "neige", "vent"}}}, nullptr, {}},
        {"texte et cellule illisible", "remarque;T\nbeau;1\npluie;abc\nvent;4\n",
         {{"T", {1, NaN, 4}}}, {{"remarque", {"beau", "pluie", "vent"}}},
         u"Colonne « T » : 1 cellule illisible, valeur manquante", {0, 1, 0}},
        {"date ISO sans nombre", "jour;remarque;T\n2026-12-01;beau;1\n2026-12-02;pluie;\n2026-12-03;vent;3\n",
         {{"jour", {46357, 46358, 46359}}, {"T", {1, NaN, 3}}}, {{"remarque", {"beau", "pluie", "vent"}}},
         nullptr, {}},
        {"date ISO en première ligne", "remarque;jour\nbeau temps;2026-12-01\npluie;2026-12-02\n",
         {{"jour", {46357, 46358}}}, {{"remarque", {"beau temps", "pluie"}}}, nullptr, {}},
        {"Alt+Entrée", "Lieu;remarque;T\nParis;\"ligne\nsur deux\";12\nLyon;ok;14\n",
         {{"T", {12, 14}}}, {{"Lieu", {"Paris", "Lyon"}}, {"remarque", {"ligne\nsur deux", "ok"}}}, nullptr, {}},
        {"tableur français", "\xEF\xBB\xBFLieu;T (°C);remarque\r\nParis;12,5;beau\r\nLyon;14;\"vent\nfort\"\r\n"
                             "Nice;9,5;\"dit \"\"clair\"\"\"\r\n",
         {{"T", {12.5, 14, 9.5}}}, {{"Lieu", {"Paris", "Lyon", "Nice"}}, {"remarque", {"beau", "vent\nfort", "dit \"clair\""}}},
         nullptr, {}},
        {"ligne courte", "Lieu;T (°C);P (hPa)\nParis;12;1013\nLe Puy;13\n",
         {{"T", {12, 13}}, {"P", {1013, NaN}}}, {{"Lieu", {"Paris", "Le Puy"}}},
         u"Lignes dont le nombre de champs diffère de l'en-tête (3) : 1, la première ligne 3", {}},
        {"date et heure seules", "Date;T\n2024-01-01 10:00:00;5\n2024-01-01 12:00:00\n2024-01-01 18:00:00;7\n",
         {{"Date", {45292 + 10.0 / 24, 45292.5, 45292.75}}, {"T", {5, NaN, 7}}}, {},
         u"Lignes dont le nombre de champs diffère de l'en-tête (2) : 1, la première ligne 3", {}},
        {"ligne courte après Alt+Entrée", "Lieu;remarque;T\nParis;\"a\nb\";12\nLyon;c;13\nLe Puy;d\n",
         {{"T", {12, 13, NaN}}}, {{"Lieu", {"Paris", "Lyon", "Le Puy"}}, {"remarque", {"a\nb", "c", "d"}}},
         u"Lignes dont le nombre de champs diffère de l'en-tête (3) : 1, la première ligne 5", {}},
        {"date et heure seules en première ligne", "Date;T\n2024-01-01 12:00:00\n2024-01-01 18:00:00;7\n",
         {{"Date", {45292.5, 45292.75}}, {"T", {NaN, 7}}}, {},
         u"Lignes dont le nombre de champs diffère de l'en-tête (2) : 1, la première ligne 2", {}},
        {"ligne longue", "t;x\n0;1\n1;2;3;4\n2;5\n",
         {{"t", {0, 1, 2}}, {"x", {1, 2, 5}}}, {},
         u"Lignes dont le nombre de champs diffère de l'en-tête (2) : 1, la première ligne 3", {0, 2, 0}},
        {"second en-tête", "t (s);x (m)\n0;1\n1;2\nt (s);x (cm)\n0;150\n1;250\n2;350\n",
         {{"t", {0, 1}}, {"x", {1, 2}}}, {}, u"Colonne « x (cm) » convertie de cm en m", {}, 2,
         {{"t", {0, 1, 2}}, {"x", {1.5, 2.5, 3.5}}}},
        {"second en-tête, mêmes unités", "t;x\ns;m\n0;1\n\nt;x\ns;m\n0;3\n1;4\n",
         {{"t", {0}}, {"x", {1}}}, {}, nullptr, {}, 2, {{"t", {0, 1}}, {"x", {3, 4}}}},
        {"second en-tête entre blancs", "mesures\nt (s) x (m)\n0 1\nt (s) x (mm)\n0 1500\n",
         {{"t", {0}}, {"x", {1}}}, {}, u"Colonne « x (mm) » convertie de mm en m", {}, 2, {{"t", {0}}, {"x", {1.5}}}},
        {"second en-tête, autre grandeur", "t (s);x (m)\n0;1\nt (s);x (s)\n0;5\n1;6\n",
         {{"t", {0}}, {"x", {1}}}, {}, u"Colonne « x (s) » : unité s, la grandeur x en m, 2 cellules non lues",
         {0, 2, 0}, 2, {{"t", {0, 1}}, {"x", {NaN, NaN}}}},
        // A later header is read by its names: in another order, with other names (their own
        // quantities), in other units of the same dimension; no value under another quantity.
        {"second en-tête, autres noms", "t;x\ns;m\n1;2\n2;3\nt;y\ns;m\n1;5\n2;6\n",
         {{"t", {1, 2}}, {"x", {2, 3}}, {"y", {NaN, NaN}}}, {}, nullptr, {}, 2,
         {{"t", {1, 2}}, {"x", {NaN, NaN}}, {"y", {5, 6}}}},
        {"second en-tête, autre ordre", "t;x\ns;m\n1;2\n2;3\nx;t\nm;s\n5;1\n6;2\n",
         {{"t", {1, 2}}, {"x", {2, 3}}}, {}, nullptr, {}, 2, {{"t", {1, 2}}, {"x", {5, 6}}}},
        {"second en-tête, autre ordre et autres unités", "t (s);x (m)\n0;1\nx (cm);t (ms)\n150;500\n",
         {{"t", {0}}, {"x", {1}}}, {},
         u"Colonne « x (cm) » convertie de cm en m\nColonne « t (ms) » convertie de ms en s", {}, 2,
         {{"t", {0.5}}, {"x", {1.5}}}},
        {"second en-tête, autre ordre, une unité refusée", "t;x\ns;m\n0;1\nx;t\ns;s\n5;1\n",
         {{"t", {0}}, {"x", {1}}}, {}, u"Colonne « x » : unité s, la grandeur x en m, 1 cellule non lue", {0, 1, 0},
         2, {{"t", {1}}, {"x", {NaN}}}},
        {"second en-tête, tous les noms nouveaux", "t;x\n0;1\n1;2\na;b\n5;6\n",
         {{"t", {0, 1}}, {"x", {1, 2}}, {"a", {NaN, NaN}}}, {}, nullptr, {}, 2,
         {{"a", {5}}, {"b", {6}}, {"t", {NaN}}}},
        {"ligne de texte entre les rangées", "t;x\n0;1\nmesure interrompue\n1;2\n",
         {{"t", {0, 1}}, {"x", {1, 2}}}, {}, u"Lignes de texte entre les rangées, non lues : 1, la première ligne 3",
         {1, 0, 0}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        dialogues.vus.clear();
        if (!Ouvre(Fichier(c.texte))) {
            ADD_FAILURE() << ErreurFichier.toStdString();
            continue;
        }
        EXPECT_EQ(NbrePages, c.pages);
        for (const auto &[nom, valeurs] : c.nombres)
            EXPECT_THAT(Colonne(QString::fromUtf8(nom), 1), Valeurs(valeurs)) << nom;
        for (const auto &[nom, valeurs] : NbrePages >= 2 ? c.page2 : Nombres())
            EXPECT_THAT(Colonne(QString::fromUtf8(nom), 2), Valeurs(valeurs)) << nom;
        for (const auto &[nom, textes] : c.textes) {
            const CodeGrandeur code = IndexNom(QString::fromUtf8(nom));
            if (code == grandeurInconnue) {
                ADD_FAILURE() << nom;
                continue;
            }
            EXPECT_EQ(grandeurs[code]->fonct.genreC, g_texte) << nom;
            QStringList lus;
            for (int r = 0; r < pages[1]->nmes(); ++r)
                lus.append(pages[1]->getTexteVar(code, r));
            EXPECT_EQ(lus, textes) << nom;
        }
        if (c.message == nullptr) {
            EXPECT_TRUE(dialogues.vus.empty()) << dialogues.vus.front().message.toStdString();
        } else {
            EXPECT_EQ(dialogues.vus.size(), 1u);
            EXPECT_EQ(dialogues.vus.empty() ? QString() : dialogues.vus[0].message, QString::fromUtf16(c.message));
        }
        EXPECT_EQ(NonStockes().rangees, c.nonStockes.rangees);
        EXPECT_EQ(NonStockes().cellules, c.nonStockes.cellules);
        EXPECT_EQ(NonStockes().colonnes, c.nonStockes.colonnes);
    }
}

// A header of repeated groups (t;x;t;x) read again in another order gives a page to each of
// its groups, each column under its name.
TEST_F(LectureCSV, ALaterHeaderOfGroupsMapsEachGroupByName)
{
    ASSERT_TRUE(Ouvre(Fichier("t;x;t;x\n0;1;0;2\nx;t;x;t\n5;1;6;1\n")));
    ASSERT_EQ(NbrePages, 4);
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    const std::vector<std::pair<double, double>> tx = {{0, 1}, {0, 2}, {1, 5}, {1, 6}};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(Colonne("t", p), (std::vector<double>{tx[size_t(p - 1)].first})) << p;
        EXPECT_EQ(Colonne("x", p), (std::vector<double>{tx[size_t(p - 1)].second})) << p;
    }
    EXPECT_TRUE(dialogues.vus.empty());
}

// "u(X)" after X's column holds X's uncertainties, in X's unit or converted from its own;
// "u(X) (unit)" after no column of X is said, and makes no quantity u; a unit that no unit
// of the program reads is kept as written, and said.
TEST_F(LectureCSV, UncertaintyColumnsAndUnreadableUnitsOfAHeader)
{
    ASSERT_TRUE(Ouvre(Fichier("t (s);x (mm);u(x) (m)\n0;1500;0,002\n1;2500;\n")));
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1500, 2500}));
    EXPECT_THAT(Colonne("x", 1, true), Valeurs({2, NaN}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Colonne « u(x) (m) » convertie de m en mm"_s);
    ASSERT_TRUE(Ouvre(Fichier("t;u(x);x\ns;V;m\n0;5;1\n")));
    EXPECT_EQ(Noms(), QStringList({"t", "u", "x"})); // no x before it: a voltage u
    EXPECT_EQ(Colonne("u"), (std::vector<double>{5}));
    dialogues.vus.clear();
    ASSERT_TRUE(Ouvre(Fichier("t (s);u(y) (m);x (furlongs)\n0;1;2\n")));
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(G("x").nomUnite(), u"furlongs"_s);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message,
              u"Colonnes d'incertitudes sans leur grandeur ou dans une autre unité, non lues : « u(y) (m) »\n"
              u"Unités non reconnues, gardées comme texte : « x (furlongs) »"_s);
    EXPECT_EQ(NonStockes().colonnes, 1);
}

// A column of texts keeps each cell as the file wrote it, also those that look like numbers
// or dates; a date there makes no date column.
// A power of ten in front of a header's unit is read with the unit, whether written with a
// caret or in superscripts: the same unit, stored with superscripts. A unit that does not
// read is kept as written, and said.
TEST_F(LectureCSV, PowersOfTenInHeadersAreOneUnitAndAnUnreadableUnitIsSaid)
{
    ASSERT_TRUE(Ouvre(Fichier("x (10^3 m);E (10^-7 J);F (10⁻⁷ J);y (zz)\n1;2;3;4\n")));
    EXPECT_EQ(Unites(), QStringList({u"10³ m"_s, u"10⁻⁷ J"_s, u"10⁻⁷ J"_s, u"zz"_s}));
    EXPECT_EQ(G(u"x"_s).puissance, 3);
    EXPECT_TRUE(G(u"x"_s).Correct);
    EXPECT_TRUE(UnitesIdentiques(G(u"E"_s), G(u"F"_s)));
    EXPECT_EQ(G(u"E"_s).puissance, -7);
    EXPECT_FALSE(G(u"y"_s).Correct);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::UnitesIllisibles.arg(u"« y (zz) »"_s));
}

TEST_F(LectureCSV, TextColumnKeepsEachCellAsWritten)
{
    ASSERT_TRUE(Ouvre(Fichier("code;x\nA1;1\nB2;2\nC3;3\nD4;4\n007;5\n1,50;6\n2024-03-12;7\n1e3;8\n01000;9\n;10\n")));
    ASSERT_EQ(G("code").fonct.genreC, g_texte);
    QStringList textes;
    for (int r = 0; r < pages[1]->nmes(); ++r)
        textes.append(pages[1]->getTexteVar(IndexNom("code"), r));
    EXPECT_EQ(textes, QStringList({"A1", "B2", "C3", "D4", "007", "1,50", "2024-03-12", "1e3", "01000", ""}));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(G("code").FormatU, fDefaut);
    EXPECT_EQ(FichierMesuriel.indexDate, grandeurInconnue);
    EXPECT_TRUE(dialogues.vus.empty());
}

// The cells of a column of numbers or dates that are none (a date no calendar has, a word)
// are missing values, counted by column in the read's message.
TEST_F(LectureCSV, CellsThatAreNotReadAreCountedByColumn)
{
    ASSERT_TRUE(Ouvre(Fichier("Date;x;y\n2024-01-01;1;1\n2024-02-30;2;2\n2024-13-01;3;3\n2024-01-04;4;4\n"
                              "2024-01-05T12:00:00;abc;5\n2024-01-06;A5;NAN\n2024-01-07;7;n/a\n")));
    EXPECT_THAT(Colonne("Date"), Valeurs({45292, NaN, NaN, 45295, 45296.5, 45297, 45298}));
    EXPECT_THAT(Colonne("x"), Valeurs({1, 2, 3, 4, NaN, NaN, 7}));
    EXPECT_THAT(Colonne("y"), Valeurs({1, 2, 3, 4, 5, NaN, NaN}));
    EXPECT_EQ(G("Date").FormatU, fDateTime);
    EXPECT_EQ(G("y").FormatU, fDefaut); // "n/a" read as no date
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Colonne « Date » : 2 cellules illisibles, valeurs manquantes\n"
                                        u"Colonne « x » : 2 cellules illisibles, valeurs manquantes\n"
                                        u"Colonne « y » : 1 cellule illisible, valeur manquante"_s);
    EXPECT_TRUE(LectureAvecPertes());
}

// A column that no quantity takes is named in the read's message: a title without letter or
// digit, and the columns past the last group of a header that starts over too often.
TEST_F(LectureCSV, ColumnsThatAreNotReadAreNamed)
{
    ASSERT_TRUE(Ouvre(Fichier("t;%;x\n0;1;2\n1;3;4\n")));
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{2, 4}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Colonnes sans nom de grandeur, non lues : « % »"_s);

    dialogues.vus.clear();
    QByteArray entete = "t;x", rangee = "0;0";
    for (int g = 1; g < 10; ++g) {
        entete += ";t;x";
        rangee += ';' + QByteArray::number(g) + ';' + QByteArray::number(10 * g);
    }
    ASSERT_TRUE(Ouvre(Fichier(entete + '\n' + rangee + '\n')));
    ASSERT_EQ(NbrePages, 8);
    EXPECT_EQ(Colonne("x", 8), (std::vector<double>{70}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message,
              u"8 groupes de colonnes au maximum, colonnes non lues : « t », « x », « t », « x »"_s);
    EXPECT_TRUE(LectureAvecPertes());
}

TEST_F(LectureCSV, NamesOfSpecialQuantitiesGetVariablesOfTheirOwn)
{
    ASSERT_TRUE(Ouvre(Fichier("f;i;x\n1;2;3\n4;5;6\n")));
    EXPECT_EQ(Noms(), QStringList({"f", "i", "x"}));
    EXPECT_EQ(Colonne("i"), (std::vector<double>{2, 5}));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{3, 6}));
}

TEST_F(LectureCSV, MissingValueWordsAreRowsOfNumbers)
{
    ASSERT_TRUE(Ouvre(Fichier("t,x\n0,NAN\n1,nan\n2,2.5\n3,abc\n4,5\n")));
    EXPECT_THAT(Colonne("x"), Valeurs({NaN, NaN, 2.5, NaN, 5})); // a cell of letters is missing
}

// One unreadable cell is a missing value wherever it stands: the rows after it are kept,
// and a bad cell in the first row does not make that row a units line.
TEST_F(LectureCSV, AnUnreadableCellIsMissingAndTheRowsGoOn)
{
    struct Cas
    {
        const char *texte;
        std::vector<double> t, x;
        const char *uniteX;
    };
    const std::vector<Cas> cas = {
        {"t;x\n0;1\n1;Err\n2;3\n3;4\n", {0, 1, 2, 3}, {1, NaN, 3, 4}, ""},
        {"t;x\n0;Err\n1;2\n2;3\n", {0, 1, 2}, {NaN, 2, 3}, ""},
        {"t;x\ns;m\n0;1\n1;#N/A\n2;3\n", {0, 1, 2}, {1, NaN, 3}, "m"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        ResetDocument();
        ASSERT_TRUE(Ouvre(Fichier(c.texte)));
        EXPECT_THAT(Colonne("t"), Valeurs(c.t));
        EXPECT_THAT(Colonne("x"), Valeurs(c.x));
        EXPECT_EQ(G("x").nomUnite(), QString::fromUtf8(c.uniteX));
    }
}

// A row reads the same values whatever its form, as the table's first row and as the rows
// after it (which the reader takes without splitting them into fields when it can).
TEST_F(LectureCSV, EveryFormOfARowReadsTheSameFirstAndLater)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Cas
    {
        const char *entete, *ligne;
        std::vector<double> valeurs; // of a, b and c
    };
    const std::vector<Cas> cas = {
        {"a,b,c", "1.5,-2e3,.25", {1.5, -2000, 0.25}},
        {"a;b;c", "1,5;-2,5e1;3", {1.5, -25, 3}},
        {"a;b;c", "1,2,3;4;-,5", {NaN, 4, -0.5}},
        {"a,b,c", "  1 ,\t2 ,3  ", {1, 2, 3}},
        {"a,b,c", "1 2 3", {1, 2, 3}},
        {"a,b,c", "1,2,3,", {1, 2, 3}},
        {"a,b,c", "1,,3", {1, NaN, 3}},
        {"a,b,c", "+1,-.5,1e999", {1, -0.5, inf}},
        {"a,b,c", "nan,-inf,-1e-999", {NaN, -inf, -0.0}},
        {"a,b,c", "1.5x,2,3", {NaN, 2, 3}},
        {"a,b,c", "\"4\",5,6", {4, 5, 6}},
        {"a,b,c", "7,8,9\r", {7, 8, 9}},
        {"a,b,c", "1,2,3,4", {1, 2, 3}},
        {"a,b,c", "-0,0.000249999958333334,4.2009999995", {-0.0, 0.000249999958333334, 4.2009999995}},
        {"a,b,c", "-1.5,-0.25,-37", {-1.5, -0.25, -37}},
        {"a;b;c", "12345678.87654321;-98765432109876543;1234567890123456789",
         {12345678.87654321, -98765432109876543.0, 1234567890123456789.0}},
        {"a,b,c", "0.00000000000000000001,5.,007", {1e-20, 5, 7}},
        {"a,b,c", "-1-2,3,4", {NaN, 3, 4}},
        {"a,b,c", "1.2.3,4,5", {NaN, 4, 5}},
        {"a,b,c", "0.123456789012345678901234567890,1234567890.0987654321,0.5",
         {0.123456789012345678901234567890, 1234567890.0987654321, 0.5}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.ligne);
        const QByteArray ligne = QByteArray(c.ligne) + '\n';
        // A row of zeros keeps the columns that the row leaves without value; rows of them after
        // the last row put the rows before far enough from the end of the file to be read by
        // the masks of their bytes.
        const QByteArray zeros = QByteArray("0,0,0\n").replace(',', c.entete[1]);
        constexpr int lignesZeros = 12;
        ASSERT_TRUE(Ouvre(Fichier(QByteArray(c.entete) + '\n' + ligne + zeros + ligne + ligne + zeros.repeated(lignesZeros))));
        const char *noms[] = {"a", "b", "c"};
        for (int j = 0; j < 3; ++j) {
            const double v = c.valeurs[j];
            std::vector<double> attendues{v, 0, v, v};
            attendues.resize(attendues.size() + lignesZeros, 0.0);
            EXPECT_THAT(Colonne(QLatin1String(noms[j])), Valeurs(attendues)) << noms[j];
        }
    }
}

// One table with one time column is one page, whatever its titles look like once cut.
TEST_F(LectureCSV, TitlesEqualOnceCutOrHoldingBlanksAreColumnsOfOnePage)
{
    ASSERT_TRUE(Ouvre(Fichier("\"Time (s)\",\"Linear Acceleration x (m/s^2)\",\"Linear Acceleration y (m/s^2)\"\n"
                              "0,1,2\n1,3,4\n")));
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(Noms(), QStringList({"Time", "LinearAccelerati", "LinearAccelerat2"}));
    EXPECT_EQ(Colonne("LinearAccelerat2"), (std::vector<double>{2, 4}));
    EXPECT_EQ(G("LinearAccelerati").nomUnite(), u"m/s²"_s);

    ResetDocument();
    ASSERT_TRUE(Ouvre(Fichier("Temps;Canal A;Canal B\n0;1;2\n1;3;4\n")));
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(Noms(), QStringList({"Temps", "CanalA", "CanalB"}));
    EXPECT_EQ(Colonne("CanalB"), (std::vector<double>{2, 4}));
}

TEST_F(LectureCSV, RowsAndColumnsBeyondTheDocumentAreSaid)
{
    QByteArray long_ = "t;x\n";
    for (int i = 0; i < 200000; ++i)
        long_ += QByteArray::number(i) + ";1\n";
    ASSERT_TRUE(Ouvre(Fichier(long_)));
    EXPECT_EQ(pages[1]->nmes(), 131072);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"131072 lignes au maximum par page, non lues : 68928"_s);
    EXPECT_TRUE(LectureAvecPertes());

    // Every column past the hundredth is counted, also those past what a row is split into.
    for (const int colonnes : {110, 130, 300}) {
        SCOPED_TRACE(colonnes);
        ResetDocument();
        dialogues.vus.clear();
        QByteArray large, rangee;
        for (int j = 0; j < colonnes; ++j) {
            large += (j > 0 ? ";c" : "c") + QByteArray::number(j);
            rangee += (j > 0 ? ";" : "") + QByteArray::number(j);
        }
        ASSERT_TRUE(Ouvre(Fichier(large + '\n' + rangee + '\n')));
        EXPECT_EQ(NbreGrandeurs, 100);
        EXPECT_EQ(Colonne("c99"), (std::vector<double>{99}));
        ASSERT_EQ(dialogues.vus.size(), 1u);
        EXPECT_EQ(dialogues.vus[0].message,
                  u"100 grandeurs au maximum, colonnes non lues : %1"_s.arg(colonnes - 100));
    }
}

// --- merge

class AjouteCSV : public LectureCSV
{
protected:
    // The open document: t and x, one page of two rows.
    void DocumentTX()
    {
        t = Exp("t", Variable, "s");
        x = Exp("x");
        Page({t, x}, {{0, 1}, {1, 2}});
        memo.lignes = {"v=dx/dt"};
    }
    void AttendInchange(int nbrePages = 1)
    {
        EXPECT_EQ(NbrePages, nbrePages);
        EXPECT_EQ(pageCourante, nbrePages);
        EXPECT_EQ(pages[1]->nmes(), 2);
        EXPECT_EQ(memo.lignes, QStringList({"v=dx/dt"}));
        EXPECT_FALSE(LectureEnCours);
    }
    CodeGrandeur t = 0, x = 0;
};

TEST_F(AjouteCSV, PageIsAddedWithColumnsMatchedByName)
{
    DocumentTX();
    ASSERT_TRUE(Ajoute(Fichier("Second essai\nx(m);t(s)\n5;6\n7;8\n")));
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(pages[2]->CommentaireP, u"Second essai"_s);
    EXPECT_EQ(Colonne("t", 2), (std::vector<double>{6, 8}));
    EXPECT_EQ(Colonne("x", 2), (std::vector<double>{5, 7}));
    EXPECT_EQ(G("t").nomUnite(), u"s"_s); // the file's units change nothing
    EXPECT_EQ(G("x").nomUnite(), QString());
    EXPECT_EQ(Colonne("t", 1), (std::vector<double>{0, 1}));
}

// The refusal names the file's columns and the document's experimental Variables.
TEST_F(AjouteCSV, OtherColumnsOrNamesAreRefusedWithoutAPage)
{
    DocumentTX();
    const CodeGrandeur v = Exp("v");
    grandeurs[v]->fonct.genreC = g_fonction;
    Exp("k", Constante);
    MajIndexGrandeurs();
    const std::pair<QString, QString> cas[] = {{Fixture("append_mismatch"), u"« t », « x », « y »"_s},
                                               {Fichier("t;z\n0;1\n", u"z.csv"_s), u"« t », « z »"_s},
                                               {Fichier("t;v\n0;1\n", u"v.csv"_s), u"« t », « v »"_s},
                                               {Fichier("t;k\n0;1\n", u"k.csv"_s), u"« t », « k »"_s},
                                               {Fichier("t (s);f\n0;1\n", u"f.csv"_s), u"« t (s) », « f »"_s},
                                               {Fichier("t;t\n0;1\n", u"t.csv"_s), u"« t », « t »"_s}};
    for (const auto &[f, colonnes] : cas) {
        EXPECT_FALSE(Ajoute(f)) << f.toStdString();
        EXPECT_EQ(ErreurFichier, constmes::erNomsFusion.arg(colonnes, u"« t », « x »"_s));
        AttendInchange();
    }
}

// A later header of a merged file maps its columns by name; one whose names are not the
// document's experimental Variables reads none of its rows, and says so.
TEST_F(AjouteCSV, LaterHeadersOfAMergeAreReadByName)
{
    DocumentTX();
    ASSERT_TRUE(Ajoute(Fichier("t;x\n0;1\nx;t\n5;6\nt;y\n7;8\n9;10\nt;x\n2;3\n")));
    ASSERT_EQ(NbrePages, 4);
    EXPECT_EQ(Colonne("t", 2), (std::vector<double>{0}));
    EXPECT_EQ(Colonne("x", 2), (std::vector<double>{1}));
    EXPECT_EQ(Colonne("t", 3), (std::vector<double>{6}));
    EXPECT_EQ(Colonne("x", 3), (std::vector<double>{5}));
    EXPECT_EQ(Colonne("t", 4), (std::vector<double>{2}));
    EXPECT_EQ(Colonne("x", 4), (std::vector<double>{3}));
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"En-tête de la ligne 5 : colonnes « y » qui ne sont pas des grandeurs "
                                        u"expérimentales du document (« t », « x »), lignes non lues : 2"_s);
    EXPECT_EQ(NonStockes().rangees, 2);
}

TEST_F(AjouteCSV, FailedMergeTakesBackItsPage)
{
    DocumentTX();
    EXPECT_FALSE(Ajoute(Fichier("t;x\nm;s\n")));
    AttendInchange();
    // An empty last page is the one the merge fills: it is emptied again.
    ASSERT_TRUE(NouvellePage());
    pages[2]->CommentaireP = u"à remplir"_s;
    EXPECT_FALSE(Ajoute(Fichier("Titre\nt;x\nm;s\n")));
    AttendInchange(2);
    EXPECT_EQ(pages[2]->nmes(), 0);
    EXPECT_EQ(pages[2]->CommentaireP, u"à remplir"_s);
}

// A column in another unit than its quantity's: converted when the units differ by a prefix
// (the header's unit or a units line), and said; refused otherwise, with the column named. A
// unit of its own is never a prefix before another ("ft" is the foot, not femto-tonnes), and
// "x (min)", which names the quantity xmin, is x in minutes where the document has x.
TEST_F(AjouteCSV, ColumnsInAnotherUnitAreConvertedOrRefused)
{
    const QString converti = constmes::ColonneConvertie.arg(u"t (ms)"_s, u"ms"_s, u"s"_s) + u'\n' +
                             constmes::ColonneConvertie.arg(u"x (cm)"_s, u"cm"_s, u"m"_s);
    const QString convertiLigne = constmes::ColonneConvertie.arg(u"t"_s, u"ms"_s, u"s"_s) + u'\n' +
                                  constmes::ColonneConvertie.arg(u"x"_s, u"cm"_s, u"m"_s);
    const struct
    {
        const char *fichier;
        QString dit; // the message of a merge kept; empty: refused with this error
        QString erreur;
        const char *uniteX = "m";
        double x = 2.5;
    } cas[] = {
        {"t (ms);x (cm)\n1500;250\n", converti, {}},
        {"t;x\nms;cm\n1500;250\n", convertiLigne, {}},
        {"t (s);x (m)\n1.5;2.5\n", {}, {}},
        {"t (h);x (m)\n1;2\n", {}, constmes::erUniteFusion.arg(u"t (h)"_s, u"h"_s, u"s"_s)},
        {"t (s);x (V)\n1;2\n", {}, constmes::erUniteFusion.arg(u"x (V)"_s, u"V"_s, u"m"_s)},
        {"t (s);x (ft)\n1;2\n", {}, constmes::erUniteFusion.arg(u"x (ft)"_s, u"ft"_s, u"t"_s), "t"},
        {"t;x\ns;ft\n1;2\n", {}, constmes::erUniteFusion.arg(u"x"_s, u"ft"_s, u"t"_s), "t"},
        {"t (min);x (m)\n1;2\n", {}, constmes::erUniteFusion.arg(u"t (min)"_s, u"min"_s, u"s"_s)},
        {"t (ms);x (kt)\n1500;2.5\n",
         constmes::ColonneConvertie.arg(u"t (ms)"_s, u"ms"_s, u"s"_s) + u'\n' +
             constmes::ColonneConvertie.arg(u"x (kt)"_s, u"kt"_s, u"t"_s),
         {}, "t", 2500},
        // A power of ten in front, with a caret or in superscripts, is one unit; a prefix
        // takes it in.
        {"t (s);x (10^-7 J)\n1.5;2.5\n", {}, {}, "10⁻⁷ J"},
        {"t (s);x (10⁻⁷ J)\n1.5;2.5\n", {}, {}, "10⁻⁷ J"},
        {"t (s);x (10^3 m)\n1.5;2.5\n", {}, {}, "10³ m"},
        {"t (s);x (mJ)\n1.5;2.5\n", constmes::ColonneConvertie.arg(u"x (mJ)"_s, u"mJ"_s, u"10⁻⁷ J"_s), {},
         "10⁻⁷ J", 25000},
        {"t (s);x (km)\n1.5;2.5\n", {}, {}, "10³ m"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.fichier);
        ResetDocument();
        t = Exp("t", Variable, "s");
        x = Exp("x", Variable, c.uniteX);
        Page({t, x}, {{0, 1}, {1, 2}});
        dialogues.vus.clear();
        if (!c.erreur.isEmpty()) {
            EXPECT_FALSE(Ajoute(Fichier(c.fichier)));
            EXPECT_EQ(ErreurFichier, c.erreur);
            EXPECT_EQ(NbrePages, 1);
            continue;
        }
        ASSERT_TRUE(Ajoute(Fichier(c.fichier)));
        EXPECT_EQ(Colonne("t", 2), (std::vector<double>{1.5}));
        EXPECT_EQ(Colonne("x", 2), (std::vector<double>{c.x}));
        EXPECT_EQ(G("t").nomUnite(), u"s"_s);
        EXPECT_EQ(G("x").nomUnite(), QString::fromUtf8(c.uniteX));
        std::vector<QString> vus;
        for (const auto &v : dialogues.vus)
            vus.push_back(v.message);
        EXPECT_EQ(vus, c.dit.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.dit});
    }
}

// A second header in a merged file opens a page of its own; each run's values are taken into
// the document's units.
TEST_F(AjouteCSV, SecondHeaderOfAMergeOpensAPage)
{
    DocumentTX();
    ASSERT_TRUE(Ajoute(Fichier("t (ms);x\n0;1\n500;2\nt (s);x\n1;3\n")));
    ASSERT_EQ(NbrePages, 3);
    EXPECT_EQ(Colonne("t", 2), (std::vector<double>{0, 0.5}));
    EXPECT_EQ(Colonne("x", 2), (std::vector<double>{1, 2}));
    EXPECT_EQ(Colonne("t", 3), (std::vector<double>{1}));
    EXPECT_EQ(Colonne("x", 3), (std::vector<double>{3}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Colonne « t (ms) » convertie de ms en s"_s);
}

TEST_F(AjouteCSV, MergeDeletesNoQuantityOfTheDocument)
{
    DocumentTX();
    const CodeGrandeur v = Exp("v");
    grandeurs[v]->fonct.genreC = g_fonction;
    MajIndexGrandeurs();
    ASSERT_TRUE(Ajoute(Fichier("t;x\n0;\n1;\n2;\n3;\n")));
    EXPECT_EQ(Noms(), QStringList({"t", "x", "v"}));
    EXPECT_THAT(Colonne("x", 2), Valeurs({NaN, NaN, NaN, NaN}));
}

TEST_F(AjouteCSV, DatesOfAMergeLeaveTheDocumentsFormatsAndMemo)
{
    DocumentTX();
    G("x").FormatU = fExponent;
    memo.lignes = {"'mesures"};
    const TnombreFormat formatT = G("t").FormatU;
    const QStringList memoAvant = memo.lignes;
    ASSERT_TRUE(Ajoute(Fichier("t;x\n12/03/2021;10:15\n")));
    EXPECT_EQ(Colonne("t", 2), (std::vector<double>{44267}));
    EXPECT_EQ(G("t").FormatU, formatT);
    EXPECT_EQ(G("x").FormatU, fExponent);
    EXPECT_EQ(memo.lignes, memoAvant); // no "t=t+x" that the merged document cannot compile
}

} // namespace

namespace {

// --- the table export read back

// Texts in the export's two CSV forms (comma and point; semicolon and the decimal comma)
// of a page t (s), x (m), y with missing values, and the same without units, whose units
// line is then a line of empty fields.
struct CasExport
{
    const char *nom;
    QByteArray texte;
    QStringList unites;
};

void PrintTo(const CasExport &c, std::ostream *os) { *os << c.nom; }

class ExportRelu : public LectureCSV, public ::testing::WithParamInterface<CasExport>
{
};

TEST_P(ExportRelu, NamesUnitsAndValuesComeBack)
{
    const CasExport &c = GetParam();
    ASSERT_TRUE(Ouvre(Fichier(c.texte))) << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"t", "x", "y"}));
    EXPECT_EQ(Unites(), c.unites);
    EXPECT_THAT(Colonne("t"), Valeurs({0, 0.5, 1e-5, NaN}));
    EXPECT_THAT(Colonne("x"), Valeurs({1.25, NaN, -3.5, 4}));
    EXPECT_THAT(Colonne("y"), Valeurs({NaN, 2, 4.75, NaN}));
}

INSTANTIATE_TEST_SUITE_P(
    CSV, ExportRelu,
    ::testing::Values(
        CasExport{"virgule", "t,x,y\ns,m,\n0,1.25,\n0.5,,2\n1E-5,-3.5,4.75\n,4,\n", {"s", "m", ""}},
        CasExport{"pointvirgule", "t;x;y\ns;m;\n0;1,25;\n0,5;;2\n1E-5;-3,5;4,75\n;4;\n", {"s", "m", ""}},
        CasExport{"pointvirguleNAN", "t;x;y\ns;m;\n0;1,25;NAN\n0,5;NAN;2\n1E-5;-3,5;4,75\nNAN;4;NAN\n",
                  {"s", "m", ""}},
        CasExport{"sansUnites", "t,x,y\n,,\n0,1.25,\n0.5,,2\n1E-5,-3.5,4.75\n,4,\n", {"", "", ""}},
        CasExport{"sansUnitesPointVirgule", "t;x;y\n;;\n0;1,25;\n0,5;;2\n1E-5;-3,5;4,75\n;4;\n", {"", "", ""}}),
    [](const auto &info) { return std::string(info.param.nom); });

} // namespace

namespace {

// A page written by the table export, in both CSV forms, reads back whole.
class AllerRetourCSV : public LectureCSV, public ::testing::WithParamInterface<bool>
{
};

TEST_P(AllerRetourCSV, ExportedPageReadsBack)
{
    ReglagesFichiers.VraiCSV = GetParam();
    SeparateurDecimal = u',';
    for (const bool avecUnites : {true, false}) {
        ResetDocument();
        const CodeGrandeur t = Exp("t", Variable, avecUnites ? "s" : "");
        const CodeGrandeur x = Exp("x", Variable, avecUnites ? "m" : "");
        const CodeGrandeur y = Exp("y");
        Page({t, x, y}, {{0, 1.25, NaN}, {0.5, NaN, 2}, {1e-5, -3.5, 4.75}, {NaN, 4e12, NaN}});
        const QString f = chemin("export.csv");
        FichierMesuriel.EcritTableur(f);
        ASSERT_TRUE(Ouvre(f)) << ErreurFichier.toStdString();
        EXPECT_EQ(FichierMesuriel.separateurCsv, GetParam() ? u',' : u';');
        EXPECT_EQ(Noms(), QStringList({"t", "x", "y"}));
        EXPECT_EQ(G("t").nomUnite(), avecUnites ? u"s"_s : QString());
        EXPECT_EQ(G("x").nomUnite(), avecUnites ? u"m"_s : QString());
        EXPECT_THAT(Colonne("t"), Valeurs({0, 0.5, 1e-5, NaN}));
        EXPECT_THAT(Colonne("x"), Valeurs({1.25, NaN, -3.5, 4e12}));
        EXPECT_THAT(Colonne("y"), Valeurs({NaN, 2, 4.75, NaN}));
    }
}

// A page with a text column whose texts hold blanks, commas, semicolons and quotes, a date
// column and a date-and-time column, exported as CSV and opened again: every value in its place.
TEST_P(AllerRetourCSV, TextsAndDatesReadBackInTheirColumns)
{
    ReglagesFichiers.VraiCSV = GetParam();
    SeparateurDecimal = u',';
    const CodeGrandeur d = Exp("jour");
    const CodeGrandeur i = Exp("instant");
    const CodeGrandeur note = Exp("remarque");
    const CodeGrandeur T = Exp("T", Variable, "°C");
    grandeurs[d]->FormatU = fDate;
    grandeurs[i]->FormatU = fDateTime;
    grandeurs[note]->fonct.genreC = g_texte;
    const QStringList textes = {"beau temps", "vent, pluie", "nuages; brume", "dit \"clair\"", "007", "1,50",
                                "2024-03-12", ""};
    std::vector<std::vector<double>> rangees;
    for (int r = 0; r < textes.size(); ++r)
        rangees.push_back({46357.0 + r, 45292.5 + r / 4.0, NaN, r - 2.5});
    Tpage &p = Page({}, {});
    p.SetNmes(int(textes.size()));
    for (int r = 0; r < textes.size(); ++r) {
        for (const CodeGrandeur c : {d, i, note, T})
            (*p.ValeurVar[c])[r] = rangees[size_t(r)][size_t(c)];
        p.setTexteVar(note, r, textes[r]);
    }
    const QString f = chemin("export.csv");
    FichierMesuriel.EcritTableur(f);
    ASSERT_TRUE(Ouvre(f)) << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"jour", "instant", "remarque", "T"}));
    EXPECT_EQ(G("jour").FormatU, fDate);
    EXPECT_EQ(G("instant").FormatU, fDateTime);
    ASSERT_EQ(G("remarque").fonct.genreC, g_texte);
    for (int r = 0; r < textes.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(pages[1]->getTexteVar(IndexNom("remarque"), r), textes[r]);
        EXPECT_EQ(Colonne("jour").at(size_t(r)), rangees[size_t(r)][0]);
        EXPECT_EQ(Colonne("instant").at(size_t(r)), rangees[size_t(r)][1]);
        EXPECT_EQ(Colonne("T").at(size_t(r)), rangees[size_t(r)][3]);
    }
    EXPECT_TRUE(dialogues.vus.empty());
}

// A page whose rows hold a date, a text and no number (a missing value) opens again whole:
// such a row does not end the table.
TEST_P(AllerRetourCSV, RowsWithoutANumberReadBack)
{
    ReglagesFichiers.VraiCSV = GetParam();
    SeparateurDecimal = u',';
    const CodeGrandeur d = Exp("jour");
    const CodeGrandeur note = Exp("remarque");
    const CodeGrandeur T = Exp("T", Variable, "°C");
    grandeurs[d]->FormatU = fDate;
    grandeurs[note]->fonct.genreC = g_texte;
    const QStringList textes = {"beau", "pluie", "neige, vent", "ligne\nsur deux", "", "nuages"};
    const std::vector<double> T_ = {1, NaN, NaN, 4, NaN, 6};
    Tpage &p = Page({}, {});
    p.SetNmes(int(textes.size()));
    for (int r = 0; r < textes.size(); ++r) {
        (*p.ValeurVar[d])[r] = 46357.0 + r;
        (*p.ValeurVar[note])[r] = NaN;
        (*p.ValeurVar[T])[r] = T_[size_t(r)];
        p.setTexteVar(note, r, textes[r]);
    }
    const QString f = chemin("export.csv");
    FichierMesuriel.EcritTableur(f);
    ASSERT_TRUE(Ouvre(f)) << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"jour", "remarque", "T"}));
    EXPECT_THAT(Colonne("jour"), Valeurs({46357, 46358, 46359, 46360, 46361, 46362}));
    EXPECT_THAT(Colonne("T"), Valeurs(T_));
    ASSERT_EQ(G("remarque").fonct.genreC, g_texte);
    for (int r = 0; r < textes.size(); ++r)
        EXPECT_EQ(pages[1]->getTexteVar(IndexNom("remarque"), r), textes[r]) << r;
    EXPECT_TRUE(dialogues.vus.empty());
}

// A text column whose first texts read as numbers, dates or a missing value ("007", "1e3",
// "12/03/2024", "NaN") is written so that it opens again as the same texts; a quantity with
// no value on the page cannot be read back from the file, and its loss is said.
TEST_P(AllerRetourCSV, TextsThatLookLikeValuesReadBackAndEmptyColumnsAreSaid)
{
    ReglagesFichiers.VraiCSV = GetParam();
    SeparateurDecimal = u',';
    const CodeGrandeur t = Exp("t", Variable, "s");
    const CodeGrandeur note = Exp("remarque");
    const CodeGrandeur y = Exp("y", Variable, "m");
    grandeurs[note]->fonct.genreC = g_texte;
    const QStringList textes = {"007", "1e3", "12/03/2024", "NaN", "Lyon", "'007", "=A1", "10:15", "-2,5"};
    Tpage &p = Page({}, {});
    p.SetNmes(int(textes.size()));
    for (int r = 0; r < textes.size(); ++r) {
        (*p.ValeurVar[t])[r] = r;
        (*p.ValeurVar[y])[r] = NaN;
        p.setTexteVar(note, r, textes[r]);
    }
    const QString f = chemin("export.csv");
    FichierMesuriel.EcritTableur(f);
    ASSERT_TRUE(Ouvre(f)) << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"t", "remarque"}));
    ASSERT_EQ(G("remarque").fonct.genreC, g_texte);
    EXPECT_EQ(G("remarque").FormatU, fDefaut);
    for (int r = 0; r < textes.size(); ++r)
        EXPECT_EQ(pages[1]->getTexteVar(IndexNom("remarque"), r), textes[r]) << r;
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"Colonnes sans aucune valeur, non lues : « y »"_s);
    EXPECT_EQ(NonStockes().colonnes, 1);
}

INSTANTIATE_TEST_SUITE_P(Formes, AllerRetourCSV, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "VraiCSV" : "PointVirgule"; });

} // namespace

namespace {

// --- random tables read back

// A column of a random table: a text, a number (with a unit or none), a date, a time of day
// or a date and time.
enum class TgenreColonne { texte, nombre, date, heure, dateHeure };

struct TcolonneAleatoire
{
    QString nom, unite;
    TgenreColonne genre;
    std::vector<double> valeurs; // NaN: an empty cell
    QStringList textes;
};

class TablesAleatoires : public LectureCSV
{
protected:
    std::mt19937 alea{20261217};

    int tirage(int n) { return std::uniform_int_distribution<int>(0, n - 1)(alea); }
    bool chance(int pourCent) { return tirage(100) < pourCent; }

    // Words with blanks, quotes, both separators, accents and line breaks; never a number,
    // never blanks at either end, never a first character a spreadsheet takes for a formula.
    QString texte()
    {
        static const QStringList mots = {"beau", "pluie", "Saint-Étienne", "dit \"clair\"", "vent, fort",
                                         "nuages; brume", "ligne\nsur deux", "été", "a  b", "n°3", "x;y,z"};
        QString t = mots[tirage(int(mots.size()))];
        for (int k = tirage(3); k > 0; --k)
            t += u' ' + mots[tirage(int(mots.size()))];
        return t;
    }

    std::vector<TcolonneAleatoire> table(int rangees)
    {
        static const std::vector<std::tuple<const char *, const char *, TgenreColonne>> modeles = {
            {"remarque", "", TgenreColonne::texte},   {"T", "°C", TgenreColonne::nombre},
            {"x", "", TgenreColonne::nombre},         {"U", "mV", TgenreColonne::nombre},
            {"jour", "", TgenreColonne::date},        {"heure", "", TgenreColonne::heure},
            {"instant", "", TgenreColonne::dateHeure}};
        std::vector<TcolonneAleatoire> t;
        for (const auto &[nom, unite, genre] : modeles)
            if (chance(60))
                t.push_back({QString::fromUtf8(nom), QString::fromUtf8(unite), genre, {}, {}});
        while (t.size() < 2) {
            const auto &[nom, unite, genre] = modeles[size_t(t.size()) + 1];
            if (std::none_of(t.begin(), t.end(), [n = QString::fromUtf8(nom)](const auto &c) { return c.nom == n; }))
                t.push_back({QString::fromUtf8(nom), QString::fromUtf8(unite), genre, {}, {}});
            else
                t.push_back({QStringLiteral("y"), {}, TgenreColonne::nombre, {}, {}});
        }
        std::shuffle(t.begin(), t.end(), alea);
        for (TcolonneAleatoire &c : t)
            for (int r = 0; r < rangees; ++r) {
                // The first row holds every value: a column empty there could be dropped.
                const bool vide = r > 0 && chance(20);
                double v = NaN;
                QString s;
                switch (c.genre) {
                case TgenreColonne::texte: s = vide ? QString() : texte(); break;
                case TgenreColonne::nombre: v = (tirage(2000001) - 1000000) / 100.0; break;
                case TgenreColonne::date: v = 45000 + tirage(2000); break;
                case TgenreColonne::heure: v = tirage(86400) / 86400.0; break;
                case TgenreColonne::dateHeure: v = 45000 + tirage(2000) + (1 + tirage(86399)) / 86400.0; break;
                }
                c.valeurs.push_back(vide || c.genre == TgenreColonne::texte ? NaN : v);
                c.textes.append(s);
            }
        return t;
    }

    // "Exporter CSV" of the table as the current page of a new document.
    void exporte(const std::vector<TcolonneAleatoire> &t, const QString &fichier)
    {
        ResetDocument();
        std::vector<CodeGrandeur> codes;
        for (const TcolonneAleatoire &c : t) {
            codes.push_back(Exp(c.nom, Variable, c.unite));
            Tgrandeur &g = *grandeurs[codes.back()];
            if (c.genre == TgenreColonne::texte)
                g.fonct.genreC = g_texte;
            g.FormatU = c.genre == TgenreColonne::date        ? fDate
                        : c.genre == TgenreColonne::heure     ? fTime
                        : c.genre == TgenreColonne::dateHeure ? fDateTime
                                                              : fDefaut;
        }
        Tpage &p = Page({}, {});
        const int n = int(t.front().valeurs.size());
        p.SetNmes(n);
        for (size_t j = 0; j < t.size(); ++j)
            for (int r = 0; r < n; ++r) {
                (*p.ValeurVar[codes[j]])[r] = t[j].valeurs[size_t(r)];
                if (t[j].genre == TgenreColonne::texte)
                    p.setTexteVar(codes[j], r, t[j].textes[r]);
            }
        FichierMesuriel.EcritTableur(fichier);
    }

    // What a spreadsheet writes: a byte order mark, CR LF, ';' and the decimal comma or ','
    // and the point, the units in the titles, quotes where a cell needs them (or around every
    // text), dates year first. Some rows made by hand: a value short (the last ones missing) or
    // with values past the header's columns, whose count comes back in extra.
    QByteArray tableur(std::vector<TcolonneAleatoire> &t, int &extra, int &differentes)
    {
        const bool francais = chance(50), bom = chance(50), crlf = chance(50), cite = chance(30);
        const QChar sep = francais ? u';' : u',';
        const QString fin = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        const auto champ = [&](QString s, bool texte) {
            if ((texte && cite && !s.isEmpty()) || s.contains(sep) || s.contains(u'"') || s.contains(u'\n'))
                s = u'"' + s.replace(u'"', QStringLiteral("\"\"")) + u'"';
            return s;
        };
        QString s;
        for (size_t j = 0; j < t.size(); ++j)
            s += (j > 0 ? QString(sep) : QString()) + t[j].nom + (t[j].unite.isEmpty() ? QString() : QStringLiteral(" (") + t[j].unite + u')');
        s += fin;
        const int n = int(t.front().valeurs.size());
        for (int r = 0; r < n; ++r) {
            int champs = int(t.size());
            QString suite;
            if (r > 0 && chance(5)) { // short: the last values missing
                champs = 1 + tirage(int(t.size()) - 1);
                for (size_t j = size_t(champs); j < t.size(); ++j) {
                    t[j].valeurs[size_t(r)] = NaN;
                    t[j].textes[r].clear();
                }
                ++differentes;
            } else if (chance(5)) { // longer: values past the header's columns
                for (int k = 1 + tirage(3); k > 0; --k, ++extra)
                    suite += sep + QString::number(tirage(100));
                ++differentes;
            }
            const qsizetype debut = s.size();
            for (int j = 0; j < champs; ++j) {
                const TcolonneAleatoire &c = t[size_t(j)];
                const double v = c.valeurs[size_t(r)];
                QString cellule;
                if (c.genre == TgenreColonne::texte)
                    cellule = champ(c.textes[r], true);
                else if (std::isnan(v))
                    cellule = QString();
                else if (c.genre == TgenreColonne::nombre)
                    cellule = QString::number(v, 'g', 15).replace(u'.', francais ? u',' : u'.');
                else if (c.genre == TgenreColonne::heure)
                    cellule = EcritDateHeureCourte(v, false, true);
                else
                    cellule = EcritDateIso(v, c.genre == TgenreColonne::dateHeure);
                s += (j > 0 ? QString(sep) : QString()) + cellule;
            }
            if (s.size() == debut)
                s += sep; // a row of empty cells, not an empty line
            s += suite;
            if (r + 1 < n || chance(80))
                s += fin;
        }
        return (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + s.toUtf8();
    }

    // The table read back: every value in its column, every text as written.
    void compare(const std::vector<TcolonneAleatoire> &t)
    {
        ASSERT_EQ(NbrePages, 1);
        ASSERT_EQ(NbreGrandeurs, int(t.size())) << Noms().join(u' ').toStdString();
        for (const TcolonneAleatoire &c : t) {
            SCOPED_TRACE(c.nom.toStdString());
            const CodeGrandeur code = IndexNom(c.nom);
            ASSERT_NE(code, grandeurInconnue);
            EXPECT_EQ(grandeurs[code]->nomUnite(), c.unite);
            ASSERT_EQ(pages[1]->nmes(), int(c.valeurs.size()));
            if (c.genre == TgenreColonne::texte) {
                ASSERT_EQ(grandeurs[code]->fonct.genreC, g_texte);
                for (int r = 0; r < pages[1]->nmes(); ++r)
                    EXPECT_EQ(pages[1]->getTexteVar(code, r), c.textes[r]) << r;
                continue;
            }
            const std::vector<double> lues = Colonne(c.nom);
            for (size_t r = 0; r < lues.size(); ++r)
                if (std::isnan(c.valeurs[r]))
                    EXPECT_TRUE(std::isnan(lues[r])) << r << " " << lues[r];
                else
                    EXPECT_NEAR(lues[r], c.valeurs[r], c.genre == TgenreColonne::nombre ? 0.0 : 1e-9) << r;
        }
    }
};

// Random tables, written by "Exporter CSV" in both its forms or by a spreadsheet, opened as
// a new document: every cell comes back in its place, and what the reader did not store (the
// values past the header's columns) is counted and said.
TEST_F(TablesAleatoires, WrittenThenOpenedEveryCellStoredOrCounted)
{
    for (int essai = 0; essai < 240; ++essai) {
        SCOPED_TRACE(essai);
        std::vector<TcolonneAleatoire> t = table(1 + tirage(12));
        const QString f = chemin(QStringLiteral("aleatoire.csv"));
        int extra = 0, differentes = 0;
        if (essai % 2 == 0) {
            ReglagesFichiers.VraiCSV = chance(50);
            exporte(t, f);
        } else {
            Ecrit(f, tableur(t, extra, differentes));
        }
        dialogues.vus.clear();
        QFile lu(f);
        EXPECT_TRUE(lu.open(QIODevice::ReadOnly));
        SCOPED_TRACE(lu.readAll().toStdString());
        ASSERT_TRUE(Ouvre(f)) << ErreurFichier.toStdString();
        compare(t);
        EXPECT_EQ(NonStockes().cellules, extra);
        EXPECT_EQ(NonStockes().rangees, 0);
        EXPECT_EQ(NonStockes().colonnes, 0);
        if (differentes == 0) {
            EXPECT_TRUE(dialogues.vus.empty()) << dialogues.vus.front().message.toStdString();
        } else {
            ASSERT_EQ(dialogues.vus.size(), 1u);
            EXPECT_TRUE(dialogues.vus[0].message.startsWith(u"Lignes dont le nombre de champs diffère de l'en-tête"))
                << dialogues.vus[0].message.toStdString();
        }
        if (HasFailure())
            break;
    }
}

} // namespace
