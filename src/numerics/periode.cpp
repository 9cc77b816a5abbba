#include "numerics/periode.h"

#include "numerics/maths.h"

#include <algorithm>
#include <cmath>

namespace {

int nombreUtile(int n, std::size_t taille)
{
    return static_cast<int>(std::clamp<long long>(n, 0, static_cast<long long>(taille)));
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
    double tol = (maxi - mini) / 20;
    double best = 5 * tol * tol;
    auto cote = [&](int i) { return (v[i] - mid) * (v[debut] - mid); };

    // First crossing of the mid level after sample 0.
    debut = 1;
    while (debut < n / 2 && !((v[0] - mid) * (v[debut] - mid) < 0))
        ++debut;
    const bool croise = (v[0] - mid) * (v[debut] - mid) < 0;

    // Half a period on debut's side, then back to it.
    int f = debut + 5;
    while (f < n - 1 && cote(f) >= 0)
        ++f;
    f += 5;
    while (f < n - 1 && cote(f) <= 0)
        ++f;
    const bool revenu = croise && f <= n - 1 && cote(f) > 0;

    // The candidate nearest to mid whose next five samples best repeat debut's.
    for (int i = f; i <= n - 6; ++i) {
        if (!(std::abs(v[i] - mid) < tol))
            continue;
        double S = 0;
        for (int j = 0; j < 5; ++j)
            S += (v[i + j] - v[debut + j]) * (v[i + j] - v[debut + j]);
        if (S < best) {
            f = i;
            best = S;
            tol = std::sqrt(S / 5);
        }
    }
    fin = std::clamp(f - 1, debut, n - 1);
    return revenu;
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
