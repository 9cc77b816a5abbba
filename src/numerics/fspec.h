#pragma once
// Special functions: gamma, its logarithm, the regularised incomplete gamma functions and
// the error function. None raises: poles and overflows give fixed default values, and a
// missing value (NaN) gives NaN.

// Coefficients of a polynomial, highest power first; unused entries are zero.
using TableCoeff = double[10];

// Largest value returned on overflow and at a pole (slightly below the largest double).
inline constexpr double MaxiGamma = 1.797693134862315e308;

double EvaluePolynome(double x, const TableCoeff &c, int n);
double EvaluePolynomeUnitaire(double x, const TableCoeff &c, int n);
double SigneGamma(double x);
double GammaStirling(double x);
double GammaPresDeZero(double x, double z);
double LnGammaStirling(double x);
double CalculGamma(double x);
double CalculLnGamma(double x);
double GammaIncomplete(double a, double x);
double GammaIncompleteComplement(double a, double x);
double CalculErf(double x);
