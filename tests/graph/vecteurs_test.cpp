// Velocity and acceleration arrows, their choice of points, prolongation, projections and
// legends.
#include "dessin_fixture.h"

#include "graph/graphkerTrace.h"
#include "numerics/fmath.h"

namespace {

// x pixel = 10 + 5·v, y pixel = 400 - v; one unit of a vector is 2 pixels.
struct Vecteurs : Dessin
{
    void SetUp() override
    {
        Dessin::SetUp();
        g.canvas = &rec;
        g.penWidth = 1;
        g.HautCarac = 16;
        g.LimiteFenetre = QRectF(0, 0, 800, 600);
        g.LimiteCourbe = QRectF(QPointF(50, 20), QPointF(650, 500));
        g.monde[0].a = 5;
        g.monde[0].b = 10;
        g.monde[1].a = -1;
        g.monde[1].b = 400;
        for (int m = 0; m <= 1; ++m) {
            g.monde[m].minInt = -1000;
            g.monde[m].maxInt = 2000;
        }
        for (int v = 1; v <= 2; ++v) {
            TmondeVecteur &mv = g.mondeVecteur[v];
            mv.ax = 2;
            mv.ay = -2;
            mv.maxi = 5;
            mv.echelle = 5;
        }
        g.OptionGraphe = {OgOrthonorme};
    }
    // A curve of n points with constant vectors (vx, vy) of both kinds over m rows.
    std::shared_ptr<TCourbe> Mobile(int n, int m, double vx = 5, double vy = 0)
    {
        TVecteur x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n), 100);
        for (int i = 0; i < n; ++i)
            x[std::size_t(i)] = i;
        auto c = Points(x, y);
        c->finC = m - 1;
        c->valXder = std::make_shared<TVecteur>(std::size_t(m), vx);
        c->valYder = std::make_shared<TVecteur>(std::size_t(m), vy);
        c->valXder2 = c->valXder;
        c->valYder2 = c->valYder;
        return c;
    }
    // Indexes of the points that got an arrow (the legend's arrow left out).
    std::vector<int> Indexes() const
    {
        std::vector<int> r;
        for (const Tprimitive &l : De(Tprimitive::Ligne))
            if (l.p1.y() == 300) // on the curve
                r.push_back(int(std::lround((l.p1.x() - 10) / 5)));
        return r;
    }
};

TEST_F(Vecteurs, ArrowHeadIsATriangleAtTheTip)
{
    TraceFleche(g, QPointF(10, 50), QPointF(100, 0), 8);
    ASSERT_EQ(De(Tprimitive::Ligne).size(), 1u);
    EXPECT_EQ(De(Tprimitive::Ligne)[0].p2, QPointF(110, 50));
    const auto tete = De(Tprimitive::PolygonePlein);
    ASSERT_EQ(tete.size(), 1u);
    ASSERT_EQ(tete[0].points.size(), 3u);
    EXPECT_EQ(tete[0].points[0], QPointF(110, 50));
    EXPECT_EQ(tete[0].points[1], QPointF(102, 50 + 8.0 / 3));
    EXPECT_EQ(tete[0].points[2], QPointF(102, 50 - 8.0 / 3));
    rec.primitives.clear();
    TraceFleche(g, QPointF(10, 50), QPointF(0, 0), 8); // no length, no NaN
    const auto nulle = De(Tprimitive::PolygonePlein).at(0).points;
    for (const QPointF &p : nulle)
        EXPECT_EQ(p, QPointF(10, 50));
}

