#pragma once
// The tree evaluator: the value of an expression tree from the current values of the
// quantities, which the caller loads beforehand (a page's constants, then one row at a
// time). It runs for every row of every page at every recalculation, so a node costs one
// switch and no allocation. Math errors raise EMathError (or the numerics' own errors); the
// caller makes the value NaN and keeps the message.
#include "document/formules/compile.h"

#include <span>

struct Complexe;

// Value of a tree; a nil tree raises "Fonction non initialisée".
double Evalue(Pelement t);
// Values of several trees in one evaluation (a formula and its derivatives at one row): a
// subtree they share is computed once. valeurs holds at least as many values as arbres.
void EvalueEnsemble(std::span<const Pelement> arbres, std::span<double> valeurs);
// Complex value of a filter's transfer function (j, and the imaginary parts of quantities).
void EvalueComplexe(Pelement t, Complexe &z);
// Value of a column-wide function node (cached per page for the column statistics).
double EvalueGlb(Pelement t);
// Value of t; an error gives NaN and leaves its message in MessageErreurCalcul.
double EvalueOuNaN(Pelement t);

// Makes row i of the page last loaded current: every Variable's value and uncertainty, and
// the row index. The caller passes 0 <= i < NmesCourant.
void affecteLigne(int i);
// The same for row i of the spectrum (amplitudes, and the frequency quantity).
void affecteLigneFFT(int i);
// g evaluated at row i (affecteLigne then Evalue).
double ValeurLigne(Pelement g, int i);

// x brought into one turn about 0 (360 or 2π, by the document's angle unit), ties to even.
double ModuloTour(double x);
