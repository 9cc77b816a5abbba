#pragma once
// Symbolic differentiation of expression trees. The derivative is a new tree, simplified
// as it is built, so that every term without the variable collapses to the shared zero.
// Fits (derivatives with respect to the parameters), SOLVE (with respect to the solved
// quantity) and the sensitivity equations of differential models use it.
#include "document/formules/compile.h"
#include "document/genres.h"

class Tfonction;
class Tgrandeur;

// A new tree for dt/dx, x being the quantity object itself. The caller owns it.
Pelement DeriveeElement(Pelement t, Tgrandeur *x);
// d := df/dx (nil when f has no tree), the old d freed; s := the codes d uses.
void DeriveeFonction(const Tfonction &f, Tgrandeur *x, Pelement &d, TsetGrandeur &s);
// Sensitivity equations of parameter i: e, the derivative of the right-hand side with
// respect to the parameter, becomes EquaDiff1(dfdy·ParametresDiff1[i] + e) for y' = f,
// or EquaDiff2(dfdy·ParametresDiff1[i] + dfdyp·ParametresDiff2[i] + e) for y'' = f.
void DeriveeParamEquaDiff1(Pelement dfdy, Pelement &e, int i);
void DeriveeParamEquaDiff2(Pelement dfdy, Pelement dfdyp, Pelement &e, int i);
// Implicit model F = 0: e (dF/dp) becomes dy/dp = -(dF/dp)/(dF/dy).
void DeriveeParamEquation(Pelement dFdy, Pelement &e);

// Chain rules shared with uncertainty propagation. Both take ownership of the derivatives
// given and read the operands of t, which they share.
// Derivative of the function node t whose argument has derivative du.
Pelement DeriveeComposee(Pelement t, Pelement du);
// Derivative of the operator node t whose operands have derivatives du and dv.
Pelement DeriveeOperation(Pelement t, Pelement du, Pelement dv);
