// Marked points: parallel tangents on the data and on a model curve, removal, the width of
// the derivatives, the recomputation while painting, the painting, LaTeX and XML.
#include "dessin_fixture.h"

#include "graph/graphkerFormes.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/listeLatex.h"
#include "numerics/reglagesCalcul.h"

#include <QDomDocument>
#include <QRegularExpression>

namespace {

// Each colour is compared with the recorded primitives: Vert is set as the reticle colour by one
// test, Rouge is what the marked points' lines are found in, and Bleu is what the redrawn local
// cubics are found in.
constexpr TAlphaColor Rouge = 0xFFFF0000, Bleu = 0xFF0000FF, Vert = 0xFF00FF00;

double titrage(double V)
{
    // Row i of the page holds V = i/10, so the jump from about 4 to about 10 is centred on row
    // 100. For example, titrage(8) = 7 + 3·tanh(−4) ≈ 4.002.
    return 7 + 3 * std::tanh((V - 10) / 0.5);
}

double pente(double V)
{
    // Derivative of titrage: 3·(1/0.5)/cosh² = 6/cosh². It peaks at 6 at V = 10 and is symmetric
    // about it, so the slope at 8 is met again at 12.
    const double c = std::cosh((V - 10) / 0.5);
    return 6 / (c * c);
}

// pH = 7 + 3·tanh((V − 10)/0.5), V from 0 to 20 by 0.1, scaled by one painting; the tangent
// tool's method byte; the repaint requests counted.
struct Equivalence : Dessin
{
    CodeGrandeur V = 0, pH = 0;
    // Incremented by g.OnRepaint, so a test can count how often adding or removing a point asks
    // for a repaint.
    int repeints = 0;
    // Copies of the global settings that the tests change (LigneRappelCurseur, NbreDerivee),
    // written back in TearDown so that no test leaks into the next.
    TreglagesGraphe reglages = ReglagesGraphe;
    TreglagesCalcul calcul = ReglagesCalcul;

