#include "numerics/periode.h"

#include "numerics/maths.h"

#include <algorithm>
#include <cmath>

namespace {

int nombreUtile(int n, std::size_t taille)
{
    return static_cast<int>(std::clamp<long long>(n, 0, static_cast<long long>(taille)));
}

// Mean square difference between the samples from debut and those one lag P later, over one
// lag or what the data hold after it (NaN when nothing can be compared). A long period is
// compared on 2000 of its samples or so, evenly spread: enough to rank the lags.
double EcartDecale(std::span<const double> v, int n, int debut, int P)
{
    const int longueur = std::min(P, n - debut - P);
    if (longueur < 1)
        return std::nan("");
    const int pas = std::max(1, longueur / 2000);
    double S = 0;
    int compte = 0;
    for (int j = 0; j < longueur; j += pas, ++compte) {
        const double d = v[debut + j + P] - v[debut + j];
        S += d * d;
    }
    return S / compte;
}

// Variance of the numbers among v[0..n-1] (NaN skipped), by two passes.
double Variance(std::span<const double> v, int n)
{
    double somme = 0;
    int compte = 0;
    for (int i = 0; i < n; ++i)
        if (std::isfinite(v[i])) {
            somme += v[i];
            ++compte;
        }
    if (compte < 2)
        return 0;
    const double moyenne = somme / compte;
    double S = 0;
    for (int i = 0; i < n; ++i)
        if (std::isfinite(v[i]))
            S += (v[i] - moyenne) * (v[i] - moyenne);
    return S / compte;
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

    // Half a period on d's side, then back to it: a first estimate of the period.
    auto cote = [&](int i) { return (v[i] - mid) * (v[d] - mid); };
    int f = d + 5;
    while (f < n - 1 && cote(f) >= 0)
        ++f;
    f += 5;
    while (f < n - 1 && cote(f) <= 0)
        ++f;
    if (f > n - 1 || !(cote(f) > 0))
        return false;

    // The lag near that estimate over which the signal best repeats itself.
    const int estimation = f - d;
    const int marge = std::clamp(estimation / 20, 3, 2000);
    int meilleur = -1;
    double ecartMini = 0;
    for (int P = std::max(2, estimation - marge); P <= estimation + marge; ++P) {
        const double S = EcartDecale(v, n, d, P);
        if (!std::isnan(S) && (meilleur < 0 || S < ecartMini)) {
            meilleur = P;
            ecartMini = S;
        }
    }
    // Two unrelated samples differ by twice the variance in mean square: a signal that repeats
    // itself no better than half of that (noise) has no period.
    if (meilleur < 0 || !(ecartMini < Variance(v, n)))
        return false;
    debut = d;
    fin = std::min(d + meilleur - 1, n - 1);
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
