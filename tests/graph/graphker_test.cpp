// The graph object, its curves and their statistics.
#include "document/formules/grandeurs.h"
#include "graph/graphker.h"
#include "graph/graphkerFormes.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Moves the values into a new shared column, the form AjouteCourbe takes for its X and Y data.
TVecteurPartage colonne(TVecteur v)
{
    return std::make_shared<TVecteur>(std::move(v));
}

// Each expectation pins one default left by the constructor, so a changed default fails here
// rather than deep in a drawing test.
TEST(Graphe, CreateLeavesTheDocumentedState)
{
    TPaintBox boite;
    TgrapheMes g(&boite);
    EXPECT_EQ(g.modif, TsetModifGraphe{gmXY});
    EXPECT_EQ(g.paintBox, &boite);
    EXPECT_TRUE(g.monde[0].horizontal);
    EXPECT_FALSE(g.monde[1].horizontal);
    EXPECT_TRUE(g.mondeVecteur[1].vitesse);
    EXPECT_FALSE(g.mondeVecteur[2].vitesse);
    EXPECT_EQ(g.coordonnee[2].couleur, 0xFFFF0000u);
    EXPECT_EQ(g.coordonnee[3].Motif, mCercle);
    EXPECT_EQ(g.coordonnee[6].codeX, 128);
    EXPECT_EQ(g.coordonnee[6].codeY, 128);
    EXPECT_EQ(g.coordonnee[1].iMondeC, 1);
    EXPECT_TRUE(g.coordonnee[1].Trace.vide());
    EXPECT_EQ(g.OptionModele, TsetOptionModele{OmExtrapole});
    EXPECT_EQ(g.OptionGraphe, ReglagesGraphe.OptionGrapheDefaut);
    EXPECT_EQ(g.LimiteFenetre, QRectF(0, 0, 100, 100));
    EXPECT_EQ(g.PasPoint, 1);
    EXPECT_TRUE(g.UnAxeX && g.AutoTick && g.avecAxeX && g.avecAxeY);
    EXPECT_EQ(g.mondeDerivee, 1);
    // ASSERT stops the test before the next line dereferences Selection when it is null.
    ASSERT_NE(g.Selection, nullptr);
    EXPECT_EQ(g.Selection->Graphe(), &g); // an item of the graph's layer
    EXPECT_FALSE(g.Selection->Visible);
    EXPECT_TRUE(g.UnitePente != nullptr);
}

TEST(Graphe, AjouteCourbeTakesThePageStyle)
{
    TgrapheMes g(nullptr);
    auto x = colonne({0, 1, 2}), y = colonne({5, 6, 7});
    // Adding a curve clears defini on world 0 and on the curve's own world, so both are scaled
    // again at the next drawing.
    g.monde[0].defini = g.monde[3].defini = true;
    auto c = g.AjouteCourbe(x, y, 3, 3, nullptr, nullptr, 14); // 14 mod 13 = 1
    EXPECT_EQ(c->Couleur, 0xFF0000FFu);
    EXPECT_EQ(c->StyleT, TStrokeDash::Dash);
    EXPECT_EQ(c->Motif, mCroixDiag);
    EXPECT_EQ(c->Page, 14);
    EXPECT_EQ(c->iMondeC, 3);
    EXPECT_EQ(c->DebutC, 0);
    EXPECT_EQ(c->finC, 2);
    EXPECT_EQ(c->trace, TsetTrace{trPoint});
    EXPECT_EQ(c->optionLigne, LiDroite);
    EXPECT_FALSE(g.monde[3].defini);
    EXPECT_FALSE(g.monde[0].defini);
    auto c0 = g.AjouteCourbe(x, y, 11, 3, nullptr, nullptr, 0); // no world 11: stays on world 1
    EXPECT_EQ(c0->iMondeC, 1);
    // Page 0 gives grey, a solid stroke and a plain cross where page 14 gave blue, dashes and a
    // diagonal cross: the style follows the page number.
    EXPECT_EQ(c0->Couleur, 0xFF808080u);
    EXPECT_EQ(c0->StyleT, TStrokeDash::Solid);
    EXPECT_EQ(c0->Motif, mCroix);
    // Curves are appended in call order, so the second call sits at index 1.
    ASSERT_EQ(g.courbes.size(), 2u);
    EXPECT_EQ(g.courbes[1], c0);
}

// A curve shares the page's columns: it sees their changes in place, and keeps them while it
// lives when the page lets them go.
TEST(Graphe, ColumnsAreSharedWithTheDocument)
{
    TgrapheMes g(nullptr);
    PVecteur x = std::make_shared<TVecteur>(TVecteur{0, 1, 2});
    PVecteur y = std::make_shared<TVecteur>(TVecteur{3, 4, 5}); // the page's columns
    auto c = g.AjouteCourbe(x, y, 1, 3, nullptr, nullptr, 1);
    (*y)[1] = 40;
    // The curve reads through the same shared vector, so the write just above shows without any
    // copy.
    EXPECT_EQ((*c->valY)[1], 40);
    EXPECT_EQ(c->valY, y);
    // Dropping the test's reference leaves the curve as the only owner; the column and its written
    // value must stay alive.
    y.reset();
    ASSERT_NE(c->valY, nullptr);
    EXPECT_EQ((*c->valY)[1], 40);
}

