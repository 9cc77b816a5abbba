// The LaTeX export without its dialog: the preamble, the definitions of the memo's lines,
// the meanings, the models and the pages' results, the tables, the graphs' callbacks, the
// file on disk and its errors; golden files, compiled by pdflatex when it is installed.
#include "files/latex.h"
#include "compileLatex.h"
#include "latexDocument.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/uniteker.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardItemModel>

namespace {

// The exact preamble for a comma separator and no title: index 11 is the siunitx line with the
// decimal marker, 13 and 15 the title and date lines, 17 the pgfplots number format, which a point
// separator drops; Corps skips Preambule.size() lines to reach the body.
const QStringList Preambule = {
    u"%!TEX encoding = UTF-8 Unicode"_s,
    u"\\documentclass[french]{article}"_s,
    u"\\usepackage[utf8]{inputenc}"_s,
    u"\\usepackage[T1]{fontenc}"_s,
    u"\\usepackage[french]{babel}"_s,
    u"\\usepackage{tikz}"_s,
    u"\\usepackage{mathtools}"_s,
    u"\\usepackage{amsmath}"_s,
    u"\\usepackage{pgfplots}"_s,
    u"\\usetikzlibrary{plotmarks}"_s,
    u"\\usepackage[locale=FR]{siunitx}"_s,
    u"\\sisetup{exponent-product=\\cdot,output-decimal-marker={,},separate-uncertainty}"_s,
    u"\\DeclareSIUnit[quantity-product={}]\\degree{\\ensuremath{^\\circ}}"_s,
    u"%\\title{}"_s,
    u"%\\author{}"_s,
    u"%\\date{03/05/2024}"_s,
    u"\\pgfplotsset{compat=1.9}%ligne que je ne comprends pas trop"_s,
    u"\\pgfplotsset{/pgf/number format/use comma,/pgf/number format/1000 sep={\\,}}"_s,
    u"\\begin{document}"_s,
    u"%\\maketitle"_s,
};

// A grid of fixed cells.
class Tgrille final : public TgrilleLatex
{
public:
    // A grid of fixed text cells for the table parts; Colonnes counts the first row only, so every
    // row must be as long, and an empty grid has zero rows and zero columns.
    explicit Tgrille(std::vector<QStringList> l) : lignes(std::move(l)) {}
    int Lignes() const override { return int(lignes.size()); }
    int Colonnes() const override { return lignes.empty() ? 0 : int(lignes.front().size()); }
    QString Cellule(int i, int j) const override { return lignes[std::size_t(i)][j]; }
    std::vector<QStringList> lignes;
};

// Export fixture: its context has a fixed clock, and its helpers add models and pages, gather the
// document in ListeLatex and return the body that follows the preamble.
class Export : public LatexTest
{
protected:
    void SetUp() override
    {
        LatexTest::SetUp();
        // A fixed clock keeps the preamble's date line the same on every run, so it matches
        // Preambule and the golden files.
        contexte.aujourdhui = [] { return QDate(2024, 5, 3); };
    }
    // The lines after the preamble, \end{document} included.
    static QStringList Corps() { return ListeLatex.mid(Preambule.size()); }
    // Builds the whole document under the name /tmp/essai.tex, the name the graph callbacks
    // receive, and returns the lines after the preamble.
    static QStringList Corps(const TchoixLatex &choix, const TcontexteLatex &contexte)
    {
        ConstruitDocumentLatex(u"/tmp/essai.tex"_s, choix, contexte);
        return Corps();
    }
    // A choice with only the part named by the member pointer ticked, as in
    // Seulement(&TchoixLatex::modele).
    static TchoixLatex Seulement(bool TchoixLatex::*partie)
    {
        // The braced list sets all six ticks false; TchoixLatex{} is used elsewhere for the
        // default ticks.
        TchoixLatex c{false, false, false, false, false, false};
        c.*partie = true;
        return c;
    }
    // x(t) = a*t+b as model i, in the colour given.
    static void Modele(int i, const QString &ligne, quint32 couleur)
    {
        int pos = 0, lon = 0;
        // An ASSERT in this helper returns from the helper alone, so the test goes on after a
        // failed compile; the message shows the compiler's error.
        ASSERT_TRUE(Modeles[i]->compileM(ligne, pos, lon)) << MessageErreurCompile.toStdString();
        Modeles[i]->couleurM = couleur;
        // NbreModele is only ever raised here: after Modele(1, …) and Modele(2, …) it is 2, and a
        // test that wants fewer models sets it back itself.
        NbreModele = std::max(NbreModele, i);
    }
    static Tpage &Page(const QString &commentaire)
    {
        // NouvellePage makes the new page the current one, and that page's comment is what the
        // export writes as its title.
        EXPECT_TRUE(NouvellePage());
        pages[pageCourante]->CommentaireP = commentaire;
        return *pages[pageCourante];
    }
    // Grids and callbacks stay unset unless a test sets them; an unset one makes its part write
    // nothing.
    TcontexteLatex contexte;
};

// The graphs' tick labels take the document's decimal comma; with a point, pgfplots' own.
TEST_F(Export, PreambleIsTwentyLinesDatedByTheClock)
{
    // A line left over from an earlier document shows that DebutDocumentLatex replaces the list
    // rather than appending to it.
    ListeLatex = {u"reste d'un document"_s};
    DebutDocumentLatex(QString(), QDate(2024, 5, 3));
    EXPECT_EQ(ListeLatex, Preambule);
    DebutDocumentLatex(u"Titre"_s, QDate(2023, 12, 25));
    // The title fills the commented \title line, and the date passed in is written as
    // day/month/year.
    EXPECT_EQ(ListeLatex[13], u"%\\title{Titre}"_s);
    EXPECT_EQ(ListeLatex[15], u"%\\date{25/12/2023}"_s);
    FinDocumentLatex();
    // Twenty preamble lines plus \end{document}.
    EXPECT_EQ(ListeLatex.size(), 21);
    EXPECT_EQ(ListeLatex.last(), u"\\end{document}"_s);

    // With a point separator the siunitx marker becomes a point and the pgfplots comma-format line
    // is left out; the separator is set back at once so the rest of this test and the later tests
    // see a comma.
    SeparateurDecimal = u'.';
    DebutDocumentLatex(QString(), QDate(2024, 5, 3));
    SeparateurDecimal = u',';
    QStringList point = Preambule;
    point[11] = u"\\sisetup{exponent-product=\\cdot,output-decimal-marker={.},separate-uncertainty}"_s;
    point.removeAt(17);
    EXPECT_EQ(ListeLatex, point);
}

TEST_F(Export, MemoLinesGiveCommentsAndDefinitions)
{
    Exp(u"t"_s);
    Exp(u"x"_s);
    Exp(u"k"_s, Constante);
    Calculee(u"v"_s, u"DIFF(x,t)"_s);
    Calculee(u"y"_s, u"-k*y"_s, 2);
    Calculee(u"Δx"_s, u"x-(t+1)"_s);
    // A quoted line is written as text without its quote; a computed quantity's definition becomes
    // a display formula, y'' a second derivative; the indented ';' line becomes text with its
    // special characters escaped; the empty line stays; an unknown name, a line without '=' and an
    // empty right side write nothing.
    memo.lignes = {u"'Mesures du 3 mai"_s, u"v=DIFF(x,t)"_s, u"y''=-k*y"_s, u"  ;a_b {c}"_s, QString(),
                   u"Δx = x-(t+1)"_s, u"inconnue=2"_s, u"sans signe égal"_s, u"v="_s};
    EXPECT_EQ(Corps(Seulement(&TchoixLatex::grandeurs), contexte),
              (QStringList{u"Mesures du 3 mai"_s, u"\\[ v=\\frac{ \\mathrm{d} x}{ \\mathrm{d} t} \\]"_s,
                           u"\\[ \\frac{ \\mathrm{d} ^2y}{ \\mathrm{d} t^2}=-k\\cdot y \\]"_s, u"a\\_b \\{c\\}"_s,
                           QString(), u"\\[ \\Delta x=x-(t+1) \\]"_s, u"\\end{document}"_s}));
}

TEST_F(Export, DefinitionsByWayOfComputation)
{
    const CodeGrandeur t = Exp(u"t"_s);
    const CodeGrandeur x = Exp(u"x"_s);
    Exp(u"θ"_s, Variable, u"angle_1 {rad}"_s);
    const CodeGrandeur z = Calculee(u"z"_s, u"-z/2"_s, 1); // z' = -z/2
    const CodeGrandeur a = Calculee(u"a"_s, u"DIFF2(x,t)"_s);
    const CodeGrandeur s = Calculee(u"s"_s, u"INTG(x,t)"_s);
    const CodeGrandeur l = Calculee(u"l"_s, u"LISSE(x)"_s);
    struct Cas
    {
        CodeGrandeur code;
        TgenreCalcul genre;
        QString ligne;
    };
    const Cas cas[] = {
        {z, g_diff1, u"\\[ \\frac{ \\mathrm{d} z}{ \\mathrm{d} t}=-\\frac{z}{2} \\]"_s},
        {a, g_deriveeSeconde, u"\\[ a=\\frac{ \\mathrm{d} ^2x}{ \\mathrm{d} t^2} \\]"_s},
        {s, g_integrale, u"\\[ s=\\int x\\, \\mathrm{d} t \\]"_s},
        {l, g_lissage, u"\\[ l=\\text{LISSE(x)} \\]"_s},
        {IndexNom(u"θ"_s), g_experimentale, u"\\[ \\theta =\\text{angle\\_1 \\{rad\\}} \\]"_s},
    };
    // Each quantity's kind of computation is checked first, so a failure shows whether compiling
    // or writing differs; each writes exactly one line, a smoothing as the text of its formula and
    // a meaning inside \text with its characters escaped.
    for (const Cas &c : cas) {
        ListeLatex.clear();
        EXPECT_EQ(grandeurs[c.code]->fonct.genreC, c.genre) << grandeurs[c.code]->nom.toStdString();
        AjouteGrandeurLatex(c.code);
        ASSERT_EQ(ListeLatex.size(), 1) << grandeurs[c.code]->nom.toStdString();
        EXPECT_EQ(ListeLatex[0], c.ligne);
    }
    // An experimental quantity without meaning, a text quantity, a quantity out of the table.
    ListeLatex.clear();
    // An experimental quantity without a meaning, grandeurInconnue and the index -1 all write
    // nothing.
    AjouteGrandeurLatex(x);
    AjouteGrandeurLatex(grandeurInconnue);
    AjouteGrandeurLatex(-1);
    EXPECT_TRUE(ListeLatex.isEmpty());
    (void)t;
}

TEST_F(Export, MeaningsAreAListFromTwoOn)
{
    Exp(u"t"_s, Variable, u"temps"_s);
    Exp(u"x"_s);
    // A single meaning is a plain line between empty lines; x, which has no meaning, is not
    // listed.
    EXPECT_EQ(Corps(Seulement(&TchoixLatex::grandeurs), contexte),
              (QStringList{QString(), u"t : temps"_s, QString(), u"\\end{document}"_s}));
    // With a second meaning the meanings become an itemize list, with the underscore escaped.
    Exp(u"m"_s, Constante, u"masse_1 en g"_s);
    EXPECT_EQ(Corps(Seulement(&TchoixLatex::grandeurs), contexte),
              (QStringList{u"\\begin{itemize}"_s, u"\\item t : temps"_s, u"\\item m : masse\\_1 en g"_s,
                           u"\\end{itemize}"_s, u"\\end{document}"_s}));
}

TEST_F(Export, TwoModelsAreColouredOneIsNot)
{
    Exp(u"t"_s);
    Exp(u"x"_s);
    Exp(u"y"_s);
    Modele(1, u"x(t)=a*t+b"_s, 0xFFFF0000);
    Corps(Seulement(&TchoixLatex::modele), contexte);
    // Only the heading and the formula are compared: with one model the formula carries no colour.
    EXPECT_EQ(ListeLatex.mid(Preambule.size(), 2),
              (QStringList{u"Modélisation"_s, u"\\[ x=a\\cdot t+b \\]"_s}));
    Modele(2, u"y(t)=c*t^2"_s, 0xFF0000FF);
    Corps(Seulement(&TchoixLatex::modele), contexte);
    // With two models each formula is wrapped in \color with its model's colour, which the
    // expected lines name red and blue.
    EXPECT_EQ(ListeLatex.mid(Preambule.size(), 4),
              (QStringList{u"Modélisation"_s, u"\\[ {\\color{red} x=a\\cdot t+b} \\]"_s,
                           u"\\[ {\\color{blue} y=c\\cdot t^2} \\]"_s, QString()}));
    // A model and a superposed function count as two.
    NbreModele = 1;
    NbreFonctionSuperposee = 1;
    int pos = 0, lon = 0;
    ASSERT_TRUE(FonctionsSuperposees[1]->compileM(u"y(t):=2*t"_s, pos, lon));
    FonctionsSuperposees[1]->couleurM = 0xFF008000;
    Corps(Seulement(&TchoixLatex::modele), contexte);
    EXPECT_EQ(ListeLatex[Preambule.size() + 2], u"\\[ {\\color{green} y=2\\cdot t} \\]"_s);
}

// Each active page's title starts a paragraph of its own, not indented, the first as those after
// a list; then its results.
TEST_F(Export, ResultsOfActivePagesInLatexFormThenTheDisplayLinesAgain)
{
    // Three pages: the first active with a result, the second inactive, the third active with no
    // result after the callback.
    Exp(u"t"_s);
    Exp(u"x"_s);
    Modele(1, u"x(t)=a*t+b"_s, 0xFFFF0000);
    Tpage &p1 = Page(u"ressort_A"_s);
    Tpage &p2 = Page(u"inactive"_s);
    Tpage &p3 = Page(u"sans résultat"_s);
    p1.TexteResultatModele = {u"a = 2,50 m/s²"_s};
    p2.TexteResultatModele = {u"a = 3 m/s"_s};
    p2.Active = false;
    std::vector<int> demandes;
    bool modeLatexVu = false;
    {
        // The guard installs the callback that the export calls for each active page to rewrite
        // its results in LaTeX form; the braces end its scope, so the export at the end of the
        // test runs without it.
        TgardeMajResultatLatex garde([&](int page) {
            demandes.push_back(page);
            modeLatexVu = ModeLatex;
            pages[page]->TexteResultatModele = page == 1 ? QStringList{u"a = \\SI{2.50}{m.s^{-1}}"_s} : QStringList{};
        });
        EXPECT_EQ(Corps(Seulement(&TchoixLatex::modele), contexte),
                  (QStringList{u"Modélisation"_s, u"\\[ x=a\\cdot t+b \\]"_s, QString(),
                               u"\\noindent N\\degres1 ressort\\_A"_s, u"\\begin{itemize}"_s,
                               u"\\item a = \\SI{2.50}{m.s^{-1}}"_s, u"\\end{itemize}"_s, QString(),
                               u"\\noindent N\\degres3 sans résultat"_s, u"\\end{document}"_s}));
    }
    // Page 2, inactive, is never asked; page 3 is asked, but with empty results only its title is
    // written.
    EXPECT_EQ(demandes, (std::vector<int>{1, 3}));
    // LaTeX mode is on while the callback runs and off again once the export is done.
    EXPECT_TRUE(modeLatexVu);
    EXPECT_FALSE(ModeLatex);
    // Each page's display lines are back as they were before the export, even though the callback
    // replaced them.
    EXPECT_EQ(p1.TexteResultatModele, QStringList{u"a = 2,50 m/s²"_s});
    EXPECT_EQ(p3.TexteResultatModele, QStringList{});
    // Without modelling's results, the display lines are plain text.
    Corps(Seulement(&TchoixLatex::modele), contexte);
    // Index 5 after the preamble is the list item: without the callback the display line is
    // written as escaped text, with ² as $^{2}$.
    EXPECT_EQ(ListeLatex[Preambule.size() + 5], u"\\item a = 2,50 m/s$^{2}$"_s);
}

// The results are written with the values' decimal separator: siunitx prints the \SI values
// of the same list with it too, so that the document has one separator, "." as well as ",".
TEST_F(Export, TheSiValuesTakeTheSeparatorOfTheResults)
{
    Exp(u"t"_s);
    Exp(u"x"_s);
    Modele(1, u"x(t)=a*t+b"_s, 0xFFFF0000);
    Page(u"ressort_A"_s);
    // Both separators in turn; the guard is declared inside the loop body, so each pass installs
    // its own callback writing the results with that pass's separator.
    for (const QChar sep : {QChar(u'.'), QChar(u',')}) {
        SeparateurDecimal = sep;
        TgardeMajResultatLatex garde([sep](int page) {
            pages[page]->TexteResultatModele = {u"Écart : 1"_s + sep + u"2 %"_s,
                                                u"a = \\SI{2"_s + sep + u"50}{m.s^{-1}}"_s};
        });
        const QString fichier = chemin(u"separateur.tex"_s);
        // The file is written to disk and read back to find the siunitx marker line and the
        // results item, which must both use the same separator.
        ExporteLatex(fichier, Seulement(&TchoixLatex::modele), contexte);
        const QString texte = QString::fromUtf8(Octets(fichier));
        EXPECT_TRUE(texte.contains(u"\n\\sisetup{exponent-product=\\cdot,output-decimal-marker={"_s + sep
                                   + u"},separate-uncertainty}\n"_s))
            << texte.toStdString();
        EXPECT_TRUE(texte.contains(u"\\item Écart : 1"_s + sep + u"2 %"_s));
    }
    // The separator is set back to a comma for the tests that follow.
    SeparateurDecimal = u',';
}

TEST_F(Export, TablesAndGraphsOfTheTickedParts)
{
    // The parameter grid holds an underscore, σ² and a percent sign, which the table cells escape;
    // the empty distribution grid writes no table at all.
    const Tgrille param({{u"Page"_s, u"a_0"_s, u"σ²"_s}, {u"1"_s, u"2,5"_s, u"50 %"_s}});
    const Tgrille stat({{u"Moyenne"_s, u"3"_s}});
    const Tgrille vide({});
    std::vector<QString> appels;
    // One callback serves the three graphs: it records the file name and the graph's letter and
    // adds a marker line, so the expected lines show where and in which order each graph is
    // written.
    auto graphe = [&](const QString &nom, QChar suffixe) {
        appels.push_back(nom + u' ' + suffixe);
        AjouteLigneLatex(u"%graphe "_s + suffixe);
    };
    contexte.gridParam = &param;
    contexte.statGrid = &stat;
    contexte.distGrid = &vide;
    contexte.grapheVariab = graphe;
    contexte.grapheFourier = graphe;
    contexte.grapheStat = graphe;
    // The last four of the six ticks are set: the output is the parameter table, the graphs V, F
    // and S, then the statistics table.
    TchoixLatex tout{false, false, true, true, true, true};
    EXPECT_EQ(Corps(tout, contexte),
              (QStringList{QString(), u"\\begin{tabular}{|c|c|c|}"_s, u"Page & a\\_0 & $\\sigma$$^{2}$\\\\"_s,
                           u"1 & 2,5 & 50 \\%\\\\"_s, u"\\end{tabular}"_s, QString(), u"%graphe V"_s, u"%graphe F"_s,
                           u"%graphe S"_s, QString(), u"\\begin{tabular}{|c|c|}"_s, u"Moyenne & 3\\\\"_s,
                           u"\\end{tabular}"_s, QString(), u"\\end{document}"_s}));
    EXPECT_EQ(appels, (std::vector<QString>{u"/tmp/essai.tex V"_s, u"/tmp/essai.tex F"_s, u"/tmp/essai.tex S"_s}));
    // Unticked parts, and parts that do not exist, write nothing.
    appels.clear();
    // A context with no grids and no callbacks, sharing only the clock: the same ticks then write
    // nothing but \end{document}.
    TcontexteLatex rien;
    rien.aujourdhui = contexte.aujourdhui;
    EXPECT_EQ(Corps(tout, rien), QStringList{u"\\end{document}"_s});
    // Ticking only the quantities when none exist writes nothing either, and no callback runs.
    EXPECT_EQ(Corps(Seulement(&TchoixLatex::grandeurs), contexte), QStringList{u"\\end{document}"_s});
    EXPECT_TRUE(appels.empty());
}

TEST_F(Export, ItemModelGridsAreReadAsDisplayed)
{
    // Cells hold 10*i+j, so row 1, column 2 reads 12; TgrilleModele reads each cell's text, and
    // the table comes wrapped in empty lines.
    QStandardItemModel m(2, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            m.setItem(i, j, new QStandardItem(QString::number(10 * i + j)));
    const TgrilleModele g(m);
    AjouteTableauLatex(g);
    EXPECT_EQ(ListeLatex, (QStringList{QString(), u"\\begin{tabular}{|c|c|c|}"_s, u"0 & 1 & 2\\\\"_s,
                                       u"10 & 11 & 12\\\\"_s, u"\\end{tabular}"_s, QString()}));
}

TEST_F(Export, DefaultTicksWithAModelWriteTheWholeFile)
{
    Exp(u"t"_s);
    Exp(u"x"_s);
    Calculee(u"v"_s, u"DIFF(x,t)"_s);
    memo.lignes = {u"'Mesures du 3 mai"_s, u"v=DIFF(x,t)"_s};
    Modele(1, u"x(t)=a*t+b"_s, 0xFFFF0000);
    Page(u"essai"_s);
    bool modeLatexVu = false;
    // The callback receives the full file name; fileName keeps only rapport.tex, so the marker
    // reads %graphe rapport.texV.
    contexte.grapheVariab = [&](const QString &nom, QChar suffixe) {
        modeLatexVu = ModeLatex;
        AjouteLigneLatex(u"%graphe "_s + QFileInfo(nom).fileName() + suffixe);
    };
    const QString nom = chemin(u"rapport.tex"_s);
    ExporteLatex(nom, TchoixLatex{}, contexte);
    EXPECT_TRUE(modeLatexVu);
    EXPECT_FALSE(ModeLatex);
    const QByteArray octets = Octets(nom);
    ASSERT_FALSE(octets.isEmpty());
    EXPECT_FALSE(octets.startsWith("\xEF\xBB\xBF"));
    // Lines end with a line feed alone, with no carriage return.
    EXPECT_FALSE(octets.contains('\r'));
    EXPECT_TRUE(octets.endsWith("\\end{document}\n"));
    QStringList lignes = QString::fromUtf8(octets).split(u'\n');
    ASSERT_EQ(lignes.takeLast(), QString()); // every line ends with LF
    // The file starts with the exact preamble.
    EXPECT_EQ(lignes.mid(0, Preambule.size()), Preambule);
    // With the default ticks the memo, the modelling and the single page's title come out, the
    // title without the N\degres prefix written in the three-page export, then the variables'
    // graph.
    EXPECT_EQ(lignes.mid(Preambule.size()), (QStringList{u"Mesures du 3 mai"_s,
                                           u"\\[ v=\\frac{ \\mathrm{d} x}{ \\mathrm{d} t} \\]"_s,
                                           u"Modélisation"_s, u"\\[ x=a\\cdot t+b \\]"_s, QString(), u"\\noindent essai"_s,
                                           u"%graphe rapport.texV"_s, u"\\end{document}"_s}));
}

TEST_F(Export, AWriteErrorIsRaisedAndLeavesLatexModeOff)
{
    // No folder named absent is created, so the file cannot be written.
    const QString nom = chemin(u"absent/rapport.tex"_s);
    try {
        ExporteLatex(nom, TchoixLatex{}, contexte);
        ADD_FAILURE() << "no error";
    } catch (const EMesuriel &e) {
        EXPECT_EQ(e.Message, u"Erreur d'écriture du fichier "_s + nom);
    }
    // LaTeX mode is off even though the export ended with an error, and no file is left under that
    // name.
    EXPECT_FALSE(ModeLatex);
    EXPECT_FALSE(QFileInfo::exists(nom));
    EXPECT_EQ(ListeLatex.last(), u"\\end{document}"_s); // the lines gathered stay
    // An existing file is replaced only once the new one is whole.
    ListeLatex = {u"a"_s, u"é"_s};
    SauveLatex(chemin(u"deux.tex"_s));
    EXPECT_EQ(Octets(chemin(u"deux.tex"_s)), "a\n\xC3\xA9\n");
}

TEST_F(Export, OptionalPartsExistOnlyWhenTheirWindowsOrDataDo)
{
    TcontexteLatex c;
    // A context with nothing set offers none of the optional parts.
    TvisibiliteLatex v = VisibiliteLatex(c);
    EXPECT_FALSE(v.grapheFourier || v.grapheStat || v.modele || v.gridParam);
    // Setting the Fourier and statistics callbacks is what makes their graphs available.
    c.grapheFourier = [](const QString &, QChar) {};
    c.grapheStat = [](const QString &, QChar) {};
    v = VisibiliteLatex(c);
    EXPECT_TRUE(v.grapheFourier && v.grapheStat);

    Exp(u"t"_s);
    Exp(u"x"_s);
    Modele(1, u"x(t)=a*t+b"_s, 0xFFFF0000);
    EXPECT_FALSE(VisibiliteLatex(c).modele); // neither the panel nor a defined model
    c.modeleDefini = true;
    EXPECT_TRUE(VisibiliteLatex(c).modele);
    c.modeleDefini = false;
    c.panelModeleVisible = true;
    EXPECT_TRUE(VisibiliteLatex(c).modele);

    Page(u"1"_s);
    EXPECT_FALSE(VisibiliteLatex(c).gridParam); // one page
    Page(u"2"_s);
    EXPECT_TRUE(VisibiliteLatex(c).gridParam); // two pages, parameters a and b
    // The parameter count is saved here and restored at the end, for the tests that follow.
    const int parametres = NbreParam;
    // With no parameters the grid is hidden even with two pages.
    NbreParam = 0;
    EXPECT_FALSE(VisibiliteLatex(c).gridParam);
    // A constant, which holds a value per page, makes the grid available again.
    Exp(u"m"_s, Constante);
    EXPECT_TRUE(VisibiliteLatex(c).gridParam);
    NbreParam = parametres;
}

// --- golden files

QString Attendu(const QString &nom)
{
    // Golden files live in the latex folder under the fixtures path the build defines as
    // MESURIEL_FIXTURES.
    return QStringLiteral(MESURIEL_FIXTURES) + u"/latex/"_s + nom;
}

// Export fixture that writes the document to a file and compares it, character by character, with
// a stored one.
class Golden : public Export
{
protected:
    // Writes the document under nom and compares it with the golden file of that name.
    void Compare(const QString &nom, const TchoixLatex &choix)
    {
        const QString fichier = chemin(nom);
        ExporteLatex(fichier, choix, contexte);
        const QByteArray attendu = Octets(Attendu(nom));
        // A missing or empty golden file fails here instead of being compared with an empty text.
        ASSERT_FALSE(attendu.isEmpty()) << nom.toStdString();
        // Compared as text so that a mismatch prints both documents.
        EXPECT_EQ(QString::fromUtf8(Octets(fichier)), QString::fromUtf8(attendu)) << nom.toStdString();
    }
};

TEST_F(Golden, Expressions)
{
    Exp(u"t"_s, Variable, u"temps"_s);
    Exp(u"x"_s, Variable, u"position"_s);
    Exp(u"θ"_s, Variable, u"angle"_s);
    Exp(u"m"_s, Constante);
    Exp(u"k"_s, Constante);
    Calculee(u"v"_s, u"DIFF(x,t)"_s);
    Calculee(u"Ec"_s, u"0.5*m*v^2"_s);
    Calculee(u"θ2"_s, u"2*θ"_s);
    Calculee(u"y"_s, u"-k*y"_s, 2);
    Calculee(u"r"_s, u"PIECEWISE(x<0,-x,SQRT(x))"_s);
    // A comment line full of characters LaTeX treats as commands, then definitions with a power, a
    // Greek name, a second derivative and a piecewise form; the three meanings make a list.
    memo.lignes = {u"'Mesures du 3 mai"_s,
                   u"v=DIFF(x,t)"_s,
                   u"'Énergie : E_c = ½mv² ~ 50 % {approx} $"_s,
                   u"Ec=0.5*m*v^2"_s,
                   u"θ2=2*θ"_s,
                   u"y''=-k*y"_s,
                   u"r=PIECEWISE(x<0,-x,SQRT(x))"_s};
    Compare(u"expected_expressions.tex"_s, Seulement(&TchoixLatex::grandeurs));
}

TEST_F(Golden, ModelTwoColours)
{
    Exp(u"t"_s);
    Exp(u"x"_s);
    Exp(u"y"_s);
    Modele(1, u"x(t)=a*t+b"_s, 0xFFFF0000);
    Modele(2, u"y(t)=c*t^2"_s, 0xFF0000FF);
    Page(u"essai 1 : ressort_A"_s);
    // The second page, inactive, writes neither its title nor its results; the callback colours
    // each result like its model.
    Page(u"essai 2"_s).Active = false;
    TgardeMajResultatLatex garde([](int page) {
        pages[page]->TexteResultatModele = {u"{\\color{red} a = \\SI{2.50}{m.s^{-1}}}"_s,
                                            u"{\\color{blue} c = \\SI{0.10}{m.s^{-2}}}"_s};
    });
    Compare(u"expected_model_two_colours.tex"_s, Seulement(&TchoixLatex::modele));
}

TEST_F(Golden, Tabular)
{
    const Tgrille param({{u"Page"_s, u"a (m/s)"_s, u"b_0 (m)"_s},
                         {u"1"_s, u"2,50"_s, u"0,10"_s},
                         {u"2"_s, u"2,61"_s, u"0,12"_s}});
    const Tgrille stat({{u"Moyenne"_s, u"2,555"_s}, {u"σ²"_s, u"0,003"_s}});
    const Tgrille dist({{u"Classe"_s, u"Effectif"_s}, {u"[2 ; 3["_s, u"2"_s}});
    contexte.gridParam = &param;
    contexte.statGrid = &stat;
    contexte.distGrid = &dist;
    contexte.grapheStat = [](const QString &, QChar suffixe) { AjouteLigneLatex(u"%graphe "_s + suffixe); };
    TchoixLatex choix = Seulement(&TchoixLatex::gridParam);
    choix.grapheStat = true;
    // The parameter table and the statistics graph, whose callback writes a marker line.
    Compare(u"expected_tabular.tex"_s, choix);
}

TEST(GoldenCompile, GoldenFilesCompileAsWritten)
{
    // Compiling needs pdflatex with these packages; without them the test is skipped, not failed.
    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    for (const QString &nom : {u"expected_expressions.tex"_s, u"expected_model_two_colours.tex"_s,
                              u"expected_tabular.tex"_s}) {
        // Each golden file is copied into a temporary folder so the compile's side files are not
        // left beside the fixtures; CompileLatex returns an empty text on success.
        ASSERT_TRUE(QFile::copy(Attendu(nom), dossier.filePath(nom)));
        EXPECT_EQ(CompileLatex(dossier.path(), nom), QString()) << nom.toStdString();
    }
}

// A unit in degrees Celsius, alone or after a value, prints alike in a sentence and in a
// formula: the same degree sign, not the text font's small raised ring beside the formula's.
TEST_F(Export, DegreesCelsiusPrintAlikeInTextAndInFormulas)
{
    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    // A document built line by line: boxes 0 and 2 hold the unit alone in text and in a formula,
    // boxes 4 and 6 a value with that unit.
    DebutDocumentLatex(QString(), QDate(2024, 5, 3));
    const QString unite = CommandeSi(u"°C"_s), valeur = u"\\SI{20}{"_s + UniteSi(u"°C"_s) + u'}';
    AjouteLigneLatex(u"\\setbox0\\hbox{"_s + unite + u"}\\setbox2\\hbox{$"_s + unite + u"$}"_s);
    AjouteLigneLatex(u"\\setbox4\\hbox{"_s + valeur + u"}\\setbox6\\hbox{$"_s + valeur + u"$}"_s);
    // \typeout puts the four widths in the log, where the pattern below reads them in points; each
    // pair must agree within 0.01pt.
    AjouteLigneLatex(u"\\typeout{LARGEURS/\\the\\wd0/\\the\\wd2/\\the\\wd4/\\the\\wd6/}"_s);
    AjouteLigneLatex(u"Texte \\box0, formule \\box2, texte \\box4, formule \\box6."_s);
    FinDocumentLatex();
    SauveLatex(chemin(u"degres.tex"_s));
    ASSERT_EQ(CompileLatex(dossier.path(), u"degres.tex"_s), QString());
    QFile journal(chemin(u"degres.log"_s));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch m =
        QRegularExpression(u"LARGEURS/([0-9.]+)pt/([0-9.]+)pt/([0-9.]+)pt/([0-9.]+)pt/"_s).match(QString::fromLatin1(journal.readAll()));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), m.captured(2).toDouble(), 0.01) << "\\si{°C} in text and in a formula";
    EXPECT_NEAR(m.captured(3).toDouble(), m.captured(4).toDouble(), 0.01) << "\\SI{20}{°C} in text and in a formula";
}

