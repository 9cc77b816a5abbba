#include "document/calculs/systdiff.h"

#include "document/formules/evalue.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/rungekutta.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include "numerics/nan.h"

namespace {

// The Variables other than the abscissa that the models of the range read; rebuilt at
// the start of each integration.
std::array<CodeGrandeur, MaxGrandeurs> VariablesUtilisees{};
int NbreVariablesUtilisees = 0;

// One integration of models first..last of order 1 or 2 on a page: the state is
// y (and y') of each model, then the sensitivities s (and s') of each model and parameter.
class TsystemeModeles
{
public:
    TsystemeModeles(const Tpage &page, int first, int last, int ordre, const MatriceFonction *derivees)
        : page(page), premier(first), nModeles(last - first + 1), ordre(ordre), derivees(derivees),
          nParam(derivees != nullptr ? std::clamp(NbreParam, 0, MaxParametres) : 0),
          rk(taille())
    {
        construitListe();
    }

    int taille() const { return nModeles * ordre * (1 + nParam); }
    // Index of y (derivee 0) or y' (1) of model m, and of s or s' of parameter p.
    int indexY(int m, int derivee) const { return (m - premier) * ordre + derivee; }
    int indexS(int m, int p, int derivee) const
    {
        return nModeles * ordre + ((m - premier) * nParam + (p - 1)) * ordre + derivee;
    }

    // Initial state from the current values of the initial-value quantities and the
    // initial values the sensitivity nodes carry.
    void etatInitial(std::span<double> v) const
    {
        for (int m = premier; m < premier + nModeles; ++m) {
            const Pelement c = Modeles[m]->calcul;
            v[indexY(m, 0)] = c != nullptr && c->varx != nullptr ? c->varx->valCourante : NaN;
            if (ordre == 2)
                v[indexY(m, 1)] = c != nullptr && c->vary != nullptr ? c->vary->valCourante : NaN;
            for (int p = 1; p <= nParam; ++p) {
                const Pelement d = (*derivees)[m][p];
                v[indexS(m, p, 0)] = d != nullptr ? d->valeurGlb : 0;
                if (ordre == 2)
                    v[indexS(m, p, 1)] = d != nullptr ? d->valeurInitDer : 0;
            }
        }
    }

    // The slopes of the state v at abscissa x: y' (y'') of each model and s' (s'') of
    // each sensitivity into k.
    void pentesEtat(double x, std::span<const double> v, std::span<double> k) { pentes(x, v, k); }

    void pas(double x, double H, std::span<double> v)
    {
        rk.Pas(x, H, v, [this](double xs, std::span<const double> e, std::span<double> k) {
            pentes(xs, e, k);
        });
    }

    const Tpage &page;
    const int premier;
    const int nModeles;
    const int ordre;

private:
    void construitListe()
    {
        NbreVariablesUtilisees = 0;
        for (CodeGrandeur c = 1; c < NbreGrandeurs; ++c) {
            if (grandeurs[c]->genreG != Variable)
                continue;
            for (int m = premier; m < premier + nModeles; ++m)
                if (Modeles[m]->depend.test(c)) {
                    VariablesUtilisees[NbreVariablesUtilisees++] = c;
                    break;
                }
        }
    }

    // The abscissa takes the exact stage value; the other Variables the value of the row
    // nearest to it, assuming regular rows. A constant or missing abscissa column gives
    // row 0 rather than a NaN converted to an integer.
    void chercheVariables(double x) const
    {
        grandeurs[0]->valCourante = x;
        if (NbreVariablesUtilisees == 0 || page.nmes() == 0 || !page.ValeurVar[0])
            return;
        const TVecteur &abscisse = *page.ValeurVar[0];
        const int n = page.nmes();
        const double x0 = abscisse[0];
        double q = (x - x0) * (n - 1) / (abscisse[n - 1] - x0);
        q = std::isnan(q) ? 0 : std::clamp(q, 0.0, double(n - 1));
        const int r = int(std::nearbyint(q));
        for (int j = 0; j < NbreVariablesUtilisees; ++j) {
            const CodeGrandeur c = VariablesUtilisees[j];
            if (page.ValeurVar[c])
                grandeurs[c]->valCourante = (*page.ValeurVar[c])[r];
        }
    }

