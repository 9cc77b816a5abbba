#include "numerics/derivee.h"

#include "numerics/exceptions.h"
#include "numerics/reglagesCalcul.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>
#include "numerics/nan.h"

namespace {

using V = std::vector<double>;

struct Courbe
{
    V x, y;
};

Courbe echantillonne(int n, double (*f)(double), double x0 = 0, double pas = 1)
{
    Courbe c;
    for (int i = 0; i < n; ++i) {
        c.x.push_back(x0 + i * pas);
        c.y.push_back(f(c.x.back()));
    }
    return c;
}

double carre(double x) { return x * x; }
double cube(double x) { return x * x * x; }

// Each test starts from the default settings.
class Derivee : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReglagesCalcul.NbreDerivee = 5;
        ReglagesCalcul.ExtrapoleDerivee = true;
    }
};

} // namespace

TEST_F(Derivee, ParabolaGivesItsExactSlopeWithOrWithoutTheEnds)
{
    const Courbe c = echantillonne(10, carre);
    V d;
    CalculDerivee(c.x, c.y, 10, d, 5);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(d[i], 2.0 * i, 1e-12) << i;

    ReglagesCalcul.ExtrapoleDerivee = false;
    CalculDerivee(c.x, c.y, 10, d, 5);
    for (int i : {0, 1, 8, 9})
        EXPECT_TRUE(std::isnan(d[i])) << i;
    for (int i = 2; i <= 7; ++i)
        EXPECT_NEAR(d[i], 2.0 * i, 1e-12) << i;

    CalculDeriveeSeconde(c.x, c.y, 10, d, 5);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(d[i], 2, 1e-12) << i;
}

TEST_F(Derivee, ShortCurvesNarrowTheWindowOrGiveNaN)
{
    const Courbe c = echantillonne(4, carre);
    V d;
    CalculDerivee(c.x, c.y, 4, d, 5); // the window falls to 3 points
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(d[i], 2.0 * i, 1e-12) << i;
    CalculDerivee(c.x, c.y, 2, d, 5);
    EXPECT_TRUE(std::isnan(d[0]) && std::isnan(d[1]));
    // The second derivative needs five points and never narrows its window.
    for (int w : {5, 3}) {
        CalculDeriveeSeconde(c.x, c.y, 4, d, w);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(std::isnan(d[i])) << "w " << w << " i " << i;
    }
}

TEST_F(Derivee, DatesWithSmallStepsKeepTheirPrecision)
{
    // Days near 45,000 with steps of about a second: raw power sums would lose every digit.
    const Courbe c = echantillonne(2001, carre, 45000, 1e-5);
    V d;
    for (int w : {3, 5, 15}) {
        CalculDerivee(c.x, c.y, 2001, d, w);
        for (int i = 0; i < 2001; i += 50)
            ASSERT_NEAR(d[i] / (2 * c.x[i]), 1, 1e-6) << "w " << w << " i " << i;
    }
}

TEST_F(Derivee, PointDerivativesFitOneMorePointThanTheWindow)
{
    // References: numpy.polyfit of degree 2 on the points named.
    Courbe c = echantillonne(10, cube);
    EXPECT_NEAR(DeriveePoint(c.x, c.y, 0, 10), -13.7, 1e-9);       // points 0..5
    EXPECT_NEAR(DeriveeSecondePoint(c.x, c.y, 0, 10), 15, 1e-9);
    EXPECT_NEAR(DeriveePoint(c.x, c.y, 9, 10), 229.3, 1e-9);       // points 4..9
    EXPECT_NEAR(DeriveeSecondePoint(c.x, c.y, 9, 10), 39, 1e-9);
    EXPECT_NEAR(DeriveePoint(c.x, c.y, 4, 10), 52.3, 1e-9);        // points 2..7
    EXPECT_NEAR(DeriveeSecondePoint(c.x, c.y, 4, 10), 27, 1e-9);

    c.y[2] = NaN; // skipped: points 0, 1, 3, 4, 5
    EXPECT_NEAR(DeriveePoint(c.x, c.y, 0, 10), -14.954545454545448, 1e-9);
    EXPECT_NEAR(DeriveeSecondePoint(c.x, c.y, 0, 10), 15.545454545454545, 1e-9);
    EXPECT_FALSE(std::isnan(DeriveePoint(c.x, c.y, 2, 10))); // y missing, x known

    c.x[3] = NaN;
    EXPECT_TRUE(std::isnan(DeriveePoint(c.x, c.y, 3, 10)));
    EXPECT_TRUE(std::isnan(DeriveePoint(c.x, c.y, 0, 5))); // n <= ReglagesCalcul.NbreDerivee
    EXPECT_TRUE(std::isnan(DeriveePoint(c.x, c.y, 12, 10)));
}

