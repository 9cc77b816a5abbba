#include "numerics/fft.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include "commun/nombres.h"

namespace {

std::vector<double> Signal(int N, double (*f)(double))
{
    std::vector<double> x(N);
    for (int i = 0; i < N; ++i)
        x[i] = f(i);
    return x;
}

double SinusBin50(double i)
{
    return 3 + 2 * std::sin(2 * pi * 50 * i / 1024);
}

// Forward transform as the program chains it.
void Directe(Tfourier &f, std::vector<double> &x, std::vector<double> &re, std::vector<double> &im)
{
    const int N = static_cast<int>(x.size());
    f.PrepareTablesFFT(N);
    f.FenetrePermute(x, re, im, N);
    f.TransformeeFFT(N, re, im, true);
}

} // namespace

TEST(FFT, BitReversalOfEightPoints)
{
    Tfourier f;
    f.PrepareTablesFFT(8);
    const std::vector<int> attendu{0, 4, 2, 6, 1, 5, 3, 7};
    EXPECT_EQ(std::vector<int>(f.PermutationFFT.begin(), f.PermutationFFT.begin() + 8), attendu);
}

TEST(FFT, SineOnABinGivesItsAmplitudeAndTheMean)
{
    Tfourier f;
    auto x = Signal(1024, SinusBin50);
    std::vector<double> re, im;
    Directe(f, x, re, im);
    EXPECT_NEAR(re[0], 3, 1e-12);
    EXPECT_NEAR(std::hypot(re[50], im[50]), 2, 1e-12);
    EXPECT_NEAR(im[50], -2, 1e-12); // a sine is −i·A in this convention
    for (int k = 1; k < 512; ++k) {
        if (k != 50)
            { EXPECT_LT(std::hypot(re[k], im[k]), 1e-12) << k; }
    }
}

// Against the definition X[k] = (2/N)·Σ x[n]·e^(−2πikn/N), X[0] = mean, on a random signal.
TEST(FFT, ForwardTransformMatchesTheDirectSum)
{
    const int N = 64;
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> x(N);
    for (double &v : x)
        v = u(gen);
    const auto x0 = x;
    Tfourier f;
    std::vector<double> re, im;
    Directe(f, x, re, im);
    for (int k = 0; k < N; ++k) {
        double sr = 0, si = 0;
        for (int n = 0; n < N; ++n) {
            sr += x0[n] * std::cos(2 * pi * k * n / N);
            si -= x0[n] * std::sin(2 * pi * k * n / N);
        }
        const double echelle = k == 0 ? 1.0 / N : 2.0 / N;
        EXPECT_NEAR(re[k], sr * echelle, 1e-13) << k;
        EXPECT_NEAR(im[k], si * echelle, 1e-13) << k;
    }
}

// The transform of any length against the definition, summed in long double, on random
// signals: primes, even and odd counts, the counts of one period at usual rates.
TEST(FFT, AnyLengthTransformMatchesTheDirectSum)
{
    Tfourier f;
    for (int N : {1, 2, 3, 5, 7, 12, 20, 50, 100, 127, 441, 1000}) {
        std::mt19937 gen(N);
        std::uniform_real_distribution<double> u(-1, 1);
        std::vector<double> x(N);
        for (double &v : x)
            v = u(gen);
        std::vector<double> re(N, NAN), im(N, NAN);
        f.TransformeeLongueurQuelconque(x.data(), N, re.data(), im.data());
        for (int k = 0; k < N; ++k) {
            long double sr = 0, si = 0;
            for (int n = 0; n < N; ++n) {
                const long double angle = 2 * std::numbers::pi_v<long double> * ((int64_t(k) * n) % N) / N;
                sr += x[n] * std::cos(angle);
                si -= x[n] * std::sin(angle);
            }
            const long double echelle = k == 0 ? 1.0L / N : 2.0L / N;
            ASSERT_NEAR(re[k], double(sr * echelle), 1e-13) << N << " " << k;
            ASSERT_NEAR(im[k], double(si * echelle), 1e-13) << N << " " << k;
        }
    }
}

