// Lines of a curve: clipping to the band, pieces of 1024 points, the offset line, the
// min-max strokes of long time signals, the pixel trace and the smoothing.
#include "dessin_fixture.h"

#include "graph/graphkerTrace.h"

namespace {

// World values are pixels (x = v, y = v), the band 25..500 (Marge 0).
struct Lignes : Dessin
{
    void SetUp() override
    {
        Dessin::SetUp();
        g.canvas = &rec;
        g.Marge = 0;
        g.LimiteCourbe = QRectF(QPointF(10, 25), QPointF(600, 500));
        for (int m = 0; m <= 1; ++m) {
            g.monde[m].a = 1;
            g.monde[m].b = 0;
            g.monde[m].minInt = -1000;
            g.monde[m].maxInt = 2000;
        }
        g.monde[1].courbeTop = 25;
        g.monde[1].courbeBottom = 500;
        NbrePointsTrace = 4096;
    }
    std::vector<std::vector<QPointF>> Polylignes() const
    {
        std::vector<std::vector<QPointF>> r;
        for (const Tprimitive &p : De(Tprimitive::Polyligne))
            r.push_back(p.points);
        return r;
    }
};

using P = QPointF;

TEST_F(Lignes, CrossingTheBandEndsOnItsEdgeAtAWholePixel)
{
    // (100, 40) to (101, 10) meets y = 25 at x = 100.5, which rounds to the even 100.
    auto c = Points({100, 101}, {40, 10});
    LigneGenerale(g, *c);
    EXPECT_EQ(Polylignes(), (std::vector<std::vector<P>>{{P(100, 40), P(100, 25)}}));
    // Coming back in from below, and starting outside: the line enters from the edge.
    rec.primitives.clear();
    auto d = Points({100, 110, 120, 130}, {600, 400, 10, 300});
    LigneGenerale(g, *d);
    // 600→400 crosses 500 at 105; 400→10 crosses 25 at 119.615…→120; 10→300 crosses 25 at
    // 120.517…→121.
    EXPECT_EQ(Polylignes(),
              (std::vector<std::vector<P>>{{P(105, 500), P(110, 400), P(120, 25)}, {P(121, 25), P(130, 300)}}));
    // Across the whole band between two points.
    rec.primitives.clear();
    auto e = Points({100, 200}, {10, 610});
    LigneGenerale(g, *e);
    EXPECT_EQ(Polylignes(), (std::vector<std::vector<P>>{{P(102, 25), P(182, 500)}}));
}

TEST_F(Lignes, ANaNGivesOneGeneralLineButTwoOffsetLines)
{
    auto c = Points({100, 110, 120, 130, 140}, {100, 110, NaN, 130, 140});
    LigneGenerale(g, *c);
    EXPECT_EQ(Polylignes(),
              (std::vector<std::vector<P>>{{P(100, 100), P(110, 110), P(130, 130), P(140, 140)}}));
    rec.primitives.clear();
    c->decalage = 5; // drawn moved by (+5, -5)
    const int trace = c->NbreExtrapole;
    LigneDecalee(g, *c);
    EXPECT_EQ(Polylignes(), (std::vector<std::vector<P>>{{P(105, 95), P(115, 105)}, {P(135, 125), P(145, 135)}}));
    EXPECT_EQ(c->NbreExtrapole, trace); // no pixel trace of its own
    rec.primitives.clear();
    g.OptionGraphe.inclut(OgAnalyseurLogique); // no offset in a stacked graph
    LigneDecalee(g, *c);
    EXPECT_EQ(Polylignes().front().front(), P(100, 100));
}

TEST_F(Lignes, LongLinesGoOutInPiecesOf1024Points)
{
    TVecteur x(2100), y(2100, 100);
    for (int i = 0; i < 2100; ++i)
        x[std::size_t(i)] = 10 + i * 0.25;
    auto c = Points(x, y);
    LigneGenerale(g, *c);
    const auto l = Polylignes();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].size(), 1025u);
    EXPECT_EQ(l[1].size(), 1025u);
    EXPECT_EQ(l[2].size(), 52u);
    EXPECT_EQ(l[1].front(), l[0].back());
    EXPECT_EQ(l[2].front(), l[1].back());
}

