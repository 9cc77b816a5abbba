#include "numerics/fft.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace {

// Lengthens a table to n values; tables never shrink, so alternating lengths cost nothing.
template <typename T> void Allonge(std::vector<T> &v, int n)
{
    if (v.size() < static_cast<size_t>(n))
        v.resize(static_cast<size_t>(n));
}

// Every length is a power of two; anything else leaves the arrays as they are.
bool LongueurValide(int N)
{
    return N > 0 && std::has_single_bit(static_cast<unsigned>(N));
}

// Number of stages of a transform of N points (N a power of two).
int NbreEtages(int N)
{
    return std::countr_zero(static_cast<unsigned>(N));
}

// Fifth coefficient of the common five-term flat-top window; with the four others below
// the window is about 0.001 at its ends and 1.0003 at its centre.
constexpr double c4FlatTop = 0.006947368;

// The butterflies of one group: the halves a and b never overlap, which lets them vectorise.
void Papillons(double *__restrict ra, double *__restrict ma, double *__restrict rb,
               double *__restrict mb, const double *__restrict c, const double *__restrict s,
               int moitie)
{
    for (int k = 0; k < moitie; ++k) {
        const double tr = rb[k] * c[k] - mb[k] * s[k];
        const double ti = mb[k] * c[k] + rb[k] * s[k];
        rb[k] = ra[k] - tr;
        mb[k] = ma[k] - ti;
        ra[k] += tr;
        ma[k] += ti;
    }
}

} // namespace

Tfourier &Fourier()
{
    static Tfourier fourier;
    return fourier;
}

Tfourier::Tfourier()
    : CosFFT(1024), SinFFT(1024), FenetreCalculee(1024), PermutationFFT(1024)
{
}

double Tfourier::ValeurFenetre(Tfenetre fenetre, int i, int N)
{
    const double theta = 2 * std::numbers::pi * i / N; // the sign of θ does not matter here
    switch (fenetre) {
    case Tfenetre::Hamming:
        return 0.54 - 0.46 * std::cos(theta);
    case Tfenetre::FlatTop:
        return 0.2156 - 0.416 * std::cos(theta) + 0.2781 * std::cos(2 * theta)
               - 0.0836 * std::cos(3 * theta) + c4FlatTop * std::cos(4 * theta);
    case Tfenetre::Blackman:
        return 0.42 - 0.5 * std::cos(theta) + 0.08 * std::cos(2 * theta);
    case Tfenetre::rectangulaire:
    case Tfenetre::rectangleAjuste:
        break;
    }
    return 1;
}

// The inverse of the window's mean, so that a sine keeps its amplitude in the spectrum.
double Tfourier::CorrectionDe(Tfenetre fenetre)
{
    switch (fenetre) {
    case Tfenetre::Hamming:
        return 1.852;
    case Tfenetre::FlatTop:
        return 4.638;
    case Tfenetre::Blackman:
        return 2.381;
    case Tfenetre::rectangulaire:
    case Tfenetre::rectangleAjuste:
        break;
    }
    return 1;
}

// Twiddle factors for θi = signe·2π·i/N and the bit-reversal permutation.
void Tfourier::PrepareTables(int N, double signe)
{
    Allonge(CosFFT, N);
    Allonge(SinFFT, N);
    Allonge(FenetreCalculee, N);
    Allonge(PermutationFFT, N);
    for (int i = 0; i < N; ++i) {
        const double theta = signe * 2 * std::numbers::pi * i / N;
        CosFFT[i] = std::cos(theta);
        SinFFT[i] = std::sin(theta);
    }
    Allonge(cosEtages_, N);
    Allonge(sinEtages_, N);
    for (int moitie = 1; moitie < N; moitie *= 2)
        for (int k = 0; k < moitie; ++k) {
            cosEtages_[moitie - 1 + k] = CosFFT[k * (N / (2 * moitie))];
            sinEtages_[moitie - 1 + k] = SinFFT[k * (N / (2 * moitie))];
        }
    const int n = NbreEtages(N);
    for (int i = 0; i < N; ++i) {
        unsigned r = 0;
        for (int b = 0; b < n; ++b)
            r |= ((static_cast<unsigned>(i) >> b) & 1u) << (n - 1 - b);
        PermutationFFT[i] = static_cast<int>(r);
    }
}