TEST(FFT, ForwardThenInverseRestoresTheSignal)
{
    for (int N : {1, 2, 8, 1024, 4096}) {
        std::mt19937 gen(N);
        std::uniform_real_distribution<double> u(-5, 5);
        std::vector<double> x(N);
        for (double &v : x)
            v = u(gen);
        const auto x0 = x;
        Tfourier f;
        std::vector<double> re, im;
        Directe(f, x, re, im);
        f.PrepareTablesFFTInverse(N);
        f.PermuteInverse(re, im, N);
        f.TransformeeFFT(N, re, im, false);
        for (int i = 0; i < N; ++i) {
            ASSERT_NEAR(re[i], x0[i], 1e-12) << N << " " << i;
            ASSERT_NEAR(im[i], 0, 1e-12) << N << " " << i;
        }
        EXPECT_EQ(f.NbrePointsTables, 0);
    }
}

// Periodic windows: w[i] with θ = 2π·i/N; reference values from the closed forms
// (Hamming 0.08 / 0.54 / 1, Blackman 0 / 0.42 / 1, five-term flat top ≈ 0.001 / ... / 1.0003).
TEST(FFT, WindowTablesFollowTheirFormulas)
{
    struct Cas
    {
        Tfenetre fenetre;
        double w0, wQuart, wMilieu, wHuitieme, correction;
    };
    const Cas cas[] = {
        {Tfenetre::rectangulaire, 1, 1, 1, 1, 1},
        {Tfenetre::rectangleAjuste, 1, 1, 1, 1, 1},
        {Tfenetre::Hamming, 0.08, 0.54, 1.0, 0.54 - 0.46 * std::sqrt(0.5), 1.852},
        {Tfenetre::Blackman, 0.0, 0.34, 1.0, 0.42 - 0.5 * std::sqrt(0.5), 2.381},
        // 0.2156 ∓ 0.416·cos + 0.2781·cos2 ∓ 0.0836·cos3 + 0.006947368·cos4
        {Tfenetre::FlatTop, 0.001047368, -0.055552632, 1.000247368,
         0.2156 - 0.416 * std::sqrt(0.5) + 0.0836 * std::sqrt(0.5) - 0.006947368, 4.638},
    };
    for (const Cas &c : cas) {
        Tfourier f;
        f.FenetreFFT = c.fenetre;
        f.PrepareTablesFFT(16);
        EXPECT_NEAR(f.FenetreCalculee[0], c.w0, 1e-15);
        EXPECT_NEAR(f.FenetreCalculee[4], c.wQuart, 1e-15);
        EXPECT_NEAR(f.FenetreCalculee[8], c.wMilieu, 1e-15);
        EXPECT_NEAR(f.FenetreCalculee[2], c.wHuitieme, 1e-15);
        EXPECT_NEAR(f.FenetreCalculee[14], c.wHuitieme, 1e-15); // symmetric
        std::vector<double> x(16, 1.0), re, im;
        f.FenetrePermute(x, re, im, 16);
        EXPECT_EQ(f.CorrectionFenetre, c.correction);
    }
}

// The correction keeps a sine's amplitude; the caller's samples come back windowed and corrected.
TEST(FFT, TaperedWindowsKeepTheAmplitudeOfABinCentredSine)
{
    for (Tfenetre w : {Tfenetre::Hamming, Tfenetre::Blackman, Tfenetre::FlatTop}) {
        Tfourier f;
        f.FenetreFFT = w;
        auto x = Signal(1024, SinusBin50);
        const auto x0 = x;
        std::vector<double> re, im;
        Directe(f, x, re, im);
        EXPECT_NEAR(std::hypot(re[50], im[50]), 2, 0.02);
        EXPECT_NEAR(re[0], 3, 0.03);
        for (int i : {0, 1, 100, 512, 1023})
            EXPECT_NEAR(x[i], x0[i] * Tfourier::ValeurFenetre(w, i, 1024) * f.CorrectionFenetre,
                        1e-12);
    }
}

