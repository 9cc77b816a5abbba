// Reference values: SciPy 1.10 (scipy.special.gamma, gammaln, gammainc, gammaincc, erf).
#include "numerics/fspec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include "numerics/nan.h"
#include "commun/nombres.h"

namespace {

::testing::AssertionResult ProcheRel(double obtenu, double attendu, double tol)
{
    // Relative check: the allowed gap is tol times |attendu|, so at tol 1e-13 Γ(5) = 24 may be off
    // by 2.4e-12, and an expected zero admits only an exact match.
    if (std::fabs(obtenu - attendu) <= tol * std::fabs(attendu))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << obtenu << " instead of " << attendu;
}

// One argument with its expected value, the row type shared by the tables of the one-argument
// functions below.
struct CasFonction { double x, attendu; };

} // namespace

TEST(Gamma, MatchesReferenceValuesOnEveryBranch)
{
    // Arguments below zero, near zero, in the middle range and up to 171, where Γ(171) = 170!, all
    // checked against the same relative tolerance of 1e-13.
    const CasFonction cas[] = {
        {5, 24}, {0.5, 1.7724538509055159}, {-0.5, -3.5449077018110318},
        {2.7, 1.544685845850594}, {14.3, 13641012334.756096}, {-13.7, 9.90520382981222e-11},
        {0.01, 99.43258511915059}, {-0.02, -50.59736779062557}, {1e-05, 99999.42279422554},
        {0.03, 32.78499835179414}, {-1.5, 2.363271801207355}, {-2.98, -8.550477062640446},
        {30.25, 2.0628053137753462e+31}, {100.5, 9.320963104082716e+156},
        {171, 7.257415615308e+306},                                  // FACT(170)
        {-20.5, -2.8346565743913346e-19}, {-35.2, 2.5316624399922788e-40}, // reflection
        {-150.3, -1.5097598047749159e-263},
    };
    for (const auto &c : cas)
        EXPECT_TRUE(ProcheRel(CalculGamma(c.x), c.attendu, 1e-13)) << "Gamma(" << c.x << ")";
    // Small integers are also required to come out exact, not merely close: Γ(5) = 4! = 24 and
    // Γ(2) = 1! = 1.
    EXPECT_EQ(CalculGamma(5), 24);
    EXPECT_EQ(CalculGamma(2), 1);
}

// Distance in units in the last place between two finite doubles of the same sign.
long long ecartUlp(double a, double b)
{
    // The bit patterns are read as signed 64-bit integers; for finite doubles of one sign,
    // neighbouring values differ by exactly 1 there, so the integer gap counts ulps.
    long long ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    // Larger minus smaller keeps the count non-negative whichever argument is bigger, e.g. 1.0
    // against std::nextafter(1.0, 2.0) gives 1 either way round.
    return ia > ib ? ia - ib : ib - ia;
}

// Stirling's formula and the prefactor of the incomplete gamma functions are carried in
// extended precision: in double, (x − ½)·ln x − x (hundreds) would cost as many ulps.
// References: mpmath 1.3 at 50 digits (gamma, loggamma, gammainc regularized), rounded.
TEST(Gamma, LargeArgumentsWithinFourUlps)
{
    // A function pointer lets one table hold both Γ and ln Γ cases under the same four-ulp bound.
    struct CasUlp { double (*f)(double); double x, attendu; };
    const CasUlp cas[] = {
        {CalculGamma, 112.373148905667, 1.0243548090809662e+181},
        {CalculGamma, 78.233, 4.001989991654993e+113},
        {CalculGamma, 150.7, 1.269878477586582e+262},
        {CalculGamma, 170.5, 5.56209241456e+305},
        {CalculGamma, 33.1, 3.727593424356403e+35},
        {CalculGamma, -150.3, -1.5097598047749159e-263}, // reflection
        {CalculLnGamma, 112.373148905667, 416.7919647917678},
        {CalculLnGamma, 1000.5, 5908.674175848678},
        {CalculLnGamma, 250.25, 1129.9037609776442},
    };
    for (const auto &c : cas)
        EXPECT_LE(ecartUlp(c.f(c.x), c.attendu), 4) << c.x << ": " << c.f(c.x);

    // complement chooses Q = 1 − P over P for the row.
    struct CasPQ { double a, x, attendu; bool complement; };
    const CasPQ incompletes[] = {
        {138.29, 0.8289, 8.149793784511834e-250, false},
        {80.5, 60, 0.006644542301774156, false},
        {150, 140, 0.20954362391860706, false},
        {138.29, 150, 0.15934918399773526, true},
        {200, 210, 0.23603032549884614, true},
    };
    // The series and the continued fraction themselves run in double and add a few ulps;
    // the prefactor in double cost hundreds on these.
    for (const auto &c : incompletes) {
        const double v = c.complement ? GammaIncompleteComplement(c.a, c.x) : GammaIncomplete(c.a, c.x);
        // Sixteen ulps leaves room for the few the double-precision series or continued fraction
        // add on top of the prefactor.
        EXPECT_LE(ecartUlp(v, c.attendu), 16) << c.a << ", " << c.x << ": " << v;
    }
}