TEST_F(Vecteurs, EveryFourthPointFromTheKind)
{
    auto c = Mobile(100, 100);
    TraceVecteurs(g, *c, 1, 0xFF000000);
    std::vector<int> vitesses;
    for (int i = 1; i <= 97; i += 4)
        vitesses.push_back(i);
    EXPECT_EQ(Indexes(), vitesses);
    const Tprimitive fleche = De(Tprimitive::Ligne)[0];
    EXPECT_EQ(fleche.p2 - fleche.p1, QPointF(10, 0)); // 5 units
    EXPECT_EQ(fleche.couleur, 0xFF0000FFu);
    rec.primitives.clear();
    TraceVecteurs(g, *c, 2, 0xFF000000);
    std::vector<int> accelerations;
    for (int i = 2; i <= 98; i += 4)
        accelerations.push_back(i);
    EXPECT_EQ(Indexes(), accelerations);
    EXPECT_EQ(De(Tprimitive::Ligne)[0].couleur, 0xFFFF0000u);
}

TEST_F(Vecteurs, AShortCurveOnALongPageStaysInItsColumns)
{
    auto c = Mobile(60, 100); // its page has 100 rows, its own columns 60
    TraceVecteurs(g, *c, 1, 0xFF000000);
    EXPECT_EQ(Indexes().back(), 57);
    rec.primitives.clear();
    TraceVecteurs(g, *c, 2, 0xFF000000);
    EXPECT_EQ(Indexes().back(), 58);
}

TEST_F(Vecteurs, LegendsAtOneFifthAndFourFifths)
{
    auto c = Mobile(20, 20);
    g.OptionGraphe = {};
    TraceVecteurs(g, *c, 1, 0xFF000000);
    TraceVecteurs(g, *c, 2, 0xFF000000);
    const auto textes = De(Tprimitive::Texte);
    ASSERT_EQ(textes.size(), 2u);
    EXPECT_EQ(textes[0].ancre, QPointF(120, 0)); // 600 / 5
    EXPECT_EQ(textes[1].ancre, QPointF(530, 0));
    EXPECT_EQ(textes[0].couleur, 0xFF0000FFu);
    // The legend's arrow: the scale 5 at (x, top + HautCarac), |ay| pixels a unit.
    bool fleche = false;
    for (const Tprimitive &l : De(Tprimitive::Ligne))
        fleche = fleche || (l.p1 == QPointF(120, 36) && l.p2 == QPointF(130, 36));
    EXPECT_TRUE(fleche);
    EXPECT_TRUE(g.mondeVecteur[1].echelleTrace && g.mondeVecteur[2].echelleTrace);
    rec.primitives.clear();
    TraceVecteurs(g, *c, 1, 0xFF000000); // one legend per painting
    EXPECT_TRUE(De(Tprimitive::Texte).empty());
}

TEST_F(Vecteurs, CurveColoursProlongationAndProjections)
{
    auto c = Mobile(5, 5, 3, 4);
    ReglagesGraphe.NbreVecteur = 1; // every 5th point: index 1 only
    ReglagesGraphe.CouleurVitesseImposee = false;
    ReglagesGraphe.ProjeteVecteur = true;
    ReglagesGraphe.ProlongeVecteur = true;
    TraceVecteurs(g, *c, 1, 0xFF00FF00);
    // The arrow (6, -8) and its projections (0, -8) and (6, 0), one pixel wide.
    const auto l = De(Tprimitive::Ligne);
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0].p2 - l[0].p1, QPointF(6, -8));
    EXPECT_EQ(l[0].couleur, 0xFF00FF00u);
    EXPECT_EQ(l[1].p2 - l[1].p1, QPointF(0, -8));
    EXPECT_EQ(l[1].epaisseur, 1);
    EXPECT_EQ(l[2].p2 - l[2].p1, QPointF(6, 0));
    rec.primitives.clear();
    TraceVecteurs(g, *c, 2, 0xFF00FF00);
    const auto a = De(Tprimitive::Ligne);
    EXPECT_EQ(a[0].couleur, 0x7F00FF00u); // half opaque
    // Dashed to 100·… : q = min(|5/4|, 100)/0.06, E = GetEntier(q·3, q·4).
    const double q = 1.25 / 0.06;
    EXPECT_EQ(a[1].dash, TStrokeDash::Dash);
    EXPECT_EQ(a[1].p2 - a[1].p1, QPointF(std::nearbyint(2 * q * 3), std::nearbyint(-2 * q * 4)));
    ReglagesGraphe.NbreVecteur = 32;
    ReglagesGraphe.CouleurVitesseImposee = true;
    ReglagesGraphe.ProjeteVecteur = ReglagesGraphe.ProlongeVecteur = false;
}

