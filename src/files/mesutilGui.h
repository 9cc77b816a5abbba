#pragma once
// The desktop side of the shared routines: message boxes behind the dialog service,
// pixels, opening pages and documents with their applications, the keyboard modifiers
// and centring a dialog over the main window.
#include "numerics/mesutil.h"

#include <qnamespace.h>

class QImage;
class QWidget;

// Installs the QMessageBox service of numerics/dialogue.h for the rest of the run.
void InstalleDialoguesQt();

// Sets pixel (x, y) of the bitmap; a point outside it is ignored.
void DessinePixel(QImage &bitmap, int x, int y, TAlphaColor couleur);

// Hands a web address or a local file to the desktop, never through a shell: the text
// reaches the desktop unchanged whatever quotes, $ or backquotes it holds.
// True when the desktop accepted it.
bool OuvreURL(const QString &url);
bool OuvreFichier(const QString &chemin);

// Modifier keys read from the system. Offscreen they are always empty: code that has an
// event takes the modifiers from the event instead.
using TShiftState = Qt::KeyboardModifiers;
TShiftState EtatTouches();
bool ToucheShift();

// Centres the form over the main window (the first top-level main window).
void CentreFiche(QWidget *fiche);
