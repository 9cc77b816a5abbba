// First derivative of a 131,072-row curve: our sliding least-squares parabola (one centred
// fit per row, any abscissas) against a Savitzky-Golay convolution whose weights are
// computed once for the same regular abscissas. Prints the time ratio ours / convolution
// for windows of 5 and 15 points.
#include "numerics/derivee.h"

#include "rapport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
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

const Courbe &donnees()
{
    static const Courbe c = [] {
        Courbe r;
        std::mt19937 gen(1);
        std::normal_distribution<double> bruit(0, 1e-3);
        for (int i = 0; i < nLignes; ++i) {
            r.x.push_back(45000 + i * pas);
            r.y.push_back(std::sin(i * pas * 20) + bruit(gen));
        }
        return r;
    }();
    return c;
}

void Mesuriel(benchmark::State &state)
{
    const int w = static_cast<int>(state.range(0));
    const Courbe &c = donnees();
    std::vector<double> d(nLignes);
    for (auto _ : state) {
        CalculDerivee(c.x, c.y, nLignes, d, w);
        benchmark::DoNotOptimize(d.data());
    }
}

// Quadratic Savitzky-Golay slope on a regular grid: weights k / (pas · Σk²), k = -h..h;
// the first and last half-windows are left out, which only favours the anchor.
void SavitzkyGolay(benchmark::State &state)
{
    const int w = static_cast<int>(state.range(0)), h = w / 2;
    const Courbe &c = donnees();
    double somme = 0;
    for (int k = -h; k <= h; ++k)
        somme += double(k) * k;
    std::vector<double> poids(w), d(nLignes);
    for (int k = -h; k <= h; ++k)
        poids[k + h] = k / (pas * somme);
    for (auto _ : state) {
        for (int i = h; i < nLignes - h; ++i) {
            double s = 0;
            for (int k = 0; k < w; ++k)
                s += poids[k] * c.y[i - h + k];
            d[i] = s;
        }
        benchmark::DoNotOptimize(d.data());
    }
}

BENCHMARK(Mesuriel)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK(SavitzkyGolay)->Arg(5)->Arg(15)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nCalculDerivee / Savitzky-Golay convolution, %d rows\n", nLignes);
    for (int w : {5, 15})
        LigneRatio("slope window " + std::to_string(w) + " / Savitzky-Golay",
                   rapport.Ratio("Mesuriel/" + std::to_string(w), "SavitzkyGolay/" + std::to_string(w)), 1.5);
    benchmark::Shutdown();
    return 0;
}
