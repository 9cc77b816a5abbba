#pragma once
// Formulas as LaTeX mathematics: the tree of a quantity's definition or of a model written
// for display math, with the packages amsmath and mathtools. Pure: reads the tree and the
// quantities' names, appends nothing, never fails.
#include "document/formules/compile.h"

#include <QString>

// The LaTeX math text of tree p; nil gives the empty text.
QString FormuleLatex(Pelement p);
// A quantity's name as LaTeX mathematics; nil gives the empty text.
QString NomLatex(const Tgrandeur *g);
// The text of a column-wide function node; empty for the functions that have no written form.
QString FonctionGlbLatex(Pelement p);
