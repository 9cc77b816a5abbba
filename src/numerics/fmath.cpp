#include "fmath.h"

#include "entiers.h"
#include "fspec.h"
#include "maths.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include "numerics/nan.h"

bool AngleEnDegre = false;

namespace {

constexpr double Pi = std::numbers::pi;
// Conversion factors, applied in extended precision.
constexpr long double DegreVersRadian = 0.017453292519943295769L;
constexpr long double RadianVersDegre = 57.295779513082320877L;

// An integer-valued double, or NaN when it does not fit in 32 bits.
double Entier32(double entier)
{
    const auto n = VersEntier<std::int32_t>(entier);
    return n ? static_cast<double>(*n) : NaN;
}

double EnRadian(double x)
{
    AngleVersRadian(x);
    return x;
}

// Calendar date of a day count (day 0 = 30 December 1899, fraction = time of day), decoded
// like the display does: the time is first rounded to the millisecond. Only years 1 to
// 9999 are dates; anything else (NaN included) gives no date.
std::optional<std::chrono::year_month_day> DateCalendaire(double x)
{
    using namespace std::chrono;
    constexpr double msParJour = 86400000;
    if (!(x > -693594 && x < 2958466))
        return std::nullopt;
    const auto ms = VersEntier<std::int64_t>(std::nearbyint(x * msParJour));
    if (!ms)
        return std::nullopt;
    const auto jour = *ms / static_cast<std::int64_t>(msParJour); // towards zero, as dates count
    return year_month_day{sys_days{year{1899} / 12 / 30} + days{jour}};
}

// J_n(r) for an integral order n held in a double and any real r, from the library's
// J_n(|r|): J_-n = (-1)^n J_n and J_n(-r) = (-1)^n J_n(r).
double JnEntier(double n, double r)
{
    if (std::isnan(n) || std::isnan(r))
        return NaN;
    if (std::isinf(n) || std::isinf(r))
        return 0;
    double v;
    try {
        v = std::cyl_bessel_j(std::fabs(n), std::fabs(r));
    } catch (const std::exception &) { // the library gives up on some huge arguments
        return NaN;
    }
    const bool impair = std::fmod(n, 2.0) != 0;
    return impair && ((n < 0) != (r < 0)) ? -v : v;
}

} // namespace

void AngleVersRadian(double &x)
{
    if (AngleEnDegre)
        x = static_cast<double>(x * DegreVersRadian);
}

double RadianVersAngle(double x)
{
    return AngleEnDegre ? static_cast<double>(x * RadianVersDegre) : x;
}

double ArcTangente2(double y, double x)
{
    if (x != 0)
        return RadianVersAngle(std::atan2(y, x));
    return RadianVersAngle(y < 0 ? -Pi / 2 : Pi / 2);
}

double FonctionAbsolue(double x) { return std::fabs(x); }
double FonctionSigne(double x) { return SigneReel(x); }
double FonctionEchelon(double x) { return x >= 0 ? 1 : 0; }
double FonctionOppose(double x) { return -x; }
double FonctionInverse(double x) { return 1 / x; }
double FonctionArcTangente(double x) { return RadianVersAngle(std::atan(x)); }
double FonctionEntier(double x) { return Entier32(std::floor(x)); }
double FonctionEntierSup(double x) { return Entier32(std::ceil(x)); }
double FonctionEntierInf(double x) { return Entier32(std::floor(x)); }

double FonctionFractionnaire(double x)
{
    const double f = x - std::trunc(x);
    return x < 0 && f != 0 ? f + 1 : f;
}

double FonctionArrondi(double x)
{
    const auto n = ArrondiEntier<std::int64_t>(x);
    return n ? static_cast<double>(*n) : NaN;
}

double FonctionCarre(double x) { return x * x; }
double FonctionRacine(double x) { return std::sqrt(x); }
double FonctionExponentielle(double x) { return std::exp(x); }
double FonctionLognep(double x) { return std::log(x); }
double FonctionLogdec(double x) { return std::log10(x); }
double SinusAngle(double x) { return std::sin(EnRadian(x)); }
double CosinusAngle(double x) { return std::cos(EnRadian(x)); }
double FonctionTangente(double x) { return std::tan(EnRadian(x)); }

double SinusCardinal(double x)
{
    const double r = EnRadian(x);
    return std::sin(r) * (1 / r); // 0·inf: NaN at 0
}