// Poles and overflow return the finite MaxiGamma, never infinity: 0 has integer part 0 (even), so
// −MaxiGamma; −3 is odd, so +MaxiGamma; 172 and 171.7 lie past where Γ exceeds the double range.
TEST(Gamma, PolesAndOverflowGiveTheLargestValue)
{
    // At a pole the sign is that of Γ just above it: -1 when the integer part of |x| is even.
    const CasFonction cas[] = {
        {0, -MaxiGamma}, {-3, MaxiGamma}, {-4, -MaxiGamma}, {-1e300, -MaxiGamma},
        {172, MaxiGamma}, {171.7, MaxiGamma}, {inf, MaxiGamma},
    };
    for (const auto &c : cas)
        EXPECT_EQ(CalculGamma(c.x), c.attendu) << "Gamma(" << c.x << ")";
    // Pins the exact constant the overflow and pole cases compare against with EXPECT_EQ.
    EXPECT_EQ(MaxiGamma, 1.797693134862315e308);
    // Γ(−200.5) is far smaller than the smallest subnormal, so the reflection yields exactly zero
    // rather than a tiny value.
    EXPECT_EQ(CalculGamma(-200.5), 0); // underflows through the reflection
    EXPECT_TRUE(std::isnan(CalculGamma(NaN)));
    // Unlike +inf, which gives MaxiGamma, −inf gives NaN.
    EXPECT_TRUE(std::isnan(CalculGamma(-inf)));
}

TEST(Gamma, SignAndPolynomialHelpers)
{
    // Γ is negative on (−1, 0) and positive on (−2, −1); −20.5 lies in (−21, −20), where the sign
    // is negative again.
    EXPECT_EQ(SigneGamma(3), 1);
    EXPECT_EQ(SigneGamma(-0.5), -1);
    EXPECT_EQ(SigneGamma(-1.5), 1);
    EXPECT_EQ(SigneGamma(-20.5), -1);
    const TableCoeff c = {2, -3, 1};
    // With x = 3 and degree 2, coefficients highest first: 2·9 − 3·3 + 1 = 10; the unit form puts
    // an implied leading 1 before the table: 9 + 2·3 − 3 = 12.
    EXPECT_EQ(EvaluePolynome(3, c, 2), 10);          // 2x² - 3x + 1
    EXPECT_EQ(EvaluePolynomeUnitaire(3, c, 2), 12);  // x² + 2x - 3
}

TEST(LnGamma, MatchesReferenceValuesOnEveryBranch)
{
    const CasFonction cas[] = {
        {-2.5, -0.05624371649767401}, {0.5, 0.5723649429247}, {100, 359.1342053695754},
        {-40.3, -110.07548100733776}, {1e6, 12815504.569147611}, {2.5, 0.2846828704729192},
        {0.01, 4.599479878042022},    {-0.01, 4.611024992752801}, {12.9, 19.735015850713005},
        {13.5, 21.2600761562447},     {-33.7, -86.16317205615782}, {1e12, 26631021115915.65},
        {3.7, 1.428072326665388},
    };
    for (const auto &c : cas)
        EXPECT_TRUE(ProcheRel(CalculLnGamma(c.x), c.attendu, 1e-13)) << "LnGamma(" << c.x << ")";
    // ln Γ(1) and ln Γ(2) must both be exactly zero, since Γ(1) = Γ(2) = 1.
    EXPECT_EQ(CalculLnGamma(1), 0);
    EXPECT_EQ(CalculLnGamma(2), 0);
}

