/*
 * Tests the curve routines of lissage.h against exact or independently computed values: quadratic
 * interpolation, B-spline smoothing, Lanczos upsampling, a low-pass filter with spike removal, and
 * linear resampling. Several cases pass counts larger than the arrays, or curves too short to work
 * on. In those cases the routine must keep the input, or copy a default, instead of reading past
 * the end.
 */
#include "numerics/lissage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>
#include "numerics/nan.h"

namespace {

using V = std::vector<double>;

// 3x² − 2x + 1, which any three-point quadratic fit must give back exactly; e.g. parabole(0.5) =
// 0.75 − 1 + 1 = 0.75.
double parabole(double x) { return 3 * x * x - 2 * x + 1; }

} // namespace

TEST(InterpoleParabole, ReproducesAParabolaAtDenseAndSparseTargets)
{
    const std::vector<double> xs = {0, 0.5, 1.5, 2, 3.2, 4, 5.5, 6, 7.5, 9, 10};
    std::vector<double> ys;
    for (double x : xs)
        ys.push_back(parabole(x));
    // The first list reaches before the data (−0.5), onto nodes (1.5, 10) and past the end (10.5),
    // so both ends extrapolate; the second list jumps from 0.25 straight to 8.7.
    for (const std::vector<double> &xt :
         {std::vector<double>{-0.5, 0.2, 0.7, 1.5, 2.9, 3.3, 4.4, 5.9, 7, 8.8, 10, 10.5},
          std::vector<double>{0.25, 8.7}}) {
        std::vector<double> yt;
        InterpoleParabole(xt, {}, int(xt.size()), xs, ys, int(xs.size()), yt);
        ASSERT_GE(yt.size(), xt.size());
        for (std::size_t p = 0; p < xt.size(); ++p)
            EXPECT_NEAR(yt[p], parabole(xt[p]), 1e-11) << "x = " << xt[p];
    }
}

TEST(InterpoleParabole, SparseTargetsUseTheWindowsAroundThem)
{
    // On a curve that is not a parabola the value depends on the window: a target reached in
    // one jump must get the same value as in a dense list of targets.
    std::vector<double> xs, ys, dense;
    for (int i = 0; i <= 40; ++i) {
        xs.push_back(0.25 * i);
        ys.push_back(std::sin(0.25 * i));
    }
    for (int p = 0; p < 100; ++p)
        dense.push_back(0.1 * p + 0.05);
    std::vector<double> yDense, ySparse;
    InterpoleParabole(dense, {}, int(dense.size()), xs, ys, int(xs.size()), yDense);
    const std::vector<double> sparse = {dense[3], dense[71], dense[99]};
    InterpoleParabole(sparse, {}, 3, xs, ys, int(xs.size()), ySparse);
    // Equality to a few ulps: the sparse call must pick the very same three points, not a
    // neighbouring window.
    EXPECT_DOUBLE_EQ(ySparse[0], yDense[3]);
    EXPECT_DOUBLE_EQ(ySparse[1], yDense[71]);
    EXPECT_DOUBLE_EQ(ySparse[2], yDense[99]);
    EXPECT_NEAR(ySparse[1], std::sin(dense[71]), 2e-4);
}

TEST(InterpoleParabole, ShortCurvesCopyTheDefaultAndBadCountsStayInsideTheData)
{
    std::vector<double> yt;
    // Two points are too few, so the output is the default {7, 8}, value for value.
    InterpoleParabole(V{1, 2}, V{7, 8}, 2, V{0, 1}, V{0, 1}, 2, yt);
    EXPECT_EQ(yt, (std::vector<double>{7, 8}));

    // Descending abscissas and counts larger than the arrays read nothing outside them.
    const std::vector<double> xs = {5, 4, 3, 2, 1}, ys = {1, 2, 3, 4, 5};
    // Counts 10 and 12 exceed the 3 targets and 5 points; the output still has exactly one value
    // per target.
    InterpoleParabole(V{0.5, 2.5, 6}, {}, 10, xs, ys, 12, yt);
    ASSERT_EQ(yt.size(), 3u);
}

