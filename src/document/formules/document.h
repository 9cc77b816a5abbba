#pragma once
// What the formula engine asks of the document it computes in. A formula reads across the
// pages (x[3] is the constant x of page 3; MOY of a constant runs over the pages), and the
// parser makes the quantities a formula names before they exist (y' of a differential
// equation, y0 of a recurrence) and moves a parameter to its slot. The pages and the storage
// of the quantities on them belong to the model, which defines these functions
// (modele/registre.cpp, modele/cycledoc.cpp): no unit of the engine includes a header of the
// model or of the computations.
#include "document/formules/compile.h"
#include "document/genres.h"

class Tgrandeur;

// --- the pages

// Pages holding data, numbered 1..NombrePages().
int NombrePages();
// The constants and parameters of page p become the current values of their quantities.
void ChargeConstantesPage(int p);
// Value (or uncertainty) of constant `code` or of parameter k on page p; NaN when p is no page.
double ConstantePage(int p, CodeGrandeur code, bool incertitude);
double ParametrePage(int p, CodeParam k, bool incertitude);

// --- quantities made on demand

// dy/dx: the quantity defined so, or the forward name y' made into it, or (creer) a new one,
// computed on every page (calculer) or marked to be; 128 when none.
CodeGrandeur DeriveeGrandeur(Tgrandeur &y, Tgrandeur &x, bool calculer, bool creer);
// The quantity holding the initial value of y, found or created (a model parameter when
// commeParametre, else a Constante named y0, or y[0] with crochets); the node, when given,
// records it in its varx. 128 when none can be created.
CodeGrandeur GrandeurInitiale(Tgrandeur &y, Pelement noeud, bool commeParametre, bool crochets);
// Parameters a and b exchange their slots, with everything the pages keep of them.
void EchangeParametres(CodeParam a, CodeParam b);
