// The text tables read as a new document: separators, names lines, units, comments, rows
// with their repairs, the constants block, the sections, dates and times, and the round trip
// through the table export.
#include "lectureTableur.h"

#include "files/coordonneesfichier.h"
#include "files/pertesLecture.h"
#include "numerics/constmes.h"

#include <random>

namespace {

using ::testing::ElementsAre;

struct CasTable
{
    const char *nom;
    QByteArray texte; // empty: the fixture of that name
    QStringList noms;
    QStringList unites;
    const char *colonne;
    std::vector<double> valeurs;
    TformatSepare separation;
};

void PrintTo(const CasTable &c, std::ostream *os) { *os << c.nom; }

class Table : public LectureTableur, public ::testing::WithParamInterface<CasTable>
{
};

TEST_P(Table, NamesUnitsAndValues)
{
    const CasTable &c = GetParam();
    ASSERT_TRUE(c.texte.isEmpty() ? OuvreTableur(FixtureTxt(c.nom)) : OuvreTexte(c.texte))
        << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), c.noms);
    EXPECT_EQ(Unites(), c.unites);
    EXPECT_EQ(Colonne(QString::fromUtf8(c.colonne)), c.valeurs);
    EXPECT_EQ(FichierMesuriel.avecTab, c.separation);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(ModeAcquisition, AcqFichier);
    EXPECT_FALSE(LectureEnCours || AjoutEnCours);
}

INSTANTIATE_TEST_SUITE_P(
    Textes, Table,
    ::testing::Values(
        CasTable{"units_line", "t\tx\ns\tm\n0\t1,5\n1\t2,5\n", {"t", "x"}, {"s", "m"}, "x", {1.5, 2.5}, sTab},
        CasTable{"units_in", "Temps in s\tU in V\n0\t1\n", {"Temps", "U"}, {"s", "V"}, "U", {1}, sTab},
        CasTable{"comma_point", "t,x\n1.5,2.5\n3.5,4.5\n", {"t", "x"}, {"", ""}, "x", {2.5, 4.5}, sCSV},
        CasTable{"semicolon_comma", "t;x\n0,5;1,5\n1,0;2,5\n", {"t", "x"}, {"", ""}, "t", {0.5, 1}, sCSV},
        // Two lines: the separator is chosen all the same.
        CasTable{"deux_lignes", {}, {"t", "x"}, {"", ""}, "x", {2.5}, sCSV},
        // Blank separation; "(s)" after a name is its unit.
        CasTable{"blanks", "t (s)   x(m)\n  0   1.5\n  1   2.5\n", {"t", "x"}, {"s", "m"}, "x", {1.5, 2.5}, sBlanc},
        CasTable{"meteo", {}, {"Text", "Humext"}, {u"°C"_s, "%"}, "Humext", {80, 78}, sTab},
        CasTable{"utf16", {}, {"T", "p"}, {u"°C"_s, "hPa"}, "T", {20.5, 21}, sTab},
        CasTable{"utf8_bom", {}, {"T", "p"}, {u"°C"_s, "hPa"}, "p", {1013, 1012}, sTab},
        CasTable{"windows1252", {}, {"T", "p"}, {u"°C"_s, "hPa"}, "T", {20.5, 21}, sTab}),
    [](const auto &info) { return std::string(info.param.nom); });

