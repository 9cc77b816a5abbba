// Save then open of a native file of 32 pages x 131,072 rows x 4 Variables, against a
// bare round trip of the same numbers through std::to_chars (15 significant digits, one
// row per line) and std::from_chars. Prints the time ratio ours / anchor.
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "files/mesfile.h"
#include "numerics/affichenombre.h"
#include "numerics/mesutil.h"

#include <QDir>
#include <QTemporaryDir>

#include "rapport.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int nPages = 32;
constexpr int nLignes = 131072;
constexpr int nVariables = 4;

// Time, a position, a measured voltage and a count, as acquisitions give them.
double valeur(int page, int ligne, int j)
{
    const double t = ligne * 1e-3;
    switch (j) {
    case 0: return t;
    case 1: return std::sin(t * (page + 1)) * 0.25;
    case 2: return 4.2 + 1e-3 * std::cos(t * 7.0 + page);
    default: return double((ligne * 37 + page) % 1000);
    }
}

// Every value of the document, page by page and row by row.
const std::vector<double> &nombres()
{
    static const std::vector<double> v = [] {
        std::vector<double> r;
        r.reserve(std::size_t(nPages) * nLignes * nVariables);
        for (int p = 0; p < nPages; ++p)
            for (int i = 0; i < nLignes; ++i)
                for (int j = 0; j < nVariables; ++j)
                    r.push_back(valeur(p, i, j));
        return r;
    }();
    return v;
}

void construitDocument()
{
    DebutDocument();
    ResetDocument();
    SeparateurDecimal = u',';
    for (const char *nom : {"t", "x", "U", "N"})
        AjouteExperimentale(QString::fromLatin1(nom), Variable);
    for (int p = 0; p < nPages; ++p) {
        NouvellePage();
        Tpage &page = *pages[pageCourante];
        page.SetNmes(nLignes);
        const double *v = nombres().data() + std::size_t(p) * nLignes * nVariables;
        for (int i = 0; i < nLignes; ++i)
            for (int j = 0; j < nVariables; ++j)
                (*page.ValeurVar[j])[i] = *v++;
    }
}

void ToCharsFromChars(benchmark::State &state)
{
    nombres();
    std::string texte;
    texte.reserve(std::size_t(nPages) * nLignes * nVariables * 20);
    for (auto _ : state) {
        texte.clear();
        char buf[32];
        const double *v = nombres().data();
        for (std::size_t ligne = 0; ligne < std::size_t(nPages) * nLignes; ++ligne) {
            for (int j = 0; j < nVariables; ++j) {
                auto fin = std::to_chars(buf, buf + sizeof buf, *v++, std::chars_format::general, 15).ptr;
                texte.append(buf, fin);
                texte += ' ';
            }
            texte += '\n';
        }
        double s = 0;
        const char *c = texte.data();
        const char *const e = c + texte.size();
        while (c < e) {
            double x = 0;
            c = std::from_chars(c, e, x).ptr;
            s += x;
            while (c < e && (*c == ' ' || *c == '\n'))
                ++c;
        }
        benchmark::DoNotOptimize(s);
    }
}

void EcritLitWin(benchmark::State &state)
{
    construitDocument();
    QTemporaryDir dossier;
    NomFichierTravail = dossier.filePath(QStringLiteral("mesWinMac.mw3"));
    const QString nom = dossier.filePath(QStringLiteral("grand.mw3"));
    for (auto _ : state) {
        if (!FichierMesuriel.EcritWin(nom))
            state.SkipWithError("save failed");
        ResetDocument();
        NomFichierDonnees = nom;
        if (!FichierMesuriel.LitWin() || NbrePages != nPages || pages[1]->nmes() != nLignes)
            state.SkipWithError("open failed");
    }
}

BENCHMARK(ToCharsFromChars)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(EcritLitWin)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    const auto a = rapport.temps.find("EcritLitWin/iterations:2");
    const auto b = rapport.temps.find("ToCharsFromChars/iterations:2");
    if (a != rapport.temps.end() && b != rapport.temps.end())
        std::printf("\nSave then open, %d x %d x %d values (ours / to_chars+from_chars): %.1f\n", nPages,
                    nLignes, nVariables, a->second / b->second);
    benchmark::Shutdown();
    return 0;
}
