// Markers, histogram bars, uncertainty markers and residual bars.
#include "dessin_fixture.h"

#include "graph/graphkerTrace.h"
#include "document/reglagesAjustement.h"

namespace {

// World values are pixels; the band is 0..1000 (Marge 0); markers of half-size 4.
struct Marques : Dessin
{
    // With a = 1 and b = 0 on both worlds a world value is its own pixel, so the expected
    // coordinates below are the data themselves.
    void SetUp() override
    {
        Dessin::SetUp();
        g.canvas = &rec;
        g.Marge = 0;
        // A half-size of 4 makes a marker at 100 span 96..104.
        g.dimPoint = 4;
        g.penWidth = 1;
        g.LimiteFenetre = QRectF(0, 0, 800, 600);
        for (int m = 0; m <= 1; ++m) {
            g.monde[m].a = 1;
            g.monde[m].b = 0;
            g.monde[m].minInt = -1000;
            g.monde[m].maxInt = 2000;
            // mini of world 1 is the base the bars start from; tests that want another base set
            // it.
            g.monde[m].mini = 0;
        }
        g.monde[1].courbeTop = 0;
        g.monde[1].courbeBottom = 1000;
    }
    // Gathers the single-line primitives as QLineF so whole sets of strokes compare in one
    // expectation.
    std::vector<QLineF> Segments() const
    {
        std::vector<QLineF> r;
        for (const Tprimitive &l : De(Tprimitive::Ligne))
            r.emplace_back(l.p1, l.p2);
        return r;
    }
};

using L = QLineF;

TEST_F(Marques, CrossAndDiagonalCross)
{
    auto c = Points({100}, {200});
    c->Motif = mCroix;
    TraceMarques(g, *c, 0xFF00FF00);
    // Horizontal arm first, then vertical, each dimPoint either side of the centre.
    EXPECT_EQ(Segments(), (std::vector<L>{L(96, 200, 104, 200), L(100, 196, 100, 204)}));
    EXPECT_EQ(De(Tprimitive::Ligne)[0].couleur, 0xFF00FF00u);
    rec.primitives.clear();
    c->Motif = mCroixDiag;
    TraceMarques(g, *c, 0xFF00FF00);
    // The diagonal arms join opposite corners of the same 8-pixel square.
    EXPECT_EQ(Segments(), (std::vector<L>{L(96, 196, 104, 204), L(104, 196, 96, 204)}));
    // Nothing outside the band, nor at a point not mapped.
    rec.primitives.clear();
    // -5 and 1005 fall outside the band 0..1000, and the NaN x has no pixel.
    auto dehors = Points({100, 100, NaN}, {-5, 1005, 50});
    TraceMarques(g, *dehors, 0xFF00FF00);
    EXPECT_TRUE(Segments().empty());
}

TEST_F(Marques, FilledMarkersAreFilledInTheirColour)
{
    auto c = Points({100}, {200});
    // Each filled marker is expected as one filled primitive plus one outline of the matching
    // kind.
    const struct { Tmotif motif; Tprimitive::Genre plein, contour; } cas[] = {
        {mCerclePlein, Tprimitive::EllipsePleine, Tprimitive::Ellipse},
        {mCarrePlein, Tprimitive::RectanglePlein, Tprimitive::Rectangle},
        {mLosangePlein, Tprimitive::PolygonePlein, Tprimitive::Polyligne}};
    for (auto k : cas) {
        rec.primitives.clear();
        c->Motif = k.motif;
        TraceMarques(g, *c, 0xFF112233);
        ASSERT_EQ(De(k.plein).size(), 1u) << k.motif;
        EXPECT_EQ(De(k.plein)[0].couleur, 0xFF112233u);
        EXPECT_EQ(De(k.contour).size(), 1u);
    }
    // The diamond's vertices run left, top, right, bottom, each dimPoint from the centre.
    EXPECT_EQ(De(Tprimitive::PolygonePlein)[0].points,
              (std::vector<QPointF>{{96, 200}, {100, 196}, {104, 200}, {100, 204}}));
    EXPECT_EQ(De(Tprimitive::Polyligne)[0].points.size(), 5u); // closed outline
    rec.primitives.clear();
    c->Motif = mCercle;
    TraceMarques(g, *c, 0xFF112233);
    EXPECT_TRUE(De(Tprimitive::EllipsePleine).empty());
    // The circle's box runs from the centre minus 4 to the centre plus 5.
    EXPECT_EQ(De(Tprimitive::Ellipse)[0].rect, QRectF(QPointF(96, 196), QPointF(105, 205)));
}

TEST_F(Marques, InactiveRowsAreTwoSilverCircles)
{
    // Row 1 is made inactive, and the curve is on page 1, where the marker code must look up each
    // row's state.
    Tpage &p = Page(2);
    p.setPointActif(1, false);
    auto c = Points({100, 300}, {200, 200});
    c->Page = 1;
    c->Motif = mCarre;
    TraceMarques(g, *c, 0xFF0000FF);
    const auto cercles = De(Tprimitive::Ellipse);
    ASSERT_EQ(cercles.size(), 2u);
    // The inactive point at (300, 200) gets circles of half-size 4 and 8, and no square: only one
    // rectangle is drawn for the two points.
    EXPECT_EQ(cercles[0].rect, QRectF(QPointF(296, 196), QPointF(305, 205)));
    EXPECT_EQ(cercles[1].rect, QRectF(QPointF(292, 192), QPointF(309, 209)));
    EXPECT_EQ(cercles[0].couleur, 0xFFC0C0C0u);
    EXPECT_EQ(cercles[0].epaisseur, 1);
    EXPECT_EQ(De(Tprimitive::Rectangle).size(), 1u);
    EXPECT_EQ(rec.couleurTrait, 0xFF0000FFu); // the pen comes back
}

TEST_F(Marques, BarsOnALogWorldBecomeCrossesForGood)
{
    auto c = Points({100, 110}, {200, 200});
    c->Motif = mHisto;
    g.monde[1].Graduation = gLog;
    TraceMarques(g, *c, 0xFF0000FF);
    EXPECT_EQ(c->Motif, mCroix);
    // Going back to a linear world does not bring the bars back, since the motif itself was
    // rewritten.
    g.monde[1].Graduation = gLin;
    TraceMarques(g, *c, 0xFF0000FF);
    EXPECT_EQ(c->Motif, mCroix);
}

TEST_F(Marques, BarHalfWidthFromTheSpacing)
{
    TVecteur x, y;
    for (int i = 0; i <= 10; ++i) {
        x.push_back(100 + 10 * i);
        y.push_back(300);
    }
    g.monde[1].mini = 500; // the bars' base
    auto c = Points(x, y);
    c->Motif = mHisto;
    TraceMarques(g, *c, 0xFF0000FF);
    // 100 px over 10 intervals: 5, less one.
    const auto barres = De(Tprimitive::Rectangle);
    ASSERT_EQ(barres.size(), 11u);
    // The bar at 100 spans 96..104 across and runs from the point at 300 down to the base at 500.
    EXPECT_EQ(barres[0].rect, QRectF(QPointF(96, 300), QPointF(104, 500)));
    EXPECT_EQ(De(Tprimitive::RectanglePlein).size(), 11u); // filled
    EXPECT_EQ(De(Tprimitive::RectanglePlein)[0].couleur, 0xFF0000FFu);
    // One point: a plain stroke.
    rec.primitives.clear();
    auto seul = Points({150}, {300});
    seul->Motif = mHisto;
    TraceMarques(g, *seul, 0xFF0000FF);
    // With no spacing to measure, a lone point gets a stroke from the base up to its value.
    EXPECT_EQ(Segments(), (std::vector<L>{L(150, 500, 150, 300)}));
    // Bar strokes beside the point, three pens wide.
    rec.primitives.clear();
    seul->Motif = mBarreD;
    TraceMarques(g, *seul, 0xFF0000FF);
    // mBarreD puts the stroke at 148, two pixels left of the point at 150.
    EXPECT_EQ(Segments(), (std::vector<L>{L(148, 500, 148, 300)}));
    EXPECT_EQ(De(Tprimitive::Ligne)[0].epaisseur, 3);
}

TEST_F(Marques, WideBarsOfModelsAndSmoothedCurves)
{
    auto c = Points({100, 140}, {300, 300}); // w = 20 - 1 - 2 = 17
    c->Motif = mHisto;
    c->IndexModele = 2;
    TraceMarques(g, *c, 0xFF0000FF);
    EXPECT_EQ(De(Tprimitive::RectanglePlein)[0].couleur, ReglagesGraphe.CouleurModele[2]);
    // The model bar is twice the half-width of 17, so 34 wide.
    EXPECT_EQ(De(Tprimitive::Rectangle)[0].rect.width(), 34);
    rec.primitives.clear();
    c->IndexModele = 6; // a smoothed curve: beyond the model colours
    TraceMarques(g, *c, 0xFF0000FF);
    EXPECT_EQ(De(Tprimitive::RectanglePlein)[0].couleur, 0xFF0000FFu);
    // Data bars take their turn in the shades, three pens wide.
    rec.primitives.clear();
    c->IndexModele = 0;
    // indexHisto 1 picks the first lightened shade, and the call moves it on to 2 for the next
    // data bars.
    g.indexHisto = 1;
    TraceMarques(g, *c, 0xFF0000FF);
    EXPECT_EQ(De(Tprimitive::RectanglePlein)[0].couleur, 0xFF6060FFu);
    EXPECT_EQ(De(Tprimitive::Rectangle)[0].epaisseur, 3);
    EXPECT_EQ(g.indexHisto, 2);
}

TEST_F(Marques, TimeCurveMarksEveryThirdRowIn800Pixels)
{
    const CodeGrandeur t = Exp("t", "s"), x = Exp("x", "m");
    Tpage &p = Page(4000);
    // t is 0.1 per row, so with b = 10 row i lands on pixel 10 + 0.1 i.
    Remplit(p, t, [](int i) { return i * 0.1; });
    Remplit(p, x, [](int) { return 100.0; });
    auto c = Courbe(t, x);
    c->Motif = mLigneH;
    g.monde[0].b = 10; // x pixel = 10 + t
    TraceMarques(g, *c, 0xFF0000FF);
    const auto s = Segments();
    ASSERT_EQ(s.size(), 1334u); // rows 0, 3, …, 3999: ceil(3999 / 1600) = 3
    EXPECT_NEAR(s[1].center().x(), 10.3, 1e-5);
    g.PasPoint = 5; // at least PasPoint
    rec.primitives.clear();
    TraceMarques(g, *c, 0xFF0000FF);
    // With a step of 5, the 4000 rows give 800 marks.
    EXPECT_EQ(Segments().size(), 800u);
    c->DebutC = 7; // still the rows that are multiples of the step: 10, 15, …, 3995
    rec.primitives.clear();
    TraceMarques(g, *c, 0xFF0000FF);
    // Rows 10 to 3995 give 798 marks, the first at pixel 10 + 1.0 = 11.
    ASSERT_EQ(Segments().size(), 798u);
    EXPECT_NEAR(Segments()[0].center().x(), 11, 1e-5);
}

TEST_F(Marques, HistogramsInTheirColourThenLightenedOnceAndTwice)
{
    auto c = Points({100, 110, 120, 130}, {0, 50, NaN, 20});
    g.monde[1].b = 500; // y = 500 + v
    // Each call moves the shade on: plain, lightened, lightened twice, then plain again on the
    // fourth call.
    const TAlphaColor attendu[] = {0xFF0000FF, 0xFF6060FF, 0xFFC0C0FF, 0xFF0000FF};
    for (TAlphaColor a : attendu) {
        rec.primitives.clear();
        TraceHistogramme(g, *c, 0xFF0000FF);
        // Four rows give two bars, for the values 50 and 20; the rows holding 0 and NaN draw none.
        ASSERT_EQ(De(Tprimitive::RectanglePlein).size(), 2u);
        EXPECT_EQ(De(Tprimitive::RectanglePlein)[0].couleur, a);
    }
    // From the first class boundary to each next one, less the pen.
    const auto barres = De(Tprimitive::Rectangle);
    EXPECT_EQ(barres[0].rect, QRectF(QPointF(100, 500), QPointF(108.5, 550)));
    EXPECT_EQ(barres[1].rect, QRectF(QPointF(121.5, 500), QPointF(128.5, 520)));
}

struct Incertitudes : Marques
{
    void SetUp() override
    {
        Marques::SetUp();
        const CodeGrandeur x = Exp("x", "m"), y = Exp("y", "m");
        Tpage &p = Page(1);
        Remplit(p, x, [](int) { return 100.0; });
        Remplit(p, y, [](int) { return 200.0; });
        c = Courbe(x, y);
        // The uncertainties are 10 on x and 5 on y, drawn scaled by CoeffEllipse 2.
        c->incertX = std::make_shared<TVecteur>(TVecteur{10});
        c->incertY = std::make_shared<TVecteur>(TVecteur{5});
        c->Motif = mIncert;
        // CoeffEllipse is a global setting; TearDown puts it back to 1 along with TraceEllipse.
        ReglagesGraphe.CoeffEllipse = 2;
    }
    void TearDown() override
    {
        ReglagesGraphe.CoeffEllipse = 1;
        ReglagesAjustement.TraceEllipse = false;
        Marques::TearDown();
    }
    std::shared_ptr<TCourbe> c;
};

TEST_F(Incertitudes, EllipseWithItsCrossOrOneBar)
{
    TraceMarques(g, *c, 0xFF0000FF);
    // Corners (x - 2·10, y + 2·5) and (x + 2·10, y - 2·5), the second one pixel further.
    EXPECT_EQ(De(Tprimitive::Ellipse)[0].rect, QRectF(QPointF(80, 191), QPointF(121, 210)));
    // A cross one pixel each side marks the centre of the ellipse.
    EXPECT_EQ(Segments(), (std::vector<L>{L(100, 199, 100, 201), L(99, 200, 101, 200)}));
    rec.primitives.clear();
    (*c->incertX)[0] = 0;
    // With no x uncertainty there is no ellipse, only a vertical bar of 2·5 either side of y =
    // 200.
    TraceMarques(g, *c, 0xFF0000FF);
    EXPECT_TRUE(De(Tprimitive::Ellipse).empty());
    EXPECT_EQ(Segments(), (std::vector<L>{L(100, 210, 100, 190)}));
    rec.primitives.clear();
    (*c->incertY)[0] = NaN; // nothing to show: a square
    TraceMarques(g, *c, 0xFF0000FF);
    // Once neither uncertainty can be shown, the square has half-size dimPoint about the point.
    EXPECT_EQ(De(Tprimitive::Rectangle)[0].rect, QRectF(QPointF(96, 196), QPointF(104, 204)));
}

TEST_F(Incertitudes, TheOptionTurnsMarkersToUncertaintiesForGood)
{
    c->Motif = mCroix;
    // With TraceEllipse on, a cross becomes mIncert and keeps that motif, while mSpectre is left
    // as it is.
    ReglagesAjustement.TraceEllipse = true;
    TraceMarques(g, *c, 0xFF0000FF);
    EXPECT_EQ(c->Motif, mIncert);
    c->Motif = mSpectre;
    TraceMarques(g, *c, 0xFF0000FF);
    EXPECT_EQ(c->Motif, mSpectre);
}

TEST_F(Incertitudes, ResidualBars)
{
    ReglagesAjustement.TraceEllipse = true;
    TraceResidus(g, *c);
    // The ellipse here runs 190..211 in y, one pixel further at each end than the 191..210 that
    // TraceMarques gives.
    EXPECT_EQ(De(Tprimitive::Ellipse)[0].rect, QRectF(QPointF(80, 190), QPointF(121, 211)));
    rec.primitives.clear();
    (*c->incertX)[0] = NaN; // counts as 0
    TraceResidus(g, *c);
    // A NaN x uncertainty leaves no ellipse, only the bar of 2·5 either side of 200.
    EXPECT_EQ(Segments(), (std::vector<L>{L(100, 190, 100, 210)}));
    rec.primitives.clear();
    (*c->incertY)[0] = 1e300;
    TraceResidus(g, *c);
    EXPECT_EQ(Segments(), (std::vector<L>{L(100, 0, 100, 200)})); // from zero, and the square
    EXPECT_EQ(De(Tprimitive::Rectangle)[0].rect, QRectF(QPointF(96, 196), QPointF(104, 204)));
}

} // namespace

