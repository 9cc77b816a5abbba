// Column-wide functions: statistics cached per page, over rows and over pages, period
// search, least squares, integrals, SOLVE, noise, laws and waveforms.
#include "document/formules/evalue.h"
#include "document_fixture.h"
#include "formule_outils.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <functional>
#include <numbers>
#include "commun/nombres.h"

using namespace formule;

namespace {

using enum CodeFonctionGlb;

Pelement Glb(CodeFonctionGlb code, Pelement g, Tgrandeur *x = nullptr, Tgrandeur *y = nullptr,
             Pelement debut = nullptr, Pelement fin = nullptr)
{
    return CreeFonctionGlb(code, g, debut, fin, x, y);
}

// Counts the evaluations of a subtree: a function node whose routine is the identity.
int compteur = 0;
Pelement Compte(Pelement a)
{
    Pelement f = CreeFonction(CodeFonction::reelle, a);
    f->AdresseF = [](double v) {
        ++compteur;
        return v;
    };
    return f;
}

class ColonneEntiere : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        p = &NouvellePageTest();
        t = grandeurs[NouvelleGrandeur("t")];
        u = grandeurs[NouvelleGrandeur("u")];
        v = grandeurs[NouvelleGrandeur("v")];
    }
    // Fills code's column on page pg over n rows with f(i), then loads page p.
    void Remplis(CodeGrandeur code, int n, const std::function<double(int)> &f, Tpage *pg = nullptr)
    {
        Tpage &page = pg ? *pg : *p;
        page.SetNmes(n);
        for (int i = 0; i < n; ++i)
            (*page.ValeurVar[code])[i] = f(i);
        Charge();
    }
    void Charge() const
    {
        p->affecteVariableP(false);
        p->affecteConstParam();
    }
    // Value at row 0, where the cache is computed.
    static double Ligne0(Pelement a)
    {
        affecteLigne(0);
        return Evalue(a);
    }
    Pelement T() const { return CreeGrandeur(t); }
    Pelement U() const { return CreeGrandeur(u); }
    Pelement V() const { return CreeGrandeur(v); }
    Tpage *p = nullptr;
    Tgrandeur *t = nullptr, *u = nullptr, *v = nullptr;
};

TEST_F(ColonneEntiere, StatisticsOverRowsKeepTheirPrecisionNearDates)
{
    for (double decalage : {0.0, 1e9, 1.7e9}) {
        Remplis(1, 3, [&](int i) { return decalage + i + 1; });
        EXPECT_EQ(Ligne0(Arbre(Glb(Moyenne, U())).t), decalage + 2) << decalage;
        EXPECT_EQ(Ligne0(Arbre(Glb(EcartType, U())).t), 1) << decalage;
        EXPECT_EQ(Ligne0(Arbre(Glb(Somme, U())).t), 3 * decalage + 6) << decalage;
        EXPECT_EQ(Ligne0(Arbre(Glb(Minimum, U())).t), decalage + 1) << decalage;
        EXPECT_EQ(Ligne0(Arbre(Glb(Maximum, U())).t), decalage + 3) << decalage;
    }
    // Missing values: skipped by MIN and MAX, carried by sums.
    Remplis(1, 4, [](int i) { return i == 0 ? NaN : i; });
    EXPECT_EQ(Ligne0(Arbre(Glb(Minimum, U())).t), 1);
    EXPECT_TRUE(std::isnan(Ligne0(Arbre(Glb(Moyenne, U())).t)));
    // One row has no statistics.
    Remplis(1, 1, [](int) { return 5; });
    EXPECT_TRUE(std::isnan(Ligne0(Arbre(Glb(Moyenne, U())).t)));
}

