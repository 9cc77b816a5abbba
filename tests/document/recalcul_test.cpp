// Recalculation of a page: formulas row by row, derivatives, smoothing, phase, integral,
// lag axis, envelopes; the uncertainties; one row; the column-wide quantities after a
// deletion; the model curves as smoothed columns.
#include "document/formules/compileIncert.h"
#include "document/modele/modeles.h"
#include "numerics/constmes.h"
#include "numerics/derivee.h"
#include "numerics/fmath.h"
#include "numerics/lissage.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/versions.h"
#include "formule_outils.h"
#include "recalcul_fixture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace {

using enum CodeFonction;

class Page : public Recalcul
{
protected:
    void SetUp() override
    {
        Recalcul::SetUp();
        NouvellePage();
        p = pages[1];
        t = NouvelleGrandeur(QStringLiteral("t"));
        x = NouvelleGrandeur(QStringLiteral("x"));
    }
    Tpage *p = nullptr;
    CodeGrandeur t = 0, x = 0;
};

TEST_F(Page, AnErrorInOneRowLeavesTheOthersComputed)
{
    Remplit(*p, x, {0, 1, 2, 3, 4});
    // y = 1/(x-2) with its uncertainty u(y) = SQRT(SQR(u(x)/SQR(x-2)))
    const CodeGrandeur y = Calculee(QStringLiteral("y"), Variable, g_fonction,
                                    Op(u'/', N(1), Op(u'-', Q(x), N(2))), {x});
    grandeurs[y]->IncertCalc.calcul = CreeFonction(
        racine, CreeFonction(Carre, Op(u'/', CreeIncert(grandeurs[x]),
                                       CreeFonction(Carre, Op(u'-', Q(x), N(2))))));
    for (int r = 0; r < 5; ++r)
        (*p->IncertVar[x])[r] = 0.1;
    p->RecalculP();
    const TVecteur &v = Col(1, y);
    EXPECT_DOUBLE_EQ(v[0], -0.5);
    EXPECT_DOUBLE_EQ(v[1], -1);
    EXPECT_TRUE(std::isnan(v[2]));
    EXPECT_DOUBLE_EQ(v[3], 1);
    EXPECT_DOUBLE_EQ(v[4], 0.5);
    EXPECT_TRUE(std::isnan(Inc(1, y)[2]));
    EXPECT_DOUBLE_EQ(Inc(1, y)[3], 0.1);
    EXPECT_DOUBLE_EQ(Inc(1, y)[0], 0.025);
    EXPECT_EQ(MessageErreurCalcul, constmes::erValeurInfinie);
    EXPECT_EQ(Inc(1, x)[1], 0.1); // data uncertainties are never dropped
}

TEST_F(Page, UncertaintyFormulasComeBeforeThePropagatedOnes)
{
    Remplit(*p, x, {1, 2, 3});
    grandeurs[x]->IncertCalc.expression = QStringLiteral("0.1");
    grandeurs[x]->IncertCalc.calcul = N(0.1);
    const CodeGrandeur y = Calculee(QStringLiteral("y"), Variable, g_fonction,
                                    Op(u'*', N(2), Q(x)), {x});
    grandeurs[y]->IncertCalc.calcul =
        CreeFonction(racine, CreeFonction(Carre, Op(u'*', CreeIncert(grandeurs[x]), N(2))));
    p->RecalculP(); // the first recalculation already has them right
    for (int r = 0; r < 3; ++r) {
        EXPECT_DOUBLE_EQ(Inc(1, x)[r], 0.1);
        EXPECT_DOUBLE_EQ(Inc(1, y)[r], 0.2);
    }
}

TEST_F(Page, DerivativeWindowFromItsExpression)
{
    // A curve on which windows of 3, 5 and 7 points give different slopes.
    const int n = 40;
    RemplitAvec(*p, t, n, [](int r) { return 0.1 * r; });
    RemplitAvec(*p, x, n, [](int r) { return std::sin(0.3 * r) + 0.05 * ((r * 37) % 7); });
    (*p->ValeurVar[x])[11] = NaN; // a missing row is left out of the fit and stays NaN
    struct Cas {
        double fenetre;
        int points;
    };
    ReglagesCalcul.NbreDerivee = 7;
    const Cas cas[] = {{4, 5}, {2, 3}, {16, 7}, {17, 7}, {1, 7}};
    for (const Cas &c : cas) {
        const CodeGrandeur d = Calculee(QStringLiteral("d"), Variable, g_derivee,
                                        Glb(CodeFonctionGlb::Derivee, t, x, N(c.fenetre)), {t, x});
        p->RecalculP();
        std::vector<double> tx, xx, attendu;
        for (int r = 0; r < n; ++r)
            if (r != 11) {
                tx.push_back(Col(1, t)[r]);
                xx.push_back(Col(1, x)[r]);
            }
        CalculDerivee(tx, xx, n - 1, attendu, c.points);
        for (int r = 0, j = 0; r < n; ++r) {
            if (r == 11) {
                EXPECT_TRUE(std::isnan(Col(1, d)[r]));
                continue;
            }
            EXPECT_DOUBLE_EQ(Col(1, d)[r], attendu[j++]) << c.fenetre << ' ' << r;
        }
        RetireGrandeur(d);
    }
}

