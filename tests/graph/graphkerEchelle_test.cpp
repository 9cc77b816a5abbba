// Automatic scaling and layout of a graph.
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphker.h"
#include "graph/graphkerEchelle.h"
#include "extremes.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Echelle : ::testing::Test
{
    TgrapheMes g{nullptr};
    std::vector<TVecteurPartage> garde;
    // Sets the window to W by H, the character size, and a margin of a fifth of the character
    // height: 16 / 5 = 3.2.
    static void boite(TgrapheMes &h, double W, double H, float haut = 16, float larg = 8)
    {
        h.LimiteFenetre = QRectF(0, 0, W, H);
        h.HautCarac = haut;
        h.LargCarac = larg;
        h.Marge = haut / 5;
    }
    void boite(double W, double H, float haut = 16, float larg = 8) { boite(g, W, H, haut, larg); }
    // Wraps both columns in shared vectors and adds a curve in world m with as many points as x
    // has, no quantities, on page 1.
    static std::shared_ptr<TCourbe> courbe(TgrapheMes &h, TVecteur x, TVecteur y, int m = 1)
    {
        auto cx = std::make_shared<TVecteur>(std::move(x));
        auto cy = std::make_shared<TVecteur>(std::move(y));
        return h.AjouteCourbe(cx, cy, m, int(cx->size()), nullptr, nullptr, 1);
    }
    std::shared_ptr<TCourbe> courbe(TVecteur x, TVecteur y, int m = 1) { return courbe(g, std::move(x), std::move(y), m); }
    // Ranges given, world 0 defined: the scaling keeps them and only lays out.
    void plages(double x1, double x2, double y1, double y2)
    {
        g.monde[0].mini = x1;
        g.monde[0].maxi = x2;
        g.monde[1].mini = y1;
        g.monde[1].maxi = y2;
        // Both worlds marked defined: ChercheMonde keeps these ranges, unless a test clears
        // monde[0].defini to make it search again.
        g.monde[0].defini = g.monde[1].defini = true;
    }
};

TEST_F(Echelle, RoomForGraduationsIn300Pixels)
{
    courbe({0, 10}, {0, 10});
    // In 300 pixels, a character height of 47 still leaves a Y axis and 48 removes it; 23 gives
    // the large Y axis and 24 the normal one.
    const struct { float h; bool axe, grand; } cas[] = {{47, true, false}, {48, false, false}, {23, true, true},
                                                        {24, true, false}};
    for (auto c : cas) {
        boite(600, 300, c.h);
        // Clearing world 0's flag makes each pass recompute from the curves instead of reusing the
        // last ranges.
        g.monde[0].defini = false;
        g.ChercheMonde();
        EXPECT_EQ(g.avecAxeY, c.axe) << c.h;
        EXPECT_EQ(g.grandAxeY, c.grand) << c.h;
    }
    // With 40 pixels and 16-pixel characters, no graph fits.
    boite(600, 40);
    g.monde[0].defini = false;
    g.ChercheMonde();
    EXPECT_FALSE(g.grapheOK); // not taller than 20·k + 20
}

