#include "numerics/derivee.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/versions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include "numerics/entiers.h"
#include "numerics/nan.h"

namespace {

// y ≈ c0 + c1·(x − xc) + c2·(x − xc)² about the centre xc of the window.
struct Parabole
{
    double xc = NaN, c0 = NaN, c1 = NaN, c2 = NaN;
    double valeur(double x) const { return c0 + (x - xc) * (c1 + c2 * (x - xc)); }
    double pente(double x) const { return c1 + 2 * c2 * (x - xc); }
    double courbure() const { return 2 * c2; }
    bool valide() const { return std::isfinite(c0) && std::isfinite(c1) && std::isfinite(c2); }
};

// The 3×3 normal equations solved by elimination with partial pivoting, unrolled, in
// double: a pivot that vanishes (every abscissa alike) raises the solver's error.
void resoud3(const double (&a)[3][4], double (&c)[3])
{
    double m[3][4];
    std::copy(&a[0][0], &a[0][0] + 12, &m[0][0]);
    for (int k = 0; k < 3; ++k) {
        int p = k;
        for (int i = k + 1; i < 3; ++i)
            if (std::abs(m[i][k]) > std::abs(m[p][k]))
                p = i;
        if (std::abs(m[p][k]) <= 1e-100)
            throw EsystemeLineaireError(constmes::erSystemeLineaire);
        if (p != k)
            std::swap(m[p], m[k]);
        for (int i = k + 1; i < 3; ++i) {
            const double f = m[i][k] / m[k][k];
            for (int j = k + 1; j < 4; ++j)
                m[i][j] -= f * m[k][j];
        }
    }
    c[2] = m[2][3] / m[2][2];
    c[1] = (m[1][3] - m[1][2] * c[2]) / m[1][1];
    c[0] = (m[0][3] - m[0][1] * c[1] - m[0][2] * c[2]) / m[0][0];
}

// Least-squares parabola over the points lo..hi, those with a missing coordinate skipped.
// The sums are taken on x − xc and y − yc about a point of the window (its middle one when
// known), then scaled by the window's half-width s to u = (x − xc)/s: the normal equations
// stay of order one whatever the offset and scale of the data, and no cancellation occurs
// (dates near 45,000 days with steps of a second). NaN coefficients below three points.
Parabole ajusteParabole(std::span<const double> x, std::span<const double> y, int lo, int hi)
{
    Parabole p;
    auto connu = [&](int i) { return !std::isnan(x[i]) && !std::isnan(y[i]); };
    int ref = lo + (hi - lo) / 2;
    for (int i = lo; i <= hi && !connu(ref); ++i)
        ref = i;
    if (!connu(ref))
        return p;
    const double xc = x[ref], yc = y[ref];
    int nombre = 0;
    double s = 0, S[5] = {}, T[3] = {};
    for (int i = lo; i <= hi; ++i) {
        if (!connu(i))
            continue;
        const double dx = x[i] - xc, dx2 = dx * dx, v = y[i] - yc;
        ++nombre;
        s = std::max(s, std::abs(dx));
        S[1] += dx;
        S[2] += dx2;
        S[3] += dx2 * dx;
        S[4] += dx2 * dx2;
        T[1] += v * dx;
        T[2] += v * dx2;
        T[0] += v;
    }
    if (nombre < 3)
        return p;
    if (!(s > 0) || !std::isfinite(s))
        s = 1; // every abscissa alike: the solver reports the singular window
    S[0] = nombre;
    const double inv = 1 / s;
    double echelle = 1;
    for (int k = 1; k < 5; ++k) {
        echelle *= inv;
        S[k] *= echelle;
        if (k < 3)
            T[k] *= echelle;
    }
    const double m[3][4] = {{S[0], S[1], S[2], T[0]}, {S[1], S[2], S[3], T[1]}, {S[2], S[3], S[4], T[2]}};
    double c[3];
    resoud3(m, c);
    p.xc = xc;
    p.c0 = c[0] + yc;
    p.c1 = c[1] / s;
    p.c2 = c[2] / (s * s);
    return p;
}

// Fills d[j] from the window of 2h+1 points centred on min(max(j, h), n−h−1): the inner
// points from their own window, the first and last h points from the first and last windows
// when avecBouts. Each window is fitted once.
template <class Valeur>
void parcourtFenetres(std::span<const double> x, std::span<const double> y, int n, int h,
                      bool avecBouts, std::vector<double> &d, Valeur valeur)
{
    int centreCourant = -1;
    Parabole p;
    for (int j = 0; j < n; ++j) {
        const int centre = std::clamp(j, h, n - h - 1);
        if (centre != j && !avecBouts)
            continue;
        if (centre != centreCourant) {
            p = ajusteParabole(x, y, centre - h, centre + h);
            centreCourant = centre;
        }
        d[j] = valeur(p, x[j]);
    }
}

// What the first derivative takes from each window: the parabola's slope at the point.
constexpr auto pente = [](const Parabole &p, double xj) { return p.pente(xj); };

// The kernels below (the evenly-spaced check and the two shortcuts) are compiled for each
// version of numerics/versions.h: the rows go two, four or eight at a time, as the processor's
// vector registers hold them, with the same bits.

constexpr int maxiDemiFenetreReguliere = 15;

// True when a row of x[debut..fin-1] is farther than tolerance from x0 + i·pas, or missing.
// The answers or-ed into an integer and the row index converted at each row (exact), not
// counted in a double: a loop the compiler runs on several rows at a time.
template <Tversion>
MESURIEL_TOUJOURS_EN_LIGNE bool ecartAuPasCorps(const double *x, int debut, int fin, double x0, double pas,
                                                double tolerance)
{
    int ecart = 0;
    for (int i = debut; i < fin; ++i)
        ecart |= !(std::abs(x[i] - (x0 + double(i) * pas)) <= tolerance); // NaN counts
    return ecart != 0;
}

VERSIONS_NOYAU(bool, ecartAuPas, (const double *x, int debut, int fin, double x0, double pas, double tolerance),
               (x, debut, fin, x0, pas, tolerance))

// Step of x[0..n-1] when the abscissas are an arithmetic sequence to the rounding of their
// values (within 1e-8 of the step, as 45,000 + i·0.001 days are), 0 otherwise or when one is
// missing. The fit of a window on such abscissas differs from the fixed weights below only by
// that rounding.
double pasRegulier(std::span<const double> x, int n)
{
    if (n < 2)
        return 0;
    const double x0 = x[0], pas = (x[n - 1] - x0) / (n - 1);
    if (!std::isfinite(pas) || pas == 0)
        return 0;
    const double tolerance = 1e-8 * std::abs(pas);
    // Time stamps read from a clock are uneven from their first rows: tell them at once.
    constexpr int premieres = 8;
    if (ecartAuPas(x.data(), 0, std::min(n, premieres), x0, pas, tolerance))
        return 0;
    constexpr int bloc = 1024;
    for (int debut = premieres; debut < n; debut += bloc)
        if (ecartAuPas(x.data(), debut, std::min(n, debut + bloc), x0, pas, tolerance))
            return 0;
    return pas;
}

// A D (a double, or doubles side by side) from the doubles at p.
template <class D>
MESURIEL_TOUJOURS_EN_LIGNE void charge(D &v, const double *p)
{
    std::memcpy(&v, p, sizeof v);
}

// The values of s[0..m-1] that are not finite.
MESURIEL_TOUJOURS_EN_LIGNE int nombreNonFinis(const double *s, int m)
{
    int n = 0;
    for (int i = 0; i < m; ++i)
        n += !(std::abs(s[i]) <= std::numeric_limits<double>::max());
    return n;
}

// The kernel noyau<H>(..., h) for H = h when 1 <= h <= 7 (the loop over the window unrolled,
// the rows side by side), noyau<0> otherwise.
template <class Noyau>
MESURIEL_TOUJOURS_EN_LIGNE void selonDemiFenetre(int h, Noyau noyau)
{
    switch (h) {
    case 1: noyau(std::integral_constant<int, 1>()); break;
    case 2: noyau(std::integral_constant<int, 2>()); break;
    case 3: noyau(std::integral_constant<int, 3>()); break;
    case 4: noyau(std::integral_constant<int, 4>()); break;
    case 5: noyau(std::integral_constant<int, 5>()); break;
    case 6: noyau(std::integral_constant<int, 6>()); break;
    case 7: noyau(std::integral_constant<int, 7>()); break;
    default: noyau(std::integral_constant<int, 0>()); break;
    }
}

// s[j] := Σk p[k]·(c[j+k] − c[j−k]), summed from k = 1 up, for the rows j of c and s that a D
// holds (a double, or doubles side by side, each computed as alone).
template <int H, class D>
MESURIEL_TOUJOURS_EN_LIGNE void convolutionCentree(const double *c, int h, const double *poids, double *s)
{
    if constexpr (H > 0)
        h = H;
    D centre, apres, avant;
    charge(centre, c);
    charge(apres, c + 1);
    charge(avant, c - 1);
    // c − c is 0, or NaN for a missing or infinite centre, which has no weight of its own.
    D somme = poids[1] * (apres - avant) + (centre - centre);
    for (int k = 2; k <= h; ++k) {
        charge(apres, c + k);
        charge(avant, c - k);
        somme += poids[k] * (apres - avant);
    }
    std::memcpy(s, &somme, sizeof somme);
}

// s[0..m-1] by convolutionCentree; the number of values that are not finite. g++ vectorises
// the loop of single rows well with AVX2 and AVX-512 (the count in the same pass); with the
// plain code's two doubles a register, rows side by side do better (a quarter less time).
template <int H, Tversion V>
MESURIEL_TOUJOURS_EN_LIGNE int convolutionBloc(const double *c, int m, int h, const double *poids, double *s)
{
    int i = 0;
    if constexpr (V == Tversion::base) {
        constexpr int L = DoublesParVecteur(V);
        for (; i + L <= m; i += L)
            convolutionCentree<H, typename TdoublesCote<L>::type>(c + i, h, poids, s + i);
        for (; i < m; ++i)
            convolutionCentree<H, double>(c + i, h, poids, s + i);
        return nombreNonFinis(s, m);
    }
    int nonFinis = 0;
    for (; i < m; ++i) {
        convolutionCentree<H, double>(c + i, h, poids, s + i);
        nonFinis += !(std::abs(s[i]) <= std::numeric_limits<double>::max());
    }
    return nonFinis;
}

template <Tversion V>
MESURIEL_TOUJOURS_EN_LIGNE int convolutionCorps(const double *c, int m, int h, const double *poids, double *s)
{
    int nonFinis = 0;
    selonDemiFenetre(h, [&](auto H) MESURIEL_LAMBDA_EN_LIGNE {
        nonFinis = convolutionBloc<decltype(H)::value, V>(c, m, h, poids, s);
    });
    return nonFinis;
}

VERSIONS_NOYAU(int, convolution, (const double *c, int m, int h, const double *poids, double *s), (c, m, h, poids, s))

// From a window's S0 points and their sums about an origin, Σu^k (A1..A4) and Σv·u^k (B0..B2):
// the least-squares parabola v ≈ c0 + c1·u + c2·u² as c1 and c2 times the determinant of the
// 2×2 system of the centred moments that gives them (Cramer's rule): only slopes are wanted,
// so c0 is never formed. The centred moments do not depend on the origin, whose offset from
// the window's mean only costs the few bits of the cancellation in A2 − A1·A1/S0 and the like;
// uu = Σ(u − ū)² is kept to tell it.
template <class D>
struct Tparabole2
{
    D uu, determinant, c1FoisDet, c2FoisDet;

