// Text table import of 131,072 rows (and of 1,024 rows) x 4 TAB-separated columns, against a bare loop that
// reads the same file and converts each field with std::from_chars. Prints the time ratio
// ours / anchor.
#include "files/mesfile.h"

#include "mesures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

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

} // namespace

int main(int argc, char **argv)
{
    PairesImport("LitTableur", fichier, 2, [](const QString &nom) { return FichierMesuriel.LitTableur(nom); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nText table import, %d columns\n", nVariablesMesure);
    LignesPaires();
    benchmark::Shutdown();
    return 0;
}
