/*
 * Implements the numeric helpers declared in maths.h: NaN-skipping min/max scans, ordering and
 * swapping, powers of two and ten, integer detection, complex arithmetic and a Gauss solver on the
 * 1-based augmented matrix. Complex roots and powers go through ModuleComplexe, ArgumentComplexe
 * and PolaireVersComplexe. PuissanceComplexe accepts only exponents that isEntier reads as whole
 * numbers. No function keeps state between calls.
 */
#include "numerics/maths.h"

#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "numerics/exceptions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

void MinMaxVecteur(const TVecteur &v, double &maxi, double &mini, int debut, int fin)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    maxi = nan;
    mini = nan;
    debut = std::max(debut, 0);
    // Clipping happens in 64 bits so an empty vector gives fin = -1 and the scan below does
    // nothing.
    fin = std::min<int64_t>(fin, static_cast<int64_t>(v.size()) - 1);
    int i = debut;
    // Leading NaNs are skipped so the first real number seeds both bounds; a range of only NaN
    // leaves both NaN.
    while (i <= fin && std::isnan(v[i]))
        ++i;
    if (i > fin)
        return;
    maxi = v[i];
    mini = v[i];
    for (++i; i <= fin; ++i) {
        const double x = v[i];
        // Any NaN fails both comparisons and is ignored. A value above maxi cannot also be below
        // mini, since mini <= maxi, so else-if loses nothing.
        if (x > maxi)
            maxi = x;
        else if (x < mini)
            mini = x;
    }
}

void MinMaxTableau(std::span<const double> values, int n, double &mini, double &maxi)
{
    mini = 0;
    maxi = 0;
    // A negative n scans nothing; an n beyond the span is cut to its size.
    const size_t fin = std::min<size_t>(std::max(n, 0), values.size());
    bool premier = true;
    for (size_t i = 0; i < fin; ++i) {
        const double x = values[i];
        if (std::isnan(x))
            continue;
        // The flag, not the 0 preset, seeds both bounds from the first number, so all-negative
        // data do not report maxi = 0.
        if (premier) {
            mini = maxi = x;
            premier = false;
        } else if (x > maxi)
            maxi = x;
        else if (x < mini)
            mini = x;
    }
}

void OrdonneEntiers(int &a, int &b)
{
    if (a > b)
        std::swap(a, b);
}

void OrdonneReels(double &a, double &b)
{
    if (a > b) // false when either is NaN
        std::swap(a, b);
}

void EchangeReels(double &a, double &b) { std::swap(a, b); }
void EchangeEntiers(int &a, int &b) { std::swap(a, b); }
void EchangeVecteurs(TVecteur &a, TVecteur &b) { a.swap(b); }
void CopieVecteur(TVecteur &dest, const TVecteur &src) { dest = src; }

void RecopieVecteur(TVecteur &dest, const TVecteur &src)
{
    if (dest.size() < src.size())
        dest.resize(src.size());
    std::copy(src.begin(), src.end(), dest.begin());
}

int64_t PuissanceDeDeuxInf(int64_t n)
{
    if (n <= 0)
        return 0;
    // Example: 100 gives 64, 64 gives 64.
    return static_cast<int64_t>(std::bit_floor(static_cast<uint64_t>(n)));
}

int64_t PuissanceDeDeuxSup(int64_t n)
{
    // 2^62 is the largest power of two an int64_t holds, so any n above it has no answer. Example:
    // 2^62 + 1 gives 0.
    if (n <= 0 || n > (int64_t(1) << 62))
        return 0;
    return static_cast<int64_t>(std::bit_ceil(static_cast<uint64_t>(n)));
}

double PuissanceDeDix(int n)
{
    // Powers up to 10^22 are exact doubles, so one product or quotient is correctly rounded.
    if (n >= 0 && n <= 22) {
        double p = 1;
        for (int i = 0; i < n; ++i)
            p *= 10;
        return p;
    }
    // One correctly rounded division by an exact power: -3 gives 1/1000.
    if (n < 0 && n >= -22)
        return 1 / PuissanceDeDix(-n);
    return std::pow(10.0, n);
}

bool isEntier(double x, int &n)
{
    // An empty rounding result gives n = 0 and false.
    const auto arrondi = ArrondiEntier<int32_t>(x);
    n = arrondi.value_or(0);
    // Example: 2.0000004 gives n = 2 and true; 2.1 gives n = 2 and false.
    return arrondi && std::abs(x - *arrondi) < 1e-6;
}

int SigneReel(double x) { return x >= 0 ? 1 : -1; }

void AjouteComplexe(const Complexe &a, const Complexe &b, Complexe &r)
{
    r = {a.reel + b.reel, a.imag + b.imag};
}

