// Page recalculation of typed formulas, compiled as the values window compiles them and
// completed by MajGrandeurs, each computing its uncertainty as a user's formula does.
//  - RecalculToutesPages on 32 pages of 131,072 rows (and of 1,024 rows) holding the data t
//    and x and four quantities: y = 2*x+1 (with its uncertainty), v = d(x)/d(t) (with its
//    uncertainty), l = LISSE(x) and a = INTG(x,t). Anchor: the same columns by plain loops
//    written for those formulas (a folded Savitzky-Golay slope, the smoothing's spike removal
//    and low pass written out, trapezoids), none of them calling the program's code.
//  - One page of 131,072 rows (and of 1,024 rows) with ten typed formulas of t and x, values
//    and uncertainties, against one hand-written loop computing the same values and the
//    uncertainties from the partial derivatives.
// Prints the time per row, the ratios ours / anchor, and the cost per row from 1,024 to
// 131,072 rows per page.
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/reglagesCalcul.h"

#include "paires.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int nPages = 32;
constexpr int nLignes = 131072;

// name = formula, as the values window compiles a line.
CodeGrandeur Definit(const char *nom, const char *formule)
{
    auto *g = new Tgrandeur;
    g->init(QString::fromLatin1(nom), QString(), QString::fromLatin1(formule), Variable);
    g->fonct.genreC = g_forward;
    const CodeGrandeur c = AjouteGrandeur(g);
    int pos = 0, lon = 0;
    if (!g->CompileG(pos, lon, 0)) {
        std::fprintf(stderr, "formula not compiled: %s\n", formule);
        std::abort();
    }
    return c;
}

// The ten formulas of the second document, in the order of their columns.
constexpr const char *dixFormules[][2] = {
    {"f1", "2*x+1"},     {"f2", "x^2"},      {"f3", "x*t"},     {"f4", "SQRT(x^2+1)"}, {"f5", "EXP(-t)"},
    {"f6", "SIN(x)"},    {"f7", "x/(t+1)"},  {"f8", "LN(t+1)"}, {"f9", "3*x-2*t"},     {"f10", "x*COS(t)"},
};

// Codes of t, x, then of the quantities defined, in order.
std::vector<CodeGrandeur> codes;

// The document of p pages of n rows, built again when it changes: t (code 0) and x (code 1)
// with their uncertainties, then either the four quantities or the ten formulas.
void Document(int p, int n, bool dix)
{
    static int fait = -1;
    const int cle = (n * 64 + p) * 2 + dix;
    if (fait == cle)
        return;
    if (fait != -1)
        FinDocument();
    fait = cle;
    DebutDocument();
    codes.clear();
    const CodeGrandeur t = AjouteExperimentale(QStringLiteral("t"), Variable);
    const CodeGrandeur x = AjouteExperimentale(QStringLiteral("x"), Variable);
    for (int k = 1; k <= p; ++k) {
        NouvellePage();
        Tpage &page = *pages[k];
        page.SetNmes(n);
        for (int r = 0; r < n; ++r) {
            (*page.ValeurVar[t])[r] = r * 1e-3;
            (*page.ValeurVar[x])[r] = std::sin(r * 1e-3 * (5 + k)) + 1e-3 * ((r * 7919) % 13);
            (*page.IncertVar[t])[r] = 1e-5;
            (*page.IncertVar[x])[r] = 1e-3;
        }
    }
    codes = {t, x};
    if (dix)
        for (const auto &f : dixFormules)
            codes.push_back(Definit(f[0], f[1]));
    else
        for (const char *f : {"y=2*x+1", "v=d(x)/d(t)", "l=LISSE(x)", "a=INTG(x,t)"})
            codes.push_back(Definit(std::string(f, 1).c_str(), f + 2));
    MajGrandeurs();
}

// The recalculation of the document of p pages of n rows, rows of the ten formulas or not.
Tcote Recalcul(int p, int n, bool dix)
{
    const auto document = [=] { Document(p, n, dix); };
    document();
    return {[] {
                RecalculToutesPages();
                benchmark::DoNotOptimize(pages[1]->ValeurVar[codes[2]]->data());
            },
            document};
}

// False when the columns of codes are not those of the formulas (checked on row 7 of page 1).
bool ColonnesAttendues()
{
    RecalculToutesPages();
    const Tpage &p = *pages[1];
    return (*p.ValeurVar[codes[2]])[7] == 2 * (*p.ValeurVar[codes[1]])[7] + 1;
}

