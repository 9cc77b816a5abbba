#include "numerics/lissage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include "numerics/entiers.h"
#include "numerics/nan.h"

namespace {

int bornee(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// Value at a of the Lagrange parabola through the points i, i+1, i+2 of (xs, ys).
double parabole(std::span<const double> xs, std::span<const double> ys, int i, double a)
{
    const double x[3] = {xs[i], xs[i + 1], xs[i + 2]};
    const double y[3] = {ys[i], ys[i + 1], ys[i + 2]};
    double somme = 0;
    for (int k = 0; k < 3; ++k) {
        const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
        somme += (x[k1] - x[k2]) * (a - x[k2]) * (a - x[k1]) * y[k];
    }
    return somme / ((x[0] - x[2]) * (x[0] - x[1]) * (x[1] - x[2]));
}

// Round half to even of d/b for d >= 0, b > 0, in integers.
int arrondiQuotient(int d, int b)
{
    const int q = d / b, r = d % b;
    if (2 * r > b || (2 * r == b && q % 2 != 0))
        return q + 1;
    return q;
}

} // namespace

void InterpoleParabole(std::span<const double> xt, std::span<const double> y0, int nt,
                       std::span<const double> xs, std::span<const double> ys, int ns,
                       std::vector<double> &yt)
{
    ns = NombreUtile(ns, xs.size(), ys.size());
    if (ns <= 2) {
        yt.assign(y0.begin(), y0.end());
        return;
    }
    nt = NombreUtile(nt, xt.size(), xt.size());
    if (yt.size() < static_cast<std::size_t>(nt))
        yt.resize(nt, NaN);
    int p = 0;
    for (; p < nt && xt[p] < xs[1]; ++p)
        yt[p] = parabole(xs, ys, 0, xt[p]);
    if (ns > 3) {
        // Every interval ]xs[i-1], xs[i]] inside the curve takes the mean of the two
        // parabolas that contain it: points i-2..i and i-1..i+1. The window follows the
        // target however far it jumps, so sparse targets never lag behind.
        int i = 2;
        for (; p < nt; ++p) {
            while (xt[p] > xs[i] && i < ns - 2)
                ++i;
            if (xt[p] > xs[i])
                break; // beyond the last inner point: the last parabola serves
            yt[p] = (parabole(xs, ys, i - 2, xt[p]) + parabole(xs, ys, i - 1, xt[p])) / 2;
        }
    }
    for (; p < nt; ++p)
        yt[p] = parabole(xs, ys, ns - 3, xt[p]);
}

void LisseBSpline(std::span<const double> x, std::span<const double> y, int k, int &n,
                  std::vector<double> &xs, std::vector<double> &ys)
{
    xs.assign(x.begin(), x.end());
    ys.assign(y.begin(), y.end());
    k = bornee(k, 3, 7);
    if (k >= n || static_cast<std::size_t>(n) > std::min(x.size(), y.size()))
        return;
    // Open uniform knots t[1..n+k]; t[0] is unused.
    std::vector<double> t(n + k + 1);
    for (int i = 1; i <= n + k; ++i)
        t[i] = i <= k ? 0.0 : (i <= n ? double(i - k) : double(n - k + 1));
    constexpr int pas = 256;
    const double s = double(n - k + 1) / pas;
    std::vector<double> rx(pas + 1), ry(pas + 1);
    rx[0] = x[0];
    ry[0] = y[0];
    rx[pas] = x[n - 1];
    ry[pas] = y[n - 1];
    std::vector<double> B(n + k + 2);
    auto terme = [&](double num, double den) { return den == 0 ? 0.0 : num / den; };
    int f = k;
    for (int j = 1; j < pas; ++j) {
        const double u = s * j;
        while (f < n && u > t[f + 1])
            ++f;
        std::fill(B.begin(), B.end(), 0.0);
        B[f] = 1;
        // Cox-de Boor, in place: ascending i reads B[i+1] of the previous order.
        for (int m = 2; m <= k; ++m)
            for (int i = f - m + 1; i <= f; ++i)
                B[i] = terme((u - t[i]) * B[i], t[i + m - 1] - t[i])
                       + terme((t[i + m] - u) * B[i + 1], t[i + m] - t[i + 1]);
        // Only the k basis functions of the span are non-zero: summing those alone keeps a
        // missing control point from spoiling the whole curve.
        double sx = 0, sy = 0;
        for (int i = f - k + 1; i <= f; ++i) {
            sx += x[i - 1] * B[i];
            sy += y[i - 1] * B[i];
        }
        rx[j] = sx;
        ry[j] = sy;
    }
    xs = std::move(rx);
    ys = std::move(ry);
    n = pas + 1;
}

void SurechantillonneSinc(std::span<const double> x, std::span<const double> y, int b, int &n,
                          std::vector<double> &xs, std::vector<double> &ys)
{
    xs.assign(x.begin(), x.end());
    ys.assign(y.begin(), y.end());
    constexpr int maxPoints = 4096;
    if (n < 15 || static_cast<std::size_t>(n) > std::min(x.size(), y.size()))
        return;
    b = bornee(b, 2, 15);
    while (static_cast<long long>(n) * b > maxPoints && b > 2)
        --b;
    if (static_cast<long long>(n) * b > maxPoints)
        return;
    // Lanczos kernel of six lobes, 1 at 0 and 0 at every other multiple of b.
    constexpr int tailleNoyau = 209;
    double K[tailleNoyau];
    K[0] = 1;
    auto sinc = [](double v) { return std::sin(v) / v; };
    for (int g = 1; g < tailleNoyau; ++g) {
        const double h = std::numbers::pi * g / b;
        K[g] = sinc(h) * sinc(h / 6);
    }
    const int m = n * b;
    const double delta = (x[n - 1] - x[0]) / (n - 1) / b;
    std::vector<double> rx(m), ry(m);
    for (int d = 0; d < m; ++d) {
        rx[d] = d * delta + x[0];
        const int c = arrondiQuotient(d, b);
        int lo = std::max(0, c - 6), hi = lo + 12;
        if (hi >= n) {
            hi = n - 1;
            lo = std::max(0, n - 13);
        }
        double somme = 0;
        for (int p = lo; p <= hi; ++p)
            somme += y[p] * K[std::abs(p * b - d)];
        ry[d] = somme;
    }
    xs = std::move(rx);
    ys = std::move(ry);
    n = m;
}

namespace {

// Isolated spikes: a point whose two differences change sign and both stand out of the
// neighbourhood's mean difference is replaced by the mean of its neighbours.
class Pointes
{
public:
    // d: a work buffer, kept by the caller from one call to the next.
    Pointes(std::span<double> c, std::vector<double> &d, int a) : c_(c), d_(d), a_(a)
    {
        d_.assign(c.size(), 0.0);
        for (std::size_t i = 1; i < c.size(); ++i)
            d_[i] = c[i] - c[i - 1];
    }

