// CSV import of a table of 131,072 rows x 4 columns, against a bare loop that reads the
// same file and converts each field with std::from_chars. Prints the time ratio
// ours / anchor.
#include "files/mesfile.h"

#include "mesures.h"
#include "rapport.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int nLignes = 131072;

const QString &fichier()
{
    static const QString nom = FichierMesures(QStringLiteral("grand.csv"), "t,x,U,N\n", ',', nLignes);
    return nom;
}

void FromChars(benchmark::State &state) { AncreFromChars(state, fichier(), 1); }

void LitCSV(benchmark::State &state)
{
    const QString &nom = fichier();
    ImporteTable(state, nLignes, [&] { return FichierMesuriel.LitCSV(nom, true); });
}

BENCHMARK(FromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(LitCSV)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nCSV import, %d rows x %d columns\n", nLignes, nVariablesMesure);
    LigneRatio("LitCSV / from_chars", rapport.Ratio("LitCSV", "FromChars"));
    benchmark::Shutdown();
    return 0;
}
