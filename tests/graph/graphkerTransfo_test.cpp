// World transforms, zooms and scale changes; the QPainter smoke test through WindowRT.
#include "graph/graphker.h"
#include "graph/graphkerFormes.h"
#include "graph/graphkerPainter.h"
#include "numerics/fmath.h"
#include "numerics/uniteker.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// X 0..10 on pixels 50..550, Y 0..10 on pixels 310..10.
struct Transfo : ::testing::Test
{
    TgrapheMes g{nullptr};
    void SetUp() override
    {
        g.LimiteCourbe = QRectF(QPointF(50, 10), QPointF(550, 310));
        carte(0, 0, 10);
        carte(1, 0, 10);
        g.monde[1].defini = true;
    }
    void carte(int m, double mini, double maxi)
    {
        Tmonde &w = g.monde[m];
        w.mini = mini;
        w.maxi = maxi;
        if (m == 0) {
            w.a = g.LimiteCourbe.width() / (maxi - mini);
            w.b = g.LimiteCourbe.left() - mini * w.a;
        } else {
            w.a = -g.LimiteCourbe.height() / (maxi - mini);
            w.b = g.LimiteCourbe.bottom() - mini * w.a;
        }
        w.minInt = -1000;
        w.maxInt = 2000;
    }
    // The selection rectangle, as the zoom tool leaves it.
    void selectionne(double x, double y, double w, double h)
    {
        g.Selection->Position = QPointF(x, y);
        g.Selection->Width = float(w);
        g.Selection->Height = float(h);
    }
};

TEST_F(Transfo, WindowRTOfMissingValues)
{
    QPointF P;
    g.WindowRT(5, 5, 1, P);
    EXPECT_EQ(P, QPointF(300, 160));
    g.WindowRT(5, NAN, 1, P);
    EXPECT_EQ(P, QPointF(300, -1));
    g.OptionGraphe.inclut(OgPolaire);
    carte(0, -10, 10);
    carte(1, -10, 10);
    g.WindowRT(1.2, NAN, 1, P); // a missing radius is the pole
    EXPECT_EQ(P, QPointF(300, 160));
    g.WindowRT(M_PI / 2, 10, 1, P);
    EXPECT_NEAR(P.x(), 300, 1e-3);
    EXPECT_NEAR(P.y(), 10, 1e-3);
    AngleEnDegre = true;
    g.WindowRT(180, 10, 1, P);
    EXPECT_NEAR(P.x(), 50, 1e-3);
    double x, y;
    g.MondeRT(QPointF(300, 10), 1, x, y); // back in degrees
    EXPECT_NEAR(x, 90, 1e-9);
    EXPECT_NEAR(y, 10, 1e-9);
    AngleEnDegre = false;
}

TEST_F(Transfo, LogAndDecibelWorlds)
{
    g.monde[0].Graduation = gLog;
    carte(0, 0, 2); // 1..100
    g.monde[1].Graduation = gdB;
    carte(1, -120, 0);
    QPointF P;
    g.WindowRT(10, 1e-3, 1, P);
    EXPECT_NEAR(P.x(), 300, 1e-3);
    EXPECT_NEAR(P.y(), 10 + 300 * 60.0 / 120, 1e-3);
    EXPECT_NEAR(g.WindowX(10), 300, 1e-3);
    EXPECT_EQ(g.WindowY(0, 1), g.WindowY(1e-6, 1)); // below MinidB: the floor
    double x, y;
    g.MondeRT(P, 1, x, y);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 1e-3, 1e-12);
    g.MondeXY(P, 1, x, y);
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, -60, 1e-9);
}

TEST_F(Transfo, ZoomOutDoublesTheRangeAboutItsCentre)
{
    g.monde[1].graduationPiActive = true; // -5..15 in radians: still an angle range
    g.AffecteZoomArriere();
    EXPECT_NEAR(g.monde[0].mini, -5, 1e-12);
    EXPECT_NEAR(g.monde[0].maxi, 15, 1e-12);
    EXPECT_NEAR(g.monde[1].mini, -5, 1e-12);
    EXPECT_NEAR(g.monde[1].maxi, 15, 1e-12);
    EXPECT_FALSE(g.monde[1].graduationPiActive); // 15 is not below 13
    EXPECT_EQ(g.monde[2].mini, 0);                // undefined worlds untouched
}

