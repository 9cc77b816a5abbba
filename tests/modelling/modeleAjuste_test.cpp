// The fit of explicit models: iterations, degrees of freedom, weights, uncertainties and
// their truncation, failures and their messages, sinusoids, crossings and extrapolation.
#include "document/formules/evalue.h"
#include "modelisation_fixture.h"
#include "numerics/constmes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numbers>

namespace {

class Ajustement : public Modelisation
{
protected:
    void SetUp() override
    {
        Modelisation::SetUp();
        t = Variable("t");
        y = Variable("y");
        hote.coordonnees = {{"t", "y"}}; // the graph shows y(t)
    }
    // n rows t = t0 + i·pas, y = f(t).
    template <class F>
    void Donnees(int n, double t0, double pas, F f)
    {
        Page(n);
        Colonne(t, [&](int i) { return t0 + i * pas; });
        Colonne(y, [&](int i) { return f(t0 + i * pas); });
    }
    QString Domaine() const
    {
        return constmes::erDomaineDefinition + QStringLiteral(" : ") + constmes::erCalcul;
    }
    CodeGrandeur t = 0, y = 0;
};

TEST_F(Ajustement, StraightLineOnExactDataTakesOneIteration)
{
    Donnees(11, 0, 1, [](double x) { return 3 * x - 2; });
    ASSERT_TRUE(Prepare({"y=a*t+b"}, {{"a", 1}, {"b", 1}}));
    moteur.EffectueModele(true, true);
    EXPECT_EQ(moteur.NbreIterations, 1);
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_TRUE(P().ModeleCalcule);
    EXPECT_FALSE(P().ModeleErrone);
    EXPECT_NEAR(Param("a"), 3, 1e-12);
    EXPECT_NEAR(Param("b"), -2, 1e-12);
    EXPECT_LT(P().PrecisionModele[1], 0.001);
    EXPECT_NEAR((*P().ValeurTheorique[1])[4], 10, 1e-12);
    EXPECT_TRUE(dialogues.vus.empty());
    // Building the models again resets every page's results.
    moteur.ConstruitModele();
    EXPECT_FALSE(P().ParamAjustes);
    EXPECT_FALSE(P().ModeleCalcule);
    EXPECT_TRUE(std::isnan((*P().ValeurTheorique[1])[4]));
}

TEST_F(Ajustement, AsManyPointsAsParametersLeaveOneDegreeOfFreedom)
{
    Donnees(3, 0, 1, [](double x) { return x * x + 1; });
    ASSERT_TRUE(Prepare({"y=a*t^2+b*t+c"}, {{"a", 1}, {"b", 1}, {"c", 1}}));
    moteur.EffectueModele(true, true);
    EXPECT_EQ(Modeles[1]->NbrePointsModele, 1);
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("a"), 1, 1e-9);
    // One point fewer: refused.
    P().setPointActif(1, false);
    moteur.EffectueModele(true, true);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::erNombreValeursModele);
    EXPECT_TRUE(P().ModeleErrone);
}

TEST_F(Ajustement, ValueOutsideTheDomainStopsTheFit)
{
    Donnees(10, -4, 1, [](double x) { return x; });
    ASSERT_TRUE(Prepare({"y=a*ln(t)+b"}, {{"a", 1}, {"b", 0}}));
    moteur.EffectueModele(true, false); // no box at all without messages
    EXPECT_TRUE(dialogues.vus.empty());
    EXPECT_TRUE(P().ModeleErrone);
    EXPECT_FALSE(P().ParamAjustes);
    moteur.EffectueModele(true, true);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, Domaine());
    EXPECT_EQ(Param("a"), 1); // left as they were
    EXPECT_EQ(Param("b"), 0);
}