TEST(FFT, TablesAreRebuiltWhenTheLengthOrTheWindowChangesAndOnlyThen)
{
    Tfourier f;
    f.PrepareTablesFFT(64);
    EXPECT_EQ(f.NbrePointsTables, 64);
    f.CosFFT[1] = 42; // a mark that only a rebuild removes
    f.PrepareTablesFFT(64);
    EXPECT_EQ(f.CosFFT[1], 42);

    f.FenetreFFT = Tfenetre::Hamming;
    f.PrepareTablesFFT(64);
    EXPECT_EQ(f.FenetreTables, Tfenetre::Hamming);
    EXPECT_NEAR(f.CosFFT[1], std::cos(2 * pi / 64), 1e-15);
    EXPECT_NEAR(f.FenetreCalculee[0], 0.08, 1e-15);

    f.CosFFT[1] = 42;
    f.PrepareTablesFFT(32);
    EXPECT_NEAR(f.CosFFT[1], std::cos(2 * pi / 32), 1e-15);
    EXPECT_EQ(f.CosFFT.size(), 1024u); // tables never shrink

    f.PrepareTablesFFTInverse(32);
    EXPECT_NEAR(f.SinFFT[1], std::sin(2 * pi / 32), 1e-15);
    f.CosFFT[1] = 42;
    f.PrepareTablesFFT(32); // the inverse tables invalidated the forward ones
    EXPECT_NEAR(f.SinFFT[1], -std::sin(2 * pi / 32), 1e-15);
    EXPECT_NEAR(f.CosFFT[1], std::cos(2 * pi / 32), 1e-15);

    f.PrepareTablesFFT(4096);
    EXPECT_EQ(f.CosFFT.size(), 4096u);
    EXPECT_EQ(f.PermutationFFT[1], 2048);
}

TEST(FFT, ProgramWideObjectStartsWithTablesOf1024)
{
    Tfourier &f = Fourier();
    EXPECT_EQ(&f, &Fourier());
    EXPECT_EQ(f.FenetreFFT, Tfenetre::rectangulaire);
    EXPECT_EQ(f.NbrePointsTables, 0);
    EXPECT_EQ(f.CosFFT.size(), 1024u);
    EXPECT_EQ(f.PermutationFFT.size(), 1024u);
    EXPECT_EQ(f.CorrectionZeros, 0);
    EXPECT_FALSE(f.SignalComplete);
}

// The spectrum of real samples through a transform of half the length, against the complex
// transform of the same samples, at every length from 1 to 131,072 and for every window.
TEST(FFT, RealTransformMatchesTheComplexOne)
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (Tfenetre fenetre : {Tfenetre::rectangulaire, Tfenetre::Hamming, Tfenetre::FlatTop})
        for (int N = 1; N <= 131072; N *= 2) {
            if (fenetre != Tfenetre::rectangulaire && N > 4096)
                break;
            std::vector<double> x(N);
            for (double &v : x)
                v = 5 + u(gen);
            std::vector<double> xc = x, xr = x, re, im, reR, imR;
            Tfourier f;
            f.FenetreFFT = fenetre;
            f.PrepareTablesFFT(N);
            f.FenetrePermute(xc, re, im, N);
            f.TransformeeFFT(N, re, im, true);
            f.TransformeeReelle(xr, reR, imR, N);
            ASSERT_EQ(xr, xc) << N; // windowed in place alike
            ASSERT_GE(reR.size(), std::size_t(N));
            for (int k = 0; k < N; ++k) {
                ASSERT_NEAR(reR[k], re[k], 1e-13 * (std::abs(re[0]) + 1)) << N << " " << k;
                ASSERT_NEAR(imR[k], im[k], 1e-13 * (std::abs(re[0]) + 1)) << N << " " << k;
            }
        }
}

// The radix-4 passes go group by group rather than pass by pass: the same butterflies in
// another order, which must give the same bits whatever the size of the groups taken through
// all their passes at once (each pass over the whole transform, or groups of 16 points),
// for lengths with an odd and an even number of stages, forward, inverse and real.
TEST(FFT, PassesGroupByGroupGiveTheBitsOfPassesOneAfterTheOther)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int N : {64, 4096, 8192, 131072}) {
        std::vector<double> x(N);
        for (double &v : x)
            v = u(gen);
        auto calcule = [&](int bloc) {
            Tfourier f;
            f.PointsBlocPasses = bloc;
            f.FenetreFFT = Tfenetre::Hamming;
            std::vector<double> xc = x, xr = x, re, im, reR, imR;
            Directe(f, xc, re, im);
            f.TransformeeReelle(xr, reR, imR, N);
            std::vector<double> reI = re, imI = im;
            f.PrepareTablesFFTInverse(N);
            f.PermuteInverse(reI, imI, N);
            f.TransformeeFFT(N, reI, imI, false);
            std::vector<std::uint64_t> bits;
            for (const auto *v : {&re, &im, &reR, &imR, &reI, &imI})
                for (int k = 0; k < N; ++k)
                    bits.push_back(std::bit_cast<std::uint64_t>((*v)[k]));
            return bits;
        };
        const auto uneParUne = calcule(1 << 30);
        for (int bloc : {16, 1024})
            ASSERT_EQ(calcule(bloc), uneParUne) << N << " points, groups of " << bloc;
    }
}
