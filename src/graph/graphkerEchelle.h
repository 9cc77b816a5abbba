#pragma once
// What the scaling needs from the document to draw velocity and acceleration vectors:
// the quantities' velocity (or acceleration) quantities and their columns on the curve's
// page. When the lookup fails the curve loses its vectors.
#include "graphkerCourbe.h"
#include "numerics/garde.h"

#include <functional>

struct TcolonnesDerivees
{
    TlienGrandeur varDer; // quantity whose unit labels the vector scale
    TVecteurPartage x, y; // derivative columns of the X and Y quantities
};
using TchercheColonnesDerivees = std::function<bool(const TCourbe &c, bool vitesse, TcolonnesDerivees &cols)>;

// The lookup in use: the installed one, else ColonnesDeriveesDocument.
bool ChercheColonnesDerivees(const TCourbe &c, bool vitesse, TcolonnesDerivees &cols);
// The document's own: the velocity (acceleration) quantities of the curve's X and Y
// quantities (GrandeurVitesse, GrandeurAcceleration), varDer that of X, and their
// columns on the curve's page, the raw ones when the curve plots the page's raw column of
// X, else the smoothed ones. False when a quantity, the page or a column is missing.
bool ColonnesDeriveesDocument(const TCourbe &c, bool vitesse, TcolonnesDerivees &cols);
// Installs another lookup (empty: the document's) and returns the one it replaces.
TchercheColonnesDerivees InstalleChercheColonnesDerivees(TchercheColonnesDerivees cherche);
using TgardeChercheColonnesDerivees = Tgarde<InstalleChercheColonnesDerivees>;
