// Text table import of 131,072 rows x 4 TAB-separated columns, against a bare loop that
// reads the same file and converts each field with std::from_chars. Prints the time ratio
// ours / anchor.
#include "files/mesfile.h"

#include "mesures.h"
#include "rapport.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int nLignes = 131072;

// The names line, the units line, then the rows, as the program copies a table.
const QString &fichier()
{
    static const QString nom =
        FichierMesures(QStringLiteral("grand.txt"), "t\tx\tU\tN\ns\tm\tV\t\n", '\t', nLignes);
    return nom;
}

void FromChars(benchmark::State &state) { AncreFromChars(state, fichier(), 2); }

void LitTableur(benchmark::State &state)
{
    const QString &nom = fichier();
    ImporteTable(state, nLignes, [&] { return FichierMesuriel.LitTableur(nom); });
}

BENCHMARK(FromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(LitTableur)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nText table import, %d rows x %d columns\n", nLignes, nVariablesMesure);
    LigneRatio("LitTableur / from_chars", rapport.Ratio("LitTableur", "FromChars"));
    benchmark::Shutdown();
    return 0;
}