TEST_F(Page, DerivativeUncertaintyWindowKeptWithinEleven)
{
    const int n = 30;
    RemplitAvec(*p, t, n, [](int r) { return 0.1 * r; });
    RemplitAvec(*p, x, n, [](int r) { return 0.5 * r; });
    for (int r = 0; r < n; ++r) {
        (*p->IncertVar[t])[r] = 0;
        (*p->IncertVar[x])[r] = 0.3;
    }
    ReglagesCalcul.NbreDerivee = 9;
    const CodeGrandeur d = Calculee(QStringLiteral("d"), Variable, g_derivee,
                                    Glb(CodeFonctionGlb::Derivee, t, x, N(13)), {t, x});
    p->RecalculP();
    // u = sqrt(2)·0.3/0.2 divided by sqrt(w): w = NbreDerivee since 13 > 11.
    EXPECT_NEAR(Inc(1, d)[10], std::sqrt(2.0) * 0.3 / 0.2 / 3, 1e-12);
}

// The slope of measures given without uncertainty reads their uncertainty columns as NaN
// without making them: its own uncertainty is NaN, every row or one missing.
TEST_F(Page, SlopeOfMeasuresWithoutUncertaintyMakesNoColumnOfTheirs)
{
    const int n = 30;
    for (const bool manquante : {false, true}) {
        RemplitAvec(*p, t, n, [](int r) { return 0.1 * r; });
        RemplitAvec(*p, x, n, [](int r) { return 0.5 * r * r; });
        if (manquante)
            (*p->ValeurVar[x])[7] = NaN;
        const CodeGrandeur d = Calculee(QStringLiteral("d"), Variable, g_derivee,
                                        Glb(CodeFonctionGlb::Derivee, t, x, N(5)), {t, x});
        p->RecalculP();
        EXPECT_FALSE(p->IncertVar[t].enMemoire() || p->IncertVar[x].enMemoire()) << manquante;
        EXPECT_TRUE(std::isfinite(Col(1, d)[3])) << manquante;
        for (int r = 0; r < n; ++r)
            EXPECT_TRUE(std::isnan(p->IncertVar[d].valeur(std::size_t(r)))) << manquante << ' ' << r;
        RetireGrandeur(d);
    }
}

TEST_F(Page, SmoothingPhaseIntegralAndLagAxis)
{
    const int n = 50;
    RemplitAvec(*p, t, n, [](int r) { return 2 + 0.5 * r; });
    RemplitAvec(*p, x, n, [](int r) { return r % 2 == 0 ? 1.0 : 3.0; });
    const CodeGrandeur l = Calculee(QStringLiteral("l"), Variable, g_lissage,
                                    Glb(CodeFonctionGlb::Lisse, x, grandeurInconnue, nullptr, N(4)),
                                    {x});
    const CodeGrandeur a = Calculee(QStringLiteral("a"), Variable, g_integrale,
                                    Glb(CodeFonctionGlb::Integrale, t, grandeurInconnue, Q(x)), {t, x});
    const CodeGrandeur r = Calculee(QStringLiteral("r"), Variable, g_retardCorr,
                                    Glb(CodeFonctionGlb::RetardCorr, x), {x});
    p->RecalculP();
    std::vector<double> f;
    FiltrePasseBas(Col(1, x), f, 4, n);
    for (int i = 0; i < n; ++i) {
        EXPECT_DOUBLE_EQ(Col(1, l)[i], f[i]);
        EXPECT_DOUBLE_EQ(Col(1, a)[i], 0.5 * i * 2) << i; // mean 2 over a step of 0.5
        EXPECT_DOUBLE_EQ(Col(1, r)[i], 0.5 * i);
        EXPECT_TRUE(std::isnan(Inc(1, a)[i]));
    }
}

TEST_F(Page, PhaseContinuesAcrossTheTurn)
{
    AngleEnDegre = true;
    Remplit(*p, x, {170, 179, -179, -170, 175});
    const CodeGrandeur ph = Calculee(QStringLiteral("ph"), Variable, g_phaseContinue,
                                     Glb(CodeFonctionGlb::PhaseContinue, x), {x});
    p->RecalculP();
    EXPECT_EQ(Col(1, ph)[2], 181);
    EXPECT_EQ(Col(1, ph)[3], 190);
    EXPECT_EQ(Col(1, ph)[4], 175);
    AngleEnDegre = false;
}

