// Painting of whole graphs into an 800 x 600 image (antialiasing off), against the plain
// QPainter work of the same picture: a time signal of 131,072 points against the points
// mapped by a·v + b, reduced to the minimum and maximum of each pixel column (what a fast
// plotting program draws) and drawn as one polyline; an XY zig-zag of 4,000 points over the full
// height (the pixel trace then holds about 2.1 million points) against the same; a
// spectrogram of 256 columns of 511 bins against an image of its cells drawn once. The time
// signal and the zig-zag are also drawn with 1,024 points, a classroom page.
#include "graph/graphkerTrace.h"
#include "numerics/fft.h"

#include "peinture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int Largeur = 800, Hauteur = 600;
constexpr int PointsTemps = 131072, PointsZigzag = 4000, PointsClasse = 1024; // a classroom page
constexpr int ColonnesSon = 256, BinsSon = 511, PasSon = 32;

// One document: t (sort) and the signal x; u and the zig-zag y.
struct Document
{
    CodeGrandeur t = 0, x = 0, u = 0, y = 0;
    Document()
    {
        const auto codes = PageDeVariables({"t", "x", "u", "y"}, PointsTemps, Largeur, Hauteur);
        t = codes[0], x = codes[1], u = codes[2], y = codes[3];
        for (std::size_t i = 0; i < PointsTemps; ++i) {
            Colonne(t)[i] = double(i) * 1e-4;
            Colonne(x)[i] = std::sin(double(i) * 2e-3) + 0.3 * std::sin(double(i) * 0.7);
            Colonne(u)[i] = double(i);
            Colonne(y)[i] = double(i % 2);
        }
    }
    ~Document() { FinDocument(); }
};

Document &Doc()
{
    static Document d;
    return d;
}

// The graph's painting of one curve.
Tcote Graphe(CodeGrandeur cx, CodeGrandeur cy, int n)
{
    Doc();
    Tpage &p = *pages[pageCourante];
    auto g = std::make_shared<TgrapheMes>(nullptr);
    auto c = g->AjouteCourbe(p.ValeurVar[std::size_t(cx)], p.ValeurVar[std::size_t(cy)], 1, n, grandeurs[std::size_t(cx)],
                             grandeurs[std::size_t(cy)], pageCourante);
    c->trace = {trLigne};
    c->Couleur = 0xFF0000FF;
    c->StyleT = TStrokeDash::Solid; // the anchor's pen
    auto image = std::make_shared<QImage>(ImageBlanche(Largeur, Hauteur));
    PeintGraphe(*g, *image);
    return {[g, image] { PeintGraphe(*g, *image); }, {}, {{"trace", double(c->NbreExtrapole)}}};
}

// The same points mapped and drawn as one polyline with the same pen.
Tcote Ancre(CodeGrandeur cx, CodeGrandeur cy, int n)
{
    Doc();
    Tpage &p = *pages[pageCourante];
    const TVecteur &X = *p.ValeurVar[std::size_t(cx)], &Y = *p.ValeurVar[std::size_t(cy)];
    const auto [ymin, ymax] = std::minmax_element(Y.begin(), Y.begin() + n);
    const double ax = (Largeur - 60) / (X[std::size_t(n - 1)] - X[0]), bx = 50 - ax * X[0];
    const double ay = -(Hauteur - 60) / (*ymax - *ymin), by = Hauteur - 40 - ay * *ymin;
    auto image = std::make_shared<QImage>(ImageBlanche(Largeur, Hauteur));
    return {[&X, &Y, n, ax, bx, ay, by, image, points = std::vector<QPointF>(std::size_t(n))]() mutable {
        QPainter painter(image.get());
        QPen pen(QColor::fromRgba(0xFF0000FF));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        for (int i = 0; i < n; ++i)
            points[std::size_t(i)] = QPointF(ax * X[std::size_t(i)] + bx, ay * Y[std::size_t(i)] + by);
        painter.drawPolyline(points.data(), n);
    }};
}