TEST_F(Echelle, RangesAndPixelMapsFromTheCurves)
{
    boite(600, 300);
    // The NaN point is left out of the range, which comes from 2 and 10.
    courbe({0, 5, 10}, {2, NAN, 10});
    g.ChercheMonde();
    ASSERT_TRUE(g.grapheOK);
    EXPECT_TRUE(g.monde[0].defini && g.monde[1].defini);
    EXPECT_FALSE(g.monde[2].defini);
    // A margin of 1/25 of the range goes above: 0..10 gives 10 + 0.4; the minimum 2 comes out as
    // 0.
    EXPECT_NEAR(g.monde[1].maxi, 10.4, 1e-12);
    EXPECT_EQ(g.monde[1].mini, 0);
    EXPECT_EQ(g.monde[2].maxi, 1); // no data: an empty range from 0 becomes 0..1
    const QRectF &L = g.LimiteCourbe;
    // Left: margin + Y labels of world 1 (3 digits + 1)·8 + 16; bottom: margin + 2·16.
    EXPECT_NEAR(L.left(), 3.2 + 48, 1e-5);
    EXPECT_NEAR(L.right(), 600 - 3.2, 1e-5);
    EXPECT_NEAR(L.top(), 3.2, 1e-5);
    EXPECT_NEAR(L.bottom(), 300 - 3.2 - 32, 1e-5);
    const Tmonde &x = g.monde[0], &y = g.monde[1];
    EXPECT_NEAR(x.pixel(x.mini), L.left(), 1e-9);
    EXPECT_NEAR(x.pixel(x.maxi), L.right(), 1e-9);
    EXPECT_NEAR(y.pixel(y.mini), L.bottom(), 1e-4);
    EXPECT_NEAR(y.pixel(y.maxi), L.top(), 1e-4);
    // Y world 1's band is the whole curve area, so its top is the area's top.
    EXPECT_EQ(y.courbeTop, float(L.top()));
    EXPECT_EQ(y.deltaAxe, 0.5); // tick steps chosen
    // The vector world measures in the sum of the curve area's sides.
    EXPECT_FLOAT_EQ(g.mondeVecteur[1].Dimension, float(L.width() + L.height()));
}

TEST_F(Echelle, ModelCurvesScaleOnlyWhenAsked)
{
    boite(600, 300);
    courbe({0, 10}, {0, 10});
    // A model curve (IndexModele 1) is left out of the scaling until OmEchelle is set.
    auto modele = courbe({0, 10}, {0, 100});
    modele->IndexModele = 1;
    // A superposed curve (IndexModele −1) counts only once it is marked experimental.
    auto superpose = courbe({0, 10}, {0, 1000});
    superpose->IndexModele = -1;
    g.ChercheMonde();
    // Only the data curve sets the range: 10 + 0.4.
    EXPECT_NEAR(g.monde[1].maxi, 10.4, 1e-12);
    g.OptionModele.inclut(OmEchelle);
    g.monde[0].defini = false;
    g.ChercheMonde();
    // The model's 0..100 now sets it: 100 + 100 / 25 = 104.
    EXPECT_NEAR(g.monde[1].maxi, 104, 1e-12);
    superpose->CourbeExp = true;
    g.monde[0].defini = false;
    g.ChercheMonde();
    // The superposed 0..1000 gives 1000 + 40.
    EXPECT_NEAR(g.monde[1].maxi, 1040, 1e-9);
}

TEST_F(Echelle, SmallMinimumSnapsToZero)
{
    // With given ranges up to 100, a minimum of 0.9 is moved to 0, while 2 is kept.
    const struct { double mini, attendu; } cas[] = {{0.9, 0}, {2, 2}};
    for (auto c : cas) {
        boite(600, 300);
        plages(0, 10, c.mini, 100);
        g.ChercheMonde();
        EXPECT_EQ(g.monde[1].mini, c.attendu);
    }
    // Through the zero-graduation test: the X axis is drawn through y = 0.
    boite(600, 300);
    plages(0, 10, 0.9, 100);
    // With zero graduation, GraduationZeroY reports whether the Y range, once snapped, reaches 0.
    g.OptionGraphe.inclut(OgZeroGradue);
    g.ChercheMonde();
    EXPECT_TRUE(g.GraduationZeroY);
    plages(0, 10, 2, 100);
    g.ChercheMonde();
    EXPECT_FALSE(g.GraduationZeroY);
}

