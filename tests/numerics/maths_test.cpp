/*
 * Pins the small numeric helpers of maths.h: range minimum and maximum that skip NaN, ordering and
 * swapping, powers of two and ten, integer detection, complex arithmetic, and the linear solver
 * ResoudSysteme. The local helper systeme turns a coefficient table and a chosen solution into the
 * 1-based augmented matrix that the solver takes. Each computed solution can then be compared with
 * the chosen one.
 */
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include "numerics/nan.h"
#include "commun/nombres.h"

namespace {
} // namespace

TEST(MinMaxVecteur, SkipsMissingValuesAndClipsTheRange)
{
    double maxi = 0, mini = 0;
    const TVecteur v{NaN, 3, NaN, -1, 7, NaN};
    // The bounds are inclusive indices and NaN entries are skipped: over {3, −1, 7} the maximum is
    // 7 and the minimum −1.
    MinMaxVecteur(v, maxi, mini, 0, 5);
    EXPECT_EQ(maxi, 7);
    EXPECT_EQ(mini, -1);
    MinMaxVecteur(v, maxi, mini, 2, 3);
    EXPECT_EQ(maxi, -1);
    EXPECT_EQ(mini, -1);
    MinMaxVecteur(v, maxi, mini, 4, 100); // a range past the end stops at the last value
    EXPECT_EQ(maxi, 7);
    EXPECT_EQ(mini, 7);

    const TVecteur vide{NaN, NaN, NaN};
    // Only NaN in range: both results are NaN.
    MinMaxVecteur(vide, maxi, mini, 0, 2);
    EXPECT_TRUE(std::isnan(maxi));
    EXPECT_TRUE(std::isnan(mini));
    MinMaxVecteur(TVecteur{}, maxi, mini, 0, 0);
    EXPECT_TRUE(std::isnan(maxi));
}

TEST(MinMaxTableau, GivesZeroWhenNothingIsANumber)
{
    double mini = 1, maxi = 1;
    const double t[] = {NaN, NaN};
    // Unlike MinMaxVecteur, an all-NaN array gives 0 and 0, not NaN.
    MinMaxTableau(t, 2, mini, maxi);
    EXPECT_EQ(mini, 0);
    EXPECT_EQ(maxi, 0);
    const double u[] = {NaN, 5, -2, NaN, 9, 100};
    MinMaxTableau(u, 5, mini, maxi); // the sixth value is outside n
    EXPECT_EQ(mini, -2);
    EXPECT_EQ(maxi, 9);
}