    void SetUp() override
    {
        Dessin::SetUp();
        V = Exp("V", "mL");
        pH = Exp("pH");
        // 201 rows: V = 0, 0.1, …, 20. Row 80 is V = 8 and row 120 is V = 12.
        Tpage &p = Page(201);
        Remplit(p, V, [](int i) { return i / 10.0; });
        Remplit(p, pH, [](int i) { return titrage(i / 10.0); });
        Courbe(V, pH);
        // Painted once so the worlds have bounds before any point is added or converted to the
        // screen.
        Dessine();
        g.OnRepaint = [this] { ++repeints; };
        // Curve 0 (the data) is the one searched. Model tests switch this to 1 after Modele adds a
        // second curve.
        g.indexCourbeEquivalence = 0;
        ReglagesGraphe.LigneRappelCurseur = lrEquivalence;
    }
    void TearDown() override
    {
        ReglagesGraphe = reglages;
        ReglagesCalcul = calcul;
        Dessin::TearDown();
    }
    // Dereferences the current page's list, so it relies on EquivalencesPage giving a list for
    // pageCourante.
    std::vector<std::shared_ptr<Tequivalence>> &liste() { return *g.EquivalencesPage(pageCourante); }
    // A model curve of the titration, n points over 0..20, with its slopes.
    std::shared_ptr<TCourbe> Modele(int n)
    {
        auto x = std::make_shared<TVecteur>(n), y = std::make_shared<TVecteur>(n), d = std::make_shared<TVecteur>(n);
        for (int i = 0; i < n; ++i) {
            // n must be at least 2. With n = 1001 the step is 0.02, so index 400 is V = 8. With n
            // = 101 the step is 0.2, so index 60 is V = 12.
            const double v = 20.0 * i / (n - 1);
            (*x)[std::size_t(i)] = v;
            (*y)[std::size_t(i)] = titrage(v);
            (*d)[std::size_t(i)] = pente(v);
        }
        auto c = g.AjouteCourbe(x, y, 1, n, grandeurs[V], grandeurs[pH], pageCourante);
        // IndexModele and valYder together make it a model with known slopes. Only such a curve is
        // searched as a model; with CourbeExp set it is searched on the data instead.
        c->IndexModele = 1;
        c->valYder = d;
        c->trace = {trLigne};
        return c;
    }
    // A point of the current page made by hand.
    Tequivalence &Point(TligneRappel genre, double ve, double phe, double p)
    {
        // Built directly, so no search runs: ve, phe and pente are taken as given, and only the
        // test decides x1..y2 and the indexes.
        auto e = std::make_shared<Tequivalence>(ve, phe, p, &g);
        e->LigneRappel = genre;
        liste().push_back(e);
        return *e;
    }
    // The lines drawn in colour c, in order.
    std::vector<Tprimitive> LignesDe(TAlphaColor c) const
    {
        // Kept in recording order, so index k is the k-th line painted in that colour.
        std::vector<Tprimitive> r;
        for (const Tprimitive &p : rec.primitives)
            if (p.genre == Tprimitive::Ligne && p.couleur == c)
                r.push_back(p);
        return r;
    }
    QPointF Ecran(double x, double y, TindiceMonde m = 1) const
    {
        QPointF P;
        // Maps world coordinates to the pixel the painting used; world 1 is the left Y axis by
        // default.
        g.WindowRT(x, y, m, P);
        return P;
    }
};

TEST_F(Equivalence, ParallelTangentsOnTheDataForwardAndBackward)
{
    // Starts narrow so that the widening after the search can be seen.
    ReglagesCalcul.NbreDerivee = 3;
    // Click on row 80 (V = 8). The search goes forward to where the slope falls back to pente(8),
    // near V = 12, and ve is the middle point, 10.
    g.AjouteEquivalence(80, true);
    ASSERT_EQ(liste().size(), 1u);
    const Tequivalence &e = *liste()[0];
    EXPECT_EQ(g.EquivalenceCourante, &e);
    EXPECT_NEAR(e.ve, 10, 0.01);
    EXPECT_NEAR(e.phe, 7, 0.01);
    EXPECT_EQ(e.index1, 80);
    EXPECT_GT(e.index2, 80);
    EXPECT_DOUBLE_EQ(e.x1, 8);
    EXPECT_DOUBLE_EQ(e.y1, titrage(8));
    EXPECT_NEAR(e.x2, 12, 0.1); // where the slope comes down to the first one again
    EXPECT_FALSE(e.modelisee);
    EXPECT_EQ(e.LigneRappel, lrEquivalence);
    EXPECT_EQ(e.mondepH, 1);
    EXPECT_EQ(e.couleur, GetCouleurPage(pageCourante));
    EXPECT_NE(IndexNom(QStringLiteral("pH'")), grandeurInconnue); // dY/dX made for the search
    EXPECT_EQ(ReglagesCalcul.NbreDerivee, 15); // 3 widened, at most 15
    EXPECT_EQ(repeints, 1);
    Image(QStringLiteral("equivalence"));
    // After the jump the search goes backward; the indexes come in order.
    g.AjouteEquivalence(120, true);
    ASSERT_EQ(liste().size(), 2u);
    const Tequivalence &f = *liste()[1];
    EXPECT_NEAR(f.ve, 10, 0.01);
    EXPECT_NEAR(f.phe, 7, 0.01);
    EXPECT_LT(f.index1, f.index2);
    EXPECT_EQ(f.index2, 120);
    EXPECT_NEAR(f.x1, 8, 0.15);
    // No second bend: nothing.
    Remplit(*pages[pageCourante], pH, [](int i) { return i / 10.0; });
    pages[pageCourante]->calcColonneP(IndexNom(QStringLiteral("pH'")), false);
    g.AjouteEquivalence(50, true);
    EXPECT_EQ(liste().size(), 2u);
}

TEST_F(Equivalence, ParallelTangentsOnAModelCurve)
{
    // 1001 points over 0..20: row 400 is V = 8. The slope is read from valYder, which is why
    // e.pente equals pente(8) to 1e-12.
    Modele(1001);
    g.indexCourbeEquivalence = 1;
    g.AjouteEquivalence(400, true);
    ASSERT_EQ(liste().size(), 1u);
    const Tequivalence &e = *liste()[0];
    EXPECT_TRUE(e.modelisee);
    EXPECT_NEAR(e.ve, 10, 0.01);
    EXPECT_NEAR(e.phe, 7, 0.01);
    EXPECT_EQ(e.index1, 400);
    EXPECT_GT(e.index2, 400);
    EXPECT_NEAR(e.pente, pente(8), 1e-12);
    // Row 600 is V = 12, past the jump, so the search runs backward as on the data.
    g.AjouteEquivalence(600, true);
    ASSERT_EQ(liste().size(), 2u);
    const Tequivalence &f = *liste()[1];
    EXPECT_NEAR(f.ve, 10, 0.01);
    EXPECT_NEAR(f.phe, 7, 0.01);
    EXPECT_LT(f.index1, f.index2);
    EXPECT_EQ(f.index2, 600);
    // An experimental curve is searched on the data, so is a model without slopes.
    g.courbes[1]->CourbeExp = true;
    // Searched on the data rows, so the new point is not marked as modelled.
    g.AjouteEquivalence(40, true);
    ASSERT_EQ(liste().size(), 3u);
    EXPECT_FALSE(liste()[2]->modelisee);
}

TEST_F(Equivalence, ASecondClickRemovesThePointOrOnlyKeepsItAlone)
{
    g.AjouteEquivalence(80, true);
    ASSERT_EQ(liste().size(), 1u);
    repeints = 0;
    // Same row with the flag false: the existing point stays, and nothing is repainted.
    g.AjouteEquivalence(80, false);
    EXPECT_EQ(liste().size(), 1u);
    EXPECT_EQ(repeints, 0);
    // A click this close to the existing point with the flag true removes it, clears
    // EquivalenceCourante and repaints once.
    g.AjouteEquivalence(81, true); // 0.1 from it: within 1/128 of the range
    EXPECT_TRUE(liste().empty());
    EXPECT_EQ(g.EquivalenceCourante, nullptr);
    EXPECT_EQ(repeints, 1);
}

TEST_F(Equivalence, TheDerivativesWindowFollowsTheGapBetweenTheTangentPoints)
{
    // A model whose slope passes 1.25 times the clicked one at 11 and comes back below it at
    // 18: (18 − 10) div 2 = 4, made odd: 5.
    auto x = std::make_shared<TVecteur>(31), y = std::make_shared<TVecteur>(31), d = std::make_shared<TVecteur>(31, 1.0);
    for (int k = 0; k <= 30; ++k) {
        (*x)[std::size_t(k)] = k;
        (*y)[std::size_t(k)] = k * k / 10.0;
    }
    for (int k = 11; k <= 17; ++k)
        (*d)[std::size_t(k)] = 2;
    (*d)[18] = 0.5;
    auto c = g.AjouteCourbe(x, y, 1, 31, grandeurs[V], grandeurs[pH], pageCourante);
    c->IndexModele = 1;
    c->valYder = d;
    // X range set by hand to −1..40 for this model of 31 points.
    g.monde[0].mini = -1;
    g.monde[0].maxi = 40;
    g.indexCourbeEquivalence = 1;
    struct Cas
    {
        int avant, apres;
    };
    // Every starting width ends at 5, so the width is set from the gap whether it must grow or
    // shrink.
    for (const Cas &k : {Cas{7, 5}, Cas{3, 5}, Cas{5, 5}}) {
        ReglagesCalcul.NbreDerivee = k.avant;
        g.AjouteEquivalence(10, true);
        ASSERT_EQ(liste().size(), 1u);
        EXPECT_EQ(liste()[0]->index2, 18);
        EXPECT_EQ(ReglagesCalcul.NbreDerivee, k.apres) << k.avant;
        // Clicking the same row again removes the point, so each case starts from an empty list.
        g.AjouteEquivalence(10, true); // removed again
        ASSERT_TRUE(liste().empty());
    }
    // The crossing of the middle parallel with the curve: on segment 14-15.
    g.AjouteEquivalence(10, true);
    // The tangents of slope 1 through (10, 10) and (18, 32.4) are y = x and y = x + 14.4, so the
    // middle line is y = x + 7.2. Segment 14-15 runs from (14, 19.6) to (15, 22.5), y = 19.6 +
    // 2.9(x − 14); they meet where 1.9x = 28.2.
    EXPECT_NEAR(liste()[0]->ve, 28.2 / 1.9, 1e-12);
}

TEST_F(Equivalence, OtherMethodsMarkTheClickedPointItself)
{
    // With the tangent method the clicked row is the point itself: both indexes are 50, x1 = x2,
    // and the width of the derivatives is left at 9.
    ReglagesGraphe.LigneRappelCurseur = lrTangente;
    ReglagesCalcul.NbreDerivee = 9;
    g.AjouteEquivalence(50, true);
    ASSERT_EQ(liste().size(), 1u);
    const Tequivalence &e = *liste()[0];
    const CodeGrandeur d = IndexNom(QStringLiteral("pH'"));
    ASSERT_NE(d, grandeurInconnue);
    EXPECT_DOUBLE_EQ(e.ve, 5);
    EXPECT_DOUBLE_EQ(e.phe, titrage(5));
    EXPECT_DOUBLE_EQ(e.pente, (*pages[pageCourante]->ValeurVar[d])[50]);
    EXPECT_EQ(e.x1, e.x2);
    EXPECT_EQ(e.index1, 50);
    EXPECT_EQ(e.index2, 50);
    EXPECT_EQ(e.LigneRappel, lrTangente);
    EXPECT_EQ(ReglagesCalcul.NbreDerivee, 9);
}

TEST_F(Equivalence, ArrowKeysMoveAPointToAnotherRow)
{
    // Row 30 is V = 3. Before any search there is no pH' column, so the slope stays 0.
    Tequivalence &e = Point(lrXdeY, 0, 0, 1);
    e.SetValeurEquivalence(30);
    EXPECT_DOUBLE_EQ(e.ve, 3);
    EXPECT_DOUBLE_EQ(e.phe, titrage(3));
    EXPECT_EQ(e.pente, 0); // no dY/dX yet
    EXPECT_EQ(e.varY, grandeurs[pH]);
    // The search creates the pH' column, so moving the point afterwards reads its slope at the new
    // row.
    g.AjouteEquivalence(80, true); // makes it
    const CodeGrandeur d = IndexNom(QStringLiteral("pH'"));
    e.SetValeurEquivalence(30);
    EXPECT_DOUBLE_EQ(e.pente, (*pages[pageCourante]->ValeurVar[d])[30]);
    // Row 500 is past the 201 rows, so ve, phe and pente keep their values.
    e.SetValeurEquivalence(500); // beyond the page: stays
    EXPECT_DOUBLE_EQ(e.ve, 3);
    Modele(101);
    g.indexCourbeEquivalence = 1;
    e.modelisee = true;
    // On the model of 101 points, row 60 is V = 12, and the slope comes from its valYder.
    e.SetValeurEquivalence(60);
    EXPECT_DOUBLE_EQ(e.ve, 12);
    EXPECT_DOUBLE_EQ(e.pente, pente(12));
}

TEST_F(Equivalence, ResetEmptiesEveryPage)
{
    g.AjouteEquivalence(80, true);
    // A point on another page, so the test shows that ResetEquivalence clears every page and not
    // only the current one.
    g.Equivalences[32].push_back(std::make_shared<Tequivalence>(&g));
    g.ResetEquivalence();
    EXPECT_TRUE(liste().empty() && g.Equivalences[32].empty());
    EXPECT_EQ(g.EquivalenceCourante, nullptr);
    EXPECT_EQ(g.EquivalencesPage(0), nullptr);
    EXPECT_EQ(g.EquivalencesPage(33), nullptr);
}

// --- painting

TEST_F(Equivalence, ReminderLinesToTheBottomAndToTheSideOfTheAxis)
{
    ReglagesGraphe.CouleurReticule = Vert;
    // Added by hand with the reminder method, so painting draws only the two reminder lines in the
    // reticle colour.
    Point(lrXdeY, 10, 7, 0);
    Dessine();
    const QRectF &L = g.LimiteCourbe;
    const QPointF P = Ecran(10, 7);
    auto lignes = LignesDe(Vert);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].p1, P);
    EXPECT_EQ(lignes[0].p2, QPointF(P.x(), L.bottom()));
    EXPECT_EQ(lignes[1].p1, QPointF(L.left(), P.y()));
    EXPECT_EQ(lignes[1].p2, P);
    EXPECT_EQ(lignes[0].epaisseur, 1);
    EXPECT_EQ(lignes[0].dash, TStrokeDash::Solid);
    // Labels on the cursor background: X name, value and unit; Y name and value.
    const QStringList textes = Textes();
    const QString sX = QStringLiteral("V=") + grandeurs[V]->formatValeurEtUnite(10) + u' ';
    const QString sY = QStringLiteral("pH=") + grandeurs[pH]->formatValeurEtUnite(7) + u' ';
    ASSERT_TRUE(textes.contains(sX) && textes.contains(sY));
    for (std::size_t i = 1; i < rec.primitives.size(); ++i) {
        const Tprimitive &t = rec.primitives[i];
        if (t.genre != Tprimitive::Texte || (t.texte != sX && t.texte != sY))
            continue;
        // Each label is painted after its background rectangle and one more primitive. The
        // rectangle has the label's own rect and the cursor background colour.
        const Tprimitive &fond = rec.primitives[i - 2]; // the fill, then the fill cleared
        EXPECT_EQ(fond.genre, Tprimitive::RectanglePlein);
        EXPECT_EQ(fond.couleur, ReglagesGraphe.CouleurFondReticule);
        EXPECT_EQ(fond.rect, t.rect);
        if (t.texte == sX) {
            EXPECT_NEAR(t.rect.center().x(), P.x(), 1e-9);
            EXPECT_NEAR(t.rect.bottom(), L.bottom() - 3, 1e-9);
        } else {
            EXPECT_NEAR(t.rect.left(), L.left() + 3, 1e-9);
            EXPECT_NEAR(t.rect.center().y(), P.y(), 1e-9);
        }
    }
    // On world 2 the horizontal line comes from the right edge.
    liste()[0]->mondepH = 2;
    Dessine();
    lignes = LignesDe(Vert);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[1].p1, QPointF(L.right(), Ecran(10, 7, 2).y()));
}

