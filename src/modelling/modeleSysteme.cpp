// The normal equations of a fit step: Cholesky factorisation, inverse, standard deviations,
// 95 % uncertainties and step of each parameter.
#include "modelling/modeleNum.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "numerics/fmath.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int N_ = MaxParametres + 1;
using Matrice = std::array<std::array<double, N_>, N_>;

// A = RᵀR row by row. A pivot that fails (not positive, or any non-finite value in its row)
// removes that parameter: its row and column of A and R become 0, retire[j] true. So does a
// pivot that keeps no more than rounding of A_jj: the parameter's column is then, to double
// precision, a combination of the columns before it.
void FactoriseCholesky(Matrice &A, Matrice &R, int N, std::array<bool, N_> &retire)
{
    for (int j = 0; j < N; ++j) {
        R[j].fill(0);
        double s = A[j][j];
        for (int k = 0; k < j; ++k)
            s -= R[k][j] * R[k][j];
        bool ok = s > PivotDependant * A[j][j] && std::isfinite(s);
        if (ok) {
            R[j][j] = std::sqrt(s);
            for (int i = j + 1; i < N && ok; ++i) {
                double t = A[i][j];
                for (int k = 0; k < j; ++k)
                    t -= R[k][j] * R[k][i];
                R[j][i] = t / R[j][j];
                ok = std::isfinite(R[j][i]);
            }
        }
        retire[j] = !ok;
        if (ok)
            continue;
        for (int k = 0; k < N; ++k) {
            A[j][k] = A[k][j] = 0;
            R[j][k] = R[k][j] = 0;
        }
    }
}

// The solution of RᵀR·x = c; a removed pivot gives 0 for its component both ways.
std::array<double, N_> Resout(const Matrice &R, int N, const std::array<double, N_> &c)
{
    std::array<double, N_> z{}, x{};
    for (int i = 0; i < N; ++i) {
        double t = c[i];
        for (int k = 0; k < i; ++k)
            t -= R[k][i] * z[k];
        z[i] = R[i][i] != 0 ? t / R[i][i] : 0;
    }
    for (int i = N - 1; i >= 0; --i) {
        double t = z[i];
        for (int k = i + 1; k < N; ++k)
            t -= R[i][k] * x[k];
        x[i] = R[i][i] != 0 ? t / R[i][i] : 0;
    }
    return x;
}

// Column j of A⁻¹: RᵀRx = e_j.
void ColonneInverse(const Matrice &R, int N, int j, Matrice &V)
{
    std::array<double, N_> e{};
    e[j] = 1;
    const auto x = Resout(R, N, e);
    for (int i = 0; i < N; ++i)
        V[i][j] = x[i];
}

} // namespace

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

void TmodeleNum::ResoutSysteme(bool avecPas)
{
    if (!enCours && courant.modeles.empty())
        courant = tousModeles(true);
    Tpage &p = *pages[pageCourante];
    const int N = int(courant.parametres.size());
    Matrice M{}, R{}, V{};
    for (int a = 0; a < N; ++a)
        for (int b = 0; b <= a; ++b)
            M[a][b] = M[b][a] = A[a][b];
    std::array<bool, N_> retire{};
    FactoriseCholesky(M, R, N, retire);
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
        const double s = p.chi2Actif ? 1 : std::sqrt(numerateur / denominateur);
        double ecart = std::sqrt(V[a][a]) * s;
        if (ParamInverse[j]) {
            const double q = 1 / p.ValeurParam[j];
            ecart /= q * q;
        }
        double pas = 0;
        for (int b = 0; b < N; ++b)
            pas -= V[b][a] * B[b];
        ecartPas[a] = std::sqrt(V[a][a]) * s;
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
    FactoriseCholesky(M, R, N, retire);
    const auto x = Resout(R, N, moinsB);
    for (int a = 0; a < N; ++a)
        d[a] = std::isfinite(x[a]) ? x[a] : 0;
}
