// Picking under the mouse: the nearest point of the page (PointProcheGrandeur) and the
// nearest curve (CourbeProche) over 6 curves of 131,072 points in an 800 x 600 graph, one
// call per mouse move, against the same search written as one plain loop: each point mapped
// by a·v + b, squared distances, no calls.
#include "peinture.h"
#include "rapport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int Largeur = 800, Hauteur = 600;
constexpr int Points = 131072, Courbes = 6;

// One page: t and six signals, on a graph scaled by one painting.
struct Scene
{
    std::unique_ptr<TgrapheMes> g;
    Scene()
    {
        QStringList noms{QStringLiteral("t")};
        for (int k = 0; k < Courbes; ++k)
            noms << QStringLiteral("y%1").arg(k);
        const std::vector<CodeGrandeur> codes = PageDeVariables(noms, Points, Largeur, Hauteur);
        const CodeGrandeur t = codes[0];
        for (std::size_t i = 0; i < Points; ++i) {
            Colonne(t)[i] = double(i) * 1e-4;
            for (int k = 0; k < Courbes; ++k)
                Colonne(codes[std::size_t(k) + 1])[i] = k + std::sin(double(i) * 1e-3 * (k + 1));
        }
        Tpage &p = *pages[pageCourante];
        g = std::make_unique<TgrapheMes>(nullptr);
        for (std::size_t k = 1; k <= Courbes; ++k) {
            const CodeGrandeur c = codes[k];
            g->AjouteCourbe(p.ValeurVar[std::size_t(t)], p.ValeurVar[std::size_t(c)], 1, Points,
                            grandeurs[std::size_t(t)], grandeurs[std::size_t(c)], pageCourante)
                ->trace = {trLigne};
        }
        QImage image = ImageBlanche(Largeur, Hauteur);
        PeintGraphe(*g, image); // scales the worlds
    }
    ~Scene()
    {
        g.reset();
        FinDocument();
    }
};

Scene &LaScene()
{
    static Scene s;
    return s;
}

// Mouse positions over the curve area, one per call.
QPointF Souris(std::size_t n)
{
    return QPointF(100 + double(n * 37 % 600), 50 + double(n * 53 % 450));
}

void PointProcheGrandeur(benchmark::State &state)
{
    TgrapheMes &g = *LaScene().g;
    std::size_t n = 0;
    for (auto _ : state) {
        QPointF P = Souris(n++);
        int courbe;
        TindiceMonde monde;
        benchmark::DoNotOptimize(g.PointProcheGrandeur(P, courbe, monde));
    }
}

void CourbeProche(benchmark::State &state)
{
    TgrapheMes &g = *LaScene().g;
    std::size_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.CourbeProche(Souris(n++)));
}

// The anchor: each world's map as a·v + b, read once, one loop over the page's points.
void BouclePlate(benchmark::State &state)
{
    TgrapheMes &g = *LaScene().g;
    const Tmonde &wx = g.monde[0];
    const double ax = wx.a, bx = wx.pixel(0);
    std::size_t n = 0;
    for (auto _ : state) {
        const QPointF P = Souris(n++);
        double best = 64.0 * 64.0;
        int trouve = -1, courbe = -1;
        for (int k = 0; k < int(g.courbes.size()); ++k) {
            const TCourbe &c = *g.courbes[std::size_t(k)];
            const Tmonde &wy = g.monde[c.iMondeC];
            const double ay = wy.a, by = wy.pixel(0);
            const double *X = c.valX->data(), *Y = c.valY->data();
            for (int i = c.DebutC; i <= c.finC; ++i) {
                const double dx = P.x() - (ax * X[i] + bx), dy = P.y() - (ay * Y[i] + by);
                const double d = dx * dx + dy * dy;
                if (d < best) {
                    best = d;
                    trouve = i;
                    courbe = k;
                }
            }
        }
        benchmark::DoNotOptimize(trouve);
        benchmark::DoNotOptimize(courbe);
    }
}

BENCHMARK(PointProcheGrandeur)->Unit(benchmark::kMicrosecond);
BENCHMARK(CourbeProche)->Unit(benchmark::kMicrosecond);
BENCHMARK(BouclePlate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    Rapport rapport;
    MesureHorsEcran(argc, argv, rapport);
    std::printf("\nPicking over %d curves of %d points, per mouse move: PointProcheGrandeur %.3f ms, "
                "CourbeProche %.3f ms\n",
                Courbes, Points, rapport.Temps("PointProcheGrandeur") * 1e3, rapport.Temps("CourbeProche") * 1e3);
    LigneRatio("PointProcheGrandeur / plain loop", rapport.Ratio("PointProcheGrandeur", "BouclePlate"), 2);
    LigneRatio("CourbeProche / plain loop", rapport.Ratio("CourbeProche", "BouclePlate"), 2);
    return 0;
}
