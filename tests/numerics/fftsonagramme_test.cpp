#include "numerics/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include "commun/nombres.h"

namespace {

TVecteur Sinus(int n, double f, double fe)
{
    TVecteur x(n);
    for (int i = 0; i < n; ++i)
        x[i] = std::sin(2 * pi * f * i / fe);
    return x;
}

} // namespace

TEST(Sonagramme, StepsFollowTheSamplingRate)
{
    const struct
    {
        double fe;
        int pas;
        double pasFreq, freqMax;
    } cas[] = {
        {8000, 240, 7.8125, 4000},              // L = 720, s = 1
        {44100, 1323, 1323 / 122.88, 5512.5},   // L = 3969, s = 4: 10.7666 Hz
        {1000, 32, 32 / 30.72, 500},            // the hop is at least 32 samples
    };
    for (const auto &c : cas) {
        Tfourier f;
        const TVecteur x = Sinus(100000, 440, c.fe);
        f.CalculSonagramme(100000, x, c.fe);
        EXPECT_EQ(f.PasSon, c.pas) << c.fe;
        EXPECT_DOUBLE_EQ(f.PasFreqSon, c.pasFreq) << c.fe;
        EXPECT_DOUBLE_EQ(f.FreqSonMax, c.freqMax) << c.fe;
        EXPECT_EQ(f.NbreColSon, std::min(100000 / c.pas, 256)) << c.fe;
        EXPECT_EQ(f.NbrePointsTables, 0); // the forward tables are to be rebuilt
    }
    Tfourier f;
    f.CalculSonagramme(100000, Sinus(100000, 440, 44100), 44100);
    EXPECT_NEAR(f.PasFreqSon, 10.7666, 1e-4);
}

// 1 kHz at 8 kHz: each full column peaks on row 1000 / 7.8125 = 128, normalised to 1.
TEST(Sonagramme, ToneLiesOnItsRowAndRowsAreNormalised)
{
    Tfourier f;
    const int n = 8000;
    f.CalculSonagramme(n, Sinus(n, 1000, 8000), 8000);
    ASSERT_TRUE(f.Sonagramme);
    EXPECT_EQ(f.NbreColSon, 33);
    double plusGrand = 0;
    for (int c = 1; c < f.NbreColSon - 2; ++c) {
        const auto &col = (*f.Sonagramme)[c];
        const auto pic = std::max_element(col.begin() + 1, col.begin() + 512) - col.begin();
        EXPECT_EQ(pic, 128) << c;
        EXPECT_LT(col[100], 1e-2 * col[128]); // Hamming side lobes
        plusGrand = std::max(plusGrand, static_cast<double>(col[128]));
    }
    EXPECT_NEAR(plusGrand, 1, 1e-6);
    // Row 0 keeps its raw magnitude: the bin-0 sum of a windowed sine is small but not scaled.
    EXPECT_LT((*f.Sonagramme)[5][0], 1.0);
}

TEST(Sonagramme, SilenceShortSoundsAndBadRatesGiveNoNonsense)
{
    Tfourier f;
    f.CalculSonagramme(4000, TVecteur(4000, 0.0), 8000);
    EXPECT_EQ(f.NbreColSon, 16);
    for (int c = 0; c < f.NbreColSon; ++c)
        for (int r = 0; r < 512; ++r)
            ASSERT_EQ((*f.Sonagramme)[c][r], 0.0f);

    f.CalculSonagramme(200, Sinus(200, 100, 8000), 8000); // shorter than one hop
    EXPECT_EQ(f.NbreColSon, 0);

    f.CalculSonagramme(4000, Sinus(4000, 100, 8000), std::nan(""));
    EXPECT_EQ(f.NbreColSon, 0);
}

// Strongest peak at 200, harmonics of 100 present, nothing at 66 or 50: the fundamental is
// the highest value within 97..103.
TEST(Fondamental, StrongestPeakIsTakenDownToItsSubMultiple)
{
    TVecteur amp(1024, 0.0);
    amp[200] = 10;
    amp[99] = 2;
    amp[101] = 3; // highest near 100
    amp[300] = 4; // amp[100] + amp[300] + amp[500] > 10 / 2
    amp[500] = 2;
    EXPECT_EQ(ChercheFondamental(1024, amp), 101);

    amp[101] = 2; // equal values: the centre wins, otherwise the lowest index
    amp[100] = 2;
    EXPECT_EQ(ChercheFondamental(1024, amp), 100);
    amp[100] = 0;
    EXPECT_EQ(ChercheFondamental(1024, amp), 99);

    TVecteur seul(1024, 0.0);
    seul[200] = 10;
    EXPECT_EQ(ChercheFondamental(1024, seul), 200);
    EXPECT_EQ(ChercheFondamental(1024, TVecteur(1024, 0.0)), 1);
    seul[256] = 20; // a result at n/4 or beyond means none
    EXPECT_EQ(ChercheFondamental(1024, seul), 1);
}

// A 440 Hz sawtooth sampled at 44.1 kHz (harmonics 1/k), 16,384-point Hamming spectrum.
TEST(Fondamental, SawtoothAt440Hz)
{
    const int N = 16384;
    const double fe = 44100;
    TVecteur x(N);
    for (int i = 0; i < N; ++i) {
        const double phase = 440.0 * i / fe;
        x[i] = 2 * (phase - std::floor(phase + 0.5));
    }
    Tfourier f;
    f.FenetreFFT = Tfenetre::Hamming;
    TVecteur re, im;
    f.PrepareTablesFFT(N);
    f.FenetrePermute(x, re, im, N);
    f.TransformeeFFT(N, re, im, true);
    TVecteur amp(N / 2);
    for (int i = 0; i < N / 2; ++i)
        amp[i] = std::hypot(re[i], im[i]);
    const double df = fe / N;
    EXPECT_NEAR(ChercheFondamental(N / 2, amp) * df, 440, df);
}

TEST(PremierPic, ClimbsFromTheFirstLineAboveHalfTheLargest)
{
    // Falls to index 3, then rises; largest 12 gives the threshold 6; the climb starts at 6,
    // passes one dip (8.5) and stops after two falls: the last maximum is 8.6.
    TVecteur amp{10, 6, 3, 1, 2, 4, 8, 9, 8.5, 8.6, 7, 5, 3, 2, 1,
                 1, 1, 1, 1, 1, 12, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_DOUBLE_EQ(PremierPic(30, amp), 8.6);

    // Nothing above the threshold before n/3: amp[1].
    TVecteur bas(30, 1.0);
    bas[1] = 0.5;
    bas[25] = 50;
    EXPECT_DOUBLE_EQ(PremierPic(30, bas), 0.5);
}
