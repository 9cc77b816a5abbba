// The normal equations of a fit step: Cholesky factorisation, inverse, standard deviations,
// 95 % uncertainties and step of each parameter.
#include "modelling/modeleNum.h"

#include "modelling/cholesky.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "numerics/fmath.h"

#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

using Matrice = MatriceNormale;
constexpr int N_ = TailleNormale;

} // namespace

// e is the decimal exponent, and two digits are kept from it. For 0.0347, e=−2, so the factor is
// 1000 and trunc(34.7)=34 gives 0.034. For 347, e=2, so the factor is 10 and 34 gives 340.
double TronqueDeuxChiffres(double u)
{
    if (!(u > 0) || !std::isfinite(u))
        return u;
    const int e = int(std::floor(std::log10(u)));
    // A relative 1e-9 first, so that 1.2 (11.999… tenths in binary) keeps its 12.
    if (e - 1 < 0) {
        const double puissance = std::pow(10.0, 1 - e);
        return std::trunc(u * puissance * (1 + 1e-9)) / puissance;
    }
    const double puissance = std::pow(10.0, e - 1);
    return std::trunc(u / puissance * (1 + 1e-9)) * puissance;
}

// The lower triangle of A is copied into a symmetric matrix and factorised. Its inverse V is then
// built column by column. Deviations come from V's diagonal, and the step is −V·B.
void TmodeleNum::ResoutSysteme(bool avecPas)
{
    // Outside a fit, and with no fit since construction, the solve covers every model.
    if (!enCours && courant.modeles.empty())
        courant = tousModeles(true);
    Tpage &p = *pages[pageCourante];
    const int N = int(courant.parametres.size());
    Matrice M{}, R{}, V{};
    for (int a = 0; a < N; ++a)
        for (int b = 0; b <= a; ++b)
            M[a][b] = M[b][a] = A[a][b];
    std::array<bool, N_> retire{};
    FactoriseCholesky(M, R, N, retire, PivotDependant);
    for (int j = 0; j < N; ++j)
        ColonneInverse(R, N, j, V);
    for (int a = 0; a < N; ++a) {
        const int j = courant.parametres[a];
        // Every model using the parameter lends it its degrees of freedom and deviation.
        double n = 0, numerateur = 0, denominateur = 0;
        for (int k : courant.modeles) {
            const Tmodele &m = *Modeles[k];
            if (!m.depend.test(100 + j))
                continue;
            const double c = courant.mono ? 1 : C[k];
            n += m.NbrePointsModele;
            numerateur += (m.sigmaY * c) * (m.sigmaY * c) * m.NbrePointsModele;
            denominateur += m.NbrePointsModele * c;
        }
        // s is the points-weighted mean square of the using models' sigmaY. For two models of 10
        // points with sigmaY 0.2 and 0.4 and c=1, that is sqrt(2.0/20)=0.316. With χ² the weights
        // already hold the uncertainties, so s is 1.
        const double s = p.chi2Actif ? 1 : std::sqrt(numerateur / denominateur);
        double ecart = std::sqrt(V[a][a]) * s;
        // For a parameter p fitted through q=1/p, dp=dq/q², so the deviation of q is divided by
        // q².
        if (ParamInverse[j]) {
            const double q = 1 / p.ValeurParam[j];
            ecart /= q * q;
        }
        double pas = 0;
        for (int b = 0; b < N; ++b)
            pas -= V[b][a] * B[b];
        // The deviation of the solved variable is kept before the conversion, for the convergence
        // tests.
        ecartPas[a] = std::sqrt(V[a][a]) * s;
        // An undetermined parameter gets NaN results and a zero step, so the other parameters can
        // still move.
        indetermine[a] = retire[a] || !std::isfinite(ecart) || !std::isfinite(pas) || n < 1;
        if (indetermine[a]) {
            erreurParam = true;
            p.EcartTypeParam[j] = p.incertParam[j] = NaN;
            pas = 0;
        } else {
            const double t = CoeffStudent95(int(n));
            p.EcartTypeParam[j] = ecart;
            p.StudentParam[j] = t;
            p.incertParam[j] = TronqueDeuxChiffres(ecart * t);
        }
        if (avecPas)
            d[a] = pas;
    }
}

// The diagonal is scaled by 1+λ. Any step component that the solve leaves non-finite is set to 0.
void TmodeleNum::PasAmorti(double lambda)
{
    const int N = int(courant.parametres.size());
    Matrice M{}, R{};
    std::array<double, N_> moinsB{};
    for (int a = 0; a < N; ++a) {
        for (int b = 0; b < a; ++b)
            M[a][b] = M[b][a] = A[a][b];
        M[a][a] = A[a][a] * (1 + lambda);
        moinsB[a] = -B[a];
    }
    std::array<bool, N_> retire{};
    FactoriseCholesky(M, R, N, retire, PivotDependant);
    const auto x = ResoutCholesky(R, N, moinsB);
    for (int a = 0; a < N; ++a)
        d[a] = std::isfinite(x[a]) ? x[a] : 0;
}
