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

#include "paires.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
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

// The formula of that form and size, compiled and recomputed at each call.
Tcote Formule(Forme forme, int noeuds)
{
    Tgrandeur &y = document();
    const QString texte = formule(forme, noeuds);
    return {[&y] {
                int pos = 0, lon = 0;
                if (!y.CompileG(pos, lon, 0))
                    throw std::runtime_error(MessageErreurCompile.toStdString());
                MajGrandeurs();
                benchmark::DoNotOptimize(pages[1]->ValeurVar[1]->data());
            },
            [&y, texte] { y.fonct.expression = texte; }};
}

// For each form, the formulas of 1,000 and of 4,000 nodes against that of 100, by node.
std::map<std::pair<int, int>, Tpaire *> paires;

void EnregistrePaires()
{
    for (Forme forme : {Puissances, Produits, Sommes})
        for (int n : {1000, 4000})
            paires[{forme, n}] = &Paire("Formule/" + std::to_string(forme) + Argument(n) + " vs Formule/"
                                            + std::to_string(forme) + "/100",
                                        [=] { return Formule(forme, n); }, [=] { return Formule(forme, 100); },
                                        std::string("cost per node ") + std::to_string(n) + "/100 " + nomsFormes[forme],
                                        2)
                                      .Facteur(100.0 / n)
                                      .Unite(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const auto parNoeud = [](int forme, int n) {
        const Tpaire &p = *paires[{forme, n == 100 ? 4000 : n}];
        return (n == 100 ? p.tempsAncre : p.tempsNous) / n * 1e9;
    };
    std::printf("\nCompile and recompute of %d rows, ns per node of the formula:\n", nLignes);
    for (int forme : {Puissances, Produits, Sommes}) {
        std::printf("  %-10s", nomsFormes[forme]);
        for (int n : tailles)
            std::printf("  %5d: %9.1f", n, parNoeud(forme, n));
        std::printf("\n");
    }
    for (int forme : {Puissances, Produits, Sommes})
        LigneRatio(*paires[{forme, 4000}]);
    benchmark::Shutdown();
    return 0;
}
