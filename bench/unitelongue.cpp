// Reading a long unit text: a run of n letters ("mmm…", a prefix and a symbol again and
// again) costs its length, not its square. The time per letter at 160,000 letters against
// the time per letter at 10,000 stays flat; the anchor is a bare pass over the same text.
#include "numerics/exceptions.h"
#include "numerics/uniteker.h"

#include "paires.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString lettres(int n) { return QString(n, u'm'); }

Tcote LitUnite(int n)
{
    return {[texte = lettres(n)] {
        Tunite u;
        try {
            u.setNomUnite(texte);
        } catch (const Exception &) {
            // a refusal is as good an answer as a reading: it must be as quick
        }
        benchmark::DoNotOptimize(u);
    }};
}

Tcote PasseTexte(int n)
{
    return {[texte = lettres(n)] { benchmark::DoNotOptimize(texte.count(u'm')); }};
}

} // namespace

int main(int argc, char **argv)
{
    // Linear cost: 16 times the letters, about 16 times the time.
    const Tpaire &lineaire = Paire("LitUnite/160000 vs LitUnite/10000", [] { return LitUnite(160000); },
                                   [] { return LitUnite(10000); }, "unit 160,000 / 16 x unit 10,000", 2)
                                 .Facteur(1.0 / 16)
                                 .Unite(benchmark::kMillisecond);
    const Tpaire &passe = Paire("LitUnite/160000 vs PasseTexte/160000", [] { return LitUnite(160000); },
                                [] { return PasseTexte(160000); }, "unit 160,000 / text pass")
                              .Unite(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nUnit of 160,000 letters: %.3f s\n", lineaire.tempsNous);
    LigneRatio(lineaire);
    LigneRatio(passe);
    benchmark::Shutdown();
    return 0;
}
