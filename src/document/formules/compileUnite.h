#pragma once
// Units of formulas, in two directions. Forward: the unit of an expression from the units
// of the quantities it reads. Backward: the units a tree's parameters must have for the tree
// to have a given unit (the models' parameters, modele/modeles.h). Neither raises: a conflict
// leaves the unit marked incorrect (Correct false).
#include "document/formules/compile.h"
#include "numerics/exceptions.h"
#include "numerics/uniteker.h"

// The unit calculator of formulas.
class TuniteCalc : public Tunite
{
public:
    // Self := the unit of F; nil F leaves Self unchanged.
    void CalcUnite(Pelement F);
    // Self := the unit of quantity G (text, power of ten, exponents, parts and flags).
    void CalcGrandeur(const Tunite &G);

private:
    // The steps below raise the unit error; CalcUnite catches it once for the whole tree.
    void calcule(Pelement F);
    void CalcOperateur(Pelement F);
    void CalcPuissance(Pelement F);
    void CalcFonction(Pelement F);
    void CalcFonctionGlb(Pelement F);
    void CalcIf(Pelement F);
    // After an operation that made a new unit: no typed text, nothing imposed.
    void devientCalculee();
};

// Gives the parameters met in t the units that make t have unit U.
void PropageUnite(Pelement t, const Tunite &U);

// Unit of a tree into u; false for no tree.
bool UniteArbre(Pelement t, Tunite &u);

// Runs a unit operation that may raise; a unit error leaves u marked incorrect.
template <class Operation>
void sansErreur(Tunite &u, Operation operation)
{
    try {
        operation();
    } catch (const EUniteError &) {
        u.Correct = false;
    }
}