// In a 600 × 300 box, the orthonormal option gives X the same pixels per unit as Y, reversed in
// sign. X is widened symmetrically about its centre 5, past −1, and the Y range 0..10 is kept.
TEST_F(Echelle, OrthonormalWidensXAboutItsCentre)
{
    boite(600, 300);
    plages(0, 10, 0, 10);
    g.OptionGraphe.inclut(OgOrthonorme);
    g.ChercheMonde();
    const Tmonde &x = g.monde[0], &y = g.monde[1];
    EXPECT_TRUE(x.Orthonorme);
    EXPECT_FALSE(y.Orthonorme);
    // Y's scale is negative because pixel rows grow downwards.
    EXPECT_NEAR(x.a, -y.a, 1e-12);
    EXPECT_NEAR((x.miniOrtho + x.maxiOrtho) / 2, 5, 1e-9);
    EXPECT_LT(x.miniOrtho, -1);
    EXPECT_NEAR(x.pixel(5), (g.LimiteCourbe.left() + g.LimiteCourbe.right()) / 2, 1e-9);
    EXPECT_NEAR(x.pixel(x.miniOrtho), g.LimiteCourbe.left(), 1e-9);
    // The orthonormal check flag ends cleared after the search.
    EXPECT_FALSE(g.verifierOrtho);
}

TEST_F(Echelle, StackedBandsGetTheirOwnWorlds)
{
    boite(600, 400);
    // Logic-analyser mode stacks one band per Y world, top to bottom in world order.
    g.OptionGraphe.inclut(OgAnalyseurLogique);
    courbe({0, 10}, {0, 1}, 1);
    courbe({0, 10}, {0, 50}, 2);
    courbe({0, 10}, {-5, 5}, 3);
    g.ChercheMonde();
    ASSERT_TRUE(g.grapheOK);
    // The gap between bands is one character height plus the margin: 16 + 3.2 = 19.2. The bands
    // share what is left of the area's height equally.
    const double ecart = 16 + 3.2;
    const double bande = (g.LimiteCourbe.height()) / 3 - ecart;
    for (int m = 1; m <= 3; ++m) {
        const Tmonde &w = g.monde[m];
        EXPECT_NEAR(w.courbeTop, g.LimiteCourbe.top() + (m - 1) * bande + m * ecart, 1e-3) << m;
        EXPECT_NEAR(w.courbeBottom - w.courbeTop, bande, 1e-3) << m;
        EXPECT_NEAR(w.pixel(w.mini), w.courbeBottom, 1e-3);
    }
    // Each band gets its own range: 0..50 plus 50 / 25 gives 52, and −5..5 less 10 / 25 gives
    // −5.4.
    EXPECT_NEAR(g.monde[2].maxi, 52, 1e-12);
    EXPECT_NEAR(g.monde[3].mini, -5.4, 1e-12);
    EXPECT_NEAR(g.monde[1].courbeBottom + ecart, g.monde[2].courbeTop, 1e-3);
    // With OgMemeEchelle the stacked worlds take shared limits, so world 1 reaches world 2's
    // maximum and world 3 world 2's minimum.
    g.OptionGraphe.inclut(OgMemeEchelle);
    g.monde[0].defini = false;
    g.ChercheMonde();
    EXPECT_EQ(g.monde[1].maxi, g.monde[2].maxi);
    EXPECT_EQ(g.monde[3].mini, g.monde[2].mini);
}

TEST_F(Echelle, CommonZero)
{
    boite(600, 300);
    courbe({0, 10}, {-5, 10}, 1);
    courbe({0, 10}, {0, 100}, 2);
    // With OgMemeZero both Y worlds put 0 on the same pixel row, a whole pixel. The ranges are
    // widened so each still fills its band and contains its data.
    g.OptionGraphe.inclut(OgMemeZero);
    g.ChercheMonde();
    const Tmonde &w1 = g.monde[1], &w2 = g.monde[2];
    EXPECT_EQ(w1.pixel(0), w2.pixel(0));
    EXPECT_EQ(w1.pixel(0), std::nearbyint(w1.pixel(0)));
    EXPECT_NEAR(w2.pixel(w2.mini), w2.courbeBottom, 1e-9); // ranges fill the band
    EXPECT_NEAR(w1.pixel(w1.maxi), w1.courbeTop, 1e-9);
    EXPECT_LE(w1.mini, -5);
    EXPECT_GE(w2.maxi, 100);
}

