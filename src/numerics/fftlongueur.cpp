// The transform of a length that is no power of two: the samples of one period of a signal
// are transformed at their own count, so that the lines fall on its harmonics. The sum
// X[k] = Σ x[n]·e^(−2πikn/N) is written, with kn = (k² + n² − (k − n)²)/2, as a chirp times a
// circular convolution of chirps (Bluestein), which power-of-two transforms compute.
#include "numerics/fft.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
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

// In-place radix-2 transform of L points (L a power of two), unscaled; signe −1 forward,
// +1 backward. The factors e^(signe·2πij/L) are computed directly, not by recurrence.
void TransformeeChirpP2(TcomplexesChirp &z, int signe)
{
    const std::size_t L = z.re.size();
    for (std::size_t i = 1, j = 0; i < L; ++i) {
        std::size_t bit = L >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) {
            std::swap(z.re[i], z.re[j]);
            std::swap(z.im[i], z.im[j]);
        }
    }
    std::vector<double> c(L / 2), s(L / 2);
    for (std::size_t j = 0; j < L / 2; ++j) {
        const double angle = signe * 2 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(L);
        c[j] = std::cos(angle);
        s[j] = std::sin(angle);
    }
    for (std::size_t longueur = 2; longueur <= L; longueur *= 2) {
        const std::size_t moitie = longueur / 2, pas = L / longueur;
        for (std::size_t g = 0; g < L; g += longueur)
            for (std::size_t k = 0; k < moitie; ++k) {
                const std::size_t a = g + k, b = a + moitie;
                const double wr = c[k * pas], wi = s[k * pas];
                const double tr = z.re[b] * wr - z.im[b] * wi;
                const double ti = z.im[b] * wr + z.re[b] * wi;
                z.re[b] = z.re[a] - tr;
                z.im[b] = z.im[a] - ti;
                z.re[a] += tr;
                z.im[a] += ti;
            }
    }
}

} // namespace

void TransformeeLongueurQuelconque(const double *x, int N, double *re, double *im)
{
    if (N < 1)
        return;
    const TcomplexesChirp chirp = ChirpDeLongueur(N);
    const std::size_t n = static_cast<std::size_t>(N);
    const std::size_t L = std::bit_ceil(2 * n - 1);
    TcomplexesChirp a(L), b(L);
    for (std::size_t m = 0; m < n; ++m) {
        a.re[m] = x[m] * chirp.re[m];
        a.im[m] = x[m] * chirp.im[m];
        // b holds the conjugate chirp at lags 0..N−1 and, wrapped, at lags −1..−(N−1).
        b.re[m] = chirp.re[m];
        b.im[m] = -chirp.im[m];
        if (m > 0) {
            b.re[L - m] = chirp.re[m];
            b.im[L - m] = -chirp.im[m];
        }
    }
    TransformeeChirpP2(a, -1);
    TransformeeChirpP2(b, -1);
    for (std::size_t k = 0; k < L; ++k) {
        const double r = a.re[k] * b.re[k] - a.im[k] * b.im[k];
        a.im[k] = a.re[k] * b.im[k] + a.im[k] * b.re[k];
        a.re[k] = r;
    }
    TransformeeChirpP2(a, +1);
    // X[k] = chirp[k]·convolution[k]/L; then the one-sided scale of the forward spectra.
    for (std::size_t k = 0; k < n; ++k) {
        const double cr = a.re[k] / static_cast<double>(L), ci = a.im[k] / static_cast<double>(L);
        const double facteur = (k == 0 ? 1.0 : 2.0) / N;
        re[k] = facteur * (cr * chirp.re[k] - ci * chirp.im[k]);
        im[k] = facteur * (cr * chirp.im[k] + ci * chirp.re[k]);
    }
    im[0] = 0;
}