    MESURIEL_TOUJOURS_EN_LIGNE Tparabole2(double S0, const D &A1, const D &A2, const D &A3, const D &A4,
                                          const D &B0, const D &B1, const D &B2)
    {
        const double inverse = 1 / S0;
        const D a = A1 * inverse, b = A2 * inverse;
        uu = A2 - a * A1;
        const D uq = A3 - a * A2, qq = A4 - b * A2, uv = B1 - a * B0, qv = B2 - b * B0;
        determinant = uu * qq - uq * uq;
        c1FoisDet = uv * qq - qv * uq;
        c2FoisDet = qv * uu - uv * uq;
    }
};

// Slope at the centre of the least-squares parabola of rows j−h..j+h, for the rows j of x, y
// and s that a D holds (a double, or doubles side by side, each computed as alone): the sums
// about xc = x[j] and yc = y[j] then Cramer's rule on the centred moments for the linear term,
// the same fit as ajusteParabole without its pivoting. The sums stay in registers across the
// window.
template <int H, class D>
MESURIEL_TOUJOURS_EN_LIGNE void pentesCentrees(const double *x, const double *y, int h, double *s)
{
    if constexpr (H > 0)
        h = H;
    D xc, yc;
    charge(xc, x);
    charge(yc, y);
    // The sums start from the nearest pair of points, then take the others pair by pair. The
    // sums that may cancel (those of odd powers, nearly opposite on each side, and those of v)
    // take each pair's sum, as the careful fit's precision needs; those of u² and u⁴, of one
    // sign, take each point as soon as it is known: fewer values live at once.
    D S1, S2, S3, S4, T0, T1, T2;
    auto paire = [&](int k, bool premiere) MESURIEL_LAMBDA_EN_LIGNE {
        D xa, xb, ya, yb;
        charge(xa, x + k);
        charge(xb, x - k);
        charge(ya, y + k);
        charge(yb, y - k);
        const D a = xa - xc, b = xb - xc, va = ya - yc, vb = yb - yc;
        const D a2 = a * a, b2 = b * b;
        if (premiere) {
            S1 = a + b, T0 = va + vb, T1 = va * a + vb * b, S2 = a2, S4 = a2 * a2;
            S3 = a2 * a + b2 * b, T2 = va * a2 + vb * b2;
        } else {
            S1 += a + b;
            T0 += va + vb;
            T1 += va * a + vb * b;
            S2 += a2;
            S4 += a2 * a2;
            S3 += a2 * a + b2 * b;
            T2 += va * a2 + vb * b2;
        }
        S2 += b2;
        S4 += b2 * b2;
    };
    paire(1, true);
    for (int k = 2; k <= h; ++k)
        paire(k, false);
    const Tparabole2<D> p(2 * h + 1, S1, S2, S3, S4, T0, T1, T2);
    // A missing or infinite value of the window leaves the slope NaN (a NaN difference, an
    // ∞ − ∞ or an ∞·0), as a window on one abscissa does, for the careful fit to decide.
    const D pente = p.c1FoisDet / p.determinant;
    std::memcpy(s, &pente, sizeof pente);
}

// The slopes of the 2h+1 rows j = 0..2h of a group, from rows j−h..j+h each, for the groups
// that a D holds side by side (a double, or doubles each computed as alone), the group of lane
// l starting ecart·l rows after x, y and s. Each window is the suffix j−h..h of the first half
// of the group's 4h+1 points plus the prefix h+1..j+h of the second, both summed without any
// subtraction: a point only weighs on the windows that hold it. The sums are of powers of
// x − x0 about the group's middle row x0 = x[h] (exact differences, dates keep their
// precision); the parabola fitted about x0 then gives its slope at x[j], c1 + 2·c2·(x[j] − x0),
// which only loses a few bits since |x[j] − x0| stays of the window's spread; a row where it
// does not (uneven steps, a missing value) is left NaN for the sums of its own window.
template <int H, class D>
MESURIEL_TOUJOURS_EN_LIGNE void pentesGroupe(const double *x, const double *y, int ecart, double *s)
{
    constexpr int h = H, w = 2 * H + 1;
    auto chargeVoies = [&](D &v, const double *p) MESURIEL_LAMBDA_EN_LIGNE {
        if constexpr (std::is_same_v<D, double>)
            v = *p;
        else
            for (int l = 0; l < int(sizeof(D) / sizeof(double)); ++l)
                v[l] = p[l * ecart];
    };
    D x0, y0;
    chargeVoies(x0, x + h);
    chargeVoies(y0, y + h);
    // The seven sums of point p added to A1..A4 (powers of u), B0..B2 (v·u^k).
    struct Sommes
    {
        D a1, a2, a3, a4, b0, b1, b2;
    };
    auto ajoute = [&](Sommes &m, int p) MESURIEL_LAMBDA_EN_LIGNE {
        D xp, yp;
        chargeVoies(xp, x + p);
        chargeVoies(yp, y + p);
        const D u = xp - x0, v = yp - y0, u2 = u * u;
        m.a1 += u;
        m.a2 += u2;
        m.a3 += u2 * u;
        m.a4 += u2 * u2;
        m.b0 += v;
        m.b1 += v * u;
        m.b2 += v * u2;
    };
    Sommes suffixes[w];
    Sommes m{};
    for (int p = h; p >= -h; --p) {
        ajoute(m, p);
        suffixes[p + h] = m;
    }
    Sommes prefixe{};
    const double S0 = w;
    for (int j = 0; j < w; ++j) {
        if (j > 0)
            ajoute(prefixe, j + h);
        const Sommes &f = suffixes[j];
        const Tparabole2<D> c(S0, f.a1 + prefixe.a1, f.a2 + prefixe.a2, f.a3 + prefixe.a3, f.a4 + prefixe.a4,
                            f.b0 + prefixe.b0, f.b1 + prefixe.b1, f.b2 + prefixe.b2);
        D xj;
        chargeVoies(xj, x + j);
        const D d = xj - x0;
        const D pente = (c.c1FoisDet + (d + d) * c.c2FoisDet) / c.determinant;
        // Within the window's spread: S0·d² ≤ 4·Σ(u − ū)² (below 3 on even steps); false for NaN.
        const auto proche = S0 * (d * d) <= 4 * c.uu;
        if constexpr (std::is_same_v<D, double>)
            s[j] = proche ? pente : NaN;
        else {
            const D resultat = proche ? pente : D{} + NaN;
            for (int l = 0; l < int(sizeof(D) / sizeof(double)); ++l)
                s[l * ecart + j] = resultat[l];
        }
    }
}

// Below this half-width the sums of each window cost less than the groups' bookkeeping.
constexpr int demiFenetreGroupes = 5;

// The slopes of the rows of one block, as many at a time as a vector register of version V
// holds, the last ones alone; a row left NaN by the groups is taken again from the sums of
// its own window. Returns the number of values that are not finite.
template <int H, Tversion V>
MESURIEL_TOUJOURS_EN_LIGNE int pentesBloc(const double *x, const double *y, int m, int h, double *s)
{
    constexpr int L = DoublesParVecteur(V);
    int i = 0;
    if constexpr (H >= demiFenetreGroupes) {
        constexpr int w = 2 * H + 1;
        for (; i + L * w <= m; i += L * w)
            pentesGroupe<H, typename TdoublesCote<L>::type>(x + i, y + i, w, s + i);
        for (; i + w <= m; i += w)
            pentesGroupe<H, double>(x + i, y + i, w, s + i);
        for (int j = 0; j < i; ++j)
            if (!(std::abs(s[j]) <= std::numeric_limits<double>::max()))
                pentesCentrees<H, double>(x + j, y + j, h, s + j);
    }
    for (; i + L <= m; i += L)
        pentesCentrees<H, typename TdoublesCote<L>::type>(x + i, y + i, h, s + i);
    for (; i < m; ++i)
        pentesCentrees<H, double>(x + i, y + i, h, s + i);
    return nombreNonFinis(s, m);
}

template <Tversion V>
MESURIEL_TOUJOURS_EN_LIGNE int pentesSommesCorps(const double *x, const double *y, int m, int h, double *s)
{
    int nonFinis = 0;
    selonDemiFenetre(h, [&](auto H) MESURIEL_LAMBDA_EN_LIGNE {
        nonFinis = pentesBloc<decltype(H)::value, V>(x, y, m, h, s);
    });
    return nonFinis;
}

// The slopes' kernels scheduled before register allocation, watching the registers' pressure:
// the instructions of a row's long chain of sums and products then interleave better within
// the plain version's sixteen registers (about a fifteenth less time there). The loops over
// the rows unrolled too: on five points, about a twentieth less time again there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("schedule-insns", "sched-pressure", "unroll-loops")
#endif
VERSIONS_NOYAU(int, pentesSommes, (const double *x, const double *y, int m, int h, double *s), (x, y, m, h, s))
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

// d[h..n−h−1] by blocs of rows, each by noyau(debut, m, d + debut), which counts the values
// that are not finite; a row whose value is not finite (a missing or infinite value in its window, every abscissa alike) is handed to
// general(j), which fits it the careful way or raises the solver's error.
template <class Noyau, class General>
void lignesInternes(int n, int h, std::vector<double> &d, Noyau noyau, General general)
{
    constexpr int bloc = 512;
    for (int debut = h; debut < n - h; debut += bloc) {
        const int m = std::min(bloc, n - h - debut);
        double *const s = d.data() + debut;
        if (noyau(debut, m, s) > 0)
            for (int i = 0; i < m; ++i)
                if (!std::isfinite(s[i]))
                    s[i] = general(debut + i);
    }
}

// Inner slopes d[h..n−h−1] on evenly spaced abscissas: the parabola fitted on 2h+1 points
// of step pas has the slope Σ k·(y[j+k] − y[j−k]) / (pas·Σk²) at its centre, a fixed
// convolution.
template <class General>
void pentesRegulieres(std::span<const double> y, int n, int h, double pas, std::vector<double> &d,
                      General general)
{
    double somme = 0;
    for (int k = 1; k <= h; ++k)
        somme += 2.0 * k * k;
    double poids[maxiDemiFenetreReguliere + 1];
    for (int k = 1; k <= h; ++k)
        poids[k] = k / (pas * somme);
    lignesInternes(
        n, h, d, [&](int debut, int m, double *s) { return convolution(y.data() + debut, m, h, poids, s); }, general);
}

// Mean step of x[0..n-1] when the windows' sums of powers of x − xc up to the fourth, taken
// without rescaling, can neither overflow nor fall into subnormals for steps of about that
// size; 0 otherwise (a missing or infinite end, a curve too wide or too fine).
double pasMoyen(std::span<const double> x, int n)
{
    const double pas = std::abs((x[n - 1] - x[0]) / (n - 1));
    return pas >= 1e-60 && pas <= 1e60 ? pas : 0;
}

// Inner slopes d[h..n−h−1] on any abscissas by the sums of each window.
template <class General>
void pentesQuelconques(std::span<const double> x, std::span<const double> y, int n, int h,
                       std::vector<double> &d, General general)
{
    lignesInternes(
        n, h, d, [&](int debut, int m, double *s) { return pentesSommes(x.data() + debut, y.data() + debut, m, h, s); },
        general);
}

void prepare(std::vector<double> &d, int n)
{
    if (d.size() < static_cast<std::size_t>(n))
        d.resize(n);
    std::fill(d.begin(), d.begin() + n, NaN);
}

} // namespace