TEST_F(LectureTableur, SigmaColumnHoldsTheUncertaintiesOfItsQuantity)
{
    ASSERT_TRUE(OuvreTexte("t\tx\tsigma_x\n0\t1\t0.1\n1\t2\t0.2\n"));
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1, 2}));
    EXPECT_EQ(Incertitudes("x"), (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(FichierMesuriel.NbrePrecVariab, 1);
}

TEST_F(LectureTableur, WeatherWordsMakeNameMeaningAndUnit)
{
    ASSERT_TRUE(OuvreTableur(FixtureTxt("meteo")));
    EXPECT_EQ(G("Text").fonct.expression, u"TEMPERATURE EXTERIEURE"_s);
    EXPECT_EQ(Colonne("Text"), (std::vector<double>{12.5, 13}));
}

TEST_F(LectureTableur, CommentLineBeforeTheHeaderIsAMemoLineAndThePageComment)
{
    memo.lignes = {"'avant"};
    ASSERT_TRUE(OuvreTexte("Chute libre du 12 mars\nt\tx\n0\t1\n"));
    EXPECT_EQ(memo.lignes, QStringList({"'avant", "'Chute libre du 12 mars"}));
    EXPECT_EQ(pages[1]->CommentaireP, u"Chute libre du 12 mars"_s);
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
}

TEST_F(LectureTableur, MeaningsLineGivesMeaningsAndMemoLines)
{
    ASSERT_TRUE(OuvreTexte("t\tx\ns\tm\ntemps\tposition\n0\t1\n"));
    EXPECT_EQ(G("x").fonct.expression, u"position"_s);
    EXPECT_EQ(memo.lignes, QStringList({"'t=temps", "'x=position"}));
}

TEST_F(LectureTableur, RowsWithoutHeaderMakeVar1Var2Var3)
{
    ASSERT_TRUE(OuvreTexte("1 2 3\n4 5 6\n7 8 9\n"));
    EXPECT_EQ(Noms(), QStringList({"var1", "var2", "var3"}));
    EXPECT_EQ(Colonne("var3"), (std::vector<double>{3, 6, 9}));
    EXPECT_EQ(FichierMesuriel.avecTab, sBlanc);
    // Comma separation is kept: "1.5,2.5" is two values, not one.
    ASSERT_TRUE(OuvreTexte("1.5,2.5\n3.5,4.5\n"));
    EXPECT_EQ(Noms(), QStringList({"var1", "var2"}));
    EXPECT_EQ(Colonne("var2"), (std::vector<double>{2.5, 4.5}));
}

TEST_F(LectureTableur, ProgramLineOfTheHeaderIsIgnored)
{
    ASSERT_TRUE(OuvreTexte("C:\\MESURE.EXE\nt x\n0 1\n"));
    EXPECT_EQ(Noms(), QStringList({"t", "x"}));
    EXPECT_EQ(Colonne("x"), (std::vector<double>{1}));
}

TEST_F(LectureTableur, TextWithoutRowsIsRefusedAndTheDocumentStaysEmpty)
{
    memo.lignes = {"'gardée"};
    ModeAcquisition = AcqClavier;
    for (const QByteArray &texte : {QByteArray("bonjour\nle monde\n"), QByteArray("t\tx\ns\tm\n"), QByteArray()}) {
        EXPECT_FALSE(OuvreTexte(texte)) << texte.constData();
        EXPECT_EQ(ErreurFichier, constmes::erFormatFichier);
        EXPECT_EQ(NbreGrandeurs, 0);
        EXPECT_EQ(NbrePages, 0);
        EXPECT_EQ(memo.lignes, QStringList({"'gardée"}));
        EXPECT_EQ(ModeAcquisition, AcqClavier);
        EXPECT_FALSE(LectureEnCours);
    }
    EXPECT_FALSE(OuvreTableur(chemin("absent.txt")));
    EXPECT_EQ(ErreurFichier, constmes::erLectureFichier);
}

TEST_F(LectureTableur, CellsKeepTheirNumberAndMissOtherwise)
{
    // A prefix letter ends a number (2.5k reads 2500), an empty or wordy cell is missing, and a
    // unit written in a cell of its own gives way to the values that follow it.
    ASSERT_TRUE(OuvreTexte("t\tU\n0\t2.5k\n1\t\n2\tabc\n3\tV\t4.5\n4\tNAN\t5\n"));
    EXPECT_THAT(Colonne("U"), Valeurs({2500, NaN, NaN, 4.5, NaN}));
    EXPECT_THAT(Colonne("t"), Valeurs({0, 1, 2, 3, 4}));
}

// Rows of plain numbers, read in one pass, give what their cells give one by one: empty
// cells, a separator that ends the row, decimal commas, cells beyond the names or missing.
TEST_F(LectureTableur, RowsOfNumbersReadWhateverTheirSeparation)
{
    struct Cas
    {
        const char *texte;
        std::vector<double> a, b;
    };
    const std::vector<Cas> cas = {
        {"a\tb\n1.5\t-2e3\n.5\t1e+3\n", {1.5, 0.5}, {-2000, 1000}},
        {"a\tb\n1,5\t-,25\n0\t0\n", {1.5, 0}, {-0.25, 0}},
        {"a\tb\n\t7\t\n0\t\n", {NaN, 0}, {7, NaN}},
        {"a\tb\n1\t2\t3\n4\n", {1, 4}, {2, NaN}},
        {"a\tb\n1,5,6\t2\n0\t0\n", {NaN, 0}, {2, 0}},
        {"a\tb\n1.5 \t+2\n0\t0\n", {1.5, 0}, {2, 0}},
        {"a b\n1   2\n 3 4 5\n", {1, 3}, {2, 4}},
        {"a;b\n1,5;2\n0;-1e-2\n", {1.5, 0}, {2, -0.01}},
        {"a,b\n1.5,2.5\n0,0\n", {1.5, 0}, {2.5, 0}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        ASSERT_TRUE(OuvreTexte(c.texte));
        EXPECT_THAT(Colonne("a"), Valeurs(c.a));
        EXPECT_THAT(Colonne("b"), Valeurs(c.b));
    }
}

// Rows are read from the file's bytes and decoded only where a cell is no plain number: a
// character beyond ASCII in a row (a prefix, a unit, a text) reads the same in UTF-8 as in
// Windows-1252, and so do the comment and the units.
TEST_F(LectureTableur, RowsWithCharactersBeyondAsciiReadAlikeInEitherCoding)
{
    const QByteArray utf8 = "ressort n\xC2\xB0" "2\nt\tx\ns\t\xC2\xB5m\n0\t5\xC2\xB5\n1\t2,5\n2\t3 \xC2\xB0\n3\t4\n";
    const QByteArray windows = "ressort n\xB0" "2\nt\tx\ns\t\xB5m\n0\t5\xB5\n1\t2,5\n2\t3 \xB0\n3\t4\n";
    for (const QByteArray &texte : {utf8, windows}) {
        SCOPED_TRACE(texte.toStdString());
        ASSERT_TRUE(OuvreTexte(texte));
        EXPECT_EQ(Unites(), (QStringList{u"s"_s, u"µm"_s}));
        EXPECT_THAT(Colonne("x"), Valeurs({5e-6, 2.5, 3, 4}));
        EXPECT_EQ(Colonne("t"), (std::vector<double>{0, 1, 2, 3}));
        EXPECT_EQ(pages[1]->CommentaireP, u"ressort n°2"_s);
    }
}

// The columns past the hundredth read nothing and are said, as the CSV import says them,
// also those past what a line is split into.
// A cell that is no value, and the values of a row longer than the header, are said in the
// read's one message and counted: none goes without a word.
TEST_F(LectureTableur, CellsNotStoredAreSaidAndCounted)
{
    const std::vector<std::pair<QByteArray, const char16_t *>> cas = {
        {"t\tx\n0\t1\n1\tabc\n2\t3\t9\n3\t4\n",
         u"Colonne « x » : 1 cellule illisible, valeur manquante\n"
         u"Valeurs au-delà des colonnes de l'en-tête, non lues : 1"},
        {"t x\n0 1\n1 2 5 6\n", u"Valeurs au-delà des colonnes de l'en-tête, non lues : 2"},
    };
    for (const auto &[texte, message] : cas) {
        SCOPED_TRACE(texte.toStdString());
        dialogues.vus.clear();
        ASSERT_TRUE(OuvreTexte(texte)) << ErreurFichier.toStdString();
        EXPECT_EQ(Colonne("t").size(), texte.count('\n') - 1u);
        ASSERT_EQ(dialogues.vus.size(), 1u);
        EXPECT_EQ(dialogues.vus[0].message, QString::fromUtf16(message));
        EXPECT_EQ(NonStockes().cellules, 2);
    }
}

// Units with a power of ten in front, with a caret or in superscripts, are one unit; a unit
// that does not read is kept as written, and said.
TEST_F(LectureTableur, PowersOfTenAreOneUnitAndAnUnreadableUnitIsSaid)
{
    ASSERT_TRUE(OuvreTexte("x\tE\tF\ty\n10^3 m\t10^-7 J\t10⁻⁷ J\tzz\n1\t2\t3\t4\n")) << ErreurFichier.toStdString();
    EXPECT_EQ(Unites(), QStringList({u"10³ m"_s, u"10⁻⁷ J"_s, u"10⁻⁷ J"_s, u"zz"_s}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::UnitesIllisibles.arg(u"« y (zz) »"_s));
}

TEST_F(LectureTableur, ColumnsBeyondTheQuantityTableReadNothingAndAreSaid)
{
    for (const char separateur : {'\t', ' '})
        for (const int colonnes : {MaxGrandeurs + 1, 130, 300}) {
            SCOPED_TRACE(testing::Message() << int(separateur) << ' ' << colonnes);
            QByteArray noms, rangee;
            for (int i = 0; i < colonnes; ++i) {
                noms += "x" + QByteArray::number(i) + separateur;
                rangee += QByteArray::number(i) + separateur;
            }
            dialogues.vus.clear();
            ASSERT_TRUE(OuvreTexte(noms + '\n' + rangee + '\n'));
            EXPECT_EQ(NbreGrandeurs, MaxGrandeurs);
            EXPECT_EQ(Colonne("x99"), (std::vector<double>{99}));
            ASSERT_EQ(dialogues.vus.size(), 1u);
            EXPECT_EQ(dialogues.vus[0].message,
                      u"100 grandeurs au maximum, colonnes non lues : %1"_s.arg(colonnes - MaxGrandeurs));
        }
}

// Appended, the new columns past what the document holds are said too.
TEST_F(LectureTableur, AppendedColumnsBeyondTheQuantityTableAreSaid)
{
    DocumentTX();
    QByteArray noms = "t\tx", rangee = "1\t2";
    for (int i = 2; i < 130; ++i) {
        noms += "\tc" + QByteArray::number(i);
        rangee += '\t' + QByteArray::number(i);
    }
    ASSERT_TRUE(AjouteTexte(noms + '\n' + rangee + '\n'));
    EXPECT_EQ(NbreGrandeurs, MaxGrandeurs);
    EXPECT_EQ(Colonne("c99", 2), (std::vector<double>{99}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, u"100 grandeurs au maximum, colonnes non lues : 30"_s);
}

TEST_F(LectureTableur, SectionsFillUncertaintiesAndTexts)
{
    ASSERT_TRUE(OuvreTableur(FixtureTxt("sections")));
    ASSERT_EQ(pages[1]->nmes(), 3);
    // The fourth line of uncertainties has no row: dropped.
    EXPECT_EQ(Incertitudes("t"), (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_EQ(Incertitudes("x"), (std::vector<double>{0.01, 0.02, 0.03}));
    EXPECT_EQ(G("nom").fonct.genreC, g_texte);
    EXPECT_EQ(NbreVariabTexte, 1);
    EXPECT_EQ(pages[1]->getTexteVar(IndexNomGrandeur("nom"), 2), u"trois"_s);
}

TEST_F(LectureTableur, DatesAndTimesMakeTheTimeAndSuggestTheCoordinates)
{
    std::vector<TsuggestionCoordonnees> suggestions;
    const TgardeSuggereCoordonnees garde([&](const TsuggestionCoordonnees &s) { suggestions.push_back(s); });
    ASSERT_TRUE(OuvreTableur(FixtureTxt("dates")));
    EXPECT_THAT(Colonne("date"), ElementsAre(44267, 44267));
    EXPECT_THAT(Colonne("heure"), ElementsAre(::testing::DoubleNear(0.4270833333333333, 1e-12),
                                              ::testing::DoubleNear(0.428125, 1e-12)));
    EXPECT_EQ(G("date").FormatU, fDate);
    EXPECT_EQ(G("heure").FormatU, fTime);
    EXPECT_EQ(memo.lignes, QStringList({"t=date+heure", "'t=date et heure"}));
    ASSERT_EQ(suggestions.size(), 1u);
    const TsuggestionCoordonnees &s = suggestions.front();
    EXPECT_EQ(s.abscisse, u"t"_s);
    EXPECT_EQ(s.ordonnees, QStringList({"T"}));
    EXPECT_EQ(s.graduationX, gLin);
    EXPECT_FALSE(s.zeroInclus);
    EXPECT_TRUE(s.configCharge);
}

TEST_F(LectureTableur, ExportedTableReadsBackTheSame)
{
    const CodeGrandeur t = Exp("t", Variable, "s");
    const CodeGrandeur x = Exp("x", Variable, "m");
    const CodeGrandeur k = Exp("k", Constante, "N/m");
    const CodeGrandeur m = Exp("m", Constante, "kg");
    grandeurs[x]->fonct.expression = "position";
    grandeurs[k]->fonct.expression = "raideur";
    Tpage &p = Page({t, x}, {{0, 1.5}, {0.5, NaN}, {1, -2.25e-7}});
    p.CommentaireP = u"ressort n°2"_s;
    p.ValeurConst[k] = 25;
    p.ValeurConst[m] = 0.125;
    const QString nom = chemin("export.dat");
    FichierMesuriel.EcritTableur(nom);

    ASSERT_TRUE(OuvreTableur(nom)) << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"t", "x", "k", "m"})); // the ending TABs create nothing
    EXPECT_EQ(Unites(), QStringList({"s", "m", "N/m", "kg"}));
    EXPECT_EQ(G("t").genreG, Variable);
    EXPECT_EQ(G("k").genreG, Constante);
    EXPECT_EQ(G("x").fonct.expression, u"position"_s);
    EXPECT_EQ(G("k").fonct.expression, u"raideur"_s);
    EXPECT_EQ(pages[1]->CommentaireP, u"ressort n°2"_s);
    EXPECT_THAT(Colonne("x"), Valeurs({1.5, NaN, -2.25e-7}));
    EXPECT_EQ(Colonne("t"), (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(pages[1]->ValeurConst[IndexNomGrandeur("k")], 25);
    EXPECT_EQ(pages[1]->ValeurConst[IndexNomGrandeur("m")], 0.125);
}

// The tab-separated text export of a page with a text column (texts that read as numbers,
// dates or a missing value, empty ones, blanks), a date column and an empty quantity opens
// again whole: the text column from its section, each row in its place.
TEST_F(LectureTableur, TheTabTextExportOfTextsAndDatesReadsBack)
{
    FormatDateCourte = u"dd/MM/yyyy"_s;
    const CodeGrandeur t = Exp("t", Variable, "s");
    const CodeGrandeur note = Exp("remarque");
    const CodeGrandeur jour = Exp("jour");
    const CodeGrandeur y = Exp("y", Variable, "m");
    grandeurs[note]->fonct.genreC = g_texte;
    grandeurs[jour]->FormatU = fDate;
    const QStringList textes = {"007", "Lyon", "", "1e3", "12/03/2024", "NaN", "a b", "=A1"};
    Tpage &p = Page({}, {});
    p.SetNmes(int(textes.size()));
    for (int r = 0; r < textes.size(); ++r) {
        (*p.ValeurVar[t])[r] = r * 0.5;
        (*p.ValeurVar[jour])[r] = 46357.0 + r;
        (*p.ValeurVar[y])[r] = NaN;
        p.setTexteVar(note, r, textes[r]);
    }
    const QString nom = chemin("export.txt");
    FichierMesuriel.EcritTableur(nom);
    ASSERT_TRUE(OuvreTableur(nom)) << ErreurFichier.toStdString();
    EXPECT_EQ(Noms(), QStringList({"t", "remarque", "jour", "y"}));
    EXPECT_EQ(Unites(), QStringList({"s", "", "", "m"}));
    ASSERT_EQ(pages[1]->nmes(), int(textes.size()));
    ASSERT_EQ(G("remarque").fonct.genreC, g_texte);
    EXPECT_EQ(G("jour").FormatU, fDate);
    for (int r = 0; r < textes.size(); ++r) {
        EXPECT_EQ(pages[1]->getTexteVar(IndexNom("remarque"), r), textes[r]) << r;
        EXPECT_EQ(Colonne("t").at(size_t(r)), r * 0.5);
        EXPECT_EQ(Colonne("jour").at(size_t(r)), 46357.0 + r);
    }
    EXPECT_TRUE(dialogues.vus.empty()) << dialogues.vus.front().message.toStdString();
}

// "u(x) (m)" after x holds x's uncertainties, converted into x's unit, also appended; after
// no column of x it is said and makes no quantity. A line of words among the rows is no row.
TEST_F(LectureTableur, UncertaintyTitlesWithUnitsAndLinesOfTextAmongRows)
{
    // x in mm: the uncertainties converted; x without a unit: taken as they are.
    for (const auto &[texte, u] : {std::pair{QByteArray("t\tx\tu(x) (m)\ns\tmm\t\n0\t1500\t0,002\n1\t2500\t\n"), 2.0},
                                   std::pair{QByteArray("t x u(x) (m)\n0 1500 0.002\n1 2500 0.003\n"), 0.002}}) {
        SCOPED_TRACE(texte.toStdString());
        ASSERT_TRUE(OuvreTexte(texte));
        EXPECT_EQ(Noms(), QStringList({"t", "x"}));
        EXPECT_EQ(Colonne("x"), (std::vector<double>{1500, 2500}));
        EXPECT_THAT(Incertitudes("x").at(0), ::testing::DoubleEq(u));
        EXPECT_TRUE(dialogues.vus.empty()) << dialogues.vus.front().message.toStdString();
    }
    ResetDocument();
    DocumentTX();
    ASSERT_TRUE(AjouteTexte("t\tx\tu(x) (mm)\n0\t1\t20\n"));
    EXPECT_EQ(Incertitudes("x", 2), (std::vector<double>{0.02}));
    dialogues.vus.clear();
    ASSERT_TRUE(OuvreTexte("t\tu(y) (m)\n0\t1\nmesure interrompue\n1\t2\n"));
    EXPECT_EQ(Noms(), QStringList({"t"}));
    EXPECT_EQ(Colonne("t"), (std::vector<double>{0, 1}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message,
              u"Lignes de texte entre les rangées, non lues : 1, la première ligne 3\n"
              u"Colonnes d'incertitudes sans leur grandeur ou dans une autre unité, non lues : « u(y)(m) »"_s);
    EXPECT_EQ(NonStockes().rangees, 1);
    EXPECT_EQ(NonStockes().colonnes, 1);
}

// A rate of a temperature in °C has the size of one in kelvins: its uncertainties given in
// K/s are read as they are (only a temperature itself has a zero of its own in °C).
TEST_F(LectureTableur, UncertaintiesOfARateInCelsiusReadFromKelvinsPerSecond)
{
    ASSERT_TRUE(OuvreTexte("t\tr\tu(r) (K/s)\ns\t\xC2\xB0" "C/s\t\n0\t1,5\t0,2\n1\t2\t0,3\n"));
    EXPECT_EQ(Noms(), QStringList({"t", "r"}));
    EXPECT_EQ(Colonne("r"), (std::vector<double>{1.5, 2}));
    EXPECT_EQ(Incertitudes("r"), (std::vector<double>{0.2, 0.3}));
    EXPECT_TRUE(dialogues.vus.empty()) << dialogues.vus.front().message.toStdString();
}

TEST_F(LectureTableur, DegreeUnitSetsTheAngleUnit)
{
    ASSERT_TRUE(OuvreTexte("t\ttheta\ns\t\xC2\xB0\n0\t30\n"));
    EXPECT_TRUE(AngleEnDegre);
    ASSERT_TRUE(OuvreTexte("t\ttheta\ns\trad\n0\t3\n"));
    EXPECT_FALSE(AngleEnDegre);
}

// --- what other programs write

// Bytes that are no text (random bytes, an image) named as a table: refused with "Format
// fichier incorrect" by every table reader, opened or merged, and a refused merge leaves the
// document as it was.
TEST_F(LectureTableur, BytesThatAreNoTextAreRefusedAndLeaveTheDocument)
{
    std::mt19937 g(5);
    QByteArray aleatoires(64 << 10, '\0');
    for (char &c : aleatoires)
        c = char(g() & 0xFF);
    // Control characters without a NUL byte are no text either.
    QByteArray controles;
    for (int i = 0; i < 400; ++i)
        controles += i % 10 == 0 ? QByteArray("\x01\x02") : QByteArray("ab;1\n");
    for (const QByteArray &octets : {aleatoires, controles}) {
        for (const char *nom : {"bruit.csv", "bruit.txt"}) {
            SCOPED_TRACE(nom);
            const QString f = Fichier(octets, QString::fromLatin1(nom));
            const bool csv = QByteArrayView(nom).endsWith(".csv");
            ResetDocument();
            EXPECT_FALSE(csv ? FichierMesuriel.LitCSV(f, true) : FichierMesuriel.LitTableur(f));
            EXPECT_EQ(ErreurFichier, constmes::erFormatFichier);
            EXPECT_EQ(NbrePages, 0);
            ResetDocument();
            DocumentTX();
            const EtatDocument avant;
            EXPECT_FALSE(csv ? FichierMesuriel.LitCSV(f, false) : FichierMesuriel.AjouteTableur(f));
            EXPECT_EQ(ErreurFichier, constmes::erFormatFichier);
            EXPECT_EQ(EtatDocument(), avant);
        }
    }
    EXPECT_TRUE(dialogues.vus.empty());
}

// Numbers as French spreadsheets write them, with no-break spaces between groups of digits
// (U+00A0, U+202F) and the minus sign U+2212, are numbers for the CSV import and the text
// tables (a paste from a spreadsheet); an ASCII blank inside a number is a cell that is none,
// counted and said.
TEST_F(LectureTableur, NumbersWrittenByAFrenchSpreadsheetAreNumbers)
{
    const QByteArray insecable = "\xC2\xA0", fine = "\xE2\x80\xAF", moins = "\xE2\x88\x92";
    const QByteArray csv = "Lieu;P (Pa);T\nParis;1" + insecable + "234,5;" + moins + "3,2\nLyon;12" + fine
                           + "345" + fine + "678;" + moins + "0,5\n";
    ASSERT_TRUE(Ouvre(Fichier(csv)));
    EXPECT_EQ(Colonne("P"), (std::vector<double>{1234.5, 12345678}));
    EXPECT_EQ(Colonne("T"), (std::vector<double>{-3.2, -0.5}));
    EXPECT_EQ(G("P").fonct.genreC, g_experimentale);
    EXPECT_TRUE(dialogues.vus.empty()) << dialogues.vus.front().message.toStdString();

    ASSERT_TRUE(OuvreTexte("P (Pa)\tT\n1" + insecable + "234,5\t" + moins + "3,2\n2" + fine + "000\t" + moins + "1\n"));
    EXPECT_EQ(Colonne("P"), (std::vector<double>{1234.5, 2000}));
    EXPECT_EQ(Colonne("T"), (std::vector<double>{-3.2, -1}));
    EXPECT_TRUE(dialogues.vus.empty()) << dialogues.vus.front().message.toStdString();

    ASSERT_TRUE(Ouvre(Fichier("x;T\n1;1 234,5\n2;5\n")));
    EXPECT_THAT(Colonne("T"), Valeurs({NaN, 5}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::CelluleNonLue.arg(u"T"_s));
}

// A header's unit with parentheses inside is read whole, by the CSV import and the text
// tables, and so is the unit of an uncertainty column: kept as written (no unit of the
// program reads J/(kg.K)), and said whole.
TEST_F(LectureTableur, AUnitWithParenthesesInsideIsReadWhole)
{
    const QByteArray entetes[] = {"c (J/(kg.K));m (kg);u(c) (J/(kg.K))\n4180;0,5;20\n",
                                  "c (J/(kg.K))\tm (kg)\tu(c) (J/(kg.K))\n4180\t0,5\t20\n"};
    for (const QByteArray &texte : entetes) {
        SCOPED_TRACE(texte.toStdString());
        ASSERT_TRUE(texte.contains(';') ? Ouvre(Fichier(texte)) : OuvreTexte(texte));
        EXPECT_EQ(Noms(), QStringList({"c", "m"}));
        EXPECT_EQ(G("c").nomUnite(), u"J/(kg.K)"_s);
        EXPECT_EQ(G("m").nomUnite(), u"kg"_s);
        EXPECT_EQ(Colonne("c"), (std::vector<double>{4180}));
        EXPECT_EQ(Incertitudes("c"), (std::vector<double>{20}));
        ASSERT_EQ(dialogues.vus.size(), 1u);
        EXPECT_EQ(dialogues.vus[0].message, constmes::UnitesIllisibles.arg(u"« c (J/(kg.K)) »"_s));
        dialogues.vus.clear();
    }
}

// A line of words among the rows of the header's count of fields is a remark: no page, no
// quantity named by it; passed over and said as the other lines of words are. A later header
// of names still opens a page.
TEST_F(LectureTableur, ALineOfWordsAmongTheRowsIsPassedOverAndSaid)
{
    for (const QByteArray &remarque : {QByteArray("remarque;sans chiffre"), QByteArray("mesure interrompue")}) {
        SCOPED_TRACE(remarque.toStdString());
        dialogues.vus.clear();
        ASSERT_TRUE(Ouvre(Fichier("t;x\n0;1\n1;2\n" + remarque + "\n2;3\n")));
        EXPECT_EQ(NbrePages, 1);
        EXPECT_EQ(Noms(), QStringList({"t", "x"}));
        EXPECT_EQ(Colonne("x"), (std::vector<double>{1, 2, 3}));
        ASSERT_EQ(dialogues.vus.size(), 1u);
        EXPECT_EQ(dialogues.vus[0].message, constmes::LignesTexte.arg(1).arg(4));
        EXPECT_EQ(NonStockes().rangees, 1);
    }
}

} // namespace
