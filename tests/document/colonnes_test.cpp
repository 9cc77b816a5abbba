#include "document/calculs/colonnes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

TEST(FenetreDerivee, ImpaireEntreTroisEtLeMaximum)
{
    struct Cas {
        double v;
        bool avecValeur;
        int maxi;
        int attendu;
    };
    const Cas cas[] = {
        {4, true, 15, 5},   {2, true, 15, 3},    {16, true, 15, 7},  {17, true, 15, 7},
        {1, true, 15, 7},   {14, true, 15, 15},  {4.6, true, 15, 5}, {nan_, true, 15, 7},
        {5, false, 15, 7},  {13, true, 11, 7},   {11, true, 11, 11}, {1e300, true, 15, 7},
        {-3, true, 15, 7},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(FenetreDerivee(c.v, c.avecValeur, c.maxi, 7), c.attendu) << c.v;
}

TEST(PhaseDeroulee, UnTourRetireAuxSauts)
{
    const std::vector<double> p{170, 179, -179, -170, nan_, 175, -178};
    std::vector<double> v(p.size());
    PhaseDeroulee(p, int(p.size()), 360, v);
    const std::vector<double> attendu{170, 179, 181, 190, nan_, 175, 182};
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (std::isnan(attendu[i]))
            EXPECT_TRUE(std::isnan(v[i]));
        else
            EXPECT_DOUBLE_EQ(v[i], attendu[i]) << i;
    }
    // In radians a jump of nearly 2π is removed the same way.
    const double pi = std::numbers::pi;
    const std::vector<double> r{3.1, -3.1};
    std::vector<double> w(2);
    PhaseDeroulee(r, 2, 2 * pi, w);
    EXPECT_NEAR(w[1], 2 * pi - 3.1, 1e-12);
}

TEST(FrequenceInstantanee, PeriodeDUnSinusEtAucuneEcritureHorsColonne)
{
    // 10 periods of 1 s sampled at 100 Hz, the level 0: every row gets 1 Hz.
    const int n = 1000;
    std::vector<double> t(n), y(n);
    for (int i = 0; i < n; ++i) {
        t[i] = i * 0.01;
        y[i] = std::sin(2 * std::numbers::pi * (t[i] - 0.005));
    }
    std::vector<double> f(n); // exactly n rows: a write beyond would be caught
    FrequenceInstantanee(t, y, n, 0, f);
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(f[i], 1.0, 1e-9) << i;
    // A short signal with one crossing near its end: nothing written past the column.
    const std::vector<double> court{-1, -1, -1, -1, -1, 1, 1};
    std::vector<double> g(court.size());
    FrequenceInstantanee(t, court, int(court.size()), 0, g);
    EXPECT_EQ(g[6], 0); // the rows from the crossing keep the last frequency, none yet
}

TEST(PassagesParZero, InterpolationLineaire)
{
    const std::vector<double> x{0, 1, 2, 3};
    const std::vector<double> y{10, 20, 30, 40};
    const std::vector<double> g{-1, 3, 3, -1};
    std::vector<double> xe, ye;
    PassagesParZero(x, y, g, 4, xe, ye);
    ASSERT_EQ(xe.size(), 2u);
    EXPECT_DOUBLE_EQ(xe[0], 0.25);
    EXPECT_DOUBLE_EQ(ye[0], 12.5);
    EXPECT_DOUBLE_EQ(xe[1], 2.75);
    EXPECT_DOUBLE_EQ(ye[1], 37.5);
}

} // namespace
