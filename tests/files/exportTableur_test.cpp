// The table export of the current page: the CSV forms with either separator, values only,
// the tab-separated text, the fuller form with title, meanings and constants, and a write
// that fails.
#include "documentFichier.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"

namespace {

class Tableur : public FichierTest
{
protected:
    void SetUp() override
    {
        FichierTest::SetUp();
        ReglagesFichiers.VraiCSV = true;
        ReglagesFichiers.ValeursSeules = false;
    }
    void TearDown() override
    {
        ReglagesFichiers.VraiCSV = true;
        ReglagesFichiers.ValeursSeules = false;
        FichierTest::TearDown();
    }
    // t = 0, 0.5 (s) and x = 1.25, 2 (m).
    static void PageTX()
    {
        const CodeGrandeur t = Exp("t", Variable, "s");
        const CodeGrandeur x = Exp("x", Variable, "m");
        Page({t, x}, {{0, 1.25}, {0.5, 2}});
    }
    QByteArray Exporte(const QString &nom)
    {
        FichierMesuriel.EcritTableur(chemin(nom));
        return Octets(chemin(nom));
    }
};

TEST_F(Tableur, CsvUsesCommaAndPointOrSemicolonAndTheDecimalSeparator)
{
    PageTX();
    struct Cas
    {
        bool vrai;
        QChar decimal;
        QByteArray attendu;
    };
    const Cas cas[] = {
        {true, u',', "t,x\ns,m\n0,1.25\n0.5,2\n"},
        {false, u',', "t;x\ns;m\n0;1,25\n0,5;2\n"},
        {false, u'.', "t,x\ns,m\n0,1.25\n0.5,2\n"},
    };
    for (const Cas &c : cas) {
        ReglagesFichiers.VraiCSV = c.vrai;
        SeparateurDecimal = c.decimal;
        EXPECT_EQ(Exporte("a.csv"), c.attendu) << c.vrai << char(c.decimal.unicode());
    }
    EXPECT_EQ(FichierMesuriel.separateurCsv, u',');
    ReglagesFichiers.ValeursSeules = true;
    EXPECT_EQ(Exporte("b.CSV"), "0,1.25\n0.5,2\n");
}

TEST_F(Tableur, ConstantsAreNoColumnsAndMissingValuesAreEmptyCells)
{
    const CodeGrandeur t = Exp("t", Variable, "s");
    Exp("m", Constante, "kg");
    const CodeGrandeur x = Exp("x");
    Page({t, x}, {{0, NaN}, {NaN, 2}});
    EXPECT_EQ(Exporte("a.csv"), "t,x\ns,\n0,\n,2\n");
    ReglagesFichiers.VraiCSV = false;
    EXPECT_EQ(Exporte("b.csv"), "t;x\ns;\n0;\n;2\n");
}

TEST_F(Tableur, AnEmptyPageGivesTheHeaderLines)
{
    Exp("t", Variable, "s");
    Exp("x", Variable, "m");
    Page({}, {});
    EXPECT_EQ(Exporte("a.csv"), "t,x\ns,m\n");
    ReglagesFichiers.ValeursSeules = true;
    EXPECT_EQ(Exporte("b.csv"), "");
}

TEST_F(Tableur, TextFormIsTabSeparatedWithPointsWhateverTheSettings)
{
    PageTX();
    ReglagesFichiers.VraiCSV = false;
    ReglagesFichiers.ValeursSeules = true;
    EXPECT_EQ(Exporte("a.Txt"), "t\tx\ns\tm\n0\t1.25\n0.5\t2\n");
    EXPECT_EQ(FichierMesuriel.separateurCsv, u'\t');
}

TEST_F(Tableur, OtherFormAddsTitleMeaningsAndConstants)
{
    const CodeGrandeur t = Exp("t", Variable, "s");
    const CodeGrandeur m = Exp("m", Constante, "kg");
    const CodeGrandeur x = Exp("x", Variable, "m");
    const CodeGrandeur k = Exp("k", Constante, "N/m");
    grandeurs[t]->fonct.expression = u"temps"_s;
    grandeurs[m]->fonct.expression = u"masse"_s;
    Tpage &p = Page({t, x}, {{0, 1.25}, {0.5, 2}});
    p.CommentaireP = u"chute libre"_s;
    p.ValeurConst[m] = 0.25;
    p.ValeurConst[k] = 12;
    EXPECT_EQ(Exporte("a.dat"), "chute libre\n"
                                "t\tx\n"
                                "s\tm\n"
                                "temps\t\n"
                                "0\t1.25\n"
                                "0.5\t2\n"
                                "\n"
                                "m\tk\t\n"
                                "kg\tN/m\t\n"
                                "masse\t\t\n"
                                "0.25\t12\t\n");
    // With two pages the title carries the page number.
    Page({t, x}, {{1, 1}});
    EXPECT_TRUE(Exporte("b.dat").startsWith("N°2 \n"));
}

// Names, units and texts that hold the separator, a quote or a line end, or that begin like
// a formula, stay one cell each and are no formula; text Variables write their values.
TEST_F(Tableur, CsvQuotesAndNeutralisesTextsAndWritesTextValues)
{
    const CodeGrandeur t = Exp("t");
    const CodeGrandeur x = Exp("x");
    const CodeGrandeur y = Exp("y");
    LitUniteSaisie(*grandeurs[t], u"a,b"_s); // units are any text typed
    LitUniteSaisie(*grandeurs[x], u"-"_s);
    const CodeGrandeur note = Exp("note");
    grandeurs[x]->nom = u"x\"y"_s;
    grandeurs[y]->nom = u"=a\nb"_s;
    grandeurs[note]->fonct.genreC = g_texte;
    Tpage &p = Page({t, x, y}, {{0, -1.5, 2}, {1, NaN, -3}});
    p.setTexteVar(note, 0, u"=1+1"_s);
    p.setTexteVar(note, 1, u"@a;b\t"_s);
    EXPECT_EQ(Exporte("a.csv"), "t,\"x\"\"y\",\"'=a\nb\",note\n"
                                "\"a,b\",'-,,\n"
                                "0,-1.5,2,'=1+1\n"
                                "1,,-3,\"'@a;b\t\"\n"); // its last blank quoted, not dropped
    ReglagesFichiers.VraiCSV = false;
    EXPECT_EQ(Exporte("b.csv"), "t;\"x\"\"y\";\"'=a\nb\";note\n"
                                "a,b;'-;;\n"
                                "0;-1,5;2;'=1+1\n"
                                "1;;-3;\"'@a;b\t\"\n");
    // The tab-separated text keeps each field on its line and in its column, and ends with
    // the section of the text column, which its reader takes the texts from.
    EXPECT_EQ(Exporte("c.txt"), "t\tx\"y\t=a b\tnote\n"
                                "a,b\t-\t\t\n"
                                "0\t-1.5\t2\t'=1+1\n"
                                "1\t\t-3\t'@a;b \n"
                                "&3 VARIAB_TEXTE\nnote\n'=1+1\n'@a;b \n");
}

// A date, date-and-time or time column is written as the import reads it back: in the CSV
// the date year first, in the tab-separated text in the short date format as the copy of the
// table writes it; a value those texts would not give back keeps its number.
TEST_F(Tableur, CsvWritesDatesAndTimesAsTheImportReadsThem)
{
    const CodeGrandeur d = Exp("Date");
    const CodeGrandeur i = Exp("Instant");
    const CodeGrandeur h = Exp("Heure");
    grandeurs[d]->FormatU = fDate;
    grandeurs[i]->FormatU = fDateTime;
    grandeurs[h]->FormatU = fTime;
    Page({d, i, h}, {{46357, 45292.5, 0.4375}, {46358.25, 45293, 1.5}, {NaN, 45293.1 / 3, NaN}});
    EXPECT_EQ(Exporte("a.csv"), "Date,Instant,Heure\n,,\n"
                                "2026-12-01,2024-01-01 12:00:00,10:30:00\n"
                                "2026-12-02 06:00:00,2024-01-02 00:00:00,1.5\n"
                                "," + ReelVersChaine(45293.1 / 3).toLatin1() + ",\n");
    FormatDateCourte = u"dd/MM/yyyy"_s;
    EXPECT_EQ(Exporte("b.txt"), "Date\tInstant\tHeure\n\t\t\n"
                                "01/12/2026\t01/01/2024 12:00:00\t10:30:00\n"
                                "02/12/2026 6:00:00\t02/01/2024 0:00:00\t1.5\n"
                                "\t" + ReelVersChaine(45293.1 / 3).toLatin1() + "\t\n");
}

TEST_F(Tableur, AWriteThatFailsRaisesTheWriteError)
{
    PageTX();
    try {
        FichierMesuriel.EcritTableur(chemin("absent/a.csv"));
        FAIL() << "no error raised";
    } catch (const EMesuriel &e) {
        EXPECT_EQ(e.Message, u"Erreur d'écriture du fichier "_s + chemin("absent/a.csv"));
    }
    EXPECT_FALSE(QFile::exists(chemin("absent/a.csv")));
}

} // namespace
