#pragma once
// The fit options: how graphical models are written, what is fitted, the Monte Carlo
// estimate and the use of the uncertainties. Process-wide; the preferences and the model
// options set them, a document file sets TraceEllipse.
#include <cstdint>

struct TreglagesAjustement
{
    bool ModeleCosinus = true;      // sinusoidal graphical models written with cos
    bool FacteurQualite = true;     // graphical filter models written with a quality factor
    bool GainDecibel = false;       // graphical filter models written in decibels
    bool AjusteOrigine = false;     // the initial value of a differential equation is fitted
    int32_t NbreMonteCarlo = 1024;  // iterations of the Monte Carlo uncertainty
    bool TraceEllipse = false;      // uncertainty ellipses drawn and the chi-square used in fits
};
inline TreglagesAjustement ReglagesAjustement;