TEST_F(Lignes, TimeStrokesStayInTheBand)
{
    // x pixels 10 + 5i; y pixel 520 - 3i; four groups at most: 25 points per stroke.
    g.monde[0].a = 5;
    g.monde[0].b = 10;
    g.monde[1].a = -3;
    g.monde[1].b = 520;
    g.LimiteCourbe = QRectF(QPointF(10, 25), QPointF(505, 500));
    NbrePointsTrace = 4;
    TVecteur x(100), y(100);
    for (int i = 0; i < 100; ++i) {
        x[std::size_t(i)] = i;
        y[std::size_t(i)] = i;
    }
    y[60] = NaN;
    auto c = Points(x, y);
    LigneTemps(g, *c);
    const auto traits = De(Tprimitive::Lignes);
    ASSERT_EQ(traits.size(), 1u); // one batch
    // Groups 0..24, 25..49, 50..74; y 520..448 (down to the band's 500), 445..373, 370..298.
    EXPECT_EQ(traits[0].traits, (std::vector<QLineF>{QLineF(130, 448, 130, 500), QLineF(255, 373, 255, 445),
                                                     QLineF(380, 298, 380, 370)}));
    EXPECT_EQ(c->NbreExtrapole, 3);
    EXPECT_EQ(c->valExtrapole[1], P(255, 373));
}

TEST_F(Lignes, FlatSignalStillShows)
{
    NbrePointsTrace = 4;
    TVecteur x(100), y(100, 200);
    for (int i = 0; i < 100; ++i)
        x[std::size_t(i)] = 10 + i;
    auto c = Points(x, y);
    LigneTemps(g, *c);
    const auto traits = De(Tprimitive::Lignes).at(0).traits;
    ASSERT_EQ(traits.size(), 3u);
    for (const QLineF &l : traits)
        EXPECT_EQ(l.dy(), 1);
}

TEST_F(Lignes, PixelTraceOfSegmentsOnePixelApart)
{
    auto c = Points({10, 20, 20, 20, 50, 51, 52}, {10, 15, 15, 25, NaN, 100, 200});
    TraceEcran(g, *c);
    std::vector<P> attendu;
    for (int x = 10; x < 19; ++x) // slope 1/2: along x
        attendu.emplace_back(x, 10 + (x - 10) * 0.5);
    // Same pixel: nothing. Same column: a vertical run.
    for (int y = 15; y < 24; ++y)
        attendu.emplace_back(20, y);
    // The NaN breaks the chain; (51, 100) to (52, 200): along y.
    for (int y = 100; y < 199; ++y)
        attendu.emplace_back(51 + (y - 100) / 100.0, y);
    EXPECT_EQ(c->valExtrapole, attendu);
    EXPECT_EQ(c->NbreExtrapole, int(attendu.size()));
}

