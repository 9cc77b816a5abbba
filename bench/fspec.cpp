// GAMMA and LNGAMMA of the formula language over a 131,072-row column (and a classroom page
// of 1,024 rows), against the C++ library's std::tgamma and std::lgamma on the same values.
// Prints the time ratio ours / library for each function. (ERF is std::erf itself: only its
// accuracy is tested.)
#include "numerics/fspec.h"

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

// f over the first n values of the column `nom`.
Tcote Applique(double (*f)(double), const char *nom, int n)
{
    const double *const x = colonne(nom).data();
    return {[f, x, n, y = std::vector<double>(n)]() mutable {
        double *const sortie = y.data();
        for (int i = 0; i < n; ++i)
            sortie[i] = f(x[i]);
        benchmark::DoNotOptimize(sortie);
    }};
}

double StdGamma(double x) { return std::tgamma(x); }
double StdLnGamma(double x) { return std::lgamma(x); }

struct Fonction { const char *nom; double (*nous)(double); double (*anc)(double); };
constexpr Fonction fonctions[] = {
    {"GAMMA", CalculGamma, StdGamma}, {"LNGAMMA", CalculLnGamma, StdLnGamma},
};

} // namespace

int main(int argc, char **argv)
{
    for (const Fonction &f : fonctions)
        for (int n : {1024, nLignes}) {
            const std::string suffixe = std::string(f.nom) + Argument(n);
            Paire("Mesuriel/" + suffixe + " vs Std/" + suffixe, [=] { return Applique(f.nous, f.nom, n); },
                  [=] { return Applique(f.anc, f.nom, n); },
                  std::string(f.nom) + ", " + std::to_string(n) + " values / std", 2);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nOurs / C++ library\n");
    LignesPaires();
    benchmark::Shutdown();
    return 0;
}
