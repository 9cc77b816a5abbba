// RecalculToutesPages on 32 pages of 131,072 rows holding the data t and x and four
// computed quantities: y = 2*x+1 row by row, v = dx/dt (with its uncertainty), l = LISSE(x)
// and a = INTG(x, t). Anchor: the same work written as plain loops over the same columns.
// Prints the time per row, the ratio ours / anchor, and the cost per row from 1,024 to
// 131,072 rows per page.
#include "document/formules/compile.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/derivee.h"
#include "numerics/lissage.h"
#include "numerics/reglagesCalcul.h"

#include "rapport.h"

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

// The document of nPages pages of n rows, built again when n changes: the quantities are
// compiled by hand, as the compiler would.
void Document(int n)
{
    static int fait = 0;
    if (fait == n)
        return;
    if (fait != 0)
        FinDocument();
    fait = n;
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
        page.SetNmes(n);
        for (int r = 0; r < n; ++r) {
            (*page.ValeurVar[t])[r] = r * 1e-3;
            (*page.ValeurVar[x])[r] = std::sin(r * 1e-3 * (5 + p)) + 1e-3 * ((r * 7919) % 13);
            (*page.IncertVar[t])[r] = 1e-5;
            (*page.IncertVar[x])[r] = 1e-3;
        }
    }
}

void ParLigne(benchmark::State &state, int n)
{
    state.counters["ns/ligne"] = benchmark::Counter(
        double(nPages) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Mesuriel(benchmark::State &state)
{
    const int n = int(state.range(0));
    Document(n);
    for (auto _ : state) {
        RecalculToutesPages();
        benchmark::DoNotOptimize(pages[1]->ValeurVar[2]->data());
    }
    ParLigne(state, n);
}

// The same columns computed by loops that know their formulas in advance: the slope by a
// Savitzky-Golay convolution (window NbreDerivee, regular step), its uncertainty by the
// same formula as ours, the smoothing by the same filter, the integral by trapezoids.
void BouclesC(benchmark::State &state)
{
    const int n = int(state.range(0));
    Document(n);
    const int w = ReglagesCalcul.NbreDerivee, h = w / 2;
    std::vector<double> f;
    for (auto _ : state) {
        for (int p = 1; p <= nPages; ++p) {
            Tpage &page = *pages[p];
            const TVecteur &t = *page.ValeurVar[0], &x = *page.ValeurVar[1];
            const TVecteur &ut = *page.IncertVar[0], &ux = *page.IncertVar[1];
            TVecteur &y = *page.ValeurVar[2], &v = *page.ValeurVar[3], &l = *page.ValeurVar[4],
                     &a = *page.ValeurVar[5], &uv = *page.IncertVar[3];
            for (int r = 0; r < n; ++r)
                y[r] = 2 * x[r] + 1;
            const double pas = (t[n - 1] - t[0]) / (n - 1);
            double somme = 0;
            for (int k = -h; k <= h; ++k)
                somme += double(k) * k;
            double poids[16];
            for (int k = -h; k <= h; ++k)
                poids[k + h] = k / (pas * somme);
            for (int r = h; r < n - h; ++r) {
                double s = 0;
                for (int k = 0; k < w; ++k)
                    s += poids[k] * x[r - h + k];
                v[r] = s;
            }
            const double gain = std::sqrt(double(w));
            for (int r = 1; r < n - 1; ++r) {
                const double dx = t[r + 1] - t[r - 1], dy = x[r + 1] - x[r - 1];
                uv[r] = std::sqrt((ut[r + 1] * ut[r + 1] + ut[r - 1] * ut[r - 1]) * dy * dy
                                  + (ux[r + 1] * ux[r + 1] + ux[r - 1] * ux[r - 1]) * dx * dx)
                        / (dx * dx) / gain;
            }
            FiltrePasseBas(x, f, ReglagesCalcul.OrdreFiltrage, n);
            std::copy_n(f.begin(), n, l.begin());
            a[0] = 0;
            for (int r = 1; r < n; ++r)
                a[r] = a[r - 1] + (x[r] + x[r - 1]) * (t[r] - t[r - 1]) / 2;
        }
        benchmark::DoNotOptimize(pages[1]->ValeurVar[2]->data());
    }
    ParLigne(state, n);
}

BENCHMARK(Mesuriel)->Arg(1024)->Arg(8192)->Arg(65536)->Arg(nLignes)->Unit(benchmark::kMillisecond);
BENCHMARK(BouclesC)->Arg(1024)->Arg(nLignes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    const std::string plein = "Mesuriel/" + std::to_string(nLignes);
    const auto parLigne = [&](int n) { return rapport.Temps("Mesuriel/" + std::to_string(n)) / (double(nPages) * n); };
    std::printf("\nRecalculToutesPages, %d pages: %.1f ns/row at %d rows per page\n", nPages, parLigne(nLignes) * 1e9,
                nLignes);
    LigneRatio("recompute 32 pages / plain loops", rapport.Ratio(plein, "BouclesC/" + std::to_string(nLignes)), 2);
    LigneRatio("recompute 32 pages, seconds", rapport.Temps(plein), 1);
    std::printf("(plain loops: cost per row, %d / 1024 rows per page %.2f: the columns leave the caches)\n", nLignes,
                rapport.Ratio("BouclesC/" + std::to_string(nLignes), "BouclesC/1024") * 1024 / nLignes);
    for (int n : {8192, 65536, nLignes})
        LigneRatio("recompute cost per row, " + std::to_string(n) + " / 1024 rows per page",
                   parLigne(n) / parLigne(1024), 1.5);
    FinDocument();
    benchmark::Shutdown();
    return 0;
}
