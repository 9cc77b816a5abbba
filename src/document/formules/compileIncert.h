#pragma once
// Uncertainty propagation: a computed quantity y = f(x1, x2, ...) gets the standard
// uncertainty u(y) = SQRT(Σ SQR(u(xi)·∂f/∂xi)) as a tree, built once after compilation and
// evaluated with the values.
#include "document/formules/compile.h"

#include <vector>

class Tfonction;

// The partial derivative of a tree with respect to one variable, with the uncertainty node
// of that variable (u(X) for a quantity, u(X[index]) for an indexed reference).
struct TderiveeIncert {
    Pelement deriveX = nullptr; // owned by the record's holder
    Pelement incertX = nullptr; // shared, never freed
};
using TlisteDerivees = std::vector<TderiveeIncert>;

// One record per distinct quantity; each indexed reference has a record of its own. The
// caller frees the derivatives (LibereDerivees).
TlisteDerivees ListeDerivees(Pelement t);
void LibereDerivees(TlisteDerivees &liste);

// u := the uncertainty tree of f, the old u freed; nil when f has no tree or depends on
// nothing.
void CalculeIncertitude(const Tfonction &f, Pelement &u);
