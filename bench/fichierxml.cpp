// Save then open of an XML document of 32 pages x 131,072 rows x 4 Variables (and of 32
// pages x 1,024 rows, a classroom document), against the same numbers written with
// QXmlStreamWriter and std::to_chars, then read back with QXmlStreamReader and
// std::from_chars. Prints the time ratio ours / anchor.
#include "files/mesfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "mesures.h"
#include "rapport.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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
    const int n = int(state.range(0));
    ConstruitMesures(nPages, n);
    const QString nom = fichier().nom;
    for (auto _ : state) {
        if (!FichierMesuriel.EcritXML(nom))
            state.SkipWithError("save failed");
        ResetDocument();
        if (!FichierMesuriel.LitXML(nom, true) || NbrePages != nPages || pages[1]->nmes() != n)
            state.SkipWithError("open failed");
    }
}

// The same numbers written then read by a careful program of its own: QXmlStreamWriter with
// one Valeur element per page and Variable (the shortest std::to_chars text of each number,
// space separated), then QXmlStreamReader converting every value with std::from_chars.
void StreamToFromChars(benchmark::State &state)
{
    const int n = int(state.range(0));
    ConstruitMesures(nPages, n);
    const QString nom = fichier().dossier.filePath(QStringLiteral("ancre.xml"));
    std::string texte;
    for (auto _ : state) {
        {
            QFile f(nom);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                state.SkipWithError("cannot write");
                return;
            }
            QXmlStreamWriter xml(&f);
            xml.writeStartDocument();
            xml.writeStartElement(QStringLiteral("Document"));
            for (int j = 0; j < nVariables; ++j) {
                xml.writeStartElement(QStringLiteral("Grandeur"));
                for (int p = 1; p <= nPages; ++p) {
                    const TVecteur &v = *pages[p]->ValeurVar[j];
                    texte.clear();
                    char buf[32];
                    for (int i = 0; i < n; ++i) {
                        if (i > 0)
                            texte += ' ';
                        texte.append(buf, std::to_chars(buf, buf + sizeof buf, v[i]).ptr);
                    }
                    xml.writeStartElement(QStringLiteral("Valeur"));
                    xml.writeAttribute(QStringLiteral("Page"), QString::number(p));
                    xml.writeCharacters(QString::fromLatin1(texte.data(), qsizetype(texte.size())));
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndDocument();
        }
        QFile f(nom);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read");
            return;
        }
        QXmlStreamReader xml(&f);
        std::vector<double> lus;
        lus.reserve(std::size_t(nPages) * n * nVariables);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Valeur")
                continue;
            const QByteArray octets = xml.readElementText().toLatin1();
            const char *c = octets.constData();
            const char *const e = c + octets.size();
            while (c < e) {
                while (c < e && *c == ' ')
                    ++c;
                double x = 0;
                c = std::from_chars(c, e, x).ptr;
                lus.push_back(x);
            }
        }
        if (lus.size() != std::size_t(nPages) * n * nVariables)
            state.SkipWithError("wrong count of values");
        benchmark::DoNotOptimize(lus.data());
    }
}

BENCHMARK(EcritLitXML)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(EcritLitXML)->Arg(nLignes)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(StreamToFromChars)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamToFromChars)->Arg(nLignes)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    std::printf("\nXML save then open, %d pages x %d values per row\n", nPages, nVariables);
    const std::string plein = std::to_string(nLignes) + "/iterations:2";
    LigneRatio("XML save+open / QXmlStreamWriter+to_chars, QXmlStreamReader+from_chars",
               rapport.Ratio("EcritLitXML/" + plein, "StreamToFromChars/" + plein), 1.5);
    LigneRatio("XML save+open 1024 rows per page / QXmlStreamWriter+to_chars, QXmlStreamReader+from_chars",
               rapport.Ratio("EcritLitXML/1024", "StreamToFromChars/1024"));
    benchmark::Shutdown();
    return 0;
}