// a·sin(w·t + phi) in degrees fitted from a negative amplitude: reported positive, the
// phase half a turn away, within ]-180, 180].
TEST_F(Ajustement, NegativeAmplitudeBecomesPositive)
{
    AngleEnDegre = true;
    Donnees(40, 0, 0.5, [](double x) { return -2 * SinusAngle(36 * x + 30); });
    ASSERT_TRUE(Prepare({"y=a*sin(w*t+phi)"}, {{"a", -1.5}, {"w", 35}, {"phi", 25}}));
    ASSERT_TRUE(Modeles[1]->IsSinusoide);
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(P().ParamAjustes);
    // The fit stops once the relative deviation is below 0.001.
    EXPECT_NEAR(Param("a"), 2, 1e-4);
    EXPECT_NEAR(Param("w"), 36, 1e-3);
    EXPECT_NEAR(Param("phi"), 30 - 180, 1e-2);
}

// A negative frequency is made positive too, the phase following (sine: half a turn minus
// the phase).
TEST_F(Ajustement, NegativeFrequencyBecomesPositive)
{
    AngleEnDegre = true;
    Donnees(40, 0, 0.5, [](double x) { return -2 * SinusAngle(36 * x + 30); });
    ASSERT_TRUE(Prepare({"y=a*sin(w*t+phi)"}, {{"a", 1.5}, {"w", -35}, {"phi", -25}}));
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("a"), 2, 1e-4);
    EXPECT_NEAR(Param("w"), 36, 1e-3);
    EXPECT_NEAR(Param("phi"), 30 - 180, 1e-2);
}

TEST_F(Ajustement, TwoDigitTruncation)
{
    EXPECT_EQ(TronqueDeuxChiffres(0.04567), 0.045);
    EXPECT_EQ(TronqueDeuxChiffres(1.2), 1.2);
    EXPECT_EQ(TronqueDeuxChiffres(0.3), 0.3);
    EXPECT_EQ(TronqueDeuxChiffres(987.6), 980);
    EXPECT_EQ(TronqueDeuxChiffres(5), 5);
    EXPECT_TRUE(std::isnan(TronqueDeuxChiffres(NaN)));
}

// Straight line weighted by 1/u² (reference values computed independently): s = 1, the
// deviations are √diag((XᵀWX)⁻¹), χ²/ν is reported; one more solve at the final
// parameters changes nothing.
TEST_F(Ajustement, WeightedLineWithChi2)
{
    ReglagesAjustement.TraceEllipse = true;
    Page(6);
    const double ys[] = {1.1, 2.9, 5.2, 6.8, 9.1, 11.0};
    const double us[] = {0.1, 0.2, 0.1, 0.3, 0.2, 0.1};
    Colonne(t, [](int i) { return i; });
    Colonne(y, [&](int i) { return ys[i]; });
    Incertitude(y, [&](int i) { return us[i]; });
    ASSERT_TRUE(Prepare({"y=a*t+b"}, {{"a", 1}, {"b", 0}}));
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(P().chi2Actif);
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("a"), 1.981808082210806, 1e-10);
    EXPECT_NEAR(Param("b"), 1.120163866129701, 1e-10);
    EXPECT_NEAR(Ecart("a"), 0.026872326425340785, 1e-12);
    EXPECT_NEAR(Ecart("b"), 0.0827589798343969, 1e-12);
    EXPECT_NEAR(Modeles[1]->chi2Relatif, 0.8373489793084292, 1e-9);
    const int a = NumeroNom("a");
    EXPECT_NEAR(P().StudentParam[a], CoeffStudent95(4), 1e-15);
    EXPECT_EQ(P().incertParam[a], TronqueDeuxChiffres(Ecart("a") * CoeffStudent95(4)));
    const auto avant = P().EcartTypeParam;
    moteur.CalculModele(true);
    moteur.ResoutSysteme(false);
    EXPECT_EQ(P().EcartTypeParam, avant);
}