TEST(ReglagesGraphe, StartAtTheirInitialValues)
{
    // ReglagesGraphe is global, so tests that change it must restore it or this one depends on
    // test order.
    const TreglagesGraphe &r = ReglagesGraphe;
    EXPECT_EQ(r.CoeffEllipse, 1.0);
    EXPECT_TRUE(r.ReticuleComplet && r.TraceIntersection && r.OptionsXY);
    EXPECT_FALSE(r.GraduationPi);
    EXPECT_EQ(r.LigneRappelCurseur, lrXdeY);
    EXPECT_EQ(r.LigneRappelTangente, lrXdeY);
    EXPECT_EQ(r.EchelleVecteur, 0.06);
    EXPECT_EQ(r.NbreVecteur, 32);
    EXPECT_EQ(r.WidthEcran, 1.0f);
    EXPECT_EQ(r.OrdreLissage, 3);
    EXPECT_EQ(r.PrecisionFFT, 0.02f);
}

TEST(Ttableau, AnIndexOutOfItsBoundsIsTheFilesError)
{
    // With bounds -4..4 the nine elements sit in v, index -4 at the front and 4 at the back.
    Ttableau<int, -4, 4> t;
    t[-4] = 1;
    t[4] = 2;
    EXPECT_EQ(t.v.front() + t.v.back(), 3);
    // An index one past either bound, and one far beyond, must throw EMesuriel with the file-data
    // message instead of touching memory.
    for (int i : {-5, 5, 1 << 30}) {
        try {
            t[i] = 0;
            // Reached only when the assignment did not throw.
            ADD_FAILURE() << i;
        } catch (const EMesuriel &e) {
            EXPECT_EQ(e.Message, constmes::erDonneesFichier);
        }
    }
    const TgrapheMes g(nullptr);
    // The const indexer of monde checks its bounds too.
    EXPECT_THROW(g.monde[mondeMax + 1], EMesuriel);
}

TEST(Graphe, WhitePageColourBecomesBlackForGood)
{
    // The slot is saved and put back at the end because the page colours are global and shared
    // with other tests.
    const TAlphaColor avant = ReglagesGraphe.CouleurPages[5];
    ReglagesGraphe.CouleurPages[5] = 0xFFFFFFFF;
    // Pages 18 and -8 both read slot 5, as 18 - 13 and -8 + 13 give 5.
    EXPECT_EQ(GetCouleurPage(18), 0xFF000000u);
    // Reading a white slot rewrites it to black in the global settings, not only in the returned
    // colour.
    EXPECT_EQ(ReglagesGraphe.CouleurPages[5], 0xFF000000u);
    ReglagesGraphe.CouleurPages[5] = avant;
    EXPECT_EQ(GetCouleurPage(-8), ReglagesGraphe.CouleurPages[5]);
}

TEST(Graphe, ResetKeepsFileAnnotationsOnceAndModelCurves)
{
    TgrapheMes g(nullptr);
    // The text read from the data file is marked, and fichier keeps a raw pointer to find it after
    // ownership moves into DessinTexts.
    auto lu = std::make_unique<TdessinText>(g);
    lu->dataFile = true;
    TdessinText *fichier = lu.get();
    g.DessinTexts.Add(std::make_unique<TdessinText>(g));
    g.DessinTexts.Add(std::move(lu));
    g.DessinLines.Add(std::make_unique<TdessinLine>(g));
    auto x = colonne({0, 1}), y = colonne({1, 2});
    // courbeModele holds its own shared pointer, so emptying courbes does not free the model
    // curve.
    g.courbeModele = g.AjouteCourbe(x, y, 1, 2, nullptr, nullptr, 1);
    g.AutoTick = false;
    g.useDefaut = true;
    g.monde[2].Graduation = gLog;
    g.monde[2].mini = 3;
    // The first reset drops the plain text and the line but keeps the file text with its flag
    // cleared, so the second reset below removes it.
    g.Reset();
    ASSERT_EQ(g.DessinTexts.size(), 1u);
    EXPECT_EQ(g.DessinTexts[0].get(), fichier);
    EXPECT_FALSE(fichier->dataFile);
    EXPECT_TRUE(g.DessinLines.empty());
    EXPECT_TRUE(g.courbes.empty());
    ASSERT_TRUE(g.courbeModele);
    EXPECT_EQ((*g.courbeModele->valY)[1], 2); // the model curve outlives the reset
    EXPECT_TRUE(g.AutoTick);
    EXPECT_FALSE(g.useDefaut);
    EXPECT_TRUE(std::isnan(g.monde[2].mini)); // log world: no zero
    g.Reset();
    EXPECT_TRUE(g.DessinTexts.empty());
}