TEST_F(ColonneEntiere, CacheIsComputedAtRowZeroOfEachPage)
{
    Tpage &p2 = NouvellePageTest();
    Remplis(1, 2, [](int i) { return i + 4; }, &p2); // 4 5
    Remplis(1, 3, [](int i) { return i + 1; });     // 1 2 3, page 1 loaded
    Arbre moy(Op('+', Glb(Moyenne, U()), Nb(0)));
    Pelement noeud = moy.t->OperG;
    EXPECT_EQ(Ligne0(moy.t), 2);
    (*p->ValeurVar[1])[2] = 30; // served from the cache on the other rows
    affecteLigne(2);
    EXPECT_EQ(Evalue(moy.t), 2);
    EXPECT_EQ(noeud->valeurGlb, 2);
    p2.affecteVariableP(false);
    EXPECT_EQ(Ligne0(moy.t), 4.5);

    // The pass over the rows leaves the row being computed and its values as they were.
    Charge();
    affecteLigne(0);
    u->valCourante = 99;
    u->IncertCourante = 0.5;
    EXPECT_EQ(Evalue(moy.t), 11);
    EXPECT_EQ(u->valCourante, 99);
    EXPECT_EQ(u->IncertCourante, 0.5);
    EXPECT_EQ(grandeurs[cIndice]->valCourante, 0);

    // A failure leaves NaN for the other rows, not another page's value.
    Arbre erreur(Glb(Moyenne, Op('<', U(), Nb(3))));
    (*p->ValeurVar[1])[1] = NaN;
    erreur.t->valeurGlb = 12;
    affecteLigne(0);
    EXPECT_EQ(MessageErreur(erreur.t), constmes::erOperationInvalide);
    affecteLigne(1);
    EXPECT_TRUE(std::isnan(Evalue(erreur.t)));
}

TEST_F(ColonneEntiere, StatisticsOverPagesRestoreTheConstants)
{
    Tgrandeur *C = grandeurs[NouvelleGrandeur("C", Constante)];
    const double valeurs[] = {1e9 + 1, 1e9 + 2, 1e9 + 3};
    pages[1]->ValeurConst[3] = valeurs[0];
    for (int i = 1; i < 3; ++i)
        NouvellePageTest().ValeurConst[3] = valeurs[i];
    p->affecteConstParam(); // page 1 is being computed
    MessageErreurCalcul = "garde";
    Arbre moy(Glb(Moyenne, CreeGrandeur(C)));
    moy.t->typeGlb = Constante;
    Arbre ecart(Glb(EcartType, CreeGrandeur(C)));
    ecart.t->typeGlb = Constante;
    grandeurs[cIndice]->valCourante = 0;
    EXPECT_EQ(Evalue(moy.t), 1e9 + 2);
    EXPECT_EQ(Evalue(ecart.t), 1);
    EXPECT_EQ(C->valCourante, 1e9 + 1);
    EXPECT_EQ(MessageErreurCalcul, "garde");
    // POS, MOYP and EFF of a constant: one value per page, abscissa the first Constante.
    Tgrandeur *D = grandeurs[NouvelleGrandeur("D", Constante)];
    const double d[] = {3, 7, 5};
    for (int i = 1; i <= 3; ++i)
        pages[i]->ValeurConst[4] = d[i - 1];
    EXPECT_EQ(Evalue(Arbre(CreeFonctionGlbValeur(Position, nullptr, nullptr, nullptr, D, nullptr, 4, 0)).t),
              1e9 + 2);
    EXPECT_EQ(Evalue(Arbre(CreeFonctionGlbValeur(Position, nullptr, nullptr, nullptr, D, nullptr, 3, 0)).t),
              1e9 + 1);
    EXPECT_EQ(Evalue(Arbre(Glb(MoyennePonderee, nullptr, D)).t), 5);
    EXPECT_DOUBLE_EQ(Evalue(Arbre(Glb(Efficace, nullptr, D)).t), std::sqrt(83.0 / 3));
    EXPECT_TRUE(std::isnan(Evalue(Arbre(Glb(Frequence, nullptr, D)).t)));
}

TEST_F(ColonneEntiere, SpectrumSumsOverHalfTheFourierPoints)
{
    Tgrandeur *f = grandeurs[cFrequence];
    for (int i = 0; i < 8; ++i)
        (*f->valeur)[i] = i;
    NbreFFTCourant = 8;
    affecteLigne(0);
    EXPECT_EQ(Evalue(Arbre(Glb(SommeFreq, CreeGrandeur(f))).t), 6); // 0+1+2+3
    EXPECT_EQ(Evalue(Arbre(Glb(MoyenneFreq, CreeGrandeur(f))).t), 0.75);
    NbreFFTCourant = 1;
    EXPECT_TRUE(std::isnan(Evalue(Arbre(Glb(SommeFreq, CreeGrandeur(f))).t)));
}