void CalculDerivee(std::span<const double> x, std::span<const double> y, int n,
                   std::vector<double> &d, int w)
{
    n = NombreUtile(n, x.size(), y.size());
    if (d.size() < static_cast<std::size_t>(n))
        d.resize(n);
    w = std::max(w, 3);
    if (w % 2 == 0)
        ++w; // an even window is taken as the next odd one, as the quantity definitions do
    if (n < w)
        w = std::max(3, n % 2 == 0 ? n - 1 : n); // a short curve gets the widest window it holds
    if (n < w) {
        prepare(d, n);
        return;
    }
    const int h = w / 2;
    const double pas = h <= maxiDemiFenetreReguliere ? pasRegulier(x, n) : 0;
    const auto general = [&](int j) { return pente(ajusteParabole(x, y, j - h, j + h), x[j]); };
    if (pas != 0)
        pentesRegulieres(y, n, h, pas, d, general);
    else if (pasMoyen(x, n) != 0)
        pentesQuelconques(x, y, n, h, d, general);
    else {
        prepare(d, n);
        parcourtFenetres(x, y, n, h, ReglagesCalcul.ExtrapoleDerivee, d, pente);
        return;
    }
    if (ReglagesCalcul.ExtrapoleDerivee) {
        const Parabole debut = ajusteParabole(x, y, 0, 2 * h), fin = ajusteParabole(x, y, n - 2 * h - 1, n - 1);
        for (int j = 0; j < h; ++j) {
            d[j] = pente(debut, x[j]);
            d[n - 1 - j] = pente(fin, x[n - 1 - j]);
        }
    } else
        for (int j = 0; j < h; ++j)
            d[j] = d[n - 1 - j] = NaN;
}