// The screen vector of a segment.
QPointF vecteur(const Tprimitive &l)
{
    return l.p2 - l.p1;
}

TEST_F(Equivalence, ThreeParallelsEachWithItsTick)
{
    Tequivalence &e = Point(lrEquivalence, 10, 7, 0.5);
    // Marked as modelled, so painting keeps the tangent points set here instead of recomputing
    // them from rows.
    e.modelisee = true; // kept as it is
    e.x1 = 8;
    e.y1 = 4;
    e.x2 = 12;
    e.y2 = 10;
    Dessine();
    const auto lignes = LignesDe(Rouge);
    ASSERT_EQ(lignes.size(), 8u); // two reminders, three lines and their ticks
    const struct
    {
        std::size_t i;
        TStrokeDash dash;
        double a, b;
    } paralleles[] = {{2, TStrokeDash::Dot, 8, 4}, {4, TStrokeDash::Dot, 12, 10}, {6, TStrokeDash::Solid, 10, 7}};
    const QPointF u = vecteur(lignes[6]);
    for (const auto &p : paralleles) {
        const Tprimitive &l = lignes[p.i], &tick = lignes[p.i + 1];
        EXPECT_EQ(l.dash, p.dash);
        EXPECT_EQ(tick.dash, p.dash);
        const QPointF v = vecteur(l);
        // The cross product of each line with the middle one must vanish, to a tolerance scaled by
        // their lengths, so all three are parallel.
        EXPECT_NEAR(v.x() * u.y() - v.y() * u.x(), 0, 1e-3 * (std::abs(v.x()) + std::abs(v.y())) * u.manhattanLength());
        // The tick: 8 pixels on each side of the line's point, across it.
        const QPointF t = vecteur(tick);
        EXPECT_EQ((tick.p1 + tick.p2) / 2, Ecran(p.a, p.b));
        EXPECT_NEAR(std::hypot(t.x(), t.y()), 16, 1.5);
        EXPECT_NEAR((t.x() * v.x() + t.y() * v.y()) / std::hypot(t.x(), t.y()) / std::hypot(v.x(), v.y()), 0, 0.1);
    }
    // The middle line over the box: pH 1 to 13 would need V -2 to 22, narrowed to 6..14.
    EXPECT_EQ(lignes[6].p1, Ecran(6, 5));
    // Slope 0.5 through (10, 7): 7 ± 0.5·4 gives (6, 5) and (14, 9).
    EXPECT_EQ(lignes[6].p2, Ecran(14, 9));
    EXPECT_EQ(lignes[2].p1, Ecran(6, 3));
}