TEST(Ordre, OrdonneAndEchange)
{
    double a = 3, b = 1;
    OrdonneReels(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    a = NaN;
    b = 1;
    // A NaN on either side leaves both values where they were.
    OrdonneReels(a, b);
    EXPECT_TRUE(std::isnan(a));
    EXPECT_EQ(b, 1);
    b = NaN;
    a = 1;
    OrdonneReels(a, b);
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(std::isnan(b));
    int i = 5, j = -2;
    OrdonneEntiers(i, j);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(j, 5);
    EchangeEntiers(i, j);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(j, -2);
    double x = 1, y = NaN;
    EchangeReels(x, y);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_EQ(y, 1);
}

TEST(Vecteurs, EchangeCopieRecopie)
{
    TVecteur a{1, 2, 3}, b{9};
    const double *donneesA = a.data();
    EchangeVecteurs(a, b);
    EXPECT_EQ(b.data(), donneesA); // storage exchanged, nothing copied
    EXPECT_EQ(a, TVecteur{9});

    TVecteur dest{0, 0, 0, 4, 5};
    // A longer destination keeps its tail; a shorter one grows to the source's length.
    RecopieVecteur(dest, TVecteur{1, 2, 3});
    EXPECT_EQ(dest, (TVecteur{1, 2, 3, 4, 5}));
    TVecteur court{7};
    RecopieVecteur(court, TVecteur{1, 2, 3});
    EXPECT_EQ(court, (TVecteur{1, 2, 3}));

    TVecteur copie{8, 8, 8, 8};
    // CopieVecteur replaces the whole content, so the result takes the source's length.
    CopieVecteur(copie, TVecteur{1, 2});
    EXPECT_EQ(copie, (TVecteur{1, 2}));
}

TEST(Puissances, DeDeuxEtDeDix)
{
    struct Cas { int64_t n, inf, sup; };
    // The cases give the powers of two at or below and at or above n. Zero and negatives give 0,
    // and 2⁴⁰ + 1 checks that values beyond 32 bits keep their width.
    for (const Cas c : {Cas{1000, 512, 1024}, Cas{1024, 1024, 1024}, Cas{0, 0, 0}, Cas{-5, 0, 0},
                        Cas{1, 1, 1}, Cas{3, 2, 4}, Cas{(int64_t(1) << 40) + 1, int64_t(1) << 40, int64_t(1) << 41}}) {
        EXPECT_EQ(PuissanceDeDeuxInf(c.n), c.inf) << c.n;
        EXPECT_EQ(PuissanceDeDeuxSup(c.n), c.sup) << c.n;
    }
    EXPECT_EQ(PuissanceDeDix(0), 1);
    EXPECT_EQ(PuissanceDeDix(3), 1000);
    EXPECT_EQ(PuissanceDeDix(-3), 0.001); // correctly rounded, as the literal
    EXPECT_EQ(PuissanceDeDix(-9), 1e-9);
    EXPECT_EQ(PuissanceDeDix(22), 1e22);
    EXPECT_DOUBLE_EQ(PuissanceDeDix(-27), 1e-27);
}

TEST(IsEntier, RoundsHalfToEvenWithinOneMillionth)
{
    struct Cas { double x; bool entier; int n; };
    // A value within 1e-6 of an integer counts (2.0000005). Halves are refused, but n gets the
    // even neighbour (2.5 → 2, 3.5 → 4). 1.99999 is refused and rounded to 2. NaN, infinity and
    // 3e9, beyond int, give n = 0.
    for (const Cas c : {Cas{2.0000005, true, 2}, Cas{2.5, false, 2}, Cas{3.5, false, 4}, Cas{-2.0, true, -2},
                        Cas{1.99999, false, 2}, Cas{NaN, false, 0}, Cas{HUGE_VAL, false, 0}, Cas{3e9, false, 0}}) {
        int n = 99;
        EXPECT_EQ(isEntier(c.x, n), c.entier) << c.x;
        EXPECT_EQ(n, c.n) << c.x;
    }
    // Zero counts as positive and NaN as negative.
    EXPECT_EQ(SigneReel(0), 1);
    EXPECT_EQ(SigneReel(-0.5), -1);
    EXPECT_EQ(SigneReel(NaN), -1);
}

TEST(Complexe, Arithmetique)
{
    Complexe r;
    // (1+2i)(3−i) = 3 − i + 6i − 2i² = 5 + 5i.
    MultiplieComplexe({1, 2}, {3, -1}, r);
    EXPECT_EQ(r.reel, 5);
    EXPECT_EQ(r.imag, 5);
    // 1 + 2i follows from (5+5i)(3+i)/10 = (10+20i)/10.
    DiviseComplexe({5, 5}, {3, -1}, r);
    EXPECT_DOUBLE_EQ(r.reel, 1);
    EXPECT_DOUBLE_EQ(r.imag, 2);
    AjouteComplexe({1, 2}, {3, -1}, r);
    EXPECT_EQ(r.reel, 4);
    EXPECT_EQ(r.imag, 1);
    SoustraitComplexe({1, 2}, {3, -1}, r);
    EXPECT_EQ(r.reel, -2);
    EXPECT_EQ(r.imag, 3);
    EXPECT_EQ(ModuleComplexe({3, 4}), 5);
    // The root of −4 comes out as +2i, with the real part only rounding.
    RacineComplexe({-4, 0}, r);
    EXPECT_NEAR(r.reel, 0, 1e-15);
    EXPECT_DOUBLE_EQ(r.imag, 2);
    ExpComplexe({0, pi}, r);
    EXPECT_DOUBLE_EQ(r.reel, -1);
    EXPECT_NEAR(r.imag, 0, 1e-15);
    DiviseComplexe({1, 0}, {0, 0}, r); // no test of zero: a missing value comes out
    EXPECT_TRUE(std::isnan(r.reel) || std::isinf(r.reel));
}

TEST(Complexe, Argument)
{
    // Angles follow atan2: they lie in (−π, π], with 0 at the origin.
    EXPECT_DOUBLE_EQ(ArgumentComplexe({-1, 0}), pi);
    EXPECT_DOUBLE_EQ(ArgumentComplexe({0, 1}), pi / 2);
    EXPECT_DOUBLE_EQ(ArgumentComplexe({0, -1}), -pi / 2);
    EXPECT_DOUBLE_EQ(ArgumentComplexe({1, 1}), pi / 4);
    const double a = ArgumentComplexe({-1, -0.5});
    EXPECT_GT(a, -pi);
    EXPECT_LT(a, -pi / 2);
    EXPECT_DOUBLE_EQ(a, std::atan2(-0.5, -1));
    EXPECT_EQ(ArgumentComplexe({0, 0}), 0);
}

TEST(Complexe, PuissanceEntiere)
{
    Complexe r;
    PuissanceComplexe(ComplexeI, {2, 0}, r);
    EXPECT_NEAR(r.reel, -1, 1e-15);
    EXPECT_NEAR(r.imag, 0, 1e-15);
    // (2i)⁻¹ = −i/2.
    PuissanceComplexe({0, 2}, {-1, 0}, r);
    EXPECT_NEAR(r.reel, 0, 1e-16);
    EXPECT_DOUBLE_EQ(r.imag, -0.5);
    PuissanceComplexe({0, 0}, {2, 0}, r); // zero squared stays zero
    EXPECT_EQ(r.reel, 0);
    EXPECT_EQ(r.imag, 0);
    // (1+i)⁸ = ((1+i)²)⁴ = (2i)⁴ = 16.
    PuissanceComplexe({1, 1}, {8, 0}, r);
    EXPECT_NEAR(r.reel, 16, 1e-13);
    EXPECT_NEAR(r.imag, 0, 1e-13);

    // A real part that is not whole, or any imaginary part, in the exponent raises EComplexe and
    // leaves the result as it was.
    for (const Complexe w : {Complexe{2.5, 0}, Complexe{2, 1}}) {
        Complexe inchange{42, 43};
        try {
            PuissanceComplexe(ComplexeI, w, inchange);
            FAIL() << "no exception";
        } catch (const EComplexe &e) {
            EXPECT_EQ(e.Message, QStringLiteral("Puissance non entière"));
        }
        EXPECT_EQ(inchange.reel, 42);
        EXPECT_EQ(inchange.imag, 43);
    }
}

namespace {
// Rows and columns start at 1, and the right-hand side b = a·x goes in column n + 1; everything
// else stays zero. E.g. row {1, 1, 1} with x = {1, 2, 3} gets b = 6.
matrice systeme(const std::vector<std::vector<double>> &a, const std::vector<double> &x)
{
    matrice m{};
    const int n = static_cast<int>(a.size());
    for (int i = 1; i <= n; ++i) {
        double b = 0;
        for (int j = 1; j <= n; ++j) {
            m[i][j] = a[i - 1][j - 1];
            b += a[i - 1][j - 1] * x[j - 1];
        }
        m[i][n + 1] = b;
    }
    return m;
}
} // namespace

TEST(ResoudSysteme, PivotsOnTheLargestCoefficient)
{
    // Without the row exchange the tiny first pivot either fails the 1e-100 test or
    // multiplies row 1 by 1e200 and ruins the solution.
    const matrice m = systeme({{1e-200, 1, 2}, {1, 1, 1}, {1e-150, 3, 1}}, {1, 2, 3});
    matriceLigne x{};
    // Column 1 holds 1e-200, 1 and 1e-150, so the pivot must come from row 2.
    ResoudSysteme(m, 3, x);
    EXPECT_NEAR(x[1], 1, 1e-14);
    EXPECT_NEAR(x[2], 2, 1e-14);
    EXPECT_NEAR(x[3], 3, 1e-14);
}

TEST(ResoudSysteme, SingularSystemRaisesAndLeavesTheSolution)
{
    // The first column is all zero whatever the size: n = 2 is singular, n = 6 adds zero rows, and
    // n = 0 has no equation; each one is refused.
    for (int n : {0, 2, 6}) {
        matrice m = systeme({{0, 1}, {0, 2}}, {1, 1});
        matriceLigne x{};
        x.fill(7);
        try {
            ResoudSysteme(m, n, x);
            FAIL() << "no exception for n = " << n;
        } catch (const EsystemeLineaireError &e) {
            EXPECT_EQ(e.Message, QStringLiteral("Erreur résolution système linéaire"));
        }
        // Every entry keeps its fill value 7, index 0 included.
        for (double v : x)
            EXPECT_EQ(v, 7);
    }
}

TEST(ResoudSysteme, FiveEquationsToTwelveDigits)
{
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> u(-10, 10);
    for (int essai = 0; essai < 50; ++essai) {
        std::vector<std::vector<double>> a(5, std::vector<double>(5));
        std::vector<double> x(5);
        for (int i = 0; i < 5; ++i) {
            x[i] = u(gen);
            for (int j = 0; j < 5; ++j)
                a[i][j] = u(gen);
            a[i][i] += 60; // well conditioned
        }
        const matrice m = systeme(a, x);
        const matrice copie = m;
        matriceLigne sol{};
        ResoudSysteme(m, 5, sol);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(sol[i + 1], x[i], 1e-12);
        EXPECT_EQ(m, copie); // works on its own copy
    }
    matriceLigne un{};
    matrice m1{};
    m1[1][1] = 4;
    m1[1][2] = 2;
    // n = 1: 4x = 2, solved as 0.5 exactly.
    ResoudSysteme(m1, 1, un);
    EXPECT_EQ(un[1], 0.5);
}