// With χ², a step that needs halving is judged on the χ² of the halved step, never on a
// sum left at 0: the fit goes on to the optimum.
TEST_F(Ajustement, Chi2FitThroughHalvings)
{
    ReglagesAjustement.TraceEllipse = true;
    Donnees(20, 0, 0.5, [](double x) { return 5 * std::exp(-0.3 * x) + 0.01 * std::sin(7 * x); });
    Incertitude(y, [](int) { return 0.01; });
    ASSERT_TRUE(Prepare({"y=a*exp(-k*t)"}, {{"a", 1}, {"k", 3}}));
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(P().chi2Actif);
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("a"), 5, 0.01);
    EXPECT_NEAR(Param("k"), 0.3, 0.001);
    EXPECT_LT(Modeles[1]->chi2Relatif, 1);
}

// Unweighted, the deviations scale by the residual deviation s = √(S/ν).
TEST_F(Ajustement, UnweightedDeviationsUseTheResidualDeviation)
{
    Page(6);
    const double ys[] = {1.1, 2.9, 5.2, 6.8, 9.1, 11.0};
    Colonne(t, [](int i) { return i; });
    Colonne(y, [&](int i) { return ys[i]; });
    ASSERT_TRUE(Prepare({"y=a*t+b"}, {{"a", 1}, {"b", 0}}));
    moteur.EffectueModele(true, true);
    // Independent values: slope and S; σa = s/√Σ(t-t̄)² with Σ(t-t̄)² = 17.5.
    EXPECT_NEAR(Param("a"), 1.9914285714285715, 1e-12);
    const double s = std::sqrt(0.10704761904761935 / 4);
    EXPECT_NEAR(Modeles[1]->sigmaY, s, 1e-12);
    EXPECT_NEAR(Ecart("a"), s / std::sqrt(17.5), 1e-12);
}

TEST_F(Ajustement, ZeroUncertaintyFallsBackToPlainWeights)
{
    ReglagesAjustement.TraceEllipse = true;
    Donnees(6, 0, 1, [](double x) { return 2 * x + 1 + (int(x) % 2 ? 0.1 : -0.1); });
    Incertitude(y, [](int i) { return i == 2 ? 0 : 0.1; });
    ASSERT_TRUE(Prepare({"y=a*t+b"}, {{"a", 1}, {"b", 0}}));
    moteur.EffectueModele(true, true);
    EXPECT_FALSE(P().chi2Actif);
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_TRUE(std::isfinite(Ecart("a")));
    EXPECT_NEAR(Param("a"), 2.0171428571428573, 1e-9);
}

TEST_F(Ajustement, TinyValuesAreFitted)
{
    Donnees(8, 0, 1, [](double x) { return 3e-9 * std::exp(-0.3 * x); });
    ASSERT_TRUE(Prepare({"y=a*exp(-k*t)"}, {{"a", 2e-9}, {"k", 0.2}}));
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("a"), 3e-9, 1e-13);
    EXPECT_NEAR(Param("k"), 0.3, 1e-4);
    // All zero: nothing computed, nothing said.
    Colonne(y, [](int) { return 0.0; });
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(P().ModeleErrone);
    EXPECT_TRUE(dialogues.vus.empty());
}

