// Amplitude spectrum of a real signal as the Fourier window asks for it (Hamming window,
// transform, amplitudes and frequency axis), our CalculSpectre against FFTW r2c: a plan made
// once with FFTW_MEASURE on buffers that exist before timing, the window applied on the way
// into its input, then the same amplitudes and axis. Prints the time ratio ours / FFTW per
// size.
#include "numerics/fft.h"

#include "paires.h"
#include "planFFTW.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <memory>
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

Tcote Mesuriel(int N)
{
    struct Tampons
    {
        TVecteur t, y, freq, tOut, yOut, re, im, amp;
    };
    auto b = std::make_shared<Tampons>();
    b->y = Bruit(N);
    b->t.resize(N);
    for (int i = 0; i < N; ++i)
        b->t[i] = i * 1e-4;
    Tfourier &f = Fourier();
    f.FenetreFFT = fenetre;
    const auto appel = [b, N, &f] {
        const TtamponsSpectre sortie{b->freq, b->tOut, b->yOut, b->re, b->im, b->amp};
        f.CalculSpectre(0, N - 1, N, b->t, b->y, sortie, 0);
        benchmark::DoNotOptimize(b->amp.data());
        benchmark::DoNotOptimize(b->freq.data());
    };
    appel(); // tables and buffers made before timing
    return {appel};
}

// The plan made with FFTW_MEASURE, and the samples and the window of the anchor.
struct Tfftw
{
    PlanFFTW fftw;
    std::vector<double> x, w, amp, freq;
    explicit Tfftw(int N) : fftw(N, FFTW_MEASURE), x(Bruit(N)), w(N), amp(N / 2 + 1), freq(N / 2 + 1)
    {
        const double correction = Tfourier::CorrectionDe(fenetre);
        for (int i = 0; i < N; ++i)
            w[i] = Tfourier::ValeurFenetre(fenetre, i, N) * correction;
    }
};

Tcote FFTW(int N)
{
    auto p = std::make_shared<Tfftw>(N);
    return {[p, N] {
        double *const in = p->fftw.in;
        const fftw_complex *const out = p->fftw.out;
        const double *const x = p->x.data(), *const w = p->w.data();
        double *const amp = p->amp.data(), *const freq = p->freq.data();
        const double echelle = 2.0 / N, T = N * 1e-4;
        for (int i = 0; i < N; ++i)
            in[i] = w[i] * x[i];
        fftw_execute(p->fftw.plan);
        for (int i = 0; i <= N / 2; ++i) {
            freq[i] = i / T;
            amp[i] = echelle * std::sqrt(out[i][0] * out[i][0] + out[i][1] * out[i][1]);
        }
        amp[0] /= 2;
        benchmark::DoNotOptimize(amp);
        benchmark::DoNotOptimize(freq);
    }};
}

void EnregistrePaires()
{
    for (int N = 1024; N <= 131072; N *= 2)
        Paire("Mesuriel/" + std::to_string(N) + " vs FFTW/" + std::to_string(N), [N] { return Mesuriel(N); },
              [N] { return FFTW(N); }, "spectrum " + std::to_string(N) + " points / FFTW", 1.5);
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nHamming-window amplitude spectrum, ours / FFTW (r2c, FFTW_MEASURE)\n");
    LignesPaires();
    benchmark::Shutdown();
    return 0;
}