TEST(Graphe, MajNomGrTakesTheNewNamesOfTheQuantities)
{
    Tgrandeur t, x;
    t.nom = QStringLiteral("t");
    x.nom = QStringLiteral("x");
    // grandeurs and NbreGrandeurs are globals; they are emptied at the end so later tests see no
    // quantities.
    grandeurs[0] = &t;
    grandeurs[1] = &x;
    NbreGrandeurs = 2;
    TgrapheMes g(nullptr);
    g.coordonnee[1].codeX = 0;
    g.coordonnee[1].codeY = 1;
    g.coordonnee[2].codeY = 5; // beyond the quantities: name kept
    g.coordonnee[2].nomY = QStringLiteral("z");
    // The rename comes after the codes are set, so only MajNomGr can bring "pos" into nomY.
    x.nom = QStringLiteral("pos");
    g.MajNomGr();
    EXPECT_EQ(g.coordonnee[1].nomX, QStringLiteral("t"));
    EXPECT_EQ(g.coordonnee[1].nomY, QStringLiteral("pos"));
    EXPECT_EQ(g.coordonnee[2].nomY, QStringLiteral("z"));
    grandeurs = {};
    NbreGrandeurs = 0;
}

TEST(Courbe, CalculBelowSixteenPointsGivesNoPeriod)
{
    TVecteur x, y;
    // Fifteen points, one short of the sixteen the period needs.
    for (int i = 0; i < 15; ++i) {
        x.push_back(i);
        y.push_back(std::sin(i));
    }
    // The NaN at row 3 must be skipped by the minimum, maximum and mean.
    y[3] = NAN;
    TCourbe c(std::make_shared<TVecteur>(x), std::make_shared<TVecteur>(y), 0, 14, nullptr, nullptr);
    c.calcul();
    // Over rows 0..14 less row 3, sin 14 is the largest value and sin 11 the smallest; below
    // sixteen points the mean is their midpoint.
    EXPECT_DOUBLE_EQ(c.valeurMax, std::sin(14.0));
    EXPECT_DOUBLE_EQ(c.valeurMin, std::sin(11.0));
    EXPECT_DOUBLE_EQ(c.valeurMoy, (std::sin(14.0) + std::sin(11.0)) / 2);
    EXPECT_TRUE(std::isnan(c.periode));
    EXPECT_TRUE(std::isnan(c.valeurEff));
}

TEST(Courbe, CalculFindsThePeriodOfASine)
{
    TVecteur x, y;
    // 200 samples at 0.01 cover 2 s, eight periods of 0.25, about an offset of 1.5.
    const double T = 0.25, dt = 0.01;
    for (int i = 0; i < 200; ++i) {
        x.push_back(i * dt);
        y.push_back(1.5 + std::sin(2 * M_PI * i * dt / T + 0.3));
    }
    TCourbe c(std::make_shared<TVecteur>(x), std::make_shared<TVecteur>(y), 0, 199, nullptr, nullptr);
    c.calcul();
    EXPECT_NEAR(c.periode, T, 2e-3); // linear interpolation of the crossings
    EXPECT_NEAR(c.valeurMax, 2.5, 1e-2);
    EXPECT_NEAR(c.valeurMin, 0.5, 1e-2);
    EXPECT_NEAR(c.valeurMoy, 1.5, 0.05); // over one period and one sample
    // The RMS of 1.5 plus a unit sine is the square root of 1.5² plus the sine's mean square, 1/2.
    EXPECT_NEAR(c.valeurEff, std::sqrt(1.5 * 1.5 + 0.5), 0.05);
}

TEST(Courbe, CalculOnAnEmptyOrMissingCurve)
{
    TVecteur x, y;
    // An end of -1 before a start of 0 gives an empty range.
    TCourbe vide(std::make_shared<TVecteur>(x), std::make_shared<TVecteur>(y), 0, -1, nullptr, nullptr);
    vide.calcul();
    EXPECT_TRUE(std::isnan(vide.valeurMax) && std::isnan(vide.periode));
    TVecteur x3{0, 1, 2}, y3{NAN, NAN, NAN};
    TCourbe trous(std::make_shared<TVecteur>(x3), std::make_shared<TVecteur>(y3), 0, 9, nullptr, nullptr); // end beyond the columns
    trous.calcul();
    EXPECT_TRUE(std::isnan(trous.valeurMax));
    // calcul must cope with no columns at all, leaving the mean NaN.
    TCourbe sans(nullptr, nullptr, 0, 5, nullptr, nullptr);
    sans.calcul();
    EXPECT_TRUE(std::isnan(sans.valeurMoy));
}

} // namespace
