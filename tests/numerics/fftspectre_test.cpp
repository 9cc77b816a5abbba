#include "numerics/fft.h"
#include "numerics/fmath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include "commun/nombres.h"

namespace {

struct CourbeSpectre
{
    TVecteur t, y;
};

// n samples of step dt of a sum of sines (amplitude, cycles per 1024 samples, phase) plus c.
CourbeSpectre Sinus(int n, double dt, std::initializer_list<std::array<double, 3>> raies, double c = 0)
{
    CourbeSpectre k{TVecteur(n), TVecteur(n)};
    for (int i = 0; i < n; ++i) {
        k.t[i] = i * dt;
        k.y[i] = c;
        for (const auto &r : raies)
            k.y[i] += r[0] * std::sin(2 * pi * r[1] * i / 1024 + r[2]);
    }
    return k;
}

struct Spectre
{
    int M = 0;
    double T = 0;
    TVecteur freq, tOut, yOut, re, im, amp;
};

Spectre Calcule(Tfourier &f, const CourbeSpectre &k, int mode, int nMax = 0)
{
    Spectre s;
    const Tspectre r = f.CalculSpectre(0, static_cast<int>(k.y.size()) - 1, nMax, k.t, k.y,
                                       {s.freq, s.tOut, s.yOut, s.re, s.im, s.amp}, mode);
    s.M = r.M;
    s.T = r.T;
    return s;
}

} // namespace

TEST(Spectre, SizeAndDurationByMode)
{
    const double dt = 0.001;
    const CourbeSpectre k = Sinus(1000, dt, {{1, 64, 0}});
    Tfourier f;

    Spectre s = Calcule(f, k, 0);
    EXPECT_EQ(s.M, 1024);
    EXPECT_NEAR(s.T, 1024 * dt, 1e-12);
    EXPECT_TRUE(f.SignalComplete);
    EXPECT_DOUBLE_EQ(f.CorrectionZeros, 1.024);
    ASSERT_EQ(s.amp.size(), 513u);
    EXPECT_NEAR(s.freq[64], 64 / s.T, 1e-9);
    // A line on a bin of the padded length: its amplitude after the M/N correction.
    EXPECT_NEAR(s.amp[64], 1, 0.03);
    EXPECT_NEAR(s.tOut[1010], 1.010, 1e-12); // padded abscissas continue the grid
    EXPECT_EQ(s.yOut[1010], 0);

    s = Calcule(f, k, 1, 2048);
    EXPECT_EQ(s.M, 2048);
    EXPECT_NEAR(s.T, 2048 * dt, 1e-12);
    s = Calcule(f, k, 1, 2047);
    EXPECT_EQ(s.M, 1024);

    s = Calcule(f, k, 2);
    EXPECT_EQ(s.M, 512);
    EXPECT_FALSE(f.SignalComplete);
    const double pas = 0.999 / 511; // resampled step
    EXPECT_NEAR(s.tOut[1] - s.tOut[0], pas, 1e-15);
    const double x1 = pas / dt; // between samples 1 and 2, linearly
    EXPECT_NEAR(s.yOut[1], k.y[1] + (k.y[2] - k.y[1]) * (x1 - 1), 1e-12);
    EXPECT_NEAR(s.T, 512 * pas, 1e-12); // the duration of the samples transformed

    // Fewer than two samples: nothing computed.
    s.M = f.CalculSpectre(3, 3, 0, k.t, k.y, {s.freq, s.tOut, s.yOut, s.re, s.im, s.amp}, 0).M;
    EXPECT_EQ(s.M, 0);
}

