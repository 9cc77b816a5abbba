// CSV import of a table of 131,072 rows (and of 1,024 rows) x 4 columns, against a bare loop that reads the
// same file and converts each field with std::from_chars. Prints the time ratio
// ours / anchor.
#include "files/mesfile.h"

#include "mesures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The file of n rows, written once.
QString fichier(int n)
{
    static std::map<int, QString> noms;
    QString &nom = noms[n];
    if (nom.isEmpty())
        nom = FichierMesures(QStringLiteral("table%1.csv").arg(n), "t,x,U,N\n", ',', n);
    return nom;
}

} // namespace

int main(int argc, char **argv)
{
    PairesImport("LitCSV", fichier, 1, [](const QString &nom) { return FichierMesuriel.LitCSV(nom, true); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nCSV import, %d columns\n", nVariablesMesure);
    LignesPaires();
    benchmark::Shutdown();
    return 0;
}
