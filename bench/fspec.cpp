// ERF, GAMMA and LNGAMMA of the formula language over a 131,072-row column, against the
// C++ library's std::erf, std::tgamma and std::lgamma on the same values. Prints the time
// ratio ours / library for each function.
#include "numerics/fspec.h"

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

// Arguments as columns hold them: erf over [-4, 4], gamma over [-10, 30] (poles excluded
// by the draw), log-gamma over (0, 200].
const std::vector<double> &colonne(const std::string &nom)
{
    static std::map<std::string, std::vector<double>> colonnes = [] {
        std::map<std::string, std::vector<double>> c;
        std::mt19937_64 gen(1);
        auto remplit = [&](double a, double b) {
            std::uniform_real_distribution<double> u(a, b);
            std::vector<double> v(nLignes);
            for (double &x : v)
                x = u(gen);
            return v;
        };
        c["ERF"] = remplit(-4, 4);
        c["GAMMA"] = remplit(-10, 30);
        c["LNGAMMA"] = remplit(1e-3, 200);
        return c;
    }();
    return colonnes.at(nom);
}

void Applique(benchmark::State &state, double (*f)(double), const char *nom)
{
    const std::vector<double> &x = colonne(nom);
    std::vector<double> y(nLignes);
    for (auto _ : state) {
        for (int i = 0; i < nLignes; ++i)
            y[i] = f(x[i]);
        benchmark::DoNotOptimize(y.data());
    }
}

double StdErf(double x) { return std::erf(x); }
double StdGamma(double x) { return std::tgamma(x); }
double StdLnGamma(double x) { return std::lgamma(x); }

struct Paire { const char *nom; double (*nous)(double); double (*anc)(double); };
constexpr Paire paires[] = {
    {"ERF", CalculErf, StdErf}, {"GAMMA", CalculGamma, StdGamma}, {"LNGAMMA", CalculLnGamma, StdLnGamma},
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    for (const Paire &p : paires) {
        benchmark::RegisterBenchmark((std::string("Mesuriel/") + p.nom).c_str(), Applique, p.nous, p.nom)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Std/") + p.nom).c_str(), Applique, p.anc, p.nom)
            ->Unit(benchmark::kMillisecond);
    }
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nOurs / C++ library, %d values\n", nLignes);
    for (const Paire &p : paires)
        LigneRatio(std::string(p.nom) + " / std", rapport.Ratio(std::string("Mesuriel/") + p.nom, std::string("Std/") + p.nom),
                   2);
    benchmark::Shutdown();
    return 0;
}
