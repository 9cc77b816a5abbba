// GAMMA and LNGAMMA of the formula language over a 131,072-row column (and a classroom page
// of 1,024 rows), against the C++ library's std::tgamma and std::lgamma on the same values.
// Prints the time ratio ours / library for each function. (ERF is std::erf itself: only its
// accuracy is tested.)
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

// Arguments as columns hold them: gamma over [-10, 30] (poles excluded by the draw),
// log-gamma over (0, 200].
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
        c["GAMMA"] = remplit(-10, 30);
        c["LNGAMMA"] = remplit(1e-3, 200);
        return c;
    }();
    return colonnes.at(nom);
}

void Applique(benchmark::State &state, double (*f)(double), const char *nom)
{
    const std::vector<double> &x = colonne(nom);
    const int n = int(state.range(0));
    std::vector<double> y(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            y[i] = f(x[i]);
        benchmark::DoNotOptimize(y.data());
    }
}

double StdGamma(double x) { return std::tgamma(x); }
double StdLnGamma(double x) { return std::lgamma(x); }

struct Paire { const char *nom; double (*nous)(double); double (*anc)(double); };
constexpr Paire paires[] = {
    {"GAMMA", CalculGamma, StdGamma}, {"LNGAMMA", CalculLnGamma, StdLnGamma},
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    for (const Paire &p : paires) {
        benchmark::RegisterBenchmark((std::string("Mesuriel/") + p.nom).c_str(), Applique, p.nous, p.nom)
            ->Arg(1024)->Arg(nLignes)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("Std/") + p.nom).c_str(), Applique, p.anc, p.nom)
            ->Arg(1024)->Arg(nLignes)->Unit(benchmark::kMicrosecond);
    }
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nOurs / C++ library\n");
    for (const Paire &p : paires)
        for (int n : {1024, nLignes}) {
            const std::string suffixe = std::string(p.nom) + Argument(n);
            LigneRatio(std::string(p.nom) + ", " + std::to_string(n) + " values / std",
                       rapport.Ratio("Mesuriel/" + suffixe, "Std/" + suffixe), 2);
        }
    benchmark::Shutdown();
    return 0;
}