TEST_F(Page, SmoothingOrderThatIsNoNumber)
{
    RemplitAvec(*p, x, 20, [](int r) { return double(r); });
    const CodeGrandeur l = Calculee(
        QStringLiteral("l"), Variable, g_lissage,
        Glb(CodeFonctionGlb::Lisse, x, grandeurInconnue, nullptr, Op(u'/', N(0), N(0))), {x});
    p->RecalculP();
    EXPECT_TRUE(std::isnan(Col(1, l)[5]));
    EXPECT_EQ(MessageErreurCalcul, constmes::erOrdreLissage);
}

TEST_F(Page, EnvelopeThroughTheMaxima)
{
    const int n = 400;
    RemplitAvec(*p, t, n, [](int r) { return 0.01 * r; });
    // A slowly varying amplitude on a fast sine: the envelope follows the amplitude.
    auto A = [](double s) { return 2 + std::sin(0.5 * s); };
    RemplitAvec(*p, x, n, [&](int r) { return A(0.01 * r) * std::sin(20 * 0.01 * r); });
    const CodeGrandeur e = Calculee(QStringLiteral("e"), Variable, g_enveloppe,
                                    Glb(CodeFonctionGlb::Enveloppe, x), {x});
    p->RecalculP();
    for (int r = 50; r < 350; r += 10)
        EXPECT_NEAR(Col(1, e)[r], A(0.01 * r), 0.05) << r;
}

TEST_F(Page, OneRowAfterAnEdit)
{
    Remplit(*p, x, {1, 2, 3});
    const CodeGrandeur y = Calculee(QStringLiteral("y"), Variable, g_fonction,
                                    Op(u'*', N(10), Q(x)), {x});
    p->RecalculP();
    (*p->ValeurVar[x])[1] = 5;
    p->calculLigne(1);
    EXPECT_EQ(Col(1, y)[1], 50);
    EXPECT_EQ(Col(1, y)[2], 30);
    EXPECT_EQ(grandeurs[y]->valCourante, 50);
}

TEST_F(Page, DeletedRowsRecomputeMeansToo)
{
    Remplit(*p, x, {1, 2, 3, 10});
    // y = x - MOY(x) row by row, and C = MOY(x) a page constant.
    const CodeGrandeur c = Calculee(QStringLiteral("C"), Constante, g_fonction,
                                    Glb(CodeFonctionGlb::Moyenne, grandeurInconnue,
                                        grandeurInconnue, Q(x)), {x});
    const CodeGrandeur y = Calculee(QStringLiteral("y"), Variable, g_fonction,
                                    Op(u'-', Q(x), Glb(CodeFonctionGlb::Moyenne, grandeurInconnue,
                                                      grandeurInconnue, Q(x))), {x});
    p->RecalculP();
    EXPECT_EQ(p->ValeurConst[c], 4);
    EXPECT_EQ(Col(1, y)[3], 6);
    p->SupprimeLignes(3, 3);
    EXPECT_EQ(p->ValeurConst[c], 2);
    EXPECT_EQ(Col(1, y)[0], -1);
    EXPECT_EQ(Col(1, y)[2], 1);
}

TEST_F(Page, ForwardNameStopsSystemsOnly)
{
    Remplit(*p, x, {1, 2, 3});
    const CodeGrandeur y = Calculee(QStringLiteral("y"), Variable, g_fonction,
                                    Op(u'+', Q(x), N(1)), {x});
    // u[i] = u[i-1] + 1 from u0 = 0, and a name used before its definition.
    const CodeGrandeur u0 = NouvelleGrandeur(QStringLiteral("u0"), Constante);
    p->ValeurConst[u0] = 0;
    const CodeGrandeur u = Calculee(QStringLiteral("u"), Variable, g_euler, nullptr, {u0});
    grandeurs[u]->fonct.calcul =
        Op(u'+', CreeGrandeurEuler(grandeurs[u], Op(u'-', Q(cIndice), N(1))), N(1));
    grandeurs[u]->fonct.isSysteme = true;
    const CodeGrandeur w = NouvelleGrandeur(QStringLiteral("w"), Variable, g_forward);
    p->RecalculP();
    EXPECT_EQ(Col(1, y)[2], 4);
    EXPECT_TRUE(std::isnan(Col(1, u)[2]));
    grandeurs[w]->fonct.genreC = g_experimentale;
    p->RecalculP();
    EXPECT_EQ(Col(1, u)[2], 2);
}