class Signal : public ColonneEntiere
{
protected:
    // t = i/10 kHz over n rows, u = offset + sin(2π·50·t + phase).
    void Sinus(int n, double phase, double decalage = 0, double phaseV = 0)
    {
        Remplis(0, n, [](int i) { return i * 1e-4; });
        Remplis(1, n, [&](int i) { return decalage + std::sin(2 * pi * 50 * i * 1e-4 + phase); });
        Remplis(2, n, [&](int i) { return std::sin(2 * pi * 50 * i * 1e-4 + phase + phaseV); });
    }
};

TEST_F(Signal, FrequencyPhaseMeanAndRmsOverOnePeriod)
{
    Sinus(1000, 0.3, 2, -pi / 3);
    EXPECT_NEAR(Ligne0(Arbre(Glb(Frequence, nullptr, u)).t), 50, 50e-3);
    EXPECT_NEAR(Ligne0(Arbre(Glb(Frequence, nullptr, u, nullptr, nullptr, Nb(2.5))).t), 50, 50e-3);
    EXPECT_NEAR(Ligne0(Arbre(Glb(MoyennePonderee, nullptr, u)).t), 2, 2e-3);
    Remplis(1, 1000, [](int i) { return std::sin(2 * pi * 50 * i * 1e-4 + 0.3); });
    EXPECT_NEAR(Ligne0(Arbre(Glb(Efficace, nullptr, u)).t), std::sqrt(0.5), 2e-3);
    AngleEnDegre = true; // v lags u by 60°
    EXPECT_NEAR(Ligne0(Arbre(Glb(Phase, nullptr, u, v)).t), 60, 0.5);
    AngleEnDegre = false;
    EXPECT_NEAR(Ligne0(Arbre(Glb(Phase, nullptr, u, v)).t), pi / 3, 0.01);
}

TEST_F(Signal, NoCompletePeriodUsesTheWholePageAndALevelOutsideIsAnError)
{
    Sinus(150, 0.3); // three quarters of a period
    EXPECT_DOUBLE_EQ(Ligne0(Arbre(Glb(Frequence, nullptr, u)).t), 1 / (149e-4));
    for (double niveau : {1.5, -1.0}) {
        Arbre f(Glb(Frequence, nullptr, u, nullptr, nullptr, Nb(niveau)));
        affecteLigne(0);
        EXPECT_EQ(MessageErreur(f.t), constmes::erNiveauHorsSignal) << niveau;
    }
}

TEST_F(Signal, PositionBySearchMode)
{
    // u = 0 2 5 5 1 -3 -1 2 4
    const double valeurs[] = {0, 2, 5, 5, 1, -3, -1, 2, 4};
    Remplis(0, 9, [](int i) { return 10.0 * i; });
    Remplis(1, 9, [&](int i) { return valeurs[i]; });
    struct Cas
    {
        int mode;
        double attendu;
    };
    // 4 MAXI: the first of the equal maxima; 3 MINI; 2 DOWN: the row of -3, after 1;
    // 0 and 1 (UP): the row of 2, after 0 (a product of 0 counts as a crossing).
    const Cas cas[] = {{4, 20}, {3, 50}, {2, 50}, {0, 10}, {1, 10}};
    for (const Cas &c : cas) {
        Arbre pos(CreeFonctionGlbValeur(Position, U(), nullptr, nullptr, t, nullptr, c.mode, 0));
        EXPECT_EQ(Ligne0(pos.t), c.attendu) << c.mode;
        // the copy keeps the mode and recomputes with it
        Arbre copie(CopieElement(pos.t));
        EXPECT_EQ(Ligne0(copie.t), c.attendu) << c.mode;
    }
    Arbre monte(CreeFonctionGlbValeur(Position, Op('-', U(), Nb(3)), nullptr, nullptr, t, nullptr, 1, 0));
    EXPECT_EQ(Ligne0(monte.t), 20);
    Arbre aucune(CreeFonctionGlbValeur(Position, Op('+', U(), Nb(4)), nullptr, nullptr, t, nullptr, 1, 0));
    EXPECT_TRUE(std::isnan(Ligne0(aucune.t)));
}

