#pragma once
// Small document steps shared by the quantity dialogs (creation, modification, choice,
// keyboard entry).
#include "document/genres.h"

#include <QString>

class QLineEdit;
class Tgrandeur;

// g named nom, with its formula (or meaning) and genre; the unit text as typed, kept as
// written when the parser cannot read it (the user confirmed it).
void InitialiseGrandeur(Tgrandeur &g, const QString &nom, const QString &unite, const QString &formule,
                        TgenreGrandeur genre);
// A name, a unit or a meaning holds no line break, which the native file could not keep;
// false, with the message shown, for a text that holds one.
bool TexteSurUneLigne(const QString &texte);
// The same for the text of an edit, which takes the focus when refused.
bool TexteSurUneLigne(QLineEdit *edition);
// The experimental Variable of code `code` takes the place of the first Variable that is not
// experimental, which takes its code: experimental Variables come before computed ones.
// Returns the Variable's code.
CodeGrandeur PlaceAvantCalculees(CodeGrandeur code);
// Quantities a and b exchange their codes and their columns on every page; each quantity's
// own code and dependencies follow.
void EchangeGrandeursDlg(CodeGrandeur a, CodeGrandeur b);
