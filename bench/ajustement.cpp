// Fit of the damped sine y = a·exp(-t/τ)·cos(ω·t + φ) on 131,072 and on 1,000 noisy rows,
// from the same start: our weighted least-squares engine on the model line (compiled trees,
// symbolic derivatives) against GSL's gsl_multifit_nlinear (trust region) on the same model
// written in C++ with its analytic Jacobian. Prints the iterations of one fit of each and the
// time ratio ours / GSL for each size.
#include "pageModele.h"
#include "paires.h"

#include <benchmark/benchmark.h>
#include <gsl/gsl_blas.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double vrai[4] = {2, 3, 5, 0.5};      // a, τ, ω, φ
constexpr double depart[4] = {1.6, 2.5, 4.95, 0.3};
constexpr double duree = 10;

struct Donnees
{
    std::vector<double> t, y;
};

// Iterations of one fit, by benchmark name.
std::map<std::string, int> iterationsParAjustement;

const Donnees &donnees(int n)
{
    static std::map<int, Donnees> cache;
    auto [it, nouveau] = cache.try_emplace(n);
    if (nouveau) {
        std::mt19937 gen(1);
        std::normal_distribution<double> bruit(0, 0.01);
        for (int i = 0; i < n; ++i) {
            const double t = duree * i / (n - 1);
            it->second.t.push_back(t);
            it->second.y.push_back(vrai[0] * std::exp(-t / vrai[1]) * std::cos(vrai[2] * t + vrai[3])
                                   + bruit(gen));
        }
    }
    return it->second;
}

// --- ours: one document with one page of n rows and the compiled model line.
struct Moteur
{
    TpageModele page;
    std::vector<int> numeros; // a, τ, ω, φ

    explicit Moteur(int n) : page(donnees(n).t, donnees(n).y, QStringLiteral("y=a*exp(-t/τ)*cos(ω*t+φ)"))
    {
        for (const char *nom : {"a", "τ", "ω", "φ"})
            for (int i = 1; i <= NbreParam; ++i)
                if (Parametres[i]->nom == QString::fromUtf8(nom))
                    numeros.push_back(i);
    }

    bool ajuste()
    {
        Tpage &p = page.page();
        for (int k = 0; k < 4; ++k)
            p.ValeurParam[numeros[k]] = depart[k];
        page.moteur.EffectueModele(true, false);
        return p.ParamAjustes;
    }
    double param(int k) const { return page.page().ValeurParam[numeros[k]]; }
};

Tcote Mesuriel(int n)
{
    auto m = std::make_shared<Moteur>(n);
    if (!m->ajuste() || std::abs(m->param(1) - vrai[1]) > 0.05)
        throw std::runtime_error("no convergence");
    iterationsParAjustement["Mesuriel/" + std::to_string(n)] = m->page.moteur.NbreIterations;
    return {[m] {
                if (!m->ajuste())
                    throw std::runtime_error("no convergence");
            },
            {},
            {{"iterations", double(m->page.moteur.NbreIterations)}}};
}

// --- GSL: residuals and analytic Jacobian of the same model.
int residus(const gsl_vector *x, void *donnees, gsl_vector *f)
{
    const Donnees &d = *static_cast<const Donnees *>(donnees);
    const double a = gsl_vector_get(x, 0), tau = gsl_vector_get(x, 1), w = gsl_vector_get(x, 2),
                 phi = gsl_vector_get(x, 3);
    for (std::size_t i = 0; i < d.t.size(); ++i)
        gsl_vector_set(f, i, a * std::exp(-d.t[i] / tau) * std::cos(w * d.t[i] + phi) - d.y[i]);
    return GSL_SUCCESS;
}

int jacobien(const gsl_vector *x, void *donnees, gsl_matrix *J)
{
    const Donnees &d = *static_cast<const Donnees *>(donnees);
    const double a = gsl_vector_get(x, 0), tau = gsl_vector_get(x, 1), w = gsl_vector_get(x, 2),
                 phi = gsl_vector_get(x, 3);
    for (std::size_t i = 0; i < d.t.size(); ++i) {
        const double t = d.t[i], e = std::exp(-t / tau), c = std::cos(w * t + phi), s = std::sin(w * t + phi);
        gsl_matrix_set(J, i, 0, e * c);
        gsl_matrix_set(J, i, 1, a * e * c * t / (tau * tau));
        gsl_matrix_set(J, i, 2, -a * e * s * t);
        gsl_matrix_set(J, i, 3, -a * e * s);
    }
    return GSL_SUCCESS;
}

// The workspace of GSL's fit of n rows, and the fit from the same start.
struct AjustementGSL
{
    Donnees d;
    gsl_multifit_nlinear_parameters parametres = gsl_multifit_nlinear_default_parameters();
    gsl_multifit_nlinear_workspace *w;
    gsl_multifit_nlinear_fdf fdf{};
    gsl_vector *x = gsl_vector_alloc(4);
    explicit AjustementGSL(int n)
        : d(donnees(n)), w(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parametres, std::size_t(n), 4))
    {
        fdf.f = residus;
        fdf.df = jacobien;
        fdf.n = std::size_t(n);
        fdf.p = 4;
        fdf.params = &d;
    }
    ~AjustementGSL()
    {
        gsl_vector_free(x);
        gsl_multifit_nlinear_free(w);
    }
    AjustementGSL(const AjustementGSL &) = delete;
    AjustementGSL &operator=(const AjustementGSL &) = delete;
    int ajuste()
    {
        for (int k = 0; k < 4; ++k)
            gsl_vector_set(x, k, depart[k]);
        gsl_multifit_nlinear_init(x, &fdf, w);
        int info = 0;
        const int statut = gsl_multifit_nlinear_driver(100, 1e-8, 1e-8, 0, nullptr, nullptr, &info, w);
        // The covariance, as our fit gives the deviations.
        gsl_matrix *covariance = gsl_matrix_alloc(4, 4);
        gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(w), 0, covariance);
        benchmark::DoNotOptimize(covariance->data);
        gsl_matrix_free(covariance);
        return statut;
    }
};

Tcote GSL(int n)
{
    auto a = std::make_shared<AjustementGSL>(n);
    const int statut = a->ajuste();
    if (statut != GSL_SUCCESS || std::abs(gsl_vector_get(gsl_multifit_nlinear_position(a->w), 1) - vrai[1]) > 0.05)
        throw std::runtime_error("no convergence");
    const int iterations = int(gsl_multifit_nlinear_niter(a->w));
    iterationsParAjustement["GSL/" + std::to_string(n)] = iterations;
    return {[a] { a->ajuste(); }, {}, {{"iterations GSL", double(iterations)}}};
}

} // namespace

int main(int argc, char **argv)
{
    for (int n : {131072, 1000}) {
        const std::string k = Argument(n);
        Paire("Mesuriel" + k + " vs GSL" + k, [n] { return Mesuriel(n); }, [n] { return GSL(n); },
              "fit of " + std::to_string(n) + " rows / GSL", 2)
            .Unite(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nIterations of one fit, damped sine, same start\n");
    for (int n : {131072, 1000})
        std::printf("iterations of %d rows: ours %d, GSL %d\n", n,
                    iterationsParAjustement["Mesuriel/" + std::to_string(n)],
                    iterationsParAjustement["GSL/" + std::to_string(n)]);
    std::printf("\nOur fit / gsl_multifit_nlinear, damped sine, same start\n");
    LignesPaires();
    benchmark::Shutdown();
    return 0;
}
