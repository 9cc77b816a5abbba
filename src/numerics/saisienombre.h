#pragma once
// Number entry: what the user types wherever a number is asked (cells, dialogs, axis
// limits) is read by one small evaluator that accepts ',' or '.', + - * / ^, parentheses,
// pi and a trailing SI prefix letter. ChaineVersReel is the conversion of every file reader.
#include <QString>

#include "numerics/mesutil.h" // TnombreFormat

class QDateTime;

// Evaluates an entry such as "2.5k", "3*pi/2", "(1+2)^2", "4,7µ"; raises EGetFloatError.
double GetFloat(const QString &s);
// Reads a text written in a display format (durations, dates, times, degrees-minutes-seconds).
double GetFloatFormat(const QString &s, TnombreFormat format);
// Replaces a non-empty text by its value; unchanged when GetFloat raises.
void EvalueChaine(QString &s);
// A date and time as the program stores it: days since 30 December 1899, the time as a fraction.
double JoursDepuis1899(const QDateTime &t);
// Locale-independent conversion: either decimal separator, "NAN", "INF", "-INF";
// raises EGetFloatError (erNombreMalEcrit) on a text that is not a number.
double ChaineVersReel(const QString &s);
// A trailing prefix letter becomes its exponent text: "2k" -> "2E+3".
void PrefixeVersExposant(QString &s);
// Deletes every character whose code is at most 32.
void SupprimeEspaces(QString &s);

namespace saisienombre {
// The conversions behind ChaineVersReel, on 8-bit text, for the line and XML readers.
// False when the text is not a number.
bool lireReel(const char *debut, const char *fin, double &x);
bool lireEntier(const char *debut, const char *fin, int &n);
// The number [-]digits[.digits] that begins [debut, fin), read as std::from_chars reads it,
// without its cost when its digits and decimals are few (at most 2^53, 22 decimals): its end,
// or nullptr when the caller must read it with from_chars (more digits, an exponent, no digit
// on one side of the point).
const char *lireDebutDecimal(const char *debut, const char *fin, double &x);
} // namespace saisienombre
