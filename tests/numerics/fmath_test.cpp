// Reference values: exact arithmetic, Python's datetime calendar, and SciPy 1.10
// (scipy.special.jv, scipy.stats.poisson/binom/norm, scipy.special.comb and gamma).
#include "numerics/constmes.h"
#include "numerics/fmath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include "numerics/nan.h"
#include "commun/nombres.h"

namespace {

// Same value within a relative tolerance; NaN matches NaN, infinities match exactly.
::testing::AssertionResult Proche(double obtenu, double attendu, double tol = 1e-15)
{
    // A NaN expectation needs a NaN result. Otherwise exact equality is tried first so that
    // matching infinities pass, because inf minus inf is NaN and would fail the tolerance test.
    // The tolerance scales with the absolute expected value, so an expected 0 requires exactly 0.
    if (std::isnan(attendu) ? std::isnan(obtenu)
                            : obtenu == attendu || std::fabs(obtenu - attendu) <= tol * std::fabs(attendu))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << obtenu << " instead of " << attendu;
}

class Fmath : public ::testing::Test
{
protected:
    // AngleEnDegre is global state read by the angle functions; resetting it around each test
    // keeps a test that switches to degrees from leaking into the next.
    void SetUp() override { AngleEnDegre = false; }
    void TearDown() override { AngleEnDegre = false; }
};

// One row for the dispatch table: the function code, its argument and the expected result.
struct CasTable { CodeFonction code; double x, attendu; };

void VerifieParLaTable(std::initializer_list<CasTable> cas, double tol = 1e-15)
{
    // RoutineFonction returns a callable for the code, called here at once; the printed slot
    // number identifies the failing row.
    for (const auto &c : cas)
        EXPECT_TRUE(Proche(RoutineFonction(c.code)(c.x), c.attendu, tol))
            << "slot " << static_cast<int>(c.code) << " at " << c.x;
}

// Three arguments and an expected value, shared by tests whose functions take one, two or three of
// a, b and c; unused fields are 0.
struct Cas3 { double a, b, c, attendu; };

} // namespace

TEST_F(Fmath, EverySlotOfTheTableInRadianMode)
{
    using enum CodeFonction;
    // Pins the table size so that a slot added without a row here is noticed.
    ASSERT_EQ(NbreFonctions, 46);
    // sinusCardinal at pi is not 0 because the double pi is not exactly π, so sin(pi)/pi is about
    // 3.9e-17. DateTime of 86400 seconds slightly exceeds one day because of the rounded
    // conversion constant checked below. annee of 0 is 1899 because day 0 falls on 30 December
    // 1899.
    VerifieParLaTable({
        {absolue, -2, 2}, {signe, -0.5, -1}, {signe, 0, 1}, {echelon, 0, 1}, {echelon, -1e-300, 0},
        {oppose, 3, -3}, {inverse, 4, 0.25}, {inverse, 0, inf}, {ArcTangente, 1, pi / 4},
        {entier, -2.5, -3}, {entierSup, -2.5, -2}, {entierInf, 2.7, 2}, {fractionnaire, -2.25, 0.75},
        {arrondi, 2.5, 2}, {Carre, -3, 9}, {racine, 2.25, 1.5}, {racine, -1, NaN},
        {exponentielle, 1, std::numbers::e}, {exponentielle, 1000, inf}, {lognep, std::numbers::e, 1},
        {lognep, 0, -inf}, {lognep, -1, NaN}, {logdec, 1000, 3}, {sinus, pi / 6, 0.5},
        {cosinus, 0, 1}, {tangente, pi / 4, 1}, {sinusCardinal, pi, 3.8981718325193755e-17},
        {sinusCardinal, 0, NaN}, {derSinCardinal, pi, -1 / pi}, {derSinCardinal, 0, NaN},
        {BesselCardinal, 16, 0.005649823478831517}, {derBesselCardinal, 16, -0.011637420058830766},
        {errorFunction, 0.5, 0.5204998778130465}, {ArcSinus, 0.5, pi / 6}, {ArcSinus, 2, NaN},
        {arcCosinus, 0.5, pi / 3}, {arcCosinus, -1.5, NaN}, {CodeGamma, 5, 24}, {CodeFact, 5, 120},
        {CosHyper, 1, 1.5430806348152437}, {sinHyper, 1, 1.1752011936438014},
        {tanHyper, 1, 0.7615941559557649}, {NotFunction, 0.4, 1},
        {ArgTanHyper, 0.5, 0.5493061443340549}, {ArgTanHyper, 1, inf}, {ArgTanHyper, -1, -inf},
        {ArgTanHyper, 1.5, NaN}, {reelle, 3.5, 3.5}, {imaginaire, 3.5, NaN}, {argument, -1, pi},
        {argument, 2, 0}, {argument, NaN, 0}, {angle, 1, 1}, {DateTime, 86400, 1.00000000000224},
        {mois, 0, 12}, {jour, 0, 30}, {annee, 0, 1899}, {heure, 1.75, 0.75},
        {SexaToDeci, 12.3030, 12 + 30.0 / 60 + 30.0 / 3600}, {UtilisateurToRadian, 1, 1},
        {FonctInconnue, 1, NaN},
    }, 4e-15);
}

