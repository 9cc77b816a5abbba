/*
 * Tests for one-variable statistics, two-variable linear regression and residual statistics. A
 * TcalculStatistique is filled by SetValeur (plain values) or SetValeurEffectif (values with
 * counts or frequencies, chosen by ClasseStat set beforehand), and its result fields are read
 * afterwards. The histogram tests check how each ClasseStat mode places the class start, the class
 * width and the per-class counts. Expected numbers were computed outside the code, as the comments
 * note.
 */
#include "numerics/statcalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include "numerics/nan.h"

namespace {

double somme(const TVecteur &v) { return std::accumulate(v.begin(), v.end(), 0.0); }

} // namespace

TEST(TcalculStatistique, PlainStatisticsSkipMissingValues)
{
    TcalculStatistique s;
    // NaN is skipped, leaving 4, 2, 1, 3. n = 4, the mean and the median (2+3)/2 are both 2.5, and
    // the squared deviations sum to 5, so Sigma = √(5/3) with n−1 and sigmaMoyenne = Sigma/√4.
    s.SetValeur({4, NaN, 2, 1, 3}, 5, false);
    ASSERT_TRUE(s.StatOK);
    EXPECT_EQ(s.Fntotal, 4);
    EXPECT_DOUBLE_EQ(s.Mediane, 2.5);
    EXPECT_DOUBLE_EQ(s.Moyenne, 2.5);
    EXPECT_DOUBLE_EQ(s.Sigma, std::sqrt(5.0 / 3));
    EXPECT_DOUBLE_EQ(s.sigmaMoyenne, std::sqrt(5.0 / 3) / 2);
    EXPECT_EQ(s.Min, 1);
    EXPECT_EQ(s.Max, 4);
    EXPECT_TRUE(std::isnan(s.Zscore));
    s.Cible = 3;
    s.ecartTypeCible = 0.5;
    s.Calcul();
    // Zscore = |Moyenne − Cible| / √(sigmaMoyenne² + ecartTypeCible²). Here that is 0.5 / √(5/12 +
    // 0.25), with sigmaMoyenne² = (5/3)/4.
    EXPECT_DOUBLE_EQ(s.Zscore, 0.5 / std::sqrt(5.0 / 12 + 0.25));

    s.SetValeur({1, 2}, 2, false);
    // With only two values StatOK turns false.
    EXPECT_FALSE(s.StatOK);
    EXPECT_DOUBLE_EQ(s.Moyenne, 2.5); // results left as they were
}

TEST(TcalculStatistique, LargeOffsetKeepsTheDeviation)
{
    // Exact deviation of these doubles (Python, fractions): Σx² − (Σx)²/n would give noise.
    TcalculStatistique s;
    s.SetValeur({1e9 + 1e-3, 1e9 - 1e-3, 1e9 + 2e-3, 1e9 - 2e-3, 1e9}, 5, false);
    EXPECT_NEAR(s.Sigma, 0.0015811373226420839, 1e-12);
    EXPECT_EQ(s.Moyenne, 1e9);
}

TEST(TcalculStatistique, OrderIsRestoredUnlessSortingIsAsked)
{
    TcalculStatistique s;
    const TVecteur v = {3, 1, NaN, 2, 5, 4};
    // Without sorting, Donnees ends in its input order, NaN kept in place.
    s.SetValeur(v, 6, false);
    ASSERT_TRUE(s.StatOK);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(s.Donnees[i] == v[i] || (std::isnan(v[i]) && std::isnan(s.Donnees[i]))) << i;
    // With sorting asked, the numbers come out ascending and the NaN moves to the end.
    s.SetValeur(v, 6, true);
    EXPECT_EQ(TVecteur(s.Donnees.begin(), s.Donnees.begin() + 5), (TVecteur{1, 2, 3, 4, 5}));
    EXPECT_TRUE(std::isnan(s.Donnees[5]));

    s.ClasseStat = csEffectifDonne;
    // Counts travel with their values: the pairs (6,1), (4,1), (5,2) sort to values 4, 5, 6 with
    // counts 1, 2, 1.
    s.SetValeurEffectif({6, 4, 5}, {1, 1, 2}, 3);
    EXPECT_EQ(TVecteur(s.Donnees.begin(), s.Donnees.begin() + 3), (TVecteur{4, 5, 6}));
    EXPECT_EQ(TVecteur(s.Effectif.begin(), s.Effectif.begin() + 3), (TVecteur{1, 2, 1}));
}

