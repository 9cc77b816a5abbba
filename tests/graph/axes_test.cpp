// Axes: graduations and their labels, the grid, log axes, world 2 on the right, stacked
// and polar graphs, and values that would not let a graduation end.
#include "dessin_fixture.h"

#include "extremes.h"
#include "graph/graphkerTrace.h"

#include <algorithm>

namespace {

// Pixels pass through single precision on their way to the canvas.
bool proche(double a, double b)
{
    return std::fabs(a - b) < 1e-3;
}

bool proche(QPointF a, QPointF b)
{
    return proche(a.x(), b.x()) && proche(a.y(), b.y());
}

bool verticale(const Tprimitive &l)
{
    return l.p1.x() == l.p2.x() && l.p1.y() != l.p2.y();
}

TEST_F(Dessin, ATickSummedNearZeroReadsZero)
{
    Page(1);
    Points({-0.5, 0.5}, {0, 1}); // no quantity: FormatMonde alone would write the sum
    Dessine();
    Tmonde &w = g.monde[0];
    w.pointDebut = -0.5;
    w.deltaAxe = 0.1;
    w.TickDebut = 0;
    w.Nticks = 5;
    w.mini = -0.5;
    w.maxi = 0.5;
    w.exposant = 1;
    w.fixeEchelle(g.LimiteCourbe.width(), -0.5, g.LimiteCourbe.left());
    rec.primitives.clear();
    g.canvas = &rec;
    g.DrawAxis(true);
    g.canvas = nullptr;
    double v = -0.5;
    for (int i = 0; i < 5; ++i)
        v += 0.1;
    ASSERT_NE(v, 0); // 2.8e-17
    QStringList x;
    for (const Tprimitive &t : De(Tprimitive::Texte))
        if (t.alH == TTextAlign::Center)
            x << t.texte;
    EXPECT_EQ(x, QStringList{QStringLiteral("0")}); // -0.5 and 0.5 lie on the edges
}

// 1e18..1e18 + 1024 with a minor step of 50, below the gap between doubles there (128):
// only the labelled ticks (every 200) are drawn, each once, where their rounded values lie.
TEST_F(Dessin, AStepLostInTheRoundingDrawsItsLabelledTicksOnce)
{
    Page(1);
    Points({0, 1}, {0, 1});
    Dessine();
    Tmonde &w = g.monde[0];
    w.mini = 1e18;
    w.maxi = 1e18 + 1024;
    w.pointDebut = 1e18;
    w.deltaAxe = 50;
    w.TickDebut = 0;
    w.Nticks = 4;
    w.exposant = 1e3;
    w.fixeEchelle(g.LimiteCourbe.width() / 1024, 1e18, g.LimiteCourbe.left());
    rec.primitives.clear();
    g.canvas = &rec;
    g.DrawAxis(true);
    g.canvas = nullptr;
    const double y = g.LimiteCourbe.bottom();
    std::vector<double> ticks;
    for (const Tprimitive &l : De(Tprimitive::Ligne))
        if (verticale(l) && proche(l.p1.y(), y) && proche(l.p2.y(), y + 2 * g.Marge))
            ticks.push_back(l.p1.x());
        else
            EXPECT_FALSE(verticale(l) && proche(l.p1.y(), y) && l.p2.y() > y) << "minor tick at " << l.p1.x();
    // 200..800 rounded to multiples of 128; 0 lies on the Y axis, 1000 becomes 1024, the end.
    std::vector<double> attendus;
    for (double d : {256, 384, 640, 768})
        attendus.push_back(g.LimiteCourbe.left() + d * g.LimiteCourbe.width() / 1024);
    ASSERT_EQ(ticks.size(), attendus.size());
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i], attendus[i], 1e-3) << i;
}

struct Grille : Dessin
{
    void SetUp() override
    {
        Dessin::SetUp();
        avant = ReglagesGraphe.CouleurGrille;
        ReglagesGraphe.CouleurGrille = 0xFF808080;
    }
    void TearDown() override
    {
        ReglagesGraphe.CouleurGrille = avant;
        Dessin::TearDown();
    }
    TAlphaColor avant = 0;
};

