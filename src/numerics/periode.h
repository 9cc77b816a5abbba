#pragma once
// Repetition of a signal: one period of a sampled periodic signal, and the area enclosed by
// a trajectory that comes back to its start (hysteresis loop, phase portrait, P-V cycle).
#include <span>

// One period of v[0..n-1] lies between the indexes debut and fin (both included): debut is the
// first crossing of the mid level, whatever the phase at the start; the crossings give a first
// estimate of the period, and the lag near it over which the signal best repeats itself is
// the period's count of samples. False when no period is found (fewer than 10 samples, no
// crossing, no return): debut and fin are then 0 and n − 1.
bool RecherchePeriode(std::span<const double> v, int n, int &debut, int &fin);

// Signed area of the cycle that (x, y) runs from its first point until it comes back near
// it, closed by the side back to point 0: negative counter-clockwise, positive clockwise.
double SurfaceCycle(std::span<const double> x, std::span<const double> y, int n);