namespace {

TEST_F(Dessin, MarkersBarsAndUncertaintiesOnAnImage)
{
    const CodeGrandeur x = Exp("x", "cm"), y = Exp("y", "g"), n = Exp("n");
    Tpage &p = Page(12);
    Remplit(p, x, [](int i) { return double(i); });
    Remplit(p, y, [](int i) { return 10 + 5 * std::sin(i * 0.7); });
    // n takes whole values from 1 to 5, the heights of the bars.
    Remplit(p, n, [](int i) { return double((i * 7) % 5 + 1); });
    p.setPointActif(4, false);
    auto points = Courbe(x, y);
    points->trace = {trPoint, trLigne};
    points->Motif = mIncert;
    points->incertX = std::make_shared<TVecteur>(12, 0.2);
    points->incertY = std::make_shared<TVecteur>(12, 0.8);
    points->Couleur = 0xFF0000FF;
    auto barres = Courbe(x, n, 2);
    barres->trace = {trPoint};
    barres->Motif = mHisto;
    barres->Couleur = 0xFFFF8000;
    const QImage image = Image("marques");
    // Drawing on linear worlds leaves the bar motif as it was set.
    EXPECT_EQ(barres->Motif, mHisto);
    // A bar is filled in its colour half-way up.
    QPointF P;
    // P is x = 3 at n = 1, half of row 3's value 2 (21 mod 5 + 1).
    g.WindowRT(3, 1.0, 2, P); // row 3: n = 2
    EXPECT_EQ(image.pixel(int(P.x()) + 2, int(P.y()) - 3), 0xFFFF8000u);
}

} // namespace

