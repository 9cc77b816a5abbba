// A long formula, as a user may paste one: y = x^2^…^2, x*x*…*x and x+x+…+x of about 100,
// 1,000 and 4,000 nodes, compiled and recomputed (value and uncertainty) on a page of 1,000
// rows, the way the values window does it (CompileG, then MajGrandeurs). The cost must grow
// in proportion to the size: the report gives the cost per node at each size and, for each
// form, the ratio of the cost per node at 4,000 nodes to that at 100 nodes.
#include "document/formules/compile.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"

#include "rapport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int nLignes = 1000;
constexpr int tailles[] = {100, 1000, 4000};

enum Forme { Puissances, Produits, Sommes };
constexpr const char *nomsFormes[] = {"puissances", "produits", "sommes"};

// The text of a formula of about `noeuds` nodes: x^2 is one SQR node over x, x*x three nodes.
QString formule(Forme forme, int noeuds)
{
    QString f = QStringLiteral("x");
    const int n = forme == Puissances ? noeuds - 1 : (noeuds - 1) / 2;
    for (int i = 0; i < n; ++i)
        f += forme == Puissances ? QStringLiteral("^2") : forme == Produits ? QStringLiteral("*x")
                                                                             : QStringLiteral("+x");
    return f;
}

// x and its uncertainty on one page; y, the formula, compiled again at each run.
Tgrandeur &document()
{
    static Tgrandeur *y = [] {
        DebutDocument();
        auto *x = new Tgrandeur;
        x->init(QStringLiteral("x"), QString(), QString(), Variable);
        x->fonct.genreC = g_experimentale;
        const CodeGrandeur cx = AjouteGrandeur(x);
        NouvellePage();
        Tpage &p = *pages[1];
        p.SetNmes(nLignes);
        for (int r = 0; r < nLignes; ++r) {
            (*p.ValeurVar[cx])[r] = 1; // every power stays finite
            (*p.IncertVar[cx])[r] = 1e-3;
        }
        auto *g = new Tgrandeur;
        g->init(QStringLiteral("y"), QString(), QString(), Variable);
        g->fonct.genreC = g_forward;
        AjouteGrandeur(g);
        return g;
    }();
    return *y;
}

void Formule(benchmark::State &state)
{
    Tgrandeur &y = document();
    const auto forme = static_cast<Forme>(state.range(0));
    const int noeuds = int(state.range(1));
    y.fonct.expression = formule(forme, noeuds);
    for (auto _ : state) {
        int pos = 0, lon = 0;
        if (!y.CompileG(pos, lon, 0)) {
            state.SkipWithError(MessageErreurCompile.toStdString().c_str());
            break;
        }
        MajGrandeurs();
        benchmark::DoNotOptimize(pages[1]->ValeurVar[1]->data());
    }
    state.counters["s/noeud"] = benchmark::Counter(
        noeuds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Arguments(benchmark::internal::Benchmark *b)
{
    for (int forme : {Puissances, Produits, Sommes})
        for (int n : tailles)
            b->Args({forme, n});
}

BENCHMARK(Formule)->Apply(Arguments)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    const auto parNoeud = [&](int forme, int n) {
        return rapport.Temps("Formule/" + std::to_string(forme) + '/' + std::to_string(n)) / n * 1e9;
    };
    std::printf("\nCompile and recompute of %d rows, ns per node of the formula:\n", nLignes);
    for (int forme : {Puissances, Produits, Sommes}) {
        std::printf("  %-10s", nomsFormes[forme]);
        for (int n : tailles)
            std::printf("  %5d: %9.1f", n, parNoeud(forme, n));
        std::printf("\n");
    }
    for (int forme : {Puissances, Produits, Sommes})
        LigneRatio(std::string("cost per node 4000/100 ") + nomsFormes[forme],
                   parNoeud(forme, 4000) / parNoeud(forme, 100), 2);
    benchmark::Shutdown();
    return 0;
}