TEST_F(Equivalence, ADataPointIsDrawnAgainFromLocalCubics)
{
    Tequivalence &e = Point(lrEquivalence, 0, 0, 0);
    e.index1 = 80;
    // Not modelled, with row indexes set, so painting recomputes x1, x2, ve and pente from cubics
    // fitted around rows 80 and 92.
    e.index2 = 92; // 12 apart: 8, made odd 9, at most 7 points
    Dessine();
    std::vector<Tprimitive> cubiques;
    for (const Tprimitive &p : De(Tprimitive::Polyligne))
        if (p.couleur == Bleu && p.points.size() == 41)
            cubiques.push_back(p);
    ASSERT_EQ(cubiques.size(), 2u);
    // The first cubic spans 7.7..8.3, three rows on each side of row 80. The second starts at 8.9,
    // three rows before row 92 (V = 9.2).
    EXPECT_NEAR(cubiques[0].points.front().x(), g.WindowX(7.7), 0.01);
    EXPECT_NEAR(cubiques[0].points.back().x(), g.WindowX(8.3), 0.01);
    EXPECT_NEAR(cubiques[1].points.front().x(), g.WindowX(8.9), 0.01);
    EXPECT_NEAR(e.x1, 8, 1e-9);
    EXPECT_NEAR(e.pente, pente(8), 0.2 * pente(8));
    EXPECT_GT(e.x2, 8.5);
    EXPECT_LT(e.x2, 9.5);
    EXPECT_GE(e.ve, 8);
    EXPECT_LE(e.ve, 9.2);
    // An index beyond the page leaves the point as it is.
    e.index1 = 500;
    e.ve = 3;
    Dessine();
    EXPECT_EQ(e.ve, 3);
}