namespace {

// Zoomed on the middle of a cloud of red squares: those beyond the plot area are not drawn
// over the axes, their labels or the margins; those inside are.
TEST_F(Dessin, ZoomedPointsStayInsideThePlotArea)
{
    Page(1);
    TVecteur x, y;
    for (int i = 0; i <= 40; ++i) {
        x.push_back(i);
        // fmod(7i, 41) for i = 0..40 takes each value 0..40 once, as 7 and 41 share no factor, so
        // the points fill the whole square.
        y.push_back(std::fmod(i * 7.0, 41));
    }
    auto c = Points(x, y);
    c->Motif = mCarrePlein;
    c->Couleur = 0xFFFF0000;
    // Default limits of 10..30 on both worlds zoom onto the middle of the 0..40 cloud.
    g.useDefaut = g.useDefautX = true;
    g.monde[0].SetMinMaxDefaut(10, 30);
    g.monde[1].SetMinMaxDefaut(10, 30);
    const QImage image = Image(QStringLiteral("points_apres_zoom"));
    // A square may reach dimPoint plus the pen width plus one pixel beyond the plot area, so the
    // allowed zone is grown by that much.
    const double d = double(g.dimPoint) + double(g.penWidth) + 1;
    const QRectF zone = g.LimiteCourbe.adjusted(-d, -d, d, d);
    int dedans = 0, dehors = 0;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            if (image.pixel(px, py) == 0xFFFF0000u)
                ++(zone.contains(QPointF(px + 0.5, py + 0.5)) ? dedans : dehors);
    EXPECT_GT(dedans, 0);
    // Any red pixel outside the zone means a square beyond the zoom was drawn over the axes or
    // margins.
    EXPECT_EQ(dehors, 0) << "plot area " << g.LimiteCourbe.left() << ' ' << g.LimiteCourbe.top() << ' '
                         << g.LimiteCourbe.right() << ' ' << g.LimiteCourbe.bottom();
}

} // namespace
