// Spectra of a curve, refinement of their peaks, inverse transform onto the curve's own
// abscissas and envelope by the analytic signal.
#include "numerics/entiers.h"
#include "numerics/fft.h"
#include "numerics/fmath.h"
#include "numerics/lissage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr double pi = std::numbers::pi;

// Below this the window has wiped the sample out: dividing by it would only blow up noise.
constexpr double FenetreNegligeable = 1e-3;

double Sinc(double v)
{
    return v == 0 ? 1 : std::sin(v) / v;
}


// A copy of the first M values of v, zeros beyond its end.
TVecteur CopieM(const TVecteur &v, int M)
{
    TVecteur c(static_cast<size_t>(M), 0.0);
    std::copy_n(v.begin(), std::min<size_t>(v.size(), c.size()), c.begin());
    return c;
}

// Peaks of a rectangular-window spectrum refined one by one: each peak's true frequency,
// amplitude and phase come from the ratio of its two highest bins (the sinc shape of the
// window); its leakage is removed from the bins of its lobe. T becomes the period that puts
// the strongest line exactly on its bin.
void AjustePics(TVecteur &freq, TVecteur &amp, TVecteur &re, TVecteur &im, int M, double &T)
{
    const int L = M / 2 - 2;
    if (L < 2)
        return;
    const double df = freq[1];
    int i = 0;
    while (i < L && !(amp[i + 1] > amp[i]))
        ++i;
    double seuil = 0;
    for (int q = i; q <= L; ++q)
        seuil = std::max(seuil, amp[q]);
    seuil /= 50;
    int meilleur = i;
    double ampMeilleur = 0;
    for (int k = std::max(i, 1); k <= L; ++k) {
        if (!(amp[k] > amp[k + 1] && amp[k] > seuil))
            continue;
        const bool gauche = amp[k - 1] > amp[k + 1];
        const double aj = gauche ? amp[k - 1] : amp[k + 1];
        const double c = aj / (amp[k] + aj);
        const double g = amp[k] / Sinc(pi * c);
        const double phi = std::atan2(im[k], re[k]);
        const double m = gauche ? k - c : k + c;
        const double psi = gauche ? phi + pi * c : phi - pi * c;

        int l = k - 1; // feet of the lobe; bin 0 (the mean) is never part of it
        while (l > 2 && !(amp[l - 1] > amp[l]))
            --l;
        l = std::max(l, 1);
        int r = k + 1;
        while (!(amp[r + 1] > amp[r]) && r + 1 < L)
            ++r;

        for (int q = l; q <= r; ++q) {
            const double u = (m - q) * pi;
            const double A = g * Sinc(u);
            re[q] -= std::cos(psi + u) * A;
            im[q] -= std::sin(psi + u) * A;
            amp[q] = std::sqrt(re[q] * re[q] + im[q] * im[q]);
            freq[q] = (q + m - k) * df;
            if (amp[q] > ampMeilleur) {
                ampMeilleur = amp[q];
                meilleur = q;
            }
        }
        amp[k] = g;
        re[k] = g * std::cos(psi);
        im[k] = g * std::sin(psi);
        freq[k] = m * df;
        if (g > ampMeilleur) {
            ampMeilleur = g;
            meilleur = k;
        }
        k = r; // resumes after the right foot
    }
    if (meilleur > 0 && freq[meilleur] > 0 && std::isfinite(freq[meilleur]))
        T = meilleur / freq[meilleur];
}

// Value at abscissa d (from the origin) of the M-point signal v of step s, periodic.
double Interpole(const TVecteur &v, int M, double s, double d)
{
    const auto g = VersEntier<int64_t>(std::floor(d / s));
    if (!g)
        return std::nan("");
    const double f = d - static_cast<double>(*g) * s;
    const int64_t h = ((*g % M) + M) % M;
    const int64_t h1 = (h + 1) % M;
    return v[h] + (v[h1] - v[h]) * f / s;
}

// freq[i] = i / T and amp[i] = |re[i] + i·im[i]| for i < n, four at a time where the processor
// allows it (the same correctly rounded square roots and quotients). The divisions and square
// roots share one unit of the processor, which sets the pace: an even i takes 2·freq[i/2],
// the same bits as i / T (a product by 2 is exact) as long as the quotients are not subnormal,
// which |T| < 1e300 ensures; half the divisions.
void Amplitudes(const double *__restrict re, const double *__restrict im, int n, double T, double *__restrict freq,
                double *__restrict amp)
{
    const bool parDoublement = std::abs(T) < 1e300;
    int i = 0;
#if defined(__SSE2__)
    const __m128d t = _mm_set1_pd(T);
    for (; i < n && i < 4; ++i) {
        freq[i] = i / T;
        amp[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
    }
    __m128d impairs = _mm_set_pd(7, 5);
    const __m128d deux = _mm_set1_pd(2), quatre = _mm_set1_pd(4);
    for (; parDoublement && i + 3 < n; i += 4) {
        for (int j = i; j < i + 4; j += 2) {
            const __m128d r = _mm_loadu_pd(re + j), m = _mm_loadu_pd(im + j);
            _mm_storeu_pd(amp + j, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(r, r), _mm_mul_pd(m, m))));
        }
        const __m128d pairs = _mm_mul_pd(deux, _mm_loadu_pd(freq + i / 2)), q = _mm_div_pd(impairs, t);
        _mm_storeu_pd(freq + i, _mm_unpacklo_pd(pairs, q));
        _mm_storeu_pd(freq + i + 2, _mm_unpackhi_pd(pairs, q));
        impairs = _mm_add_pd(impairs, quatre);
    }