// A parameter the data do not determine is named and the fit is not reported: it has no
// effect, it only comes in a product with another, or the abscissa does not vary. It is
// left without deviation, and the fit, failed, gives every parameter its start back.
TEST_F(Ajustement, UndeterminedParameterIsNamed)
{
    struct Cas
    {
        const char *modele;
        double t0, pas;   // t = t0 + i·pas
        double ya, yb;    // y = ya·t + yb; b is named
    };
    const Cas cas[] = {
        {"y=a*t+0*b", 0, 1, 2, 0},
        {"y=a*b*t+c", 0, 1, 6, 1},
        {"y=a*t+b", 2, 0, 0, 9}, // constant abscissa: only a·2 + b is known
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.modele);
        dialogues.vus.clear();
        Donnees(6, c.t0, c.pas, [&](double x) { return c.ya * x + c.yb; });
        ASSERT_TRUE(Prepare({c.modele}, {{"a", 1}, {"b", 5}}));
        for (int j = 1; j <= NbreParam; ++j)
            if (Parametres[j]->nom == QStringLiteral("c"))
                P().ValeurParam[j] = 0;
        P().ParamAjustes = true; // cleared when the fit starts
        moteur.EffectueModele(true, true);
        EXPECT_FALSE(P().ParamAjustes);
        EXPECT_TRUE(P().ModeleErrone);
        EXPECT_FALSE(P().ModeleCalcule);
        ASSERT_EQ(dialogues.vus.size(), 1u);
        EXPECT_EQ(dialogues.vus[0].message,
                  QStringLiteral("Paramètre b indéterminé : le modèle n'en dépend pas sur ces données"));
        EXPECT_EQ(Param("a"), 1);
        EXPECT_EQ(Param("b"), 5);
        EXPECT_TRUE(std::isnan(Ecart("b")));
        EXPECT_TRUE(std::isnan(P().incertParam[NumeroNom("b")]));
        EXPECT_TRUE(std::isfinite(Ecart("a")));
        EXPECT_TRUE(moteur.erreurParam);
        if (Modeles[1]->depend.test(100 + 3)) {
            EXPECT_EQ(Param("c"), 0);
        }
    }
    // Two of them: both named, in the plural.
    dialogues.vus.clear();
    Donnees(6, 0, 1, [](double x) { return 2 * x; });
    ASSERT_TRUE(Prepare({"y=a*t+0*b+0*c"}, {{"a", 1}, {"b", 5}, {"c", 5}}));
    moteur.EffectueModele(true, true);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message,
              QStringLiteral("Paramètres b, c indéterminés : le modèle n'en dépend pas sur ces données"));
}

// 1/(1 + w²) = 0.9 from a start near the flat top w = 0, 0.001 away: the step, and every
// halving of it down to 1/64, goes far down the slope and lands higher, while the
// linearised model promised the whole sum. A damped step goes down, and the fit reaches
// w = 1/3.
TEST_F(Ajustement, DampedStepAfterFailedHalvings)
{
    Donnees(3, 0, 1, [](double) { return 0.9; });
    ASSERT_TRUE(Prepare({"y=1/(1+w^2)"}, {{"w", 1e-3}}));
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(dialogues.vus.empty());
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("w"), 1.0 / 3, 1e-12);
}

// 1e-10 away from the top, a damped step short enough to go down needs λ above its largest
// value: the fit diverges, says so, and gives the start back.
TEST_F(Ajustement, FailedFirstStepIsDivergence)
{
    Donnees(3, 0, 1, [](double) { return 0.9; });
    ASSERT_TRUE(Prepare({"y=1/(1+w^2)"}, {{"w", 1e-10}}));
    P().ParamAjustes = true; // cleared when the fit starts
    moteur.EffectueModele(true, true);
    EXPECT_FALSE(P().ParamAjustes);
    EXPECT_TRUE(P().ModeleErrone);
    EXPECT_EQ(Param("w"), 1e-10);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::erDivergence);
    EXPECT_EQ(dialogues.vus[0].aide, AideDivergence);
}