TEST_F(Grille, SolidAndDottedLinesOnlyInTheFirstPass)
{
    Page(1);
    auto c = Points({-5, 5}, {-5, 5});
    c->trace = {trLigne};
    g.OptionGraphe = {OgQuadrillage, OgZeroGradue};
    Dessine();
    ASSERT_TRUE(g.GraduationZeroX && g.GraduationZeroY); // a second pass after the curves
    bool apresCourbe = false;
    int majeurs = 0, mineurs = 0, secondePasse = 0;
    for (const Tprimitive &p : rec.primitives) {
        if (p.genre == Tprimitive::Polyligne)
            apresCourbe = true;
        if (p.genre != Tprimitive::Ligne)
            continue;
        const bool majeur = p.couleur == 0xFF808080u && p.dash == TStrokeDash::Solid;
        const bool mineur = p.couleur == 0xFFE0E0E0u && p.dash == TStrokeDash::Dot && p.epaisseur == 1;
        if (apresCourbe)
            secondePasse += majeur || mineur;
        else {
            majeurs += majeur;
            mineurs += mineur;
        }
        EXPECT_TRUE(majeur || mineur || p.couleur == 0xFF000000u);
    }
    EXPECT_GT(majeurs, 4);
    EXPECT_GT(mineurs, 16);
    EXPECT_EQ(secondePasse, 0);
    // Without the grid, ticks are short black strokes.
    g.OptionGraphe = {};
    Dessine();
    for (const Tprimitive &l : De(Tprimitive::Ligne))
        EXPECT_EQ(l.couleur, 0xFF000000u);
}

// Grey lines whose light dotted ones are white: drawn over a solid line, a dotted one would
// cut it into dots where they cross. Every solid line of the grid comes after every dotted
// one, on linear and logarithmic axes, and the X axis line after both.
TEST_F(Grille, TheSolidLinesLieOverTheDottedOnes)
{
    ReglagesGraphe.CouleurGrille = 0xFFC0C0C0;
    Page(1);
    Points({0.05, 0.95}, {3, 450})->trace = {trLigne};
    for (const Tgraduation y : {gLin, gLog}) {
        SCOPED_TRACE(int(y));
        g.monde[1].Graduation = y;
        g.OptionGraphe = {OgQuadrillage};
        Dessine();
        int dernierPointille = -1, premierPlein = int(rec.primitives.size()), dernierPlein = -1, axeX = -1;
        for (int i = 0; i < int(rec.primitives.size()); ++i) {
            const Tprimitive &p = rec.primitives[std::size_t(i)];
            if (p.genre == Tprimitive::Polyligne || p.genre == Tprimitive::Lignes)
                break; // the curve: the axes are done
            if (p.genre != Tprimitive::Ligne)
                continue;
            if (p.dash == TStrokeDash::Dot && p.couleur == EclaircitCouleur(0xFFC0C0C0))
                dernierPointille = i;
            else if (p.dash == TStrokeDash::Solid && p.couleur == 0xFFC0C0C0) {
                premierPlein = std::min(premierPlein, i);
                dernierPlein = i;
            } else if (p.couleur == 0xFF000000u && proche(p.p1.y(), g.LimiteCourbe.bottom()) && proche(p.p2.y(), p.p1.y()))
                axeX = i;
        }
        ASSERT_GE(dernierPointille, 0);
        ASSERT_GE(dernierPlein, 0);
        EXPECT_LT(dernierPointille, premierPlein);
        EXPECT_GT(axeX, dernierPlein);
        Image(y == gLin ? QStringLiteral("grille_lin") : QStringLiteral("grille_log"));
    }
}

// Log X from 3 to 450·10^k: 3, 5 or 7 decades.
struct LogX : Grille
{
    int grilleMineure = 0, grilleMajeure = 0, courts = 0;
    QStringList labels;
    void trace(double maxi)
    {
        const CodeGrandeur f = Exp("f", "Hz"), a = Exp("A", "V");
        Tpage &p = Page(2);
        Remplit(p, f, [maxi](int i) { return i == 0 ? 3 : maxi; });
        Remplit(p, a, [](int i) { return double(i); });
        Courbe(f, a);
        g.monde[0].Graduation = gLog;
        g.OptionGraphe = {OgQuadrillage};
        Dessine();
        const float y = float(g.LimiteCourbe.bottom());
        for (const Tprimitive &l : De(Tprimitive::Ligne)) {
            if (!verticale(l))
                continue;
            grilleMineure += l.couleur == 0xFFE0E0E0u;
            grilleMajeure += l.couleur == 0xFF808080u;
            courts += float(l.p1.y()) == y && std::fabs(l.p2.y() - y - 1.6) < 1e-3;
        }
        for (const Tprimitive &t : De(Tprimitive::Texte))
            if (t.alH == TTextAlign::Center)
                labels << t.texte;
    }
};