#endif
    for (; i < n; ++i) {
        freq[i] = parDoublement && i % 2 == 0 && i >= 4 ? 2 * freq[i / 2] : i / T;
        amp[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
    }
}

} // namespace

Tspectre Tfourier::CalculSpectre(int debut, int fin, int nMax, const TVecteur &t,
                                 const TVecteur &y, const TtamponsSpectre &sortie, int mode)
{
    Tspectre r;
    const int64_t taille = static_cast<int64_t>(std::min(t.size(), y.size()));
    if (debut < 0 || fin >= taille || fin - debut < 1)
        return r;
    TVecteur &tOut = sortie.tOut, &yOut = sortie.yOut, &re = sortie.re, &im = sortie.im;
    const int N = fin - debut + 1;
    double T = (t[fin] - t[debut]) * N / (N - 1);
    int M = 0;
    if (mode == 2) {
        const int m = static_cast<int>(PuissanceDeDeuxInf(N));
        if (!ReechantillonneLineaire(t, y, debut, fin, m, tOut, yOut)) {
            r.T = T;
            return r;
        }
        M = m;
        T = (t[fin] - t[debut]) * M / (M - 1); // the duration of the M resampled samples
        SignalComplete = false;
        CorrectionZeros = 1;
    } else {
        // One period (mode 3) keeps its own count, so that its lines fall on the harmonics.
        M = mode == 3 ? N : static_cast<int>(PuissanceDeDeuxSup(N));
        if (mode == 1 && nMax >= 2 * M)
            M *= 2;
        T = M * (T / N);
        Allonge(tOut, M);
        Allonge(yOut, M);
        std::copy_n(t.begin() + debut, N, tOut.begin());
        for (int i = N; i < M; ++i)
            tOut[i] = tOut[0] + i * T / M;
        SignalComplete = true;
    }
    if (!std::has_single_bit(static_cast<unsigned>(M))) {
        // A period of another count: its window is computed at that count (the tables hold
        // powers of two only), with its amplitude correction.
        CorrectionFenetre = CorrectionDe(FenetreFFT);
        for (int i = 0; i < N; ++i)
            yOut[i] = y[debut + i] * ValeurFenetre(FenetreFFT, i, N) * CorrectionFenetre;
        Allonge(re, M);
        Allonge(im, M);
        TransformeeLongueurQuelconque(yOut.data(), N, re.data(), im.data());
    } else {
        PrepareTablesFFT(M);
        if (mode != 2 && M >= 8 && M == NbrePointsTables) {
            // The samples windowed on their way in: one pass less over them.
            FenetreDepuis(y.data() + debut, N, yOut.data(), M);
            TransformeeFenetree(yOut, re, im, M);
        } else {
            if (mode != 2) {
                std::copy_n(y.begin() + debut, N, yOut.begin());
                std::fill(yOut.begin() + N, yOut.begin() + M, 0.0);
            }
            TransformeeReelle(yOut, re, im, M);
        }
    }
    if (SignalComplete) {
        // The zeros lower the amplitudes by N/M. Both halves are corrected, so that the
        // spectrum stays that of a real signal and transforms back to the samples.
        CorrectionZeros = static_cast<double>(M) / N;
        if (CorrectionZeros != 1) // a power-of-two range has no zeros added
            for (int i = 0; i < M; ++i) {
                re[i] *= CorrectionZeros;
                im[i] *= CorrectionZeros;
            }
    }
    TVecteur &freq = sortie.freq, &amp = sortie.amp;
    Allonge(amp, M / 2 + 1);
    Allonge(freq, M / 2 + 1);
    Amplitudes(re.data(), im.data(), M / 2 + 1, T, freq.data(), amp.data());
    if (FenetreFFT == Tfenetre::rectangleAjuste)
        AjustePics(freq, amp, re, im, M, T);
    r.M = M;
    r.T = T;
    return r;
}

void Tfourier::SpectreRectangle(int n, int M, const TVecteur &y, TVecteur &freq, TVecteur &amp,
                                double T)
{
    if (M < 2 || n < 1)
        return;
    TVecteur x = CopieM(y, M);
    TVecteur re, im;
    const Tfenetre fenetre = FenetreFFT;
    FenetreFFT = Tfenetre::rectangulaire;
    PrepareTablesFFT(M);
    TransformeeReelle(x, re, im, M);
    FenetreFFT = fenetre;
    Allonge(freq, M / 2 + 1);
    Allonge(amp, M / 2 + 1);
    const double echelle = static_cast<double>(M) / n * CorrectionZeros;
    for (int i = 0; i <= M / 2; ++i) {
        freq[i] = i * static_cast<double>(n) / (M * T);
        amp[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]) * echelle;
    }
}

