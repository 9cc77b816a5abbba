#pragma once
// The calculation options: digits shown, derivatives, filters, the form of the unit in axis
// titles and the preferred angle unit. Process-wide; the preferences set them, the number display, the units, the
// derivatives and the filters read them.
#include <cstdint>

struct TreglagesCalcul
{
    int32_t Precision = 4;        // default number of significant digits of displayed values
    bool UniteParenthese = false; // axis units written "(u)" instead of "/u"
    int NbreDerivee = 5;          // points of the sliding parabola: odd, 3 to 15
    bool ExtrapoleDerivee = true; // fill the first and last half-windows of dy/dx
    int OrdreFiltrage = 2;        // order of the smoothing and low-pass filters
    // The angle unit the user prefers, which new documents take (the open document's
    // unit is AngleEnDegre of numerics/fmath.h, which a file may change).
    bool AngleEnDegre = true;
};
inline TreglagesCalcul ReglagesCalcul;