TEST(LisseBSpline, MatchesAnIndependentSplineAndKeepsTheEnds)
{
    const std::vector<double> x = {0, 1, 3, 4, 6, 7, 9}, y = {0, 2, 1, 3, 0, 2, 1};
    std::vector<double> xs, ys;
    // n is in-out: the input point count on entry, the smoothed count on exit.
    int n = 7;
    LisseBSpline(x, y, 4, n, xs, ys);
    // 257 points come out both from these seven points and from the five of the next test.
    ASSERT_EQ(n, 257);
    ASSERT_EQ(xs.size(), 257u);
    // The smoothed curve starts and ends exactly on the first and last input points, (0, 0) and
    // (9, 1).
    EXPECT_EQ(xs[0], 0);
    EXPECT_EQ(ys[0], 0);
    EXPECT_EQ(xs[256], 9);
    EXPECT_EQ(ys[256], 1);
    // scipy.interpolate.BSpline, degree 3 on the knots 0,0,0,0,1,2,3,4,4,4,4.
    struct Cas { int j; double x, y; };
    for (const Cas c : {Cas{1, 0.04687372843424479, 0.09193070729573567},
                        Cas{64, 2.6666666666666665, 1.5833333333333333},
                        Cas{100, 3.5642496744791665, 2.0255330403645835},
                        Cas{128, 4.166666666666666, 2.1666666666666665},
                        Cas{200, 6.134602864583334, 1.041015625},
                        Cas{255, 8.907342592875162, 1.0454216003417969}}) {
        EXPECT_NEAR(xs[c.j], c.x, 1e-12) << c.j;
        EXPECT_NEAR(ys[c.j], c.y, 1e-12) << c.j;
    }
}

TEST(LisseBSpline, OrderTwoWorksAsThreeAndTooFewPointsChangeNothing)
{
    const std::vector<double> x = {0, 1, 2, 4, 5}, y = {1, 0, 2, 1, 3};
    std::vector<double> xs2, ys2, xs3, ys3;
    int n2 = 5, n3 = 5;
    LisseBSpline(x, y, 2, n2, xs2, ys2);
    LisseBSpline(x, y, 3, n3, xs3, ys3);
    EXPECT_EQ(n2, 257);
    EXPECT_EQ(xs2, xs3);
    EXPECT_EQ(ys2, ys3);

    int n = 3;
    // n stays 3 and the outputs are the three input points unchanged.
    LisseBSpline(V{0, 1, 2}, V{1, 0, 2}, 3, n, xs3, ys3);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(xs3, (std::vector<double>{0, 1, 2}));
    // A count beyond the arrays is refused instead of read.
    n = 9;
    LisseBSpline(x, y, 3, n, xs3, ys3);
    EXPECT_EQ(n, 9);
    // ys comes back as a copy of the five input values.
    EXPECT_EQ(ys3, y);
}

TEST(SurechantillonneSinc, FollowsTheLanczosKernel)
{
    std::vector<double> x, y;
    for (int i = 0; i < 20; ++i) {
        // 20 samples 0.25 apart from 0.5; factor 4 gives an output step of 0.0625, so xs[1] =
        // 0.5625.
        x.push_back(0.5 + 0.25 * i);
        y.push_back(std::sin(0.3 * i) + 0.1 * i);
    }
    std::vector<double> xs, ys;
    int n = 20;
    SurechantillonneSinc(x, y, 4, n, xs, ys);
    ASSERT_EQ(n, 80);
    ASSERT_GE(ys.size(), 80u);
    // The same formula evaluated independently in Python (d = 2 and 6 are rounding ties).
    struct Cas { int d; double x, y; };
    for (const Cas c : {Cas{1, 0.5625, 0.06693706067658164}, Cas{2, 0.625, 0.16369349639025924},
                        Cas{3, 0.6875, 0.27809924573715494}, Cas{6, 0.875, 0.6003994325230563},
                        Cas{37, 2.8125, 1.2818703181567304}, Cas{78, 5.375, 0.7065291921923023},
                        Cas{79, 5.4375, 0.3127445598059782}}) {
        // xs[d] = 0.5 + 0.0625·d, e.g. d = 37 gives 2.8125; d = 78 and 79 lie past the last sample
        // at 5.25, so the kernel is evaluated beyond the data.
        EXPECT_NEAR(xs[c.d], c.x, 1e-13) << c.d;
        EXPECT_NEAR(ys[c.d], c.y, 1e-12) << c.d;
    }
}

TEST(SurechantillonneSinc, LimitsTheFactorAndKeepsTheSamples)
{
    std::vector<double> x, y, xs, ys;
    for (int i = 0; i < 300; ++i) {
        x.push_back(i * 0.01);
        y.push_back(std::cos(0.05 * i) * (1 + 0.002 * i));
    }
    int n = 300;
    SurechantillonneSinc(x, y, 15, n, xs, ys);
    ASSERT_EQ(n, 3900); // 15 then 14 exceed 4096 points; 13 fits
    // Every 13th output is an original sample to within 1e-12, so the upsampled curve passes
    // through the data.
    for (int i = 0; i < 300; ++i)
        ASSERT_NEAR(ys[13 * i], y[i], 1e-12) << i;

    n = 14;
    SurechantillonneSinc(x, y, 4, n, xs, ys);
    // With n = 14 nothing changes: n stays 14 and ys holds all 300 values of y, not just 14.
    EXPECT_EQ(n, 14);
    EXPECT_EQ(ys, y);
}

