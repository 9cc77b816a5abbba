#pragma once
// Fourier transforms of the program: one radix-2 transform of power-of-two length on
// separate real and imaginary arrays, fed by tables (twiddle factors, window, bit-reversal
// permutation) kept between calls and rebuilt only when the length or the window changes.
// The tables and the few values that pass from one call to the next (zero-padding
// correction, kind of the last prepared signal, spectrogram) live in one object, Fourier().
// Everything runs on the main thread, one transform at a time.
#include "numerics/maths.h"

#include <array>
#include <limits>
#include <memory>
#include <vector>

// Lengthens a table to n values; tables never shrink, so alternating lengths cost nothing.
template <typename T> void Allonge(std::vector<T> &v, int n)
{
    if (v.size() < static_cast<size_t>(n))
        v.resize(static_cast<size_t>(n));
}

enum class Tfenetre { rectangulaire, Hamming, FlatTop, Blackman, rectangleAjuste };

// What the Fourier view computes.
enum class TcalculFFT { c_spectre, c_correlation, c_enveloppe };

// Where a spectrum is written: each buffer grows to the length needed and keeps what lies
// beyond it. tOut, yOut: the transformed samples (windowed); re, im: the bins; freq, amp: the
// M/2 + 1 frequencies and amplitudes.
struct TtamponsSpectre {
    TVecteur &freq, &tOut, &yOut, &re, &im, &amp;
};

// A spectrum computed: M points transformed over the duration T. M = 0 when nothing was
// (T is then NaN, or the duration of the range when its resampling failed).
struct Tspectre {
    int M = 0;
    double T = std::numeric_limits<double>::quiet_NaN();
};

// Spectrogram: 257 columns of 1025 rows (row r of column c is bin r of that column).
using TmatriceSonagramme = std::array<std::array<float, 1025>, 257>;

// The factors of one transform, stage by stage: those of the stage of half-size moitie from
// entry moitie − 1 on (cos, sin); those of the radix-4 pass of half-sizes q and 2q (q = 4, 16,
// 64…) from entry 2(q − 4) on (passes), in the order its butterflies read them: for each
// block of 8 values of k (4 for q = 4), the rows cos, sin of W² (stage q), of W (stage 2q),
// and of W³; direct for a forward transform.
struct Tfacteurs {
    const double *cos, *sin, *passes;
    bool direct;
    int bloc; // Tfourier::PointsBlocPasses
};

class Tfourier
{
public:
    Tfourier();

    // --- tables and transform
    Tfenetre FenetreFFT = Tfenetre::rectangulaire; // window of forward spectra (program option)
    TVecteur CosFFT, SinFFT;                       // cos θi, sin θi, θi = ∓2π·i/N
    TVecteur FenetreCalculee;                      // window values w[0..N-1]
    TVecteurInt PermutationFFT;                    // bit-reversal permutation of 0..N-1
    int NbrePointsTables = 0;                      // N of the forward tables; 0 = to rebuild
    Tfenetre FenetreTables = Tfenetre::rectangulaire;
    double CorrectionFenetre = 1;                  // amplitude correction of the window
    double CorrectionZeros = 0;                    // amplitude correction of the last padding
    bool SignalComplete = false;                   // last signal padded (true) or resampled
    // The radix-4 passes go group by group, each group of this many points or fewer through
    // all of its passes while it stays in the first-level cache; any value gives the same bits.
    int PointsBlocPasses = 1024;

    void PrepareTablesFFT(int N);
    void PrepareTablesFFTInverse(int N);
    void FenetrePermute(TVecteur &x, TVecteur &re, TVecteur &im, int N);
    void PermuteInverse(TVecteur &re, TVecteur &im, int N);
    void TransformeeFFT(int N, TVecteur &re, TVecteur &im, bool normalise);
    // The forward spectrum of the real samples x[0..N-1], windowed in place as FenetrePermute
    // does: the values of FenetrePermute then TransformeeFFT(N, re, im, true) up to rounding,
    // through a transform of N/2 points. The tables must be prepared for N.
    void TransformeeReelle(TVecteur &x, TVecteur &re, TVecteur &im, int N);
    // The forward spectrum of the N real samples x, for any N ≥ 1, on the scale of
    // TransformeeFFT(N, re, im, true): re[0] the mean, re[k] + i·im[k] = (2/N)·Σ x[n]·e^(−2πikn/N)
    // for 1 ≤ k < N. No window is applied; re and im hold N values. It goes through the
    // transform of the power of two L ≥ 2N − 1, whose tables it leaves prepared.
    void TransformeeLongueurQuelconque(const double *x, int N, double *re, double *im);