TEST_F(Page, ModelCurvesAsSmoothedColumns)
{
    Remplit(*p, t, {0, 1, 2, 3});
    Remplit(*p, x, {0, 1, 4, 9});
    const CodeGrandeur y = Calculee(QStringLiteral("y"), Variable, g_fonction,
                                    Op(u'*', N(2), Q(x)), {x});
    const CodeGrandeur z = Calculee(QStringLiteral("z"), Variable, g_fonction,
                                    Op(u'+', Q(t), N(1)), {t});
    p->RecalculP();
    NbreModele = 1;
    Modeles[1]->indexX = t;
    Modeles[1]->indexY = x;
    const TVecteur modele{0.5, 1.5, 3.5, 8.5};
    std::copy(modele.begin(), modele.end(), p->Theorique(1).begin());
    p->RemplitVarLisse();
    ASSERT_NE(p->ValeurLisse[x], p->ValeurVar[x]);
    EXPECT_EQ((*p->ValeurLisse[x])[2], 3.5);
    ASSERT_NE(p->ValeurLisse[y], p->ValeurVar[y]);
    EXPECT_EQ((*p->ValeurLisse[y])[2], 7); // 2·x computed on the model curve
    EXPECT_EQ(Col(1, y)[2], 8);            // the data column is untouched
    EXPECT_EQ(p->ValeurLisse[z], p->ValeurVar[z]); // does not use the model
    NbreModele = 0;
}