TEST(TcalculStatistique, GivenCounts)
{
    TcalculStatistique s;
    s.ClasseStat = csEffectifDonne;
    // Weights 1, 2, 1 on 4, 5, 6 give Fntotal 4 and mean (4+10+6)/4 = 5. Squared deviations sum to
    // 1+0+1 = 2, so Sigma = √(2/3) with the total count minus one. Each value gets its own class
    // of width 1, and class 1 holds 2 of the 4, which is 50%.
    s.SetValeurEffectif({6, 4, 5}, {1, 1, 2}, 3);
    ASSERT_TRUE(s.StatOK);
    EXPECT_EQ(s.Fntotal, 4);
    EXPECT_DOUBLE_EQ(s.Moyenne, 5);
    EXPECT_DOUBLE_EQ(s.Sigma, std::sqrt(2.0 / 3));
    EXPECT_DOUBLE_EQ(s.sigmaMoyenne, std::sqrt(2.0 / 3) / 2);
    EXPECT_DOUBLE_EQ(s.Mediane, 5);
    EXPECT_EQ(s.NbreClasse, 3);
    EXPECT_EQ(s.NbreDist[1], 2);
    EXPECT_EQ(s.BornesDist[2], 6);
    EXPECT_DOUBLE_EQ(s.DistPourCent[1], 50);
    EXPECT_EQ(s.maxDist, 2);
    EXPECT_DOUBLE_EQ(s.EcartDist, 1);

    // The median of 1, 2, 3 (one each) is 2, of 1, 2, 3, 4 it is 2.5, as for plain values.
    s.SetValeurEffectif({1, 2, 3}, {1, 1, 1}, 3);
    EXPECT_DOUBLE_EQ(s.Mediane, 2);
    s.SetValeurEffectif({1, 2, 3, 4}, {1, 1, 1, 1}, 4);
    EXPECT_DOUBLE_EQ(s.Mediane, 2.5);

    // A repeated value, a fractional or a negative count fail.
    s.SetValeurEffectif({5, 5}, {1, 2}, 2);
    EXPECT_FALSE(s.StatOK);
    EXPECT_FALSE(s.TestEffectif());
    for (const auto &[v, c] : {std::pair<TVecteur, TVecteur>{{5, 5, 6}, {1, 2, 1}},
                               {{4, 5, 6}, {1, 2.5, 1}},
                               {{4, 5, 6}, {1, -2, 1}}}) {
        // Each pair fails: a repeated value, a fractional count, a negative count.
        s.SetValeurEffectif(v, c, 3);
        EXPECT_FALSE(s.StatOK);
    }
}

TEST(TcalculStatistique, GivenFrequencies)
{
    struct Cas { TVecteur f; bool pourCent; int total; };
    // Both cases give mean 0.2·1 + 0.3·2 + 0.5·3 = 2.3 and variance 0.2·1.69 + 0.3·0.09 + 0.5·0.49
    // = 0.61, with no n−1. Frequencies summing to 100 set FpourCent and make Fntotal 100.
    for (const Cas &c : {Cas{{0.2, 0.3, 0.5}, false, 1}, Cas{{20, 30, 50}, true, 100}}) {
        TcalculStatistique s;
        s.ClasseStat = csFrequenceDonnee;
        s.SetValeurEffectif({1, 2, 3}, c.f, 3);
        ASSERT_TRUE(s.StatOK);
        EXPECT_EQ(s.FpourCent, c.pourCent);
        EXPECT_EQ(s.Fntotal, c.total);
        EXPECT_NEAR(s.Moyenne, 2.3, 1e-14);
        EXPECT_NEAR(s.Sigma, std::sqrt(0.61), 1e-14);
        EXPECT_EQ(s.Mediane, s.Moyenne);
        EXPECT_NEAR(s.DistPourCent[2], 50, 1e-12);
    }
    TcalculStatistique s;
    s.ClasseStat = csFrequenceDonnee;
    // Frequencies summing to 0.9 match neither 1 nor 100, so StatOK is false.
    s.SetValeurEffectif({1, 2, 3}, {0.2, 0.3, 0.4}, 3);
    EXPECT_FALSE(s.StatOK);
}