void SoustraitComplexe(const Complexe &a, const Complexe &b, Complexe &r)
{
    r = {a.reel - b.reel, a.imag - b.imag};
}

void MultiplieComplexe(const Complexe &a, const Complexe &b, Complexe &r)
{
    r = {a.reel * b.reel - a.imag * b.imag, b.reel * a.imag + a.reel * b.imag};
}

void DiviseComplexe(const Complexe &a, const Complexe &b, Complexe &r)
{
    const double d = b.imag * b.imag + b.reel * b.reel;
    // Multiplies a by the conjugate of b and divides by |b|^2. Example: 1 / i gives d = 1, real 0,
    // imaginary -1, so -i.
    r = {(a.imag * b.imag + a.reel * b.reel) / d, (a.imag * b.reel - b.imag * a.reel) / d};
}

double ModuleComplexe(const Complexe &a) { return std::hypot(a.reel, a.imag); }

double ArgumentComplexe(const Complexe &a)
{
    // The origin has no argument; 0 keeps powers and roots of zero at zero instead of NaN.
    if (a.reel == 0 && a.imag == 0)
        return 0;
    // atan covers only (-pi/2, pi/2); the left half-plane is shifted by pi toward the sign of
    // imag. When reel is 0, the quotient is infinite and atan gives +/-pi/2. Example: -1 - i gives
    // pi/4 - pi = -3pi/4.
    double phi = std::atan(a.imag / a.reel);
    if (a.reel < 0)
        phi += a.imag >= 0 ? std::numbers::pi : -std::numbers::pi;
    return phi;
}

Complexe PolaireVersComplexe(double r, double theta)
{
    return {r * std::cos(theta), r * std::sin(theta)};
}

void RacineComplexe(const Complexe &a, Complexe &r)
{
    // Halving an argument in (-pi, pi] gives the root with non-negative real part. Example: -4 has
    // module 4 and argument pi, giving 2 at angle pi/2, so 2i.
    r = PolaireVersComplexe(std::sqrt(ModuleComplexe(a)), ArgumentComplexe(a) / 2);
}

void PuissanceComplexe(const Complexe &z, const Complexe &w, Complexe &r)
{
    int n = 0;
    if (w.imag != 0 || !isEntier(w.reel, n))
        throw EComplexe(constmes::erPuissanceNonEntiere);
    const double m = ModuleComplexe(z);
    // A negative n divides 1 by the positive power of the module.
    const double mn = n >= 0 ? std::pow(m, n) : 1 / std::pow(m, -static_cast<double>(n));
    // n times the argument may leave (-pi, pi]; cos and sin take any angle.
    r = PolaireVersComplexe(mn, n * ArgumentComplexe(z));
}

void ExpComplexe(const Complexe &a, Complexe &r)
{
    const double e = std::exp(a.reel);
    r = {e * std::cos(a.imag), e * std::sin(a.imag)};
}

// m is a std::array taken by value, so the caller's matrix is never modified.
void ResoudSysteme(matrice m, int n, matriceLigne &x)
{
    if (n < 1 || n > NbreMaxEquations)
        throw EsystemeLineaireError(constmes::erSystemeLineaire);
    for (int k = 1; k <= n; ++k) {
        // Partial pivoting picks the row with the largest magnitude in column k, from row k down.
        int p = k;
        for (int i = k + 1; i <= n; ++i)
            if (std::abs(m[i][k]) > std::abs(m[p][k]))
                p = i;
        // The check runs before x is written, so a singular system leaves x as it was.
        if (std::abs(m[p][k]) <= 1e-100)
            throw EsystemeLineaireError(constmes::erSystemeLineaire);
        if (p != k)
            for (int j = k; j <= n + 1; ++j)
                std::swap(m[p][j], m[k][j]);
        for (int i = k + 1; i <= n; ++i) {
            // The factor and the back substitution run in long double; each stored element is
            // rounded once back to double.
            const long double f = static_cast<long double>(m[i][k]) / m[k][k];
            for (int j = k + 1; j <= n + 1; ++j)
                m[i][j] = static_cast<double>(m[i][j] - f * m[k][j]);
            // Writes the exact zero instead of a rounded remainder.
            m[i][k] = 0;
        }
    }
    // The solution is built apart and copied into x[1..n] only at the end, leaving x[0] and
    // x[n+1..] unchanged.
    matriceLigne sol{};
    for (int i = n; i >= 1; --i) {
        long double s = m[i][n + 1];
        for (int j = i + 1; j <= n; ++j)
            s -= static_cast<long double>(m[i][j]) * sol[j];
        sol[i] = static_cast<double>(s / m[i][i]);
    }
    for (int i = 1; i <= n; ++i)
        x[i] = sol[i];
}