// A row whose abscissa, or any variable the model reads, is missing is no point of the fit,
// as a row whose ordinate is missing: the page fits as the same page without those rows.
TEST_F(Ajustement, RowWithMissingAbscissaIsLeftOut)
{
    const CodeGrandeur z = Variable("z");
    const auto mesure = [](int i) { return 0.3 * i + 2 * std::exp(-0.25 * i) + 0.01 * std::sin(3.0 * i); };
    // 20 rows, rows 4 and 11 left out by hand.
    std::vector<int> lignes;
    for (int r = 0; r < 20; ++r)
        if (r != 4 && r != 11)
            lignes.push_back(r);
    Page(18);
    Colonne(t, [&](int i) { return double(lignes[i]); });
    Colonne(z, [&](int i) { return 0.5 * lignes[i]; });
    Colonne(y, [&](int i) { return mesure(lignes[i]); });
    ASSERT_TRUE(Prepare({"y=a*z+b*exp(-k*t)"}, {{"a", 1}, {"b", 1}, {"k", 0.1}}));
    moteur.EffectueModele(true, true);
    ASSERT_TRUE(P().ParamAjustes);
    const std::array sans{Param("a"), Param("b"), Param("k"), Ecart("a"), Ecart("k"),
                          double(Modeles[1]->NbrePointsModele)};
    // 20 rows, t missing in row 4 and z in row 11.
    Page(20);
    Colonne(t, [](int i) { return i == 4 ? NaN : double(i); });
    Colonne(z, [](int i) { return i == 11 ? NaN : 0.5 * i; });
    Colonne(y, [&](int i) { return mesure(i); });
    ASSERT_TRUE(Prepare({"y=a*z+b*exp(-k*t)"}, {{"a", 1}, {"b", 1}, {"k", 0.1}}));
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(dialogues.vus.empty());
    ASSERT_TRUE(P().ParamAjustes);
    EXPECT_EQ(Modeles[1]->NbrePointsModele, 15);
    const std::array avec{Param("a"), Param("b"), Param("k"), Ecart("a"), Ecart("k"),
                          double(Modeles[1]->NbrePointsModele)};
    for (std::size_t i = 0; i < avec.size(); ++i)
        EXPECT_DOUBLE_EQ(avec[i], sans[i]) << i;
    EXPECT_NEAR(Param("k"), 0.25, 0.01);
}

// A start at the optimum: the step promises nothing, the start is kept as the result.
TEST_F(Ajustement, StartAtTheOptimumIsKept)
{
    Donnees(3, 0, 1, [](double) { return 2.0; });
    ASSERT_TRUE(Prepare({"y=sin(w)+w*w"}, {{"w", 1}}));
    const double optimum = 1.0615497746313838; // sin(w) + w² = 2, by bisection
    Param("w") = optimum;
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("w"), optimum, 1e-9);
    EXPECT_TRUE(dialogues.vus.empty());
}

TEST_F(Ajustement, ComputingWithoutFitKeepsTheParameters)
{
    Donnees(5, 0, 1, [](double x) { return x; });
    ASSERT_TRUE(Prepare({"y=a*t+b"}, {{"a", 2}, {"b", 1}}));
    moteur.EffectueModele(false, true);
    EXPECT_TRUE(P().ModeleCalcule);
    EXPECT_FALSE(P().ParamAjustes);
    EXPECT_EQ(Param("a"), 2);
    EXPECT_EQ((*P().ValeurTheorique[1])[3], 7);
    EXPECT_TRUE(std::isnan(P().incertParam[1]));
}

// Two lines on separate ranges of the same data, fitted together: they cross in the gap,
// searched over a window widened to 5 rows.
TEST_F(Ajustement, ModelsOnSeparateRangesCross)
{
    Donnees(13, 0, 1, [](double x) { return x <= 6 ? 2 * x : 18 - x; });
    ASSERT_TRUE(Compile({"y=a*t+b", "y=c*t+d"}));
    P().Debut[1] = 0;
    P().Fin[1] = 5;
    P().Debut[2] = 7;
    P().Fin[2] = 12;
    moteur.ConstruitModele();
    for (const char *n : {"a", "b", "c", "d"})
        Param(n) = 1;
    moteur.EffectueModele(true, true);
    ASSERT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(P().X_inter[2], 6, 1e-3);
    EXPECT_NEAR(P().Y_inter[2], 12, 2e-3);
    // Crossing out of the window: none.
    P().Fin[1] = 2;
    P().Debut[2] = 10;
    Colonne(y, [](int i) { return i <= 6 ? 2.0 * i : 24.0 - i; }); // cross at t = 8
    moteur.EffectueModele(true, true);
    EXPECT_NEAR(P().X_inter[2], 8, 1e-3);
    P().Fin[1] = 1;
    P().Debut[2] = 3;
    moteur.EffectueModele(true, true); // window rows 0..4 only
    EXPECT_TRUE(std::isnan(P().X_inter[2]));
}

