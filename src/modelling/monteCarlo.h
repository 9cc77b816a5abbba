#pragma once
// The Monte Carlo draws of the uncertainties of the fitted parameters, without any window:
// the measured columns of a page drawn again and again within their standard uncertainties,
// the models fitted on each draw (no box shown), and the mean and standard deviation of
// every parameter over the draws that the fit followed.
#include <random>
#include <vector>

class Tpage;
class TmodeleNum;

struct TresultatMonteCarlo
{
    // Indexed by parameter 1..NbreParam (0 unused); NaN when no draw was fitted.
    std::vector<double> moyenne, ecart;
    int echecs = 0; // draws the fit could not follow, left out
};

// A Gaussian draw: mean m, standard deviation s (Box-Muller); NaN when m or s is NaN.
double TirageGauss(std::mt19937_64 &alea, double m, double s);

// N draws on page p (the current page, its models compiled and built): each measured
// Variable whose uncertainty is defined is drawn row by row, the page computed again and
// the models fitted from the page's parameters as they were. The measured values come back
// exactly however the run ends; the page's parameters are given back as they were.
TresultatMonteCarlo TirageMonteCarlo(TmodeleNum &moteur, Tpage &p, int N, std::mt19937_64 &alea);