// The smoothing written out: a point where the differences change sign, both larger than the
// mean of the 2a − 2 others about it, goes to the middle of its neighbours; then a first-order
// low pass. The end rows of the spike test are left out, which only favours the anchor.
void Lisse(const TVecteur &x, TVecteur &c, TVecteur &d, TVecteur &l, int n)
{
    const int ordre = ReglagesCalcul.OrdreFiltrage, a = std::max(3, ordre / 3);
    std::copy_n(x.begin(), n, c.begin());
    d[0] = 0;
    for (int i = 1; i < n; ++i)
        d[i] = c[i] - c[i - 1];
    for (int i = a; i <= n - a - 1; ++i) {
        const double di = d[i], dj = d[i + 1];
        if (!((di > 0 && dj < 0) || (di < 0 && dj > 0)))
            continue;
        double T = 0;
        for (int k = i - a + 1; k <= i + a; ++k)
            T += std::abs(d[k]);
        T -= std::abs(di) + std::abs(dj);
        if (std::abs(di) > T / a && std::abs(dj) > T / a) {
            c[i] = (c[i + 1] + c[i - 1]) / 2;
            d[i] = c[i] - c[i - 1];
            d[i + 1] = c[i + 1] - c[i];
        }
    }
    const double alpha = std::exp(-1.0 / ordre);
    double etat = c[0];
    for (int i = 0; i < n; ++i)
        l[i] = etat = alpha * etat + (1 - alpha) * c[i];
}

Tcote BouclesC(int n)
{
    const auto document = [=] { Document(nPages, n, false); };
    document();
    if (!ColonnesAttendues())
        throw std::runtime_error("unexpected columns");
    const int w = ReglagesCalcul.NbreDerivee, h = w / 2;
    return {[n, w, h, c = TVecteur(n), dif = TVecteur(n)]() mutable {
        for (int p = 1; p <= nPages; ++p) {
            Tpage &page = *pages[p];
            const auto V = [&](int k) -> TVecteur & { return *page.ValeurVar[codes[k]]; };
            const auto U = [&](int k) -> TVecteur & { return *page.IncertVar[codes[k]]; };
            const TVecteur &t = V(0), &x = V(1), &ut = U(0), &ux = U(1);
            TVecteur &y = V(2), &v = V(3), &l = V(4), &a = V(5), &uy = U(2), &uv = U(3);
            for (int r = 0; r < n; ++r) {
                y[r] = 2 * x[r] + 1;
                uy[r] = std::abs(2 * ux[r]);
            }
            const double pas = (t[n - 1] - t[0]) / (n - 1);
            double somme = 0;
            for (int k = 1; k <= h; ++k)
                somme += 2.0 * k * k;
            double poids[16];
            for (int k = 1; k <= h; ++k)
                poids[k] = k / (pas * somme);
            for (int r = h; r < n - h; ++r) {
                double s = 0;
                for (int k = 1; k <= h; ++k)
                    s += poids[k] * (x[r + k] - x[r - k]);
                v[r] = s;
            }
            const double gain = std::sqrt(double(w));
            for (int r = 1; r < n - 1; ++r) {
                const double dx = t[r + 1] - t[r - 1], dy = x[r + 1] - x[r - 1];
                uv[r] = std::sqrt((ut[r + 1] * ut[r + 1] + ut[r - 1] * ut[r - 1]) * dy * dy
                                  + (ux[r + 1] * ux[r + 1] + ux[r - 1] * ux[r - 1]) * dx * dx)
                        / (dx * dx) / gain;
            }
            Lisse(x, c, dif, l, n);
            a[0] = 0;
            for (int r = 1; r < n; ++r)
                a[r] = a[r - 1] + (x[r] + x[r - 1]) * (t[r] - t[r - 1]) / 2;
        }
        benchmark::DoNotOptimize(pages[1]->ValeurVar[codes[2]]->data());
    },
            document};
}