TEST_F(LogX, ThreeDecadesGridAllOfTwoToNine)
{
    trace(450); // 4..9, 20..90, 200..400
    Image("log3");
    EXPECT_EQ(grilleMineure, 6 + 8 + 3);
    EXPECT_EQ(grilleMajeure, 2);
    EXPECT_EQ(courts, 0);
    EXPECT_TRUE(labels.contains(QStringLiteral("10")));
    EXPECT_TRUE(labels.contains(QStringLiteral("20")));
    EXPECT_TRUE(labels.contains(QStringLiteral("30")));
}

TEST_F(LogX, FiveDecadesGridTwoFourAndEight)
{
    trace(45000);
    Image("log5");
    EXPECT_EQ(grilleMineure, 2 + 3 * 3 + 2);
    EXPECT_EQ(courts, 4 + 3 * 5 + 1);
    EXPECT_EQ(grilleMajeure, 4);
    EXPECT_TRUE(labels.contains(QStringLiteral("20")));
    EXPECT_FALSE(labels.contains(QStringLiteral("30")));
}

TEST_F(LogX, SevenDecadesShortTicksOnly)
{
    trace(4.5e6);
    EXPECT_EQ(grilleMineure, 0);
    EXPECT_EQ(courts, 6 + 5 * 8 + 3);
    EXPECT_EQ(grilleMajeure, 6);
    EXPECT_FALSE(labels.contains(QStringLiteral("20")));
    EXPECT_TRUE(labels.contains(QStringLiteral("1·10³")));
}

TEST_F(Dessin, LogAxisWithoutFiniteLimitsIsImpossible)
{
    Page(1);
    Points({1, 1000}, {1, 2});
    g.monde[0].Graduation = gLog;
    Dessine();
    AxeLogImpossible = false;
    g.monde[0].mini = -1e300;
    g.canvas = &rec;
    g.DrawAxis(true);
    g.canvas = nullptr;
    EXPECT_TRUE(AxeLogImpossible);
    AxeLogImpossible = false;
}

TEST_F(Dessin, World2OnTheRightWithLabelsLeftAligned)
{
    const CodeGrandeur t = Exp("t", "s"), u = Exp("u", "V"), i = Exp("i", "A");
    Tpage &p = Page(5);
    Remplit(p, t, [](int k) { return double(k); });
    Remplit(p, u, [](int k) { return 2.0 * k; });
    Remplit(p, i, [](int k) { return -0.1 * k; });
    Courbe(t, u, 1)->Couleur = 0xFF0000FF;
    Courbe(t, i, 2)->Couleur = 0xFFFF0000;
    Dessine();
    const double droite = g.LimiteCourbe.right();
    int labels2 = 0;
    for (const Tprimitive &tx : De(Tprimitive::Texte))
        if (tx.couleur == 0xFFFF0000u && tx.alV == TTextAlign::Center) {
            ++labels2;
            EXPECT_EQ(tx.alH, TTextAlign::Leading);
            EXPECT_NEAR(tx.ancre.x(), droite + 2.5 * g.Marge, 1e-4);
        }
    EXPECT_GE(labels2, 3);
    bool axe = false;
    for (const Tprimitive &l : De(Tprimitive::Ligne)) {
        if (l.couleur != 0xFFFF0000u)
            continue;
        axe = axe || (proche(l.p1.x(), droite) && proche(l.p2.x(), droite) && verticale(l));
        if (l.p1.y() == l.p2.y() && proche(l.p1.x(), droite) && !proche(l.p2.x(), droite)) {
            EXPECT_GT(l.p2.x(), droite); // ticks outwards
        }
    }
    EXPECT_TRUE(axe);
    const auto titres = De(Tprimitive::TexteVertical);
    ASSERT_EQ(titres.size(), 2u);
    EXPECT_EQ(titres[1].texte, QStringLiteral("i/A"));
    EXPECT_NEAR(titres[1].ancre.x(), 800 - 16 - 3.2, 1e-4);
}

