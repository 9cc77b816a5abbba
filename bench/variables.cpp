// The variables graph's curve rebuild and automatic scaling for 6 coordinates of 32
// superposed pages of 131,072 rows (and of 1,024 rows, a classroom page), against a plain
// minimum and maximum pass over the same columns (the abscissa and the six ordinates of
// every page).
#include "views/grapheVariabU.h"

#include "peinture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Pages = 32, Lignes = 131072, Ordonnees = 6;

// The document of Pages pages of n rows, built again when n changes.
struct Document
{
    std::vector<CodeGrandeur> codes;
    int lignes = 0;
    explicit Document(int n) : lignes(n)
    {
        codes = PageDeVariables({"t", "y1", "y2", "y3", "y4", "y5", "y6"}, n, 800, 600);
        for (int p = 1; p <= Pages; ++p) {
            if (p > 1) {
                NouvellePage();
                pages[pageCourante]->SetNmes(n);
            }
            for (std::size_t k = 0; k < codes.size(); ++k)
                for (int i = 0; i < n; ++i)
                    Colonne(codes[k])[std::size_t(i)] =
                        k == 0 ? i * 1e-3 : std::sin(i * 1e-3 * double(k) + p) * double(p);
        }
        pageCourante = 1;
    }
    ~Document() { FinDocument(); }
};

std::unique_ptr<Document> document;

Document &Doc(int n)
{
    if (!document || document->lignes != n) {
        document.reset();
        document = std::make_unique<Document>(n);
    }
    return *document;
}

Tcote Reconstruction(int n)
{
    const Document &d = Doc(n);
    auto g = std::make_shared<TgrapheVariab>(nullptr);
    for (int k = 1; k <= Ordonnees; ++k) {
        g->coordonnee[k].nomX = QStringLiteral("t");
        g->coordonnee[k].nomY = grandeurs[std::size_t(d.codes[std::size_t(k)])]->nom;
        g->coordonnee[k].iMondeC = k;
    }
    const auto appel = [g] {
        g->superposePage = true;
        g->courbes.clear();
        g->monde[0].defini = false;
        g->AjouteCourbes();
        g->ChercheMonde();
        benchmark::DoNotOptimize(g->monde[1].maxi);
    };
    appel();
    return {appel, {}, {{"courbes", double(g->courbes.size())}}};
}

Tcote MinMax(int n)
{
    const Document &d = Doc(n);
    return {[&d, n] {
        double bas = INFINITY, haut = -INFINITY;
        for (int p = 1; p <= Pages; ++p)
            for (CodeGrandeur c : d.codes) {
                const TVecteur &v = *pages[std::size_t(p)]->ValeurVar[std::size_t(c)];
                for (int i = 0; i < n; ++i) {
                    bas = std::min(bas, v[std::size_t(i)]);
                    haut = std::max(haut, v[std::size_t(i)]);
                }
            }
        benchmark::DoNotOptimize(bas);
        benchmark::DoNotOptimize(haut);
    }};
}

} // namespace

int main(int argc, char **argv)
{
    for (int n : {1024, Lignes}) {
        const std::string k = Argument(n);
        Paire("Reconstruction" + k + " vs MinMax" + k, [n] { return Reconstruction(n); }, [n] { return MinMax(n); },
              "variables graph rebuild and scaling, " + std::to_string(n) + " rows / min-max pass")
            .Unite(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    document.reset();
    benchmark::Shutdown();
    std::printf("\n"); // the summary lines start their own lines
    LignesPaires();
    return 0;
}
