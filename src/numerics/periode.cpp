#include "numerics/periode.h"

#include "numerics/maths.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int nombreUtile(int n, std::size_t taille)
{
    return static_cast<int>(std::clamp<long long>(n, 0, static_cast<long long>(taille)));
}

// Comparisons enough to rank the lags, and to tell a repetition from chance.
constexpr int ComparaisonsMax = 4096;

// Mean square difference between v[s + j] and v[s + j + P] for j below longueur, at most
// ComparaisonsMax of them evenly spread, over the pairs where both are numbers (NaN when
// there is none).
double EcartMoyen(std::span<const double> v, int s, int P, int longueur)
{
    const int pas = std::max(1, longueur / ComparaisonsMax);
    double S = 0;
    int compte = 0;
    for (int j = 0; j < longueur; j += pas) {
        const double d = v[std::size_t(s + j + P)] - v[std::size_t(s + j)];
        if (std::isfinite(d)) {
            S += d * d;
            ++compte;
        }
    }
    return compte > 0 ? S / compte : std::nan("");
}

// Whether the signal from s repeats itself after P samples: its mean square difference at
// lag P against the mean of those at 31 lags spread below P (every one for a short P), all
// over the same samples, s to n − 1 − P. That ratio is near 0 for a period, near 1 for noise
// and above 1 for a trend, whose differences grow with the lag. A lag passes under half of
// chance; with few samples compared, which may match by chance, the bar is lower.
bool Repete(std::span<const double> v, int n, int s, int P)
{
    const int longueur = n - s - P;
    if (P < 2 || longueur < 1)
        return false;
    const int K = std::min(P - 1, 31);
    double somme = 0;
    int compte = 0;
    for (int k = 1; k <= K; ++k)
        if (const double e = EcartMoyen(v, s, int(static_cast<long long>(k) * P / (K + 1)), longueur);
            !std::isnan(e)) {
            somme += e;
            ++compte;
        }
    if (compte == 0)
        return false;
    const double L = std::min(longueur, ComparaisonsMax);
    return EcartMoyen(v, s, P, longueur) < 0.5 * L / (L + 50) * somme / compte;
}

// The lag among premier..dernier at which the signal from s repeats itself best, every lag
// compared over the same samples, s to n − 1 − dernier; 0 when none can be compared.
int MeilleurDecalage(std::span<const double> v, int n, int s, int premier, int dernier)
{
    int meilleur = 0;
    double ecartMini = 0;
    for (int P = premier; P <= dernier; ++P)
        if (const double e = EcartMoyen(v, s, P, n - s - dernier); !std::isnan(e) && (meilleur == 0 || e < ecartMini)) {
            meilleur = P;
            ecartMini = e;
        }
    return meilleur;
}

// The lag near the estimate (within a twentieth of it, at least 3 samples) at which the
// signal from s repeats itself best; 0 when it lies at either end of those tried (the
// estimate was off) or none can be compared.
int DecalageEstime(std::span<const double> v, int n, int s, int estimation)
{
    const int marge = std::clamp(estimation / 20, 3, 2000);
    const int premier = std::max(2, estimation - marge);
    const int dernier = std::min(estimation + marge, n - s - 1);
    const int meilleur = MeilleurDecalage(v, n, s, premier, dernier);
    return meilleur > premier && meilleur < dernier ? meilleur : 0;
}

// Means of v[s..n-1] over blocks of h samples (NaN for a block without any number).
std::vector<double> MoyennesBlocs(std::span<const double> v, int n, int s, int h)
{
    std::vector<double> u;
    for (int i = s; i + h <= n; i += h) {
        double somme = 0;
        int compte = 0;
        for (int j = i; j < i + h; ++j)
            if (std::isfinite(v[std::size_t(j)])) {
                somme += v[std::size_t(j)];
                ++compte;
            }
        u.push_back(compte > 0 ? somme / compte : std::nan(""));
    }
    return u;
}