// One period of a signal whose period is no power of two of samples: mode 3 transforms it at
// its own count, so that line k lies at k/T with the harmonic's amplitude. Zero padding to the
// next power of two would put the bins between the harmonics.
TEST(Spectre, OnePeriodAtItsOwnLengthPutsTheLinesOnTheHarmonics)
{
    const struct
    {
        double frequence, fe;
        int N;
    } cas[] = {{50, 1000, 20}, {441, 44100, 100}};
    for (const auto &c : cas) {
        CourbeSpectre sinus{TVecteur(c.N), TVecteur(c.N)}, carre{TVecteur(c.N), TVecteur(c.N)};
        for (int i = 0; i < c.N; ++i) {
            sinus.t[i] = carre.t[i] = i / c.fe;
            sinus.y[i] = 0.2 + 1.5 * std::sin(2 * pi * c.frequence * i / c.fe + 0.4);
            carre.y[i] = i < c.N / 2 ? 1 : -1;
        }
        Tfourier f;
        const Spectre s = Calcule(f, sinus, 3);
        ASSERT_EQ(s.M, c.N) << c.frequence;
        EXPECT_NEAR(s.T, 1 / c.frequence, 1e-12 / c.frequence);
        EXPECT_NEAR(s.freq[1], c.frequence, 1e-9 * c.frequence);
        EXPECT_NEAR(s.freq[3], 3 * c.frequence, 1e-9 * c.frequence);
        EXPECT_NEAR(s.amp[0], 0.2, 1e-12);
        EXPECT_NEAR(s.amp[1], 1.5, 1e-12);
        for (int k = 2; k <= c.N / 2; ++k)
            ASSERT_LT(s.amp[k], 1e-12) << c.frequence << " " << k;
        EXPECT_DOUBLE_EQ(f.CorrectionZeros, 1);
        EXPECT_NEAR(s.tOut[c.N - 1], (c.N - 1) / c.fe, 1e-15);

        // A square wave: on the odd harmonics the sampled wave's 4/(N·sin(πk/N)), which at 100
        // samples a period is the 4/(πk) of the continuous wave within 1 %; nothing on the even ones.
        const Spectre q = Calcule(f, carre, 3);
        for (int k = 1; k <= 5; ++k) {
            if (k % 2 == 0) {
                EXPECT_LT(q.amp[k], 1e-12) << c.frequence << " " << k;
                continue;
            }
            EXPECT_NEAR(q.amp[k], 4 / (c.N * std::sin(pi * k / c.N)), 1e-12) << c.frequence << " " << k;
            if (c.N >= 100) {
                EXPECT_NEAR(q.amp[k], 4 / (pi * k), 0.01 * 4 / (pi * k)) << c.frequence << " " << k;
            }
        }
    }
    // A period of a power-of-two count: the spectrum of mode 0, which adds no zeros to it.
    Tfourier f;
    const CourbeSpectre k = Sinus(1024, 1e-3, {{1, 50, 0.3}});
    const Spectre s3 = Calcule(f, k, 3), s0 = Calcule(f, k, 0);
    EXPECT_EQ(s3.M, 1024);
    for (int i = 0; i <= 512; ++i)
        ASSERT_EQ(s3.amp[i], s0.amp[i]) << i;
}

// A tapered window over one period is that window at the period's own count, corrected.
TEST(Spectre, OnePeriodWithATaperedWindow)
{
    Tfourier f;
    f.FenetreFFT = Tfenetre::Hamming;
    CourbeSpectre k{TVecteur(20), TVecteur(20)};
    for (int i = 0; i < 20; ++i) {
        k.t[i] = i * 1e-3;
        k.y[i] = 1;
    }
    const Spectre s = Calcule(f, k, 3);
    ASSERT_EQ(s.M, 20);
    for (int i = 0; i < 20; ++i)
        ASSERT_NEAR(s.yOut[i], Tfourier::ValeurFenetre(Tfenetre::Hamming, i, 20) * 1.852, 1e-15) << i;
    EXPECT_NEAR(s.amp[0], 0.54 * 1.852, 1e-12); // the mean of the window, corrected
}

