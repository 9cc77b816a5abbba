// The statistics tab's rebuild on a full page (and on a classroom page of 1,024 rows) against
// the sort of the same values: the rebuild sorts, computes the statistics and the classes,
// and builds the grids and curves.
#include "rapport.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/statcalc.h"
#include "views/statConstruction.h"

#include <algorithm>
#include <random>
#include <string>

namespace {

constexpr int N = TcalculStatistique::NbreMaxValeurs; // 131,072 rows

TVecteur valeurs(int n)
{
    std::mt19937 gen(42);
    std::normal_distribution<double> loi(10, 2);
    TVecteur v(n);
    for (double &x : v)
        x = loi(gen);
    return v;
}

void prepareDocument(const TVecteur &v)
{
    DebutDocument();
    ResetDocument();
    const CodeGrandeur x = AjouteExperimentale(QStringLiteral("x"), Variable);
    MajIndexGrandeurs();
    AjoutePage();
    Tpage &p = *pages[pageCourante];
    p.SetNmes(int(v.size()));
    std::copy(v.begin(), v.end(), p.ValeurVar[x]->begin());
}

void BM_Reconstruction(benchmark::State &state)
{
    prepareDocument(valeurs(int(state.range(0))));
    TetatStat etat;
    etat.NomStat = QStringLiteral("x");
    TchoixStat choix;
    choix.gauss = choix.moyenne = choix.int1um = true;
    TconstructionStat res;
    for (auto _ : state) {
        ConstruitStatistique(etat, choix, res);
        benchmark::DoNotOptimize(res.statGrid.data());
    }
}
BENCHMARK(BM_Reconstruction)->Arg(1024)->Arg(N)->Unit(benchmark::kMillisecond);

void BM_Tri(benchmark::State &state)
{
    const TVecteur v = valeurs(int(state.range(0)));
    TVecteur copie;
    for (auto _ : state) {
        copie = v;
        std::sort(copie.begin(), copie.end());
        benchmark::DoNotOptimize(copie.data());
    }
}
BENCHMARK(BM_Tri)->Arg(1024)->Arg(N)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    std::printf("\nRatio rebuild of the statistics tab / std::sort of the same values\n");
    for (int n : {1024, N}) {
        std::string k = "/";
        k += std::to_string(n);
        LigneRatio("statistics rebuild, " + std::to_string(n) + " values / std::sort",
                   rapport.Ratio("BM_Reconstruction" + k, "BM_Tri" + k));
    }
    return 0;
}
