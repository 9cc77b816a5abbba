#pragma once
// Formulas written in an older syntax of the language, brought up to date when a
// document is read or its expressions are edited.
#include <QString>

// CRENEAU and TRIANGLE with two arguments get the time (quantity 0) in front; BRUIT
// becomes Noise and loses its older second argument. Only in documents that have
// Variables. True when s was changed.
bool ConvertitAncienneSyntaxe(QString &s);
