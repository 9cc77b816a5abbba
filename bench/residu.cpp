// The residual hint of one mouse move over the fitted curve of a 131,072-row page (nearest
// point, fit range, model value, text), against a plain nearest-point loop over the same
// screen points.
#include "views/grapheVariabU.h"

#include "document/modele/modeles.h"
#include "peinture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

namespace {

// Times the residual hint of one mouse move over a fitted curve against a plain nearest-point
// search. One page of 131,072 rows holds t, y = sin t and a model column offset from y by 0.01,
// fitted over every row. The graph is painted once so its worlds are scaled, and each curve point
// is then converted to screen coordinates. Both sides are timed at the same mouse position, two
// pixels off the point a third of the way along the curve.
constexpr int Lignes = 131072;

// The graph and its page, built once; px and py are filled only after PeintGraphe has scaled the
// worlds.
struct Graphe
{
    std::vector<CodeGrandeur> codes = PageDeVariables({"t", "y"}, Lignes, 800, 600);
    TgrapheVariab g{nullptr};
    QImage image = ImageBlanche(800, 600);
    std::vector<double> px, py; // the screen points of the curve
    Graphe()
    {
        Tpage &p = *pages[pageCourante];
        for (int i = 0; i < Lignes; ++i) {
            Colonne(codes[0])[std::size_t(i)] = i * 1e-3;
            Colonne(codes[1])[std::size_t(i)] = std::sin(i * 1e-3);
            p.Theorique(1)[std::size_t(i)] = std::sin(i * 1e-3) + 0.01;
        }
        // The fit range of model 1 covers rows 0 to 131,071.
        p.Debut[1] = 0;
        p.Fin[1] = Lignes - 1;
        g.coordonnee[1].nomX = QStringLiteral("t");
        g.coordonnee[1].nomY = QStringLiteral("y");
        g.AjouteCourbes();
        g.ChercheMonde();
        PeintGraphe(g, image);
        // Marks the first curve as the one the model belongs to.
        g.indexCourbeModele = 0;
        const TCourbe &c = *g.courbes.front();
        for (int i = 0; i < Lignes; ++i) {
            px.push_back(g.monde[0].pixel((*c.valX)[std::size_t(i)]));
            py.push_back(g.monde[1].pixel((*c.valY)[std::size_t(i)]));
        }
    }
    ~Graphe() { FinDocument(); }
};

Graphe &G()
{
    // Built on the first call and shared by both sides; its destructor closes the document when
    // the program exits.
    static Graphe g;
    return g;
}

// The mouse over the curve, a third along.
QPointF Souris()
{
    // Row 43,690, offset by 2 pixels on each axis, so the mouse is near the curve but not on it.
    const int i = Lignes / 3;
    return {G().px[std::size_t(i)] + 2, G().py[std::size_t(i)] + 2};
}

Tcote AideResidu()
{
    const QPointF P = Souris();
    // Checked once before timing, so a round is never timed on an empty hint.
    if (G().g.AideResidu(P).isEmpty())
        throw std::runtime_error("no residual under the mouse");
    return {[P] { benchmark::DoNotOptimize(G().g.AideResidu(P)); }};
}

Tcote PointLePlusProche()
{
    const QPointF P = Souris();
    const double *const px = G().px.data(), *const py = G().py.data();
    return {[P, px, py] {
        // The search radius is 64 pixels, compared as a squared distance so no square root is
        // needed.
        double meilleur = 64.0 * 64.0;
        int trouve = -1;
        for (int i = 0; i < Lignes; ++i) {
            const double d = (px[i] - P.x()) * (px[i] - P.x()) + (py[i] - P.y()) * (py[i] - P.y());
            if (d < meilleur) {
                meilleur = d;
                trouve = i;
            }
        }
        benchmark::DoNotOptimize(trouve);
    }};
}

} // namespace

int main(int argc, char **argv)
{
    Paire("AideResidu vs PointLePlusProche", AideResidu, PointLePlusProche,
          "residual hint of one mouse move / nearest-point loop");
    MesureHorsEcran(argc, argv);
    benchmark::Shutdown();
    LignesPaires();
    return 0;
}
