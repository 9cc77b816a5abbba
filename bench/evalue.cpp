// One formula of 23 nodes, a*exp(-t/tau)*cos(2*pi*f*t+phi)+b*t^2, computed over 131,072
// rows (and over a classroom page of 1,024 rows) as a page recalculation does it (by blocks of rows, each node over the block), against
// the same formula in muparser and as a compiled C++ lambda. Prints the time ratios of our
// evaluator to both anchors, and the row-by-row walk for reference.
#include "document/formules/compile.h"
#include "document/formules/evalue.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"

#include "paires.h"

#include <benchmark/benchmark.h>
#if __has_include(<muParser.h>)
#include <muParser.h>
#define AVEC_MUPARSER 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int nLignes = 131072;
constexpr double A = 2, Tau = 0.05, F = 50, Phi = 0.3, B = 0.5;

Pelement Op(char16_t op, Pelement g, Pelement d) { return CreeOperateur(QChar(op), g, d); }

struct Document
{
    Tpage *page = nullptr;
    CodeGrandeur t = 0, a = 0, tau = 0, f = 0, phi = 0, b = 0;
    Pelement formule = nullptr;
};

CodeGrandeur Quantite(const char *nom, TgenreGrandeur genre)
{
    auto *g = new Tgrandeur;
    g->init(QString::fromLatin1(nom), QString(), QString(), genre);
    return AjouteGrandeur(g);
}

const Document &document()
{
    static const Document d = [] {
        Document r;
        InitElements();
        pages[0] = new Tpage;
        pages[0]->Numero = 0;
        NbrePages = 1;
        pageCourante = 1;
        r.page = pages[1] = new Tpage;
        r.t = Quantite("t", Variable);
        r.a = Quantite("a", Constante);
        r.tau = Quantite("tau", Constante);
        r.f = Quantite("f0", Constante);
        r.phi = Quantite("phi", Constante);
        r.b = Quantite("b", Constante);
        r.page->SetNmes(nLignes);
        for (int i = 0; i < nLignes; ++i)
            (*r.page->ValeurVar[r.t])[i] = i * 1e-5;
        r.page->ValeurConst[r.a] = A;
        r.page->ValeurConst[r.tau] = Tau;
        r.page->ValeurConst[r.f] = F;
        r.page->ValeurConst[r.phi] = Phi;
        r.page->ValeurConst[r.b] = B;
        r.page->affecteVariableP(false);
        r.page->affecteConstParam();
        // The tree the parser builds: -t/tau is OPP(t/tau), t^2 is SQR(t).
        const auto q = [](CodeGrandeur c) { return CreeGrandeur(grandeurs[c]); };
        using enum CodeFonction;
        Pelement amorti = Op('*', q(r.a), CreeFonction(exponentielle, CreeFonction(oppose, Op('/', q(r.t), q(r.tau)))));
        Pelement phase = Op('+', Op('*', Op('*', Op('*', CreeNombre(2), ElementPi), q(r.f)), q(r.t)), q(r.phi));
        r.formule = Op('+', Op('*', amorti, CreeFonction(cosinus, phase)), Op('*', q(r.b), CreeFonction(Carre, q(r.t))));
        return r;
    }();
    return d;
}

// As the recalculation runs a formula: by blocks of rows, each node over the whole block.
Tcote Mesuriel(int n)
{
    const Document &d = document();
    return {[&d, n, valeurs = std::vector<double>(n)]() mutable {
        for (int i = 0; i < n; i += TailleBloc)
            EvalueBloc(d.formule, i, std::min(TailleBloc, n - i), valeurs.data() + i);
        benchmark::DoNotOptimize(valeurs.data());
    }};
}

// The tree walked once per row, as for a single row after an edit.
Tcote MesurielLigne(int n)
{
    const Document &d = document();
    return {[&d, n, valeurs = std::vector<double>(n)]() mutable {
        for (int i = 0; i < n; ++i) {
            affecteLigne(i);
            valeurs[i] = Evalue(d.formule);
        }
        benchmark::DoNotOptimize(valeurs.data());
    }};
}

#ifdef AVEC_MUPARSER
Tcote Muparser(int n)
{
    // The parser holds the addresses of its variables: both live as long as the side.
    struct Analyseur
    {
        double t = 0, a = A, tau = Tau, f = F, phi = Phi, b = B;
        mu::Parser p;
    };
    auto m = std::make_shared<Analyseur>();
    m->p.DefineVar("t", &m->t);
    m->p.DefineVar("a", &m->a);
    m->p.DefineVar("tau", &m->tau);
    m->p.DefineVar("f", &m->f);
    m->p.DefineVar("phi", &m->phi);
    m->p.DefineVar("b", &m->b);
    m->p.SetExpr("a*exp(-t/tau)*cos(2*_pi*f*t+phi)+b*t^2");
    const std::vector<double> &temps = *document().page->ValeurVar[document().t];
    return {[m, &temps, n, valeurs = std::vector<double>(n)]() mutable {
        for (int i = 0; i < n; ++i) {
            m->t = temps[i];
            valeurs[i] = m->p.Eval();
        }
        benchmark::DoNotOptimize(valeurs.data());
    }};
}
#endif

Tcote Lambda(int n)
{
    const std::vector<double> &temps = *document().page->ValeurVar[document().t];
    // The constants are read through volatile copies so that nothing is folded at compile time.
    volatile double va = A, vtau = Tau, vf = F, vphi = Phi, vb = B;
    const double a = va, tau = vtau, f = vf, phi = vphi, b = vb;
    const auto formule = [=](double t) {
        return a * std::exp(-t / tau) * std::cos(2 * std::numbers::pi * f * t + phi) + b * t * t;
    };
    return {[formule, &temps, n, valeurs = std::vector<double>(n)]() mutable {
        const double *const x = temps.data();
        double *const y = valeurs.data();
        for (int i = 0; i < n; ++i)
            y[i] = formule(x[i]);
        benchmark::DoNotOptimize(y);
    }};
}

// By blocks against the lambda and muparser, row by row against the lambda, at each size.
struct Figures
{
    Tpaire *lambda, *muparser = nullptr, *ligne;
};
std::map<int, Figures> figures;

void EnregistrePaires()
{
    for (int n : {1024, nLignes}) {
        const std::string k = Argument(n), lignes = std::to_string(n);
        Figures &p = figures[n];
        p.lambda = &Paire("Mesuriel" + k + " vs Lambda" + k, [n] { return Mesuriel(n); }, [n] { return Lambda(n); },
                          "formula, " + lignes + " rows / compiled lambda", 1.25);
#ifdef AVEC_MUPARSER
        p.muparser = &Paire("Mesuriel" + k + " vs Muparser" + k, [n] { return Mesuriel(n); },
                            [n] { return Muparser(n); }, "formula, " + lignes + " rows / muparser", 1);
#endif
        p.ligne = &Paire("MesurielLigne" + k + " vs Lambda" + k, [n] { return MesurielLigne(n); },
                         [n] { return Lambda(n); }, "formula row by row, " + lignes + " rows / compiled lambda");
    }
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto &[n, p] : figures) {
        std::printf("\nFormula of 23 nodes over %d rows, by blocks (row by row: %.2f x the lambda)\n", n, p.ligne->ratio);
        LigneRatio(*p.lambda);
        if (p.muparser)
            LigneRatio(*p.muparser);
        else
            LigneRatio("formula, " + std::to_string(n) + " rows / muparser", NAN, 1);
    }
    benchmark::Shutdown();
    return 0;
}