TEST(LnGamma, StirlingBranchWithinTwoUlps)
{
    // Every argument of 13 and above, including 36 spread over the columns' usual range.
    // References: mpmath 1.3 at 50 digits (loggamma), rounded to the nearest double.
    const CasFonction cas[] = {
        {13.0, 19.987214495661885}, {13.5, 21.2600761562447}, {14.25, 23.20519299513386},
        {20.0, 39.339884187199495}, {34.0, 85.05446701758152}, {34.5, 86.81397094178108},
        {50.1, 144.9560438524091}, {100.0, 359.1342053695754}, {137.7, 538.9401637792729},
        {199.99, 857.8807119236556}, {250.25, 1129.9037609776442}, {1000.5, 5908.674175848678},
        {10000.3, 82102.48058805389}, {123456.789, 1323902.0187950633}, {100000000.5, 1742068075.3141751},
        {3000000000000.25, 83188900213783.7}, {990000000000000.0, 3.3193438798466596e+16}, {57.499385, 174.3696433376465},
        {114.770865, 428.1283889480728}, {82.181616, 278.8669967031625}, {125.933047, 481.5494595477763},
        {130.009697, 501.3124543922225}, {25.253897, 55.59819140954182}, {15.462414, 26.43516987345787},
        {169.606718, 699.4190611814132}, {61.499201, 190.67827660644332}, {56.81989, 171.6264750813074},
        {199.185584, 853.6223377287416}, {100.939276, 363.4594464360568}, {169.418291, 698.4524355497576},
        {102.07805, 368.715121978236}, {132.505742, 513.4765138463532}, {41.165271, 110.93269853245798},
        {131.718943, 509.6370435258406}, {175.324472, 728.8497691417949}, {110.834886, 409.546035451754},
    };
    // Each case is held to two ulps of the rounded reference.
    for (const auto &c : cas)
        EXPECT_LE(ecartUlp(CalculLnGamma(c.x), c.attendu), 2) << c.x << ": " << CalculLnGamma(c.x);
}

TEST(LnGamma, PolesOverflowAndMissingValues)
{
    // Non-positive integers are poles, 3e305 makes x·ln x exceed the double range, and +inf
    // follows: each gives MaxiGamma.
    for (double x : {0.0, -1.0, -7.0, -50.0, 3e305, inf})
        EXPECT_EQ(CalculLnGamma(x), MaxiGamma) << x;
    EXPECT_TRUE(std::isnan(CalculLnGamma(NaN)));
    EXPECT_TRUE(std::isnan(CalculLnGamma(-inf)));
}

TEST(GammaIncomplete, MatchesReferenceAndAddsToOne)
{
    // Large a loses digits in a·ln x - ln Γ(a), as any form built on the logarithm does.
    struct CasPQ { double a, x, p, q, tol = 1e-13; };
    // Rows use the default 1e-13 unless they give their own, as the a = 1e4 row does with 1e-11.
    const CasPQ cas[] = {
        {0.5, 0.25, 0.5204998778130466, 0.47950012218695337},
        {0.5, 4, 0.9953222650189527, 0.004677734981047276},
        {1, 1, 0.6321205588285577, 0.36787944117144245},
        {2.5, 1.5, 0.3000141641213724, 0.6999858358786276},
        {3, 7, 0.9703638361194782, 0.029636163880521763},
        {10, 9.5, 0.47817397776279236, 0.5218260222372076},
        {10, 12, 0.7576078383294875, 0.24239216167051245},
        {0.1, 0.01, 0.6626212599544796, 0.3373787400455204},
        {50, 45, 0.24680203440017026, 0.7531979655998298},
        {50, 60, 0.9155933189063082, 0.08440668109369177},
        {200, 210, 0.7639696745011542, 0.23603032549884584},
        {1e4, 1e4 + 50, 0.6923424407025657, 0.3076575592974344, 1e-11},
        {0.5, 36, 1.0, 2.1519736712498897e-17},
    };
    for (const auto &c : cas) {
        const double p = GammaIncomplete(c.a, c.x);
        const double q = GammaIncompleteComplement(c.a, c.x);
        EXPECT_NEAR(p, c.p, c.tol) << "P(" << c.a << ", " << c.x << ")";
        // Q is compared relatively with a floor of 1e-11, since it can be as small as 2.15e-17 (a
        // = 0.5, x = 36), where any useful absolute tolerance would accept almost anything.
        EXPECT_TRUE(ProcheRel(q, c.q, std::max(c.tol, 1e-11))) << "Q(" << c.a << ", " << c.x << ")";
        // P and Q are computed separately, so their sum near 1 checks the two paths agree.
        EXPECT_NEAR(p + q, 1, 1e-15) << c.a << ", " << c.x;
    }
}

