#pragma once
// Quantities that cannot be computed column by column: recurrences (each row from the
// previous one) and first- or second-order differential equations, grouped with the
// formulas that depend on them into a system solved row by row; and the simulated abscissa
// of a simulation document.
#include "document/genres.h"

class Tgrandeur;
class Tpage;

// Members of one system at most.
inline constexpr int NbreMaxSysteme = 10;

// The recurrences of the page, then its differential equations, solved with the formulas
// tied to them. Each lowers `premier` to the smallest code it solved, so that the caller
// computes again every quantity after it.
void ResoudRecurrences(Tpage &p, CodeGrandeur &premier);
void ResoudEquaDiff(Tpage &p, CodeGrandeur &premier);

// Column of quantity 0 of a simulation document from MinSimulation, MaxSimulation and
// EchelleLogSimulation (step or ratio from Tpage::setDeltaSimulation).
void GenereAbscisseSimulee(Tpage &p);
