// CSV import of a table of 131,072 rows (and of 1,024 rows) x 4 columns, against a bare loop that reads the
// same file and converts each field with std::from_chars. Prints the time ratio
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

// The file of n rows, written once.
QString fichier(int n)
{
    static std::map<int, QString> noms;
    QString &nom = noms[n];
    if (nom.isEmpty())
        nom = FichierMesures(QStringLiteral("table%1.csv").arg(n), "t,x,U,N\n", ',', n);
    return nom;
}

void FromChars(benchmark::State &state) { AncreFromChars(state, fichier(int(state.range(0))), 1); }

void LitCSV(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString nom = fichier(n);
    ImporteTable(state, n, [&] { return FichierMesuriel.LitCSV(nom, true); });
}

BENCHMARK(FromChars)->Arg(1024)->Arg(nLignes)->Unit(benchmark::kMicrosecond);
BENCHMARK(LitCSV)->Arg(1024)->Arg(nLignes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nCSV import, %d columns\n", nVariablesMesure);
    for (int n : {1024, nLignes})
        LigneRatio("LitCSV " + std::to_string(n) + " rows / from_chars",
                   rapport.Ratio("LitCSV/" + std::to_string(n), "FromChars/" + std::to_string(n)), 2);
    benchmark::Shutdown();
    return 0;
}
