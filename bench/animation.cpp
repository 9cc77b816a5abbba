// One tick of the parameter animation on a simulated page of 10,000 rows: the constant's
// track bar moved one step, the variables graph's SliderAnimationChange (the value written
// into the page, the page recalculated, its curves kept by CalculeAnimation) and the graph
// painted into an offscreen image; against RecalculP of the same page alone, the part of
// the tick no animation can avoid.
#include "views/grapheVariabAnimation.h"
#include "views/grapheVariabU.h"

#include "numerics/mesutil.h"
#include "numerics/paramanimation.h"
#include "peinture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int Lignes = 10000;

// y = C·sin(10 t) + t² of the constant C, computed as a typed formula is.
CodeGrandeur Formule(const char *nom, const char *formule)
{
    auto *g = new Tgrandeur;
    g->init(QString::fromLatin1(nom), QString(), QString::fromLatin1(formule), Variable);
    g->fonct.genreC = g_forward;
    const CodeGrandeur c = AjouteGrandeur(g);
    int pos = 0, lon = 0;
    if (!g->CompileG(pos, lon, 0))
        std::abort();
    return c;
}

struct Animation
{
    std::vector<CodeGrandeur> codes = PageDeVariables({"t"}, Lignes, 800, 600);
    CodeGrandeur C = AjouteExperimentale(QStringLiteral("C"), Constante);
    CodeGrandeur y = Formule("y", "C*SIN(10*t)+t*t");
    TgrapheVariab g{nullptr};
    QImage image = ImageBlanche(800, 600);
    TparamAnimation record;
    // Kept for the run: no widget may be freed after the application's end.
    TsliderAnimation *slider = new TsliderAnimation;
    Animation()
    {
        ModeAcquisition = AcqSimulation;
        for (int i = 0; i < Lignes; ++i)
            Colonne(codes[0])[std::size_t(i)] = i * 1e-4;
        pages[pageCourante]->ValeurConst[std::size_t(C)] = 1;
        MajGrandeurs();
        g.coordonnee[1].nomX = QStringLiteral("t");
        g.coordonnee[1].nomY = QStringLiteral("y");
        record.sliderA = slider;
        record.nomA = QStringLiteral("C");
        record.codeA = C;
        record.DebutA = record.ValeurA = 1;
        record.FinA = 2;
        record.PasA = 0.01;
        record.Active = true;
        record.VariationLog = false;
        ParamAnimation[1] = &record;
        NbreParamAnim = 1;
        g.ParamAnimCourant = 0;
        g.verifAnimation();
    }
    ~Animation()
    {
        ParamAnimation[1] = nullptr;
        NbreParamAnim = 0;
        FinDocument();
    }
    // The track bar one step on (back to its start at the end), then as the window's tick.
    void Tic()
    {
        slider->setValue(slider->value() < slider->maximum() ? slider->value() + 1 : slider->minimum());
        g.SliderAnimationChange(0);
        PeintGraphe(g, image);
    }
};

Animation &A()
{
    static Animation a;
    return a;
}

Tcote TicAnimation()
{
    Animation &a = A();
    a.Tic();
    const double C = pages[pageCourante]->ValeurConst[std::size_t(a.C)];
    const double t = Colonne(a.codes[0])[7];
    if (std::abs((*pages[pageCourante]->ValeurVar[std::size_t(a.y)])[7] - (C * std::sin(10 * t) + t * t)) > 1e-12 ||
        a.g.courbes.empty())
        throw std::runtime_error("the tick did not recompute the page");
    return {[&a] { a.Tic(); }};
}

Tcote RecalculPage()
{
    const CodeGrandeur y = A().y;
    return {[y] {
        pages[pageCourante]->RecalculP();
        benchmark::DoNotOptimize(pages[pageCourante]->ValeurVar[std::size_t(y)]->data());
    }};
}

} // namespace

int main(int argc, char **argv)
{
    Paire("TicAnimation vs RecalculPage", TicAnimation, RecalculPage,
          "animation tick on 10,000 rows / RecalculP of the page")
        .Unite(benchmark::kMillisecond);
    MesureHorsEcran(argc, argv);
    benchmark::Shutdown();
    std::printf("\nOne animation tick on %d rows / RecalculP of the same page\n", Lignes);
    LignesPaires();
    return 0;
}
