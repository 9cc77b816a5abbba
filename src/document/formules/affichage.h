#pragma once
// Values written with the significant digits their uncertainty allows, in engineering
// form (a power of ten that is a multiple of 3): shared by the quantities and the pages.
#include <QString>

#include <optional>

struct EcritureSignif {
    int chiffres = 7; // significant digits
    int exposant = 0; // power of ten taken out of the value
};

// 3·Floor(Log10|v| / 3); nothing for 0, NaN and infinities.
std::optional<int> ExposantIngenieur(double v);
// A digit count clamped to 3..15.
int ChiffresUtiles(double n);
// Whether an uncertainty u tells the digits of v: u/10 < |v| < u·10⁸ (not NaN, not 0). A
// value smaller than its uncertainty down to a tenth of it (a fitted parameter compatible
// with 0) still shows the digits u allows.
bool IncertitudeUtilisable(double v, double u);
// The writing of v known to ±u, for a quantity's value and a model parameter alike: with a
// usable u, Floor(Log10|v| − Floor(Log10 u)) digits (ChiffresUtiles), else 7; the
// engineering exponent of v.
EcritureSignif EcritureIncertaine(double v, double u);
// v divided by 10^exposant in fixed notation ('.' for LaTeX, else the program's decimal
// separator), followed by the power of ten: "*10^(3)" for LaTeX, else "·10³".
QString TexteSignif(double v, EcritureSignif ecriture, bool latex);
// The digits and decimals part alone, without the power of ten.
QString MantisseSignif(double v, EcritureSignif ecriture, bool latex);
// The decimals shown for w with n significant digits: one fewer from 10 up, another
// fewer from 100 up.
int DecimalesSignif(double w, int chiffres);
// v divided by 10^exposant, with exact powers of ten on both sides.
double SansExposant(double v, int exposant);
