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
#include "paires.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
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

Tcote EcritLitXML(int n)
{
    RetrouveMesures(nPages, n);
    const QString nom = fichier().nom;
    return {[nom, n] {
                if (!FichierMesuriel.EcritXML(nom))
                    throw std::runtime_error("save failed");
                ResetDocument();
                if (!FichierMesuriel.LitXML(nom, true) || NbrePages != nPages || pages[1]->nmes() != n)
                    throw std::runtime_error("open failed");
            },
            [n] { RetrouveMesures(nPages, n); }};
}

// The same numbers written then read by a careful program of its own: QXmlStreamWriter with
// one Valeur element per page and Variable (the shortest std::to_chars text of each number,
// space separated), then QXmlStreamReader converting every value with std::from_chars.
Tcote StreamToFromChars(int n)
{
    RetrouveMesures(nPages, n);
    const QString nom = fichier().dossier.filePath(QStringLiteral("ancre.xml"));
    return {[nom, n, texte = std::string()]() mutable {
        {
            QFile f(nom);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw std::runtime_error("cannot write");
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
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read");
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
            throw std::runtime_error("wrong count of values");
        benchmark::DoNotOptimize(lus.data());
    },
            [n] { RetrouveMesures(nPages, n); }};
}

Tpaire *plein, *classe;

void EnregistrePaires()
{
    const std::string n = std::to_string(nLignes);
    // A save and an open of the whole document last a second or more: few rounds.
    plein = &Paire("EcritLitXML/" + n + " vs StreamToFromChars/" + n, [] { return EcritLitXML(nLignes); },
                   [] { return StreamToFromChars(nLignes); },
                   "XML save+open / QXmlStreamWriter+to_chars, QXmlStreamReader+from_chars", 1.5)
                 .Unite(benchmark::kSecond)
                 .ToursMin(3);
    classe = &Paire("EcritLitXML/1024 vs StreamToFromChars/1024", [] { return EcritLitXML(1024); },
                    [] { return StreamToFromChars(1024); },
                    "XML save+open 1024 rows per page / QXmlStreamWriter+to_chars, QXmlStreamReader+from_chars")
                  .Unite(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    FinDocument();
    std::printf("\nXML save then open, %d pages x %d values per row\n", nPages, nVariables);
    LigneRatio(*plein);
    LigneRatio(*classe);
    benchmark::Shutdown();
    return 0;
}
