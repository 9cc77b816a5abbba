/*
 * Factorises A as RᵀR with R upper triangular: row j of R holds R_jj and R_ji for i greater than
 * j. Rejected parameters are zeroed in place in both A and R, which both solvers then treat as 0.
 */
#include "modelling/cholesky.h"

#include <cmath>

void FactoriseCholesky(MatriceNormale &A, MatriceNormale &R, int N, std::array<bool, TailleNormale> &retire,
                       double pivotDependant)
{
    for (int j = 0; j < N; ++j) {
        // Clears any values left from an earlier call.
        R[j].fill(0);
        double s = A[j][j];
        for (int k = 0; k < j; ++k)
            s -= R[k][j] * R[k][j];
        // For example, with A_jj 4 and pivotDependant 1e-10, s must exceed 4e-10; a negative, zero
        // or non-finite s fails.
        bool ok = s > pivotDependant * A[j][j] && std::isfinite(s);
        if (ok) {
            R[j][j] = std::sqrt(s);
            // The row stops at its first non-finite entry, and the whole pivot is then rejected.
            for (int i = j + 1; i < N && ok; ++i) {
                double t = A[i][j];
                for (int k = 0; k < j; ++k)
                    t -= R[k][j] * R[k][i];
                R[j][i] = t / R[j][j];
                ok = std::isfinite(R[j][i]);
            }
        }
        retire[j] = !ok;
        if (ok)
            continue;
        // Zeroing the column as well stops the rejected parameter from feeding any later row.
        for (int k = 0; k < N; ++k) {
            A[j][k] = A[k][j] = 0;
            R[j][k] = R[k][j] = 0;
        }
    }
}

VecteurNormal ResoutCholesky(const MatriceNormale &R, int N, const VecteurNormal &c)
{
    VecteurNormal z{}, x{};
    for (int i = 0; i < N; ++i) {
        double t = c[i];
        for (int k = 0; k < i; ++k)
            t -= R[k][i] * z[k];
        // Forward pass, solving Rᵀz = c.
        z[i] = R[i][i] != 0 ? t / R[i][i] : 0;
    }
    // Backward pass, solving Rx = z.
    for (int i = N - 1; i >= 0; --i) {
        double t = z[i];
        for (int k = i + 1; k < N; ++k)
            t -= R[i][k] * x[k];
        x[i] = R[i][i] != 0 ? t / R[i][i] : 0;
    }
    return x;
}

void ColonneInverse(const MatriceNormale &R, int N, int j, MatriceNormale &V)
{
    VecteurNormal e{};
    e[j] = 1;
    const auto x = ResoutCholesky(R, N, e);
    for (int i = 0; i < N; ++i)
        V[i][j] = x[i];
}