TEST_F(Vecteurs, ChosenPointsOnlyUpTo255)
{
    auto c = Mobile(300, 300);
    c->PointSelect.set(3);
    c->PointSelect.set(255);
    (*c->valXder)[3] = NaN; // a vector must be known there
    c->PointSelect.set(10);
    ReglagesGraphe.UseSelectVecteur = true;
    TraceVecteurs(g, *c, 1, 0xFF000000);
    ReglagesGraphe.UseSelectVecteur = false;
    EXPECT_EQ(Indexes(), (std::vector<int>{10, 255}));
}

TEST_F(Vecteurs, PolarVelocityInADegreeDocument)
{
    // At θ = 90° on r = 2, turning at 1 rad/s (57.3°/s): the velocity is (-2, 0).
    AngleEnDegre = true;
    g.OptionGraphe = {OgPolaire};
    auto c = Points({0, 90}, {2, 2});
    c->valXder = std::make_shared<TVecteur>(TVecteur{0, 180 / M_PI});
    c->valYder = std::make_shared<TVecteur>(TVecteur{0, 0});
    TraceVecteurs(g, *c, 1, 0xFF000000);
    AngleEnDegre = false;
    const Tprimitive fleche = De(Tprimitive::Ligne).at(0);
    EXPECT_NEAR(fleche.p1.x(), 10, 1e-4); // the point (0, 2)
    EXPECT_NEAR(fleche.p1.y(), 398, 1e-4);
    EXPECT_EQ(fleche.p2 - fleche.p1, QPointF(-4, 0));
}

} // namespace

namespace {

// A trajectory y(x) whose velocities are quantities of the document: the graph finds
// them itself.
TEST_F(Dessin, VelocitiesFoundInTheDocumentWithoutAnyLookupInstalled)
{
    const CodeGrandeur t = Exp("t", "s"), x = Exp("x", "m"), y = Exp("y", "m");
    const CodeGrandeur vx = Exp("vx", "m/s"), vy = Exp("vy", "m/s");
    grandeurs[std::size_t(vx)]->GenreMecanique = gm_vitesse;
    grandeurs[std::size_t(vx)]->nomVarPosition = QStringLiteral("x");
    grandeurs[std::size_t(vy)]->GenreMecanique = gm_vitesse;
    grandeurs[std::size_t(vy)]->nomVarPosition = QStringLiteral("y");
    Tpage &p = Page(100);
    Remplit(p, t, [](int i) { return i * 0.1; });
    Remplit(p, x, [](int i) { return std::cos(i * 0.05); });
    Remplit(p, y, [](int i) { return std::sin(i * 0.05); });
    Remplit(p, vx, [](int i) { return -0.5 * std::sin(i * 0.05); });
    Remplit(p, vy, [](int i) { return 0.5 * std::cos(i * 0.05); });
    auto c = Courbe(x, y);
    c->trace = {trPoint, trVitesse, trAcceleration};
    Image("vitesses");
    Dessine();
    EXPECT_TRUE(c->trace.contient(trVitesse));
    EXPECT_FALSE(c->trace.contient(trAcceleration)); // no acceleration quantity: none, for good
    EXPECT_EQ(c->valXder, p.ValeurVar[std::size_t(vx)]);
    EXPECT_EQ(De(Tprimitive::PolygonePlein).size(), 25u + 1u); // rows 1, 5, …, 97 and the legend
    EXPECT_TRUE(Textes().contains(QStringLiteral("500 mm/s"))); // the scale 0.5 in the unit of vx
}

} // namespace
