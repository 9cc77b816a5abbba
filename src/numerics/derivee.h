#pragma once
// Derivatives of sampled curves by a least-squares parabola slid along the curve, the
// extrema found from them, the uncertainty of a derivative and the local tangent fit.
// Each window is fitted on abscissas centred in the window, so dates (about 45,000 days,
// or 1.7e9 s) with small steps keep their precision. A window whose points share one
// abscissa raises EsystemeLineaireError "Erreur résolution système linéaire"; too short a
// curve or too few numbers gives NaN.
#include <span>
#include <vector>

// d[0..n-1] := dy/dx by windows of w points (w is reduced to fit a short curve).
void CalculDerivee(std::span<const double> x, std::span<const double> y, int n,
                   std::vector<double> &d, int w);
// Evenly spaced abscissas (to the rounding of their values) take a fixed convolution for the
// inner rows whose window is complete; this is the fit of every window, for comparison.
namespace derivee {
void CalculDeriveeParFenetres(std::span<const double> x, std::span<const double> y, int n,
                              std::vector<double> &d, int w);
} // namespace derivee
// d[0..n-1] := d²y/dx² by windows of w points (at least 5); the ends are always filled.
void CalculDeriveeSeconde(std::span<const double> x, std::span<const double> y, int n,
                          std::vector<double> &d, int w);
// dy/dx and d²y/dx² at index i, from NbreDerivee + 1 points around it (missing values skipped).
double DeriveePoint(std::span<const double> x, std::span<const double> y, int i, int n);
double DeriveeSecondePoint(std::span<const double> x, std::span<const double> y, int i, int n);
// u[0..n-1] := standard uncertainty of the derivative, averaged over a window of w points.
void IncertitudeDerivee(std::span<const double> x, std::span<const double> y,
                        std::span<const double> ux, std::span<const double> uy, int n,
                        std::vector<double> &u, int w);
// The k maxima (maxi) or minima of the curve, where the derivative changes sign:
// xe, ye get the k abscissas and ordinates.
void ChercheExtremum(std::span<const double> x, std::span<const double> y, int n, bool maxi,
                     int &k, std::vector<double> &xe, std::vector<double> &ye);
// Parabola fitted over w points about i0 (moved inside the curve near its ends): 41 points
// X spanning x[i0 - w div 2] .. x[i0 + w div 2] (X[20] = x[i0]) with values Y and slopes D.
// False, with X, Y, D empty, when i0 is outside the curve or the fit has too few numbers.
bool CubiqueLocale(std::span<const double> x, std::span<const double> y, int w, int i0,
                   std::vector<double> &X, std::vector<double> &Y, std::vector<double> &D);