void derivee::CalculDeriveeParFenetres(std::span<const double> x, std::span<const double> y, int n,
                                       std::vector<double> &d, int w)
{
    n = NombreUtile(n, x.size(), y.size());
    prepare(d, n);
    if (n >= w && w >= 3 && w % 2 == 1)
        parcourtFenetres(x, y, n, w / 2, ReglagesCalcul.ExtrapoleDerivee, d, pente);
}

void CalculDeriveeSeconde(std::span<const double> x, std::span<const double> y, int n,
                          std::vector<double> &d, int w)
{
    n = NombreUtile(n, x.size(), y.size());
    prepare(d, n);
    w = std::max(w, 5);
    if (w % 2 == 0)
        ++w;
    if (n < w)
        return;
    parcourtFenetres(x, y, n, w / 2, true, d,
                     [](const Parabole &p, double) { return p.courbure(); });
}

namespace {

// Parabola of the NbreDerivee + 1 points about i, or none when not computable.
Parabole paraboleAuPoint(std::span<const double> x, std::span<const double> y, int i, int n)
{
    n = NombreUtile(n, x.size(), y.size());
    const int m = ReglagesCalcul.NbreDerivee;
    if (n <= m || m < 2 || i < 0 || i >= n || std::isnan(x[i]))
        return {};
    int b = std::max(0, i - m / 2), e = b + m;
    if (e >= n) {
        e = n - 1;
        b = e - m;
    }
    return ajusteParabole(x, y, b, e);
}

} // namespace

