// The variables graph's curve rebuild and automatic scaling for 6 coordinates of 32
// superposed pages of 131,072 rows, against a plain minimum and maximum pass over the same
// columns (the abscissa and the six ordinates of every page).
#include "views/grapheVariabU.h"

#include "peinture.h"
#include "rapport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Pages = 32, Lignes = 131072, Ordonnees = 6;

struct Document
{
    std::vector<CodeGrandeur> codes;
    Document()
    {
        codes = PageDeVariables({"t", "y1", "y2", "y3", "y4", "y5", "y6"}, Lignes, 800, 600);
        for (int p = 1; p <= Pages; ++p) {
            if (p > 1) {
                NouvellePage();
                pages[pageCourante]->SetNmes(Lignes);
            }
            for (std::size_t k = 0; k < codes.size(); ++k)
                for (int i = 0; i < Lignes; ++i)
                    Colonne(codes[k])[std::size_t(i)] =
                        k == 0 ? i * 1e-3 : std::sin(i * 1e-3 * double(k) + p) * double(p);
        }
        pageCourante = 1;
    }
    ~Document() { FinDocument(); }
};

Document &Doc()
{
    static Document d;
    return d;
}

void Reconstruction(benchmark::State &state)
{
    Doc();
    TgrapheVariab g(nullptr);
    for (int k = 1; k <= Ordonnees; ++k) {
        g.coordonnee[k].nomX = QStringLiteral("t");
        g.coordonnee[k].nomY = grandeurs[std::size_t(Doc().codes[std::size_t(k)])]->nom;
        g.coordonnee[k].iMondeC = k;
    }
    for (auto _ : state) {
        g.superposePage = true;
        g.courbes.clear();
        g.monde[0].defini = false;
        g.AjouteCourbes();
        g.ChercheMonde();
        benchmark::DoNotOptimize(g.monde[1].maxi);
    }
    state.counters["courbes"] = double(g.courbes.size());
}

void MinMax(benchmark::State &state)
{
    Doc();
    for (auto _ : state) {
        double bas = INFINITY, haut = -INFINITY;
        for (int p = 1; p <= Pages; ++p)
            for (CodeGrandeur c : Doc().codes) {
                const TVecteur &v = *pages[std::size_t(p)]->ValeurVar[std::size_t(c)];
                for (int i = 0; i < Lignes; ++i) {
                    bas = std::min(bas, v[std::size_t(i)]);
                    haut = std::max(haut, v[std::size_t(i)]);
                }
            }
        benchmark::DoNotOptimize(bas);
        benchmark::DoNotOptimize(haut);
    }
}

BENCHMARK(Reconstruction)->Unit(benchmark::kMillisecond);
BENCHMARK(MinMax)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    LigneRatio("variables graph rebuild and scaling / min-max pass", rapport.Ratio("Reconstruction", "MinMax"));
    return 0;
}