// An axis whose quantity is in a unit with a power of ten of its own, typed in either form
// or computed from grams and centimetres: its labels take the prefix, as the values do
// (Ec/mJ with labels up to 5.9, never Ec/10³ 10⁻⁷ J nor Ec/10⁻⁴ J).
TEST_F(Dessin, AnAxisInAUnitWithAPowerOfTenTakesAPrefix)
{
    const CodeGrandeur t = Exp("t", "s");
    const CodeGrandeur tapee = Exp("Ec", "10^-7 J"), exposant = Exp("E", "10⁻⁷ J"), calculee = Exp("W");
    Tgrandeur &w = *grandeurs[calculee];
    w.Dimension = {2, 1, -2, 0, 0, 0, 0};
    w.puissance = -7;
    Tpage &p = Page(7);
    Remplit(p, t, [](int k) { return double(k); });
    for (const CodeGrandeur c : {tapee, exposant, calculee}) {
        Remplit(p, c, [](int k) { return 9797.0 * k; });
        g.Reset();
        Courbe(t, c, 1);
        Dessine();
        const auto titres = De(Tprimitive::TexteVertical);
        ASSERT_EQ(titres.size(), 1u);
        EXPECT_EQ(titres[0].texte, grandeurs[c]->nom + QStringLiteral("/mJ"));
        double plusGrand = 0;
        for (const Tprimitive &tx : De(Tprimitive::Texte))
            if (tx.alV == TTextAlign::Center)
                plusGrand = std::max(plusGrand, tx.texte.toDouble());
        EXPECT_GT(plusGrand, 4);
        EXPECT_LT(plusGrand, 7);
        Image(QStringLiteral("axe_") + grandeurs[c]->nom); // kept in $MESURIEL_PNG to look at
    }
    // In decibels the labels are levels: no unit's prefix divides them.
    g.Reset();
    Courbe(t, tapee, 1);
    g.monde[1].Graduation = gdB;
    Dessine();
    EXPECT_EQ(g.monde[1].exposant, 1);
}

// An axis writes its quantity's unit with the power the values window heads its column with:
// p computed from grams and centimetres per second (10⁻⁵ m.kg.s⁻¹, which no prefix writes) up
// to 3025 reads p/10⁻⁵ m.kg.s⁻¹ (never p/10⁻² m.kg.s⁻¹ beside the grid's 3025); a time in
// hours up to 0.5 reads t/h with labels in hours (never t/mh).
TEST_F(Dessin, AnAxisWritesTheUnitAsTheGridHeadsIt)
{
    const CodeGrandeur t = Exp("t", "s");
    const CodeGrandeur q = Exp("p"), h = Exp("th", "h");
    Tgrandeur &quantite = *grandeurs[q];
    quantite.Dimension = {1, 1, -1, 0, 0, 0, 0};
    quantite.puissance = -5;
    Tpage &page = Page(7);
    Remplit(page, t, [](int k) { return double(k); });
    Remplit(page, q, [](int k) { return 504.0 * k; });
    Remplit(page, h, [](int k) { return 0.08 * k; });
    const struct
    {
        CodeGrandeur code;
        const char16_t *titre;
    } cas[] = {{q, u"p/10⁻⁵ m.kg.s⁻¹"}, {h, u"th/h"}};
    for (const auto &c : cas) {
        g.Reset();
        Courbe(t, c.code, 1);
        Dessine();
        const auto titres = De(Tprimitive::TexteVertical);
        ASSERT_EQ(titres.size(), 1u);
        EXPECT_EQ(titres[0].texte, QString::fromUtf16(c.titre));
        EXPECT_EQ(g.monde[1].exposant, 1);
        // The grid's heading for the same largest value.
        Tunite entete(*grandeurs[c.code]);
        const double plusGrand = c.code == q ? 3024.0 : 0.48;
        EXPECT_EQ(u'/' + entete.NomAff(entete.PuissanceValeur(plusGrand, 0)), titres[0].texte.mid(titres[0].texte.indexOf(u'/')));
    }
}

TEST_F(Dessin, HugeValuesOverATinyRangeDrawAndReturn)
{
    TVecteur x, y;
    for (int i = 0; i <= 10; ++i) {
        x.push_back(1.7e9 + i * 1e-7);
        y.push_back(1.7e9 + i * 1e-7);
    }
    Page(1);
    auto c = Points(x, y);
    c->trace = {trLigne, trPoint};
    g.OptionGraphe = {OgQuadrillage};
    Dessine();
    EXPECT_TRUE(g.grapheOK);
    EXPECT_LT(rec.primitives.size(), 2000u);
}