TEST(Spectre, RefinedPeaksGiveAmplitudeAndFrequency)
{
    const double dt = 1e-3;
    const double df = 1 / (1024 * dt);
    for (double phase : {0.0, 0.7, 2.0, -2.5}) {
        Tfourier f;
        f.FenetreFFT = Tfenetre::rectangleAjuste;
        const CourbeSpectre k = Sinus(1024, dt, {{1, 50.3, phase}, {0.5, 120.7, 1 - phase}});
        const Spectre s = Calcule(f, k, 0);
        EXPECT_NEAR(s.amp[50], 1, 1e-2) << phase;
        EXPECT_NEAR(s.freq[50], 50.3 * df, 0.01 * df) << phase;
        EXPECT_NEAR(s.amp[121], 0.5, 1e-2) << phase;
        EXPECT_NEAR(s.freq[121], 120.7 * df, 0.01 * df) << phase;
        EXPECT_NEAR(50 / s.T, s.freq[50], 1e-9) << phase; // T puts bin 50 on the line
    }
}

// The same with resampling: the frequency scale is that of the resampled samples.
TEST(Spectre, RefinedFrequencyAfterResampling)
{
    Tfourier f;
    f.FenetreFFT = Tfenetre::rectangleAjuste;
    const double dt = 1e-3;
    const CourbeSpectre k = Sinus(1000, dt, {{1, 20.3, 0.3}});
    const Spectre s = Calcule(f, k, 2);
    const double frequence = 20.3 / (1024 * dt);
    const int b = static_cast<int>(std::lround(frequence * 512 * (0.999 / 511)));
    EXPECT_NEAR(s.freq[b], frequence, 2e-4 * frequence);
    EXPECT_NEAR(s.amp[b], 1, 1e-2);
}

// Lines at the very start, exact bins, a constant: no index before 0, no 0/0 period.
TEST(Spectre, RefinementEdgeCasesStayFinite)
{
    const struct
    {
        double amplitude, cycles, constante;
    } cas[] = {{1, 1.4, 0}, {1, 2.0, 0}, {1, 50, 0}, {0, 1, 3}, {1, 511.5, 0}};
    for (const auto &c : cas) {
        Tfourier f;
        f.FenetreFFT = Tfenetre::rectangleAjuste;
        const CourbeSpectre k = Sinus(1024, 1e-3, {{c.amplitude, c.cycles, 0.4}}, c.constante);
        const Spectre s = Calcule(f, k, 0);
        EXPECT_TRUE(std::isfinite(s.T) && s.T > 0) << c.cycles;
        for (int i = 0; i <= 512; ++i)
            ASSERT_TRUE(std::isfinite(s.amp[i]) && std::isfinite(s.freq[i])) << c.cycles << " " << i;
    }
    Tfourier f;
    f.FenetreFFT = Tfenetre::rectangleAjuste;
    const Spectre s = Calcule(f, Sinus(1024, 1e-3, {{1, 50, 0}}), 0);
    EXPECT_NEAR(s.amp[50], 1, 1e-9); // an exact bin: c = 0 and sinc(0) = 1
    EXPECT_NEAR(s.T, 1.024, 1e-9);
}

