// A graph leaving the screen: the place of its bitmap on a printed page, the printing itself,
// the clipboard, and the pgfplots picture with its side files.
#include "dessin_fixture.h"

#include "document/modele/modeles.h"
#include "graph/graphkerFormes.h"
#include "graph/graphkerSortie.h"
#include "numerics/exceptions.h"
#include "numerics/listeLatex.h"
#include "platform/impression.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

TEST(PlaceImpression, PictureUnderTheLastLineOrOnANewPage)
{
    // m = 2100/21 = 100; s = 2100/800·19/21 = 2.375; h = 600·2.375 = 1425.
    TplaceImpression p = PlaceImpression(QSizeF(2100, 2970), QSizeF(800, 600), 1500);
    EXPECT_TRUE(p.nouvellePage); // 1600 + 1425 > 2970
    EXPECT_EQ(p.cadre, QRectF(0, 100, 1900, 1425));
    EXPECT_EQ(p.bas, 1525);
    p = PlaceImpression(QSizeF(2100, 2970), QSizeF(800, 600), 0);
    EXPECT_FALSE(p.nouvellePage);
    EXPECT_EQ(p.cadre, QRectF(0, 100, 1900, 1425));
    EXPECT_EQ(p.bas, 1525);
    p = PlaceImpression(QSizeF(2100, 2970), QSizeF(800, 600), 1445); // ends on the page's bottom
    EXPECT_FALSE(p.nouvellePage);
    EXPECT_EQ(p.bas, 2970);
    p = PlaceImpression(QSizeF(2100, 2970), QSizeF(0, 0), 700); // no bitmap: no room taken
    EXPECT_TRUE(p.cadre.isNull());
    EXPECT_EQ(p.bas, 700);
}

TEST(PointsReduitsLatex, BinsKeepTheirEndsAndExtremesInOrder)
{
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<double> y{0, 5, -3, 1, 1, 1, 1, 1, 1, 2};
    // Bin 0..4 (4 is the first point more than 3 beyond 0): its highest and lowest points lie
    // beyond both ends; bin 5..9: its extremes are its ends.
    EXPECT_EQ(PointsReduitsLatex(x, y, 0, 9, 3, false), (std::vector<int>{0, 1, 2, 4, 5, 9}));
    // On a logarithmic world the bins are counted in decades.
    const std::vector<double> xl{1, 10, 100, 1000, 10000};
    const std::vector<double> yl{0, 0, 0, 0, 0};
    EXPECT_EQ(PointsReduitsLatex(xl, yl, 0, 4, 1.5, true), (std::vector<int>{0, 2, 3, 4}));
    // A missing ordinate is no extreme; a missing end does not hide one (3 lies below 4).
    const std::vector<double> yn{NaN, 3, NaN, 1, 2, 2, 2, 2, 2, 2};
    EXPECT_EQ(PointsReduitsLatex(x, yn, 0, 9, 3, false), (std::vector<int>{0, 1, 3, 4, 5, 9}));
}

TEST(PointsReduitsLatex, ATrajectoryIsThinnedNotBinned)
{
    // 2000 points of a circle: every 4th point (ceil(1999/510)), and the last.
    std::vector<double> x(2000), y(2000);
    for (int i = 0; i < 2000; ++i) {
        x[std::size_t(i)] = std::cos(i * 0.01);
        y[std::size_t(i)] = std::sin(i * 0.01);
    }
    const std::vector<int> r = PointsReduitsLatex(x, y, 0, 1999, 2.0 / 256 * 2, false);
    ASSERT_EQ(r.size(), 501u);
    for (std::size_t k = 0; k + 1 < r.size(); ++k)
        EXPECT_EQ(r[k], int(4 * k));
    EXPECT_EQ(r.back(), 1999);
    // 500 points: all of them; missing abscissas: thinned too.
    EXPECT_EQ(PointsReduitsLatex(x, y, 0, 499, 0.01, false).size(), 500u);
    std::vector<double> xn(x.begin(), x.begin() + 600);
    std::sort(xn.begin(), xn.end());
    xn[300] = NaN;
    EXPECT_EQ(PointsReduitsLatex(xn, y, 0, 599, 0.01, false).size(), 600u / 2 + 1);
}