// The ten values and their uncertainties √Σ(∂f/∂q · u(q))², row by row.
Tcote BoucleDix(int n)
{
    Document(1, n, true);
    if (!ColonnesAttendues())
        throw std::runtime_error("unexpected columns");
    Tpage &page = *pages[1];
    const double *const t = page.ValeurVar[codes[0]]->data(), *const x = page.ValeurVar[codes[1]]->data();
    const double *const ut = page.IncertVar[codes[0]]->data(), *const ux = page.IncertVar[codes[1]]->data();
    std::array<double *, 10> colonnesF{}, colonnesU{};
    for (int k = 0; k < 10; ++k) {
        colonnesF[k] = page.ValeurVar[codes[2 + k]]->data();
        colonnesU[k] = page.IncertVar[codes[2 + k]]->data();
    }
    return {[=] {
        double *const *const f = colonnesF.data(), *const *const u = colonnesU.data();
        const auto hyp = [](double a, double b) { return std::sqrt(a * a + b * b); };
        for (int r = 0; r < n; ++r) {
            const double T = t[r], X = x[r], uT = ut[r], uX = ux[r];
            f[0][r] = 2 * X + 1;
            u[0][r] = std::abs(2 * uX);
            f[1][r] = X * X;
            u[1][r] = std::abs(2 * X * uX);
            f[2][r] = X * T;
            u[2][r] = hyp(T * uX, X * uT);
            const double racine = std::sqrt(X * X + 1);
            f[3][r] = racine;
            u[3][r] = std::abs(X / racine * uX);
            const double e = std::exp(-T);
            f[4][r] = e;
            u[4][r] = std::abs(e * uT);
            f[5][r] = std::sin(X);
            u[5][r] = std::abs(std::cos(X) * uX);
            f[6][r] = X / (T + 1);
            u[6][r] = hyp(uX / (T + 1), X / ((T + 1) * (T + 1)) * uT);
            f[7][r] = std::log(T + 1);
            u[7][r] = std::abs(uT / (T + 1));
            f[8][r] = 3 * X - 2 * T;
            u[8][r] = hyp(3 * uX, 2 * uT);
            const double c = std::cos(T);
            f[9][r] = X * c;
            u[9][r] = hyp(c * uX, X * std::sin(T) * uT);
        }
        benchmark::DoNotOptimize(f[0]);
    }};
}

// The recalculation of 32 pages and the ten formulas against their loops, at n rows; then
// the cost per row at 8,192, 65,536 and 131,072 rows per page against that at 1,024 rows.
std::map<int, Tpaire *> recalculs, pairesDix, coutsParLigne;

void EnregistrePaires()
{
    for (int n : {1024, nLignes}) {
        const std::string lignes = std::to_string(n);
        recalculs[n] = &Paire("Mesuriel/" + lignes + " vs BouclesC/" + lignes, [n] { return Recalcul(nPages, n, false); },
                              [n] { return BouclesC(n); }, "recompute 32 pages of " + lignes + " rows / plain loops", 2)
                            .Unite(benchmark::kMillisecond);
        pairesDix[n] = &Paire("DixFormules/" + lignes + " vs BoucleDix/" + lignes, [n] { return Recalcul(1, n, true); },
                                [n] { return BoucleDix(n); },
                                "ten typed formulas with uncertainties, " + lignes + " rows / hand-written loop", 1.5)
                              .Unite(benchmark::kMillisecond);
    }
    for (int n : {8192, 65536, nLignes})
        coutsParLigne[n] = &Paire("Mesuriel/" + std::to_string(n) + " vs Mesuriel/1024",
                                  [n] { return Recalcul(nPages, n, false); }, [] { return Recalcul(nPages, 1024, false); },
                                  "recompute cost per row, " + std::to_string(n) + " / 1024 rows per page", 1.5)
                                .Facteur(1024.0 / n)
                                .Unite(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double plein = recalculs[nLignes]->tempsNous;
    std::printf("\nRecalculToutesPages, %d pages: %.1f ns/row at %d rows per page\n", nPages,
                plein / (double(nPages) * nLignes) * 1e9, nLignes);
    for (int n : {1024, nLignes}) {
        LigneRatio(*recalculs[n]);
        LigneRatio(*pairesDix[n]);
    }
    LigneRatio("recompute 32 pages, seconds", plein, 1);
    std::printf("(plain loops: cost per row, %d / 1024 rows per page %.2f: the columns leave the caches)\n", nLignes,
                recalculs[nLignes]->tempsAncre / recalculs[1024]->tempsAncre * 1024 / nLignes);
    for (int n : {8192, 65536, nLignes})
        LigneRatio(*coutsParLigne[n]);
    FinDocument();
    benchmark::Shutdown();
    return 0;
}