// The period of the signal from s when noise has blurred its crossings of the mid level:
// the first lag that the signal repeats itself after better than half as badly as after the
// lags below, followed down to its deepest difference; 0 when none does within half of the
// samples. A long signal is first averaged over blocks, at most 4096 of them, which also
// quietens its noise; the lag found is then refined sample by sample.
int PeriodeParDecalage(std::span<const double> v, int n, int s)
{
    const int h = std::max(1, (n - s + 4095) / 4096);
    const std::vector<double> u = MoyennesBlocs(v, n, s, h);
    const int m = int(u.size());
    const int lagMax = m / 2;
    auto ecart = [&](int lag) { return EcartMoyen(u, 0, lag, m - lagMax); };
    double cumul = 0;
    int lag = 0;
    for (int t = 1; t <= lagMax && lag == 0; ++t)
        if (const double e = ecart(t); !std::isnan(e)) {
            cumul += e;
            if (t >= 2 && e * t < 0.5 * cumul)
                lag = t;
        }
    if (lag == 0)
        return 0;
    while (lag < lagMax && ecart(lag + 1) < ecart(lag))
        ++lag;
    if (lag == lagMax) // still going down: the period, if any, is longer than half the signal
        return 0;
    if (h == 1)
        return lag;
    return MeilleurDecalage(v, n, s, std::max(2, (lag - 1) * h), std::min((lag + 1) * h, (n - s) / 2));
}

} // namespace

bool RecherchePeriode(std::span<const double> v, int n, int &debut, int &fin)
{
    n = nombreUtile(n, v.size());
    debut = 0;
    fin = std::max(0, n - 1);
    if (n <= 9)
        return false;
    double mini, maxi;
    MinMaxTableau(v, n, mini, maxi);
    const double mid = (maxi + mini) / 2;
    const double tol = (maxi - mini) / 20;
    // The side of the signal from which it starts: its first sample clearly off the mid level
    // (a signal that starts on the level, a sine at phase 0, has no side there).
    int depart = 0;
    while (depart < n / 2 && !(std::abs(v[depart] - mid) > tol))
        ++depart;
    auto oppose = [&](int a, int b) { return (v[a] - mid) * (v[b] - mid) < 0; };
    int d = depart + 1;
    while (d < n / 2 && !oppose(depart, d))
        ++d;
    if (depart >= n / 2 || !oppose(depart, d))
        return false;

    // Half a period on d's side, then back to it: a first estimate of the period (a missing
    // value is on neither side).
    auto cote = [&](int i) { return (v[i] - mid) * (v[d] - mid); };
    int f = d + 5;
    while (f < n - 1 && !(cote(f) < 0))
        ++f;
    f += 5;
    while (f < n - 1 && !(cote(f) > 0))
        ++f;
    if (f > n - 1 || !(cote(f) > 0))
        return false;

    // Noise near the mid level makes crossings of its own, and a trend repeats itself at any
    // short lag about as well as at the next: when the lag near the crossings' estimate is
    // no clear repetition, the lags are searched one by one, and a lag that the signal does
    // not clearly repeat after is no period.
    int P = DecalageEstime(v, n, d, f - d);
    if (P == 0 || !Repete(v, n, d, P))
        P = PeriodeParDecalage(v, n, d);
    if (!Repete(v, n, d, P))
        return false;
    debut = d;
    fin = std::min(d + P - 1, n - 1);
    return true;
}

double SurfaceCycle(std::span<const double> x, std::span<const double> y, int n)
{
    n = nombreUtile(n, std::min(x.size(), y.size()));
    if (n < 2)
        return 0;
    double xmin, xmax, ymin, ymax;
    MinMaxTableau(x, n, xmin, xmax);
    MinMaxTableau(y, n, ymin, ymax);
    auto D = [&](int i) {
        return std::abs((y[i] - y[0]) / (ymax - ymin)) + std::abs((x[i] - x[0]) / (xmax - xmin));
    };
    auto entreDepart = [&](int i) {
        return (y[i] - y[1]) * (y[i] - y[0]) < 0 && (x[i] - x[1]) * (x[i] - x[0]) < 0;
    };

    int e = n - 1;
    if (n >= 16) {
        int i = 2;
        while (i < n - 1 && !(D(i) > 0.25)) // leave the start
            ++i;
        while (i < n - 1 && !(D(i) < 0.0625 || entreDepart(i))) // come back
            ++i;
        if (i < n - 1) {
            e = i;
            double plusPres = 0.0625;
            for (++i; i < n && D(i) <= 0.25; ++i)
                if (D(i) < plusPres) {
                    plusPres = D(i);
                    e = i;
                }
            if (entreDepart(e))
                --e;
        }
    }
    double aire = 0;
    for (int i = 1; i <= e; ++i)
        aire += (y[i] + y[i - 1]) * (x[i] - x[i - 1]) / 2;
    if (e < n - 1)
        aire += (y[e] + y[0]) * (x[0] - x[e]) / 2;
    return aire;
}
