// RecalculToutesPages on 32 pages of 131,072 rows holding the data t and x and four
// computed quantities: y = 2*x+1 row by row, v = dx/dt (with its uncertainty), l = LISSE(x)
// and a = INTG(x, t). Anchor: the same work written as plain loops over the same columns,
// calling the same numeric kernels. Prints the time per row and the ratio ours / anchor.
#include "document/formules/compile.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/derivee.h"
#include "numerics/lissage.h"
#include "numerics/reglagesCalcul.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int nPages = 32;
constexpr int nLignes = 131072;

CodeGrandeur Ajoute(const QString &nom, TgenreCalcul genre, Pelement calcul,
                    std::initializer_list<CodeGrandeur> depend)
{
    auto *g = new Tgrandeur;
    g->init(nom, QString(), QString(), Variable);
    g->fonct.genreC = genre;
    g->fonct.calcul = calcul;
    for (CodeGrandeur c : depend)
        g->fonct.depend.set(c);
    return AjouteGrandeur(g);
}

// The document, built once: the quantities are compiled by hand, as the compiler would.
void Document()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    DebutDocument();
    const CodeGrandeur t = Ajoute(QStringLiteral("t"), g_experimentale, nullptr, {});
    const CodeGrandeur x = Ajoute(QStringLiteral("x"), g_experimentale, nullptr, {});
    Tgrandeur *gt = grandeurs[t], *gx = grandeurs[x];
    Ajoute(QStringLiteral("y"), g_fonction,
           CreeOperateur(u'+', CreeOperateur(u'*', CreeNombre(2), CreeGrandeur(gx)), CreeNombre(1)),
           {x});
    DeriveeGrandeur(*gx, *gt, false, true);
    Ajoute(QStringLiteral("l"), g_lissage,
           CreeFonctionGlb(CodeFonctionGlb::Lisse, nullptr, nullptr, nullptr, gx, nullptr), {x});
    Ajoute(QStringLiteral("a"), g_integrale,
           CreeFonctionGlb(CodeFonctionGlb::Integrale, CreeGrandeur(gx), nullptr, nullptr, gt,
                           nullptr),
           {x, t});
    for (int p = 1; p <= nPages; ++p) {
        NouvellePage();
        Tpage &page = *pages[p];
        page.SetNmes(nLignes);
        for (int r = 0; r < nLignes; ++r) {
            (*page.ValeurVar[t])[r] = r * 1e-3;
            (*page.ValeurVar[x])[r] = std::sin(r * 1e-3 * (5 + p)) + 1e-3 * ((r * 7919) % 13);
            (*page.IncertVar[t])[r] = 1e-5;
            (*page.IncertVar[x])[r] = 1e-3;
        }
    }
}

void Mesuriel(benchmark::State &state)
{
    Document();
    for (auto _ : state) {
        RecalculToutesPages();
        benchmark::DoNotOptimize(pages[1]->ValeurVar[2]->data());
    }
    state.counters["ns/ligne"] = benchmark::Counter(
        double(nPages) * nLignes, benchmark::Counter::kIsIterationInvariantRate
                                      | benchmark::Counter::kInvert);
}

// The same columns computed by loops that know their formulas in advance.
void BouclesC(benchmark::State &state)
{
    Document();
    std::vector<double> d, u, f;
    for (auto _ : state) {
        for (int p = 1; p <= nPages; ++p) {
            Tpage &page = *pages[p];
            const TVecteur &t = *page.ValeurVar[0], &x = *page.ValeurVar[1];
            TVecteur &y = *page.ValeurVar[2], &v = *page.ValeurVar[3], &l = *page.ValeurVar[4],
                     &a = *page.ValeurVar[5];
            for (int r = 0; r < nLignes; ++r)
                y[r] = 2 * x[r] + 1;
            CalculDerivee(t, x, nLignes, d, ReglagesCalcul.NbreDerivee);
            std::copy_n(d.begin(), nLignes, v.begin());
            u.assign(nLignes, 0);
            IncertitudeDerivee(t, x, *page.IncertVar[0], *page.IncertVar[1], nLignes, u, ReglagesCalcul.NbreDerivee);
            std::copy_n(u.begin(), nLignes, page.IncertVar[3]->begin());
            FiltrePasseBas(x, f, ReglagesCalcul.OrdreFiltrage, nLignes);
            std::copy_n(f.begin(), nLignes, l.begin());
            a[0] = 0;
            for (int r = 1; r < nLignes; ++r)
                a[r] = a[r - 1] + (x[r] + x[r - 1]) * (t[r] - t[r - 1]) / 2;
        }
        benchmark::DoNotOptimize(pages[1]->ValeurVar[2]->data());
    }
    state.counters["ns/ligne"] = benchmark::Counter(
        double(nPages) * nLignes, benchmark::Counter::kIsIterationInvariantRate
                                      | benchmark::Counter::kInvert);
}

BENCHMARK(Mesuriel)->Unit(benchmark::kMillisecond);
BENCHMARK(BouclesC)->Unit(benchmark::kMillisecond);

class Rapport : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The single run, or the median of repetitions.
        for (const Run &r : runs)
            if (r.aggregate_name.empty() || r.aggregate_name == "median")
                temps_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double ours = temps_["Mesuriel"], ancre = temps_["BouclesC"];
        if (ours > 0 && ancre > 0)
            std::printf("RecalculToutesPages: %.1f ns/row, ratio to plain loops %.2f\n",
                        ours * 1e6 / (double(nPages) * nLignes), ours / ancre);
    }

private:
    std::map<std::string, double> temps_;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    FinDocument();
    return 0;
}