TEST_F(Signal, AreaOfACircle)
{
    Remplis(1, 400, [](int i) { return std::cos(2 * pi * i / 360.0); });
    Remplis(2, 400, [](int i) { return std::sin(2 * pi * i / 360.0); });
    EXPECT_NEAR(std::abs(Ligne0(Arbre(Glb(Aire, nullptr, u, v)).t)), pi, 1e-3);
}

TEST_F(ColonneEntiere, InitialValueSlopeAndOrigin)
{
    Remplis(0, 5, [](int i) { return 1.7e9 + 0.5 * i; });
    Remplis(1, 5, [](int i) { return i < 2 ? NaN : 7.0 * i; });
    EXPECT_EQ(Ligne0(Arbre(Glb(Initial, nullptr, u)).t), 14);
    Remplis(2, 5, [](int i) { return 3 * (1.7e9 + 0.5 * i) + 1; });
    EXPECT_NEAR(Ligne0(Arbre(Glb(Pente, nullptr, t, v)).t), 3, 1e-9);
    Remplis(0, 5, [](int i) { return 0.5 * i - 1; });
    Remplis(2, 5, [](int i) { return 3 * (0.5 * i - 1) + 1; });
    EXPECT_NEAR(Ligne0(Arbre(Glb(Origine, nullptr, t, v)).t), 1, 1e-14);
    EXPECT_NEAR(Ligne0(Arbre(Glb(Pente, nullptr, t, v)).t), 3, 1e-14);
}

TEST_F(ColonneEntiere, IntegralBetweenBounds)
{
    // y = 2t + 1 on t = 0, 0.1, ..., 3: trapezoids are exact for a straight line.
    Remplis(0, 31, [](int i) { return 0.1 * i; });
    Remplis(1, 31, [](int i) { return 2 * 0.1 * i + 1; });
    Arbre aller(Glb(Integrale, U(), t, nullptr, Nb(1.03), Nb(2.05)));
    Arbre retour(Glb(Integrale, U(), t, nullptr, Nb(2.05), Nb(1.03)));
    const double exact = (2.05 * 2.05 + 2.05) - (1.03 * 1.03 + 1.03);
    EXPECT_NEAR(Ligne0(aller.t), exact, 1e-12);
    EXPECT_EQ(Ligne0(retour.t), -Ligne0(aller.t));
    // Bounds beyond the rows stop at the first and last rows.
    EXPECT_NEAR(Ligne0(Arbre(Glb(Integrale, U(), t, nullptr, Nb(-1), Nb(5))).t), 12, 1e-12);

    // Fewer than two rows: an error, not a read beyond the column.
    Remplis(0, 1, [](int) { return 0; });
    affecteLigne(0);
    EXPECT_EQ(MessageErreur(aller.t), constmes::erIntegralePoints);
}