// A time signal as a fast plotting program draws it: the points mapped, each pixel column
// reduced to the minimum and the maximum of its points, the polyline through those pairs.
Tcote AncreTempsReduite(CodeGrandeur cx, CodeGrandeur cy, int n)
{
    Doc();
    Tpage &p = *pages[pageCourante];
    const TVecteur &X = *p.ValeurVar[std::size_t(cx)], &Y = *p.ValeurVar[std::size_t(cy)];
    const auto [ymin, ymax] = std::minmax_element(Y.begin(), Y.begin() + n);
    const double ax = (Largeur - 60) / (X[std::size_t(n - 1)] - X[0]), bx = 50 - ax * X[0];
    const double ay = -(Hauteur - 60) / (*ymax - *ymin), by = Hauteur - 40 - ay * *ymin;
    auto image = std::make_shared<QImage>(ImageBlanche(Largeur, Hauteur));
    std::vector<QPointF> points;
    points.reserve(2 * Largeur + 2);
    return {[&X, &Y, n, ax, bx, ay, by, image, points]() mutable {
        QPainter painter(image.get());
        QPen pen(QColor::fromRgba(0xFF0000FF));
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        points.clear();
        int colonne = int(ax * X[0] + bx);
        double bas = ay * Y[0] + by, haut = bas;
        for (int i = 1; i <= n; ++i) {
            const int c = i < n ? int(ax * X[std::size_t(i)] + bx) : -1;
            const double v = i < n ? ay * Y[std::size_t(i)] + by : 0;
            if (c == colonne) {
                bas = std::min(bas, v);
                haut = std::max(haut, v);
                continue;
            }
            points.emplace_back(colonne, bas);
            if (haut != bas)
                points.emplace_back(colonne, haut);
            colonne = c;
            bas = haut = v;
        }
        painter.drawPolyline(points.data(), int(points.size()));
    }};
}

// The spectrogram computation's matrix, filled with a sweep.
void PrepareSonagramme()
{
    Tfourier &F = Fourier();
    F.Sonagramme = std::make_unique<TmatriceSonagramme>();
    for (int j = 0; j <= ColonnesSon; ++j)
        for (int k = 0; k < 1025; ++k)
            (*F.Sonagramme)[std::size_t(j)][std::size_t(k)] =
                float(std::exp(-std::pow((k - 2.0 * j) / 20.0, 2)) + 1e-3 * (k % 7));
    F.NbreColSon = ColonnesSon + 1; // columns 1..256 are drawn
    F.PasSon = PasSon;
}

Tcote GrapheSonagramme()
{
    Doc();
    PrepareSonagramme();
    TVecteur temps(std::size_t(PasSon * (ColonnesSon + 2))), freq(std::size_t(BinsSon + 1));
    for (std::size_t i = 0; i < temps.size(); ++i)
        temps[i] = double(i) / 8000;
    for (std::size_t k = 0; k < freq.size(); ++k)
        freq[k] = 10.0 * double(k);
    auto g = std::make_shared<TgrapheMes>(nullptr);
    auto c = g->AjouteCourbe(std::make_shared<TVecteur>(temps), std::make_shared<TVecteur>(freq), 1,
                             int(freq.size()), nullptr, nullptr, 0);
    c->trace = {trSonagramme};
    auto image = std::make_shared<QImage>(ImageBlanche(Largeur, Hauteur));
    return {[g, image] { PeintGraphe(*g, *image); }};
}

// The cells as the pixels of an image, coloured the same way, drawn once over the area.
Tcote AncreSonagramme()
{
    PrepareSonagramme();
    const Tfourier &F = Fourier();
    auto cellules = std::make_shared<QImage>(ColonnesSon, BinsSon, QImage::Format_ARGB32_Premultiplied);
    auto image = std::make_shared<QImage>(ImageBlanche(Largeur, Hauteur));
    return {[&F, cellules, image] {
        for (int j = 1; j <= ColonnesSon; ++j)
            for (int k = 1; k <= BinsSon; ++k)
                cellules->setPixel(j - 1, BinsSon - k, CouleurSonagramme((*F.Sonagramme)[std::size_t(j)][std::size_t(k)]));
        QPainter painter(image.get());
        painter.drawImage(QRectF(60, 10, Largeur - 70, Hauteur - 60), *cellules);
    }};
}

void EnregistrePaires()
{
    for (int n : {PointsTemps, PointsClasse}) {
        const std::string k = Argument(n);
        Paire("GrapheTemps" + k + " vs AncreTemps" + k, [n] { return Graphe(Doc().t, Doc().x, n); },
              [n] { return AncreTempsReduite(Doc().t, Doc().x, n); },
              "painting time signal, " + std::to_string(n) + " points / QPainter", 1.5)
            .Unite(benchmark::kMillisecond);
    }
    for (int n : {PointsZigzag, PointsClasse}) {
        const std::string k = Argument(n);
        Paire("GrapheZigzag" + k + " vs AncreZigzag" + k, [n] { return Graphe(Doc().u, Doc().y, n); },
              [n] { return Ancre(Doc().u, Doc().y, n); }, "painting XY zig-zag, " + std::to_string(n) + " points / QPainter",
              1.2)
            .Unite(benchmark::kMillisecond);
    }
    Paire("GrapheSonagramme vs AncreSonagramme", GrapheSonagramme, AncreSonagramme,
          "painting spectrogram, 256 x 511 / QPainter", 1.2)
        .Unite(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    MesureHorsEcran(argc, argv);
    std::printf("\nRatio painting of the graph / plain QPainter work\n");
    LignesPaires();
    return 0;
}