// What a unit, typed or read from a file, becomes inside \si: program forms pass, the
// user's characters print as typed and run nothing.
TEST(UniteSiunitx, UnitsAsSiArguments)
{
    // Ω and the ohm sign both give \Omega; a middle dot or a space becomes '.', a superscript ⁻¹
    // becomes ^{-1}; forms already written for siunitx pass unchanged; a backslash and the other
    // special characters become escaped text inside \text; a character with no form, such as ☃, is
    // dropped.
    const std::pair<QString, QString> cas[] = {
        {u"kΩ"_s, u"k\\Omega "_s},
        {u"k\u2126"_s, u"k\\Omega "_s},
        {u"N·m"_s, u"N.m"_s},
        {u"g·mol⁻¹"_s, u"g.mol^{-1}"_s},
        {u"mmol/L s⁻¹"_s, u"mmol/L.s^{-1}"_s},
        {u"\\milli m^{2}"_s, u"\\milli m^{2}"_s},
        {u"10^{3}\\cdot m"_s, u"10^{3}\\cdot m"_s},
        {u"°C"_s, u"\\degree C"_s},
        {u"%"_s, u"\\percent "_s},
        {u"µs"_s, u"\\mu s"_s},
        {u"\\immediate\\openout5=X.tex"_s,
         u"\\text{\\textbackslash}immediate\\text{\\textbackslash}openout5\\text{=}X.tex"_s},
        {u"a_b{c}^x$~&#"_s,
         u"a\\text{\\_}b\\text{\\{}c\\text{\\}}\\text{\\textasciicircum}x\\text{\\$}\\text{\\textasciitilde}"
         u"\\text{\\char38}\\text{\\char35}"_s},
        {u"m ≈ ☃"_s, u"m.\\approx "_s},
    };
    for (const auto &[unite, si] : cas)
        EXPECT_EQ(UniteSi(unite), si) << unite.toStdString();
}