TEST_F(Equivalence, APointOnWorld2DrawsItsTangentInWorld2)
{
    const CodeGrandeur q = Exp("q");
    Remplit(*pages[pageCourante], q, [](int i) { return 100.0 * i; });
    // A second curve on world 2, q = 100·i, so world 2 gets a scale different from pH's.
    Courbe(V, q, 2);
    Dessine();
    Tequivalence &e = Point(lrTangente, 10, 5000, 300);
    e.mondepH = 2;
    Dessine();
    const auto lignes = LignesDe(Rouge);
    ASSERT_EQ(lignes.size(), 2u);
    // P must lie on the tangent (cross product with the line's direction near 0), and the tick
    // must be centred on it.
    const QPointF P = Ecran(10, 5000, 2), v = vecteur(lignes[0]), w = P - lignes[0].p1;
    EXPECT_NEAR(v.x() * w.y() - v.y() * w.x(), 0, 1e-3 * v.manhattanLength() * w.manhattanLength());
    EXPECT_EQ((lignes[1].p1 + lignes[1].p2) / 2, P);
    // The line spans the X range.
    EXPECT_NEAR(lignes[0].p1.x(), g.WindowX(g.monde[0].mini), 1e-3);
    EXPECT_NEAR(lignes[0].p2.x(), g.WindowX(g.monde[0].maxi), 1e-3);
}