TEST_F(Echelle, VectorsLoseTheirTraceWhenColumnsAreMissing)
{
    boite(600, 300);
    auto c = courbe({0, 1, 2, 3}, {0, 1, 4, 9});
    c->trace.inclut(trVitesse);
    c->trace.inclut(trAcceleration);
    {
        // The guard replaces the derived-column lookup for its scope. Answering false for
        // acceleration (vitesse false) makes ChercheMonde drop that trace and keep velocity.
        const TgardeChercheColonnesDerivees colonnes([](const TCourbe &, bool vitesse, TcolonnesDerivees &cols) {
            if (!vitesse)
                return false;
            cols.x = std::make_shared<TVecteur>(TVecteur{1, 1, 1, 1});
            cols.y = std::make_shared<TVecteur>(TVecteur{0, 2, 4, -6});
            return true;
        });
        g.ChercheMonde();
        EXPECT_TRUE(c->trace.contient(trVitesse));
        EXPECT_FALSE(c->trace.contient(trAcceleration));
        const TmondeVecteur &v = g.mondeVecteur[1];
        EXPECT_TRUE(v.defini);
        // The vector world's maximum is the largest component in absolute value, |−6| = 6.
        EXPECT_EQ(v.maxi, 6);
        EXPECT_EQ(v.echelle, 5);
        EXPECT_FALSE(g.mondeVecteur[2].defini);
        ASSERT_TRUE(c->valYder);
        EXPECT_EQ((*c->valYder)[3], -6);
        // Y has more pixels per unit than X here: ay is the reference.
        const Tmonde &x = g.monde[0], &y = g.monde[1];
        ASSERT_FALSE(-y.a > x.a);
        // Y has more pixels per unit, so the longest vector (6) spans 6% of the vector world's
        // Dimension along Y. X takes the same length per unit scaled by x.a / y.a.
        EXPECT_NEAR(v.ay, -v.Dimension * 0.06 / 6, 1e-9);
        EXPECT_NEAR(v.ax, v.ay * x.a / y.a, 1e-9);
    } // the document's lookup again: these columns have no quantities
    // Out of the guard's scope, the document lookup finds no quantities for these columns and
    // removes velocity too.
    g.monde[0].defini = false;
    g.ChercheMonde();
    EXPECT_FALSE(c->trace.contient(trVitesse));
}

TEST_F(Echelle, VelocityVectorsOfAPageComeFromTheDocumentWithoutAHook)
{
    // A whole document is built: t, x and y as experimental variables, then a page of 7 points
    // with x = 3t + 1 and y = −2t.
    DebutDocument();
    const CodeGrandeur t = AjouteExperimentale(QStringLiteral("t"), Variable);
    const CodeGrandeur x = AjouteExperimentale(QStringLiteral("x"), Variable);
    const CodeGrandeur y = AjouteExperimentale(QStringLiteral("y"), Variable);
    ASSERT_TRUE(NouvellePage());
    Tpage &p = *pages[pageCourante];
    p.SetNmes(7);
    for (int i = 0; i < 7; ++i) {
        (*p.ValeurVar[t])[i] = 0.5 * i;
        (*p.ValeurVar[x])[i] = 3 * (0.5 * i) + 1; // vx = 3
        (*p.ValeurVar[y])[i] = -2 * (0.5 * i);    // vy = -2
    }
    // Derived quantities vx and vy, which the page fills from its own columns; the assertion
    // checks vy got a valid code.
    const CodeGrandeur vx = DeriveeGrandeur(*grandeurs[x], *grandeurs[t], true, true);
    const CodeGrandeur vy = DeriveeGrandeur(*grandeurs[y], *grandeurs[t], true, true);
    ASSERT_LT(vy, NbreGrandeurs);

    boite(600, 300);
    // Unlike the fixture's curves, this one names its quantities and page, which lets the document
    // supply the derivative columns.
    auto c = g.AjouteCourbe(p.ValeurVar[x], p.ValeurVar[y], 1, 7, grandeurs[x], grandeurs[y], pageCourante);
    c->trace.inclut(trVitesse);
    c->trace.inclut(trAcceleration); // no acceleration quantity: those vectors go
    g.ChercheMonde();
    EXPECT_TRUE(c->trace.contient(trVitesse));
    EXPECT_FALSE(c->trace.contient(trAcceleration));
    EXPECT_EQ(c->varDer[1], grandeurs[vx]);
    EXPECT_EQ(c->valXder.get(), p.ValeurVar[vx].get()); // the page's columns, not copies
    EXPECT_EQ(c->valYder.get(), p.ValeurVar[vy].get());
    EXPECT_NEAR((*c->valXder)[3], 3, 1e-12);
    EXPECT_NEAR((*c->valYder)[3], -2, 1e-12);
    EXPECT_TRUE(g.mondeVecteur[1].defini);
    // Closes the document so later tests start without it.
    FinDocument();
}


