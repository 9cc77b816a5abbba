/*
 * Checks VersEntier, which truncates toward zero and returns an empty optional for anything out of
 * range, infinite or NaN. It also checks its 64-bit form and its out-parameter form, which leaves
 * the target untouched on failure, and ArrondiEntier's rounding of halves to even.
 */
#include "numerics/entiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include "numerics/nan.h"
#include "commun/nombres.h"

namespace {
} // namespace

TEST(Entiers, TruncatesInsideTheRangeAndRefusesEverythingElse)
{
    struct Cas { double x; std::optional<int> attendu; };
    const Cas cas[] = {
        {2.9, 2}, {-2.9, -2}, {0.0, 0}, {-0.0, 0},
        {2147483647.9, 2147483647}, {-2147483648.9, -2147483647 - 1},
        {2147483648.0, std::nullopt}, {-2147483649.0, std::nullopt},
        {1e300, std::nullopt}, {inf, std::nullopt}, {-inf, std::nullopt}, {NaN, std::nullopt},
    };
    for (const auto &c : cas)
        EXPECT_EQ(VersEntier(c.x), c.attendu) << c.x;
}

TEST(Entiers, SixtyFourBitBoundsAndReferenceForm)
{
    EXPECT_EQ(VersEntier<std::int64_t>(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    // 2^63 is one past the largest int64_t, so it is refused.
    EXPECT_FALSE(VersEntier<std::int64_t>(9223372036854775808.0));
    // The literal already rounds to 2^53 as a double, so that is what comes back.
    EXPECT_EQ(VersEntier<std::int64_t>(9007199254740993.0), 9007199254740992);

    int n = 7;
    EXPECT_FALSE(VersEntier(NaN, n));
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(VersEntier(-3.5, n));
    EXPECT_EQ(n, -3);
}

TEST(Entiers, RoundsHalvesToEven)
{
    EXPECT_EQ(ArrondiEntier(2.5), 2);
    EXPECT_EQ(ArrondiEntier(3.5), 4);
    EXPECT_EQ(ArrondiEntier(-2.5), -2);
    EXPECT_EQ(ArrondiEntier(2147483647.4), 2147483647);
    EXPECT_FALSE(ArrondiEntier(2147483647.5)); // rounds to 2^31, out of range
    EXPECT_FALSE(ArrondiEntier(NaN));
}
