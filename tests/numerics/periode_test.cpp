#include "numerics/periode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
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

// Whatever the phase at the start (a sine from its mean value included), the period found is
// the signal's own count of samples: 20 for 50 Hz at 1 kHz, 100 for 441 Hz at 44.1 kHz, and
// the 50 of the nearest whole count for 440 Hz at 22.05 kHz (50.1 samples).
TEST(RecherchePeriode, AnyPhaseGivesTheWholePeriod)
{
    const struct
    {
        double frequence, fe;
        int periode;
    } cas[] = {{50, 1000, 20}, {441, 44100, 100}, {440, 22050, 50}};
    for (const auto &c : cas)
        for (double phase : {0.0, 0.3, std::numbers::pi / 2, 2.0, std::numbers::pi, 4.5}) {
            const int n = int(std::lround(0.1 * c.fe));
            V v(n);
            for (int i = 0; i < n; ++i)
                v[i] = std::sin(2 * std::numbers::pi * c.frequence * i / c.fe + phase);
            int debut = -1, fin = -1;
            ASSERT_TRUE(RecherchePeriode(v, n, debut, fin)) << c.frequence << " " << phase;
            EXPECT_EQ(fin - debut + 1, c.periode) << c.frequence << " " << phase;
            EXPECT_LT(debut, c.periode) << c.frequence << " " << phase;
        }
    // Square waves starting on a transition, and one with a strong second harmonic.
    V carre(1000), harmonique(1000);
    for (int i = 0; i < 1000; ++i) {
        carre[i] = (i % 20) < 10 ? 1 : 0;
        const double x = 2 * std::numbers::pi * i / 40;
        harmonique[i] = std::sin(x) + 0.6 * std::sin(2 * x + 0.5);
    }
    for (const auto &[signal, periode] : {std::pair{&carre, 20}, std::pair{&harmonique, 40}}) {
        int debut = -1, fin = -1;
        ASSERT_TRUE(RecherchePeriode(*signal, 1000, debut, fin)) << periode;
        EXPECT_EQ(fin - debut + 1, periode);
    }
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

// Noise repeats itself no better than chance: no period. A sine under noise of a fifth of its
// amplitude keeps its period of 50 samples.
TEST(RecherchePeriode, NoiseHasNoPeriodASineUnderNoiseKeepsIts)
{
    std::mt19937 generateur(17);
    std::normal_distribution<double> bruit(0, 1);
    V blanc(1000), sinus(1000);
    for (int i = 0; i < 1000; ++i) {
        blanc[i] = bruit(generateur);
        sinus[i] = std::sin(2 * std::numbers::pi * i / 50) + 0.2 * bruit(generateur);
    }
    int debut = -1, fin = -1;
    EXPECT_FALSE(RecherchePeriode(blanc, 1000, debut, fin));
    EXPECT_EQ(debut, 0);
    EXPECT_EQ(fin, 999);
    ASSERT_TRUE(RecherchePeriode(sinus, 1000, debut, fin));
    EXPECT_NEAR(fin - debut + 1, 50, 1);
}

// A decay sampled at 1 kHz over 10,000 rows, from 5 V, under noise of every level: it never
// repeats itself, whether noise makes crossings of the mid level near its start or drowns it.
TEST(RecherchePeriode, NoisyDecaysHaveNoPeriod)
{
    for (double tau : {0.3, 2.0, 20.0})
        for (double bruit : {0.0005, 0.01, 0.2, 1.0, 3.0})
            for (unsigned graine = 1; graine <= 8; ++graine) {
                std::mt19937 generateur(graine);
                std::normal_distribution<double> normale(0, bruit);
                V v(10000);
                for (int i = 0; i < 10000; ++i)
                    v[i] = 5 * std::exp(-i * 1e-3 / tau) + normale(generateur);
                int debut = -1, fin = -1;
                EXPECT_FALSE(RecherchePeriode(v, 10000, debut, fin))
                    << tau << " s, " << bruit << " V, graine " << graine << ": " << fin - debut + 1;
                EXPECT_EQ(debut, 0);
                EXPECT_EQ(fin, 9999);
            }
}

// Periodic signals under noise, with a drift or a damping, keep their period, short or long:
// noise near the mid level makes crossings of its own, and the period is found all the same.
TEST(RecherchePeriode, PeriodicSignalsUnderNoiseAndTrendKeepTheirs)
{
    const struct
    {
        const char *nom;
        int periode, n;
        double derive, bruit, amortissement; // drift over the signal, noise, decay time in samples
        bool carre;
        double tolerance; // relative
    } cas[] = {
        {"sinus", 50, 10000, 1.0, 0.3, 0, false, 0},
        {"sinus lent", 1000, 10000, 0.5, 0.1, 0, false, 0.01},
        {"sinus long", 4099, 12297, 0.3, 0.1, 0, false, 0.02},
        {"amorti", 100, 10000, 0, 0.05, 3000, false, 0.01},
        {"amorti dérivant", 50, 10000, 0.2, 0.1, 5000, false, 0},
        {"carré", 200, 10000, 0.5, 0.3, 0, true, 0.01},
    };
    for (const auto &c : cas)
        for (unsigned graine = 1; graine <= 5; ++graine) {
            std::mt19937 generateur(graine);
            std::normal_distribution<double> normale(0, c.bruit);
            V v(std::size_t(c.n));
            for (int i = 0; i < c.n; ++i) {
                const double phase = 2 * std::numbers::pi * i / c.periode + 0.7;
                double s = c.carre ? (std::sin(phase) >= 0 ? 1 : -1) : std::sin(phase);
                if (c.amortissement > 0)
                    s *= std::exp(-i / c.amortissement);
                v[std::size_t(i)] = s + c.derive * i / c.n + normale(generateur);
            }
            int debut = -1, fin = -1;
            ASSERT_TRUE(RecherchePeriode(v, c.n, debut, fin)) << c.nom << ", graine " << graine;
            EXPECT_NEAR(fin - debut + 1, c.periode, 1 + c.tolerance * c.periode) << c.nom << ", graine " << graine;
        }
}

// Missing values are left out of the comparisons: a sine with a few keeps its period.
TEST(RecherchePeriode, MissingValuesAreLeftOut)
{
    V v(1000);
    for (int i = 0; i < 1000; ++i)
        v[std::size_t(i)] = std::sin(2 * std::numbers::pi * i / 40);
    for (int i : {60, 61, 333, 700})
        v[std::size_t(i)] = std::nan("");
    int debut = -1, fin = -1;
    ASSERT_TRUE(RecherchePeriode(v, 1000, debut, fin));
    EXPECT_EQ(fin - debut + 1, 40);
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