    // --- spectra, inverse transform, envelope. mode 0: zero padding to the next power of two,
    // 1: the same doubled when nMax allows it, 2: linear resampling on the power of two below,
    // 3: the range is one period of the signal, transformed at its own length (M = N), so
    // that its lines lie at k/T, on the harmonics.

    // Amplitude spectrum of y[debut..fin] (abscissas t) into the buffers. Nothing is computed
    // (M = 0) when the range holds fewer than two samples.
    Tspectre CalculSpectre(int debut, int fin, int nMax, const TVecteur &t, const TVecteur &y,
                           const TtamponsSpectre &sortie, int mode);
    // Rectangular-window spectrum of the n samples y of the last spectrum zero-padded to M,
    // on the amplitude scale of that spectrum (for drawing its envelope).
    void SpectreRectangle(int n, int M, const TVecteur &y, TVecteur &freq, TVecteur &amp,
                          double T);
    // y[0..n-1] at the abscissas t from the M-point spectrum (re, im), the signal being taken
    // as periodic of period T from t[i0].
    void CalculFFTInverse(int n, int M, int i0, const TVecteur &t, TVecteur &y,
                          const TVecteur &re, double T, const TVecteur &im, int mode);
    // y[0..n-1] at the abscissas t from the N-point spectrum (re, im) on the one-sided scale of
    // TransformeeLongueurQuelconque, for any N, the signal being periodic of period T from t[0];
    // only bins 0..N/2 are read.
    void CalculFFTInverseLongueur(int n, int N, const TVecteur &t, TVecteur &y, const TVecteur &re,
                                  const TVecteur &im, double T);
    // env[0..n-1]: envelope (analytic signal of the band below fe/16) plus the mean.
    void CalculEnveloppe(int n, int M, const TVecteur &t, TVecteur &env, const TVecteur &re,
                         const TVecteur &im, double T);

    // --- spectrogram
    std::unique_ptr<TmatriceSonagramme> Sonagramme; // allocated by the first spectrogram
    int PasSon = 0;             // hop between columns, in samples
    double PasFreqSon = 100;    // frequency step between rows (Hz)
    double FreqSonMax = 11000;  // highest frequency shown (Hz), program option
    int NbreColSon = 0;         // number of columns computed (at most 256)

    // Spectrogram of x[0..n-1] sampled at fe (Hz, not the time step): one column every 30 ms.
    void CalculSonagramme(int n, const TVecteur &x, double fe);

    // Value i of the periodic window of N points (w[0] minimum, w[N/2] maximum).
    static double ValeurFenetre(Tfenetre fenetre, int i, int N);
    static double CorrectionDe(Tfenetre fenetre);

private:
    void PrepareTables(int N, double signe);
    void Fenetre(TVecteur &x, int N);
    void FenetreDepuis(const double *y, int n, double *x, int N);
    // TransformeeReelle of x windowed already (N >= 8, tables prepared for N).
    void TransformeeFenetree(const TVecteur &x, TVecteur &re, TVecteur &im, int N);
    TVecteur cosEtages_, sinEtages_;   // the twiddle factors stage by stage
    TVecteur facteursPasses_;          // the factors of each radix-4 pass
    TVecteur travailFFT_;              // the points of a real transform (TransformeeFenetree)
    bool directTables_ = true;         // the tables are those of a forward transform
    Tfacteurs Facteurs() const;
};

// The program's one Fourier object.
Tfourier &Fourier();

// phase[1..n-1] := the phase of each bin in the document's angle unit; phase[0] is left as is.
void CalculPhase(TVecteur &phase, const TVecteur &re, const TVecteur &im, int n);

// Index of the fundamental in an amplitude spectrum of n points.
int ChercheFondamental(int n, const TVecteur &amp);
// Index of the fundamental in the amplitude spectrum (n points) of a signal taken over whole
// periods: every line is a harmonic, the lowest ones included.
int RaieFondamentale(int n, const TVecteur &amp);
// Amplitude of the first peak of an amplitude spectrum of n points.
double PremierPic(int n, const TVecteur &amp);
