// Integration of differential-equation models on the rows of a page, with the
// sensitivities of the fit, and on the fine grid of a curve.
#include "document/calculs/systdiff.h"
#include "document/formules/evalue.h"
#include "document_fixture.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <numbers>

namespace {

Pelement G(Tgrandeur *g) { return CreeGrandeur(g); }
Pelement N(double x) { return CreeNombre(x); }

class EquaDiff : public DocumentTest
{
protected:
    // Abscissa t on n rows t0, t0 + pas, ...; y the model's ordinate, data NaN but y[0].
    void Page(int n, double t0, double pas, double y0)
    {
        t = NouvelleGrandeur("t");
        y = NouvelleGrandeur("y");
        p = &NouvellePageTest();
        p->SetNmes(n);
        for (int i = 0; i < n; ++i)
            (*p->ValeurVar[t])[i] = t0 + i * pas;
        (*p->ValeurVar[y])[0] = y0;
        p->Debut[1] = p->Debut[2] = 0;
        p->Fin[1] = p->Fin[2] = n - 1;
    }
    // Model m: y' (or y'') = f, the initial value read from y itself.
    void Modele(int m, CodeGrandeur ordonnee, Pelement f, int ordre = 1, Tgrandeur *yp = nullptr)
    {
        Tmodele &M = *Modeles[m];
        M.addrY = grandeurs[ordonnee];
        M.indexY = ordonnee;
        M.addrYp = yp;
        M.indexYp = yp != nullptr ? IndexNom(yp->nom) : grandeurInconnue;
        M.calcul = CreeFonctionGlb(ordre == 1 ? CodeFonctionGlb::EquaDiff1 : CodeFonctionGlb::EquaDiff2,
                                   f, nullptr, nullptr, grandeurs[ordonnee], yp);
        CollecteDependances(f, M.depend);
    }
    Tgrandeur *Parametre(int i, const QString &nom, double valeur)
    {
        Parametres[i]->init(nom, QString(), QString(), ParamNormal);
        NbreParam = std::max(NbreParam, i);
        p->ValeurParam[i] = valeur;
        return Parametres[i];
    }
    void Charge()
    {
        p->affecteConstParam();
        p->affecteVariableP(false);
    }
    void TearDown() override
    {
        for (auto &ligne : derivees)
            for (Pelement &d : ligne)
                LibereElement(d);
    }
    double Theorique(int m, int r) const { return p->Theorique(m)[r]; }
    CodeGrandeur t = grandeurInconnue, y = grandeurInconnue;
    Tpage *p = nullptr;
    MatriceFonction derivees{}; // the sensitivity equations a test builds, freed after it
};

// y' = -y/τ, τ = 1, rows 0, 0.1, ..., 1: RK4 with H = 0.1 gives 0.3678798 at x = 1.
TEST_F(EquaDiff, FirstOrderFollowsTheExponential)
{
    Page(11, 0, 0.1, 1);
    Tgrandeur *tau = Parametre(1, "tau", 1);
    Modele(1, y, Op(u'/', CreeFonction(CodeFonction::oppose, G(grandeurs[y])), G(tau)));
    Charge();
    IntegreEquaDiff1(1, 1);
    for (int r = 0; r <= 10; ++r)
        EXPECT_NEAR(Theorique(1, r), std::exp(-0.1 * r), 1e-6) << r;
    EXPECT_NEAR(Theorique(1, 10), 0.36787977441249875, 1e-15);
    EXPECT_TRUE(std::isnan((*p->ValeurVar[y])[5])); // the data are left alone
}

// ∂y/∂τ of y' = -y/τ solves s' = -s/τ + y/τ² from 0: (x/τ²)·e^(-x/τ); ∂y/∂y0 solves
// s' = -s/τ from 1: e^(-x/τ). The slope asked for is the right-hand side on the solution,
// -e^(-x/τ)/τ, and its derivatives those of the sensitivity equations: (1/τ² - x/τ³)·e^(-x/τ)
// along τ, -e^(-x/τ)/τ along y0.
TEST_F(EquaDiff, SensitivitiesFollowTheirEquations)
{
    Page(21, 0, 0.1, 1);
    const double tauValeur = 2;
    Tgrandeur *tau = Parametre(1, "tau", tauValeur);
    Tgrandeur *y0 = Parametre(2, "y0", 1);
    Tgrandeur *Y = grandeurs[y];
    Modele(1, y, Op(u'/', CreeFonction(CodeFonction::oppose, G(Y)), G(tau)));
    Modeles[1]->calcul->varx = y0; // a fitted origin
    Tgrandeur *s1 = ParametresDiff1[1];
    Tgrandeur *s2 = ParametresDiff1[2];
    derivees[1][1] = CreeFonctionGlbValeur(
        CodeFonctionGlb::EquaDiff1,
        Op(u'+', Op(u'/', CreeFonction(CodeFonction::oppose, G(s1)), G(tau)),
           Op(u'/', G(Y), Op(u'*', G(tau), G(tau)))),
        nullptr, nullptr, nullptr, nullptr, 0, 0);
    derivees[1][2] = CreeFonctionGlbValeur(CodeFonctionGlb::EquaDiff1,
                                           Op(u'/', CreeFonction(CodeFonction::oppose, G(s2)), G(tau)),
                                           nullptr, nullptr, nullptr, nullptr, 0, 0);
    Charge();
    MatriceVecteur derivParam, derivPente;
    CourbesModeles pente;
    IntegreEquaDiff1Derivees(derivees, derivParam, 1, 1, {&pente, &derivPente});
    EXPECT_EQ(derivees[1][1]->valeurGlb, 0);
    EXPECT_EQ(derivees[1][2]->valeurGlb, 1); // ∂y0/∂y0
    ASSERT_GE(derivParam[1][1].size(), 21u);
    for (int r = 0; r <= 20; ++r) {
        const double x = 0.1 * r;
        EXPECT_NEAR(Theorique(1, r), std::exp(-x / tauValeur), 1e-6);
        EXPECT_NEAR(derivParam[1][1][r], x / (tauValeur * tauValeur) * std::exp(-x / tauValeur), 1e-6) << r;
        EXPECT_NEAR(derivParam[1][2][r], std::exp(-x / tauValeur), 1e-6) << r;
        const double e = std::exp(-x / tauValeur);
        EXPECT_NEAR(pente[1][r], -e / tauValeur, 1e-6) << r;
        EXPECT_NEAR(derivPente[1][1][r], (1 / (tauValeur * tauValeur) - x / std::pow(tauValeur, 3)) * e, 1e-6) << r;
        EXPECT_NEAR(derivPente[1][2][r], -e / tauValeur, 1e-6) << r;
    }
    CourbesModeles seule; // without the sensitivities: the slope alone
    IntegreEquaDiff1(1, 1, {&seule, nullptr});
    for (int r = 0; r <= 20; ++r)
        EXPECT_EQ(seule[1][r], pente[1][r]) << r;
}

// Two models integrated together share the sensitivity quantities: each model's equations
// read its own sensitivities. y' = -y/τ from 1 and u' = -u/θ from 2: ∂y/∂τ = (x/τ²)·e^(-x/τ),
// ∂u/∂θ = (2x/θ²)·e^(-x/θ), and the crossed ones stay 0.
TEST_F(EquaDiff, SystemSensitivitiesStayWithTheirModel)
{
    Page(21, 0, 0.1, 1);
    const CodeGrandeur u = NouvelleGrandeur("u");
    (*p->ValeurVar[u])[0] = 2;
    Tgrandeur *tau = Parametre(1, "tau", 2);
    Tgrandeur *theta = Parametre(2, "theta", 4);
    Tgrandeur *Y = grandeurs[y];
    Tgrandeur *U = grandeurs[u];
    Modele(1, y, Op(u'/', CreeFonction(CodeFonction::oppose, G(Y)), G(tau)));
    Modele(2, u, Op(u'/', CreeFonction(CodeFonction::oppose, G(U)), G(theta)));
    Tgrandeur *s1 = ParametresDiff1[1];
    Tgrandeur *s2 = ParametresDiff1[2];
    const auto equation = [](Pelement f) {
        return CreeFonctionGlbValeur(CodeFonctionGlb::EquaDiff1, f, nullptr, nullptr, nullptr, nullptr, 0, 0);
    };
    const auto decroit = [](Tgrandeur *s, Tgrandeur *c) {
        return Op(u'/', CreeFonction(CodeFonction::oppose, G(s)), G(c));
    };
    derivees[1][1] = equation(Op(u'+', decroit(s1, tau), Op(u'/', G(Y), Op(u'*', G(tau), G(tau)))));
    derivees[1][2] = equation(decroit(s2, tau));
    derivees[2][1] = equation(decroit(s1, theta));
    derivees[2][2] = equation(Op(u'+', decroit(s2, theta), Op(u'/', G(U), Op(u'*', G(theta), G(theta)))));
    Charge();
    MatriceVecteur derivParam;
    IntegreEquaDiff1Derivees(derivees, derivParam, 1, 2);
    for (int r = 0; r <= 20; ++r) {
        const double x = 0.1 * r;
        EXPECT_NEAR(derivParam[1][1][r], x / 4 * std::exp(-x / 2), 1e-6) << r;
        EXPECT_NEAR(derivParam[2][2][r], 2 * x / 16 * std::exp(-x / 4), 1e-6) << r;
        EXPECT_EQ(derivParam[1][2][r], 0) << r;
        EXPECT_EQ(derivParam[2][1][r], 0) << r;
    }
}

// y'' = -ω²y over 10 periods: the energy follows the RK4 amplification of the sub-step,
// NmesMax div (rows - 1) clamped to 10, here 1,000 sub-steps of T/100 in both cases
// (0.9999991458538333, computed independently in Python); y' goes to a smoothed column of
// its own, never over the y' data.
class Oscillateur : public EquaDiff
{
protected:
    void Verifie(int lignes)
    {
        const double omega = 3;
        const double periode = 2 * std::numbers::pi / omega;
        Page(lignes, 0, 10 * periode / (lignes - 1), 1);
        const CodeGrandeur v = NouvelleGrandeur("v");
        for (int i = 0; i < lignes; ++i)
            (*p->ValeurVar[v])[i] = i == 0 ? 0 : 5;
        Modele(1, y, Op(u'*', N(-omega * omega), G(grandeurs[y])), 2, grandeurs[v]);
        Charge();
        IntegreEquaDiff2(1, 1);
        const int fin = lignes - 1;
        const double yf = Theorique(1, fin);
        const double ypf = (*p->ValeurLisse[v])[fin];
        EXPECT_NEAR(yf * yf + ypf * ypf / (omega * omega), 0.9999991458538333, 1e-12);
        EXPECT_NEAR(yf, 1, 1e-5);
        EXPECT_NEAR(Theorique(1, fin / 20), -1, 1e-5); // half a period
        EXPECT_EQ((*p->ValeurVar[v])[fin], 5);
        EXPECT_NE(p->ValeurLisse[v], p->ValeurVar[v]);
    }
};

TEST_F(Oscillateur, TenSubStepsFor11RowsPerPeriod) { Verifie(101); }
TEST_F(Oscillateur, FiveSubStepsFor200Intervals) { Verifie(201); }

// y'' = -k·y from y = 1, y' = 0: ∂y/∂k solves s'' = -k·s - y from s = s' = 0, that is
// -t·sin(√k·t)/(2√k); ∂y/∂y'0 solves s'' = -k·s from s = 0, s' = 1: sin(√k·t)/√k. The slope
// asked for is y', and its derivatives the s' of the sensitivities.
TEST_F(EquaDiff, SecondOrderSensitivities)
{
    Page(41, 0, 0.1, 1);
    const CodeGrandeur v = NouvelleGrandeur("v");
    (*p->ValeurVar[v])[0] = 0;
    Tgrandeur *k = Parametre(1, "k", 4);
    Tgrandeur *v0 = Parametre(2, "v0", 0);
    Tgrandeur *Y = grandeurs[y];
    Modele(1, y, Op(u'*', CreeFonction(CodeFonction::oppose, G(k)), G(Y)), 2, grandeurs[v]);
    Modeles[1]->calcul->vary = v0; // a fitted initial speed
    derivees[1][1] = CreeFonctionGlbValeur(
        CodeFonctionGlb::EquaDiff2,
        Op(u'-', Op(u'*', CreeFonction(CodeFonction::oppose, G(k)), G(ParametresDiff1[1])), G(Y)),
        nullptr, nullptr, nullptr, nullptr, 0, 0);
    derivees[1][2] = CreeFonctionGlbValeur(
        CodeFonctionGlb::EquaDiff2, Op(u'*', CreeFonction(CodeFonction::oppose, G(k)), G(ParametresDiff1[2])),
        nullptr, nullptr, nullptr, nullptr, 0, 0);
    Charge();
    MatriceVecteur derivParam, derivPente;
    CourbesModeles pente;
    IntegreEquaDiff2Derivees(derivees, derivParam, 1, 1, {&pente, &derivPente});
    EXPECT_EQ(derivees[1][2]->valeurInitDer, 1);
    EXPECT_EQ(derivees[1][2]->valeurGlb, 0);
    for (int r = 0; r <= 40; ++r) {
        const double x = 0.1 * r;
        EXPECT_NEAR(Theorique(1, r), std::cos(2 * x), 1e-7);
        EXPECT_NEAR((*p->ValeurLisse[v])[r], -2 * std::sin(2 * x), 1e-7);
        EXPECT_NEAR(derivParam[1][1][r], -x * std::sin(2 * x) / 4, 1e-7) << r;
        EXPECT_NEAR(derivParam[1][2][r], std::sin(2 * x) / 2, 1e-7) << r;
        EXPECT_EQ(pente[1][r], (*p->ValeurLisse[v])[r]) << r;
        EXPECT_NEAR(derivPente[1][1][r], -std::sin(2 * x) / 4 - x * std::cos(2 * x) / 2, 1e-7) << r;
        EXPECT_NEAR(derivPente[1][2][r], std::cos(2 * x), 1e-7) << r;
    }
}

TEST_F(EquaDiff, AOneRowIntervalRaisesForSecondOrder)
{
    Page(3, 0, 1, 2);
    Modele(1, y, CreeFonction(CodeFonction::oppose, G(grandeurs[y])), 2, grandeurs[y]);
    Charge();
    p->Fin[1] = 1;
    p->Debut[1] = 1;
    try {
        IntegreEquaDiff2(1, 1);
        FAIL() << "no error";
    } catch (const EMesuriel &e) {
        EXPECT_EQ(e.Message, constmes::erEquaDiffIntervalle);
    }
    Modele(2, y, CreeFonction(CodeFonction::oppose, G(grandeurs[y])));
    p->Debut[2] = p->Fin[2] = 0;
    IntegreEquaDiff1(2, 2); // order 1: the initial value alone
    EXPECT_EQ(Theorique(2, 0), 2);
    EXPECT_TRUE(std::isnan(Theorique(2, 1)));
}

// Another Variable z is read at the row nearest to each stage abscissa (ties to even), the
// abscissa at the exact stage value; two models integrate together.
TEST_F(EquaDiff, OtherVariablesAreReadAtTheNearestRow)
{
    Page(11, 0, 1, 0);
    const CodeGrandeur z = NouvelleGrandeur("z");
    const CodeGrandeur w = NouvelleGrandeur("w");
    for (int i = 0; i < 11; ++i)
        (*p->ValeurVar[z])[i] = i;
    (*p->ValeurVar[w])[0] = 0;
    Modele(1, y, G(grandeurs[z]));
    Modele(2, w, G(grandeurs[t]));
    Charge();
    IntegreEquaDiff1(1, 2);
    double attendu = 0;
    for (int r = 0; r < 10; ++r) {
        // k1 = r, k2 = k3 = the even of r, r + 1, k4 = r + 1
        const double milieu = r % 2 == 0 ? r : r + 1;
        attendu += (r + 4 * milieu + r + 1) / 6.0;
        EXPECT_DOUBLE_EQ(Theorique(1, r + 1), attendu) << r;
        EXPECT_NEAR(Theorique(2, r + 1), (r + 1) * (r + 1) / 2.0, 1e-12);
    }
}

// A constant abscissa column makes the nearest-row search divide 0 by 0: row 0 is used.
TEST_F(EquaDiff, ConstantAbscissaIsSafe)
{
    Page(4, 2, 0, 1);
    const CodeGrandeur z = NouvelleGrandeur("z");
    for (int i = 0; i < 4; ++i)
        (*p->ValeurVar[z])[i] = 3;
    Modele(1, y, G(grandeurs[z]));
    Charge();
    IntegreEquaDiff1(1, 1);
    EXPECT_EQ(Theorique(1, 3), 1); // H = 0: nothing moves
    TVecteur xs;
    CourbesModeles ys;
    CourbeEquaDiff1(1, 0, xs, ys, 1, 1, 0, 4);
    EXPECT_NEAR(ys[1][p->NmesMax - 1], 1 + 3 * (4 - 4.0 / 1024 - 2), 1e-9);
}

TEST_F(EquaDiff, CurvesIntegrateBothWaysFromTheStartRow)
{
    Page(2, 1, 1, 1);
    Modele(1, y, CreeFonction(CodeFonction::oppose, G(grandeurs[y])));
    Charge();
    TVecteur xs;
    CourbesModeles ys;
    CourbeEquaDiff1(1, 0, xs, ys, 1, 1, 0, 3);
    ASSERT_EQ(xs.size(), 1025u);
    const double delta = 3.0 / 1024;
    EXPECT_EQ(xs[341], 1); // i0 = round(1/Δ)
    EXPECT_DOUBLE_EQ(xs[0], 1 - 341 * delta);
    EXPECT_EQ(ys[1][341], 1);
    EXPECT_NEAR(ys[1][0], std::exp(1 - xs[0]), 1e-9);
    EXPECT_NEAR(ys[1][1023], std::exp(1 - xs[1023]), 1e-9);
    EXPECT_TRUE(std::isnan(ys[1][1024]));

    CourbeEquaDiff1(1, 0, xs, ys, 1, 1, 1.5, 3); // xmin above x0: the grid starts at x0
    EXPECT_EQ(xs[0], 1);
    EXPECT_EQ(ys[1][0], 1);
    EXPECT_NEAR(ys[1][1023], std::exp(-(xs[1023] - 1)), 1e-9);

    CourbeEquaDiff1(1, 0, xs, ys, 1, 1, -1, 0.5); // a start beyond xmax draws nothing
    EXPECT_TRUE(std::isnan(xs[0]));
    EXPECT_TRUE(std::isnan(ys[1][0]));
}

TEST_F(EquaDiff, SecondOrderCurveGivesYAndItsDerivative)
{
    Page(2, 0, 1, 0);
    const CodeGrandeur v = NouvelleGrandeur("v");
    (*p->ValeurVar[v])[0] = 1;
    Modele(1, y, CreeFonction(CodeFonction::oppose, G(grandeurs[y])), 2, grandeurs[v]);
    Charge();
    TVecteur xs;
    CourbesModeles ys, yps;
    CourbeEquaDiff2(1, 0, xs, ys, yps, 1, -std::numbers::pi, std::numbers::pi, 1);
    ASSERT_EQ(yps[1].size(), 1025u);
    for (int i : {0, 100, 512, 900, 1023}) {
        EXPECT_NEAR(ys[1][i], std::sin(xs[i]), 1e-9) << i;
        EXPECT_NEAR(yps[1][i], std::cos(xs[i]), 1e-9) << i;
    }
}

} // namespace
