// Reading a long unit text: a run of n letters ("mmm…", a prefix and a symbol again and
// again) costs its length, not its square. The time per letter at 160,000 letters against
// the time per letter at 10,000 stays flat; the anchor is a bare pass over the same text.
#include "numerics/exceptions.h"
#include "numerics/uniteker.h"

#include "rapport.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString lettres(int n) { return QString(n, u'm'); }

void LitUnite(benchmark::State &state)
{
    const QString texte = lettres(int(state.range(0)));
    for (auto _ : state) {
        Tunite u;
        try {
            u.setNomUnite(texte);
        } catch (const Exception &) {
            // a refusal is as good an answer as a reading: it must be as quick
        }
        benchmark::DoNotOptimize(u);
    }
}

void PasseTexte(benchmark::State &state)
{
    const QString texte = lettres(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(texte.count(u'm'));
}

BENCHMARK(LitUnite)->Arg(10000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK(PasseTexte)->Arg(160000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nUnit of 160,000 letters: %.3f s\n", rapport.Temps("LitUnite/160000"));
    // Linear cost: 16 times the letters, about 16 times the time.
    LigneRatio("unit 160,000 / 16 x unit 10,000",
               rapport.Temps("LitUnite/160000") / (16 * rapport.Temps("LitUnite/10000")), 2);
    LigneRatio("unit 160,000 / text pass", rapport.Ratio("LitUnite/160000", "PasseTexte/160000"));
    benchmark::Shutdown();
    return 0;
}