TEST_F(Equivalence, ATangentReadWithoutItsPointsHasNoSlopeText)
{
    Dessine();
    // The texts with no point, compared after each painting that follows.
    const QStringList sans = Textes();
    QDomDocument doc;
    QDomElement n = doc.createElement(QStringLiteral("Index"));
    Tequivalence modele(10, 7, 2, &g);
    modele.LigneRappel = lrTangente;
    // Stored with tangentesConnues false, to check that LoadXML gives the flag back and that
    // painting then writes no slope.
    modele.tangentesConnues = false; // as an older file has it
    modele.StoreXML(n);
    auto e = std::make_shared<Tequivalence>(&g);
    e->LoadXML(n);
    EXPECT_EQ(e->LigneRappel, lrTangente);
    EXPECT_FALSE(e->tangentesConnues);
    liste().push_back(e);
    Dessine();
    EXPECT_EQ(Textes(), sans);
    EXPECT_EQ(LignesDe(Rouge).size(), 2u); // the tangent is known: drawn
    // With its second point, the slope is written on the line.
    e->x2 = 12;
    e->y2 = 11;
    Dessine();
    EXPECT_EQ(Textes().size(), sans.size() + 1);
}

// --- LaTeX

// The line with its node labels elided.
QString sansEtiquettes(QString s)
{
    // Replaces each brace group, up to its first closing brace, by {…}.
    static const QRegularExpression etiquette(QStringLiteral("\\{[^}]*\\}"));
    return s.replace(etiquette, QStringLiteral("{…}"));
}