    void pentes(double x, std::span<const double> e, std::span<double> k)
    {
        chercheVariables(x);
        for (int m = premier; m < premier + nModeles; ++m) {
            const Tmodele &modele = *Modeles[m];
            if (modele.addrY != nullptr)
                modele.addrY->valCourante = e[indexY(m, 0)];
            if (ordre == 2 && modele.addrYp != nullptr)
                modele.addrYp->valCourante = e[indexY(m, 1)];
        }
        for (int m = premier; m < premier + nModeles; ++m) {
            // The sensitivity quantities are shared by the models: each model's equations
            // read its own sensitivities.
            for (int p = 1; p <= nParam; ++p) {
                if (ParametresDiff1[p] != nullptr)
                    ParametresDiff1[p]->valCourante = e[indexS(m, p, 0)];
                if (ordre == 2 && ParametresDiff2[p] != nullptr)
                    ParametresDiff2[p]->valCourante = e[indexS(m, p, 1)];
            }
            const Pelement c = Modeles[m]->calcul;
            const double f = c != nullptr ? EvalueOuNaN(c->OperandGlb) : NaN;
            if (ordre == 1) {
                k[indexY(m, 0)] = f;
            } else {
                k[indexY(m, 0)] = e[indexY(m, 1)];
                k[indexY(m, 1)] = f;
            }
            for (int p = 1; p <= nParam; ++p) {
                const Pelement d = (*derivees)[m][p];
                const double g = d != nullptr ? EvalueOuNaN(d->OperandGlb) : 0;
                if (ordre == 1) {
                    k[indexS(m, p, 0)] = g;
                } else {
                    k[indexS(m, p, 0)] = e[indexS(m, p, 1)];
                    k[indexS(m, p, 1)] = g;
                }
            }
        }
    }

