// The statistics tab's rebuild on a full page (and on a classroom page of 1,024 rows) against
// the sort of the same values: the rebuild sorts, computes the statistics and the classes,
// and builds the grids and curves.
#include "paires.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/statcalc.h"
#include "views/statConstruction.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace {

// Times the statistics tab's rebuild against std::sort of the same values, at 1,024 and N values.
// Both sides draw the same seeded normal values. The rebuild side first loads them into a one-page
// document whose only quantity is x. It then keeps a state, choices and result across rounds and
// calls ConstruitStatistique on them each round.
constexpr int N = TcalculStatistique::NbreMaxValeurs; // 131,072 rows

TVecteur valeurs(int n)
{
    // Seed 42 gives both sides identical values, drawn with mean 10 and standard deviation 2.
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

Tcote Reconstruction(int n)
{
    prepareDocument(valeurs(n));
    // Held by shared_ptr so the copyable closure keeps one state alive across every round.
    struct Etat
    {
        TetatStat etat;
        TchoixStat choix;
        TconstructionStat res;
    };
    auto e = std::make_shared<Etat>();
    e->etat.NomStat = QStringLiteral("x");
    // Asks for the Gaussian fit, the mean and the int1um option on each rebuild.
    e->choix.gauss = e->choix.moyenne = e->choix.int1um = true;
    return {[e] {
        ConstruitStatistique(e->etat, e->choix, e->res);
        benchmark::DoNotOptimize(e->res.statGrid.data());
    }};
}

Tcote Tri(int n)
{
    return {[v = valeurs(n), copie = TVecteur()]() mutable {
        // Copied each round so every sort starts from the unsorted values, not from a result that
        // is already sorted.
        copie = v;
        std::sort(copie.begin(), copie.end());
        benchmark::DoNotOptimize(copie.data());
    }};
}

} // namespace

int main(int argc, char **argv)
{
    // One pair at 1,024 values and one at the largest count the statistics accept.
    for (int n : {1024, N}) {
        const std::string k = Argument(n);
        Paire("Reconstruction" + k + " vs Tri" + k, [n] { return Reconstruction(n); }, [n] { return Tri(n); },
              "statistics rebuild, " + std::to_string(n) + " values / std::sort")
            .Unite(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nRatio rebuild of the statistics tab / std::sort of the same values\n");
    LignesPaires();
    return 0;
}
