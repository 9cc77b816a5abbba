#pragma once
// The options of the program itself, kept in the preferences file: the interface
// language and the date of the last check for a newer version.
#include "numerics/mesutil.h"

#include <QDateTime>
#include <QString>

struct TreglagesProgramme
{
    QString Langue;                                        // "fr" or "en"; empty: the system's
    TLanguagePstCirc LanguePstCirc = TLanguagePstCirc::fr; // language of the interface
    QDateTime DateVerifVersion;                            // date and time of the last check
};
inline TreglagesProgramme ReglagesProgramme;
