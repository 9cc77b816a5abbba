#include "numerics/fft.h"

#include "numerics/versions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace {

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

// The butterflies are compiled for each version of numerics/versions.h, with the same bits.
// The quarters of a group never overlap: no dependence between the iterations of k.
#if defined(__clang__)
#define SANS_DEPENDANCE _Pragma("clang loop vectorize(assume_safety)")
#elif defined(__GNUC__)
#define SANS_DEPENDANCE _Pragma("GCC ivdep")
#else
#define SANS_DEPENDANCE
#endif

// The butterflies of one group: the halves a and b never overlap, which lets them vectorise.
template <Tversion>
MESURIEL_TOUJOURS_EN_LIGNE
void PapillonsCorps(double *__restrict ra, double *__restrict ma, double *__restrict rb,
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

VERSIONS_NOYAU(void, Papillons, (double *__restrict ra, double *__restrict ma, double *__restrict rb,
                double *__restrict mb, const double *__restrict c, const double *__restrict s, int moitie),
               (ra, ma, rb, mb, c, s, moitie))

// Two stages at once on groups of 4q points (quarters a, b, c, d) as one radix-4 butterfly:
// with W = w2[k] the factor of the stage of half-size 2q, the two stages give
// a + bW² ± (cW + dW³) and a − bW² ± j(cW − dW³), j = W^q = ∓i (forward, inverse), w1 = W²
// being the factor of the stage of half-size q and w3 = W³. Three products by a factor per
// four points instead of four, in one pass over the data.
// The factors come as one stream, by blocks of `bloc` values of k: w1 (cos, sin), w2, w3, each
// a row of `bloc` (see Tfacteurs). Six tables read side by side, a multiple of 4 KiB apart like
// the quarters, shared the quarters' sets of the first-level cache and evicted them: a pass of
// large q took up to 2.5 times as long per point as one of small q.
template <bool direct>
MESURIEL_TOUJOURS_EN_LIGNE
void RadixQuatreBlocs(double *__restrict r, double *__restrict m, int n, int q, const double *__restrict w,
                      int bloc)
{
    for (int g = 0; g < n; g += 4 * q) {
        double *const ra = r + g, *const ma = m + g;
        double *const rb = ra + q, *const mb = ma + q;
        double *const rc = rb + q, *const mc = mb + q;
        double *const rd = rc + q, *const md = mc + q;
        for (int k0 = 0; k0 < q; k0 += bloc) {
            const double *const c1 = w + 6 * k0, *const s1 = c1 + bloc, *const c2 = s1 + bloc;
            const double *const s2 = c2 + bloc, *const c3 = s2 + bloc, *const s3 = c3 + bloc;
            SANS_DEPENDANCE
            for (int j = 0; j < bloc; ++j) {
                const int k = k0 + j;
                const double br = rb[k] * c1[j] - mb[k] * s1[j], bi = mb[k] * c1[j] + rb[k] * s1[j];
                const double cr = rc[k] * c2[j] - mc[k] * s2[j], ci = mc[k] * c2[j] + rc[k] * s2[j];
                const double dr = rd[k] * c3[j] - md[k] * s3[j], di = md[k] * c3[j] + rd[k] * s3[j];
                const double sr = ra[k] + br, si = ma[k] + bi, tr = ra[k] - br, ti = ma[k] - bi;
                const double ur = cr + dr, ui = ci + di;
                // j·(c − d): (ci − di, dr − cr) forward, (di − ci, cr − dr) inverse.
                const double vr = direct ? ci - di : di - ci, vi = direct ? dr - cr : cr - dr;
                ra[k] = sr + ur;
                ma[k] = si + ui;
                rc[k] = sr - ur;
                mc[k] = si - ui;
                rb[k] = tr + vr;
                mb[k] = ti + vi;
                rd[k] = tr - vr;
                md[k] = ti - vi;
            }
        }
    }
}

// Blocks of 8 values of k, of 4 for the pass of q = 4 (see Tfacteurs).
template <bool direct>
MESURIEL_TOUJOURS_EN_LIGNE
void RadixQuatre(double *__restrict r, double *__restrict m, int n, int q, const double *__restrict w)
{
    if (q >= 8)
        RadixQuatreBlocs<direct>(r, m, n, q, w, 8);
    else
        RadixQuatreBlocs<direct>(r, m, n, q, w, q);
}

template <Tversion>
MESURIEL_TOUJOURS_EN_LIGNE
void RadixQuatreDirectCorps(double *__restrict r, double *__restrict m, int n, int q, const double *__restrict w)
{
    RadixQuatre<true>(r, m, n, q, w);
}

template <Tversion>
MESURIEL_TOUJOURS_EN_LIGNE
void RadixQuatreInverseCorps(double *__restrict r, double *__restrict m, int n, int q, const double *__restrict w)
{
    RadixQuatre<false>(r, m, n, q, w);
}

VERSIONS_NOYAU(void, RadixQuatreDirect, (double *__restrict r, double *__restrict m, int n, int q,
                const double *__restrict w), (r, m, n, q, w))

VERSIONS_NOYAU(void, RadixQuatreInverse, (double *__restrict r, double *__restrict m, int n, int q,
                const double *__restrict w), (r, m, n, q, w))


// The first two stages on groups of four points: factor 1 for the first, then the factors
// (c[0], s[0]) and (c[1], s[1]) of the stage of half-size 2.
template <Tversion>
MESURIEL_TOUJOURS_EN_LIGNE
void DeuxPremiersEtagesCorps(double *__restrict r, double *__restrict m, int n, const double *c,
                             const double *s)
{
    for (int g = 0; g + 3 < n; g += 4) {
        const double ar = r[g] + r[g + 1], ai = m[g] + m[g + 1];
        const double br = r[g] - r[g + 1], bi = m[g] - m[g + 1];
        const double cr = r[g + 2] + r[g + 3], ci = m[g + 2] + m[g + 3];
        const double dr = r[g + 2] - r[g + 3], di = m[g + 2] - m[g + 3];
        double tr = cr * c[0] - ci * s[0], ti = ci * c[0] + cr * s[0];
        r[g] = ar + tr;
        m[g] = ai + ti;
        r[g + 2] = ar - tr;
        m[g + 2] = ai - ti;
        tr = dr * c[1] - di * s[1];
        ti = di * c[1] + dr * s[1];
        r[g + 1] = br + tr;
        m[g + 1] = bi + ti;
        r[g + 3] = br - tr;
        m[g + 3] = bi - ti;
    }
}

VERSIONS_NOYAU(void, DeuxPremiersEtages, (double *__restrict r, double *__restrict m, int n, const double *c,
                const double *s),
               (r, m, n, c, s))

// One radix-4 pass, half-sizes q and 2q, over the groups of the n points at r, m.
void PasseRadixQuatre(double *r, double *m, int n, int q, const Tfacteurs &f)
{
    const double *const w = f.passes + 2 * (q - 4);
    if (f.direct)
        RadixQuatreDirect(r, m, n, q, w);
    else
        RadixQuatreInverse(r, m, n, q, w);
}

// The radix-4 passes of a group of `taille` points, a power of four: the passes of each of
// its quarters first, then its own pass, so that a group goes through its passes while it is
// in the cache rather than each pass going over the whole transform. Groups of at most
// f.bloc points go through their passes one after the other. A butterfly only reads what
// the passes before it wrote in its own group: these are the butterflies of the passes taken
// one after the other over the whole transform, in another order, with the same bits.
void PassesGroupe(double *r, double *m, int taille, const Tfacteurs &f)
{
    if (taille <= 16 || taille <= f.bloc) {
        for (int q = 4; 4 * q <= taille; q *= 4)
            PasseRadixQuatre(r, m, taille, q, f);
        return;
    }
    const int quart = taille / 4;
    for (int i = 0; i < 4; ++i)
        PassesGroupe(r + i * quart, m + i * quart, quart, f);
    // q = quart, reached from 4 as above: the compiler then knows q to be a multiple of 4,
    // and compiles the passes' kernels as it did when every q came from such a loop (the
    // block of q = 4 one AVX2 vector; with q = taille / 4 it added loops for q = 5 to 7).
    int q = 4;
    while (4 * q < taille)
        q *= 4;
    PasseRadixQuatre(r, m, taille, q, f);
}

// The stages from half-size 4 on, by pairs, the last one alone when their number is odd.
void EtagesSuivants(double *r, double *m, int n, const Tfacteurs &f)
{
    if (std::countr_zero(static_cast<unsigned>(n)) % 2 == 0) {
        PassesGroupe(r, m, n, f);
        return;
    }
    const int q = n / 2; // two halves, then the stage of half-size n/2
    PassesGroupe(r, m, q, f);
    PassesGroupe(r + q, m + q, q, f);
    Papillons(r, m, r + q, m + q, f.cos + q - 1, f.sin + q - 1, q);
}

// Decimation in time on bit-reversed input of n points, unscaled: stage after stage, groups
// of 2·moitie points are combined by butterflies with the factors f. Stages go by pairs.
void Transforme(double *r, double *m, int n, const Tfacteurs &f)
{
    if (n < 2)
        return;
    if (n == 2) {
        const double tr = r[1], ti = m[1];
        r[1] = r[0] - tr;
        m[1] = m[0] - ti;
        r[0] += tr;
        m[0] += ti;
        return;
    }
    DeuxPremiersEtages(r, m, n, f.cos + 1, f.sin + 1);
    EtagesSuivants(r, m, n, f);
}

// The first two stages of the group of four points at position j of the gather: z[p0],
// z[p0 + n/2], z[p0 + n/4], z[p0 + 3n/4] with their exact factors 1 and -i.
[[gnu::always_inline]] inline void GroupeDeQuatre(const double *z0, int h, int u, double *__restrict r,
                                                  double *__restrict m, int j)
{
    const double *const z1 = z0 + 2 * h, *const z2 = z0 + 2 * u, *const z3 = z0 + 2 * (h + u);
    const double ar = z0[0] + z1[0], ai = z0[1] + z1[1], br = z0[0] - z1[0], bi = z0[1] - z1[1];
    const double cr = z2[0] + z3[0], ci = z2[1] + z3[1], dr = z2[0] - z3[0], di = z2[1] - z3[1];
    r[j] = ar + cr;
    m[j] = ai + ci;
    r[j + 2] = ar - cr;
    m[j + 2] = ai - ci;
    r[j + 1] = br + di;
    m[j + 1] = bi - dr;
    r[j + 3] = br - di;
    m[j + 3] = bi + dr;
}

// v reversed on its `bits` low bits.
unsigned Renverse(unsigned v, int bits)
{
    unsigned r = 0;
    for (int b = 0; b < bits; ++b)
        r |= ((v >> b) & 1u) << (bits - 1 - b);
    return r;
}

// The N/2 complex points z[p] = x[2p] + i·x[2p+1] in bit-reversed order (p of position j is
// entry 2j of the N-point reversal table) through the first two stages of a forward transform,
// with their exact factors 1 and −i. Positions 4g..4g+3 hold p0, p0 + n/2, p0 + n/4, p0 + 3n/4.
// Groups go by tiles: the group number J = (A, B, C), A and C of t bits each, reads from
// rev(J) = (rev C, rev B, rev A), so that for one B the 2^t values of A read neighbouring
// points and those of C write neighbouring groups, and a tile's lines are used up while in
// the cache (in the order of J, each line of x came back once per point it holds). B goes in
// the order of rev B, so that x is read in order, which the processor sees coming; the writes,
// scattered then, go through a small buffer that gives each A its 4·2^t values at once.
void RassembleDeuxEtages(const double *x, const int *permutation, double *__restrict r,
                         double *__restrict m, int n)
{
    // Tiles of 8 × 8 groups: each A writes runs of 32 values, of which a line cut by the run's
    // ends (the arrays need not start on a line) is a smaller share than with 16.
    constexpr int t = 3, cote = 1 << t;
    const int h = n / 2, u = n / 4;
    const int bits = std::countr_zero(static_cast<unsigned>(n)) - 2; // of J
    if (bits < 2 * t) {
        for (int g = 0; g < n; g += 4)
            GroupeDeQuatre(x + 2 * permutation[2 * g], h, u, r, m, g);
        return;
    }
    const int milieu = bits - 2 * t;
    int inverses[cote];
    for (int a = 0; a < cote; ++a)
        inverses[a] = static_cast<int>(Renverse(static_cast<unsigned>(a), t));
    double tr[cote][4 * cote], tm[cote][4 * cote];
    for (int lu = 0; lu < (1 << milieu); ++lu) {
        const int b = static_cast<int>(Renverse(static_cast<unsigned>(lu), milieu)), pB = lu << t;
        for (int c = 0; c < cote; ++c) {
            const int pC = pB | (inverses[c] << (milieu + t));
            for (int a = 0; a < cote; ++a)
                GroupeDeQuatre(x + 2 * (pC | inverses[a]), h, u, tr[a], tm[a], 4 * c);
        }
        for (int a = 0; a < cote; ++a) {
            const int j = 4 * ((a << (milieu + t)) | (b << t));
            std::copy_n(tr[a], 4 * cote, r + j);
            std::copy_n(tm[a], 4 * cote, m + j);
        }
    }
}

// The spectrum of the real samples from that of the complex points, for 0 < k < n/2 (the
// transform of n points, read at k from zrk, zmk and at n − k from zrl, zml, written into
// arrays of 2n): bin k and its mirror n − k of the lower half, and their conjugates N − k and
// n + k in the upper half. Each quarter has a pointer of its own at its first bin (k = 1), the
// mirrors going down, so that the loop vectorises; c and s are the factors from k = 1 on. See
// TransformeeFenetree for the formulas.
template <Tversion>
MESURIEL_TOUJOURS_EN_LIGNE
void SpectreDesPointsCorps(const double *__restrict zrk, const double *__restrict zmk, const double *__restrict zrl,
                           const double *__restrict zml, double *__restrict rk, double *__restrict mk,
                           double *__restrict rl, double *__restrict ml, double *__restrict rNk,
                           double *__restrict mNk, double *__restrict rNl, double *__restrict mNl,
                           const double *__restrict c, const double *__restrict s, int q, double f)
{
    for (int i = 0; i < q - 1; ++i) {
        const double ar = zrk[i], ai = zmk[i], br = zrl[-i], bi = zml[-i];
        const double er = ar + br, ei = ai - bi, or_ = ai + bi, oi = br - ar;
        const double tr = c[i] * or_ - s[i] * oi, ti = c[i] * oi + s[i] * or_;
        const double xr = f * (er + tr), xi = f * (ei + ti), yr = f * (er - tr), yi = f * (ti - ei);
        rk[i] = rNk[-i] = xr;
        mk[i] = xi;
        mNk[-i] = -xi;
        rl[-i] = rNl[i] = yr;
        ml[-i] = yi;
        mNl[i] = -yi;
    }
}

VERSIONS_NOYAU(void, SpectreDesPoints, (const double *__restrict zrk, const double *__restrict zmk,
                const double *__restrict zrl, const double *__restrict zml, double *__restrict rk,
                double *__restrict mk, double *__restrict rl, double *__restrict ml, double *__restrict rNk,
                double *__restrict mNk, double *__restrict rNl, double *__restrict mNl,
                const double *__restrict c, const double *__restrict s, int q, double f),
               (zrk, zmk, zrl, zml, rk, mk, rl, ml, rNk, mNk, rNl, mNl, c, s, q, f))

// Where a transform's points go in `travail`: r and m half a page apart and a quarter page
// from re, modulo 4 KiB (see TransformeeFenetree); travail is lengthened to hold them.
std::pair<double *, double *> PointsDecales(TVecteur &travail, const double *re, int n)
{
    constexpr std::uintptr_t page = 4096;
    Allonge(travail, 2 * n + 2 * static_cast<int>(page / sizeof(double)));
    const auto adresse = [](const double *p) { return reinterpret_cast<std::uintptr_t>(p); };
    double *const debut = travail.data();
    double *const r = debut + ((adresse(re) + page / 4 - adresse(debut)) % page) / sizeof(double);
    double *const m = r + n + ((page / 2 + page - (adresse(r + n) - adresse(r)) % page) % page) / sizeof(double);
    return {r, m};
}

} // namespace

