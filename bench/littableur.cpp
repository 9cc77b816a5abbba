// Text table import of 131,072 rows x 4 TAB-separated columns, against a bare loop that
// reads the same file and converts each field with std::from_chars. Prints the time ratio
// ours / anchor.
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "files/mesfile.h"
#include "numerics/mesutil.h"

#include <QFile>
#include <QTemporaryDir>

#include "rapport.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int nLignes = 131072;
constexpr int nColonnes = 4;

// Time, a position, a measured voltage and a count, as acquisitions give them.
double valeur(int ligne, int j)
{
    const double t = ligne * 1e-3;
    switch (j) {
    case 0: return t;
    case 1: return std::sin(t) * 0.25;
    case 2: return 4.2 + 1e-3 * std::cos(t * 7.0);
    default: return double((ligne * 37) % 1000);
    }
}

QTemporaryDir &dossier()
{
    static QTemporaryDir d;
    return d;
}

// The names line, the units line, then the rows, as the program copies a table.
const QString &fichier()
{
    static const QString nom = [] {
        std::string texte = "t\tx\tU\tN\ns\tm\tV\t\n";
        char buf[32];
        for (int i = 0; i < nLignes; ++i)
            for (int j = 0; j < nColonnes; ++j) {
                texte.append(buf, std::to_chars(buf, buf + sizeof buf, valeur(i, j), std::chars_format::general, 15).ptr);
                texte += j + 1 < nColonnes ? '\t' : '\n';
            }
        const QString n = dossier().filePath(QStringLiteral("grand.txt"));
        QFile f(n);
        if (f.open(QIODevice::WriteOnly))
            f.write(texte.data(), qint64(texte.size()));
        return n;
    }();
    return nom;
}

void FromChars(benchmark::State &state)
{
    fichier();
    for (auto _ : state) {
        QFile f(fichier());
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        const QByteArray texte = f.readAll();
        const char *c = texte.constData();
        const char *const e = c + texte.size();
        for (int entete = 0; entete < 2; ++entete) { // names and units
            while (c < e && *c != '\n')
                ++c;
            ++c;
        }
        double s = 0;
        while (c < e) {
            double x = 0;
            c = std::from_chars(c, e, x).ptr + 1;
            s += x;
        }
        benchmark::DoNotOptimize(s);
    }
}

void LitTableur(benchmark::State &state)
{
    fichier();
    DebutDocument();
    for (auto _ : state) {
        ResetDocument();
        if (!FichierMesuriel.LitTableur(fichier()) || pages[1]->nmes() != nLignes || NbreGrandeurs != nColonnes)
            state.SkipWithError("import failed");
    }
}

BENCHMARK(FromChars)->Unit(benchmark::kMillisecond);
BENCHMARK(LitTableur)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    const auto a = rapport.temps.find("LitTableur");
    const auto b = rapport.temps.find("FromChars");
    if (a != rapport.temps.end() && b != rapport.temps.end())
        std::printf("\nText table import, %d rows x %d columns (ours / from_chars): %.1f\n", nLignes, nColonnes,
                    a->second / b->second);
    benchmark::Shutdown();
    return 0;
}