// The three tests Calcul makes, called on their own: values and counts as they stand.
TEST(TcalculStatistique, TestsOfTheDataOnTheirOwn)
{
    TcalculStatistique s;
    // setNbre sizes Donnees and Effectif so the loop can copy straight into them without
    // SetValeur.
    s.setNbre(3);
    struct Cas { TVecteur v, c; bool entier, effectif, frequence, pourCent; };
    const Cas cas[] = {
        {{5, 5, 6}, {1, 2, 1}, true, false, false, false},       // a value twice
        {{1, 2, 3}, {0.2, 0.3, 0.5}, true, false, true, false},  // frequencies summing to 1
        {{1, 2, 3.5}, {20, 30, 50}, false, true, true, true},    // to 100; counts whole
        {{1, 2.0000005, 3}, {1, 2.5, 1}, true, false, false, true}, // within 1e-6 of whole
    };
    for (const Cas &c : cas) {
        std::copy(c.v.begin(), c.v.end(), s.Donnees.begin());
        std::copy(c.c.begin(), c.c.end(), s.Effectif.begin());
        s.ClasseStat = csEffectifDonne;
        // TestDataEntier looks only at the values: 3.5 fails, while 2.0000005 passes because it
        // lies within 1e-6 of a whole number.
        EXPECT_EQ(s.TestDataEntier(), c.entier) << c.v[2];
        EXPECT_EQ(s.DataInteger, c.entier);
        EXPECT_EQ(s.TestEffectif(), c.effectif) << c.v[2];
        s.ClasseStat = csFrequenceDonnee;
        // TestFrequence accepts counts that sum to 1 or to 100, and FpourCent records the 100
        // case.
        EXPECT_EQ(s.TestFrequence(), c.frequence) << c.v[2];
        if (c.frequence) {
            EXPECT_EQ(s.FpourCent, c.pourCent);
        }
    }
}

TEST(TcalculStatistique, AutomaticClasses)
{
    // Width σ/2 = 0.6819… cut to 0.68; start nint(100·2.35)/100 − 128·0.68 (Python).
    TcalculStatistique s;
    // The expectations put a value x in class floor((x − DebutDist)/EcartDist) + 1. For example,
    // 0.5 gives 85.19/0.68 = 125.3, so class 126, and 4.1 lands in class 131.
    s.SetValeur({0.5, 1.25, 2.0, 2.75, 3.5, 4.1}, 6, false);
    EXPECT_DOUBLE_EQ(s.EcartDist, 0.68);
    EXPECT_NEAR(s.DebutDist, -84.69, 1e-12);
    for (int k = 126; k <= 131; ++k)
        EXPECT_EQ(s.NbreDist[k], 1) << k;
    EXPECT_EQ(somme(s.NbreDist), 6);
    EXPECT_EQ(s.NbreClasse, 6);
    EXPECT_EQ(s.maxDist, 2); // raised to ceil(6·0.2)
    EXPECT_EQ(s.MoyDist[127], 1.25);
    // BornesDist[k] is the upper bound of class k, so an empty class reports the middle of
    // [BornesDist[k] − 0.68, BornesDist[k]].
    EXPECT_NEAR(s.MoyDist[125], s.BornesDist[125] - 0.34, 1e-12); // empty: its middle

    // Whole numbers 1..10: every bound is a half-integer.
    TVecteur v;
    for (int i = 1; i <= 10; ++i)
        v.push_back(i);
    s.SetValeur(v, 10, false);
    EXPECT_TRUE(s.DataInteger);
    for (int k = 0; k < 257; ++k)
        ASSERT_EQ(s.BornesDist[k] - std::floor(s.BornesDist[k]), 0.5) << k;
    EXPECT_EQ(somme(s.NbreDist), 10);
}

