#pragma once
// Numbers turned into text. The "file" forms (ReelVersChaine...) always use '.', whatever
// the locale; the display forms use the program's decimal separator. None of these
// routines throws: they are called while painting, where an exception would end the program.
#include <QChar>
#include <QString>

class QLocale;

// The decimal separator of display texts and of the rows of page values: ',' or '.',
// initialised from the system locale at start; tests set it explicitly. Entry accepts both.
extern QChar SeparateurDecimal;
// A locale that writes numbers with SeparateurDecimal, for those Qt's own widgets write (spin
// boxes): the default locale when its separator is that one, else C's (a point).
QLocale LocaleSeparateur();
// The short date format of the system (Qt's notation: "dd/MM/yyyy"), with which the table
// imports read a date cell; initialised from the system locale at start; tests set it.
extern QString FormatDateCourte;

// File forms: "." as decimal separator.
QString ReelVersChaine(double x);      // up to 15 significant digits; empty for NaN
QString ReelVersChaineCourt(double x); // 4 significant digits; empty for NaN and infinities
QString ReelVersChaineFixe(double x, int precision, int digits);

// Display forms: the program's decimal separator.
QString ChiffresEnExposant(int n); // 12 -> "¹²", -3 -> "⁻³", 0 -> ""
QString ExtraitExposant(int n);
QString FormatChiffres(double x, int n);
QString FormatChiffresZeros(double x, int n);
QString FormatPrecision(double x);
QString FormatPuissanceDix(double a, double b);
QString FormatMultiplePi(double x); // 5π/12, or degrees when the document uses them
QString FormatIncertitudeRelative(double r);
QString FormatDuree(double x);

namespace affichenombre {
// Shared with the entry routines and the unit texts: x in the general notation with
// `chiffres` significant digits (exponent form beyond `chiffres` integer digits or
// below 0.00001), exponent written with at least `chiffresExposant` digits.
QString Generale(double x, int chiffres, int chiffresExposant, QChar separateur);
// The same bytes into buf, which receives exactly the bytes counted (at most 64); their number.
int GeneraleOctets(char *buf, double x, int chiffres, int chiffresExposant, char separateur);
// The same bytes as GeneraleOctets, the digits always taken from the library's conversion to
// text: the slower route that the quick rounding of the digits must match, kept for the checks.
int GeneraleOctetsParTexte(char *buf, double x, int chiffres, int chiffresExposant, char separateur);
// The text of a value in a file: Generale with 15 digits, the rule files rely on; the few
// values next to the largest double, whose 15-digit text is above it and would read back
// infinite, get the shortest text that reads back as themselves.
QString Fichier(double x, QChar separateur);
// The same bytes into buf (at most 64); their number.
int FichierOctets(char *buf, double x, char separateur);
// The same bytes as FichierOctets, always laid out by the general notation's routine: the
// slower route that the direct writing of the usual values must match, kept for the checks.
int FichierOctetsGeneral(char *buf, double x, char separateur);
} // namespace affichenombre