TEST_F(ColonneEntiere, IntegralsInARowFormulaAreComputedOncePerPage)
{
    const int n = 200;
    Remplis(0, n, [](int i) { return 0.01 * i; });
    Remplis(1, n, [](int i) { return 0.01 * i; });
    // u * INTG(u, t, 0, 1): the integral is the same on every row.
    Arbre f(Op('*', U(), Glb(Integrale, Compte(U()), t, nullptr, Nb(0), Nb(1))));
    compteur = 0;
    for (int i = 0; i < n; ++i) {
        affecteLigne(i);
        EXPECT_NEAR(Evalue(f.t), 0.005 * i, 1e-12);
    }
    EXPECT_LE(compteur, n);
    // With a bound that follows the row, it is recomputed: INTG(u, t, 0, t).
    Arbre g(Glb(Integrale, U(), t, nullptr, Nb(0), T()));
    for (int i : {0, 50, 100}) {
        affecteLigne(i);
        EXPECT_NEAR(Evalue(g.t), 0.5 * (0.01 * i) * (0.01 * i), 1e-12) << i;
    }
    // INTGD(w, 0, 1, w*w) in a row formula: once per page; with u inside, at every row.
    Tgrandeur *w = grandeurs[cMuette];
    Arbre d(Op('+', U(), Glb(IntegraleDefinie, Compte(Op('*', CreeGrandeur(w), CreeGrandeur(w))), nullptr,
                             nullptr, Nb(0), Nb(1))));
    compteur = 0;
    for (int i = 0; i < n; ++i) {
        affecteLigne(i);
        EXPECT_NEAR(Evalue(d.t) - 0.01 * i, 1.0 / 3, 1e-3 / 3);
    }
    EXPECT_LE(compteur, 257);
    Arbre e(Glb(IntegraleDefinie, Op('*', CreeGrandeur(w), U()), nullptr, nullptr, Nb(0), Nb(1)));
    affecteLigne(100);
    EXPECT_NEAR(Evalue(e.t), 0.5, 1e-12);
}

TEST_F(ColonneEntiere, IntegralOfAnExpressionRefinesAtMostSevenTimes)
{
    Tgrandeur *w = grandeurs[cMuette];
    w->valCourante = 42;
    affecteLigne(0);
    Arbre carre(Glb(IntegraleDefinie, Op('*', CreeGrandeur(w), CreeGrandeur(w)), nullptr, nullptr, Nb(0), Nb(1)));
    EXPECT_NEAR(Evalue(carre.t), 1.0 / 3, 1e-3 / 3);
    EXPECT_EQ(w->valCourante, 42);
    // A negative integral never meets the relative test: 3 + 2 + 4 + ... + 128 points.
    compteur = 0;
    Arbre moins(Glb(IntegraleDefinie, Compte(Op('-', Nb(0), CreeGrandeur(w))), nullptr, nullptr, Nb(0), Nb(1)));
    EXPECT_NEAR(Evalue(moins.t), -0.5, 1e-12);
    EXPECT_EQ(compteur, 3 + 254);
}

class Solve : public ColonneEntiere
{
protected:
    // SOLVE(g, min, max) defining quantity v.
    Pelement Equation(Pelement g, Pelement mini = nullptr, Pelement maxi = nullptr) const
    {
        return Glb(CodeFonctionGlb::Solve, g, nullptr, v, mini, maxi);
    }
    Pelement XX() const { return Op('*', V(), V()); }
};

TEST_F(Solve, NewtonFindsTheRootWhateverTheScaleOfTheEquation)
{
    affecteLigne(0);
    for (double echelle : {1.0, 1e-6, 1e6}) {
        Arbre s(Equation(Op('*', Nb(echelle), Op('-', XX(), Nb(2))), Nb(0), Nb(10)));
        EXPECT_NEAR(Evalue(s.t), std::sqrt(2.0), 1e-12) << echelle;
        EXPECT_NEAR(v->valCourante, std::sqrt(2.0), 1e-12);
    }
    // With the derivative tree built at compile time.
    Arbre s(Equation(Op('-', XX(), Nb(2)), Nb(0), Nb(10)));
    s.t->OperandDer = Op('*', Nb(2), V());
    EXPECT_NEAR(Evalue(s.t), std::sqrt(2.0), 1e-12);
    // A root outside the bounds is no answer.
    EXPECT_TRUE(std::isnan(Evalue(Arbre(Equation(Op('-', XX(), Nb(2)), Nb(2), Nb(10))).t)));
}