TEST_F(Derivee, WindowOnOneAbscissaRaises)
{
    const V x(6, 1.0), y = {1, 2, 3, 4, 5, 6};
    V d;
    try {
        CalculDerivee(x, y, 6, d, 5);
        FAIL() << "no exception";
    } catch (const EsystemeLineaireError &e) {
        EXPECT_EQ(e.Message, QStringLiteral("Erreur résolution système linéaire"));
    }
    EXPECT_THROW(DeriveePoint(x, y, 2, 6), EsystemeLineaireError);
}

TEST_F(Derivee, UncertaintyOfTheDerivative)
{
    const V x = {0, 1, 2, 3}, y = {0, 1, 4, 9}, ux(4, 0.1), uy(4, 0.2), zero(4, 0.0);
    V u;
    IncertitudeDerivee(x, y, zero, zero, 4, u, 5);
    EXPECT_EQ(u, V(4, 0.0));
    // √((0.01 + 0.01)·4² + (0.04 + 0.04)·2²) / 2² = 0.2 at index 1.
    IncertitudeDerivee(x, y, ux, uy, 4, u, 1);
    EXPECT_NEAR(u[1], 0.2, 1e-15);
    EXPECT_EQ(u[0], u[1]);
    EXPECT_EQ(u[3], u[2]);
    V u9;
    IncertitudeDerivee(x, y, ux, uy, 4, u9, 9);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(u9[i], u[i] / 3, 1e-15) << i;
}

TEST_F(Derivee, ExtremaOfASine)
{
    const int n = 201;
    const Courbe c = echantillonne(n, [](double x) { return std::sin(x); }, 0,
                                   4 * std::numbers::pi / (n - 1));
    int k = 0;
    V xe, ye;
    ChercheExtremum(c.x, c.y, n, true, k, xe, ye);
    ASSERT_EQ(k, 2);
    EXPECT_NEAR(xe[0], std::numbers::pi / 2, 1e-3);
    EXPECT_NEAR(xe[1], 5 * std::numbers::pi / 2, 1e-3);
    EXPECT_NEAR(ye[0], 1, 1e-3);
    ChercheExtremum(c.x, c.y, n, false, k, xe, ye);
    ASSERT_EQ(k, 2);
    EXPECT_NEAR(xe[0], 3 * std::numbers::pi / 2, 1e-3);
    EXPECT_NEAR(xe[1], 7 * std::numbers::pi / 2, 1e-3);
    EXPECT_NEAR(ye[1], -1, 1e-3);
}

TEST_F(Derivee, LocalTangentFitStaysInsideTheCurve)
{
    const Courbe c = echantillonne(8, [](double x) { return 3 * x * x - x + 2; }, 1, 0.5);
    V X, Y, D;
    ASSERT_TRUE(CubiqueLocale(c.x, c.y, 5, 4, X, Y, D));
    ASSERT_EQ(X.size(), 41u);
    EXPECT_EQ(X[20], c.x[4]);
    EXPECT_EQ(X[0], c.x[2]);
    EXPECT_EQ(X[40], c.x[6]);
    for (int k = 0; k <= 40; ++k) {
        EXPECT_NEAR(Y[k], 3 * X[k] * X[k] - X[k] + 2, 1e-12) << k;
        EXPECT_NEAR(D[k], 6 * X[k] - 1, 1e-12) << k;
    }
    // At the ends the window moves inside the data; the span stops at the last point.
    for (int i0 : {0, 7}) {
        ASSERT_TRUE(CubiqueLocale(c.x, c.y, 5, i0, X, Y, D)) << i0;
        EXPECT_EQ(X[20], c.x[i0]);
        EXPECT_NEAR(D[20], 6 * c.x[i0] - 1, 1e-12);
    }
    EXPECT_EQ(X[40], c.x[7]);
    EXPECT_FALSE(CubiqueLocale(c.x, c.y, 5, 8, X, Y, D));
    EXPECT_TRUE(X.empty());
}