// With the extrapolation option, an explicit model is computed outside its interval; a row
// outside its domain (ln of 0 included) gets NaN.
TEST_F(Ajustement, ExtrapolatedLogarithmHasNaNRows)
{
    hote.extrapole = true;
    Donnees(10, -4, 1, [](double x) { return x > 0 ? 2 * std::log(x) + 1 : NaN; });
    ASSERT_TRUE(Prepare({"y=a*ln(t)+b"}, {{"a", 1}, {"b", 0}}));
    P().Debut[1] = 5;
    moteur.EffectueModele(true, true);
    ASSERT_TRUE(P().ParamAjustes);
    const TVecteur &v = *P().ValeurTheorique[1];
    for (int i = 0; i <= 4; ++i)
        EXPECT_TRUE(std::isnan(v[i])) << i;
    EXPECT_NEAR(v[5], 1, 1e-9);
    EXPECT_NEAR(v[9], 2 * std::log(5) + 1, 1e-9);
    hote.extrapole = false;
    moteur.EffectueModele(false, true);
    EXPECT_TRUE(std::isnan(v[0]));
}

// One model alone: only its own parameters move.
TEST_F(Ajustement, OneModelAloneMovesOnlyItsParameters)
{
    const CodeGrandeur z = Variable("z");
    Donnees(6, 0, 1, [](double x) { return 2 * x + 1; });
    Colonne(z, [](int i) { return 5.0 * i; });
    ASSERT_TRUE(Prepare({"y=a*t+b", "z=c*t"}, {{"a", 1}, {"b", 0}, {"c", 1}}));
    moteur.EffectueModeleMono(2);
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("c"), 5, 1e-12);
    EXPECT_EQ(Param("a"), 1);
    EXPECT_EQ(Param("b"), 0);
}

// An implicit model: y solves y³ + y = a·t; dy/da = t/(3y² + 1).
TEST_F(Ajustement, ImplicitModel)
{
    Donnees(8, 1, 1, [](double x) {
        double v = 1; // y³ + y = 2x by Newton
        for (int k = 0; k < 60; ++k)
            v -= (v * v * v + v - 2 * x) / (3 * v * v + 1);
        return v;
    });
    ASSERT_TRUE(Prepare({"y=solve(y^3+y=a*t,0,10)"}, {{"a", 1.5}})) << MessageErreurCompile.toStdString();
    EXPECT_EQ(Modeles[1]->genreC, g_equation);
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("a"), 2, 1e-3);
    const double y3 = (*P().ValeurTheorique[1])[3]; // y as the solver left it
    EXPECT_NEAR(moteur.derivParam[1][NumeroNom("a")][3], 4 / (3 * y3 * y3 + 1), 1e-9);
}
} // namespace

// --- χ² with uncertainties on both axes: the effective variance u_y² + (u_x·dy/dx)²

