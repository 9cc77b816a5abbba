// Automatic scaling and layout of a graph.
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphker.h"
#include "graph/graphkerEchelle.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Echelle : ::testing::Test
{
    TgrapheMes g{nullptr};
    std::vector<TVecteurPartage> garde;
    void boite(double W, double H, float haut = 16, float larg = 8)
    {
        g.LimiteFenetre = QRectF(0, 0, W, H);
        g.HautCarac = haut;
        g.LargCarac = larg;
        g.Marge = haut / 5;
    }
    std::shared_ptr<TCourbe> courbe(TVecteur x, TVecteur y, int m = 1)
    {
        auto cx = std::make_shared<TVecteur>(std::move(x));
        auto cy = std::make_shared<TVecteur>(std::move(y));
        return g.AjouteCourbe(cx, cy, m, int(cx->size()), nullptr, nullptr, 1);
    }
    // Ranges given, world 0 defined: the scaling keeps them and only lays out.
    void plages(double x1, double x2, double y1, double y2)
    {
        g.monde[0].mini = x1;
        g.monde[0].maxi = x2;
        g.monde[1].mini = y1;
        g.monde[1].maxi = y2;
        g.monde[0].defini = g.monde[1].defini = true;
    }
};

TEST_F(Echelle, RoomForGraduationsIn300Pixels)
{
    courbe({0, 10}, {0, 10});
    const struct { float h; bool axe, grand; } cas[] = {{47, true, false}, {48, false, false}, {23, true, true},
                                                        {24, true, false}};
    for (auto c : cas) {
        boite(600, 300, c.h);
        g.monde[0].defini = false;
        g.ChercheMonde();
        EXPECT_EQ(g.avecAxeY, c.axe) << c.h;
        EXPECT_EQ(g.grandAxeY, c.grand) << c.h;
    }
    boite(600, 40);
    g.monde[0].defini = false;
    g.ChercheMonde();
    EXPECT_FALSE(g.grapheOK); // not taller than 20·k + 20
}

TEST_F(Echelle, RangesAndPixelMapsFromTheCurves)
{
    boite(600, 300);
    courbe({0, 5, 10}, {2, NAN, 10});
    g.ChercheMonde();
    ASSERT_TRUE(g.grapheOK);
    EXPECT_TRUE(g.monde[0].defini && g.monde[1].defini);
    EXPECT_FALSE(g.monde[2].defini);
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
    EXPECT_NEAR(x.a * x.mini + x.b, L.left(), 1e-9);
    EXPECT_NEAR(x.a * x.maxi + x.b, L.right(), 1e-9);
    EXPECT_NEAR(y.a * y.mini + y.b, L.bottom(), 1e-4);
    EXPECT_NEAR(y.a * y.maxi + y.b, L.top(), 1e-4);
    EXPECT_EQ(y.courbeTop, float(L.top()));
    EXPECT_EQ(y.deltaAxe, 0.5); // tick steps chosen
    EXPECT_FLOAT_EQ(g.mondeVecteur[1].Dimension, float(L.width() + L.height()));
}

TEST_F(Echelle, ModelCurvesScaleOnlyWhenAsked)
{
    boite(600, 300);
    courbe({0, 10}, {0, 10});
    auto modele = courbe({0, 10}, {0, 100});
    modele->IndexModele = 1;
    auto superpose = courbe({0, 10}, {0, 1000});
    superpose->IndexModele = -1;
    g.ChercheMonde();
    EXPECT_NEAR(g.monde[1].maxi, 10.4, 1e-12);
    g.OptionModele.inclut(OmEchelle);
    g.monde[0].defini = false;
    g.ChercheMonde();
    EXPECT_NEAR(g.monde[1].maxi, 104, 1e-12);
    superpose->CourbeExp = true;
    g.monde[0].defini = false;
    g.ChercheMonde();
    EXPECT_NEAR(g.monde[1].maxi, 1040, 1e-9);
}

TEST_F(Echelle, SmallMinimumSnapsToZero)
{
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
    g.OptionGraphe.inclut(OgZeroGradue);
    g.ChercheMonde();
    EXPECT_TRUE(g.GraduationZeroY);
    plages(0, 10, 2, 100);
    g.ChercheMonde();
    EXPECT_FALSE(g.GraduationZeroY);
}

