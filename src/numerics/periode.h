#pragma once
// Repetition of a signal: one period of a sampled periodic signal, and the area enclosed by
// a trajectory that comes back to its start (hysteresis loop, phase portrait, P-V cycle).
#include <span>

// One period of v[0..n-1] lies between the indexes debut and fin (both included): debut is the
// first crossing of the mid level, whatever the phase at the start; the crossings give a first
// estimate of the period, and the lag near it over which the signal best repeats itself is
// the period's count of samples (under noise, which blurs the crossings, the first lag over
// which it clearly repeats itself). A period is one only when the signal repeats itself
// after it much better than after the shorter lags: noise, a trend, a decay have none.
// False when no period is found (fewer than 10 samples, no crossing, no return, no clear
// repetition): debut and fin are then 0 and n − 1. Missing values are left out.
bool RecherchePeriode(std::span<const double> v, int n, int &debut, int &fin);

// Signed area of the cycle that (x, y) runs from its first point until it comes back near
// it, closed by the side back to point 0: negative counter-clockwise, positive clockwise.
double SurfaceCycle(std::span<const double> x, std::span<const double> y, int n);