double DeriveePoint(std::span<const double> x, std::span<const double> y, int i, int n)
{
    const Parabole p = paraboleAuPoint(x, y, i, n);
    return p.valide() ? p.pente(x[i]) : NaN;
}

double DeriveeSecondePoint(std::span<const double> x, std::span<const double> y, int i, int n)
{
    const Parabole p = paraboleAuPoint(x, y, i, n);
    return p.valide() ? p.courbure() : NaN;
}

void IncertitudeDerivee(std::span<const double> x, std::span<const double> y,
                        std::span<const double> ux, std::span<const double> uy, int n,
                        std::vector<double> &u, int w)
{
    n = NombreUtile(NombreUtile(n, x.size(), y.size()), ux.size(), uy.size());
    if (n <= 2)
        return;
    if (u.size() < static_cast<std::size_t>(n))
        u.resize(n);
    auto carre = [](double v) { return v * v; };
    // Averaging over the derivative's window divides the uncertainty by √w.
    const double gain = std::sqrt(double(std::max(w, 1)));
    for (int i = 1; i <= n - 2; ++i) {
        const double dx = std::abs(x[i - 1] - x[i + 1]), dy = std::abs(y[i - 1] - y[i + 1]);
        u[i] = std::sqrt((carre(ux[i + 1]) + carre(ux[i - 1])) * dy * dy
                         + (carre(uy[i + 1]) + carre(uy[i - 1])) * dx * dx)
               / (dx * dx) / gain; // a NaN stays NaN
    }
    u[0] = u[1];
    u[n - 1] = u[n - 2];
}