// Each extreme range painted with its grid, as data and on both axes, linear and (positive
// values) logarithmic: the painting returns, each point is a red square inside the curve
// area, the graduations stay few.
TEST_F(Dessin, ExtremeRangesPaintTheirPoints)
{
    Page(1);
    for (const Extreme &e : extremes)
        for (const int cas : {0, 1, 2}) {
            const bool zero = cas == 1, log = cas == 2;
            if (log && e.v[0] <= 0)
                continue;
            SCOPED_TRACE(std::string(e.nom) + (log ? " log" : zero ? " avec zero" : " sans zero"));
            g.Reset();
            auto c = Points(e.v, e.v);
            c->Motif = mCarrePlein;
            c->Couleur = 0xFFFF0000;
            g.OptionGraphe = {OgQuadrillage};
            for (TindiceMonde m : {0, 1}) {
                g.monde[m].Graduation = log ? gLog : gLin;
                g.monde[m].zeroInclus = zero;
            }
            g.useDefaut = g.useDefautX = e.plage;
            if (e.plage) {
                g.monde[0].SetMinMaxDefaut(e.v[0], e.v[1]);
                g.monde[1].SetMinMaxDefaut(e.v[0], e.v[1]);
            }
            Dessine();
            ASSERT_TRUE(g.grapheOK);
            std::vector<QPointF> points;
            for (const Tprimitive &p : De(Tprimitive::RectanglePlein))
                if (p.couleur == 0xFFFF0000u)
                    points.push_back(p.rect.center());
            ASSERT_EQ(points.size(), e.v.size());
            const QRectF C = g.LimiteCourbe.adjusted(-1, -1, 1, 1);
            for (const QPointF &P : points)
                EXPECT_TRUE(C.contains(P)) << P.x() << ' ' << P.y();
            EXPECT_LT(rec.primitives.size(), 1000u);
        }
    g.Reset();
    g.useDefautX = false;
    g.monde[0].Graduation = g.monde[1].Graduation = gLin;
    g.monde[0].zeroInclus = false; // the narrow range alone
    auto c = Points({1e18, 1e18 + 256, 1e18 + 1024}, {-1e308, 0, 1e308});
    c->Motif = mCarrePlein;
    c->Couleur = 0xFFFF0000;
    g.OptionGraphe = {OgQuadrillage};
    Image(QStringLiteral("extremes"));
}

// The Y labels of each side and the X labels, in drawing order.
struct Etiquettes
{
    std::vector<Tprimitive> gauche, droite, x;
};

Etiquettes etiquettes(const std::vector<Tprimitive> &textes)
{
    Etiquettes e;
    for (const Tprimitive &t : textes) {
        if (t.alV == TTextAlign::Center && t.alH == TTextAlign::Trailing)
            e.gauche.push_back(t);
        else if (t.alV == TTextAlign::Center && t.alH == TTextAlign::Leading)
            e.droite.push_back(t);
        else if (t.alH == TTextAlign::Center && t.alV == TTextAlign::Leading)
            e.x.push_back(t);
    }
    return e;
}

// Log axes near 1e23 label "700·10²¹": on the first painting of the graph too, room is kept
// for the widest label on each side, between the axis and the title beyond it.
TEST_F(Dessin, WideLogLabelsGetTheirRoom)
{
    const CodeGrandeur x = Exp("x", "s"), n = Exp("N"), m = Exp("M");
    Tpage &p = Page(5);
    Remplit(p, x, [](int i) { return double(i); });
    Remplit(p, n, [](int i) { return 1e23 * (1 + 1.7 * i); });
    Remplit(p, m, [](int i) { return 1e23 * (1 + 1.7 * i); });
    Courbe(x, n);
    Courbe(x, m, 2);
    g.monde[1].Graduation = g.monde[2].Graduation = gLog;
    Dessine();
    const Etiquettes e = etiquettes(De(Tprimitive::Texte));
    ASSERT_GE(e.gauche.size(), 3u);
    ASSERT_EQ(e.droite.size(), e.gauche.size());
    EXPECT_TRUE(std::any_of(e.gauche.begin(), e.gauche.end(),
                            [](const Tprimitive &t) { return t.texte == QStringLiteral("700·10²¹"); }));
    const QRectF &F = g.LimiteFenetre;
    for (const Tprimitive &t : e.gauche) {
        EXPECT_GE(t.rect.left(), F.left() + g.HautCarac) << t.texte.toStdString(); // the title's column
        EXPECT_LT(t.rect.right(), g.LimiteCourbe.left()) << t.texte.toStdString();
    }
    for (const Tprimitive &t : e.droite) {
        EXPECT_LE(t.rect.right(), F.right() - g.Marge - g.HautCarac + 1e-3) << t.texte.toStdString();
        EXPECT_GT(t.rect.left(), g.LimiteCourbe.right()) << t.texte.toStdString();
    }
    Image(QStringLiteral("etiquettesLog"));
}

