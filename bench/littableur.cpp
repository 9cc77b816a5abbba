// Text table import of 131,072 rows (and of 1,024 rows) x 4 TAB-separated columns, against a bare loop that
// reads the same file and converts each field with std::from_chars. Prints the time ratio
// ours / anchor.
#include "files/mesfile.h"

#include "mesures.h"
#include "rapport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int nLignes = 131072;

// The names line, the units line, then the rows, as the program copies a table.
// The file of n rows, written once.
QString fichier(int n)
{
    static std::map<int, QString> noms;
    QString &nom = noms[n];
    if (nom.isEmpty())
        nom = FichierMesures(QStringLiteral("table%1.txt").arg(n), "t\tx\tU\tN\ns\tm\tV\t\n", '\t', n);
    return nom;
}

void FromChars(benchmark::State &state) { AncreFromChars(state, fichier(int(state.range(0))), 2); }

void LitTableur(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString nom = fichier(n);
    ImporteTable(state, n, [&] { return FichierMesuriel.LitTableur(nom); });
}

BENCHMARK(FromChars)->Arg(1024)->Arg(nLignes)->Unit(benchmark::kMicrosecond);
BENCHMARK(LitTableur)->Arg(1024)->Arg(nLignes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nText table import, %d columns\n", nVariablesMesure);
    for (int n : {1024, nLignes})
        LigneRatio("LitTableur " + std::to_string(n) + " rows / from_chars",
                   rapport.Ratio("LitTableur/" + std::to_string(n), "FromChars/" + std::to_string(n)), 2);
    benchmark::Shutdown();
    return 0;
}