TEST_F(Equivalence, LatexLines)
{
    // Fixed bounds, so the expected axis cs coordinates are exact: X 0..20, Y 2..12, and world 2
    // starting at −5.
    g.monde[0].mini = 0;
    g.monde[0].maxi = 20;
    g.monde[0].exposant = 1;
    g.monde[1].mini = 2;
    g.monde[1].maxi = 12;
    g.monde[1].exposant = 1;
    g.monde[2].mini = -5;
    Tequivalence e(10, 7, 0.5, &g);
    QStringList latex{QStringLiteral("avant")};
    // The list held "avant" and ends with one line, so DrawLatex replaces the list's contents
    // rather than appending.
    e.DrawLatex(latex);
    ASSERT_EQ(latex.size(), 1);
    EXPECT_EQ(sansEtiquettes(latex[0]), QStringLiteral("\\draw[dash dot,thick] (axis cs:0,7) node[above right] {…} "
                                                      "-- (axis cs:10,7) -- (axis cs:10,2) node[above right] {…} ;"));
    EXPECT_TRUE(latex[0].contains(QStringLiteral("{") + grandeurs[V]->formatNombre(10, 1) + QStringLiteral(" }")));
    e.mondepH = 2;
    e.DrawLatex(latex);
    EXPECT_TRUE(latex[0].startsWith(QStringLiteral("\\draw[dash dot,thick] (axis cs:20,7)")));
    // On world 2 the vertical reminder ends at world 2's lower bound, −5, and the horizontal one
    // starts from X's maximum, 20.
    EXPECT_TRUE(latex[0].contains(QStringLiteral("(axis cs:10,-5)")));
    e.mondepH = 1;
    e.LigneRappel = lrEquivalence;
    e.x1 = 8;
    e.y1 = 4;
    e.x2 = 12;
    e.y2 = 10;
    e.DrawLatex(latex);
    ASSERT_EQ(latex.size(), 4);
    EXPECT_TRUE(latex[0].startsWith(QStringLiteral("\\draw[dotted,thick] (axis cs:0,7)")));
    const QString dash = QStringLiteral("\\draw[dashed,") + NomCouleurLatex(e.couleur) + QStringLiteral(",thick] ");
    // The parallels have slope 0.5 over X 6..14: through (8, 4) this gives 3..7, through (12, 10)
    // 7..11, and through (10, 7) 5..9.
    EXPECT_EQ(latex[1], dash + QStringLiteral("(axis cs:6,3) -- (axis cs:14,7);"));
    EXPECT_EQ(latex[2], dash + QStringLiteral("(axis cs:6,7) -- (axis cs:14,11);"));
    EXPECT_EQ(latex[3], dash + QStringLiteral("(axis cs:6,5) -- (axis cs:14,9);"));
    // A tangent: its line over the worlds, then its slope, as the export writes it (the name
    // in math, the unit through siunitx: ready for the document).
    const TgardeModeLatex modeLatex;
    e.LigneRappel = lrTangente;
    e.DrawLatex(latex);
    ASSERT_EQ(latex.size(), 2);
    // Slope 0.5 through (10, 7) over X 0..20 gives Y 2..12.
    EXPECT_EQ(latex[0], dash + QStringLiteral("(axis cs:0,2) -- (axis cs:20,12);"));
    EXPECT_TRUE(latex[1].startsWith(QStringLiteral("\\draw (axis cs:10,7) node[above right] {")));
    g.SetUnitePente(1);
    EXPECT_TRUE(latex[1].endsWith(g.UnitePente->FormatPenteUnite(0.5) + QStringLiteral("} ;"))) << latex[1].toStdString();
    e.pente = 0; // no power of ten to take
    e.DrawLatex(latex);
    EXPECT_TRUE(latex[1].endsWith(g.UnitePente->FormatPenteUnite(0) + QStringLiteral("} ;"))) << latex[1].toStdString();
}