TEST_F(Derivee, EvenlySpacedShortcutMatchesTheFitOfEveryWindow)
{
    // Random curves on dates 45,000 + i·0.001 days, on exact steps, on a falling abscissa and on
    // uneven abscissas, with and without missing or infinite values: the fixed convolution of
    // the evenly spaced abscissas stays within 1e-8 of the fit of each window, the rest is the
    // fit itself.
    struct Cas
    {
        double x0, pas, irregulier;
        int nManquants;
    };
    const Cas cas[] = {{45000, 1e-3, 0, 0}, {45000, 1e-3, 0, 7}, {0, 0.1, 0, 0},
                       {3, -0.01, 0, 3},    {0, 1, 0.3, 0},      {1.7e9, 1e-3, 0, 2}};
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 3000;
    for (const Cas &k : cas) {
        Courbe c;
        for (int i = 0; i < n; ++i) {
            c.x.push_back(k.x0 + i * k.pas + k.irregulier * k.pas * u(gen));
            c.y.push_back(std::sin(i * 0.01) + 1e-2 * u(gen));
        }
        for (int m = 0; m < k.nManquants; ++m)
            c.y[std::uniform_int_distribution<int>(0, n - 1)(gen)] = m % 3 == 2 ? INFINITY : NaN;
        const double echelle = 1 / std::abs(k.pas); // |dy/dx| reaches about that
        for (bool bouts : {true, false})
            for (int w : {3, 5, 9, 15, 31}) {
                ReglagesCalcul.ExtrapoleDerivee = bouts;
                V rapide, general;
                CalculDerivee(c.x, c.y, n, rapide, w);
                derivee::CalculDeriveeParFenetres(c.x, c.y, n, general, w);
                ASSERT_EQ(rapide.size(), general.size());
                for (int i = 0; i < n; ++i) {
                    if (std::isnan(general[i]))
                        ASSERT_TRUE(std::isnan(rapide[i])) << k.x0 << " w " << w << " i " << i;
                    else if (std::isinf(general[i]))
                        ASSERT_EQ(rapide[i], general[i]) << k.x0 << " w " << w << " i " << i;
                    else
                        ASSERT_NEAR(rapide[i], general[i], 1e-8 * (std::abs(general[i]) + echelle))
                            << k.x0 << " w " << w << " i " << i;
                }
            }
    }
}

TEST_F(Derivee, JitteredTimeStampsMatchTheFitOfEveryWindow)
{
    // Time stamps moved by up to ±1 % of their step, as acquisitions date them, on small and
    // large offsets, with missing and infinite values: the sums of each window solved directly
    // give the careful fit's slope to 1e-12 relative, and the same missing rows.
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 2000;
    for (double x0 : {0.0, 45000.0, 1.7e9}) {
        Courbe c;
        for (int i = 0; i < n; ++i) {
            c.x.push_back(x0 + (i + 0.01 * u(gen)) * 1e-3);
            c.y.push_back(std::sin(i * 0.01) + 1e-2 * u(gen));
        }
        c.y[100] = NaN;
        c.y[1500] = INFINITY;
        c.x[700] = NaN;
        for (bool bouts : {true, false})
            for (int w : {3, 5, 9, 15, 31}) {
                ReglagesCalcul.ExtrapoleDerivee = bouts;
                V rapide, general;
                CalculDerivee(c.x, c.y, n, rapide, w);
                derivee::CalculDeriveeParFenetres(c.x, c.y, n, general, w);
                for (int i = 0; i < n; ++i) {
                    if (!std::isfinite(general[i]))
                        ASSERT_EQ(std::isnan(rapide[i]), std::isnan(general[i])) << x0 << " w " << w << " i " << i;
                    else
                        ASSERT_NEAR(rapide[i], general[i], 1e-12 * std::abs(general[i]))
                            << x0 << " w " << w << " i " << i;
                }
            }
    }
}

TEST_F(Derivee, JitteredDatesGiveTheExactSlopeOfAParabolaOrALine)
{
    // Time stamps of a second's hundredths, moved by up to ±1 % of their step, about 1.7e9 s: a
    // parabola or a line of the time since the first one has its exact slope at each row, to
    // 1e-12 relative, about the values' own rounding (sums of powers of the dates lose all).
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 3000;
    const double x0 = 1.7e9;
    V x, t;
    for (int i = 0; i < n; ++i) {
        x.push_back(x0 + (i + 0.01 * u(gen)) * 1e-2);
        t.push_back(x.back() - x0); // exact: what the slope is a function of
    }
    const struct
    {
        double a, b, c;
    } courbes[] = {{5, 3, 0.25}, {-40, 7, 0}};
    for (const auto &k : courbes) {
        V y;
        for (double ti : t)
            y.push_back(k.a + ti * (k.b + k.c * ti));
        for (bool bouts : {true, false})
            for (int w : {3, 5, 9, 11, 15, 31}) {
                ReglagesCalcul.ExtrapoleDerivee = bouts;
                V d;
                CalculDerivee(x, y, n, d, w);
                for (int i = bouts ? 0 : w / 2; i < (bouts ? n : n - w / 2); ++i) {
                    const double exacte = k.b + 2 * k.c * t[i];
                    ASSERT_NEAR(d[i], exacte, 1e-12 * exacte) << k.c << " w " << w << " i " << i;
                }
            }
    }
}