// A bit-for-bit comparison that takes every NaN as equal.
bool memes(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Two trees evaluated together by blocks over the n rows of the page loaded, against the row
// walk of each: a block raises exactly when one of its rows does, and gives their bits.
void BlocsCommeLeParcours(const Pelement (&arbres)[2], int n)
{
    std::vector<double> ligne[2] = {std::vector<double>(n), std::vector<double>(n)};
    std::vector<bool> erreur(n);
    for (int r = 0; r < n; ++r) {
        affecteLigne(r);
        try {
            for (int k = 0; k < 2; ++k)
                ligne[k][r] = Evalue(arbres[k]);
        } catch (const Exception &) {
            erreur[r] = true;
        }
    }
    for (int debut = 0; debut < n; debut += TailleBloc) {
        const int m = std::min(TailleBloc, n - debut);
        double v[2][TailleBloc];
        double *const sorties[] = {v[0], v[1]};
        bool levee = false, attendue = false;
        for (int r = debut; r < debut + m; ++r)
            attendue = attendue || erreur[r];
        try {
            EvalueBlocs(arbres, debut, m, sorties);
        } catch (const Exception &) {
            levee = true;
        }
        ASSERT_EQ(levee, attendue) << formule::TexteArbre(arbres[0]).toStdString() << " block " << debut;
        for (int k = 0; k < 2 && !levee; ++k)
            for (int j = 0; j < m; ++j)
                ASSERT_TRUE(memes(v[k][j], ligne[k][debut + j]))
                    << formule::TexteArbre(arbres[k]).toStdString() << " row " << debut + j;
    }
}

// Blocks of rows against the row walk on random columns with missing values: every block
// gives the values of its rows, and raises exactly when one of its rows does.
TEST_F(Page, BlocksGiveTheValuesOfTheRowWalk)
{
    const int n = 1000;
    std::mt19937 gen(9);
    std::uniform_real_distribution<double> u(-3, 3);
    RemplitAvec(*p, t, n, [&](int r) { return r % 97 == 5 ? NaN : 1e-3 * r; });
    RemplitAvec(*p, x, n, [&](int r) { return r % 61 == 7 ? NaN : std::round(u(gen) * 4) / 4; });
    for (int r = 0; r < n; ++r)
        (*p->IncertVar[x])[r] = r % 13 == 0 ? NaN : 0.01 * r;
    const CodeGrandeur k = NouvelleGrandeur(QStringLiteral("k"), Constante);
    p->ValeurConst[k] = 2.5;
    MajIndexGrandeurs();
    p->affecteConstParam();
    p->affecteVariableP(false);
    const auto F = [](CodeFonction c, Pelement a) { return CreeFonction(c, a); };
    const auto indice = [] { return CreeGrandeur(grandeurs[cIndice]); };
    // The benchmark's formula, divisions by zero, comparisons with missing values, bitwise
    // operators on large values, functions out of their domain, the row index, uncertainties.
    Pelement arbres[] = {
        Op(u'+', Op(u'*', Op(u'*', Q(k), F(exponentielle, F(oppose, Op(u'/', Q(t), N(0.05))))),
                    F(cosinus, Op(u'+', Op(u'*', Op(u'*', Op(u'*', N(2), ElementPi), N(50)), Q(t)), N(0.3)))),
           Op(u'*', N(0.5), F(Carre, Q(t)))),
        Op(u'/', Q(t), Q(x)),
        Op(u'*', Op(u'>', Q(x), N(0.5)), Q(t)),
        Op(u'A', Op(u'*', Q(x), N(4)), indice()),
        Op(u'A', Op(u'*', Q(x), N(1e12)), N(3)),
        F(lognep, Q(x)),
        F(racine, Op(u'-', Q(x), Q(k))),
        Op(u'^', Q(x), Op(u'/', Q(t), N(0.01))),
        Op(u'+', Op(u'*', CreeIncert(grandeurs[x]), N(2)), Op(u'-', indice(), Q(k))),
        Op(u'#', Q(x), Op(u'*', Q(t), N(100))),
        Op(u'*', Q(k), F(sinus, Q(k))), // the same on every row
        // below: a subtree held twice, a tree 3,000 levels deep, its mirror, and a long
        // product with its derivative, each partial product held by both
        nullptr, nullptr, nullptr, nullptr,
    };
    const Pelement partage = Op(u'/', Q(t), Op(u'-', Q(x), N(0.25)));
    arbres[std::size(arbres) - 4] = Op(u'+', F(exponentielle, partage), Op(u'*', PartageElement(partage), Q(x)));
    Pelement profond = Q(t), miroir = Q(t);
    for (int i = 0; i < 3000; ++i) {
        profond = Op(i % 2 ? u'+' : u'*', profond, i % 3 ? Q(x) : N(0.999));
        miroir = Op(i % 2 ? u'+' : u'*', i % 3 ? Q(x) : N(0.999), miroir);
    }
    arbres[std::size(arbres) - 3] = profond;
    arbres[std::size(arbres) - 2] = miroir;
    // u' = u·f and d' = f·d + u·f', with f = 1 + x/1000 and f' = 1/1000 + t
    Pelement produit = Q(t), derivee = N(1);
    for (int i = 0; i < 1500; ++i) {
        const auto facteur = [&] { return Op(u'+', N(1), Op(u'/', Q(x), N(1000))); };
        derivee = Op(u'+', Op(u'*', facteur(), derivee),
                     Op(u'*', PartageElement(produit), Op(u'+', N(1e-3), Q(t))));
        produit = Op(u'*', produit, facteur());
    }
    arbres[std::size(arbres) - 1] = Op(u'-', produit, derivee);
    for (const Pelement arbre : arbres) {
        ASSERT_TRUE(EvaluableParBlocs(arbre));
        std::vector<double> ligne(n);
        std::vector<bool> erreur(n);
        for (int r = 0; r < n; ++r) {
            affecteLigne(r);
            try {
                ligne[r] = Evalue(arbre);
            } catch (const Exception &) {
                erreur[r] = true;
            }
        }
        int blocsEnErreur = 0;
        for (int debut = 0; debut < n; debut += TailleBloc) {
            const int m = std::min(TailleBloc, n - debut);
            bool attendue = false;
            for (int r = debut; r < debut + m; ++r)
                attendue = attendue || erreur[r];
            double v[TailleBloc];
            bool levee = false;
            try {
                EvalueBloc(arbre, debut, m, v);
            } catch (const Exception &) {
                levee = true;
            }
            ASSERT_EQ(levee, attendue) << formule::TexteArbre(arbre).toStdString() << " block " << debut;
            blocsEnErreur += levee;
            for (int j = 0; j < m && !levee; ++j)
                ASSERT_TRUE(memes(v[j], ligne[debut + j])) << formule::TexteArbre(arbre).toStdString() << " row " << debut + j;
        }
        std::vector<double> colonne(n);
        MessageErreurCalcul.clear();
        EvalueColonneOuNaN(arbre, n, colonne.data());
        for (int r = 0; r < n; ++r)
            ASSERT_TRUE(memes(colonne[r], erreur[r] ? NaN : ligne[r])) << r;
        EXPECT_EQ(MessageErreurCalcul.isEmpty(), blocsEnErreur == 0);
    }
    for (const Pelement arbre : arbres)
        LibereArbre(arbre);
    // Tests, indexed values and random numbers stay with the row walk.
    const formule::Arbre test(CreeIfThenElse(Q(x), Q(t), N(0))), hasard(F(aleatoire, Q(x))),
        indicee(CreeGrandeurIndicee(grandeurs[x], Op(u'-', indice(), N(1)), 0));
    EXPECT_FALSE(EvaluableParBlocs(test.t));
    EXPECT_FALSE(EvaluableParBlocs(hasard.t));
    EXPECT_FALSE(EvaluableParBlocs(indicee.t));
}

// Every version of the block loops (numerics/versions.h) that this processor runs gives the
// bits of the plain code: each operator on two columns and on a column and a number, each
// function written out or not, alone and of an operation, in radians and in degrees, over
// missing, infinite and out-of-domain values, and the look for an infinite value.
TEST_F(Page, EveryVersionOfTheBlockLoopsGivesTheBitsOfThePlainCode)
{
    const int n = 700;
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-4, 4);
    RemplitAvec(*p, t, n, [&](int r) { return r % 89 == 4 ? NaN : r % 50 == 0 ? 0.0 : u(gen); });
    RemplitAvec(*p, x, n, [&](int r) { return r % 53 == 9 ? NaN : r % 301 == 7 ? INFINITY : u(gen) * 1e3; });
    MajIndexGrandeurs();
    p->affecteConstParam();
    p->affecteVariableP(false);
    std::vector<Pelement> arbres;
    for (char16_t op : {u'+', u'-', u'*', u'/', u'^'}) {
        arbres.push_back(Op(op, Q(x), Q(t)));
        arbres.push_back(Op(op, Q(t), N(1.5)));
        arbres.push_back(Op(op, N(0.5), Q(x)));
    }
    for (CodeFonction c : {Carre, absolue, racine, oppose, inverse, exponentielle, lognep, sinus, cosinus, tangente}) {
        arbres.push_back(CreeFonction(c, CreeFonction(oppose, Q(t)))); // not a twin: the loop of functions
        for (char16_t op : {u'+', u'-', u'*', u'/'})
            arbres.push_back(CreeFonction(c, Op(op, Q(t), Q(x))));
    }
    // The bits of every block of every tree, its look for an infinite value, or that it raised.
    const auto calcule = [&] {
        std::vector<std::uint64_t> bits;
        for (bool degres : {false, true}) {
            AngleEnDegre = degres;
            for (const Pelement arbre : arbres)
                for (int debut = 0; debut < n; debut += TailleBloc) {
                    const int m = std::min(TailleBloc, n - debut);
                    double v[TailleBloc];
                    try {
                        EvalueBloc(arbre, debut, m, v);
                    } catch (const Exception &) {
                        bits.push_back(2);
                        continue;
                    }
                    for (int j = 0; j < m; ++j)
                        bits.push_back(std::bit_cast<std::uint64_t>(v[j]));
                    bits.push_back(ContientInfini(v, m));
                }
        }
        AngleEnDegre = false;
        return bits;
    };
    VersionNoyaux = Tversion::base;
    const std::vector<std::uint64_t> attendu = calcule();
    EXPECT_NE(std::count(attendu.begin(), attendu.end(), 1), 0); // some block holds an infinite value
    int comparees = 0;
    for (Tversion v : {Tversion::avx2, Tversion::avx512}) {
        if (!VersionExecutable(v))
            continue; // the disassembly of tests/sansFusion.sh still checks its code
        VersionNoyaux = v;
        EXPECT_EQ(calcule(), attendu) << NomVersion(v);
        ++comparees;
    }
    VersionNoyaux = VersionProcesseur();
    RecordProperty("versionsCompared", comparees);
    for (const Pelement arbre : arbres)
        LibereArbre(arbre);
}