TEST_F(Equivalence, LatexWritesTheRealBoundsOfALogarithmicWorld)
{
    g.monde[0].mini = 0;
    g.monde[0].exposant = 1;
    g.monde[1].Graduation = gLog;
    // A log world stores exponents: −2..2 is 0.01..100, and LaTeX is given 10^−2 = 0.01.
    g.monde[1].mini = -2; // 0.01 to 100
    g.monde[1].maxi = 2;
    g.monde[1].exposant = 1;
    Tequivalence e(10, 7, 0, &g);
    QStringList latex;
    e.DrawLatex(latex);
    ASSERT_EQ(latex.size(), 1);
    EXPECT_TRUE(latex[0].endsWith(QStringLiteral("-- (axis cs:10,0.01) node[above right] {") +
                                  grandeurs[V]->formatNombre(10, 1) + QStringLiteral(" } ;")))
        << latex[0].toStdString();
}

// --- XML

TEST_F(Equivalence, AReopenedDataPointPaintsWhereItWas)
{
    g.AjouteEquivalence(80, true);
    ASSERT_EQ(liste().size(), 1u);
    Dessine();
    const Tequivalence avant = *liste()[0];
    QDomDocument doc;
    QDomElement n = doc.createElement(QStringLiteral("Tangente"));
    doc.appendChild(n);
    // The stored child elements, in the order checked below, are what LoadXML must accept back.
    liste()[0]->StoreXML(n);
    // Read back on the current page, as the graph's reader does.
    const auto relit = [this](const QDomElement &e) {
        auto lu = std::make_shared<Tequivalence>(&g);
        lu->LoadXML(e);
        liste().push_back(std::move(lu));
    };
    QStringList noms;
    for (QDomElement e = n.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        noms << e.tagName();
    EXPECT_EQ(noms, (QStringList{"Pente", "Ve", "Phe", "Index1", "Monde", "isRappel", "isModele", "Comment",
                                 "Couleur", "Index2", "X1", "Y1", "X2", "Y2"}));
    // Reading into an empty list, so the single point afterwards is the one read.
    g.ResetEquivalence();
    relit(n);
    ASSERT_EQ(liste().size(), 1u);
    Dessine();
    const Tequivalence &apres = *liste()[0];
    EXPECT_DOUBLE_EQ(apres.ve, avant.ve);
    EXPECT_DOUBLE_EQ(apres.phe, avant.phe);
    EXPECT_EQ(apres.index2, avant.index2);
    EXPECT_EQ(apres.LigneRappel, lrEquivalence);
    EXPECT_EQ(apres.couleur, avant.couleur);
    // A file without the tangent points keeps the values and draws no tangent.
    QDomElement ancien = n.cloneNode().toElement();
    // Removes the tangent points, leaving the values and the method.
    for (const char *nom : {"Index2", "X1", "Y1", "X2", "Y2"})
        ancien.removeChild(ancien.firstChildElement(QString::fromLatin1(nom)));
    g.ResetEquivalence();
    relit(ancien);
    Dessine();
    const Tequivalence &vieux = *liste()[0];
    EXPECT_DOUBLE_EQ(vieux.ve, avant.ve);
    EXPECT_DOUBLE_EQ(vieux.pente, avant.pente);
    for (const Tprimitive &l : LignesDe(Rouge))
        EXPECT_NE(l.dash, TStrokeDash::Dot);
    // Only the two reminder lines are drawn: no dotted parallels without x1..y2.
    EXPECT_EQ(LignesDe(Rouge).size(), 2u);
}

TEST_F(Equivalence, ValuesOutOfRangeInTheXml)
{
    QDomDocument doc;
    QDomElement n = doc.createElement(QStringLiteral("Tangente"));
    Tequivalence(10, 7, 0, &g).StoreXML(n);
    const struct
    {
        const char *nom;
        const char *texte;
    } fautes[] = {{"Monde", "11"}, {"Monde", "-1"}, {"isRappel", "4"}, {"isRappel", "-1"}};
    for (const auto &f : fautes) {
        QDomElement m = n.cloneNode().toElement();
        QDomElement e = m.firstChildElement(QString::fromLatin1(f.nom));
        // Edits a copy of the stored element, so every case starts from the same valid one.
        e.firstChild().setNodeValue(QString::fromLatin1(f.texte));
        Tequivalence lu(&g);
        try {
            lu.LoadXML(m);
            ADD_FAILURE() << f.nom << " " << f.texte;
        } catch (const EMesuriel &erreur) {
            EXPECT_EQ(erreur.Message, constmes::erLectureFichier);
        }
    }
}

} // namespace
