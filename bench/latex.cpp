// The LaTeX picture of a long curve (131,072 points): VersLatex, which writes its side file
// reduced by bins (a time signal) or thinned (a trajectory), against writing every point of
// the curve with std::to_chars (4 significant digits) to a file the same way.
#include "numerics/listeLatex.h"

#include "peinture.h"
#include "rapport.h"

#include <benchmark/benchmark.h>

#include <QSaveFile>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr int Points = 131072;

// One document: t (sort), the signal x, and the trajectory u(v) around a circle.
struct Document
{
    CodeGrandeur t = 0, x = 0, u = 0, v = 0;
    QTemporaryDir dossier;
    Document()
    {
        const auto codes = PageDeVariables({"t", "x", "u", "v"}, Points, 800, 600);
        t = codes[0], x = codes[1], u = codes[2], v = codes[3];
        for (std::size_t k = 0; k < Points; ++k) {
            const double i = double(k);
            Colonne(t)[k] = i * 1e-4;
            Colonne(x)[k] = std::sin(i * 2e-3) + 0.3 * std::sin(i * 0.7);
            Colonne(u)[k] = std::cos(i * 1e-3) * (1 + 1e-5 * i);
            Colonne(v)[k] = std::sin(i * 1e-3) * (1 + 1e-5 * i);
        }
    }
    ~Document() { FinDocument(); }
    QString Nom() const { return dossier.filePath(QStringLiteral("rapport.tex")); }
};

Document &Doc()
{
    static Document d;
    return d;
}

void VersLatex(benchmark::State &state, CodeGrandeur cx, CodeGrandeur cy)
{
    Document &d = Doc();
    Tpage &p = *pages[pageCourante];
    TgrapheMes g(nullptr);
    auto c = g.AjouteCourbe(p.ValeurVar[std::size_t(cx)], p.ValeurVar[std::size_t(cy)], 1, Points,
                            grandeurs[std::size_t(cx)], grandeurs[std::size_t(cy)], pageCourante);
    c->trace = {trLigne};
    QImage image = ImageBlanche(800, 600);
    PeintGraphe(g, image); // the worlds of the last scaling
    for (auto _ : state) {
        ListeLatex.clear();
        g.VersLatex(d.Nom(), QChar(u'V'));
    }
    state.counters["lignes"] = double(ListeLatex.size());
}

// Every point, as x TAB y LF with 4 significant digits, into one file.
void Ancre(benchmark::State &state, CodeGrandeur cx, CodeGrandeur cy)
{
    Document &d = Doc();
    const Tpage &p = *pages[pageCourante];
    const TVecteur &X = *p.ValeurVar[std::size_t(cx)], &Y = *p.ValeurVar[std::size_t(cy)];
    const QString nom = d.dossier.filePath(QStringLiteral("ancre.txt"));
    QByteArray b;
    for (auto _ : state) {
        b.clear();
        char tampon[64];
        for (int i = 0; i < Points; ++i) {
            const std::size_t k = std::size_t(i);
            b.append(tampon, std::to_chars(tampon, tampon + 64, X[k], std::chars_format::general, 4).ptr - tampon);
            b += '\t';
            b.append(tampon, std::to_chars(tampon, tampon + 64, Y[k], std::chars_format::general, 4).ptr - tampon);
            b += '\n';
        }
        QSaveFile f(nom);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(b);
            f.commit();
        }
    }
}

void LatexSignal(benchmark::State &s) { VersLatex(s, Doc().t, Doc().x); }
void AncreSignal(benchmark::State &s) { Ancre(s, Doc().t, Doc().x); }
void LatexTrajectoire(benchmark::State &s) { VersLatex(s, Doc().u, Doc().v); }
void AncreTrajectoire(benchmark::State &s) { Ancre(s, Doc().u, Doc().v); }

BENCHMARK(LatexSignal)->Unit(benchmark::kMillisecond);
BENCHMARK(AncreSignal)->Unit(benchmark::kMillisecond);
BENCHMARK(LatexTrajectoire)->Unit(benchmark::kMillisecond);
BENCHMARK(AncreTrajectoire)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    Rapport rapport;
    MesureHorsEcran(argc, argv, rapport);
    std::printf("\nVersLatex / every point written with to_chars, %d points\n", Points);
    LigneRatio("VersLatex time signal / to_chars", rapport.Ratio("LatexSignal", "AncreSignal"), 0.5);
    LigneRatio("VersLatex trajectory / to_chars", rapport.Ratio("LatexTrajectoire", "AncreTrajectoire"), 0.5);
    benchmark::Shutdown();
    return 0;
}