TEST(TcalculStatistique, GivenWidthOrNumberOfClasses)
{
    TcalculStatistique s;
    s.ClasseStat = csEcartImpose;
    s.EcartDist = 1;
    s.DebutDist = 0;
    // Width 1 from 0 sends 0.5 to class 1, 1.5 and 1.7 to class 2, 2.2 to class 3 and 3.9 to class
    // 4. MoyDist[2] is the mean of its values, 1.6, and class 2 holds 2 of 5 values, which is 40%.
    s.SetValeur({0.5, 1.5, 1.7, 2.2, 3.9}, 5, false);
    EXPECT_EQ(s.NbreDist[1], 1);
    EXPECT_EQ(s.NbreDist[2], 2);
    EXPECT_EQ(s.NbreDist[3], 1);
    EXPECT_EQ(s.NbreDist[4], 1);
    EXPECT_DOUBLE_EQ(s.MoyDist[2], 1.6);
    EXPECT_EQ(s.MoyDist[5], 4.5);
    EXPECT_EQ(s.NbreClasse, 4);
    EXPECT_EQ(s.maxDist, 2);
    EXPECT_DOUBLE_EQ(s.DistPourCent[2], 40);

    // Classes that hold no value: the class search stops at the last class.
    s.DebutDist = -1000;
    s.SetValeur({0.5, 1.5, 1.7}, 3, false);
    EXPECT_EQ(somme(s.NbreDist), 0);
    EXPECT_EQ(s.NbreClasse, 3);

    // Four classes imposed: the first opens at the smallest value, the last closes at the
    // largest, none is left over.
    s.ClasseStat = csNombreImpose;
    s.NbreClasse = 4;
    s.SetValeur({0.3, 2, 5, 7.7, 9.9}, 5, false);
    // (9.9 − 0.3)/4 = 2.4. The value 9.9 falls exactly on the top of class 4 and is counted there,
    // giving counts 2, 1, 0, 2.
    EXPECT_DOUBLE_EQ(s.EcartDist, 2.4);
    EXPECT_DOUBLE_EQ(s.DebutDist, 0.3);
    EXPECT_EQ(s.NbreClasse, 4);
    EXPECT_EQ(somme(s.NbreDist), 5);
    const double parClasse[] = {0, 2, 1, 0, 2, 0};
    for (int k = 0; k <= 5; ++k)
        EXPECT_EQ(s.NbreDist[k], parClasse[k]) << k;
    // Whole numbers 1..10 in 3 classes: whole widths, bounds on half-integers.
    s.NbreClasse = 3;
    s.SetValeur({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, false);
    // Three classes of width 4 from 0.5 reach 12.5 and hold all ten values.
    EXPECT_EQ(s.DebutDist, 0.5);
    EXPECT_EQ(s.EcartDist, 4);
    EXPECT_EQ(s.NbreDist[1] + s.NbreDist[2] + s.NbreDist[3], 10);
}

TEST(TcalculStatistique, ConstantColumnGivesAFiniteHistogram)
{
    for (TClasseStat cs : {csAuto, csSigma, csNombreImpose}) {
        for (double c : {7.3, 0.0, 12.0}) {
            TcalculStatistique s;
            s.ClasseStat = cs;
            s.NbreClasse = 10;
            // A constant column has Sigma 0, yet every mode must still give a positive, finite
            // width and count all 20 values. The constants include zero and a whole number.
            s.SetValeur(TVecteur(20, c), 20, false);
            ASSERT_TRUE(s.StatOK);
            EXPECT_EQ(s.Sigma, 0);
            EXPECT_TRUE(std::isfinite(s.EcartDist) && s.EcartDist > 0) << cs << " " << c;
            EXPECT_TRUE(std::isfinite(s.DebutDist)) << cs << " " << c;
            EXPECT_EQ(somme(s.NbreDist), 20) << cs << " " << c;
        }
    }
}

TEST(TStatistiqueDeuxVar, ExactLine)
{
    TStatistiqueDeuxVar s;
    // The last two arguments are the first and last index used. Data lying exactly on y = 2x
    // leaves no residual, so SSE and sigma are 0 and the F ratio is infinite.
    s.Init({1, 2, 3}, {2, 4, 6}, 0, 2);
    EXPECT_EQ(s.Nbre, 3);
    EXPECT_DOUBLE_EQ(s.penteY, 2);
    EXPECT_NEAR(s.Y0, 0, 1e-15);
    EXPECT_DOUBLE_EQ(s.Fcorrelation, 1);
    EXPECT_EQ(s.SSE, 0);
    EXPECT_EQ(s.sigma, 0);
    EXPECT_EQ(s.X, (TVecteur{1, 2, 3}));
    EXPECT_EQ(s.Y, (TVecteur{2, 4, 6}));
    EXPECT_TRUE(std::isinf(s.FFisher));
}

TEST(TStatistiqueDeuxVar, NoisyLineAndBands)
{
    // scipy.stats.linregress; bands from the written formulas with CoeffStudent95(5).
    TStatistiqueDeuxVar s;
    // Indices 1 to 8 are used: the 9 at index 0 lies outside the range and the NaN at index 8 is
    // skipped, leaving Nbre 7.
    s.Init({0, 1, 2, 3, 4, 5, 6, 7, NaN}, {9, 2.1, 3.9, 6.2, 7.8, 10.1, 12.2, 13.8, 4}, 1, 8);
    EXPECT_EQ(s.Nbre, 7);
    EXPECT_NEAR(s.penteY, 1.9857142857142858, 1e-13);
    EXPECT_NEAR(s.Y0, 0.07142857142857117, 1e-13);
    EXPECT_NEAR(s.Fcorrelation, 0.9991729127558839, 1e-13);
    EXPECT_NEAR(s.SSE, 0.1828571428571424, 1e-13);
    EXPECT_NEAR(s.FFisher, 3018.9062500000077, 1e-8);
    double maxM, minM, maxI, minI;
    const double y = s.Y0 + s.penteY * 2.5;
    // The mean band (maxM, minM) and the wider single-value band (maxI, minI) come out symmetric
    // about the fitted value at x = 2.5.
    s.yConfidence(2.5, y, maxM, minM, maxI, minI);
    EXPECT_NEAR(maxM - y, 0.23211891428400766, 1e-12);
    EXPECT_NEAR(y - minM, 0.23211891428400766, 1e-12);
    EXPECT_NEAR(maxI - y, 0.5433764470592721, 1e-12);
    EXPECT_NEAR(y - minI, 0.5433764470592721, 1e-12);
}

TEST(TcalculStatistiqueResidu, StudentHalfWidth)
{
    TcalculStatistiqueResidu r;
    r.SetValeur(5, 2);
    EXPECT_TRUE(r.StatOK);
    r.Residus = {0.1, -0.2, 0.15, -0.05, 0.0};
    r.Incertitudes = {0.1, 0.1, 0.05, 0.05, 1};
    r.avecIncert = true;
    r.Calcul();
    ASSERT_TRUE(r.StatOK);
    EXPECT_NEAR(r.t95, 0.5891338061185412, 1e-12); // s·CoeffStudent95(2), numpy
    // The normalised residual is the residual over its uncertainty: 0.15/0.05 = 3.
    EXPECT_DOUBLE_EQ(r.ResidusNormalises[2], 3);

    r.SetValeur(2, 1);
    r.Calcul();
    // Two points with one parameter make Calcul fail, and SetValeur(2048, 1) is refused outright.
    EXPECT_FALSE(r.StatOK);
    r.SetValeur(2048, 1);
    EXPECT_FALSE(r.StatOK);
}
