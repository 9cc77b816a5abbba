#pragma once
// The quantities on the pages: a quantity added to the table gets its storage on every page,
// one removed or moved takes its storage along, and the current page's values are loaded
// into it. Also what the formula engine asks of the document (formules/document.h): the
// pages it reads and the quantities it makes on demand (dy/dx, y0).
#include "document/formules/document.h"
#include "document/formules/grandeurs.h"

#include <QString>

// Adds g to the table with storage on every page; 128 (g not taken) when the table is full.
CodeGrandeur AjouteGrandeur(Tgrandeur *g);
// The experimental quantity named nom of that genre, found or created; 128 when none.
CodeGrandeur AjouteExperimentale(const QString &nom, TgenreGrandeur genre);
// Removes user quantity `code` and its storage; the quantity is remembered.
void RetireGrandeur(CodeGrandeur code);
// Quantities a and b exchange their codes, each with its storage.
void EchangeGrandeurs(CodeGrandeur a, CodeGrandeur b);
// Gives k the definition d(y)/d(x) and the unit of y over that of x.
void DefinitDerivee(Tgrandeur &k, Tgrandeur &y, Tgrandeur &x);
// Reloads quantity `code` from the current page: a Variable reads its columns in place,
// a Constante takes the page's value.
void ChargeDepuisPageCourante(CodeGrandeur code);
// The mean size of the values of the first quantity with g's unit: a Variable's rows on the
// current page, a Constante's values over the pages, a global constant's value; 1 when
// there is none.
double OrdreDeGrandeur(const Tgrandeur &g);