TEST(Spectre, InverseGivesBackTheSamples)
{
    Tfourier f;
    const double dt = 0.002;
    const CourbeSpectre k = Sinus(1000, dt, {{1, 7.3, 0.2}, {0.3, 41.9, 1}}, 0.5);
    Spectre s = Calcule(f, k, 0);
    TVecteur y;
    f.CalculFFTInverse(1000, s.M, 0, k.t, y, s.re, s.T, s.im, 0);
    ASSERT_EQ(y.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR(y[i], k.y[i], 1e-9) << i;
    EXPECT_DOUBLE_EQ(f.CorrectionZeros, 1000.0 / 1024);

    // Resampled on 512 points: back at the original abscissas within interpolation error.
    s = Calcule(f, k, 2);
    f.CalculFFTInverse(1000, s.M, 0, k.t, y, s.re, s.T, s.im, 2);
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR(y[i], k.y[i], 2e-2) << i;
}

// The periodic Blackman window is 0 at sample 0 and tiny near it: no division blows up there,
// and every sample where the window kept the signal comes back.
TEST(Spectre, InverseFilteringWithTaperedWindowsStaysFinite)
{
    for (Tfenetre w : {Tfenetre::Blackman, Tfenetre::Hamming, Tfenetre::FlatTop}) {
        Tfourier f;
        f.FenetreFFT = w;
        const CourbeSpectre k = Sinus(1024, 1e-3, {{1, 20.3, 0}}, 0.25);
        const Spectre s = Calcule(f, k, 0);
        TVecteur y;
        f.CalculFFTInverse(1024, s.M, 0, k.t, y, s.re, s.T, s.im, 0);
        for (int i = 0; i < 1024; ++i) {
            ASSERT_TRUE(std::isfinite(y[i])) << i;
            if (std::abs(Tfourier::ValeurFenetre(w, i, 1024)) > 1e-3)
                ASSERT_NEAR(y[i], k.y[i], 1e-9) << i;
            else
                ASSERT_LT(std::abs(y[i]), 0.01) << i;
        }
    }
}

TEST(Spectre, RectangularSpectrumForTheEnvelopeKeepsTheAmplitudeScale)
{
    Tfourier f;
    const CourbeSpectre k = Sinus(1000, 1e-3, {{1, 33.3, 0.5}});
    const Spectre s = Calcule(f, k, 0);
    f.FenetreFFT = Tfenetre::Hamming;
    TVecteur freq, amp;
    f.SpectreRectangle(s.M, 8 * s.M, s.yOut, freq, amp, s.T);
    EXPECT_EQ(f.FenetreFFT, Tfenetre::Hamming); // put back
    EXPECT_EQ(f.FenetreTables, Tfenetre::rectangulaire); // the next spectrum rebuilds
    ASSERT_EQ(amp.size(), 4097u);
    EXPECT_NEAR(freq[8], 1 / s.T, 1e-12); // i·n/(M·T)
    const auto pic = std::max_element(amp.begin(), amp.end()) - amp.begin();
    EXPECT_NEAR(freq[pic], 33.3 / 1.024, 1 / (8 * s.T));
    EXPECT_NEAR(amp[pic], 1, 0.01);
}

// Amplitude-modulated carrier: the envelope is the modulation plus the mean.
TEST(Spectre, EnvelopeOfAModulatedCarrier)
{
    const int n = 1024;
    CourbeSpectre k{TVecteur(n), TVecteur(n)};
    for (int i = 0; i < n; ++i) {
        k.t[i] = i * 1e-3;
        k.y[i] = 2 + (1 + 0.5 * std::cos(2 * pi * 4 * i / n)) * std::sin(2 * pi * 40 * i / n);
    }
    Tfourier f;
    const Spectre s = Calcule(f, k, 0);
    TVecteur env;
    f.CalculEnveloppe(n, s.M, k.t, env, s.re, s.im, s.T);
    ASSERT_EQ(env.size(), 1024u);
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR(env[i], 3 + 0.5 * std::cos(2 * pi * 4 * i / n), 1e-9) << i;
}

TEST(Spectre, PhaseInTheDocumentsAngleUnit)
{
    const TVecteur re{5, 1, 0, -1, 0, 0};
    const TVecteur im{7, 1, 2, 0, -3, 0};
    TVecteur phase{42};
    CalculPhase(phase, re, im, 6);
    ASSERT_EQ(phase.size(), 6u);
    EXPECT_EQ(phase[0], 42); // not written
    EXPECT_DOUBLE_EQ(phase[1], pi / 4);
    EXPECT_DOUBLE_EQ(phase[2], pi / 2);
    EXPECT_DOUBLE_EQ(phase[3], pi);
    EXPECT_DOUBLE_EQ(phase[4], -pi / 2);
    EXPECT_DOUBLE_EQ(phase[5], pi / 2); // (0, 0) counts as +90°
    AngleEnDegre = true;
    CalculPhase(phase, re, im, 6);
    AngleEnDegre = false;
    EXPECT_DOUBLE_EQ(phase[1], 45);
    EXPECT_DOUBLE_EQ(phase[4], -90);

    // The phase of a cosine line is 0, of a sine line -90° (X = -i·A).
    Tfourier f;
    const CourbeSpectre k = Sinus(1024, 1e-3, {{1, 16, pi / 2}, {1, 32, 0}});
    const Spectre s = Calcule(f, k, 0);
    CalculPhase(phase, s.re, s.im, 513);
    EXPECT_NEAR(phase[16], 0, 1e-9);
    EXPECT_NEAR(phase[32], -pi / 2, 1e-9);
}

// The spectrum's steps one after the other (samples copied and padded, windowed and
// transformed, the padding's correction, amplitudes and axis) give the very values of
// CalculSpectre, whichever window and length.
TEST(Spectre, SameValuesAsItsStepsOneAfterTheOther)
{
    const struct
    {
        int n, mode, nMax;
        Tfenetre fenetre;
    } cas[] = {
        {1000, 0, 0, Tfenetre::Hamming},   {1024, 0, 0, Tfenetre::Hamming},
        {1000, 1, 4096, Tfenetre::FlatTop}, {4099, 0, 0, Tfenetre::Blackman},
        {65536, 0, 0, Tfenetre::rectangulaire}, {5, 0, 0, Tfenetre::Hamming},
        {131072, 0, 0, Tfenetre::Hamming},
    };
    for (const auto &k : cas) {
        CourbeSpectre c = Sinus(k.n, 1e-4, {{1, 37.3, 0.2}, {0.3, 200.5, 1}}, 0.5);
        for (int i = 0; i < k.n; ++i)
            c.y[i] += 1e-3 * ((i * 7919) % 101);
        Tfourier f;
        f.FenetreFFT = k.fenetre;
        const Spectre s = Calcule(f, c, k.mode, k.nMax);
        const int M = s.M;
        ASSERT_GE(M, k.n);
        TVecteur x(M, 0.0), re, im;
        std::copy(c.y.begin(), c.y.end(), x.begin());
        Tfourier g;
        g.FenetreFFT = k.fenetre;
        g.PrepareTablesFFT(M);
        g.TransformeeReelle(x, re, im, M);
        const double correction = static_cast<double>(M) / k.n;
        for (int i = 0; M != k.n && i < M; ++i) {
            re[i] *= correction;
            im[i] *= correction;
        }
        EXPECT_TRUE(std::equal(x.begin(), x.end(), s.yOut.begin())) << k.n;
        EXPECT_TRUE(std::equal(re.begin(), re.begin() + M, s.re.begin())) << k.n;
        EXPECT_TRUE(std::equal(im.begin(), im.begin() + M, s.im.begin())) << k.n;
        for (int i = 0; i <= M / 2; ++i) {
            ASSERT_EQ(s.amp[i], std::sqrt(re[i] * re[i] + im[i] * im[i])) << k.n << " " << i;
            ASSERT_EQ(s.freq[i], i / s.T) << k.n << " " << i;
        }
        EXPECT_EQ(f.CorrectionFenetre, Tfourier::CorrectionDe(k.fenetre));
    }
}

// Each frequency is i / T to the bit, over durations from the smallest to the largest: the even
// ones may come from doubling others, exact unless the quotients are subnormal.
TEST(Spectre, EachFrequencyIsTheQuotientToTheBit)
{
    for (double dt : {1e-300, 3e-4, 1e300}) {
        const CourbeSpectre c = Sinus(100, dt, {{1, 37.3, 0.2}});
        Tfourier f;
        f.FenetreFFT = Tfenetre::Hamming;
        const Spectre s = Calcule(f, c, 0);
        ASSERT_EQ(s.M, 128) << dt;
        for (int i = 0; i <= s.M / 2; ++i)
            ASSERT_EQ(s.freq[i], i / s.T) << dt << " " << i;
    }
}