// Names, comments, meanings, titles, cells and units that LaTeX would read as commands or
// cannot set: the file compiles as written, runs nothing, and its side files open.
TEST_F(Export, HostileTextCompilesAsWrittenAndRunsNothing)
{
    // A file that, were it read, would leave a trace.
    {
        // secret.tex, were it read through \input, would create lu.tex with \openout, and the end
        // of the test looks for that file.
        QFile secret(chemin(u"secret.tex"_s));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("\\immediate\\openout7=lu.tex\\immediate\\closeout7\n");
    }
    // Text that, run as commands, would create ouvert.tex.
    const QString ouvre = u"\\immediate\\openout5=ouvert.tex\\immediate\\closeout5"_s;
    Exp(u"t"_s, Variable, u"temps ≈ 3 s → ∞"_s);
    Exp(u"\\input{secret}"_s, Variable, u"lu ?"_s);
    Exp(u"a$_{b}^~#%&"_s, Variable, ouvre);
    // The memo comment holds symbols given math forms, a narrow no-break space written as \,, and
    // characters such as ☃ and a control character.
    memo.lignes = {u"'≈ → ∞ ∆ − ≠ √ ∑ ′ 3\u202F000 ☃ x₁ kΩ \u0007"_s, u"'"_s + ouvre,
                   u"\\input{secret}=x"_s, u"a$_{b}^~#%&=y"_s};
    Page(u"essai "_s + ouvre + u" \\input{secret}"_s);
    const Tgrille cellules({{u"R (kΩ)"_s, u"\\input{secret}"_s}, {u"1\u202F000"_s, ouvre}});
    contexte.gridParam = &cellules;
    // The units as the graphs and modelling write them during the export.
    contexte.grapheVariab = [&](const QString &, QChar) {
        for (const QString &texte : {u"kΩ"_s, u"N·m"_s, u"g·mol⁻¹"_s, u"°C"_s, u"%"_s, u"µs"_s, ouvre, u"a_b{"_s}) {
            Tunite u;
            u.nom = u"\\input{secret}"_s;
            LitUniteSaisie(u, texte);
            AjouteLigneLatex(u"\\par Axe "_s + u.UniteAxe(1000) + u", "_s + u.formatNomEtUnite(2500, true) + u", "_s
                             + u.nomIncertitude() + u", "_s + u.FormatPenteUnite(0.25));
        }
    };
    TchoixLatex choix;
    choix.gridParam = true;
    const QString nom = u"rapport.tex"_s;
    ExporteLatex(chemin(nom), choix, contexte);
    const QString texte = QString::fromUtf8(Octets(chemin(nom)));
    EXPECT_TRUE(texte.contains(u"\\[ \\backslash{}input\\{secret\\}=\\text{lu ?} \\]"_s)) << texte.toStdString();
    EXPECT_TRUE(texte.contains(u"$\\approx$ $\\rightarrow$ $\\infty$ $\\Delta$ $-$ $\\neq$ $\\surd$ $\\sum$ ' 3\\,000"_s))
        << texte.toStdString();
    // Neither command survives as written anywhere in the file.
    EXPECT_FALSE(texte.contains(u"\\input{"_s)) << texte.toStdString();
    EXPECT_FALSE(texte.contains(u"\\immediate"_s)) << texte.toStdString();
    // The checks on the text run without pdflatex; only the compile is skipped.
    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    EXPECT_EQ(CompileLatex(dossier.path(), nom), QString()) << texte.toStdString();
    // The compile created neither trace file, so neither the \input nor the \openout ran.
    EXPECT_FALSE(QFileInfo::exists(chemin(u"lu.tex"_s)));
    EXPECT_FALSE(QFileInfo::exists(chemin(u"ouvert.tex"_s)));
}

} // namespace