// Degenerate and extreme ranges, on both axes, zero included or not, linear and (for
// positive values) logarithmic: every finite point inside the curve area, finite maps that
// bring a pixel back to its value within half a pixel, graduations that end within the
// rule's count (fewer than 10 labelled steps over the range, plus the first tick).
void verifieMonde(const TgrapheMes &g, TindiceMonde m, const TVecteur &v, const std::string &cas)
{
    // Each check runs on one world: X uses the curve area's width, Y its band.
    const Tmonde &w = g.monde[m];
    SCOPED_TRACE(cas + (m == 0 ? " X" : " Y"));
    ASSERT_TRUE(std::isfinite(w.a) && w.a != 0 && std::isfinite(w.b) && std::isfinite(w.origine));
    const QRectF &C = g.LimiteCourbe;
    const double bas = m == 0 ? C.left() : w.courbeTop, haut = m == 0 ? C.right() : w.courbeBottom;
    TVecteur valeurs = v;
    // Under log graduation the world runs in decades, so the data is compared as log10.
    for (double &x : valeurs)
        if (w.Graduation == gLog)
            x = std::log10(x);
    // The world's own limits must map inside the area too.
    valeurs.push_back(w.mini);
    valeurs.push_back(w.maxi);
    for (double x : valeurs) {
        EXPECT_GE(w.pixel(x), bas - 1e-6) << x;
        EXPECT_LE(w.pixel(x), haut + 1e-6) << x;
        QPointF P; // through the pixels handed to the canvas, single precision
        // Round trip through the single-precision pixel and back. The error times a (pixels per
        // unit) must be at most half a pixel.
        g.WindowXY(x, x, m, P);
        double xr, yr;
        g.MondeXY(P, m, xr, yr);
        EXPECT_LE(std::fabs(((m == 0 ? xr : yr) - x) * w.a), 0.5) << x;
    }
    if (w.Graduation == gLin) {
        EXPECT_LE(w.nombreTicks(w.maxi), 10 * w.Nticks + 1);
        EXPECT_GE(w.nombreTicks(w.maxi), 2); // something to graduate
    } else {
        // For log, the span in whole decades is bounded by 700.
        EXPECT_LE(std::ceil(w.maxi) - std::floor(w.mini), 700); // decades
    }
}

