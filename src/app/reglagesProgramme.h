#pragma once
// The options of the program itself, kept in the preferences file: the interface
// language and the date of the last check for a newer version.
#include "numerics/mesutil.h"

#include <QString>

struct TreglagesProgramme
{
    QString Langue;                                        // "fr" or "en"; empty: the system's
    TLanguagePstCirc LanguePstCirc = TLanguagePstCirc::fr; // language of the interface
    double DateVerifVersion = 0;                           // date and time of the last check
};
inline TreglagesProgramme ReglagesProgramme;