Tfacteurs Tfourier::Facteurs() const
{
    return {cosEtages_.data(), sinEtages_.data(), facteursPasses_.data(), directTables_, PointsBlocPasses};
}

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
    // The radix-4 passes of q = 4, 16, 64…, 4q ≤ N, one after the other (6q values each, from
    // 2(q − 4) on), in the blocks of Tfacteurs. W³ at half-size q is θ of 3k·N/(4q), below N.
    Allonge(facteursPasses_, 2 * N);
    for (int q = 4; 4 * q <= N; q *= 4) {
        const int bloc = q < 8 ? q : 8;
        for (int k = 0; k < q; ++k) {
            double *const w = facteursPasses_.data() + 2 * (q - 4) + 6 * (k - k % bloc) + k % bloc;
            w[0] = cosEtages_[q - 1 + k];
            w[bloc] = sinEtages_[q - 1 + k];
            w[2 * bloc] = cosEtages_[2 * q - 1 + k];
            w[3 * bloc] = sinEtages_[2 * q - 1 + k];
            w[4 * bloc] = CosFFT[3 * k * (N / (4 * q))];
            w[5 * bloc] = SinFFT[3 * k * (N / (4 * q))];
        }
    }
    directTables_ = signe < 0;
    const int n = NbreEtages(N);
    for (int i = 0; i < N; ++i)
        PermutationFFT[i] = static_cast<int>(Renverse(static_cast<unsigned>(i), n));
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
    Fenetre(x, N);
    for (int i = 0; i < N; ++i) {
        re[PermutationFFT[i]] = x[i];
        im[i] = 0;
    }
}