class Sortie : public Dessin
{
protected:
    void SetUp() override
    {
        Dessin::SetUp();
        ASSERT_TRUE(dossier.isValid());
        ListeLatex.clear();
        ModeLatex = true; // as during the export
        t = Exp(u"t"_s, u"s"_s);
        x = Exp(u"x"_s, u"m"_s);
        pages[0]->CommentaireP.clear();
    }
    void TearDown() override
    {
        ModeLatex = false;
        ListeLatex.clear();
        Dessin::TearDown();
    }
    // A page of n rows, t = i and x = f(i), and its curve drawn on world m.
    std::shared_ptr<TCourbe> Donnees(int n, const std::function<double(int)> &f, TindiceMonde m = 1)
    {
        Tpage &p = Page(n);
        p.CommentaireP = u"essai"_s;
        Remplit(p, t, [](int i) { return i; });
        Remplit(p, x, f);
        auto c = Courbe(t, x, m);
        Dessine();
        return c;
    }
    // Worlds of a known range, as a scaling leaves them.
    void Mondes(double x0, double x1, double y0, double y1, TindiceMonde m = 1)
    {
        g.monde[0].mini = x0;
        g.monde[0].maxi = x1;
        g.monde[m].mini = y0;
        g.monde[m].maxi = y1;
    }
    QString Fichier(const QString &nom) const { return dossier.filePath(nom); }
    static QStringList Lignes(const QString &fichier)
    {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList l = QString::fromUtf8(f.readAll()).split(u'\n');
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    static int Compte(const QString &debut)
    {
        return int(std::count_if(ListeLatex.begin(), ListeLatex.end(), [&](const QString &l) { return l.startsWith(debut); }));
    }
    static QString Ligne(const QString &debut)
    {
        for (const QString &l : std::as_const(ListeLatex))
            if (l.startsWith(debut))
                return l;
        return {};
    }

    QTemporaryDir dossier;
    CodeGrandeur t = 0, x = 0;
};

TEST_F(Sortie, OneCurveOnWorldOneGivesOneAxisAndItsSideFile)
{
    Donnees(100, [](int i) { return 2 * i; });
    Mondes(0, 100, 0, 200);
    g.VersLatex(Fichier(u"rapport.tex"_s), u'V');
    const QString ux = grandeurs[t]->UniteAxe(1), uy = grandeurs[x]->UniteAxe(1);
    EXPECT_TRUE(ux.contains(u"\\si{s}"_s)) << ux.toStdString();
    EXPECT_EQ(ListeLatex, (QStringList{QString(), u"\\begin{tikzpicture}"_s, u"\\begin{axis}["_s,
                                       u"height=10cm,width=15cm"_s, u",axis x line=bottom,axis y line=left"_s,
                                       u",xmin=0,xmax=100"_s, u",ymin=0,ymax=200"_s, u",title={essai}"_s,
                                       u",xlabel={t"_s + ux + u'}', u",ylabel={x"_s + uy + u'}', u"]"_s,
                                       u"\\addplot[draw=blue,only marks,mark=x] file {rapportV0.txt};"_s,
                                       u"\\end{axis}"_s, u"\\end{tikzpicture}"_s, QString()}));
    const QStringList cote = Lignes(Fichier(u"rapportV0.txt"_s));
    ASSERT_EQ(cote.size(), 100);
    EXPECT_EQ(cote[0], u"0\t0"_s);
    EXPECT_EQ(cote[99], u"99\t198"_s);
}

TEST_F(Sortie, OptionsOfTheGraphAndOfTheCurve)
{
    auto c = Donnees(10, [](int i) { return 0.5 * i; });
    Mondes(-1, 10, -2, 5);
    g.OptionGraphe.inclut(OgZeroGradue);
    g.OptionGraphe.inclut(OgQuadrillage);
    c->trace = {trLigne};
    c->Couleur = 0xFFFF0000;
    g.VersLatex(Fichier(u"a.tex"_s), u'F');
    EXPECT_EQ(Ligne(u",axis"_s), u",axis x line=center,axis y line=center"_s);
    EXPECT_EQ(Compte(u",grid=major"_s), 1);
    EXPECT_EQ(Ligne(u"\\addplot"_s), u"\\addplot[draw=red,mark=none,smooth] file {aF0.txt};"_s);
    const std::pair<Tmotif, QString> motifs[] = {
        {mCroix, u",mark=+"_s},
        {mCercle, u",mark=o"_s},
        {mCarre, u",mark=square"_s},
        {mLosange, u",mark=diamond"_s},
        {mCerclePlein, u",mark=*,mark options={fill=red}"_s},
        {mCarrePlein, u",mark=square*,mark options={fill=red}"_s},
        {mHisto, u",ybar,bar width=5pt,ybar interval=0"_s},
        {mSpectre, u",ycomb"_s},
        {mLosangePlein, u",mark=*"_s},
    };
    c->trace = {trLigne, trPoint};
    for (const auto &[motif, texte] : motifs) {
        ListeLatex.clear();
        c->Motif = motif;
        g.VersLatex(Fichier(u"a.tex"_s), u'F');
        EXPECT_EQ(Ligne(u"\\addplot"_s), u"\\addplot[draw=red"_s + texte + u"] file {aF0.txt};"_s) << int(motif);
    }
    // Pages told apart by their markers: the page's marker for the first seven.
    g.superposePage = true;
    ReglagesGraphe.ReperePage = SPmotif;
    c->Motif = mCroix;
    ListeLatex.clear();
    g.VersLatex(Fichier(u"a.tex"_s), u'F');
    EXPECT_EQ(Ligne(u"\\addplot"_s), u"\\addplot[draw=red,mark=x] file {aF0.txt};"_s); // page 1: mCroixDiag
    ReglagesGraphe.ReperePage = SPcouleur;
    // A graph that cannot be drawn writes nothing.
    ListeLatex.clear();
    g.grapheOK = false;
    g.VersLatex(Fichier(u"a.tex"_s), u'F');
    EXPECT_TRUE(ListeLatex.isEmpty());
}

TEST_F(Sortie, ACurveOnWorldTwoAddsAnAxisOnTheRight)
{
    Donnees(10, [](int i) { return i; });
    const CodeGrandeur y = Exp(u"y_1"_s, u"V"_s);
    Remplit(*pages[pageCourante], y, [](int i) { return -i; });
    Courbe(t, y, 2);
    Dessine();
    // A marked point of the current page: in each axis, before its end.
    g.Equivalences[pageCourante].push_back(std::make_shared<Tequivalence>(5, 5, 1, &g));
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    int points = 0;
    for (qsizetype i = 0; i + 1 < ListeLatex.size(); ++i)
        if (ListeLatex[i].startsWith(u"\\draw[dash dot,thick] "_s)) {
            ++points;
            EXPECT_EQ(ListeLatex[i + 1], u"\\end{axis}"_s);
        }
    EXPECT_EQ(points, 2);
    EXPECT_EQ(Compte(u"\\begin{axis}["_s), 2);
    EXPECT_EQ(Compte(u"\\end{axis}"_s), 2);
    EXPECT_EQ(Compte(u",xlabel="_s), 1);
    EXPECT_EQ(Compte(u",axis x line=none,axis y line=right"_s), 1);
    const qsizetype second = ListeLatex.lastIndexOf(u"\\begin{axis}["_s);
    EXPECT_EQ(ListeLatex[second + 2], u",axis x line=none,axis y line=right"_s);
    // The title once, in the first axis: the second one is drawn over it.
    EXPECT_EQ(Compte(u",title="_s), 1);
    EXPECT_LT(ListeLatex.indexOf(u",title={essai}"_s), second);
    EXPECT_EQ(ListeLatex.mid(second).filter(u",ylabel={y\\_1"_s).size(), 1);
    EXPECT_EQ(ListeLatex.filter(u"file {aV1.txt}"_s).size(), 1);
    EXPECT_TRUE(QFile::exists(Fichier(u"aV1.txt"_s)));
}

TEST_F(Sortie, LogarithmicWorldsNameTheEnvironment)
{
    Donnees(10, [](int i) { return i + 1; });
    g.monde[0].Graduation = gLog;
    Dessine();
    Mondes(0, 2, 0, 20);
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    EXPECT_EQ(Compte(u"\\begin{semilogxaxis}["_s), 1);
    EXPECT_EQ(Compte(u"\\end{semilogxaxis}"_s), 1);
    EXPECT_EQ(Ligne(u",xmin"_s), u",xmin=1,xmax=100"_s);
    g.monde[1].Graduation = gLog;
    Dessine();
    Mondes(0, 2, -1, 1);
    ListeLatex.clear();
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    EXPECT_EQ(Compte(u"\\begin{loglogaxis}["_s), 1);
    EXPECT_EQ(Ligne(u",ymin"_s), u",ymin=0.1,ymax=10"_s);
    // Decibels: no X range; the Y range in amplitudes and "(dB)" as the unit.
    g.monde[0].Graduation = gdB;
    g.monde[1].Graduation = gdB;
    Mondes(-20, 20, -40, 0);
    ListeLatex.clear();
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    EXPECT_EQ(Compte(u"\\begin{axis}["_s), 1);
    EXPECT_EQ(Compte(u",xmin"_s), 0);
    EXPECT_EQ(Ligne(u",ymin"_s), u",ymin=0.01,ymax=1"_s);
    EXPECT_EQ(Ligne(u",ylabel"_s), u",ylabel={x (dB)}"_s);
}

TEST_F(Sortie, DisplayFactorsReachTheModelExpression)
{
    auto c = Donnees(100, [](int i) { return 2 * i; });
    int pos = 0, lon = 0;
    ASSERT_TRUE(Modeles[1]->compileM(u"x(t)=2*t"_s, pos, lon));
    NbreModele = 1;
    c->IndexModele = 1;
    c->trace = {trLigne};
    Mondes(0, 100, 0, 200);
    g.monde[0].exposant = 1000;
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    const QString F = Modeles[1]->expressionLatex(u"*10^(3)"_s);
    ASSERT_FALSE(F.isEmpty());
    EXPECT_EQ(Ligne(u"\\addplot[domain"_s), u"\\addplot[domain=0:0.099,blue,samples=99]{"_s + F + u"};"_s);
    EXPECT_EQ(Ligne(u"% En cas"_s), u"% En cas de problème avec la ligne précédente décommenter la ligne suivante"_s);
    EXPECT_EQ(Ligne(u"%\\addplot"_s), u"%\\addplot[draw=blue,mark=none,smooth] file {aV0.txt};"_s);
    EXPECT_EQ(Ligne(u",xmin"_s), u",xmin=0,xmax=0.1"_s);
    EXPECT_EQ(Lignes(Fichier(u"aV0.txt"_s))[99], u"0.099\t198"_s);
    g.monde[0].exposant = 1;
    g.monde[1].exposant = 1000;
    ListeLatex.clear();
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    EXPECT_TRUE(Ligne(u"\\addplot[domain"_s).endsWith(u"]{("_s + Modeles[1]->expressionLatex(QString()) + u")*10^(-3)};"_s))
        << Ligne(u"\\addplot[domain"_s).toStdString();
    // A model index beyond the models (6: a smoothed curve) has no model line.
    c->IndexModele = 6;
    ListeLatex.clear();
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    EXPECT_EQ(Compte(u"\\addplot[domain"_s), 0);
    EXPECT_EQ(Compte(u"\\addplot[draw"_s), 1);
}

TEST_F(Sortie, LongCurvesAreReducedByBins)
{
    auto c = Donnees(300, [](int i) { return std::sin(i * 0.3); });
    int pos = 0, lon = 0;
    ASSERT_TRUE(Modeles[1]->compileM(u"x(t)=2*t"_s, pos, lon));
    NbreModele = 1;
    c->IndexModele = 1;
    c->trace = {trLigne};
    Mondes(0, 299, -1, 1);
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    EXPECT_TRUE(Ligne(u"\\addplot[domain"_s).contains(u",samples=256]"_s));
    const QStringList cote = Lignes(Fichier(u"aV0.txt"_s));
    // Bins of 299·2/256 = 2.34: three or four points each (t steps by 1), at most 4 lines each.
    const int bins = int(std::ceil(300 / 3.0));
    EXPECT_LE(cote.size(), 4 * bins);
    EXPECT_LT(cote.size(), 300);
    EXPECT_EQ(cote.front(), u"0\t0"_s);
    EXPECT_TRUE(cote.back().startsWith(u"299\t"_s));
    for (const QString &l : cote)
        EXPECT_EQ(l.count(u'\t'), 1);
}

TEST_F(Sortie, UncertaintyBarsOnShortCurvesOnly)
{
    auto c = Donnees(257, [](int i) { return i; });
    c->incertX = std::make_shared<TVecteur>(257, 0.5);
    c->incertY = std::make_shared<TVecteur>(257, 2.0);
    c->Motif = mIncert;
    Mondes(0, 256, 0, 256);
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    EXPECT_EQ(Ligne(u"\\addplot"_s),
              u"\\addplot[draw=blue,only marks,error bars/.cd,y dir=both, y explicit,x dir=both, x explicit,"
              "error mark=none] table[x error index=2,y error index=3] {aV0.txt};"_s);
    EXPECT_EQ(Lignes(Fichier(u"aV0.txt"_s))[1], u"1\t1\t0.5\t2"_s);
    // 258 points: reduced to two columns, read as a plain file.
    auto d = Donnees(258, [](int i) { return i; });
    d->Motif = mIncert;
    Mondes(0, 257, 0, 257);
    ListeLatex.clear();
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    EXPECT_EQ(ListeLatex.filter(u"{aV1.txt}"_s), QStringList{u"\\addplot[draw=red,only marks] file {aV1.txt};"_s});
    EXPECT_EQ(Lignes(Fichier(u"aV1.txt"_s))[0].count(u'\t'), 1);
}

TEST_F(Sortie, SideFilesGoBesideTheLatexFileUnderAnAsciiName)
{
    Donnees(5, [](int i) { return i == 2 ? NaN : i; });
    ASSERT_TRUE(QDir(dossier.path()).mkdir(u"TP 1"_s));
    g.VersLatex(dossier.path() + u"/TP 1/é x%.tex"_s, u'V');
    EXPECT_EQ(ListeLatex.filter(u"file {"_s).size(), 1);
    EXPECT_TRUE(Ligne(u"\\addplot"_s).endsWith(u"file {-00E9-0020x-0025V0.txt};"_s));
    const QStringList cote = Lignes(dossier.path() + u"/TP 1/-00E9-0020x-0025V0.txt"_s);
    ASSERT_EQ(cote.size(), 5);
    EXPECT_EQ(cote[2], u"2\tnan"_s); // a missing value as pgfplots reads it
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{});
    // A side file that cannot be written interrupts the export with the error.
    EXPECT_THROW(g.VersLatex(dossier.path() + u"/absent/a.tex"_s, u'V'), EMesuriel);
}

