// Monte Carlo uncertainties of a straight line fitted on a 200-row page with given y
// uncertainties: our 1,024 draws (each a page recalculation and a complete fit) against
// 1,024 runs of GSL's gsl_multifit_nlinear (trust region, analytic Jacobian, covariance) on
// the same rows. Prints the time ratio ours / GSL.
#include "modelling/monteCarlo.h"
#include "pageModele.h"
#include "paires.h"

#include <benchmark/benchmark.h>
#include <gsl/gsl_blas.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Sigma is both the spread of the noise added to y and the uncertainty the page gives every y, so
// the draws and the GSL weights agree.
constexpr int Lignes = 200;
constexpr int Tirages = 1024;
constexpr double Sigma = 0.1;

struct Donnees
{
    std::vector<double> t, y;
};

const Donnees &donnees()
{
    // Built once on first call, seed 1: t runs 0, 0.05, … 9.95 and y = 2t + 1 plus Gaussian noise,
    // the same rows for both sides.
    static Donnees d = [] {
        Donnees r;
        std::mt19937 gen(1);
        std::normal_distribution<double> bruit(0, Sigma);
        for (int i = 0; i < Lignes; ++i) {
            r.t.push_back(0.05 * i);
            r.y.push_back(2 * r.t.back() + 1 + bruit(gen));
        }
        return r;
    }();
    return d;
}

// The page of the straight line and its compiled model, for the length of a measurement.
struct Droite
{
    // The constructor of TpageModele starts a new document, so a Droite holds the document for as
    // long as it lives.
    TpageModele page{donnees().t, donnees().y, QStringLiteral("y=a*t+b"), Sigma};
    std::mt19937_64 alea{5489u};
    // ValeurParam[1] and [2] start at 1, the start the GSL side gives its two parameters on every
    // fit.
    Droite() { page.page().ValeurParam[1] = page.page().ValeurParam[2] = 1; }
    TresultatMonteCarlo Tire() { return TirageMonteCarlo(page.moteur, page.page(), Tirages, alea); }
};

// The shared_ptr keeps the page and its engine alive in every copy of the call the std::function
// makes.
Tcote MonteCarlo()
{
    auto droite = std::make_shared<Droite>();
    const TresultatMonteCarlo r = droite->Tire();
    // Slope deviation of a weighted straight line, Sigma / sqrt(Σ(t − mean)²) with Σ =
    // h²·n(n²−1)/12: 200·39999/12·0.0025 ≈ 1666.6, sqrt ≈ 40.8, so about 0.00245.
    const double attendu = Sigma / std::sqrt(Lignes * (Lignes * Lignes - 1) / 12.0 * 0.05 * 0.05);
    // Checked once before timing; the exception reaches Tpaire::Mesure, which skips the pair with
    // this message.
    if (r.echecs > 0 || std::abs(r.ecart[1] - attendu) > 0.15 * attendu)
        throw std::runtime_error("wrong deviation");
    return {[droite] { benchmark::DoNotOptimize(droite->Tire()); }};
}

// --- GSL: the same straight line, fitted once per draw.
int residus(const gsl_vector *x, void *donnees, gsl_vector *f)
{
    // Residuals divided by Sigma, so the covariance GSL returns is in the units of t and y; params
    // points at DroiteGSL::d.
    const Donnees &d = *static_cast<const Donnees *>(donnees);
    const double a = gsl_vector_get(x, 0), b = gsl_vector_get(x, 1);
    for (std::size_t i = 0; i < d.t.size(); ++i)
        gsl_vector_set(f, i, (a * d.t[i] + b - d.y[i]) / Sigma);
    return GSL_SUCCESS;
}

// The model is linear, so the Jacobian does not depend on x.
int jacobien(const gsl_vector *, void *donnees, gsl_matrix *J)
{
    const Donnees &d = *static_cast<const Donnees *>(donnees);
    for (std::size_t i = 0; i < d.t.size(); ++i) {
        gsl_matrix_set(J, i, 0, d.t[i] / Sigma);
        gsl_matrix_set(J, i, 1, 1 / Sigma);
    }
    return GSL_SUCCESS;
}

// GSL's workspace for the straight line.
struct DroiteGSL
{
    // A copy of the rows owned by the workspace: fdf.params points at this member, which is why
    // copying is deleted.
    Donnees d = donnees();
    gsl_multifit_nlinear_parameters parametres = gsl_multifit_nlinear_default_parameters();
    gsl_multifit_nlinear_workspace *w =
        gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parametres, std::size_t(Lignes), 2);
    gsl_multifit_nlinear_fdf fdf{};
    gsl_vector *x = gsl_vector_alloc(2);
    gsl_matrix *covariance = gsl_matrix_alloc(2, 2);
    DroiteGSL()
    {
        fdf.f = residus;
        fdf.df = jacobien;
        fdf.n = std::size_t(Lignes);
        fdf.p = 2;
        fdf.params = &d;
    }
    ~DroiteGSL()
    {
        gsl_matrix_free(covariance);
        gsl_vector_free(x);
        gsl_multifit_nlinear_free(w);
    }
    DroiteGSL(const DroiteGSL &) = delete;
    DroiteGSL &operator=(const DroiteGSL &) = delete;
};

Tcote GSL()
{
    auto g = std::make_shared<DroiteGSL>();
    return {[g] {
        int info = 0;
        for (int k = 0; k < Tirages; ++k) {
            // Restarting from (1, 1) makes each of the 1,024 fits the same work on the same rows.
            gsl_vector_set(g->x, 0, 1);
            gsl_vector_set(g->x, 1, 1);
            gsl_multifit_nlinear_init(g->x, &g->fdf, g->w);
            // At most 100 iterations, step and gradient tolerances 1e-8, no cost tolerance and no
            // callback; info receives the stopping reason.
            gsl_multifit_nlinear_driver(100, 1e-8, 1e-8, 0, nullptr, nullptr, &info, g->w);
            // Covariance from the Jacobian at the solution, epsrel 0.
            gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(g->w), 0, g->covariance);
            benchmark::DoNotOptimize(g->covariance->data);
        }
    }};
}

} // namespace

int main(int argc, char **argv)
{
    Paire("MonteCarlo vs GSL", MonteCarlo, GSL, "Monte Carlo of 1024 draws / 1024 GSL fits").Unite(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nMonte Carlo of %d draws on %d rows / %d GSL fits of the same rows\n", Tirages, Lignes, Tirages);
    LignesPaires();
    benchmark::Shutdown();
    return 0;
}