void ChercheExtremum(std::span<const double> x, std::span<const double> y, int n, bool maxi,
                     int &k, std::vector<double> &xe, std::vector<double> &ye)
{
    n = NombreUtile(n, x.size(), y.size());
    std::vector<double> d;
    CalculDerivee(x, y, n, d, ReglagesCalcul.NbreDerivee);
    xe.clear();
    ye.clear();
    for (int i = 0; i + 1 < n; ++i) {
        const bool trouve = maxi ? d[i] >= 0 && d[i + 1] < 0 : d[i] <= 0 && d[i + 1] > 0;
        if (!trouve)
            continue;
        // Where the derivative, interpolated linearly, vanishes; y interpolated there.
        const double a = x[i] - d[i] * (x[i + 1] - x[i]) / (d[i + 1] - d[i]);
        xe.push_back(a);
        ye.push_back(y[i] + (a - x[i]) * (y[i + 1] - y[i]) / (x[i + 1] - x[i]));
    }
    k = static_cast<int>(xe.size());
}

bool CubiqueLocale(std::span<const double> x, std::span<const double> y, int w, int i0,
                   std::vector<double> &X, std::vector<double> &Y, std::vector<double> &D)
{
    X.clear();
    Y.clear();
    D.clear();
    const int n = NombreUtile(std::numeric_limits<int>::max(), x.size(), y.size());
    if (i0 < 0 || i0 >= n || n < 3 || std::isnan(x[i0]))
        return false;
    const int h = std::max(w / 2, 1);
    // The fitted window keeps its w points inside the curve; the drawn span stops at its ends.
    int lo = 0, hi = n - 1;
    if (n >= 2 * h + 1) {
        lo = std::clamp(i0 - h, 0, n - 2 * h - 1);
        hi = lo + 2 * h;
    }
    const Parabole p = ajusteParabole(x, y, lo, hi);
    if (!p.valide())
        return false;
    const double a = x[i0], gauche = x[std::max(0, i0 - h)], droite = x[std::min(n - 1, i0 + h)];
    X.resize(41);
    Y.resize(41);
    D.resize(41);
    for (int j = 0; j <= 20; ++j) {
        X[20 + j] = a + j * (droite - a) / 20;
        X[20 - j] = a + j * (gauche - a) / 20;
    }
    for (int k = 0; k <= 40; ++k) {
        Y[k] = p.valeur(X[k]);
        D[k] = p.pente(X[k]);
    }
    return true;
}
