// Differential models in the fit: integrated row by row with their sensitivities, one model
// alone or models 1.. together as one system.
#include "modelling/modeleNum.h"

#include "document/calculs/systdiff.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <cmath>

void TmodeleNum::integre(int k1, int k2, bool derivees)
{
    Tpage &p = *pages[pageCourante];
    for (int k = k1 + 1; k <= k2; ++k) {
        p.Debut[k] = p.Debut[k1];
        p.Fin[k] = p.Fin[k1];
    }
    // With the χ², the x term of the weights takes dy/dx on the integrated solution, as an
    // explicit model takes its derivative: the same law weighs its points alike whichever
    // form it is written in. The integrator gives that slope and how it moves with the
    // parameters, for the χ²'s own slope in the normal equations; not wanted when the
    // abscissa has no uncertainty at all.
    const int capacite = p.NmesMax + 1;
    const bool avecPente = p.chi2Actif && p.IncertVar[0].enMemoire();
    TpentesEquaDiff pentes;
    for (int k = k1; k <= k2; ++k) {
        ValeurDeriveeX[k].assign(capacite, 0);
        if (avecPente && derivees)
            for (int j : courant.parametres)
                derivPente[k][j].assign(capacite, 0);
    }
    if (avecPente) {
        pentes.pente = &ValeurDeriveeX;
        if (derivees)
            pentes.derivPente = &derivPente;
    }
    const bool second = Modeles[k1]->genreC == g_diff2;
    if (derivees) {
        if (second)
            IntegreEquaDiff2Derivees(derf, derivParam, k1, k2, pentes);
        else
            IntegreEquaDiff1Derivees(derf, derivParam, k1, k2, pentes);
    } else if (second) {
        IntegreEquaDiff2(k1, k2, pentes);
    } else {
        IntegreEquaDiff1(k1, k2, pentes);
    }
    verifieValeurs(k1, k2, derivees);
}

// The integrator leaves NaN where the right-hand side failed: at a fitted row, that is the
// evaluation error of the fit.
void TmodeleNum::verifieValeurs(int k1, int k2, bool derivees) const
{
    const Tpage &p = *pages[pageCourante];
    for (int k = k1; k <= k2; ++k) {
        const Tmodele &m = *Modeles[k];
        const TVecteur &y = *p.ValeurVar[m.indexY];
        const TVecteur &theorique = p.Theorique(k);
        for (int i = p.Debut[k]; i <= p.Fin[k]; ++i) {
            if (std::isnan(y[i]) || !p.getPointActif(i))
                continue;
            bool ok = std::isfinite(theorique[i]);
            if (derivees)
                for (int j : courant.parametres)
                    ok = ok && int(derivParam[k][j].size()) > i && std::isfinite(derivParam[k][j][i]);
            if (!ok)
                throw EMathError(MessageErreurCalcul.isEmpty() ? constmes::erCalcul : MessageErreurCalcul);
        }
    }
}