// Several trees evaluated together by blocks, as a formula and its uncertainty are, against
// the row walk of each, in radians and in degrees: sines and cosines over the same operand
// (a shared node, or a quantity leaf) computed by one call, and each function of an
// operation computed in one loop, with missing values and operands out of the domains.
TEST_F(Page, TreesEvaluatedTogetherGiveTheValuesOfTheRowWalk)
{
    const int n = 700;
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-4, 4);
    RemplitAvec(*p, t, n, [&](int r) { return r % 89 == 4 ? NaN : r % 50 == 0 ? 0.0 : u(gen); });
    RemplitAvec(*p, x, n, [&](int r) { return r % 53 == 9 ? NaN : u(gen) * 1e3; });
    MajIndexGrandeurs();
    p->affecteConstParam();
    p->affecteVariableP(false);
    const auto F = [](CodeFonction c, Pelement a) { return CreeFonction(c, a); };
    const Pelement commun = Op(u'*', Q(x), Q(t));
    // {formula, its companion}: the companion holds the twin or the shared subtree.
    std::vector<std::pair<Pelement, Pelement>> paires = {
        {F(sinus, Q(x)), Op(u'*', F(cosinus, Q(x)), Q(t))},
        {Op(u'+', F(cosinus, commun), Q(t)), F(oppose, F(sinus, PartageElement(commun)))},
        {Op(u'-', F(sinus, Q(t)), F(cosinus, Q(t))), F(cosinus, Q(x))},
    };
    const char16_t operateurs[] = {u'+', u'-', u'*', u'/'};
    int i = 0;
    for (CodeFonction c : {Carre, absolue, racine, oppose, inverse, exponentielle, lognep, sinus, cosinus})
        for (char16_t op : operateurs) {
            const Pelement a = i++ % 2 ? Q(x) : N(0.5), b = op == u'/' ? Q(t) : Op(u'*', Q(t), Q(x));
            paires.push_back({F(c, Op(op, a, b)), F(c, Op(op, Q(t), N(3)))});
        }
    for (bool degres : {false, true}) {
        AngleEnDegre = degres;
        for (const auto &[f, g] : paires) {
            const Pelement arbres[] = {f, g};
            ASSERT_NO_FATAL_FAILURE(BlocsCommeLeParcours(arbres, n)) << "degrees " << degres;
        }
    }
    AngleEnDegre = false;
    for (const auto &[f, g] : paires) {
        LibereArbre(f);
        LibereArbre(g);
    }
}

