#include "document/calculs/colonnes.h"

#include "numerics/entiers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

// First row i >= debut (up to n-1) where y crosses the level upwards: y[i] > L > y[i-1].
int PassageMontant(std::span<const double> y, int debut, int n, double L)
{
    int i = debut;
    while (i < n - 1 && !(y[i] > L && L > y[i - 1]))
        ++i;
    return i;
}

void Remplit(std::span<double> f, int debut, int fin, double v)
{
    for (int r = std::max(debut, 0); r < fin && r < int(f.size()); ++r)
        f[r] = v;
}

} // namespace

int FenetreDerivee(double v, bool avecValeur, int maxi, int defaut)
{
    if (!avecValeur)
        return defaut;
    const auto n = ArrondiEntier<int>(v);
    if (!n || *n == std::numeric_limits<int>::max())
        return defaut;
    const int impair = *n % 2 == 0 ? *n + 1 : *n;
    return impair > maxi || impair <= 2 ? defaut : impair;
}

LignesValides Valides(std::span<const double> x, std::span<const double> y, int n)
{
    LignesValides l;
    // Missing values counted by blocks, a loop without branches.
    bool toutes = true;
    for (int debut = 0; debut < n && toutes; debut += 1024) {
        const int fin = std::min(n, debut + 1024);
        int manquants = 0;
        for (int r = debut; r < fin; ++r)
            manquants += int(std::isnan(x[r])) | int(std::isnan(y[r]));
        toutes = manquants == 0;
    }
    if (toutes) { // the usual case: nothing to copy
        l.x = x.first(n);
        l.y = y.first(n);
        return l;
    }
    l.toutes = false;
    for (int r = 0; r < n; ++r) {
        if (std::isnan(x[r]) || std::isnan(y[r]))
            continue;
        l.lignes.push_back(r);
        l.xs.push_back(x[r]);
        l.ys.push_back(y[r]);
    }
    l.x = l.xs;
    l.y = l.ys;
    return l;
}

std::vector<double> Paquete(const LignesValides &l, std::span<const double> v)
{
    if (l.toutes)
        return {v.begin(), v.begin() + l.nombre()};
    std::vector<double> p;
    p.reserve(l.lignes.size());
    for (int r : l.lignes)
        p.push_back(v[r]);
    return p;
}

void Depaquete(const LignesValides &l, std::span<const double> v, std::span<double> out, int n)
{
    const int m = std::min<int>(l.nombre(), int(v.size()));
    if (l.toutes) {
        std::copy_n(v.begin(), m, out.begin());
        std::fill(out.begin() + m, out.begin() + n, NaN);
        return;
    }
    std::fill(out.begin(), out.begin() + n, NaN);
    for (int j = 0; j < m; ++j)
        out[l.lignes[j]] = v[j];
}

void FrequenceInstantanee(std::span<const double> t, std::span<const double> y, int n,
                          double niveau, std::span<double> f)
{
    Remplit(f, 0, n, NaN);
    if (n < 2)
        return;
    const double L = niveau;
    // The first crossing is found as every later one: a row above the level after a row
    // below it, so that the first period is measured between two true crossings.
    int i = PassageMontant(y, 1, n, L);
    double F = 0;
    bool premier = true;
    while (i < n - 1) {
        int j = i + 4;
        while (j <= n - 1 && y[j] > L)
            ++j;
        j += 4;
        while (j < n - 2 && !(y[j] > L && L > y[j - 1]))
            ++j;
        if (j < n - 2) { // a whole period from i to j
            F = 1 / (t[j] - t[i]);
            Remplit(f, i, j, F);
            if (premier)
                Remplit(f, 0, i, F);
            premier = false;
            i = j;
        } else { // no further period: the rest of the page keeps the last frequency
            Remplit(f, i, n, F);
            break;
        }
    }
}

void PhaseDeroulee(std::span<const double> p, int n, double tour, std::span<double> v)
{
    double precedent = NaN;
    for (int r = 0; r < n; ++r) {
        double x = p[r];
        if (!std::isnan(precedent)) {
            // Only a value that is a number has a turn count; a NaN stays NaN.
            if (const auto k = ArrondiEntier<long long>((x - precedent) / tour))
                x -= double(*k) * tour;
        }
        v[r] = x;
        if (!std::isnan(x))
            precedent = x;
    }
}

void PassagesParZero(std::span<const double> x, std::span<const double> y,
                     std::span<const double> g, int n, std::vector<double> &xe,
                     std::vector<double> &ye)
{
    xe.clear();
    ye.clear();
    for (int r = 0; r + 1 < n; ++r) {
        const double a = g[r];
        const double b = g[r + 1];
        if (!((a > 0 && b <= 0) || (a < 0 && b >= 0)))
            continue;
        const double c = a / (a - b); // fraction of the way from row r to row r+1
        xe.push_back(x[r] + c * (x[r + 1] - x[r]));
        ye.push_back(y[r] + c * (y[r + 1] - y[r]));
    }
}
