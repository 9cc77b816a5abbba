#include "document/formules/compileIncert.h"

#include "document/formules/compileDerivee.h"
#include "document/formules/fonction.h"
#include "numerics/pile.h"

#include <algorithm>

namespace {

bool memeQuantite(const TderiveeIncert &a, const TderiveeIncert &b)
{
    return a.incertX->TypeElement == Incert && b.incertX->TypeElement == Incert
           && a.incertX->Pvar == b.incertX->Pvar;
}

// Puts R in the order of L: record i of R is the variable of record i of L (a zero
// derivative when v does not use it); the variables of v alone follow, and L gets them
// with a zero derivative.
void aligne(TlisteDerivees &L, TlisteDerivees &R)
{
    const size_t n = L.size();
    for (size_t i = 0; i < n; ++i) {
        auto trouve = std::find_if(R.begin() + static_cast<std::ptrdiff_t>(i), R.end(),
                                   [&](const TderiveeIncert &r) { return memeQuantite(L[i], r); });
        if (trouve != R.end())
            std::rotate(R.begin() + static_cast<std::ptrdiff_t>(i), trouve, trouve + 1);
        else
            R.insert(R.begin() + static_cast<std::ptrdiff_t>(i), {ElementZero, L[i].incertX});
    }
    for (size_t j = n; j < R.size(); ++j)
        L.push_back({ElementZero, R[j].incertX});
}

} // namespace

TlisteDerivees ListeDerivees(Pelement t)
{
    if (t == nullptr)
        return {};
    if (PileBasse()) [[unlikely]]
        return SurPileNeuve([t] { return ListeDerivees(t); });
    switch (t->TypeElement) {
    case Grandeur: return {{ElementUn, CreeIncert(t->Pvar)}};
    case GrandeurIndicee: return {{ElementUn, CreeIncertIndicee(t)}};
    case Operateur: {
        TlisteDerivees L = ListeDerivees(t->OperG);
        TlisteDerivees R = ListeDerivees(t->OperD);
        aligne(L, R);
        for (size_t i = 0; i < L.size(); ++i)
            L[i].deriveX = DeriveeOperation(t, L[i].deriveX, R[i].deriveX);
        return L;
    }
    case Fonction: {
        TlisteDerivees L = ListeDerivees(t->Operand);
        for (TderiveeIncert &r : L)
            r.deriveX = DeriveeComposee(t, r.deriveX);
        return L;
    }
    default:
        // Numbers, j, IF, PIECEWISE, column-wide functions, recurrence and uncertainty
        // nodes contribute no uncertainty.
        return {};
    }
}

void LibereDerivees(TlisteDerivees &liste)
{
    for (TderiveeIncert &r : liste)
        LibereElement(r.deriveX);
    liste.clear();
}

void CalculeIncertitude(const Tfonction &f, Pelement &u)
{
    LibereElement(u);
    if (f.calcul == nullptr || f.depend.none())
        return;
    TlisteDerivees liste = ListeDerivees(f.calcul);
    Pelement somme = ElementZero;
    for (TderiveeIncert &r : liste) {
        somme = CreeOperateurSimplifie(u'+', somme,
                                       CreeFonctionSimplifiee(CodeFonction::Carre,
                                                              CreeOperateurSimplifie(u'*', r.incertX, r.deriveX)));
        r.deriveX = nullptr;
    }
    u = CreeFonctionSimplifiee(CodeFonction::racine, somme);
}
