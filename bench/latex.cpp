// The LaTeX picture of a long curve (131,072 points): VersLatex, which writes its side file
// reduced by bins (a time signal) or thinned (a trajectory), against writing every point of
// the curve with std::to_chars (4 significant digits) to a file the same way.
#include "numerics/listeLatex.h"

#include "peinture.h"

#include <benchmark/benchmark.h>

#include <QSaveFile>
#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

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

Tcote VersLatex(CodeGrandeur cx, CodeGrandeur cy)
{
    Document &d = Doc();
    Tpage &p = *pages[pageCourante];
    auto g = std::make_shared<TgrapheMes>(nullptr);
    auto c = g->AjouteCourbe(p.ValeurVar[std::size_t(cx)], p.ValeurVar[std::size_t(cy)], 1, Points,
                             grandeurs[std::size_t(cx)], grandeurs[std::size_t(cy)], pageCourante);
    c->trace = {trLigne};
    QImage image = ImageBlanche(800, 600);
    PeintGraphe(*g, image); // the worlds of the last scaling
    const auto appel = [g, nom = d.Nom()] {
        ListeLatex.clear();
        g->VersLatex(nom, QChar(u'V'));
    };
    appel();
    return {appel, {}, {{"lignes", double(ListeLatex.size())}}};
}

// Every point, as x TAB y LF with 4 significant digits, into one file.
Tcote Ancre(CodeGrandeur cx, CodeGrandeur cy)
{
    Document &d = Doc();
    const Tpage &p = *pages[pageCourante];
    const TVecteur &X = *p.ValeurVar[std::size_t(cx)], &Y = *p.ValeurVar[std::size_t(cy)];
    const QString nom = d.dossier.filePath(QStringLiteral("ancre.txt"));
    return {[&X, &Y, nom, b = QByteArray()]() mutable {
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
    }};
}

void EnregistrePaires()
{
    Paire("LatexSignal vs AncreSignal", [] { return VersLatex(Doc().t, Doc().x); }, [] { return Ancre(Doc().t, Doc().x); },
          "VersLatex time signal / to_chars", 0.5)
        .Unite(benchmark::kMillisecond);
    Paire("LatexTrajectoire vs AncreTrajectoire", [] { return VersLatex(Doc().u, Doc().v); },
          [] { return Ancre(Doc().u, Doc().v); }, "VersLatex trajectory / to_chars", 0.5)
        .Unite(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    MesureHorsEcran(argc, argv);
    std::printf("\nVersLatex / every point written with to_chars, %d points\n", Points);
    LignesPaires();
    benchmark::Shutdown();
    return 0;
}