double DeriveeSinusCardinal(double x)
{
    const double r = EnRadian(x);
    const double inv = 1 / r;
    return (r * std::cos(r) - std::sin(r)) * (inv * inv);
}

double FonctionBesselCardinal(double x)
{
    const double r = EnRadian(x);
    return r == 0 ? 0.5 : JnEntier(1, r) / r;
}

double DeriveeBesselCardinal(double x)
{
    const double r = EnRadian(x);
    return r == 0 ? 0 : -JnEntier(2, r) / r;
}

double FonctionErf(double x) { return CalculErf(x); }

namespace {
std::mt19937_64 &Generateur()
{
    static std::mt19937_64 generateur{std::random_device{}()};
    return generateur;
}
} // namespace

double Aleatoire()
{
    // 53 random bits make a uniform double of [0, 1), never 1 itself.
    return static_cast<double>(Generateur()() >> 11) * 0x1.0p-53;
}

void InitAleatoire(unsigned long long graine) { Generateur().seed(graine); }

double FonctionAleatoire(double x) { return x * Aleatoire(); }

double FonctionArcSinus(double x) { return RadianVersAngle(std::asin(x)); }
double FonctionArcCosinus(double x) { return RadianVersAngle(std::acos(x)); }
double FonctionGamma(double x) { return CalculGamma(x); }
double FonctionFactorielle(double x) { return CalculGamma(x + 1); }
double FonctionCosHyper(double x) { return std::cosh(x); }
double FonctionSinHyper(double x) { return std::sinh(x); }
double FonctionTanHyper(double x) { return std::tanh(x); }

double FonctionNon(double x)
{
    if (std::isnan(x))
        return NaN;
    return std::nearbyint(x) == 0 ? 1 : 0;
}

double FonctionArgTanHyper(double x) { return 0.5 * std::log((1 + x) / (1 - x)); }
double FonctionIdentite(double x) { return x; }
double FonctionNaN(double) { return NaN; }

double FonctionArgument(double x)
{
    if (x < 0)
        return AngleEnDegre ? 180 : Pi;
    return 0;
}

double SecondesEnJours(double x)
{
    return x * 1.15740740741e-5; // 1/86400 to twelve digits, as dates have always been made
}

double FonctionMois(double x)
{
    const auto d = DateCalendaire(x);
    return d ? static_cast<unsigned>(d->month()) : NaN;
}

double FonctionJour(double x)
{
    const auto d = DateCalendaire(x);
    return d ? static_cast<unsigned>(d->day()) : NaN;
}

double FonctionAnnee(double x)
{
    const auto d = DateCalendaire(x);
    return d ? static_cast<int>(d->year()) : NaN;
}

double FonctionHeure(double x) { return x - std::trunc(x); }

double SexagesimalEnDecimal(double x)
{
    const bool negatif = x < 0;
    const double a = std::fabs(x);
    const double d = std::trunc(a);
    const double t = (a - d) * 100;
    double m = std::trunc(t);
    if (m > 60)
        return NaN;
    double s = std::nearbyint((t - m) * 100);
    if (s > 98) { // 12.30999999 read from a display means 12°31'
        s = 0;
        m = m + 1;
    } else if (s > 60) {
        return NaN;
    }
    const double h = s / 3600 + (m / 60 + d);
    return negatif ? -h : h;
}

const FonctionMath TableFonctionMath[NbreFonctions] = {
    FonctionAbsolue,       FonctionSigne,          FonctionEchelon,      FonctionOppose,
    FonctionInverse,       FonctionArcTangente,    FonctionEntier,       FonctionEntierSup,
    FonctionEntierInf,     FonctionFractionnaire,  FonctionArrondi,      FonctionCarre,
    FonctionRacine,        FonctionExponentielle,  FonctionLognep,       FonctionLogdec,
    SinusAngle,            CosinusAngle,           FonctionTangente,     SinusCardinal,
    DeriveeSinusCardinal,  FonctionBesselCardinal, DeriveeBesselCardinal, FonctionErf,
    FonctionAleatoire,     FonctionArcSinus,       FonctionArcCosinus,   FonctionGamma,
    FonctionFactorielle,   FonctionCosHyper,       FonctionSinHyper,     FonctionTanHyper,
    FonctionNon,           FonctionArgTanHyper,    FonctionIdentite,     FonctionNaN,
    FonctionArgument,      RadianVersAngle,        SecondesEnJours,      FonctionMois,
    FonctionJour,          FonctionAnnee,          FonctionHeure,        SexagesimalEnDecimal,
    RadianVersAngle,       FonctionNaN,
};

