#pragma once
// The normal equations of a least-squares step, solved through A = RᵀR: the factorisation,
// the solve and the columns of A⁻¹, shared by the page fit and the fit across pages.
#include "document/genres.h"

#include <array>

inline constexpr int TailleNormale = MaxParametres + 1;
using MatriceNormale = std::array<std::array<double, TailleNormale>, TailleNormale>;
using VecteurNormal = std::array<double, TailleNormale>;

// A = RᵀR row by row, on rows 0..N-1. A pivot that fails (not positive, or any non-finite
// value in its row) removes that parameter: its row and column of A and R become 0,
// retire[j] true. So does a pivot that keeps no more than the fraction pivotDependant of
// A_jj: the parameter's column is then, to double precision, a combination of the columns
// before it.
void FactoriseCholesky(MatriceNormale &A, MatriceNormale &R, int N, std::array<bool, TailleNormale> &retire,
                       double pivotDependant);
// The solution of RᵀR·x = c; a removed pivot gives 0 for its component both ways.
VecteurNormal ResoutCholesky(const MatriceNormale &R, int N, const VecteurNormal &c);
// Column j of A⁻¹ into V: RᵀRx = e_j.
void ColonneInverse(const MatriceNormale &R, int N, int j, MatriceNormale &V);
