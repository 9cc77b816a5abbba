// Forward amplitude spectrum of a real signal, our transform against FFTW (r2c, plan made
// with FFTW_ESTIMATE outside the timed loop). Prints the time ratio ours / FFTW per size.
#include "numerics/fft.h"

#include "rapport.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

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
    std::vector<double> x = Bruit(N), re(N), im(N), amp(N / 2 + 1);
    Tfourier &f = Fourier();
    f.FenetreFFT = Tfenetre::rectangulaire;
    f.PrepareTablesFFT(N);
    for (auto _ : state) {
        f.PrepareTablesFFT(N); // cached: no work
        f.TransformeeReelle(x, re, im, N);
        for (int i = 0; i <= N / 2; ++i)
            amp[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
        benchmark::DoNotOptimize(amp.data());
    }
}

void FFTW(benchmark::State &state)
{
    const int N = static_cast<int>(state.range(0));
    double *in = fftw_alloc_real(N);
    fftw_complex *out = fftw_alloc_complex(N / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(N, in, out, FFTW_ESTIMATE);
    const std::vector<double> x = Bruit(N);
    std::vector<double> amp(N / 2 + 1);
    const double echelle = 2.0 / N;
    for (auto _ : state) {
        std::copy(x.begin(), x.end(), in);
        fftw_execute(plan);
        for (int i = 0; i <= N / 2; ++i)
            amp[i] = echelle * std::sqrt(out[i][0] * out[i][0] + out[i][1] * out[i][1]);
        benchmark::DoNotOptimize(amp.data());
    }
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
}

BENCHMARK(Mesuriel)->RangeMultiplier(2)->Range(1024, 131072);
BENCHMARK(FFTW)->RangeMultiplier(2)->Range(1024, 131072);

// Keeps the time per iteration of every run, then prints the ratios.
} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nReal amplitude spectrum, ours / FFTW (r2c, FFTW_ESTIMATE)\n");
    for (int N = 1024; N <= 131072; N *= 2)
        LigneRatio("spectrum " + std::to_string(N) + " points / FFTW",
                   rapport.Ratio("Mesuriel/" + std::to_string(N), "FFTW/" + std::to_string(N)), 2);
    benchmark::Shutdown();
    return 0;
}