// A long chain whose every link its propagated uncertainty reads too (u ← (u² + 1)/2, as
// x^2^…^2 of a pasted formula): by blocks, the formula and its uncertainty give the bits of
// the row walk, and the values of the links, each read by the next one and by the
// derivative beside it, take a few buffers of a block rather than one a link (8 MB a block
// for 4,000 links, which went out to the memory and back).
TEST_F(Page, ALongChainAndItsUncertaintyTakeAFewBuffersAndTheBitsOfTheRowWalk)
{
    const int n = 600, maillons = 800;
    std::mt19937 gen(8);
    std::uniform_real_distribution<double> u(-1, 1);
    RemplitAvec(*p, x, n, [&](int r) { return r % 97 == 11 ? NaN : u(gen); });
    for (int r = 0; r < n; ++r)
        (*p->IncertVar[x])[r] = r % 41 == 3 ? NaN : 0.01 + 0.001 * (r % 7);
    const auto chaine = [&] {
        Pelement c = Q(x);
        for (int i = 0; i < maillons; ++i)
            c = Op(u'+', Op(u'*', N(0.5), CreeFonction(CodeFonction::Carre, c)), N(0.5));
        return c;
    };
    const CodeGrandeur y = Calculee(QStringLiteral("y"), Variable, g_fonction, chaine(), {x});
    CalculeIncertitude(grandeurs[y]->fonct, grandeurs[y]->IncertCalc.calcul);
    ASSERT_NE(grandeurs[y]->IncertCalc.calcul, nullptr);
    // The same formula behind a test that always holds, with the same uncertainty tree: the
    // row walk.
    const CodeGrandeur z = Calculee(QStringLiteral("z"), Variable, g_fonction, CreeIfThenElse(N(1), chaine(), N(0)),
                                    {x});
    grandeurs[z]->IncertCalc.calcul = PartageElement(grandeurs[y]->IncertCalc.calcul);
    MajIndexGrandeurs();
    p->RecalculP();
    for (int r = 0; r < n; ++r) {
        ASSERT_TRUE(memes(Col(1, y)[r], Col(1, z)[r])) << r;
        ASSERT_TRUE(memes(Inc(1, y)[r], Inc(1, z)[r])) << r;
    }
    EXPECT_FALSE(std::isnan(Inc(1, y)[0]));
    // y is the last quantity computed by blocks (z has a test, so goes row by row).
    EXPECT_LE(TamponsPartagesDuDernierBloc(), 8);
}