namespace {

// A charge curve read with u(t) = u(uC) = 0.01: 61 rows from 0 to 6 s, 5 V, τ = 1 s, the
// readings scattered by a few hundredths.
double ChargeLue(int i)
{
    const double t = 0.1 * i;
    return 5 * (1 - std::exp(-t)) + 0.012 * std::sin(2.7 * i + 0.4) + 0.006 * std::cos(7.9 * i);
}

// The effective-variance χ² of uC = E·(1 - exp(-t/τ)) on those rows.
double Chi2Charge(double E, double tau)
{
    double s = 0;
    for (int i = 0; i <= 60; ++i) {
        const double t = 0.1 * i;
        const double r = E * (1 - std::exp(-t / tau)) - ChargeLue(i);
        const double pente = E / tau * std::exp(-t / tau);
        s += r * r / (1e-4 + 1e-4 * pente * pente);
    }
    return s;
}

// Nelder-Mead on f from x0, shrunk until the simplex is below tol: a minimisation that owes
// nothing to the derivatives or the normal equations of the fit.
template <class F>
std::array<double, 2> Simplexe(F f, std::array<double, 2> x0, double tol)
{
    std::array<std::array<double, 2>, 3> x{x0, x0, x0};
    x[1][0] *= 1.1;
    x[2][1] *= 1.1;
    std::array<double, 3> v{};
    for (int i = 0; i < 3; ++i)
        v[i] = f(x[i][0], x[i][1]);
    const auto point = [](const std::array<double, 2> &a, const std::array<double, 2> &b, double c) {
        return std::array<double, 2>{a[0] + c * (b[0] - a[0]), a[1] + c * (b[1] - a[1])};
    };
    for (int n = 0; n < 20000; ++n) {
        std::array<int, 3> o{0, 1, 2};
        std::sort(o.begin(), o.end(), [&](int a, int b) { return v[a] < v[b]; });
        const auto meilleur = x[o[0]], pire = x[o[2]];
        if (std::abs(x[o[2]][0] - meilleur[0]) + std::abs(x[o[2]][1] - meilleur[1]) +
                std::abs(x[o[1]][0] - meilleur[0]) + std::abs(x[o[1]][1] - meilleur[1]) <
            tol)
            return meilleur;
        const std::array<double, 2> centre{(x[o[0]][0] + x[o[1]][0]) / 2, (x[o[0]][1] + x[o[1]][1]) / 2};
        const auto r = point(centre, pire, -1);
        const double vr = f(r[0], r[1]);
        if (vr < v[o[0]]) {
            const auto e = point(centre, pire, -2);
            const double ve = f(e[0], e[1]);
            x[o[2]] = ve < vr ? e : r;
            v[o[2]] = std::min(ve, vr);
        } else if (vr < v[o[1]]) {
            x[o[2]] = r;
            v[o[2]] = vr;
        } else {
            const auto c = point(centre, pire, 0.5);
            const double vc = f(c[0], c[1]);
            if (vc < v[o[2]]) {
                x[o[2]] = c;
                v[o[2]] = vc;
            } else
                for (int i : {o[1], o[2]}) {
                    x[i] = point(meilleur, x[i], 0.5);
                    v[i] = f(x[i][0], x[i][1]);
                }
        }
    }
    return x[0];
}

} // namespace

// The χ² weights change with the parameters through dy/dx: the fit reaches the minimum of
// that χ², found here without derivatives, from a far start and from the minimum itself,
// and stops there without the 32-iteration message.
TEST_F(Ajustement, Chi2WithUncertaintiesOnBothAxesConverges)
{
    ReglagesAjustement.TraceEllipse = true;
    Page(61);
    Colonne(t, [](int i) { return 0.1 * i; });
    Colonne(y, [](int i) { return ChargeLue(i); });
    Incertitude(t, [](int) { return 0.01; });
    Incertitude(y, [](int) { return 0.01; });
    const auto optimum = Simplexe(Chi2Charge, {4, 1.5}, 1e-11);
    for (const std::array<double, 2> depart : {std::array<double, 2>{4, 1.5}, optimum}) {
        ASSERT_TRUE(Prepare({"y=E*(1-exp(-t/tau))"}, {{"E", depart[0]}, {"tau", depart[1]}}));
        dialogues.vus.clear();
        moteur.EffectueModele(true, true);
        EXPECT_TRUE(dialogues.vus.empty()) << dialogues.vus.at(0).message.toStdString();
        EXPECT_TRUE(P().chi2Actif);
        EXPECT_TRUE(P().ParamAjustes);
        EXPECT_LE(moteur.NbreIterations, 10);
        EXPECT_NEAR(Param("E"), optimum[0], 1e-3 * Ecart("E"));
        EXPECT_NEAR(Param("tau"), optimum[1], 1e-3 * Ecart("tau"));
        EXPECT_NEAR(P().Chi2[1], Chi2Charge(optimum[0], optimum[1]), 1e-9 * P().Chi2[1]);
        std::printf("E = %.7f ± %.7f  tau = %.7f ± %.7f  chi2 = %.6f  (minimum %.7f %.7f  %.6f) %d iterations\n",
                    Param("E"), Ecart("E"), Param("tau"), Ecart("tau"), P().Chi2[1], optimum[0], optimum[1],
                    Chi2Charge(optimum[0], optimum[1]), moteur.NbreIterations);
    }
}