TEST_F(Solve, StartsFromThePreviousRowOrAtRandom)
{
    Remplis(2, 3, [](int i) { return i == 1 ? -1.4 : NaN; });
    Arbre s(Equation(Op('-', XX(), Nb(2))));
    affecteLigne(2); // v is NaN here: start from row 1, near the negative root
    EXPECT_NEAR(Evalue(s.t), -std::sqrt(2.0), 1e-12);

    InitAleatoire(12345);
    affecteLigne(0);
    v->valCourante = NaN;
    Arbre aucune(Equation(Op('+', XX(), Nb(1))));
    EXPECT_TRUE(std::isnan(Evalue(aucune.t)));
    EXPECT_TRUE(std::isnan(v->valCourante));
    // An error inside ends as NaN, without a message.
    Arbre erreur(Equation(Op('-', Op('A', V(), Nb(1e12)), Nb(1)), Nb(0), Nb(1)));
    EXPECT_TRUE(std::isnan(Evalue(erreur.t)));
}

TEST_F(ColonneEntiere, NoiseIsNormalAndRepeatsWithTheSeed)
{
    Arbre b(Glb(Bruit, Nb(2)));
    InitAleatoire(7);
    const double premier = Evalue(b.t);
    const int n = 20000;
    double s = 0, s2 = 0;
    for (int i = 1; i < n; ++i) {
        const double x = Evalue(b.t);
        s += x;
        s2 += x * x;
    }
    EXPECT_NEAR(s / n, 0, 0.05);
    EXPECT_NEAR(std::sqrt(s2 / n), 2, 0.05);
    InitAleatoire(7);
    EXPECT_EQ(Evalue(b.t), premier);
}

TEST_F(ColonneEntiere, LawsWaveformsAndDerivativesAtARow)
{
    u->valCourante = 2;
    struct Cas
    {
        const char *nom;
        Pelement t;
        double attendu;
    };
    const Cas cas[] = {
        {"CNP(5,2)", Glb(Cnp, Nb(5), nullptr, nullptr, Nb(2)), 10},
        {"CNP(5.4,1.6)", Glb(Cnp, Nb(5.4), nullptr, nullptr, Nb(1.6)), 10},
        {"GAUSS(u,2,1)", Glb(Gauss, Nb(2), u, nullptr, Nb(1)), 0.3989422804014327},
        {"POISSON(u,3)", Glb(Poisson, Nb(3), u), 0.22404180765538775},
        {"BINOM(u,4,2)", Glb(Binomiale, Nb(4), u, nullptr, Nb(2)), 0.375},
        {"BESSEL(0,0)", Glb(Bessel, Nb(0), nullptr, nullptr, Nb(0)), 1},
        {"MODUL(u,-1,0.5)", Glb(Modulo, Nb(-1), u, nullptr, Nb(0.5)), -1},
        {"CRENEAU(0.3,1,0.25)", Glb(Creneau, Nb(0.3), nullptr, nullptr, Nb(1), Nb(0.25)), -1},
        {"TRIANGLE(0.25,1,0.5)", Glb(Triangle, Nb(0.25), nullptr, nullptr, Nb(1), Nb(0.5)), 0},
        {"CNP(NaN,2)", Glb(Cnp, Nb(NaN), nullptr, nullptr, Nb(2)), NaN},
    };
    for (const Cas &c : cas) {
        const double r = Evalue(c.t);
        if (std::isnan(c.attendu))
            EXPECT_TRUE(std::isnan(r)) << c.nom;
        else
            EXPECT_NEAR(r, c.attendu, 1e-9) << c.nom;
        LibereArbre(c.t);
    }
    // A missing operand: CNP with one argument.
    EXPECT_EQ(MessageErreur(Arbre(Glb(Cnp, Nb(5))).t), constmes::erFonctionNonInitialisee);

    // DIFF and DIFF2 of t² at row 5.
    Remplis(0, 11, [](int i) { return 0.1 * i; });
    Remplis(1, 11, [](int i) { return 0.01 * i * i; });
    affecteLigne(5);
    EXPECT_NEAR(Evalue(Arbre(Glb(Derivee, nullptr, t, u)).t), 1, 1e-12);
    EXPECT_NEAR(Evalue(Arbre(Glb(DeriveeSeconde, nullptr, t, u)).t), 2, 1e-9);
    // The whole-column functions leave their value to the page recalculation.
    Arbre lisse(Glb(Lisse, nullptr, u));
    lisse.t->valeurGlb = 17;
    EXPECT_EQ(Evalue(lisse.t), 17);
}

} // namespace