    const MatriceFonction *derivees;
    const int nParam;
    TrungeKutta4 rk;
};

void prepareColonne(TVecteur &v, int taille)
{
    if (int(v.size()) < taille)
        v.resize(taille, NaN);
}

// Writes the state of data row r into the results.
void ecritLigne(const TsystemeModeles &S, std::span<const double> v, int r, MatriceVecteur *derivParam,
                int nParam)
{
    const Tpage &page = S.page;
    for (int m = S.premier; m < S.premier + S.nModeles; ++m) {
        page.Theorique(m)[r] = v[S.indexY(m, 0)];
        if (S.ordre == 2) {
            const CodeGrandeur yp = Modeles[m]->indexYp;
            if (yp < NbreGrandeurs && page.ValeurLisse[yp])
                (*page.ValeurLisse[yp])[r] = v[S.indexY(m, 1)];
        }
        if (derivParam != nullptr)
            for (int p = 1; p <= nParam; ++p)
                (*derivParam)[m][p][r] = v[S.indexS(m, p, 0)];
    }
}

// The slope dy/dx of each model at data row r of abscissa x, and its derivatives with
// respect to the parameters: for order 2, y' and s' are in the state v; for order 1 they
// are the right-hand sides, evaluated into k.
void ecritPentes(TsystemeModeles &S, std::span<const double> v, double x, int r, const TpentesEquaDiff &sorties,
                 int nParam, std::vector<double> &k)
{
    if (sorties.pente == nullptr && sorties.derivPente == nullptr)
        return;
    std::span<const double> d = v;
    if (S.ordre == 1) {
        S.pentesEtat(x, v, k);
        d = k;
    }
    const int i = S.ordre - 1;
    for (int m = S.premier; m < S.premier + S.nModeles; ++m) {
        if (sorties.pente != nullptr)
            (*sorties.pente)[m][r] = d[S.indexY(m, i)];
        if (sorties.derivPente != nullptr)
            for (int p = 1; p <= nParam; ++p)
                (*sorties.derivPente)[m][p][r] = d[S.indexS(m, p, i)];
    }
}

// ∂y/∂p starts at 1 when p is the initial value of y itself (a fitted origin), else at 0;
// ∂y'/∂p likewise with the initial value of y'. The nodes carry these values.
void valeursInitialesSensibilites(const MatriceFonction &derivees, int first, int last, int nParam)
{
    for (int m = first; m <= last; ++m) {
        const Pelement c = Modeles[m]->calcul;
        for (int p = 1; p <= nParam; ++p) {
            const Pelement d = derivees[m][p];
            if (d == nullptr)
                continue;
            const Tgrandeur *parametre = Parametres[p];
            d->valeurGlb = c != nullptr && parametre != nullptr && c->varx == parametre ? 1 : 0;
            d->valeurInitDer = c != nullptr && parametre != nullptr && c->vary == parametre ? 1 : 0;
        }
    }
}

bool rangeValide(int first, int last)
{
    if (first < 1 || last > NbreIntervalles || first > last)
        return false;
    if (PageCourante() == nullptr || NbreGrandeurs == 0)
        return false;
    for (int m = first; m <= last; ++m)
        if (Modeles[m] == nullptr)
            return false;
    return pages[pageCourante]->ValeurVar[0] != nullptr;
}

// The rows of the fit interval, one RK4 step per data interval (order 1) or u sub-steps
// (order 2).
void integreLignes(int first, int last, int ordre, const MatriceFonction *derivees,
                   MatriceVecteur *derivParam, const TpentesEquaDiff &sorties)
{
    if (!rangeValide(first, last))
        return;
    Tpage &page = *pages[pageCourante];
    const int debut = page.Debut[first];
    const int fin = std::min(page.Fin[first], page.nmes() - 1);
    if (ordre == 2 && fin - debut < 1)
        throw EMesuriel(constmes::erEquaDiffIntervalle);
    if (debut < 0 || fin < debut)
        return;
    // Second-order y' goes to a smoothed column of its own, never over the y' data.
    if (ordre == 2)
        for (int m = first; m <= last; ++m)
            if (const CodeGrandeur yp = Modeles[m]->indexYp; yp < NbreGrandeurs && page.ValeurVar[yp])
                page.GenereLisseP(yp);
    const int nParam = derivees != nullptr ? std::clamp(NbreParam, 0, MaxParametres) : 0;
    if (derivees != nullptr)
        valeursInitialesSensibilites(*derivees, first, last, nParam);
    TsystemeModeles S(page, first, last, ordre, derivees);
    if (derivParam != nullptr)
        for (int m = first; m <= last; ++m)
            for (int p = 1; p <= nParam; ++p)
                prepareColonne((*derivParam)[m][p], fin + 1);
    for (int m = first; m <= last; ++m) {
        if (sorties.pente != nullptr)
            prepareColonne((*sorties.pente)[m], fin + 1);
        if (sorties.derivPente != nullptr)
            for (int p = 1; p <= nParam; ++p)
                prepareColonne((*sorties.derivPente)[m][p], fin + 1);
    }
    const TVecteur &x = *page.ValeurVar[0];
    std::vector<double> v(S.taille()), k(S.taille());
    affecteLigne(debut);
    S.etatInitial(v);
    ecritLigne(S, v, debut, derivParam, nParam);
    ecritPentes(S, v, x[debut], debut, sorties, nParam, k);
    const int u = ordre == 1 ? 1 : std::clamp(page.NmesMax / (fin - debut), 1, 10);
    for (int r = debut; r < fin; ++r) {
        affecteLigne(r);
        const double H = (x[r + 1] - x[r]) / u;
        for (int j = 0; j < u; ++j)
            S.pas(x[r] + j * H, H, v);
        ecritLigne(S, v, r + 1, derivParam, nParam);
        ecritPentes(S, v, x[r + 1], r + 1, sorties, nParam, k);
    }
}

// Regular grid of NmesMax points through x[i0], integrated forwards and backwards.
void integreCourbe(int page, int i0, int ligneCourante, TVecteur &xs, CourbesModeles &ys,
                   CourbesModeles *yps, int first, int last, double xmin, double xmax, int ordre)
{
    const int n = page >= 1 && page <= NbrePages ? pages[page]->NmesMax : 0;
    xs.assign(n + 1, NaN);
    for (int m = 1; m <= NbreIntervalles; ++m) {
        ys[m].assign(n + 1, NaN);
        if (yps != nullptr)
            (*yps)[m].assign(n + 1, NaN);
    }
    if (n == 0 || first < 1 || last > NbreIntervalles || first > last)
        return;
    const Tpage &p = *pages[page];
    if (!p.ValeurVar[0] || i0 < 0 || i0 >= p.nmes() || ligneCourante < 0 || ligneCourante >= p.nmes())
        return;
    for (int m = first; m <= last; ++m)
        if (Modeles[m] == nullptr)
            return;
    const double x0 = (*p.ValeurVar[0])[i0];
    if (xmin > x0)
        xmin = x0;
    const double delta = (xmax - xmin) / n;
    const double position = (x0 - xmin) / delta;
    if (!(delta > 0) || !(position <= n - 1)) // NaN, an empty range or a start beyond xmax
        return;
    const int debut = int(std::nearbyint(position));
    for (int i = 0; i < n; ++i)
        xs[i] = x0 + (i - debut) * delta;
    TsystemeModeles S(p, first, last, ordre, nullptr);
    std::vector<double> v0(S.taille());
    affecteLigne(ligneCourante);
    S.etatInitial(v0);
    const auto ecrit = [&](std::span<const double> v, int i) {
        for (int m = first; m <= last; ++m) {
            ys[m][i] = v[S.indexY(m, 0)];
            if (yps != nullptr)
                (*yps)[m][i] = v[S.indexY(m, 1)];
        }
    };
    ecrit(v0, debut);
    std::vector<double> v = v0;
    for (int i = debut; i < n - 1; ++i) {
        S.pas(xs[i], delta, v);
        ecrit(v, i + 1);
    }
    v = v0;
    for (int i = debut; i > 0; --i) {
        S.pas(xs[i], -delta, v);
        ecrit(v, i - 1);
    }
}

} // namespace

