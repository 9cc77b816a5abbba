// Save then open of an XML document of 32 pages x 131,072 rows x 4 Variables, against one
// pass of QXmlStreamReader over the same file that converts every value with
// std::from_chars. Prints the time ratio ours / anchor.
#include "files/mesfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "mesures.h"
#include "rapport.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr int nPages = 32;
constexpr int nLignes = 131072;
constexpr int nVariables = nVariablesMesure;

struct Tfichier
{
    QTemporaryDir dossier;
    QString nom = dossier.filePath(QStringLiteral("grand.mxml"));
};

Tfichier &fichier()
{
    static Tfichier f;
    return f;
}

void EcritLitXML(benchmark::State &state)
{
    ConstruitMesures(nPages, nLignes);
    const QString nom = fichier().nom;
    for (auto _ : state) {
        if (!FichierMesuriel.EcritXML(nom))
            state.SkipWithError("save failed");
        ResetDocument();
        if (!FichierMesuriel.LitXML(nom, true) || NbrePages != nPages || pages[1]->nmes() != nLignes)
            state.SkipWithError("open failed");
    }
}

// Every number of every Valeur element, read with the stream reader and from_chars.
void StreamFromChars(benchmark::State &state)
{
    QFile f(fichier().nom);
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("run EcritLitXML first");
        return;
    }
    for (auto _ : state) {
        f.seek(0);
        QXmlStreamReader xml(&f);
        double s = 0;
        long n = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Valeur")
                continue;
            const QByteArray texte = xml.readElementText().toLatin1();
            const char *c = texte.constData();
            const char *const e = c + texte.size();
            while (c < e) {
                while (c < e && *c == ' ')
                    ++c;
                double x = 0;
                c = std::from_chars(c, e, x).ptr;
                s += x;
                ++n;
            }
        }
        if (n != long(nPages) * nLignes * nVariables)
            state.SkipWithError("wrong count of values");
        benchmark::DoNotOptimize(s);
    }
}

BENCHMARK(EcritLitXML)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(StreamFromChars)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nXML save then open, %d x %d x %d values\n", nPages, nLignes, nVariables);
    LigneRatio("XML save+open / QXmlStreamReader+from_chars",
               rapport.Ratio("EcritLitXML/iterations:2", "StreamFromChars/iterations:2"), 2);
    benchmark::Shutdown();
    return 0;
}
