// Amplitude spectrum of a real signal as the Fourier window asks for it (Hamming window,
// transform, amplitudes and frequency axis), our CalculSpectre against FFTW r2c: a plan made
// once with FFTW_MEASURE on buffers that exist before timing, the window applied on the way
// into its input, then the same amplitudes and axis. Prints the time ratio ours / FFTW per
// size.
#include "numerics/fft.h"

#include "rapport.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr Tfenetre fenetre = Tfenetre::Hamming;

std::vector<double> Bruit(int N)
{
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> x(N);
    for (double &v : x)
        v = u(gen);
    return x;
}

void Mesuriel(benchmark::State &state)
{
    const int N = static_cast<int>(state.range(0));
    const TVecteur y = Bruit(N);
    TVecteur t(N), freq, tOut, yOut, re, im, amp;
    for (int i = 0; i < N; ++i)
        t[i] = i * 1e-4;
    const TtamponsSpectre sortie{freq, tOut, yOut, re, im, amp};
    Tfourier &f = Fourier();
    f.FenetreFFT = fenetre;
    f.CalculSpectre(0, N - 1, N, t, y, sortie, 0); // tables and buffers made before timing
    for (auto _ : state) {
        f.CalculSpectre(0, N - 1, N, t, y, sortie, 0);
        benchmark::DoNotOptimize(amp.data());
        benchmark::DoNotOptimize(freq.data());
    }
    f.FenetreFFT = Tfenetre::rectangulaire;
}

void FFTW(benchmark::State &state)
{
    const int N = static_cast<int>(state.range(0));
    double *in = fftw_alloc_real(N);
    fftw_complex *out = fftw_alloc_complex(N / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(N, in, out, FFTW_MEASURE);
    const std::vector<double> x = Bruit(N);
    std::vector<double> w(N), amp(N / 2 + 1), freq(N / 2 + 1);
    const double correction = Tfourier::CorrectionDe(fenetre);
    for (int i = 0; i < N; ++i)
        w[i] = Tfourier::ValeurFenetre(fenetre, i, N) * correction;
    const double echelle = 2.0 / N, T = N * 1e-4;
    for (auto _ : state) {
        for (int i = 0; i < N; ++i)
            in[i] = w[i] * x[i];
        fftw_execute(plan);
        for (int i = 0; i <= N / 2; ++i) {
            freq[i] = i / T;
            amp[i] = echelle * std::sqrt(out[i][0] * out[i][0] + out[i][1] * out[i][1]);
        }
        amp[0] /= 2;
        benchmark::DoNotOptimize(amp.data());
        benchmark::DoNotOptimize(freq.data());
    }
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
}

BENCHMARK(Mesuriel)->RangeMultiplier(2)->Range(1024, 131072);
BENCHMARK(FFTW)->RangeMultiplier(2)->Range(1024, 131072);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nHamming-window amplitude spectrum, ours / FFTW (r2c, FFTW_MEASURE)\n");
    for (int N = 1024; N <= 131072; N *= 2)
        LigneRatio("spectrum " + std::to_string(N) + " points / FFTW",
                   rapport.Ratio("Mesuriel/" + std::to_string(N), "FFTW/" + std::to_string(N)), 1.5);
    benchmark::Shutdown();
    return 0;
}