// Two exports whose names differ only by what an ASCII name cannot hold, in one folder: each
// picture keeps reading its own points after the other was written.
TEST_F(Sortie, ExportsOfDifferentNamesNeverShareASideFile)
{
    const QString paires[][2] = {{u"chute 2"_s, u"chute (2)"_s}, {u"TP 1"_s, u"TP1"_s}, {u"élan"_s, u"lan"_s},
                                 {u"a-b"_s, u"a b"_s}, {u"x"_s, u"xV1"_s}};
    for (const auto &paire : paires) {
        QString cotes[2];
        for (int k = 0; k < 2; ++k) {
            g.Reset();
            ListeLatex.clear();
            Donnees(4, [k](int i) { return 10 * k + i; });
            g.VersLatex(Fichier(paire[k] + u".tex"_s), u'V');
            const QString l = Ligne(u"\\addplot"_s);
            cotes[k] = l.mid(l.lastIndexOf(u'{') + 1).chopped(2);
            EXPECT_TRUE(QRegularExpression(u"^[A-Za-z0-9-]+\\.txt$"_s).match(cotes[k]).hasMatch()) << l.toStdString();
        }
        EXPECT_NE(cotes[0], cotes[1]) << paire[0].toStdString() << " / " << paire[1].toStdString();
        EXPECT_EQ(Lignes(Fichier(cotes[0])).value(3), u"3\t3"_s) << cotes[0].toStdString();
        EXPECT_EQ(Lignes(Fichier(cotes[1])).value(3), u"3\t13"_s) << cotes[1].toStdString();
    }
    // A name too long for the escaped form: cut, and told apart by a hash of the whole name.
    g.Reset();
    ListeLatex.clear();
    Donnees(4, [](int i) { return i; });
    g.VersLatex(Fichier(QString(60, u'é') + u" x.tex"_s), u'V');
    const QString l = Ligne(u"\\addplot"_s);
    EXPECT_TRUE(QRegularExpression(u"\\{x--[0-9a-f]{16}V0\\.txt\\};$"_s).match(l).hasMatch()) << l.toStdString();
}