// x[0..N-1] multiplied by the window of the tables and by its correction, set for the spectrum.
void Tfourier::Fenetre(TVecteur &x, int N)
{
    FenetreDepuis(x.data(), N, x.data(), N);
}

// x[i] := y[i] (0 from n on) times the window and its correction, for i < N; y may be x.
void Tfourier::FenetreDepuis(const double *y, int n, double *x, int N)
{
    CorrectionFenetre = CorrectionDe(FenetreTables);
    const double c = CorrectionFenetre;
    const bool fenetre = FenetreTables != Tfenetre::rectangulaire && FenetreTables != Tfenetre::rectangleAjuste;
    const double *const w = FenetreCalculee.data();
    // One pass; the window, then its correction, each product rounded as before.
    auto applique = [&](auto produit) {
        for (int i = 0; i < n; ++i)
            x[i] = produit(y[i], i);
        for (int i = n; i < N; ++i)
            x[i] = produit(0.0, i);
    };
    if (fenetre && c != 1)
        applique([&](double v, int i) { return v * w[i] * c; });
    else if (fenetre)
        applique([&](double v, int i) { return v * w[i]; });
    else if (c != 1)
        applique([&](double v, int) { return v * c; });
    else
        applique([](double v, int) { return v; });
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

void Tfourier::TransformeeFFT(int N, TVecteur &re, TVecteur &im, bool normalise)
{
    if (!LongueurValide(N) || cosEtages_.size() < static_cast<size_t>(N))
        return;
    Allonge(re, N);
    Allonge(im, N);
    double *const r = re.data();
    double *const m = im.data();
    Transforme(r, m, N, Facteurs());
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

// The N real samples are taken as N/2 complex points z[j] = x[2j] + i·x[2j+1], gathered in
// bit-reversed order (the reversal of j on n − 1 bits is entry 2j of the N-point table) and
// transformed; the spectrum of x follows by X[k] = E[k] + e^(−2πik/N)·O[k], where
// E[k] = (Z[k] + conj Z[N/2−k])/2 and O[k] = (Z[k] − conj Z[N/2−k])/2i are the spectra of
// the even and odd samples. The upper half is the conjugate of the lower one.
void Tfourier::TransformeeReelle(TVecteur &x, TVecteur &re, TVecteur &im, int N)
{
    if (!LongueurValide(N) || N != NbrePointsTables || PermutationFFT.size() < static_cast<size_t>(N))
        return;
    if (N < 8) {
        FenetrePermute(x, re, im, N);
        TransformeeFFT(N, re, im, true);
        return;
    }
    Allonge(x, N);
    Fenetre(x, N);
    TransformeeFenetree(x, re, im, N);
}

// The same, x being windowed already.
void Tfourier::TransformeeFenetree(const TVecteur &x, TVecteur &re, TVecteur &im, int N)
{
    Allonge(re, N);
    Allonge(im, N);
    const int n = N / 2;
    // The complex points are transformed in a buffer of the object's own, then the bins
    // written from them into re and im. re and im, made by the caller, often lie a few bytes
    // apart modulo 4 KiB (16 bytes when allocated one after the other): a processor then sees
    // a read of one at the address, modulo 4 KiB, of a write just made to the other, and
    // holds the read until the write is done, at every step of every pass: with r and m 16
    // bytes apart rather than 2 KiB, the spectrum of 4,096 or 8,192 points took 7 % longer
    // here (AMD EPYC with AVX-512, AVX2 version). In the buffer, r and m lie half a page apart
    // and a quarter page from re.
    const auto [r, m] = PointsDecales(travailFFT_, re.data(), n);
    RassembleDeuxEtages(x.data(), PermutationFFT.data(), r, m, n);
    EtagesSuivants(r, m, n, Facteurs());
    double *const R = re.data();
    double *const M = im.data();
    // k and n − k together: E[n−k] = conj E[k], O[n−k] = conj O[k], and the factor of n − k
    // is −conj of that of k. The scale 2/N of the forward amplitudes is applied on the way
    // (f = 1/N, E and O being taken doubled); the upper half is the conjugate of the lower.
    const double f = 1.0 / N;
    const double z0r = r[0], z0i = m[0];
    const double *const c = CosFFT.data(), *const s = SinFFT.data();
    SpectreDesPoints(r + 1, m + 1, r + n - 1, m + n - 1, R + 1, M + 1, R + n - 1, M + n - 1, R + N - 1, M + N - 1,
                     R + n + 1, M + n + 1, c + 1, s + 1, n / 2, f);
    const int k = n / 2; // its own mirror: of the two pairs of values, the second stands
    const double er = r[k] + r[k], ei = m[k] - m[k], or_ = m[k] + m[k], oi = r[k] - r[k];
    const double tr = c[k] * or_ - s[k] * oi, ti = c[k] * oi + s[k] * or_;
    R[k] = R[N - k] = f * (er - tr);
    M[k] = f * (ti - ei);
    M[N - k] = -M[k];
    R[0] = f * (z0r + z0i); // the mean
    M[0] = 0;
    R[n] = 2 * f * (z0r - z0i);
    M[n] = 0;
}
