// First derivative of a curve of 131,072 rows (and of a classroom page of 1,024 rows): our
// sliding least-squares parabola against a quadratic Savitzky-Golay convolution whose weights
// are computed once and folded (the weights are odd: one multiply per pair of points). Our
// slope is measured on two abscissas: evenly spaced, and time stamps with ±1 % random jitter
// as real acquisitions have (where the convolution no longer applies; it stays the anchor).
// Prints the time ratio ours / convolution for windows of 5 and 15 points.
#include "numerics/derivee.h"

#include "paires.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int nLignes = 131072;
constexpr double pas = 1e-3;

struct Courbe
{
    std::vector<double> x, y;
};

// n rows; jitter moves each time stamp by up to ±1 % of the step.
const Courbe &donnees(int n, bool gigue)
{
    static std::map<std::pair<int, bool>, Courbe> courbes;
    Courbe &r = courbes[{n, gigue}];
    if (r.x.empty()) {
        std::mt19937 gen(1);
        std::normal_distribution<double> bruit(0, 1e-3);
        std::uniform_real_distribution<double> decalage(-0.01, 0.01);
        for (int i = 0; i < n; ++i) {
            const double t = i * pas + (gigue ? decalage(gen) * pas : 0);
            r.x.push_back(45000 + t);
            r.y.push_back(std::sin(t * 20) + bruit(gen));
        }
    }
    return r;
}

Tcote Mesuriel(int w, int n, bool gigue)
{
    const Courbe &c = donnees(n, gigue);
    return {[&c, w, n, d = std::vector<double>(n)]() mutable {
        CalculDerivee(c.x, c.y, n, d, w);
        benchmark::DoNotOptimize(d.data());
    }};
}

// Quadratic Savitzky-Golay slope on a regular grid: d[i] = Σk≥1 p[k]·(y[i+k] − y[i−k]),
// p[k] = k / (pas · Σk²); the first and last half-windows are left out, which only favours
// the anchor.
Tcote SavitzkyGolay(int w, int n)
{
    const int h = w / 2;
    double somme = 0;
    for (int k = -h; k <= h; ++k)
        somme += double(k) * k;
    std::vector<double> poids(h + 1);
    for (int k = 1; k <= h; ++k)
        poids[k] = k / (pas * somme);
    const double *const y = donnees(n, false).y.data();
    return {[y, h, n, poids, d = std::vector<double>(n)]() mutable {
        const double *const p = poids.data();
        double *const sortie = d.data();
        for (int i = h; i < n - h; ++i) {
            double s = 0;
            for (int k = 1; k <= h; ++k)
                s += p[k] * (y[i + k] - y[i - k]);
            sortie[i] = s;
        }
        benchmark::DoNotOptimize(sortie);
    }};
}

// Evenly spaced (goal 1.2) then jittered abscissas (goal 3), against the same convolution.
void EnregistrePaires()
{
    for (int n : {1024, nLignes})
        for (int w : {5, 15})
            for (bool gigue : {false, true}) {
                const std::string suffixe = Argument(w) + Argument(n);
                Paire("Mesuriel" + suffixe + Argument(gigue) + " vs SavitzkyGolay" + suffixe,
                      [=] { return Mesuriel(w, n, gigue); }, [=] { return SavitzkyGolay(w, n); },
                      "slope window " + std::to_string(w) + ", " + std::to_string(n) + " rows"
                          + (gigue ? ", jittered abscissas" : "") + " / Savitzky-Golay",
                      gigue ? 3 : 1.2);
            }
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nCalculDerivee / folded Savitzky-Golay convolution\n");
    LignesPaires();
    benchmark::Shutdown();
    return 0;
}