TEST_F(Echelle, OrthonormalWidensXAboutItsCentre)
{
    boite(600, 300);
    plages(0, 10, 0, 10);
    g.OptionGraphe.inclut(OgOrthonorme);
    g.ChercheMonde();
    const Tmonde &x = g.monde[0], &y = g.monde[1];
    EXPECT_TRUE(x.Orthonorme);
    EXPECT_FALSE(y.Orthonorme);
    EXPECT_NEAR(x.a, -y.a, 1e-12);
    EXPECT_NEAR((x.miniOrtho + x.maxiOrtho) / 2, 5, 1e-9);
    EXPECT_LT(x.miniOrtho, -1);
    EXPECT_NEAR(x.a * 5 + x.b, (g.LimiteCourbe.left() + g.LimiteCourbe.right()) / 2, 1e-9);
    EXPECT_NEAR(x.a * x.miniOrtho + x.b, g.LimiteCourbe.left(), 1e-9);
    EXPECT_FALSE(g.verifierOrtho);
}

TEST_F(Echelle, StackedBandsGetTheirOwnWorlds)
{
    boite(600, 400);
    g.OptionGraphe.inclut(OgAnalyseurLogique);
    courbe({0, 10}, {0, 1}, 1);
    courbe({0, 10}, {0, 50}, 2);
    courbe({0, 10}, {-5, 5}, 3);
    g.ChercheMonde();
    ASSERT_TRUE(g.grapheOK);
    const double ecart = 16 + 3.2;
    const double bande = (g.LimiteCourbe.height()) / 3 - ecart;
    for (int m = 1; m <= 3; ++m) {
        const Tmonde &w = g.monde[m];
        EXPECT_NEAR(w.courbeTop, g.LimiteCourbe.top() + (m - 1) * bande + m * ecart, 1e-3) << m;
        EXPECT_NEAR(w.courbeBottom - w.courbeTop, bande, 1e-3) << m;
        EXPECT_NEAR(w.a * w.mini + w.b, w.courbeBottom, 1e-3);
    }
    EXPECT_NEAR(g.monde[2].maxi, 52, 1e-12);
    EXPECT_NEAR(g.monde[3].mini, -5.4, 1e-12);
    EXPECT_NEAR(g.monde[1].courbeBottom + ecart, g.monde[2].courbeTop, 1e-3);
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
    g.OptionGraphe.inclut(OgMemeZero);
    g.ChercheMonde();
    const Tmonde &w1 = g.monde[1], &w2 = g.monde[2];
    EXPECT_EQ(w1.b, w2.b);
    EXPECT_EQ(w1.b, std::nearbyint(w1.b));
    EXPECT_NEAR(w2.a * w2.mini + w2.b, w2.courbeBottom, 1e-9); // ranges fill the band
    EXPECT_NEAR(w1.a * w1.maxi + w1.b, w1.courbeTop, 1e-9);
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
        EXPECT_EQ(v.maxi, 6);
        EXPECT_EQ(v.echelle, 5);
        EXPECT_FALSE(g.mondeVecteur[2].defini);
        ASSERT_TRUE(c->valYder);
        EXPECT_EQ((*c->valYder)[3], -6);
        // Y has more pixels per unit than X here: ay is the reference.
        const Tmonde &x = g.monde[0], &y = g.monde[1];
        ASSERT_FALSE(-y.a > x.a);
        EXPECT_NEAR(v.ay, -v.Dimension * 0.06 / 6, 1e-9);
        EXPECT_NEAR(v.ax, v.ay * x.a / y.a, 1e-9);
    } // the document's lookup again: these columns have no quantities
    g.monde[0].defini = false;
    g.ChercheMonde();
    EXPECT_FALSE(c->trace.contient(trVitesse));
}

TEST_F(Echelle, VelocityVectorsOfAPageComeFromTheDocumentWithoutAHook)
{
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
    const CodeGrandeur vx = DeriveeGrandeur(*grandeurs[x], *grandeurs[t], true, true);
    const CodeGrandeur vy = DeriveeGrandeur(*grandeurs[y], *grandeurs[t], true, true);
    ASSERT_LT(vy, NbreGrandeurs);

    boite(600, 300);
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
    FinDocument();
}

} // namespace