// Every extreme set runs linear and logarithmic, with and without zero; log is skipped when the
// first value is not positive.
TEST_F(Echelle, ExtremeRangesStayWithinTheCurveArea)
{
    for (const Extreme &e : extremes)
        for (const Tgraduation grad : {gLin, gLog})
            for (const bool zero : {false, true}) {
                if (grad == gLog && e.v[0] <= 0)
                    continue;
                TgrapheMes h(nullptr);
                boite(h, 600, 400);
                h.monde[0].minInt = -600 / 16.0f; // as the painting sets them
                h.monde[0].maxInt = 600 + 600 / 16.0f;
                h.monde[1].minInt = -400;
                h.monde[1].maxInt = 800;
                courbe(h, e.v, e.v);
                for (TindiceMonde m : {0, 1}) {
                    h.monde[m].Graduation = grad;
                    h.monde[m].zeroInclus = zero;
                }
                // Sets that carry a range hand it to both axes as the default limits instead of
                // letting the data decide.
                if (e.plage) {
                    h.useDefaut = h.useDefautX = true;
                    h.monde[0].SetMinMaxDefaut(e.v[0], e.v[1]);
                    h.monde[1].SetMinMaxDefaut(e.v[0], e.v[1]);
                }
                h.ChercheMonde();
                const std::string cas =
                    std::string(e.nom) + (grad == gLog ? " log" : "") + (zero ? " avec zero" : " sans zero");
                ASSERT_TRUE(h.grapheOK) << cas;
                verifieMonde(h, 0, e.v, cas);
                verifieMonde(h, 1, e.v, cas);
            }
}

// The worlds these ranges get (margins of 1/25, a constant widened by 1 or by a billionth
// of itself, nothing snapped to 0 that would hide a point).
TEST_F(Echelle, ExtremeRangesGetTheirWorlds)
{
    struct Attendu
    {
        TVecteur v;
        bool plage;
        double mini, maxi;
    };
    // −0.005 alone is widened by 1. 1e17, the single point 6.02214076e23 and 1e300 are widened by
    // a billionth of themselves. ±1e308 takes 2e308 / 25 on each side, giving ±1.08e308. The last
    // pair, whose range is just under the largest double, takes 1/25 of it each way.
    const Attendu cas[] = {
        {{-0.005, -0.005}, false, -0.005, 0.995},
        {{-0.001, 5}, true, -0.001, 5},
        {{1e17, 1e17}, false, 1e17, 1.000000001e17},
        {{6.02214076e23}, false, 6.02214076e23, 6.0221407660221406e23},
        {{1e300, 1e300}, true, 1e300, 1.000000001e300},
        {{-1e308, 1e308}, false, -1.08e308, 1.08e308},
        {{-1.3978525972144052e308, 3.9859703296489092e307}, false, -1.4697105824215771e308, 4.704550181720628e307},
    };
    for (const Attendu &c : cas) {
        TgrapheMes h(nullptr);
        boite(h, 600, 400);
        h.AjouteCourbe(std::make_shared<TVecteur>(TVecteur{0, 1}), std::make_shared<TVecteur>(c.v), 1,
                       int(c.v.size()), nullptr, nullptr, 1);
        // Zero not forced in, so −0.001..5 keeps −0.001 and the large values keep their own
        // minimum.
        h.monde[1].zeroInclus = false;
        if (c.plage) {
            h.useDefaut = true;
            h.monde[1].SetMinMaxDefaut(c.v[0], c.v[1]);
        }
        h.ChercheMonde();
        EXPECT_DOUBLE_EQ(h.monde[1].mini, c.mini) << c.v[0];
        EXPECT_DOUBLE_EQ(h.monde[1].maxi, c.maxi) << c.v[0];
    }
    // A narrow range far from zero fills the curve area: 364.8 (bottom) to 3.2 (top).
    TgrapheMes h(nullptr);
    boite(h, 600, 400);
    // 1e18 and 1e18 + 1024 are distinct doubles (the step at 1e18 is 128).
    courbe(h, {0, 1}, {1e18, 1e18 + 1024});
    h.monde[1].zeroInclus = false;
    h.monde[1].maxInt = 400;
    h.ChercheMonde();
    // The bottom is 400 − 3.2 − 32 = 364.8 and the top is 3.2, so the 1024-wide range fills the
    // whole area.
    EXPECT_NEAR(h.monde[1].pixel(1e18), 364.8, 1e-4);
    EXPECT_NEAR(h.monde[1].pixel(1e18 + 1024), 3.2, 1e-4);
    // The midpoint value lands halfway between them, at 184.
    EXPECT_NEAR(h.WindowY(1e18 + 512, 1), (364.8 + 3.2) / 2, 1e-4);
}

} // namespace