TEST_F(Fmath, DegreeModeConvertsArgumentsAndResults)
{
    using enum CodeFonction;
    AngleEnDegre = true;
    // In degree mode, sin, cos and tan take degrees and the arc functions return degrees.
    // BesselCardinal at 900 matches r = 5π, since 900·π/180 = 5π.
    VerifieParLaTable({
        {sinus, 30, 0.5}, {cosinus, 60, 0.5}, {tangente, 45, 1}, {ArcTangente, 1, 45},
        {ArcSinus, 0.5, 30}, {arcCosinus, 0.5, 60}, {ArcSinus, 2, NaN}, {argument, -1, 180},
        {angle, pi, 180}, {UtilisateurToRadian, 1, 57.29577951308232},
        {BesselCardinal, 900, 0.008850612570533791}, // r = 5π
    }, 4e-15);
    // sin of 180 degrees after conversion is not exactly zero, hence the near comparison.
    EXPECT_NEAR(SinusCardinal(180), 0, 1e-16);
    double x = 90;
    // AngleVersRadian converts through its reference argument, while RadianVersAngle returns the
    // converted value.
    AngleVersRadian(x);
    EXPECT_EQ(x, pi / 2);
    EXPECT_EQ(RadianVersAngle(pi / 2), 90);
    // NomAngle and HintAngle are indexed by the Boolean itself, false selecting the radian text
    // and true the degree text.
    EXPECT_EQ(constmes::NomAngle[AngleEnDegre], QStringLiteral("Degré"));
    EXPECT_EQ(constmes::HintAngle[AngleEnDegre], QStringLiteral("Cliquer pour passer en radian"));
    AngleEnDegre = false;
    EXPECT_EQ(constmes::NomAngle[AngleEnDegre], QStringLiteral("Radian"));
    EXPECT_EQ(constmes::HintAngle[AngleEnDegre], QStringLiteral("Cliquer pour passer en °"));
}

