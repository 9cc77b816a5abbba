// The Fourier window's recomputation: the spectra of 6 quantities on 32 superposed pages of
// 131,072 rows (transforms, copies, scale and peak search), against FFTW r2c plus amplitudes
// on the same 6 x 32 columns; and the sonagram of 10 s of sound at 44.1 kHz against FFTW on
// the same frames (decimated, Hamming-windowed, 1024 points each).
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/fft.h"
#include "views/graphfft.h"

#include "paires.h"
#include "planFFTW.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>

namespace {

// Times the Fourier window's spectrum and sonagram computations against FFTW on the same data.
// Document fills 32 pages with t and six noisy sines, then opens a TFGrapheFFT that superposes the
// pages. Both spectrum sides call Document, and it builds the document only once. The sonagram
// side uses a 10 s chirp built on first use; its anchor rebuilds the same decimated, windowed
// frames for FFTW. main runs Qt offscreen and releases the window before closing the document.
constexpr int Lignes = 131072;
constexpr int NbrePagesBench = 32;
constexpr int Quantites = 6;

// Owns the window; once it is set, the document counts as built.
std::unique_ptr<TFGrapheFFT> fenetre;

// Sampled at 10 kHz (t = r / 10000) with frequency 50(q + 1) + p Hz. For example, quantity 1 on
// page 3 is 103 Hz. Noise is uniform in ±0.01.
double signal(int q, int p, int r, std::mt19937 &gen)
{
    std::uniform_real_distribution<double> bruit(-0.01, 0.01);
    const double t = r / 10000.0;
    return std::sin(2 * std::numbers::pi * (50.0 * (q + 1) + p) * t) + bruit(gen);
}

void Document()
{
    if (fenetre)
        return;
    DebutDocument();
    AjouteExperimentale(QStringLiteral("t"), Variable);
    QStringList noms;
    for (int q = 1; q <= Quantites; ++q) {
        noms.append(QStringLiteral("y") + QString::number(q));
        AjouteExperimentale(noms.last(), Variable);
    }
    MajIndexGrandeurs();
    // A fixed seed, so every run holds the same values.
    std::mt19937 gen(7);
    for (int p = 1; p <= NbrePagesBench; ++p) {
        NouvellePage();
        Tpage &page = *pages[pageCourante];
        page.SetNmes(Lignes);
        for (int r = 0; r < Lignes; ++r) {
            (*page.ValeurVar[0])[r] = r / 10000.0;
            for (int q = 1; q <= Quantites; ++q)
                (*page.ValeurVar[q])[r] = signal(q, p, r, gen);
        }
    }
    fenetre = std::make_unique<TFGrapheFFT>();
    fenetre->ListeY = noms;
    fenetre->GrapheFrequence->superposePage = true;
}

Tcote CalculSpectres()
{
    Document();
    return {[] {
        // Sets the graph's modification to gmXY before each call, so every round is asked for the
        // same work.
        fenetre->GrapheFrequence->modif = {gmXY};
        fenetre->CalculSpectres();
        benchmark::DoNotOptimize(fenetre->GrapheFrequence->courbes.data());
    }};
}

Tcote AncreSpectres()
{
    Document();
    // FFTW_ESTIMATE gives the same plan in every run. The shared_ptr lets the copyable closure
    // hold the plan and its buffers.
    auto f = std::make_shared<PlanFFTW>(Lignes, FFTW_ESTIMATE);
    return {[f, amp = std::vector<double>(Lignes / 2 + 1)]() mutable {
        for (int p = 1; p <= NbrePagesBench; ++p)
            for (int q = 1; q <= Quantites; ++q) {
                const TVecteur &y = *pages[p]->ValeurVar[q];
                std::copy(y.begin(), y.begin() + Lignes, f->in);
                fftw_execute(f->plan);
                // An r2c transform of 131,072 points yields 65,537 complex bins.
                for (int i = 0; i <= Lignes / 2; ++i)
                    amp[i] = std::hypot(f->out[i][0], f->out[i][1]);
                benchmark::DoNotOptimize(amp.data());
            }
    }};
}

// 10 s at 44.1 kHz: a chirp.
constexpr double Fe = 44100;
const TVecteur &Son()
{
    static const TVecteur x = [] {
        // 441,000 samples make 10 s at 44.1 kHz.
        TVecteur v(441000);
        for (std::size_t i = 0; i < v.size(); ++i) {
            const double t = double(i) / Fe;
            // The phase is (200 + 300t)t, so the instantaneous frequency is 200 + 600t Hz, rising
            // from 200 Hz to 6,200 Hz at 10 s.
            v[i] = std::sin(2 * std::numbers::pi * (200 + 300 * t) * t);
        }
        return v;
    }();
    return x;
}

Tcote Sonagramme()
{
    const TVecteur &x = Son();
    return {[&x] {
        Fourier().CalculSonagramme(int(x.size()), x, Fe);
        benchmark::DoNotOptimize(Fourier().Sonagramme.get());
    }};
}

// The same frames as the sonagram takes: hop 1323, segments of 3969 samples decimated by 4,
// 992 Hamming-windowed samples padded to 1024, 256 columns.
Tcote AncreSonagramme()
{
    const TVecteur &x = Son();
    // L = 3969 gives s = 3969 / 1024 + 1 = 4 and Ld = 3969 / 4 = 992 samples per frame.
    constexpr int N = 1024, pas = 1323, L = 3 * pas, s = L / N + 1, Ld = L / s, colonnes = 256;
    auto f = std::make_shared<PlanFFTW>(N, FFTW_ESTIMATE);
    std::vector<double> w(Ld);
    for (int d = 0; d < Ld; ++d)
        w[d] = Tfourier::ValeurFenetre(Tfenetre::Hamming, d, Ld);
    return {[&x, f, w, colonne = std::vector<float>(N / 2 + 1)]() mutable {
        double *const in = f->in;
        const long long n = static_cast<long long>(x.size());
        for (int c = 0; c < colonnes; ++c) {
            // Zeroing first pads the 992 windowed samples to 1,024.
            std::fill(in, in + N, 0.0);
            // The frame is centred on c·1323. It starts at c·1323 − 1323, clamped to 0, so columns
            // 0 and 1 both start at sample 0.
            const long long debut = std::max(0LL, 1LL * c * pas - (L - pas) / 2);
            // Near the end of the sound, a frame stops at the last sample and the rest stays zero.
            for (int d = 0; d < Ld && debut + 1LL * d * s < n; ++d)
                in[d] = x[debut + 1LL * d * s] * w[d];
            fftw_execute(f->plan);
            for (int r = 0; r <= N / 2; ++r)
                colonne[r] = float(std::hypot(f->out[r][0], f->out[r][1]));
            benchmark::DoNotOptimize(colonne.data());
        }
    }};
}

} // namespace

int main(int argc, char **argv)
{
    // Qt runs offscreen unless the environment already chooses a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The spectra of the whole document last about a second: few rounds.
    Paire("CalculSpectres vs AncreSpectres", CalculSpectres, AncreSpectres,
          "Fourier spectra 6 x 32 pages x 131072 rows / FFTW r2c")
        .Unite(benchmark::kMillisecond)
        .ToursMin(3);
    Paire("Sonagramme vs AncreSonagramme", Sonagramme, AncreSonagramme,
          "sonagram 10 s at 44.1 kHz / FFTW on the same frames")
        .Unite(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The window is released before FinDocument closes the pages it reads.
    fenetre.reset();
    FinDocument();
    std::printf("\n");
    LignesPaires();
    benchmark::Shutdown();
    return 0;
}
