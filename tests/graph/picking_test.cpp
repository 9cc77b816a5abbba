// Picking: the nearest point of a curve or of the page, the nearest curve, the X axis band,
// and the placing of the data cursor.
#include "dessin_fixture.h"

#include "document/modele/modeles.h"
#include "graph/graphkerCurseur.h"

namespace {

// Worlds that put value v on pixel v (Y values grow downwards), on a page of 10 rows.
struct Picking : Dessin
{
    void SetUp() override
    {
        Dessin::SetUp();
        Page(10);
        MondesIdentite();
        for (int m = 0; m <= mondeMax; ++m) {
            g.monde[m].mini = 0;
            g.monde[m].maxi = 800;
        }
        g.LimiteFenetre = QRectF(0, 0, 800, 600);
        g.LimiteCourbe = QRectF(QPointF(50, 10), QPointF(650, 310));
    }
    // A curve of its own points on the current page; the worlds stay as set (a new curve
    // would have them scaled again).
    std::shared_ptr<TCourbe> Surpage(TVecteur x, TVecteur y, TindiceMonde m = 1)
    {
        const int n = int(x.size());
        auto c = g.AjouteCourbe(std::make_shared<TVecteur>(std::move(x)), std::make_shared<TVecteur>(std::move(y)),
                                m, n, nullptr, nullptr, pageCourante);
        g.monde[0].defini = g.monde[m].defini = true;
        return c;
    }
};

TEST_F(Picking, SixtyFourPixelsAreTooFarAndTheFirstOfEqualsWins)
{
    Surpage({100, 300}, {100, 300});
    QPointF P(100, 164);
    EXPECT_EQ(g.PointProche(P, 0, true, false), -1);
    EXPECT_EQ(P, QPointF(100, 164));
    P = QPointF(100, 163.9);
    EXPECT_EQ(g.PointProche(P, 0, true, false), 0);
    EXPECT_EQ(P, QPointF(100, 100)); // snapped
    // By abscissa only, a point far above at the same abscissa is taken.
    P = QPointF(300.5, 10);
    EXPECT_EQ(g.PointProche(P, 0, true, true), 1);
    EXPECT_EQ(P, QPointF(300, 300));
    EXPECT_EQ(g.PointProche(P, -1, true, false), -1);
    EXPECT_EQ(g.PointProche(P, 5, true, false), -1);

    // Two curves at the same distance: the earlier in the list.
    Surpage({400}, {90});
    Surpage({400}, {110}, 2);
    int courbe = 7;
    TindiceMonde monde = 7;
    P = QPointF(400, 100);
    EXPECT_EQ(g.PointProcheGrandeur(P, courbe, monde), 0);
    EXPECT_EQ(courbe, 1);
    EXPECT_EQ(monde, 1);
    EXPECT_EQ(P, QPointF(400, 90));
    EXPECT_EQ(g.CourbeProche(QPointF(400, 100)), 1);
    EXPECT_EQ(g.CourbeProche(QPointF(400, 102)), 2);
    // Curves of another page are not searched.
    g.courbes[1]->Page = pageCourante + 1;
    EXPECT_EQ(g.CourbeProche(QPointF(400, 100)), 2);
}

TEST_F(Picking, NothingNearGivesMinusTheRowsButNeverZero)
{
    Surpage({100}, {100});
    int courbe;
    TindiceMonde monde;
    QPointF P(500, 500);
    EXPECT_EQ(g.PointProcheGrandeur(P, courbe, monde), -10);
    EXPECT_EQ(courbe, -1);
    EXPECT_EQ(monde, 0);
    EXPECT_EQ(P, QPointF(500, 500));
    EXPECT_EQ(g.CourbeProche(P), -1);
    pages[pageCourante]->SetNmes(0);
    EXPECT_EQ(g.PointProcheGrandeur(P, courbe, monde), -1); // 0 would read as found
}

TEST_F(Picking, AWholePageLongerThanTheCurveStopsAtItsEnd)
{
    pages[pageCourante]->SetNmes(4000);
    TVecteur x(1025), y(1025, 50);
    for (int i = 0; i < 1025; ++i)
        x[std::size_t(i)] = i / 2.0;
    Surpage(x, y);
    QPointF P(560, 50); // beyond the curve's last point (512)
    EXPECT_EQ(g.PointProche(P, 0, false, false), 1024);
    P = QPointF(560, 500);
    EXPECT_EQ(g.PointProche(P, 0, false, true), 1024);
}

TEST_F(Picking, MissingValuesAndPointsOffTheGraphAreNotPicked)
{
    // WindowRT puts both at the edge: the missing one at (-1, -1), the far one at x -1.
    Surpage({NaN, 30, 5000}, {NaN, 30, 100});
    g.monde[0].minInt = -50;
    g.monde[0].maxInt = 850;
    QPointF P(0, 0);
    EXPECT_EQ(g.PointProche(P, 0, true, false), 1);
    P = QPointF(10, 100);
    EXPECT_EQ(g.PointProche(P, 0, true, false), -1);
    EXPECT_EQ(g.PointProche(P, 0, true, true), 1); // 20 pixels across, not the far one's 11
    g.OptionGraphe.inclut(OgPolaire); // a missing radius would be the pole
    P = QPointF(0, 0);
    EXPECT_NE(g.PointProche(P, 0, true, false), 0);
}

TEST_F(Picking, XAxisBandStopsEightCharactersBeforeTheEnd)
{
    // Curve area 50..650 x 10..310; characters 8 x 16.
    struct Cas
    {
        QPointF P;
        bool axe;
    };
    for (const Cas &c : {Cas{{300, 320}, true}, Cas{{300, 310}, false}, Cas{{300, 326}, false},
                         Cas{{585, 320}, true}, Cas{{586, 320}, false}, Cas{{50, 320}, false}})
        EXPECT_EQ(g.isAxeX(c.P), c.axe) << c.P.x() << ", " << c.P.y();
}

TEST_F(Picking, PointByValueWithinAQuarterOfTheRange)
{
    auto c = Surpage({100, 200, 300, 400}, {1, 10, 100, 1000});
    EXPECT_EQ(g.PointProcheReal(290, 0, *c, 0), 2);
    EXPECT_EQ(g.PointProcheReal(-150, 0, *c, 0), -1); // 250 away, a quarter of 800 is 200
    EXPECT_EQ(g.PointProcheReal(-50, 0, *c, 0), 0);
    // By ordinate on world 1, logarithmic from 0.1 to 1000: below 10^2.5.
    g.monde[1].Graduation = gLog;
    g.monde[1].mini = -1;
    g.monde[1].maxi = 3;
    EXPECT_EQ(g.PointProcheReal(0, 400, *c, 1), 2);
    EXPECT_EQ(g.PointProcheReal(0, 1200, *c, 1), 3);
    EXPECT_EQ(g.PointProcheReal(0, 2000, *c, 1), -1); // 1000 away, over 316
    // Decibels, on either axis: 0..40 dB spans 10^-0.5..10^1.5, a tolerance of about 31.3.
    g.monde[0].Graduation = gdB;
    g.monde[0].mini = 0;
    g.monde[0].maxi = 40;
    EXPECT_EQ(g.PointProcheReal(130, 0, *c, 0), 0);
    EXPECT_EQ(g.PointProcheReal(132, 0, *c, 0), -1);
}

TEST_F(Picking, CursorNearWhenVisibleAndOnACurve)
{
    TcurseurDonnees &c = *g.CurseurOsc;
    c.Pc = QPointF(100, 100);
    c.indexCourbe = 0;
    c.Visible = true;
    g.GetCurseurProche(QPointF(104.9, 100), false);
    EXPECT_TRUE(g.curseurVisible);
    g.GetCurseurProche(QPointF(105, 100), false);
    EXPECT_FALSE(g.curseurVisible);
    c.Visible = false;
    g.GetCurseurProche(QPointF(101, 100), true);
    EXPECT_FALSE(g.curseurVisible);
    c.Visible = true;
    c.indexCourbe = -1;
    g.GetCurseurProche(QPointF(101, 100), true);
    EXPECT_FALSE(g.curseurVisible);
}

TEST_F(Picking, InitReticuleCentresAFreeCursorOnTheFirstDefinedWorld)
{
    int repeints = 0;
    g.OnRepaint = [&] { ++repeints; };
    TcurseurDonnees &c = *g.CurseurOsc;
    g.monde[1].defini = false;
    for (int m = 3; m <= mondeMax; ++m)
        g.monde[m].defini = false;
    c.isData = true;
    ASSERT_TRUE(g.InitReticule());
    EXPECT_EQ(c.mondeC, 2);
    EXPECT_EQ(c.Pc, QPointF(400, 300));
    EXPECT_FALSE(c.isData);
    EXPECT_FALSE(c.isPolaire());
    EXPECT_TRUE(c.Visible);
    EXPECT_TRUE(g.curseurVisible);
    EXPECT_EQ(g.Calque().back(), &c);
    EXPECT_GE(repeints, 1);
    // In a polar graph the pole is the origin of the cursor's world.
    g.OptionGraphe.inclut(OgPolaire);
    g.monde[2].b = 40;
    ASSERT_TRUE(g.InitReticule());
    EXPECT_TRUE(c.isPolaire());
    EXPECT_EQ(c.origine(), QPointF(0, 40));
    // Neither world 1 nor 2: nothing changes.
    g.monde[2].defini = false;
    c.Pc = QPointF(1, 2);
    c.Visible = false;
    g.curseurVisible = false;
    EXPECT_FALSE(g.InitReticule());
    EXPECT_EQ(c.Pc, QPointF(1, 2));
    EXPECT_EQ(c.mondeC, 2);
    EXPECT_FALSE(c.Visible || g.curseurVisible);
}

TEST_F(Picking, SetSegmentIntPutsTheCursorOnTheNearestDataPoint)
{
    Surpage({100, 200}, {100, 100});
    Surpage({300}, {300}, 3);
    TcurseurDonnees &c = *g.CurseurOsc;
    g.SetSegmentInt(QPointF(290, 310));
    EXPECT_EQ(c.ic, 0);
    EXPECT_EQ(c.indexCourbe, 1);
    EXPECT_EQ(c.mondeC, 3);
    EXPECT_EQ(c.Pc, QPointF(300, 300));
    EXPECT_TRUE(g.curseurVisible);
    g.curseurVisible = false;
    g.SetSegmentInt(QPointF(600, 600)); // nothing near: the cursor stays
    EXPECT_EQ(c.Pc, QPointF(300, 300));
    EXPECT_FALSE(g.curseurVisible);
}

TEST_F(Picking, SetReticuleModeleTakesAModelLineWithinATwelfthOfTheWidth)
{
    const int modeles = std::exchange(NbreModele, 1);
    Surpage({100}, {100});        // the cursor's curve, no model line
    auto m = Surpage({0}, {0}, 2); // a model line along y = 200 from x 100 to 400
    m->trace = {trLigne};
    for (int x = 100; x <= 400; ++x)
        m->valExtrapole.emplace_back(x, 200);
    m->NbreExtrapole = int(m->valExtrapole.size());
    g.monde[2].a = 2; // world 2: pixel = 2·value
    TcurseurDonnees &c = *g.CurseurOsc;
    c.indexCourbe = 0;
    // The width is 600: a model point 50 pixels away is too far, 49.5 is near.
    QPointF P(250, 250);
    g.SetReticuleModele(P);
    EXPECT_EQ(P, QPointF(250, 250));
    EXPECT_EQ(c.indexCourbe, 0);
    EXPECT_TRUE(g.curseurVisible);
    P = QPointF(250, 249.5);
    g.SetReticuleModele(P);
    EXPECT_EQ(P, QPointF(250, 200));
    EXPECT_EQ(c.Pc, QPointF(250, 200));
    EXPECT_EQ(c.mondeC, 2);
    EXPECT_EQ(c.indexCourbe, 1);
    EXPECT_DOUBLE_EQ(c.xr, 250);
    EXPECT_DOUBLE_EQ(c.yr, 100);
    EXPECT_EQ(g.indexCourbeModele, 1);
    EXPECT_EQ(g.courbeModele, m);
    NbreModele = modeles;
}

} // namespace
