// Picking under the mouse: the nearest point of the page (PointProcheGrandeur) and the
// nearest curve (CourbeProche) over 6 curves of 131,072 points (and of 1,024, a classroom
// page) in an 800 x 600 graph, one call per mouse move, against the same search written as
// one plain loop: each point mapped by a·v + b, squared distances, no calls.
#include "peinture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int Largeur = 800, Hauteur = 600;
constexpr int Points = 131072, PointsClasse = 1024, Courbes = 6;

// One page of n rows: t and six signals, on a graph scaled by one painting.
struct Scene
{
    std::unique_ptr<TgrapheMes> g;
    int n;
    explicit Scene(int lignes) : n(lignes)
    {
        QStringList noms{QStringLiteral("t")};
        for (int k = 0; k < Courbes; ++k)
            noms << QStringLiteral("y%1").arg(k);
        const std::vector<CodeGrandeur> codes = PageDeVariables(noms, n, Largeur, Hauteur);
        const CodeGrandeur t = codes[0];
        for (std::size_t i = 0; i < std::size_t(n); ++i) {
            Colonne(t)[i] = double(i) * 1e-4;
            for (int k = 0; k < Courbes; ++k)
                Colonne(codes[std::size_t(k) + 1])[i] = k + std::sin(double(i) * 1e-3 * (k + 1));
        }
        Tpage &p = *pages[pageCourante];
        g = std::make_unique<TgrapheMes>(nullptr);
        for (std::size_t k = 1; k <= Courbes; ++k) {
            const CodeGrandeur c = codes[k];
            g->AjouteCourbe(p.ValeurVar[std::size_t(t)], p.ValeurVar[std::size_t(c)], 1, n,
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

// The scene of n rows, the one of another size closed first (one document at a time).
Scene &LaScene(int n)
{
    static std::unique_ptr<Scene> s;
    if (!s || s->n != n) {
        s.reset();
        s = std::make_unique<Scene>(n);
    }
    return *s;
}

// Mouse positions over the curve area, one per call.
QPointF Souris(std::size_t n)
{
    return QPointF(100 + double(n * 37 % 600), 50 + double(n * 53 % 450));
}

Tcote PointProcheGrandeur(int n)
{
    TgrapheMes *g = LaScene(n).g.get();
    return {[g, souris = std::size_t(0)]() mutable {
        QPointF P = Souris(souris++);
        int courbe;
        TindiceMonde monde;
        benchmark::DoNotOptimize(g->PointProcheGrandeur(P, courbe, monde));
    }};
}

Tcote CourbeProche(int n)
{
    TgrapheMes *g = LaScene(n).g.get();
    return {[g, souris = std::size_t(0)]() mutable { benchmark::DoNotOptimize(g->CourbeProche(Souris(souris++))); }};
}

// The anchor: each world's map as a·v + b, read once, one loop over the page's points.
Tcote BouclePlate(int n)
{
    TgrapheMes *g = LaScene(n).g.get();
    const Tmonde &wx = g->monde[0];
    const double ax = wx.a, bx = wx.pixel(0);
    return {[g, ax, bx, souris = std::size_t(0)]() mutable {
        const QPointF P = Souris(souris++);
        double best = 64.0 * 64.0;
        int trouve = -1, courbe = -1;
        for (int k = 0; k < int(g->courbes.size()); ++k) {
            const TCourbe &c = *g->courbes[std::size_t(k)];
            const Tmonde &wy = g->monde[c.iMondeC];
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
    }};
}

// Per size: each search against the plain loop.
struct Recherches
{
    Tpaire *point, *courbe;
};
std::map<int, Recherches> recherches;

void EnregistrePaires()
{
    for (const int n : {Points, PointsClasse}) {
        const std::string N = Argument(n), points = std::to_string(n) + " points";
        recherches[n] = {&Paire("PointProcheGrandeur" + N + " vs BouclePlate" + N, [n] { return PointProcheGrandeur(n); },
                                [n] { return BouclePlate(n); }, "PointProcheGrandeur / plain loop, " + points, 2),
                         &Paire("CourbeProche" + N + " vs BouclePlate" + N, [n] { return CourbeProche(n); },
                                [n] { return BouclePlate(n); }, "CourbeProche / plain loop, " + points, 2)};
    }
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    MesureHorsEcran(argc, argv);
    for (const int n : {Points, PointsClasse}) {
        const Recherches &r = recherches[n];
        std::printf("\nPicking over %d curves of %d points, per mouse move: PointProcheGrandeur %.3f ms, "
                    "CourbeProche %.3f ms\n",
                    Courbes, n, r.point->tempsNous * 1e3, r.courbe->tempsNous * 1e3);
        LigneRatio(*r.point);
        LigneRatio(*r.courbe);
    }
    return 0;
}
