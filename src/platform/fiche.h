#pragma once
// Placing a form on the screen.
class QWidget;

// Centres the form over the main window (the first top-level main window).
void CentreFiche(QWidget *fiche);