TEST_F(Transfo, ZoomToTheSelectionOnlyNarrows)
{
    selectionne(100, 40, 200, 150); // x 1..5, y 9..4
    g.AffecteZoomAvant(true);
    EXPECT_NEAR(g.monde[0].mini, 1, 1e-12);
    EXPECT_NEAR(g.monde[0].maxi, 5, 1e-12);
    EXPECT_NEAR(g.monde[1].mini, 4, 1e-12);
    EXPECT_NEAR(g.monde[1].maxi, 9, 1e-12);
    SetUp();
    selectionne(0, 0, 600, 400); // wider than the range
    g.AffecteZoomAvant(true);
    EXPECT_EQ(g.monde[0].mini, 0);
    EXPECT_EQ(g.monde[0].maxi, 10);
    EXPECT_EQ(g.monde[1].maxi, 10);
}

TEST_F(Transfo, StretchOfTheXScale)
{
    g.changeEchelleX(60, 300); // less than 16 pixels from the edge
    EXPECT_EQ(g.monde[0].maxi, 10);
    g.changeEchelleX(300, 40); // started left of the edge: nothing to divide by
    EXPECT_EQ(g.monde[0].maxi, 10);
    EXPECT_TRUE(std::isfinite(g.monde[0].a));
    g.changeEchelleX(550, 300); // the point at 5 goes to the right edge
    EXPECT_NEAR(g.monde[0].maxi, 5, 1e-12);
    EXPECT_NEAR(g.monde[0].maxDefaut, 5, 1e-12);
}

TEST_F(Transfo, AjusteMondeWidensByASixtyFourth)
{
    TVecteur x{0, 5, 10}, y{0.5, 3, 5};
    g.monde[1].mini = 1;
    g.monde[1].maxi = 5;
    g.AjouteCourbe(std::make_shared<TVecteur>(x), std::make_shared<TVecteur>(y), 1, 3, nullptr, nullptr, 1);
    EXPECT_TRUE(g.AjusteMonde());
    EXPECT_NEAR(g.monde[1].mini, 0.5 - 4.5 / 64, 1e-12);
    EXPECT_NEAR(g.monde[1].maxi, 5 + 4.5 / 64, 1e-12);
    EXPECT_EQ(g.monde[0].maxi, 10); // X is not widened
    TVecteur y0{0, 2, 5};
    TgrapheMes h(nullptr);
    h.monde[1].mini = 1;
    h.monde[1].maxi = 5;
    h.AjouteCourbe(std::make_shared<TVecteur>(x), std::make_shared<TVecteur>(y0), 1, 3, nullptr, nullptr, 1);
    EXPECT_TRUE(h.AjusteMonde());
    EXPECT_EQ(h.monde[1].mini, 0); // never across or onto zero
    EXPECT_FALSE(h.AjusteMonde());
    // A log world ignores the end whose logarithm does not exist.
    TgrapheMes l(nullptr);
    l.monde[1].Graduation = gLog;
    l.monde[1].mini = 0;
    l.monde[1].maxi = 1;
    TVecteur yl{-1, 100};
    l.AjouteCourbe(std::make_shared<TVecteur>(x), std::make_shared<TVecteur>(yl), 1, 2, nullptr, nullptr, 1);
    EXPECT_TRUE(l.AjusteMonde());
    EXPECT_EQ(l.monde[1].mini, 0); // unchanged: the -1 has no logarithm
    EXPECT_EQ(l.monde[1].maxi, 2 + 2.0 / 64);
}