TEST(FiltrePasseBas, FirstOrderLowPass)
{
    // A ramp has no spike and no odd end: only the filter acts (α = e⁻¹ for order 1).
    std::vector<double> y, f;
    for (int i = 0; i < 12; ++i)
        y.push_back(i);
    FiltrePasseBas(y, f, 1, 12);
    // Traced with α = e⁻¹ ≈ 0.3679 from f[0] = 0: f[1] = (1 − α)·1 = 0.6321, f[2] = α·0.6321 + (1
    // − α)·2 = 1.4968.
    const double attendu[] = {0.0, 0.6321205588285577, 1.4967852755919449, 2.4469982072240812,
                              3.428682568335347, 4.421944621336261};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(f[i], attendu[i], 1e-14) << i;
}

TEST(FiltrePasseBas, RemovesASpikeAndKeepsAStep)
{
    std::vector<double> y(40), f;
    for (int i = 0; i < 40; ++i)
        y[i] = 0.01 * std::sin(0.7 * i);
    std::vector<double> pointe = y, marche = y;
    pointe[20] += 100;
    for (int i = 20; i < 40; ++i)
        marche[i] += 10;

    FiltrePasseBas(pointe, f, 2, 40);
    double plusGrand = 0;
    for (double v : f)
        plusGrand = std::max(plusGrand, std::abs(v));
    EXPECT_LT(plusGrand, 0.02); // unfiltered, the spike would leave about 40

    FiltrePasseBas(marche, f, 2, 40);
    EXPECT_LT(std::abs(f[15]), 0.02);
    EXPECT_NEAR(f[39], 10, 0.02); // the step is kept and the filter reaches it
    // At the step the output already exceeds 3, so the step is not cut like the spike.
    EXPECT_GT(f[20], 3);
}

TEST(FiltrePasseBas, AMissingValueStaysWhereItWas)
{
    std::vector<double> y, f, g;
    for (int i = 0; i < 30; ++i)
        y.push_back(0.5 * i);
    std::vector<double> trou = y;
    trou[10] = NaN;
    FiltrePasseBas(y, g, 1, 30);
    FiltrePasseBas(trou, f, 1, 30);
    EXPECT_TRUE(std::isnan(f[10]));
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(f[i], g[i]);
    const double alpha = std::exp(-1.0);
    // After the gap the recurrence resumes from f[9], the last finite output, as if index 10 were
    // absent.
    EXPECT_DOUBLE_EQ(f[11], alpha * f[9] + (1 - alpha) * y[11]);
    for (int i = 11; i < 30; ++i)
        EXPECT_TRUE(std::isfinite(f[i])) << i;

    // Too short for the spike neighbourhood: only the filter, and nothing read outside.
    FiltrePasseBas(V{1, 5, 1}, f, 2, 3);
    EXPECT_EQ(f[0], 1);
}

TEST(ReechantillonneLineaire, ALineStaysOnTheLineWithItsExtraPoint)
{
    const std::vector<double> x = {0, 0.3, 1.1, 1.5, 2.6, 3, 3.7, 4.9, 5.2, 6};
    std::vector<double> y, xr, yr;
    for (double v : x)
        y.push_back(2 * v + 1);
    // x[2] = 1.1 to x[8] = 5.2 are spread over 16 points with step (5.2 − 1.1)/15 ≈ 0.2733; a 17th
    // point one step further, near 5.4733, also lies on the line.
    ASSERT_TRUE(ReechantillonneLineaire(x, y, 2, 8, 16, xr, yr));
    ASSERT_EQ(xr.size(), 17u);
    const double pas = (5.2 - 1.1) / 15;
    for (int j = 0; j <= 16; ++j) {
        EXPECT_NEAR(xr[j], 1.1 + j * pas, 1e-12) << j;
        EXPECT_NEAR(yr[j], 2 * xr[j] + 1, 1e-12) << j;
    }
    EXPECT_EQ(xr[15], 5.2);
}

TEST(ReechantillonneLineaire, UnusableRangesAreRefused)
{
    const std::vector<double> x = {0, 1, 2, 3}, y = {0, 1, 4, 9};
    std::vector<double> xr, yr;
    // Refused: a count of 1, an empty range from 2 to 2, and an end index 4 past the last index 3.
    EXPECT_FALSE(ReechantillonneLineaire(x, y, 0, 3, 1, xr, yr));
    EXPECT_FALSE(ReechantillonneLineaire(x, y, 2, 2, 4, xr, yr));
    EXPECT_FALSE(ReechantillonneLineaire(x, y, 0, 4, 4, xr, yr));
    EXPECT_TRUE(xr.empty());
    // Abscissas going back: the search stays between debut and fin.
    EXPECT_TRUE(ReechantillonneLineaire(V{0, 3, 1, 2}, y, 0, 3, 5, xr, yr));
    EXPECT_EQ(yr.size(), 6u);
}