// The histogram of the statistics graph (trStat) as bars: class i runs from bound i - 1 to
// bound i and holds count i, each bar spanning its class.
TEST_F(Sortie, TheHistogramIsWrittenAsBarsSpanningEachClass)
{
    auto h = Points({0.5, 1.5, 2.5, 3.5, 4.5}, {0, 2, 5, 1, 3});
    h->DebutC = 0;
    h->finC = 4;
    h->trace = {trStat};
    h->Couleur = 0xFFFF0000;
    Page(1);
    Dessine();
    Mondes(0, 5, 0, 6);
    g.VersLatex(Fichier(u"stat.tex"_s), u'S');
    EXPECT_EQ(ListeLatex.filter(u"\\addplot"_s),
              QStringList{u"\\addplot[ybar interval,draw=red,fill=red!40] file {statS0.txt};"_s});
    EXPECT_EQ(Lignes(Fichier(u"statS0.txt"_s)),
              (QStringList{u"0.5\t2"_s, u"1.5\t5"_s, u"2.5\t1"_s, u"3.5\t3"_s, u"4.5\t0"_s}));
}

// The copy of a model's fit range in the model's colour is a second, visible curve: the
// picture writes its points too.
TEST_F(Sortie, TheFitRangeInTheModelsColourIsACurveOfItsOwn)
{
    auto donnees = Donnees(10, [](int i) { return i * i; });
    donnees->trace = {trPoint};
    auto copie = Courbe(t, x);
    copie->DebutC = 2;
    copie->finC = 7;
    copie->trace = {trPoint};
    copie->CourbeExp = true;
    copie->IndexModele = 1;
    copie->setStyle(0xFFFF0000, donnees->StyleT, donnees->Motif);
    Mondes(0, 10, 0, 100);
    g.VersLatex(Fichier(u"a.tex"_s), u'V');
    EXPECT_EQ(ListeLatex.filter(u"\\addplot"_s).size(), 2);
    EXPECT_EQ(Lignes(Fichier(u"aV1.txt"_s)).size(), 6);
}