void Tfourier::PrepareTablesFFT(int N)
{
    if (!LongueurValide(N) || (N == NbrePointsTables && FenetreFFT == FenetreTables))
        return;
    PrepareTables(N, -1);
    for (int i = 0; i < N; ++i)
        FenetreCalculee[i] = ValeurFenetre(FenetreFFT, i, N);
    NbrePointsTables = N;
    FenetreTables = FenetreFFT;
}

void Tfourier::PrepareTablesFFTInverse(int N)
{
    if (!LongueurValide(N))
        return;
    PrepareTables(N, +1);
    NbrePointsTables = 0; // the next forward request rebuilds its tables
}

void Tfourier::FenetrePermute(TVecteur &x, TVecteur &re, TVecteur &im, int N)
{
    if (!LongueurValide(N) || PermutationFFT.size() < static_cast<size_t>(N))
        return;
    Allonge(x, N);
    Allonge(re, N);
    Allonge(im, N);
    for (int i = 0; i < N; ++i) {
        x[i] *= FenetreCalculee[i];
        re[PermutationFFT[i]] = x[i];
        im[i] = 0;
    }
    CorrectionFenetre = CorrectionDe(FenetreTables);
    if (CorrectionFenetre != 1)
        for (int i = 0; i < N; ++i) {
            re[i] *= CorrectionFenetre;
            x[i] *= CorrectionFenetre;
        }
}

void Tfourier::PermuteInverse(TVecteur &re, TVecteur &im, int N)
{
    if (!LongueurValide(N) || PermutationFFT.size() < static_cast<size_t>(N))
        return;
    Allonge(re, N);
    Allonge(im, N);
    const TVecteur r(re.begin(), re.begin() + N), m(im.begin(), im.begin() + N);
    re[0] = 2 * r[0];
    im[0] = 2 * m[0];
    for (int i = 1; i < N; ++i) {
        re[PermutationFFT[i]] = r[i];
        im[PermutationFFT[i]] = m[i];
    }
}

// Decimation in time on bit-reversed input: stage after stage, groups of 2·moitie points
// are combined by butterflies whose twiddle factor k is entry k·N/(2·moitie) of the tables.
void Tfourier::TransformeeFFT(int N, TVecteur &re, TVecteur &im, bool normalise)
{
    if (!LongueurValide(N) || cosEtages_.size() < static_cast<size_t>(N))
        return;
    Allonge(re, N);
    Allonge(im, N);
    double *const r = re.data();
    double *const m = im.data();
    // First stage: pairs, twiddle factor 1.
    for (int a = 0; a + 1 < N; a += 2) {
        const double tr = r[a + 1], ti = m[a + 1];
        r[a + 1] = r[a] - tr;
        m[a + 1] = m[a] - ti;
        r[a] += tr;
        m[a] += ti;
    }
    // Later stages: the twiddle factors of a stage of half-size moitie are entries k·h of the
    // tables, copied contiguously (at offset moitie − 1) when the tables were built.
    for (int moitie = 2; moitie < N; moitie *= 2) {
        const double *const c = cosEtages_.data() + (moitie - 1);
        const double *const s = sinEtages_.data() + (moitie - 1);
        for (int g = 0; g < N; g += 2 * moitie) {
            Papillons(r + g, m + g, r + g + moitie, m + g + moitie, c, s, moitie);
        }
    }
    // Forward: one-sided amplitudes (a sine of amplitude A gives A at its bin, the constant
    // part stays at index 0). Inverse: halves, matching the doubling of index 0.
    double facteur = 0.5;
    if (normalise) {
        r[0] /= 2;
        facteur = 2.0 / N;
    }
    for (int i = 0; i < N; ++i) {
        r[i] *= facteur;
        m[i] *= facteur;
    }
}
