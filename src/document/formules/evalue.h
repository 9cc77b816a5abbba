#pragma once
// The tree evaluator: the value of an expression tree from the current values of the
// quantities, which the caller loads beforehand (a page's constants, then one row at a
// time). It runs for every row of every page at every recalculation, so a node costs one
// switch and no allocation. Math errors raise EMathError (or the numerics' own errors); the
// caller makes the value NaN and keeps the message.
#include "document/formules/compile.h"
#include "numerics/maths.h"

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

// The binary operators of the trees (+ - * / ^, comparisons, bitwise, angles), as Evalue
// applies them; a comparison with a missing operand raises.
double OperationReelle(char16_t op, double a, double b);

// --- Evaluation by blocks of rows: each node over the whole block, read from the columns.
inline constexpr int TailleBloc = 256;
// Whether t can be evaluated by blocks: numbers, quantities and their uncertainties,
// operators and functions (random numbers aside). Tests, recurrences, indexed and
// column-wide nodes are evaluated row by row.
bool EvaluableParBlocs(Pelement t);
// v[0..n-1] := t at rows debut..debut+n-1 of the page last loaded (n <= TailleBloc), the same
// values as affecteLigne then Evalue row by row, sub-trees that do not change along the rows
// being evaluated once. Raises when one row would; v is then undefined and the caller walks
// the block row by row for each row's NaN and message.
void EvalueBloc(Pelement t, int debut, int n, double *v);
// The same for several trees at once (a formula and its uncertainty), into sorties[i]: a
// subtree they share is computed once per block.
void EvalueBlocs(std::span<const Pelement> arbres, int debut, int n, std::span<double *const> sorties);
// The buffers of a block that the last EvalueBlocs took for the values of shared subtrees: a
// buffer whose holders have all read it serves again, so that a long chain whose links its
// derivative reads too takes a few, not one a link.
int TamponsPartagesDuDernierBloc();
// Whether v[0..n-1] holds an infinity (a block whose rows the row walk must compute again).
bool ContientInfini(const double *v, int n);
// The column a quantity node reads row by row (a Variable that affecteLigne loads), or none.
const TVecteur *ColonneLue(Pelement t);
// v[0..n-1] := t at each row of the page last loaded, as affecteLigne then EvalueOuNaN give
// them row after row (a row in error is NaN, the message kept), by blocks where the tree
// allows it. Leaves row n-1 loaded.
void EvalueColonneOuNaN(Pelement t, int n, double *v);

// x brought into one turn about 0 (360 or 2π, by the document's angle unit), ties to even.
double ModuloTour(double x);