// --- bitmap, printer and clipboard

TEST_F(Sortie, TheBitmapHoldsTheOverlaysAndGoesToTheClipboard)
{
    ModeLatex = false; // outside an export
    Donnees(10, [](int i) { return i; });
    g.zoneClipBoard = QRectF(0, 0, 400, 300);
    g.LineEcartX->Visible = true;
    g.LineEcartX->P1 = QPointF(10, 150);
    g.LineEcartX->P2 = QPointF(390, 150);
    g.LineEcartX->couleur = 0xFFFF00FF;
    g.LineEcartX->dash = TStrokeDash::Solid;
    g.LineEcartX->epaisseur = 3;
    const QImage image = g.ImageGraphe();
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_EQ(image.pixel(200, 150), 0xFFFF00FFu);
    if (const QString dossierPng = qEnvironmentVariable("MESURIEL_PNG"); !dossierPng.isEmpty())
        image.save(QDir(dossierPng).filePath(u"sortie.png"_s));
    g.VersPressePapier();
    const QImage copie = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copie.isNull()) << "no clipboard on this platform";
    EXPECT_EQ(copie.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(Sortie, PrintingPutsThePictureOnANewPageWhenItDoesNotFit)
{
    Donnees(10, [](int i) { return i; });
    g.zoneClipBoard = QRectF(0, 0, 800, 600);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(254); // A4 is then about 2100 x 2970 pixels
    printer.setOutputFileName(Fichier(u"graphe.pdf"_s));
    ImprimanteOK = true;
    ASSERT_TRUE(DebutImpression(printer));
    const QSizeF page(CanevasImpression()->device()->width(), CanevasImpression()->device()->height());
    EXPECT_NEAR(page.width(), 2100, 1);
    EXPECT_NEAR(page.height(), 2970, 1);
    const TplaceImpression place = PlaceImpression(page, QSizeF(800, 600), 1500);
    EXPECT_TRUE(place.nouvellePage);
    float bas = 1500;
    g.VersImprimante(bas);
    EXPECT_EQ(bas, place.bas);
    EXPECT_NEAR(bas, 1525, 2);
    FinImpression();
    EXPECT_TRUE(ImprimanteOK);
    QFile f(Fichier(u"graphe.pdf"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pdf = QString::fromLatin1(f.readAll());
    EXPECT_EQ(pdf.count(QRegularExpression(u"/Type\\s*/Page[^s]"_s)), 2);
    const float fin = bas;
    // Without a print job nothing is drawn and printing is marked as failing.
    g.VersImprimante(bas);
    EXPECT_FALSE(ImprimanteOK);
    EXPECT_EQ(bas, fin);
    ImprimanteOK = true;
}

} // namespace
