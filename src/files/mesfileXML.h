#pragma once
// What the XML variant of the document takes from outside the document: the clock that
// dates it, and the colours of the model curves, which the graph kernel keeps. Each is
// installed at start-up; tests install their own through the guards.
#include "numerics/garde.h"
#include "numerics/mesutil.h" // TAlphaColor

#include <functional>
#include <utility>

// The date written into the document, as a day number (day 0 = 30 December 1899, the
// fraction being the time of day). Nothing installed: the current local time.
using ThorlogeXML = std::function<double()>;
ThorlogeXML InstalleHorlogeXML(ThorlogeXML horloge);
double DateDocumentXML();

// The colour of model m (1..4) or of superposed function k (index -k). Nothing installed:
// no model colour is written, and the ones read are passed over.
struct TcouleursModele
{
    std::function<TAlphaColor(int)> couleur;
    std::function<void(int, TAlphaColor)> fixe;
};
TcouleursModele InstalleCouleursModele(TcouleursModele couleurs);
const TcouleursModele &CouleursModele();

using TgardeHorlogeXML = Tgarde<InstalleHorlogeXML>;
using TgardeCouleursModele = Tgarde<InstalleCouleursModele>;