double DensiteGauss(double x, double m, double s)
{
    const double u = (x - m) / s;
    return std::exp(-u * u / 2) * 0.3989422804 / s;
}

double DeriveeGaussMoyenne(double x, double m, double s)
{
    return (x - m) * DensiteGauss(x, m, s) / (s * s);
}

double DeriveeGaussSigma(double x, double m, double s)
{
    const double u = (x - m) / s;
    return DensiteGauss(x, m, s) * (u * u - 1) / s;
}

double ModuloIntervalle(double x, double b, double c)
{
    return x - (c - b) * std::floor((x - b) / (c - b));
}

// --- waveforms, combinatorics, probability laws, Bessel functions

double Creneau(double t, double f, double r)
{
    const double u = t * f;
    const double phase = u - std::floor(u); // floor taken in doubles: no integer conversion
    if (std::isnan(phase) || std::isnan(r))
        return NaN;
    return r > phase ? 1 : -1;
}

double Triangle(double t, double f, double r)
{
    const double u = t * f;
    const double d = u - std::floor(u);
    if (r > d)
        return -1 + 2 * d / r;
    return 1 - 2 * (d - r) / (1 - r);
}

double Combinaison(int n, int p)
{
    if (n < p)
        std::swap(n, p);
    if (p <= 0)
        return 1;
    // C(n, p) = C(n, n - p): the shorter product cannot overflow on its way to a finite result.
    p = std::min(p, n - p);
    double c = 1;
    for (int i = 1; i <= p && c != 0 && !std::isinf(c); ++i)
        c = c * (static_cast<double>(n) - i + 1) / i;
    return c;
}

double LoiPoisson(double n, double m)
{
    if (std::isnan(n) || std::isnan(m) || m == -INFINITY)
        return NaN;
    if (m == INFINITY)
        return 0;
    const double kr = std::max(std::nearbyint(n), 0.0);
    if (kr == 0)
        return std::exp(-m);
    // Product of k factors e^(-m/k)·m/i; it stops as soon as it is 0 (for good) or infinite.
    if (const auto k = VersEntier<int>(kr)) {
        const double d = std::exp(-m / *k) * m;
        double r = d;
        for (int i = 2; i <= *k && r != 0 && !std::isinf(r); ++i)
            r = r * d / i;
        if (!std::isinf(r))
            return r;
    }
    // The product overflowed on its way (large k and m) or k is huge: the same law by logarithms.
    return std::exp(kr * std::log(m) - m - CalculLnGamma(kr + 1));
}

double LoiBinomiale(int n, int k, double x)
{
    const double p = x / n;
    if (k == 0)
        return std::pow(1 - p, n);
    return std::pow(p, k) * std::pow(1 - p, static_cast<double>(n) - k) * Combinaison(k, n);
}

double FactorielleReelle(int k)
{
    double r = 1;
    for (int i = 2; i <= k && !std::isinf(r); ++i)
        r = r * i;
    return r;
}

double GammaDemiEntier(int n)
{
    // Γ(n + ½) from Γ(½) = √π by its recurrence, in extended precision: the products stay
    // far from that format's limits and are rounded once, where the factorials of
    // √π·(2n)!/(n!·4ⁿ) overflow from n = 86 and hold no negative n.
    constexpr int DernierFini = 171;     // Γ(172.5) > DBL_MAX
    constexpr int DernierCalcule = -180; // Γ(-179.5) already rounds to 0
    if (n > DernierFini)
        return std::numeric_limits<double>::infinity();
    if (n < DernierCalcule)
        return n % 2 == 0 ? 0.0 : -0.0;
    long double g = std::sqrt(std::numbers::pi_v<long double>);
    for (int i = 1; i <= n; ++i)
        g *= i - 0.5L;
    for (int i = 0; i > n; --i)
        g /= i - 0.5L;
    return static_cast<double>(g);
}

double CoeffStudent95(int n)
{
    const double x = n;
    return ((4.5082 / x + 2.309) / x + 2.4033) / x + 1.96;
}

double BesselJn(double x, double ordre)
{
    return JnEntier(std::nearbyint(ordre), EnRadian(x));
}
