#pragma once
// Whole-column computations of the page recalculation that need no formula: the window of a
// derivative, the instantaneous frequency, the unwrapped phase, the zero crossings of an
// envelope and the packing of the rows where two columns both hold a number.
#include <span>
#include <vector>

// Points of a derivative's sliding parabola from the value v of its window expression: v to
// the nearest integer, made odd by adding one when even; `defaut` when there is no
// expression (avecValeur false), when v is no number, or when the result is not in 3..maxi.
int FenetreDerivee(double v, bool avecValeur, int maxi, int defaut);

// Rows 0..n-1 where both x and y hold a number: the columns themselves when every row
// does, else packed copies of those rows.
struct LignesValides {
    std::span<const double> x, y; // the rows to use
    std::vector<int> lignes;      // their row numbers, when some row is missing
    std::vector<double> xs, ys;   // the packed copies
    bool toutes = true;
    int nombre() const { return int(x.size()); }
};
LignesValides Valides(std::span<const double> x, std::span<const double> y, int n);
// Values packed like l's rows, for another pair of columns (uncertainties).
std::vector<double> Paquete(const LignesValides &l, std::span<const double> v);
// out[row] := v[j] for the j-th row kept; every other row of 0..n-1 := NaN.
void Depaquete(const LignesValides &l, std::span<const double> v, std::span<double> out, int n);

// f[0..n-1] := the frequency of the periods of y about the level, measured between two
// upward crossings (y[j] > niveau > y[j-1]) with the time t. Rows before the first crossing
// take the first period's frequency; rows after the last crossing the last one (0 before
// any period). Nothing is written beyond row n-1.
void FrequenceInstantanee(std::span<const double> t, std::span<const double> y, int n,
                          double niveau, std::span<double> f);

// v[0..n-1] := the phase p with the jumps of a whole turn removed: each row is brought within
// half a turn of the last row that holds a number.
void PhaseDeroulee(std::span<const double> p, int n, double tour, std::span<double> v);

// Points where g changes sign between two rows: the abscissa x and the value y interpolated
// linearly at the crossing.
void PassagesParZero(std::span<const double> x, std::span<const double> y,
                     std::span<const double> g, int n, std::vector<double> &xe,
                     std::vector<double> &ye);

// Orders of the low-pass smoothing.
inline constexpr int OrdreLissageMini = 1;
inline constexpr int OrdreLissageMaxi = 32;
