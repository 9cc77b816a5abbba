// The transform of a length that is no power of two: the samples of one period of a signal
// are transformed at their own count, so that the lines fall on its harmonics. The sum
// X[k] = Σ x[n]·e^(−2πikn/N) is written, with kn = (k² + n² − (k − n)²)/2, as a chirp times a
// circular convolution of chirps (Bluestein), which the power-of-two transform computes.
#include "numerics/fft.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Complex values as two arrays, as the rest of the unit keeps them.
struct TcomplexesChirp {
    std::vector<double> re, im;
    explicit TcomplexesChirp(std::size_t n) : re(n, 0.0), im(n, 0.0) {}
};

// e^(−iπ·m²/N) for m = 0..N−1; m² is reduced modulo 2N first, so that the angle keeps its
// precision for long periods.
TcomplexesChirp ChirpDeLongueur(int N)
{
    TcomplexesChirp c(static_cast<std::size_t>(N));
    const int64_t deuxN = 2 * static_cast<int64_t>(N);
    for (int64_t m = 0; m < N; ++m) {
        const double angle = -std::numbers::pi * static_cast<double>(m * m % deuxN) / N;
        c.re[static_cast<std::size_t>(m)] = std::cos(angle);
        c.im[static_cast<std::size_t>(m)] = std::sin(angle);
    }
    return c;
}

} // namespace

void Tfourier::TransformeeLongueurQuelconque(const double *x, int N, double *re, double *im)
{
    if (N < 1)
        return;
    const TcomplexesChirp chirp = ChirpDeLongueur(N);
    const std::size_t n = static_cast<std::size_t>(N);
    const int L = static_cast<int>(std::bit_ceil(2 * n - 1));
    // The convolution goes through the program's forward transform of L points: its inputs
    // are written in bit-reversed order, and the inverse is the conjugate of the forward
    // transform of the conjugate. Each TransformeeFFT halves its result.
    PrepareTablesFFT(L);
    const int32_t *const p = PermutationFFT.data();
    TVecteur ar(static_cast<std::size_t>(L), 0.0), ai(ar), br(ar), bi(ar);
    for (std::size_t m = 0; m < n; ++m) {
        ar[p[m]] = x[m] * chirp.re[m];
        ai[p[m]] = x[m] * chirp.im[m];
        // b holds the conjugate chirp at lags 0..N−1 and, wrapped, at lags −1..−(N−1).
        br[p[m]] = chirp.re[m];
        bi[p[m]] = -chirp.im[m];
        if (m > 0) {
            br[p[L - m]] = chirp.re[m];
            bi[p[L - m]] = -chirp.im[m];
        }
    }
    TransformeeFFT(L, ar, ai, false);
    TransformeeFFT(L, br, bi, false);
    // The conjugate of the product, put back in bit-reversed order for the third transform.
    for (int k = 0; k < L; ++k) {
        const double r = ar[k] * br[k] - ai[k] * bi[k];
        ai[k] = -(ar[k] * bi[k] + ai[k] * br[k]);
        ar[k] = r;
    }
    for (int k = 0; k < L; ++k)
        if (k < p[k]) {
            std::swap(ar[k], ar[p[k]]);
            std::swap(ai[k], ai[p[k]]);
        }
    TransformeeFFT(L, ar, ai, false);
    // The convolution is the conjugate of that over L, times 8 for the three halvings;
    // X[k] = chirp[k]·convolution[k], then the one-sided scale of the forward spectra.
    const double echelle = 8.0 / L; // a power of two: exact
    for (std::size_t k = 0; k < n; ++k) {
        const double cr = ar[k] * echelle, ci = -ai[k] * echelle;
        const double facteur = (k == 0 ? 1.0 : 2.0) / N;
        re[k] = facteur * (cr * chirp.re[k] - ci * chirp.im[k]);
        im[k] = facteur * (cr * chirp.im[k] + ci * chirp.re[k]);
    }
    im[0] = 0;
}
