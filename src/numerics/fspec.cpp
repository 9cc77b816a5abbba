#include "fspec.h"

#include <cmath>
#include <limits>
#include <numbers>
#include "numerics/nan.h"

namespace {

constexpr double MiniExposant = -708.3964185322641; // exp() underflows below this
constexpr double PrecisionRelative = 2.220446049250313e-16;
constexpr double Echelle = 9.223372036854775808e18; // 2^63, rescaling of the continued fraction
// Extended precision (80 bits) where Stirling's formula needs it.
constexpr long double RacineDeuxPi = 2.5066282746310005025L;
constexpr long double LnRacineDeuxPi = 0.91893853320467274175L;
constexpr long double LnPi = 1.1447298858494001741L;
constexpr double MaxiArgGamma = 171.624376956302;
constexpr double MaxiArgLnGamma = 2.556348e305;
constexpr double GardeReflexion = 1.7475689218952306e-308; // pi / MaxiGamma


// A series or a continued fraction that has not converged after this many steps (huge
// arguments) returns its last estimate rather than running on.
constexpr int MaxIterations = 1000000;

constexpr TableCoeff S = {7.1473913781436109e-4,  -2.3638488095017589e-5, -5.9502375540563298e-4,
                          6.9893322606231933e-5,  7.8403348427447529e-4,  -2.2947197478731854e-4,
                          -2.6813271618763043e-3, 3.4722222222300751e-3,  8.3333333333333315e-2};
constexpr TableCoeff SInfini = {6.972813758365857774e-5,  7.840392217200666274e-4,
                                -2.294720936213991770e-4, -2.681327160493827160e-3,
                                3.472222222222222222e-3,  8.333333333333333332e-2};
constexpr TableCoeff APlus = {-1.19394505138151e-3, 7.2205994780369098e-3, -9.6220233604062712e-3,
                              -4.2197733607059154e-2, 0.16653861137208051, -4.2002635034033439e-2,
                              -0.65587807152025401,  0.57721566490153287, 1};
constexpr TableCoeff AMoins = {1.1333741672438944e-3, 7.2208372618931703e-3, 9.6219111550359775e-3,
                               -4.2197733437311917e-2, -0.16653861139444134, -4.200263503402113e-2,
                               0.65587807152025368,   0.57721566490153287,  -1};
constexpr TableCoeff L = {4.8850261424322706e-3,  -1.880801938119377e-3,  8.4127232973224976e-4,
                          -5.9523458517656881e-4, 7.9365077958550706e-4, -2.7777777777503497e-3,
                          8.3333333333333315e-2};
constexpr TableCoeff P = {4.2127604874716217e-5, 4.5429319606080093e-4, 4.0926668283940357e-3,
                          2.3853632434611083e-2, 0.11130628160193616,   0.36295154366402393,
                          0.83780043015731265,   1};
constexpr TableCoeff Q = {-1.3971485174761705e-5, 2.3465840591606351e-4, -1.2377992466531523e-3,
                          -7.9559336824947381e-4, 2.7737065658400731e-2, -4.633887671244534e-2,
                          -0.22435109056703292,   0.41501609505884557,   1};
constexpr TableCoeff B = {-2163.690827643813,   -87238.715228435118, -1104326.8146914642,
                          -6111225.0120052146,  -16255680.625437006, -20039374.181038152,
                          -8875666.7836507037};
constexpr TableCoeff C = {-513.94814844353698,  -34035.708405343044, -622744.11640662199,
                          -4814940.3794118818,  -17854332.87045078,  -31386464.076561827,
                          -20993367.17757896};

// A pole: zero or a negative integer. Integers are tested in doubles, never converted.
bool EstPole(double x)
{
    return x == 0 || (x < 0 && std::trunc(x) == x);
}

// (x − ½)·ln x − x + ln √(2π) + correction: the main terms are hundreds for large x, and
// each ulp lost on them in double is an ulp lost on Γ or on exp(a·ln x − x − ln Γ(a)).
long double lnGammaStirling(double x)
{
    const long double X = x;
    long double s = (X - 0.5L) * std::log(X) - X + LnRacineDeuxPi;
    if (x <= 1e10)
        s += EvaluePolynome(1 / (x * x), L, 6) / X;
    return s;
}

// a·b = p + e exactly (Dekker's product), for |a|, |b| below 1e150.
void produitExact(double a, double b, double &p, double &e)
{
    constexpr double Coupe = 134217729.0; // 2^27 + 1
    const double ca = Coupe * a, ah = ca - (ca - a), al = a - ah;
    const double cb = Coupe * b, bh = cb - (cb - b), bl = b - bh;
    p = a * b;
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// Stirling's formula in double for 13 <= x <= 1e15: x·ln x is kept as an exact pair and the
// large terms x·ln x − x are subtracted without loss, so that only the rounding of ln x (half
// an ulp, times x) and of the small terms remain, within 2 ulps of ln Γ(x), at the cost of a
// double logarithm rather than an extended one.
double lnGammaStirlingDouble(double x)
{
    const double lnx = std::log(x);
    double p, e;
    produitExact(x, lnx, p, e);
    const double t = p - x;
    const double erreurT = (p - t) - x; // exact: p >= x
    const double petits = EvaluePolynome(1 / (x * x), L, 6) / x + static_cast<double>(LnRacineDeuxPi) - 0.5 * lnx;
    return t + (erreurT + e + petits);
}

// The exponent a·ln x − x − ln Γ(a) of the incomplete gamma functions, in extended precision.
long double exposantIncomplete(double a, double x)
{
    const long double lnGamma = a >= 13 && a <= MaxiArgLnGamma ? lnGammaStirling(a) : CalculLnGamma(a);
    return a * std::log(static_cast<long double>(x)) - x - lnGamma;
}

} // namespace

double EvaluePolynome(double x, const TableCoeff &c, int n)
{
    double r = c[0];
    for (int i = 1; i <= n; ++i)
        r = r * x + c[i];
    return r;
}

double EvaluePolynomeUnitaire(double x, const TableCoeff &c, int n)
{
    double r = x + c[0];
    for (int i = 1; i < n; ++i)
        r = r * x + c[i];
    return r;
}

double SigneGamma(double x)
{
    if (x > 0)
        return 1;
    // Parity of the integer part of -x, taken in doubles (large values are even).
    return std::fmod(std::trunc(-x), 2.0) == 1 ? 1 : -1;
}

double GammaStirling(double x)
{
    const double w = 1 / x;
    const double s = x <= 1024 ? EvaluePolynome(w, S, 8) : EvaluePolynome(w, SInfini, 5);
    const long double X = x;
    return static_cast<double>(RacineDeuxPi * std::exp((X - 0.5L) * std::log(X) - X) *
                               (1 + static_cast<long double>(w) * s));
}

double GammaPresDeZero(double x, double z)
{
    if (x == 0)
        return MaxiGamma;
    if (x > 0)
        return z / (x * EvaluePolynome(x, APlus, 8));
    const double q = std::fabs(x);
    return z / (q * EvaluePolynome(q, AMoins, 8));
}

double LnGammaStirling(double x)
{
    return x >= 13 && x <= 1e15 ? lnGammaStirlingDouble(x) : static_cast<double>(lnGammaStirling(x));
}

double CalculGamma(double x)
{
    if (std::isnan(x) || x == -INFINITY)
        return NaN;
    const double g = SigneGamma(x);
    if (EstPole(x))
        return g * MaxiGamma;
    if (x > MaxiArgGamma)
        return MaxiGamma;
    const double q = std::fabs(x);
    if (q > 13) {
        if (x > 0)
            return GammaStirling(x);
        // Reflection: Γ(x) = π / (x·sin(πx)·Γ(-x)), written with the distance to the nearest integer.
        double i = std::trunc(q);
        double f = q - i;
        if (f > 0.5) {
            i = i + 1;
            f = q - i;
        }
        const double z = std::fabs(q * std::sin(std::numbers::pi * f)) * GammaStirling(q);
        if (z <= GardeReflexion)
            return g * MaxiGamma;
        return g * std::numbers::pi / z;
    }
    double z = 1;
    double p = x;
    while (p >= 3) {
        p = p - 1;
        z = z * p;
    }
    while (p < -0.03125) {
        z = z / p;
        p = p + 1;
    }
    if (p <= 0.03125)
        return GammaPresDeZero(p, z);
    while (p < 2) {
        z = z / p;
        p = p + 1;
    }
    if (p == 2)
        return z;
    p = p - 2;
    return z * EvaluePolynome(p, P, 7) / EvaluePolynome(p, Q, 8);
}

double CalculLnGamma(double x)
{
    if (std::isnan(x) || x == -INFINITY)
        return NaN;
    if (EstPole(x) || x > MaxiArgLnGamma)
        return MaxiGamma;
    const double q = std::fabs(x);
    if (q > 34) {
        if (x >= 0)
            return LnGammaStirling(x);
        double i = std::trunc(q);
        double f = q - i;
        if (f > 0.5) {
            i = i + 1;
            f = i - q;
        }
        const double z = q * std::sin(std::numbers::pi * f);
        if (z == 0)
            return SigneGamma(x) * MaxiGamma;
        return static_cast<double>(LnPi - std::log(static_cast<long double>(z)) - lnGammaStirling(q));
    }
    if (x >= 13)
        return LnGammaStirling(x);
    double z = 1;
    double p = x;
    while (p >= 3) {
        p = p - 1;
        z = z * p;
    }
    while (p < 2) {
        if (std::fabs(p) <= 0.03125)
            return std::log(std::fabs(GammaPresDeZero(p, z)));
        z = z / p;
        p = p + 1;
    }
    z = std::fabs(z);
    if (p == 2)
        return std::log(z);
    p = p - 2;
    return std::log(z) + p * EvaluePolynome(p, B, 6) / EvaluePolynomeUnitaire(p, C, 7);
}

double GammaIncomplete(double a, double x)
{
    if (std::isnan(a) || std::isnan(x))
        return NaN;
    if (x <= 0 || a <= 0 || a == INFINITY)
        return 0;
    if (x == INFINITY)
        return 1;
    if (x > 1 && x > a)
        return 1 - GammaIncompleteComplement(a, x);
    const long double e = exposantIncomplete(a, x);
    if (e < MiniExposant)
        return 0;
    double r = a;
    double c = 1;
    double s = 1;
    for (int n = 0; n < MaxIterations; ++n) {
        r = r + 1;
        c = c * x / r;
        s = s + c;
        const double t = c / s;
        if (!(t > PrecisionRelative)) // converged, or no longer a finite ratio
            break;
    }
    return static_cast<double>(s * std::exp(e) / a);
}

double GammaIncompleteComplement(double a, double x)
{
    if (std::isnan(a) || std::isnan(x))
        return NaN;
    if (x <= 0 || a <= 0 || a == INFINITY)
        return 1;
    if (x == INFINITY)
        return 0;
    if (x < 1 || x < a)
        return 1 - GammaIncomplete(a, x);
    long double e = exposantIncomplete(a, x);
    if (e < MiniExposant)
        return 0;
    e = std::exp(e);
    double y = 1 - a;
    double z = x + y + 1;
    double c = 0;
    double p2 = 1;
    double q2 = x;
    double p1 = x + 1;
    double q1 = z * x;
    double r = p1 / q1;
    for (int n = 0; n < MaxIterations; ++n) {
        c = c + 1;
        y = y + 1;
        z = z + 2;
        const double k = y * c;
        const double p = p1 * z - p2 * k;
        const double q = q1 * z - q2 * k;
        double t = 1;
        if (q != 0) {
            const double rn = p / q;
            t = std::fabs((r - rn) / rn);
            r = rn;
        }
        p2 = p1;
        p1 = p;
        q2 = q1;
        q1 = q;
        if (std::fabs(p) > Echelle) {
            p2 = p2 / Echelle;
            p1 = p1 / Echelle;
            q2 = q2 / Echelle;
            q1 = q1 / Echelle;
        }
        if (t <= PrecisionRelative || std::isnan(t))
            break;
    }
    return static_cast<double>(r * e);
}

// The C library's erf: within an ulp of the true value, several times faster than the
// incomplete gamma function P(1/2, x²), which stays for its own callers.
double CalculErf(double x) { return std::erf(x); }
