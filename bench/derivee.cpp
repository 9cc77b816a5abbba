// First derivative of a curve of 131,072 rows (and of a classroom page of 1,024 rows): our
// sliding least-squares parabola against a quadratic Savitzky-Golay convolution whose weights
// are computed once and folded (the weights are odd: one multiply per pair of points). Our
// slope is measured on two abscissas: evenly spaced, and time stamps with ±1 % random jitter
// as real acquisitions have (where the convolution no longer applies; it stays the anchor).
// Prints the time ratio ours / convolution for windows of 5 and 15 points.
#include "numerics/derivee.h"

#include "rapport.h"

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

void Mesuriel(benchmark::State &state)
{
    const int w = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    const Courbe &c = donnees(n, state.range(2) != 0);
    std::vector<double> d(n);
    for (auto _ : state) {
        CalculDerivee(c.x, c.y, n, d, w);
        benchmark::DoNotOptimize(d.data());
    }
}

// Quadratic Savitzky-Golay slope on a regular grid: d[i] = Σk≥1 p[k]·(y[i+k] − y[i−k]),
// p[k] = k / (pas · Σk²); the first and last half-windows are left out, which only favours
// the anchor.
void SavitzkyGolay(benchmark::State &state)
{
    const int w = static_cast<int>(state.range(0)), h = w / 2, n = static_cast<int>(state.range(1));
    const Courbe &c = donnees(n, false);
    double somme = 0;
    for (int k = -h; k <= h; ++k)
        somme += double(k) * k;
    std::vector<double> poids(h + 1), d(n);
    for (int k = 1; k <= h; ++k)
        poids[k] = k / (pas * somme);
    const double *const y = c.y.data();
    for (auto _ : state) {
        for (int i = h; i < n - h; ++i) {
            double s = 0;
            for (int k = 1; k <= h; ++k)
                s += poids[k] * (y[i + k] - y[i - k]);
            d[i] = s;
        }
        benchmark::DoNotOptimize(d.data());
    }
}

void Arguments(benchmark::internal::Benchmark *b, bool gigue)
{
    for (int n : {1024, nLignes})
        for (int w : {5, 15}) {
            b->Args({w, n, 0});
            if (gigue)
                b->Args({w, n, 1});
        }
}

BENCHMARK(Mesuriel)->Apply([](auto *b) { Arguments(b, true); })->Unit(benchmark::kMicrosecond);
BENCHMARK(SavitzkyGolay)->Apply([](auto *b) { Arguments(b, false); })->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nCalculDerivee / folded Savitzky-Golay convolution\n");
    for (int n : {1024, nLignes})
        for (int w : {5, 15}) {
            const std::string suffixe = Argument(w) + Argument(n);
            const std::string ancre = "SavitzkyGolay" + suffixe + "/0";
            const std::string lignes = ", " + std::to_string(n) + " rows";
            LigneRatio("slope window " + std::to_string(w) + lignes + " / Savitzky-Golay",
                       rapport.Ratio("Mesuriel" + suffixe + "/0", ancre), 1.2);
            LigneRatio("slope window " + std::to_string(w) + lignes + ", jittered abscissas / Savitzky-Golay",
                       rapport.Ratio("Mesuriel" + suffixe + "/1", ancre), 3);
        }
    benchmark::Shutdown();
    return 0;
}