    // Point i against the differences lo..hi (all inside 1..n-1).
    void teste(int i, int lo, int hi)
    {
        const double di = d_[i], dj = d_[i + 1];
        if (!((di > 0 && dj < 0) || (di < 0 && dj > 0)))
            return;
        double T = 0;
        for (int k = lo; k <= hi; ++k)
            if (!std::isnan(d_[k]))
                T += std::abs(d_[k]);
        T -= std::abs(di) + std::abs(dj);
        if (std::abs(di) > T / a_ && std::abs(dj) > T / a_) {
            c_[i] = (c_[i + 1] + c_[i - 1]) / 2;
            d_[i] = c_[i] - c_[i - 1];
            d_[i + 1] = c_[i + 1] - c_[i];
        }
    }

    // An end point whose difference is out of proportion with the next one follows it.
    void extremites()
    {
        const int n = static_cast<int>(c_.size());
        if (horsProportion(d_[n - 1], d_[n - 2])) {
            c_[n - 1] = c_[n - 2] + d_[n - 2];
            d_[n - 1] = d_[n - 2];
        }
    }
    void debut()
    {
        if (horsProportion(d_[1], d_[2])) {
            c_[0] = c_[1] - d_[2];
            d_[1] = d_[2];
        }
    }

private:
    static bool horsProportion(double d, double ref)
    {
        return std::abs(d) > 1.5 * std::abs(ref) || std::abs(d) < 0.5 * std::abs(ref);
    }
    std::span<double> c_;
    std::vector<double> &d_;
    int a_;
};

void retirePointes(std::span<double> c, int a)
{
    const int n = static_cast<int>(c.size());
    if (n < 2 * a + 1)
        return; // too short for a neighbourhood of 2a differences: left as it is
    thread_local std::vector<double> differences;
    Pointes p(c, differences, a);
    for (int i = a; i <= n - a - 1; ++i)
        p.teste(i, i - a + 1, i + a);
    for (int i = n - a; i <= n - 2; ++i)
        p.teste(i, n - 2 * a, n - 1);
    p.extremites();
    for (int i = 1; i <= a - 1; ++i)
        p.teste(i, 1, 2 * a);
    p.debut();
}

} // namespace

void FiltrePasseBas(std::span<const double> y, std::vector<double> &f, int ordre, int n)
{
    n = NombreUtile(n, y.size(), y.size());
    if (n <= 0)
        return;
    ordre = bornee(ordre, 1, 32);
    const int a = std::max(3, ordre / 3);
    // Work columns kept from one call to the next: a page recalculation smooths long columns.
    thread_local std::vector<double> c;
    c.assign(y.begin(), y.begin() + n);
    retirePointes(c, a);
    if (f.size() < static_cast<std::size_t>(n))
        f.resize(n);
    // First-order low pass; a missing value stays missing and the filter carries on from
    // the last value it had.
    const double alpha = std::exp(-1.0 / ordre);
    double etat = NaN;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(c[i]))
            f[i] = NaN;
        else
            f[i] = etat = std::isnan(etat) ? c[i] : alpha * etat + (1 - alpha) * c[i];
    }
}

bool ReechantillonneLineaire(std::span<const double> x, std::span<const double> y, int debut,
                             int fin, int m, std::vector<double> &xr, std::vector<double> &yr)
{
    const int n = NombreUtile(std::numeric_limits<int>::max(), x.size(), y.size());
    if (m < 2 || debut < 0 || fin >= n || debut >= fin)
        return false;
    const double delta = (x[fin] - x[debut]) / (m - 1);
    xr.assign(m + 1, NaN);
    yr.assign(m + 1, NaN);
    xr[0] = x[debut];
    yr[0] = y[debut];
    xr[m - 1] = x[fin];
    yr[m - 1] = y[fin];
    // The bracketing pair (k, k+1) only moves forward and never passes fin, whatever the
    // order of the abscissas.
    int k = debut;
    for (int j = 1; j <= m - 2; ++j) {
        const double cible = x[debut] + j * delta;
        while (k + 1 < fin && x[k + 1] < cible)
            ++k;
        const double dx = x[k + 1] - x[k];
        xr[j] = cible;
        yr[j] = dx == 0 ? y[k] : y[k] + (cible - x[k]) * (y[k + 1] - y[k]) / dx;
    }
    xr[m] = x[fin] + delta;
    yr[m] = y[fin] + delta * (y[fin - 1] - y[fin]) / (x[fin - 1] - x[fin]);
    return true;
}
