#pragma once
// A text table of dates and times gives the main graph its coordinates: time on the
// abscissa (the quantity t that the reader defines as date + time), the other quantities as
// ordinates. The reader hands that suggestion on; the variables graph installs what applies
// it. Nothing installed: the suggestion is dropped.
#include "numerics/garde.h"
#include "numerics/mesutil.h" // Tgraduation

#include <QString>
#include <QStringList>

#include <functional>

struct TsuggestionCoordonnees
{
    QString abscisse;          // name of the abscissa of every coordinate
    QStringList ordonnees;     // names of the ordinates of coordinates 1, 2... (at most 6)
    Tgraduation graduationX = gLin;
    bool zeroInclus = false;   // of the abscissa's world
    bool configCharge = true;  // the next refresh keeps these coordinates
};

using TsuggereCoordonnees = std::function<void(const TsuggestionCoordonnees &)>;
// Installs what applies a suggestion (empty: nothing) and returns the one it replaces.
TsuggereCoordonnees InstalleSuggereCoordonnees(TsuggereCoordonnees suggere);
using TgardeSuggereCoordonnees = Tgarde<InstalleSuggereCoordonnees>;
// Hands the suggestion to what is installed.
void SuggereCoordonnees(const TsuggestionCoordonnees &s);