// Trees that share subtrees, held two or three times within one tree and across two,
// evaluated together by blocks in both orders, against the row walk of each: a buffer that
// serves again once its holders have read it must never be written while a holder still
// needs it. Random trees of operators and functions (sines and cosines of the same operand
// among them, computed by one call), with missing values and values out of the domains.
TEST_F(Page, SharedSubtreesEvaluatedTogetherInAnyOrderGiveTheValuesOfTheRowWalk)
{
    const int n = 300;
    std::mt19937 gen(12);
    std::uniform_real_distribution<double> u(-2, 2);
    RemplitAvec(*p, t, n, [&](int r) { return r % 71 == 4 ? NaN : u(gen); });
    RemplitAvec(*p, x, n, [&](int r) { return r % 37 == 9 ? NaN : u(gen); });
    MajIndexGrandeurs();
    p->affecteConstParam();
    p->affecteVariableP(false);
    const CodeFonction fonctions[] = {CodeFonction::Carre, CodeFonction::exponentielle, CodeFonction::racine,
                                      CodeFonction::inverse, CodeFonction::oppose, CodeFonction::sinus,
                                      CodeFonction::cosinus};
    const char16_t operateurs[] = {u'+', u'-', u'*', u'/'};
    for (int essai = 0; essai < 40; ++essai) {
        // Nodes built bottom up; each new one takes earlier ones as operands, shared when
        // already held, so that a node has one to three holders.
        std::vector<Pelement> noeuds = {Q(t), Q(x)};
        std::vector<int> tenus = {0, 0};
        const auto prends = [&](int plusRecents) {
            const int k = int(noeuds.size()) - 1 - int(gen() % std::uint32_t(std::min<int>(plusRecents, int(noeuds.size()))));
            if (tenus[std::size_t(k)]++ == 0)
                return noeuds[std::size_t(k)];
            if (tenus[std::size_t(k)] > 3)
                return gen() % 2 ? Q(t) : N(0.7);
            return PartageElement(noeuds[std::size_t(k)]);
        };
        for (int i = 0; i < 30; ++i) {
            const std::uint32_t genre = gen() % 3;
            Pelement e;
            if (genre == 0)
                e = CreeFonction(fonctions[gen() % std::size(fonctions)], prends(6));
            else {
                Pelement a = prends(6);
                e = Op(operateurs[gen() % std::size(operateurs)], a, genre == 1 ? prends(6) : N(1.25));
            }
            noeuds.push_back(e);
            tenus.push_back(0);
        }
        // Two roots among the nodes no one holds; the others are let go.
        std::vector<Pelement> libres;
        for (std::size_t k = 0; k < noeuds.size(); ++k)
            if (tenus[k] == 0)
                libres.push_back(noeuds[k]);
        ASSERT_GE(libres.size(), 2u);
        const Pelement f = libres[libres.size() - 1], g = libres[libres.size() - 2];
        for (std::size_t k = 0; k + 2 < libres.size(); ++k)
            LibereArbre(libres[k]);
        for (bool degres : {false, true}) {
            AngleEnDegre = degres;
            const Pelement ordres[2][2] = {{f, g}, {g, f}};
            for (const auto &arbres : ordres)
                ASSERT_NO_FATAL_FAILURE(BlocsCommeLeParcours(arbres, n)) << "trees " << essai << ", degrees " << degres;
        }
        AngleEnDegre = false;
        LibereArbre(f);
        LibereArbre(g);
    }
}

// A page computed by blocks against the same formulas forced row by row (behind a test that
// always holds): values, uncertainties, rows in error and the message.
TEST_F(Page, RecalculationByBlocksMatchesTheRowWalk)
{
    const int n = 3000;
    std::mt19937 gen(4);
    std::uniform_real_distribution<double> u(-3, 3);
    RemplitAvec(*p, t, n, [](int r) { return 0.01 * r; });
    RemplitAvec(*p, x, n, [&](int r) { return r % 211 == 3 ? NaN : r % 400 == 17 ? 2.0 : u(gen); });
    for (int r = 0; r < n; ++r)
        (*p->IncertVar[x])[r] = 0.1;
    const auto formule = [&] { return Op(u'/', N(1), Op(u'-', Q(x), N(2))); };
    const auto incertitude = [&] {
        return CreeFonction(racine, CreeFonction(Carre, Op(u'/', CreeIncert(grandeurs[x]),
                                                           CreeFonction(Carre, Op(u'-', Q(x), N(2))))));
    };
    const CodeGrandeur y = Calculee(QStringLiteral("y"), Variable, g_fonction, formule(), {x});
    const CodeGrandeur z = Calculee(QStringLiteral("z"), Variable, g_fonction,
                                    CreeIfThenElse(N(1), formule(), N(0)), {x});
    grandeurs[y]->IncertCalc.calcul = incertitude();
    grandeurs[z]->IncertCalc.calcul = incertitude();
    const CodeGrandeur a = Calculee(QStringLiteral("a"), Variable, g_integrale,
                                    Glb(CodeFonctionGlb::Integrale, t, grandeurInconnue, Q(x)), {t, x});
    const CodeGrandeur b = Calculee(QStringLiteral("b"), Variable, g_integrale,
                                    Glb(CodeFonctionGlb::Integrale, t, grandeurInconnue,
                                        CreeIfThenElse(N(1), Q(x), N(0))),
                                    {t, x});
    MajIndexGrandeurs();
    MessageErreurCalcul.clear();
    p->RecalculP();
    EXPECT_EQ(MessageErreurCalcul, constmes::erValeurInfinie);
    int enErreur = 0;
    for (int r = 0; r < n; ++r) {
        ASSERT_TRUE(memes(Col(1, y)[r], Col(1, z)[r])) << r;
        ASSERT_TRUE(memes(Inc(1, y)[r], Inc(1, z)[r])) << r;
        ASSERT_TRUE(memes(Col(1, a)[r], Col(1, b)[r])) << r;
        enErreur += std::isnan(Col(1, y)[r]);
        const double v = Col(1, x)[r];
        EXPECT_EQ(std::isnan(Col(1, y)[r]), std::isnan(v) || v == 2) << r;
    }
    EXPECT_GT(enErreur, 20);
    EXPECT_EQ(grandeurs[y]->valCourante, grandeurs[z]->valCourante);
}

} // namespace