void Tfourier::CalculFFTInverse(int n, int M, int i0, const TVecteur &t, TVecteur &y,
                                const TVecteur &re, double T, const TVecteur &im, int mode)
{
    n = std::min(n, static_cast<int>(t.size()));
    if (M < 2 || n < 1 || i0 < 0 || i0 >= static_cast<int>(t.size()))
        return;
    TVecteur r = CopieM(re, M), m = CopieM(im, M);
    PrepareTablesFFTInverse(M);
    PermuteInverse(r, m, M);
    TransformeeFFT(M, r, m, false);
    SignalComplete = mode != 2;
    if (SignalComplete) {
        CorrectionZeros = static_cast<double>(n) / M;
        for (double &v : r)
            v *= CorrectionZeros;
    }
    if (FenetreFFT != Tfenetre::rectangulaire && FenetreFFT != Tfenetre::rectangleAjuste) {
        // Undoes the forward window, built here for this length, except where it is so
        // small that the sample is lost.
        const double correction = CorrectionDe(FenetreFFT);
        for (int i = 0; i < M; ++i) {
            const double w = ValeurFenetre(FenetreFFT, i, M);
            if (std::abs(w) >= FenetreNegligeable)
                r[i] /= w * correction;
        }
    }
    Allonge(y, n);
    const double s = T / M;
    for (int p = 0; p < n; ++p)
        y[p] = Interpole(r, M, s, t[p] - t[i0]);
}

void Tfourier::CalculFFTInverseLongueur(int n, int N, const TVecteur &t, TVecteur &y, const TVecteur &re,
                                        const TVecteur &im, double T)
{
    n = std::min(n, static_cast<int>(t.size()));
    const int demi = std::min({N / 2, static_cast<int>(re.size()) - 1, static_cast<int>(im.size()) - 1});
    if (N < 1 || n < 1 || demi < 0)
        return;
    // x[r] = Σ re[k]·cos(2πkr/N) − im[k]·sin(2πkr/N) over k ≤ N/2 is the real part of the
    // transform of the re bins plus the imaginary part of that of the im bins. The line at
    // N/2 of an even count is counted twice by the one-sided scale.
    const std::size_t taille = static_cast<std::size_t>(N);
    TVecteur a(taille, 0.0), b(taille, 0.0);
    for (int k = 0; k <= demi; ++k) {
        const double moitie = 2 * k == N && k > 0 ? 0.5 : 1;
        a[k] = re[k] * moitie;
        b[k] = im[k] * moitie;
    }
    TVecteur ar(taille), ai(taille), br(taille), bi(taille);
    TransformeeLongueurQuelconque(a.data(), N, ar.data(), ai.data());
    TransformeeLongueurQuelconque(b.data(), N, br.data(), bi.data());
    TVecteur x(taille);
    for (std::size_t r = 0; r < taille; ++r) // undoes the one-sided scale of the transform
        x[r] = (ar[r] + bi[r]) * (r == 0 ? N : N / 2.0);
    Allonge(y, n);
    const double s = T / N;
    for (int p = 0; p < n; ++p)
        y[p] = Interpole(x, N, s, t[p] - t[0]);
}

void Tfourier::CalculEnveloppe(int n, int M, const TVecteur &t, TVecteur &env, const TVecteur &re,
                               const TVecteur &im, double T)
{
    n = std::min(n, static_cast<int>(t.size()));
    if (M < 2 || n < 1)
        return;
    TVecteur r = CopieM(re, M), m = CopieM(im, M);
    const double moyenne = r[0];
    // Analytic signal of the band below one sixteenth of the sampling rate.
    for (int k = 1; k < M / 16; ++k) {
        r[k] *= 2;
        m[k] *= 2;
    }
    for (int k = std::max(M / 16, 1); k < M; ++k)
        r[k] = m[k] = 0;
    r[0] = m[0] = 0;
    PrepareTablesFFTInverse(M);
    PermuteInverse(r, m, M);
    TransformeeFFT(M, r, m, false);
    if (SignalComplete) {
        CorrectionZeros = static_cast<double>(n) / M;
        for (int i = 0; i < M; ++i) {
            r[i] *= CorrectionZeros;
            m[i] *= CorrectionZeros;
        }
    }
    Allonge(env, n);
    const double s = T / M;
    for (int p = 0; p < n; ++p) {
        const double d = t[p] - t[0];
        env[p] = std::hypot(Interpole(r, M, s, d), Interpole(m, M, s, d)) + moyenne;
    }
}

void CalculPhase(TVecteur &phase, const TVecteur &re, const TVecteur &im, int n)
{
    Allonge(phase, n);
    n = std::min({n, static_cast<int>(re.size()), static_cast<int>(im.size())});
    for (int i = 1; i < n; ++i)
        phase[i] = ArcTangente2(im[i], re[i]);
}
