#include "numerics/periode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using V = std::vector<double>;

TEST(RecherchePeriode, FindsOnePeriodOfASine)
{
    V v;
    for (int i = 0; i < 200; ++i)
        v.push_back(std::sin(2 * std::numbers::pi * i / 50 + 1));
    int debut = -1, fin = -1;
    EXPECT_TRUE(RecherchePeriode(v, 200, debut, fin));
    EXPECT_EQ(debut, 18); // first sample on the other side of the mean from sample 0
    EXPECT_EQ(fin, 67);   // 50 samples
}

TEST(RecherchePeriode, FailuresStayInsideTheData)
{
    int debut = -1, fin = -1;
    EXPECT_FALSE(RecherchePeriode(V(9, 1.0), 9, debut, fin));
    EXPECT_EQ(debut, 0);
    EXPECT_EQ(fin, 8);

    EXPECT_FALSE(RecherchePeriode(V(20, 3.0), 20, debut, fin)); // no crossing at all
    EXPECT_GE(debut, 0);
    EXPECT_LE(debut, fin);
    EXPECT_LE(fin, 19);

    // Half a period: the signal never comes back to debut's side.
    V v;
    for (int i = 0; i < 30; ++i)
        v.push_back(std::cos(std::numbers::pi * i / 29));
    EXPECT_FALSE(RecherchePeriode(v, 30, debut, fin));
    EXPECT_LE(fin, 29);
}

namespace {

// Unit circle from (1, 0), sampled at 100 points over 1.2 turns.
void cercle(V &x, V &y, double sens)
{
    for (int i = 0; i < 100; ++i) {
        const double t = 2.4 * std::numbers::pi * i / 99;
        x.push_back(std::cos(t));
        y.push_back(sens * std::sin(t));
    }
}

} // namespace

TEST(SurfaceCycle, AreaOfOneTurnWithItsSign)
{
    V x, y;
    cercle(x, y, 1);
    // The cycle ends at point 82; trapezoids 1..82 and the closing side, as computed in
    // Python from the same rule: about -π, negative counter-clockwise.
    EXPECT_NEAR(SurfaceCycle(x, y, 100), -3.1385702943295923, 1e-12);
    V xh, yh;
    cercle(xh, yh, -1);
    EXPECT_NEAR(SurfaceCycle(xh, yh, 100), 3.1385702943295923, 1e-12);
    // Fewer than 16 points: the whole curve, without a closing side.
    EXPECT_NEAR(SurfaceCycle(x, y, 10), -0.09736734095682947, 1e-14);
}
