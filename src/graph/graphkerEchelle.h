#pragma once
// What the scaling needs from the document to draw velocity and acceleration vectors:
// the quantities' velocity (or acceleration) quantities and their columns on the curve's
// page. The document installs the lookup; without it, or when it fails, the curve loses
// its vectors.
#include "graphkerCourbe.h"

#include <functional>

struct TcolonnesDerivees
{
    Tgrandeur *varDer = nullptr; // quantity whose unit labels the vector scale
    TVecteurPartage x, y;        // derivative columns of the X and Y quantities
};
extern std::function<bool(const TCourbe &c, bool vitesse, TcolonnesDerivees &cols)> ChercheColonnesDerivees;