TEST_F(Lignes, PixelTraceGrowsTheSettingBy1024)
{
    NbrePointsTrace = 10;
    auto c = Points({10, 40}, {100, 100});
    TraceEcran(g, *c);
    EXPECT_EQ(c->NbreExtrapole, 29);
    EXPECT_EQ(NbrePointsTrace, 1034);
    // A curve longer than the setting: every (n div setting + 1)th point, unchecked.
    NbrePointsTrace = 4;
    auto d = Points({10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, {1, 2, 3, 4, 5, 6, 7, 8, 9, NaN});
    TraceEcran(g, *d);
    EXPECT_EQ(d->valExtrapole, (std::vector<P>{P(10, 1), P(13, 4), P(16, 7)}));
}

// On whole graphs of a document.
struct LignesDocument : Dessin
{
    CodeGrandeur t = 0, x = 0, y = 0;
    void SetUp() override
    {
        Dessin::SetUp();
        t = Exp("t", "s"); // the sort quantity
        x = Exp("x", "m");
        y = Exp("y", "m");
        ASSERT_EQ(grandeurs[std::size_t(indexTri)], grandeurs[std::size_t(t)]);
    }
    Tpage &Remplie(int n)
    {
        Tpage &p = Page(n);
        Remplit(p, t, [](int i) { return i * 0.001; });
        Remplit(p, x, [](int i) { return std::sin(i * 0.3); });
        Remplit(p, y, [](int i) { return std::cos(i * 0.2) + i; });
        return p;
    }
};

TEST_F(LignesDocument, LongTimeSignalInStrokesOf25Points)
{
    TailleFenetreGraphe = QPointF(500, 400); // 1000 points asked: 4096 at least
    Tpage &p = Remplie(100000);
    Remplit(p, x, [](int i) { return std::sin(i * 0.001); });
    auto c = Courbe(t, x);
    c->trace = {trLigne};
    Dessine(500, 400);
    ASSERT_EQ(De(Tprimitive::Lignes).size(), 1u);
    EXPECT_EQ(De(Tprimitive::Lignes)[0].traits.size(), 3999u); // 99,999 div 4096 + 1 = 25 points a stroke
    Remplit(p, x, [](int i) { return i >= 50000 && i < 60000 ? NaN : std::sin(i * 0.001); });
    Dessine(500, 400);
    const auto l = De(Tprimitive::Lignes);
    ASSERT_EQ(l.size(), 1u);
    // 400 groups without a number are left out.
    ASSERT_EQ(l[0].traits.size(), 3599u);
    const TbandeCourbe b = BandeCourbe(g, *c);
    for (const QLineF &s : l[0].traits) {
        EXPECT_GE(s.y1(), b.haut);
        EXPECT_LE(s.y2(), b.bas);
        EXPECT_LT(s.y2() - s.y1(), b.bas - b.haut);
    }
    EXPECT_FLOAT_EQ(float(l[0].traits[0].x1()), g.WindowX(0.024));
    EXPECT_FLOAT_EQ(float(l[0].traits[2000].x1()), g.WindowX(60.024));
    EXPECT_EQ(c->NbreExtrapole, 3599);
    EXPECT_TRUE(De(Tprimitive::Polyligne).empty());
}

TEST_F(LignesDocument, MarkersOfALongPageBecomeALineForGood)
{
    Remplie(5000);
    auto c = Courbe(t, x);
    c->trace = {trPoint};
    Dessine();
    EXPECT_EQ(c->trace, TsetTrace{trLigne});
    auto s = Courbe(t, x);
    s->trace = {trPoint};
    s->Motif = mSpectre;
    Dessine();
    EXPECT_EQ(s->trace, TsetTrace{trPoint});
}

TEST_F(LignesDocument, SincOnlyOnTheSortQuantityAndThePageComesBack)
{
    Tpage &p = Remplie(20);
    auto droite = Courbe(x, y);
    droite->trace = {trLigne};
    droite->optionLigne = LiSinc;
    Dessine();
    EXPECT_EQ(De(Tprimitive::Polyligne).at(0).points.size(), 20u); // straight
    EXPECT_EQ(droite->valX, p.ValeurVar[std::size_t(x)]);

    g.Reset();
    auto lisse = Courbe(t, y);
    lisse->trace = {trLigne};
    lisse->optionLigne = LiSinc;
    lisse->DebutC = 5;
    Dessine();
    // 20 rows oversampled 3 times (ReglagesGraphe.OrdreLissage; the ends ring out of the band), drawn,
    // then the page's columns again.
    std::size_t points = 0;
    for (const Tprimitive &l : De(Tprimitive::Polyligne))
        points += l.points.size();
    EXPECT_GT(points, 50u);
    EXPECT_EQ(lisse->valX, p.ValeurVar[std::size_t(t)]);
    EXPECT_EQ(lisse->valY, p.ValeurVar[std::size_t(y)]);
    EXPECT_EQ(lisse->DebutC, 0);
    EXPECT_EQ(lisse->finC, 19);
    ASSERT_TRUE(lisse->valYder);
    EXPECT_EQ(lisse->valYder->size(), 60u);

    // B-spline on any abscissa; too many points for the width: nothing smoothed.
    g.Reset();
    auto spline = Courbe(x, y);
    spline->trace = {trLigne};
    spline->optionLigne = LiSpline;
    Dessine();
    EXPECT_EQ(De(Tprimitive::Polyligne).at(0).points.size(), 257u);
    EXPECT_EQ(spline->valX, p.ValeurVar[std::size_t(x)]);
    p.SetNmes(400); // 800 pixels for 400 points: ratio 1
    Remplit(p, x, [](int i) { return i * 0.5; });
    Remplit(p, y, [](int i) { return i * 0.25; });
    spline->finC = 399;
    g.monde[0].defini = false; // new data: scaled again
    Dessine();
    EXPECT_EQ(De(Tprimitive::Polyligne).at(0).points.size(), 400u);
}

TEST_F(LignesDocument, InactiveRowsAreLeftOutOfTheSmoothing)
{
    Tpage &p = Remplie(20);
    p.setPointActif(3, false);
    (*p.ValeurVar[std::size_t(y)])[7] = NaN;
    auto c = Courbe(t, y);
    c->trace = {trLigne};
    c->optionLigne = LiSinc;
    g.canvas = &rec;
    g.LimiteCourbe = QRectF(0, 0, 700, 500);
    ASSERT_TRUE(LisseCourbe(g, *c));
    EXPECT_EQ(c->finC, 18 * 3 - 1); // 18 rows oversampled by 3
    EXPECT_EQ(c->DebutC, 0);
    g.canvas = nullptr;
}

} // namespace
