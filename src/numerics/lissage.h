#pragma once
// New sampled curves from an existing one: values at other abscissas by local parabolas,
// B-spline smoothing, band-limited oversampling, low-pass filtering with spike removal and
// linear resampling onto a regular grid. None of them raises; counts beyond the data are cut
// down to the data.
#include <span>
#include <vector>

// yt[0..nt-1] := values at the abscissas xt of the curve (xs, ys) of ns points, each from the
// local 3-point parabolas around it; both xt and xs ascending. When ns <= 2, yt := a copy of y0.
void InterpoleParabole(std::span<const double> xt, std::span<const double> y0, int nt,
                       std::span<const double> xs, std::span<const double> ys, int ns,
                       std::vector<double> &yt);

// B-spline of order k (3..7) through the control points (x[i], y[i]), i < n. On success n := 257
// and xs, ys hold the smoothed parametric curve; otherwise they are copies of x and y.
void LisseBSpline(std::span<const double> x, std::span<const double> y, int k, int &n,
                  std::vector<double> &xs, std::vector<double> &ys);

// Windowed-sinc oversampling of a regularly sampled curve by b (2..15, at most 4096 points out).
// On success n := n*b; otherwise xs, ys are copies of x and y and n is unchanged.
void SurechantillonneSinc(std::span<const double> x, std::span<const double> y, int b, int &n,
                          std::vector<double> &xs, std::vector<double> &ys);

// f[0..n-1] := y with isolated spikes removed, then low-pass filtered (first order, time
// constant ordre samples). A missing value stays missing and does not spread.
void FiltrePasseBas(std::span<const double> y, std::vector<double> &f, int ordre, int n);

// The curve between indexes debut and fin resampled on m regular points (xr, yr get m + 1
// points: the last one is one step of linear extrapolation). False, with xr and yr untouched,
// when the range is unusable (debut >= fin inside the data, or m < 2).
bool ReechantillonneLineaire(std::span<const double> x, std::span<const double> y, int debut,
                             int fin, int m, std::vector<double> &xr, std::vector<double> &yr);