TEST_F(Transfo, ModelRangeAndGesture)
{
    g.chercheMinMax();
    EXPECT_EQ(g.miniMod, 0);
    EXPECT_EQ(g.maxiMod, 10);
    g.monde[0].Graduation = gLog;
    g.monde[0].maxi = 3;
    g.chercheMinMax();
    EXPECT_EQ(g.miniMod, 1);
    EXPECT_NEAR(g.maxiMod, 1000, 1e-9);
    g.OptionGraphe.inclut(OgPolaire);
    g.chercheMinMax();
    EXPECT_EQ(g.maxiMod, 2 * M_PI);
    g.OptionGraphe.exclut(OgPolaire);
    g.monde[0].Graduation = gLin;
    // A pinch of 50 pixels along X about pixel 300 (value 5): X scale grows about it.
    g.LimiteFenetre = QRectF(0, 0, 500, 320);
    TGestureEventInfo e;
    e.Location = QPointF(350, 160);
    e.Angle = 0;
    e.Distance = 50;
    g.AffecteZoomGesture(e);
    EXPECT_NEAR(g.monde[0].a, 50 * 0.9, 1e-12);
    EXPECT_NEAR(g.monde[0].pixel(5), 300, 1e-9);
    EXPECT_NEAR(g.monde[1].a, -30, 1e-12); // no vertical motion
}

// The pinch scales each map about the world value under the fingers, the logarithm on a log
// axis (its data value, 10 here, would move the graph away).
TEST_F(Transfo, PinchOnALogAxisKeepsThePointUnderTheFingers)
{
    g.monde[0].Graduation = gLog;
    carte(0, 0, 2); // 1..100 on 50..550: 10 at pixel 300
    g.LimiteFenetre = QRectF(0, 0, 500, 320);
    TGestureEventInfo e;
    e.Location = QPointF(350, 160);
    e.Angle = 0;
    e.Distance = 50;
    g.AffecteZoomGesture(e);
    EXPECT_NEAR(g.monde[0].a, 250 * 0.9, 1e-12);
    EXPECT_NEAR(g.WindowX(10), 300, 1e-3);
}

TEST(CanvasPainter, SegmentFromWorldValuesLandsOnItsPixels)
{
    QImage image(120, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    TgrapheMes g(nullptr);
    g.LimiteCourbe = QRectF(QPointF(10, 10), QPointF(110, 70));
    g.monde[0].a = 10; // x 0..10 on 10..110
    g.monde[0].b = 10;
    g.monde[1].a = -6; // y 0..10 on 70..10
    g.monde[1].b = 70;
    for (int m : {0, 1}) {
        g.monde[m].minInt = 0;
        g.monde[m].maxInt = 200;
    }
    {
        QPainter p(&image);
        TcanvasPainter c(p);
        g.canvas = &c;
        g.CreatePen(TStrokeDash::Solid, 1, 0xFF008000);
        QPointF P1, P2;
        g.WindowRT(1, 5, 1, P1);
        g.WindowRT(9, 5, 1, P2);
        g.Segment(P1 + QPointF(0.5, 0.5), P2 + QPointF(0.5, 0.5)); // pixel centres
        g.canvas = nullptr;
    }
    for (int x : {21, 60, 98})
        EXPECT_EQ(image.pixel(x, 40), 0xFF008000u) << x;
    EXPECT_EQ(image.pixel(60, 39), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(60, 41), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(15, 40), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(105, 40), 0xFFFFFFFFu);
}

} // namespace

namespace {

TEST(Transfo2, SlopeUnitOfTwoAxes)
{
    TgrapheMes g(nullptr);
    Tgrandeur t, x;
    t.setNomUnite(QStringLiteral("s"));
    t.nom = QStringLiteral("t");
    x.setNomUnite(QStringLiteral("m"));
    x.nom = QStringLiteral("x");
    g.monde[0].Axe = &t;
    g.monde[2].Axe = &x;
    g.monde[0].exposant = 1e3;
    g.monde[2].exposant = 1e-3;
    g.SetUnitePente(2);
    EXPECT_EQ(g.UnitePente->nom, QStringLiteral("dx/dt"));
    Tunite vitesse;
    vitesse.setNomUnite(QStringLiteral("m/s"));
    EXPECT_TRUE(g.UnitePente->UniteEgale(vitesse));
    EXPECT_EQ(g.UnitePente->CoeffAff, 1e6);
    EXPECT_EQ(t.nomUnite(), QStringLiteral("s")); // the axes' own units are untouched
}

} // namespace
