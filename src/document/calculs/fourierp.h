#pragma once
// The quantities computed through the Fourier transform of a page's columns: filtered
// columns, filter definitions, harmonics, correlations and envelopes by the analytic signal.
// The page recalculation calls them for their kinds; each writes the quantity's rows into
// `sortie` and puts back the window setting and the page's spectrum window it changed.
#include "document/genres.h"
#include "numerics/maths.h"

class Tpage;

void FiltreFourier(Tpage &p, CodeGrandeur index, TVecteur &sortie);
void DefinitionFiltre(Tpage &p, CodeGrandeur index, TVecteur &sortie);
void Harmoniques(Tpage &p, CodeGrandeur index, TVecteur &sortie);
void Correlation(Tpage &p, CodeGrandeur index, TVecteur &sortie);
void EnveloppeAnalytique(Tpage &p, CodeGrandeur index, TVecteur &sortie);
