#pragma once
// The fields where a number is typed (grid cells, dialogs' numbers). A key that the field's
// reader reads goes through; any other is refused where it is typed, and a tip beside the
// field says which, so that no key is lost in silence. What the field holds is read whole
// (LitSaisie) when the field is left: Return, Tab, a click elsewhere, or OK.
#include "numerics/mesutil.h"

#include <QObject>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// True when the key types a printable character outside `permis` (an empty set takes any
// text): the tip beside the field names it, and the key must go no further.
bool ToucheRefusee(QWidget *champ, const QKeyEvent &touche, QStringView permis);

// The field (a line edit or a spin box) refuses the keys that the reader of `format` does not
// read, as ToucheRefusee says.
void FiltreChampNombre(QWidget *champ, TnombreFormat format = fDefaut);

// Every spin box of the program refuses aloud, as ToucheRefusee, a key that it cannot read:
// anything but digits, signs and, in a spin box of decimals, its decimal separator. Installed
// once on the application at start-up.
void InstalleFiltreToupies();

// prend runs when the field is left with a text changed since it last ran, however it is
// left (Return, Tab, a click elsewhere, a default button), not only on Return. Its error is
// shown (Commande).
void PrendEnSortie(QLineEdit *champ, std::function<void()> prend);