TEST_F(Fmath, ArcTangente2InTheFourQuadrantsAndOnTheAxis)
{
    struct Cas { double y, x, radians, degres; };
    // Unlike std::atan2, which gives 0 at the origin, (0, 0) is expected to give π/2, or 90 in
    // degrees.
    const Cas cas[] = {
        {1, 1, pi / 4, 45}, {1, -1, 3 * pi / 4, 135}, {-1, -1, -3 * pi / 4, -135}, {-1, 1, -pi / 4, -45},
        {0, 0, pi / 2, 90}, {2, 0, pi / 2, 90}, {-1, 0, -pi / 2, -90}, {0, -1, pi, 180},
    };
    for (const auto &c : cas) {
        // Each pair is checked in both modes with the same inputs; only the unit of the result
        // changes.
        AngleEnDegre = false;
        EXPECT_TRUE(Proche(ArcTangente2(c.y, c.x), c.radians)) << c.y << ", " << c.x;
        AngleEnDegre = true;
        EXPECT_TRUE(Proche(ArcTangente2(c.y, c.x), c.degres)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(ArcTangente2(1, NaN)));
}

TEST_F(Fmath, IntegerFunctionsRoundAndRefuseWhatIsNoInteger)
{
    struct Cas { FonctionMath f; double x, attendu; };
    // FonctionEntier floors within the 32-bit int range. -2147483647.5 floors to -2147483648, the
    // minimum, while -2147483648.5 would floor below it and 3e9 above the maximum, so both give
    // NaN. FonctionArrondi rounds ties to even: 2.5 gives 2 and 3.5 gives 4. 1e15 + 0.5 is an
    // exact double and rounds to 1e15. 4e18 is accepted but 1e19, past the 64-bit range, gives
    // NaN.
    const Cas cas[] = {
        {FonctionEntier, -2.5, -3}, {FonctionEntier, -2147483647.5, -2147483648.0},
        {FonctionEntier, -2147483648.5, NaN}, {FonctionEntier, 3e9, NaN}, {FonctionEntier, inf, NaN},
        {FonctionEntier, NaN, NaN}, {FonctionEntierSup, -2.5, -2}, {FonctionEntierSup, 2.1, 3},
        {FonctionEntierSup, NaN, NaN}, {FonctionEntierInf, -0.5, -1}, {FonctionEntierInf, -inf, NaN},
        {FonctionFractionnaire, -2.25, 0.75}, {FonctionFractionnaire, -3, 0},
        {FonctionFractionnaire, 2.75, 0.75}, {FonctionFractionnaire, NaN, NaN},
        {FonctionArrondi, 2.5, 2}, {FonctionArrondi, 3.5, 4}, {FonctionArrondi, -2.5, -2},
        {FonctionArrondi, 1e15 + 0.5, 1e15}, {FonctionArrondi, 4e18, 4e18}, {FonctionArrondi, 1e19, NaN},
        {FonctionArrondi, -inf, NaN}, {FonctionArrondi, NaN, NaN},
        {FonctionNon, 0.4, 1}, {FonctionNon, 0.6, 0}, {FonctionNon, 0.5, 1}, {FonctionNon, -0.5, 1},
        {FonctionNon, 1.5, 0}, {FonctionNon, 65536, 0}, {FonctionNon, inf, 0}, {FonctionNon, NaN, NaN},
    };
    // FonctionNon gives 1 exactly when x rounds, ties to even, to zero. So 0.5 and -0.5 give 1,
    // 1.5 rounds to 2 and gives 0, and infinity gives 0 rather than NaN.
    for (const auto &c : cas)
        EXPECT_TRUE(Proche(c.f(c.x), c.attendu)) << c.x;
}

TEST_F(Fmath, DatesDecodeFromDayZeroOnThirtyDecember1899)
{
    struct Cas { double x, annee, mois, jour; };
    // 36526 days after day 0 is 1 January 2000, and 60 is 28 February 1900, since 1900 had no 29
    // February. The accepted span runs from -693593, 1 January of year 1, to 2958465, 31 December
    // 9999. One day further gives NaN.
    const Cas cas[] = {
        {0, 1899, 12, 30}, {45000.75, 2023, 3, 15}, {36526, 2000, 1, 1}, {60, 1900, 2, 28},
        {-1.5, 1899, 12, 29},          // the integral part is the day, the fraction the time
        {44999.99999999999, 2023, 3, 15}, // rounded to the millisecond first
        {2958465, 9999, 12, 31}, {-693593, 1, 1, 1},
        {2958466, NaN, NaN, NaN}, {1e300, NaN, NaN, NaN}, {-inf, NaN, NaN, NaN}, {NaN, NaN, NaN, NaN},
    };
    for (const auto &c : cas) {
        EXPECT_TRUE(Proche(FonctionAnnee(c.x), c.annee)) << c.x;
        EXPECT_TRUE(Proche(FonctionMois(c.x), c.mois)) << c.x;
        EXPECT_TRUE(Proche(FonctionJour(c.x), c.jour)) << c.x;
    }
    // FonctionHeure keeps the signed fraction, so -1.25 gives -0.25, whereas FonctionFractionnaire
    // of a negative value gives a positive part.
    EXPECT_EQ(FonctionHeure(1.75), 0.75);
    EXPECT_EQ(FonctionHeure(-1.25), -0.25);
    // The conversion multiplies by a rounded constant, so 86400 × 1.15740740741e-5 =
    // 1.00000000000224 rather than exactly one day.
    EXPECT_EQ(SecondesEnJours(86400), 86400 * 1.15740740741e-5);
    EXPECT_NEAR(SecondesEnJours(86400), 1.00000000000224, 1e-15);
}

TEST_F(Fmath, SexagesimalToDecimal)
{
    // The argument reads as degrees or hours, then two digits of minutes and two of seconds:
    // 12.3030 is 12, 30 min and 30 s, about 12.5083. Minutes or seconds above 60 give NaN.
    const Cas3 cas[] = {
        {12.3030, 0, 0, 12 + 30.0 / 60 + 30.0 / 3600}, {-12.3030, 0, 0, -(12 + 30.0 / 60 + 30.0 / 3600)},
        {12.62, 0, 0, NaN},    // 62 minutes
        {12.2975, 0, 0, NaN},  // 75 seconds
        {12.5960, 0, 0, 13},   // 60 seconds are accepted
        {12.60, 0, 0, 13},     // and 60 minutes
        {12.30999999, 0, 0, 12 + 31.0 / 60}, // 99 seconds carry
        {NaN, 0, 0, NaN}, {inf, 0, 0, NaN},
    };
    for (const auto &c : cas)
        EXPECT_TRUE(Proche(SexagesimalEnDecimal(c.a), c.attendu, 1e-14)) << c.a;
}

TEST_F(Fmath, GaussDensityDerivativesAndModulo)
{
    // The exact comparison means the peak value at x = mean with sigma 1 equals this ten-digit
    // constant, not 1/√(2π) to full precision.
    EXPECT_EQ(DensiteGauss(0, 0, 1), 0.3989422804);
    EXPECT_TRUE(Proche(DensiteGauss(1.3, 0.5, 2), 0.18413507015166167, 1e-10));
    const double g = DensiteGauss(2, 2, 0.5);
    // Where x equals the mean, the derivative with respect to sigma reduces to -g/sigma, because
    // the exponent's contribution vanishes there.
    EXPECT_TRUE(Proche(DeriveeGaussSigma(2, 2, 0.5), -g / 0.5));
    // The derivatives against centred differences of the density itself.
    const double h = 1e-6;
    EXPECT_NEAR(DeriveeGaussMoyenne(1.3, 0.5, 2),
                (DensiteGauss(1.3, 0.5 + h, 2) - DensiteGauss(1.3, 0.5 - h, 2)) / (2 * h), 1e-9);
    EXPECT_NEAR(DeriveeGaussSigma(1.3, 0.5, 2),
                (DensiteGauss(1.3, 0.5, 2 + h) - DensiteGauss(1.3, 0.5, 2 - h)) / (2 * h), 1e-9);
    // ModuloIntervalle shifts a by whole widths c − b into the interval from b to c. 725 in the
    // interval from -180 to 180 gives 725 − 2·360 = 5, and -10 in the interval from 0 to 360 gives
    // 350.
    const Cas3 modulo[] = {{370, 0, 360, 10}, {-10, 0, 360, 350}, {725, -180, 180, 5}, {NaN, 0, 1, NaN}};
    for (const auto &c : modulo)
        EXPECT_TRUE(Proche(ModuloIntervalle(c.a, c.b, c.c), c.attendu, 1e-14)) << c.a;
}

TEST_F(Fmath, RandomIsUniformOnZeroToX)
{
    // 10000 draws on [0, 2) have mean 1 and standard deviation 2/√12 ≈ 0.577. The standard error
    // of the mean is then about 0.0058, so the 0.05 margin covers more than eight of them.
    double mini = 2, maxi = 0, somme = 0;
    for (int i = 0; i < 10000; ++i) {
        const double r = FonctionAleatoire(2);
        mini = std::min(mini, r);
        maxi = std::max(maxi, r);
        somme += r;
    }
    EXPECT_GE(mini, 0);
    EXPECT_LT(maxi, 2);
    EXPECT_NEAR(somme / 10000, 1, 0.05);
    EXPECT_TRUE(std::isnan(FonctionAleatoire(NaN)));
}

// --- waveforms, combinatorics, probability laws, Bessel functions

TEST_F(Fmath, SquareAndTriangleWaves)
{
    // The phase is a·b modulo 1, wrapped upward for negative a, so -0.3 sits at 0.7. The result is
    // 1 while the phase is below c and -1 after it: at phase 0.3, c = 0 gives -1 and c = 1 gives
    // 1.
    const Cas3 creneau[] = {
        {0.3, 1, 0.5, 1}, {0.7, 1, 0.5, -1}, {-0.3, 1, 0.5, -1}, {0.3, 1, 0, -1}, {0.3, 1, 1, 1},
        {3e9, 1, 0.5, 1}, // beyond 32-bit phases: the phase is still 0
        {NaN, 1, 0.5, NaN}, {0.3, 1, NaN, NaN}, {inf, 1, 0.5, NaN},
    };
    for (const auto &c : creneau)
        EXPECT_TRUE(Proche(Creneau(c.a, c.b, c.c), c.attendu)) << c.a << ", " << c.c;
    // Triangle rises from -1 to 1 over the first fraction c of the phase and falls back after it.
    // With b = 2 and c = 0.8, a = 0.1 gives phase 0.2 and -1 + 2·0.2/0.8 = -0.5.
    const Cas3 triangle[] = {
        {0.25, 1, 0.5, 0}, {0.5, 1, 0.5, 1}, {0.75, 1, 0.5, 0}, {0, 1, 0.5, -1}, {0.1, 2, 0.8, -0.5},
        {NaN, 1, 0.5, NaN}, {0.3, 1, NaN, NaN},
    };
    for (const auto &c : triangle)
        EXPECT_TRUE(Proche(Triangle(c.a, c.b, c.c), c.attendu)) << c.a << ", " << c.c;
}

TEST_F(Fmath, BinomialCoefficients)
{
    struct Cas { int n, p; double attendu, tol; };
    // The argument order does not matter here, since (2, 5) gives the same as (5, 2), and a
    // negative p gives 1. Small cases must be exact, with tolerance 0.
    const Cas cas[] = {
        {5, 2, 10, 0}, {2, 5, 10, 0}, {5, 0, 1, 0}, {5, -1, 1, 0}, {7, 7, 1, 0},
        {60, 30, 1.1826458156486142e+17, 1e-14}, {1000, 500, 2.7028824094543655e+299, 1e-12},
        {2000, 1999, 2000, 0},  // C(n, n-1) does not overflow on its way
        {2000000000, 1000000000, inf, 0}, // stops at the first infinite step
    };
    for (const auto &c : cas)
        EXPECT_TRUE(Proche(Combinaison(c.n, c.p), c.attendu, c.tol)) << c.n << ", " << c.p;
}

TEST_F(Fmath, PoissonLaw)
{
    struct Cas { double k, m, attendu, tol; };
    // LoiPoisson(k, m) is m^k·e^(−m)/k!, so k = 3 and m = 2 give 8·e^(−2)/6 ≈ 0.1804. A negative k
    // counts as 0, and k is rounded to the nearest integer. m of 0 or infinity gives 0 for k = 3,
    // a huge k gives 0, and the relative tolerance loosens as k and m grow.
    const Cas cas[] = {
        {0, 2, std::exp(-2.0), 0}, {3, 2, 0.18044704431548358, 1e-15}, {-1, 2, std::exp(-2.0), 0},
        {2.6, 2, 0.18044704431548358, 1e-15}, // k rounded to 3
        {200, 150, 1.5038027878284683e-05, 1e-12}, {10, 0.5, 1.6322616219566214e-10, 1e-13},
        {50, 3, 1.1751800705454853e-42, 1e-12},
        {2000, 2000, 0.008920248895977534, 1e-10}, // the product alone would overflow
        {5000, 4000, 3.1320932846530344e-53, 1e-9},
        {1e5, 1e5, 0.0012615652099855362, 1e-8}, {1e10, 1e10, 3.989461701587044e-06, 1e-4},
        {1e300, 5, 0, 0}, {3, 0, 0, 0}, {3, inf, 0, 0}, {NaN, 2, NaN, 0}, {3, NaN, NaN, 0},
    };
    for (const auto &c : cas)
        EXPECT_TRUE(Proche(LoiPoisson(c.k, c.m), c.attendu, c.tol)) << c.k << ", " << c.m;
}

TEST_F(Fmath, BinomialLawAddsToOne)
{
    // The third argument is the mean count over n trials, so 5 of 10 means probability 0.5. k = 0
    // then gives 0.5^10 exactly, and k = 5 gives C(10, 5)/1024 = 252/1024.
    EXPECT_EQ(LoiBinomiale(10, 0, 5), std::pow(0.5, 10));
    EXPECT_TRUE(Proche(LoiBinomiale(10, 5, 5), 252.0 / 1024, 1e-15));
    EXPECT_TRUE(Proche(LoiBinomiale(20, 3, 4.4), 0.17773834810927314, 1e-14));
    EXPECT_TRUE(Proche(LoiBinomiale(1000, 480, 500), 0.011340982371187717, 1e-10));
    // Summing every k from 0 to n checks that the values form a full distribution even for 200
    // trials.
    for (auto [n, x] : {std::pair{10, 3.7}, std::pair{200, 40.0}}) {
        double somme = 0;
        for (int k = 0; k <= n; ++k)
            somme += LoiBinomiale(n, k, x);
        EXPECT_NEAR(somme, 1, 1e-12) << n;
    }
    EXPECT_TRUE(std::isnan(LoiBinomiale(10, 3, NaN)));
}

TEST_F(Fmath, BesselFunctionsAreExact)
{
    struct Cas { double x, ordre, attendu; };
    // Negative orders follow J₋ₙ = (−1)ⁿJₙ, and negative arguments follow Jₙ(−x) = (−1)ⁿJₙ(x). So
    // J₃(−4) is −J₃(4), J₂(−7.5) equals J₂(7.5), and an infinite x gives 0.
    const Cas cas[] = {
        {2.5, 0, -0.04838377646819789}, {2.5, 1, 0.4970941024642741}, {2.5, 2, 0.44605905843961724},
        {2.5, -1, -0.4970941024642741}, {2.5, -2, 0.44605905843961724},
        {2.5, 0.6, 0.4970941024642741}, {2.5, 2.5, 0.44605905843961724}, // order rounded, ties to even
        {29, 1, 0.006934204559265252}, {-4, 3, -0.43017147387562193}, {-7.5, 2, -0.2302734105257901},
        {40, 5, 0.12257346597711781}, {3, 20, 1.2275946737992997e-15}, {0, 0, 1}, {0, 3, 0},
        {inf, 1, 0}, {NaN, 1, NaN}, {2.5, NaN, NaN},
    };
    for (const auto &c : cas)
        EXPECT_TRUE(Proche(BesselJn(c.x, c.ordre), c.attendu, 1e-12)) << c.x << ", " << c.ordre;
    EXPECT_NEAR(BesselJn(2.5, 0), -0.0483838, 1e-7);
    EXPECT_NEAR(BesselJn(2.5, 1), 0.4970941, 1e-7);
    AngleEnDegre = true;
    // In degree mode the argument is converted from degrees, so 2.5·180/π degrees is 2.5 radians
    // and must give J₁(2.5).
    EXPECT_TRUE(Proche(BesselJn(2.5 * 180 / pi, 1), 0.4970941024642741, 1e-13));
}

TEST_F(Fmath, BesselCardinalAndItsDerivative)
{
    struct Cas { double r, j1c, j1c1; };
    // FonctionBesselCardinal is J₁(r)/r, even in r, with limit 1/2 and zero slope at 0. The tiny r
    // values check that this limit is reached smoothly: J₁(0.1)/0.1 ≈ 0.499375.
    const Cas cas[] = {
        {0, 0.5, 0}, {0.1, 0.49937526036242, -0.012489586587999191},
        {-3, 0.11301965284197883, 0.16203042019529706},
        {1e-3, 0.49999993750000277, -0.00012499998958333367},
        {16, 0.005649823478831517, -0.011637420058830766},
        {25, -0.005014009983211596, 0.004251792129695254},
    };
    for (const auto &c : cas) {
        EXPECT_TRUE(Proche(FonctionBesselCardinal(c.r), c.j1c, 1e-13)) << c.r;
        EXPECT_TRUE(Proche(DeriveeBesselCardinal(c.r), c.j1c1, 1e-12)) << c.r;
        // With step 1e-5, the centred difference has truncation error near h² and rounding error
        // near 1e-11, both well inside the 1e-9 margin.
        const double h = 1e-5;
        EXPECT_NEAR(DeriveeBesselCardinal(c.r),
                    (FonctionBesselCardinal(c.r + h) - FonctionBesselCardinal(c.r - h)) / (2 * h), 1e-9);
    }
    EXPECT_TRUE(std::isnan(FonctionBesselCardinal(NaN)));
}

TEST_F(Fmath, FactorialsHalfIntegerGammaAndStudent)
{
    // FactorielleReelle gives 1 for every k up to 1 and overflows to infinity from 171!, leaving
    // 170! ≈ 7.26e306 as the largest finite value.
    for (auto [k, attendu] : {std::pair{-1, 1.0}, {0, 1.0}, {1, 1.0}, {5, 120.0}, {171, inf}, {2000000000, inf}})
        EXPECT_EQ(FactorielleReelle(k), attendu) << k;
    EXPECT_TRUE(Proche(FactorielleReelle(170), 7.257415615308e+306, 1e-14));
    // Γ(n + ½) wherever it is a finite double, negative n included (mpmath, 50 digits).
    const std::pair<int, double> demi[] = {
        {-20, 5.811045977502236e-18}, {-19, -1.133153965612936e-16}, {-11, -2.640121820547716e-07},
        {-10, 2.772127911575102e-06}, {-3, -0.9453087204829419},     {-2, 2.363271801207355},
        {-1, -3.544907701811032},     {0, 1.772453850905516},        {1, 0.886226925452758},
        {2, 1.329340388179137},       {3, 3.3233509704478426},       {5, 52.34277778455352},
        {10, 1133278.3889487856},     {33, 1.505856975626702e+36},   {85, 3.051088256889548e+127},
        {86, 2.6086804596405634e+129}, {100, 9.320963104082716e+156}, {149, 3.117774332506607e+259},
        {150, 4.661072627097378e+261}, {160, 3.72440548305282e+283},  {169, 3.281470451067846e+303},
        {170, 5.56209241456e+305},    {171, 9.4833675668248e+307},
    };
    // Γ(n + ½) alternates in sign for negative n: n = 0 gives √π ≈ 1.7725, and n = −1 gives Γ(−½)
    // = −2√π ≈ −3.5449.
    for (auto [n, attendu] : demi)
        EXPECT_TRUE(Proche(GammaDemiEntier(n), attendu, 1e-15)) << n;
    // Beyond the doubles: +inf above, a zero of Γ's sign below.
    EXPECT_EQ(GammaDemiEntier(172), inf);
    EXPECT_EQ(GammaDemiEntier(std::numeric_limits<int>::max()), inf);
    for (auto [n, negatif] : {std::pair{-181, true}, {-182, false}, {std::numeric_limits<int>::min(), false}}) {
        EXPECT_EQ(GammaDemiEntier(n), 0) << n;
        EXPECT_EQ(std::signbit(GammaDemiEntier(n)), negatif) << n;
    }
    EXPECT_NEAR(CoeffStudent95(1), 11.1805, 1e-13);
    EXPECT_NEAR(CoeffStudent95(10), 2.2279282, 1e-13);
}

TEST_F(Fmath, OneSeededGeneratorServesRand)
{
    // Reseeding with the same value replays the sequence, and Aleatoire and FonctionAleatoire(1)
    // draw from one generator. The first call after reseeding returns a whichever function makes
    // it, and the second returns b.
    InitAleatoire(7);
    const double a = Aleatoire(), b = FonctionAleatoire(1);
    InitAleatoire(7);
    EXPECT_EQ(FonctionAleatoire(1), a);
    EXPECT_EQ(Aleatoire(), b);
    EXPECT_NE(a, b);
}