TEST(GammaIncomplete, OutsideTheDomainAndMissingValues)
{
    // At x = 0, P is 0 and Q is 1 whatever a is, a negative a included.
    for (double a : {0.5, 3.0, -1.0}) {
        EXPECT_EQ(GammaIncomplete(a, 0), 0);
        EXPECT_EQ(GammaIncompleteComplement(a, 0), 1);
    }
    // A non-positive a at positive x is treated the same way: P = 0, Q = 1.
    EXPECT_EQ(GammaIncomplete(0, 2), 0);
    EXPECT_EQ(GammaIncompleteComplement(-2, 2), 1);
    EXPECT_EQ(GammaIncomplete(2, inf), 1);
    EXPECT_EQ(GammaIncompleteComplement(2, inf), 0);
    EXPECT_EQ(GammaIncomplete(inf, 2), 0);
    // A NaN in either argument comes out as NaN from both P and Q.
    for (auto [a, x] : {std::pair{NaN, 1.0}, std::pair{1.0, NaN}}) {
        EXPECT_TRUE(std::isnan(GammaIncomplete(a, x)));
        EXPECT_TRUE(std::isnan(GammaIncompleteComplement(a, x)));
    }
    // Arguments where a + 1 == a in doubles: the series cannot converge, it must still end.
    const double p = GammaIncomplete(1e200, 1e200);
    // Only the range is checked: the point is that the loop stops and returns a probability.
    EXPECT_TRUE(p >= 0 && p <= 1) << p;
}

TEST(Erf, MatchesReferenceValues)
{
    const CasFonction cas[] = {
        {0.5, 0.5204998778130465}, {-0.5, -0.5204998778130465}, {1e-3, 0.0011283787909692363},
        {0.1, 0.1124629160182849}, {1, 0.8427007929497148},    {1.5, 0.9661051464753108},
        {2, 0.9953222650189527},   {3, 0.9999779095030014},    {4, 0.9999999845827421},
        {-2.2, -0.9981371537020182},
    };
    for (const auto &c : cas) {
        EXPECT_NEAR(CalculErf(c.x), c.attendu, 1e-15) << "erf(" << c.x << ")";
        // erf is odd, and the code must keep that exactly, not within a tolerance.
        EXPECT_EQ(CalculErf(-c.x), -CalculErf(c.x));
    }
    EXPECT_NEAR(CalculErf(0.5), 0.5204998778, 1e-10);
    EXPECT_EQ(CalculErf(0), 0);
    // erf(6) and beyond round to exactly 1 in double.
    EXPECT_EQ(CalculErf(6), 1);
    EXPECT_EQ(CalculErf(26), 1);
}

// Reference: mpmath.erf with 50 digits, rounded to the nearest double.
TEST(Erf, WithinTwoUlpOfTheTrueValue)
{
    const CasFonction cas[] = {
        {1e-300, 1.1283791670955126e-300}, {1e-08, 1.1283791670955126e-08}, {0.01, 0.011283415555849618},
        {0.3, 0.3286267594591274},         {0.47, 0.4937450508860821},      {0.9, 0.7969082124228322},
        {1.3, 0.9340079449406524},         {2.5, 0.999593047982555},        {3.7, 0.9999998328489421},
        {5.5, 0.9999999999999927},         {5.9, 0.9999999999999999},
    };
    for (const auto &c : cas) {
        // The ulp is the gap from attendu to the next double above it; both x and −x are held to
        // twice that.
        const double ulp = std::nextafter(c.attendu, INFINITY) - c.attendu;
        EXPECT_LE(std::abs(CalculErf(c.x) - c.attendu), 2 * ulp) << "erf(" << c.x << ")";
        EXPECT_LE(std::abs(CalculErf(-c.x) + c.attendu), 2 * ulp) << "erf(" << -c.x << ")";
    }
}

TEST(Erf, MissingAndInfiniteValuesEndAtOnce)
{
    EXPECT_TRUE(std::isnan(CalculErf(NaN)));
    EXPECT_EQ(CalculErf(inf), 1);
    EXPECT_EQ(CalculErf(-inf), -1);
    // Very large arguments return ±1 exactly without the overflow turning into NaN.
    EXPECT_EQ(CalculErf(1e200), 1); // x² overflows
    EXPECT_EQ(CalculErf(-1e200), -1);
}