// Quantities nearly constant near 1.2345e17 on both axes: every label differs from its
// neighbours, and the longer Y labels this takes get their room on the first painting.
TEST_F(Dessin, NarrowRangeFarFromZeroLabelsDifferAndFit)
{
    const CodeGrandeur x = Exp("x", "s"), n = Exp("N");
    Tpage &p = Page(5);
    Remplit(p, x, [](int i) { return 1.2345e17 + i * 1e12; });
    Remplit(p, n, [](int i) { return 1.2345e17 + i * 1e12; });
    Courbe(x, n);
    g.monde[0].zeroInclus = g.monde[1].zeroInclus = false;
    Dessine(500, 400); // X labels of 8 characters every 50 pixels or so
    const Etiquettes e = etiquettes(De(Tprimitive::Texte));
    ASSERT_GE(e.gauche.size(), 5u);
    EXPECT_EQ(e.gauche.front().texte, QStringLiteral("123450"));
    EXPECT_EQ(e.gauche[1].texte, QStringLiteral("123450.5"));
    for (std::size_t i = 1; i < e.gauche.size(); ++i)
        EXPECT_NE(e.gauche[i].texte, e.gauche[i - 1].texte) << i;
    // Along X, where these labels are wider than their step, those that would overlap are left out.
    ASSERT_GE(e.x.size(), 3u);
    for (std::size_t i = 1; i < e.x.size(); ++i) {
        EXPECT_NE(e.x[i].texte, e.x[i - 1].texte) << i;
        EXPECT_GT(e.x[i].rect.left(), e.x[i - 1].rect.right()) << e.x[i].texte.toStdString();
    }
    for (const Tprimitive &t : e.gauche) {
        EXPECT_GE(t.rect.left(), g.LimiteFenetre.left() + g.HautCarac) << t.texte.toStdString();
        EXPECT_LT(t.rect.right(), g.LimiteCourbe.left()) << t.texte.toStdString();
    }
    Image(QStringLiteral("presqueConstante"));
}

TEST_F(Dessin, StackedWorldsEachWithItsGraduationAndSeparator)
{
    Page(1);
    Points({0, 10}, {0, 1}, 1);
    Points({0, 10}, {0, 50}, 2);
    Points({0, 10}, {-5, 5}, 3);
    g.OptionGraphe = {OgAnalyseurLogique};
    Image("empile");
    Dessine();
    // Separators under worlds 3 across the curve area.
    const QRectF &C = g.LimiteCourbe;
    bool separateur = false;
    for (const Tprimitive &l : De(Tprimitive::Ligne))
        separateur = separateur || (proche(l.p1, QPointF(C.left(), g.monde[3].courbeBottom)) &&
                                    proche(l.p2, QPointF(C.right(), g.monde[3].courbeBottom)));
    EXPECT_TRUE(separateur);
}

TEST_F(Dessin, PolarGridCirclesAboutThePole)
{
    TVecteur teta, r;
    for (int i = 0; i <= 36; ++i) {
        teta.push_back(i * M_PI / 18);
        r.push_back(2 + std::cos(i * M_PI / 18));
    }
    Page(1);
    auto c = Points(teta, r);
    c->trace = {trLigne};
    g.OptionGraphe = {OgPolaire, OgQuadrillage};
    Image("polaire");
    Dessine();
    const auto cercles = De(Tprimitive::Ellipse);
    ASSERT_GE(cercles.size(), 3u);
    const QPointF O(g.monde[0].pixel(0), g.monde[1].pixel(0));
    for (const Tprimitive &e : cercles) {
        EXPECT_NEAR(e.rect.center().x(), O.x(), 1e-3);
        EXPECT_NEAR(e.rect.center().y(), O.y(), 1e-3);
        EXPECT_NEAR(e.rect.width(), e.rect.height(), 1e-3);
    }
}

TEST_F(Dessin, PseudoThreeDDepthAxis)
{
    Page(1);
    Points({-1, 1}, {-1, 1});
    Points({-1, 1}, {-2, 2});
    Points({-1, 1}, {-3, 3});
    g.OptionGraphe = {OgPseudo3D};
    Dessine();
    const QPointF O(g.monde[0].affecte(0), g.monde[1].affecte(0));
    bool profondeur = false;
    for (const Tprimitive &l : De(Tprimitive::Ligne))
        profondeur = profondeur || (proche(l.p1, O) && proche(l.p2, O + QPointF(4, -4))); // 2 curves after the first, 2 px
    EXPECT_TRUE(profondeur);
}

} // namespace
