#pragma once
// Differential-equation models (y' = f or y'' = f, alone or up to four coupled models
// first..last of Modeles) integrated by fourth-order Runge-Kutta on the current page:
// at the data rows of the fit interval for the fit, with the derivatives of the solution
// with respect to the parameters for its Jacobian, and on a fine regular grid for drawing.
// The right-hand sides are the models' trees evaluated on the quantities' current values.
#include "document/formules/compile.h"
#include "document/genres.h"
#include "numerics/maths.h"

#include <array>

// For model m (1..4) and parameter p (1..10): a differential-equation node whose
// OperandGlb is the right-hand side of the sensitivity equation of ∂y/∂p (its derivative,
// or that of ∂y'/∂p for second order), valeurGlb the initial value of ∂y/∂p and
// valeurInitDer that of ∂y'/∂p. The integration sets these two from the model: 1 for the
// parameter that is the initial value of y (of y'), else 0. A nil entry stands for a zero
// sensitivity.
using MatriceFonction = std::array<std::array<Pelement, MaxParametres + 1>, NbreIntervalles + 1>;
// ∂y/∂p at each row, for model m and parameter p.
using MatriceVecteur = std::array<std::array<TVecteur, MaxParametres + 1>, NbreIntervalles + 1>;
// One curve per model, indexed 1..4.
using CourbesModeles = std::array<TVecteur, NbreIntervalles + 1>;

// Where an integration at the data rows also writes the slope dy/dx of each model on the
// solution (the right-hand side for order 1, y' for order 2), for the x term of the χ²
// weights, and, with the sensitivities, the derivative of that slope with respect to each
// parameter (the right-hand side of the sensitivity equation for order 1, ∂y'/∂p for order
// 2). A nil column set is not written; the columns grow to the last row integrated.
struct TpentesEquaDiff
{
    CourbesModeles *pente = nullptr;
    MatriceVecteur *derivPente = nullptr;
};

// y at the rows Debut..Fin (of model first) into ValeurTheorique[m], one step per data
// interval, starting from the current value of each model's initial-value quantity.
void IntegreEquaDiff1(int first, int last, const TpentesEquaDiff &pentes = {});
void IntegreEquaDiff1Derivees(const MatriceFonction &derivees, MatriceVecteur &derivParam, int first,
                              int last, const TpentesEquaDiff &pentes = {});
// Second order: 1..10 sub-steps per data interval; y into ValeurTheorique[m] and y' into
// the smoothed column of y'. An interval of fewer than two rows raises EMesuriel.
void IntegreEquaDiff2(int first, int last, const TpentesEquaDiff &pentes = {});
void IntegreEquaDiff2Derivees(const MatriceFonction &derivees, MatriceVecteur &derivParam, int first,
                              int last, const TpentesEquaDiff &pentes = {});
// Curves on NmesMax regular steps between xmin and xmax (xmin lowered to the start row's
// abscissa x[i0]), integrated both ways from that row; every array gets NmesMax + 1
// entries. A start beyond xmax, or an empty range, gives curves of NaN.
void CourbeEquaDiff1(int page, int i0, TVecteur &xs, CourbesModeles &ys, int first, int last,
                     double xmin, double xmax);
void CourbeEquaDiff2(int page, int i0, TVecteur &xs, CourbesModeles &ys, CourbesModeles &yps,
                     int first, double xmin, double xmax, int last);