void IntegreEquaDiff1(int first, int last, const TpentesEquaDiff &pentes)
{
    integreLignes(first, last, 1, nullptr, nullptr, pentes);
}

void IntegreEquaDiff1Derivees(const MatriceFonction &derivees, MatriceVecteur &derivParam, int first,
                              int last, const TpentesEquaDiff &pentes)
{
    integreLignes(first, last, 1, &derivees, &derivParam, pentes);
}

void IntegreEquaDiff2(int first, int last, const TpentesEquaDiff &pentes)
{
    integreLignes(first, last, 2, nullptr, nullptr, pentes);
}

void IntegreEquaDiff2Derivees(const MatriceFonction &derivees, MatriceVecteur &derivParam, int first,
                              int last, const TpentesEquaDiff &pentes)
{
    integreLignes(first, last, 2, &derivees, &derivParam, pentes);
}

void CourbeEquaDiff1(int page, int i0, TVecteur &xs, CourbesModeles &ys, int first, int last,
                     double xmin, double xmax)
{
    const int ligne = page >= 1 && page <= NbrePages && first >= 1 && first <= NbreIntervalles
                          ? pages[page]->Debut[first]
                          : -1;
    integreCourbe(page, i0, ligne, xs, ys, nullptr, first, last, xmin, xmax, 1);
}

void CourbeEquaDiff2(int page, int i0, TVecteur &xs, CourbesModeles &ys, CourbesModeles &yps,
                     int first, double xmin, double xmax, int last)
{
    integreCourbe(page, i0, i0, xs, ys, &yps, first, last, xmin, xmax, 2);
}
