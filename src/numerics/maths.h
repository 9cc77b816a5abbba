#pragma once
// Columns, complex numbers and the small dense solver, used from the formulas to the fits.
// A column is a std::vector<double>; NaN marks a missing value everywhere.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

using TVecteur = std::vector<double>;
using TVecteurInt = std::vector<int32_t>;
using TVecteurSingle = std::vector<float>;

// Index of one of the up to four model intervals, 1..4.
using CodeIntervalle = int;
inline constexpr CodeIntervalle NbreIntervalles = 4;
// Indexed by CodeIntervalle 1..4; slot 0 is unused so the interval numbers apply as they are.
using TvecteurExtrapole = std::array<TVecteur, NbreIntervalles + 1>;

// Augmented matrix of a system of n <= 5 equations, 1-based as the formulas write it:
// rows 1..n, columns 1..n the coefficients, column n+1 the right-hand side.
// Row 0 and column 0 are unused.
inline constexpr int NbreMaxEquations = 5;
using matrice = std::array<std::array<double, NbreMaxEquations + 2>, NbreMaxEquations + 1>;
// Solution x[1..n] (slot 0 unused).
using matriceLigne = std::array<double, NbreMaxEquations + 1>;
// Power sums S0..S8 of the least-squares routines.
using vectorPuiss = std::array<double, 9>;

struct Complexe
{
    double reel = 0;
    double imag = 0;
};

inline constexpr Complexe ComplexeUn{1, 0};
inline constexpr Complexe ComplexeI{0, 1};

// Maximum and minimum of v[debut..fin] (both included), NaN skipped; NaN for both when
// the range holds no number. The range is clipped to the vector.
void MinMaxVecteur(const TVecteur &v, double &maxi, double &mini, int debut, int fin);
// Minimum and maximum of values[0..n-1], NaN skipped; (0, 0) when there is no number.
void MinMaxTableau(std::span<const double> values, int n, double &mini, double &maxi);

void OrdonneEntiers(int &a, int &b);
// Leaves both unchanged when either is NaN.
void OrdonneReels(double &a, double &b);
void EchangeReels(double &a, double &b);
void EchangeEntiers(int &a, int &b);
// Exchanges the storage of the two columns, no element is copied.
void EchangeVecteurs(TVecteur &a, TVecteur &b);
void CopieVecteur(TVecteur &dest, const TVecteur &src);
// Copies src over the start of dest, lengthening dest when shorter; later elements stay.
void RecopieVecteur(TVecteur &dest, const TVecteur &src);

// Largest power of two <= n, smallest power of two >= n; 0 for n <= 0
// (and for PuissanceDeDeuxSup when no 64-bit power of two reaches n).
int64_t PuissanceDeDeuxInf(int64_t n);
int64_t PuissanceDeDeuxSup(int64_t n);
double PuissanceDeDix(int n);
// n := x rounded half to even; true when |x - n| < 1e-6. NaN, infinities and values
// beyond 32 bits give false with n = 0.
bool isEntier(double x, int &n);
// 1 when x >= 0, else -1 (NaN gives -1).
int SigneReel(double x);

void AjouteComplexe(const Complexe &a, const Complexe &b, Complexe &r);
void SoustraitComplexe(const Complexe &a, const Complexe &b, Complexe &r);
void MultiplieComplexe(const Complexe &a, const Complexe &b, Complexe &r);
// No test of a zero divisor: the result is then infinite or NaN (a missing value).
void DiviseComplexe(const Complexe &a, const Complexe &b, Complexe &r);
double ModuleComplexe(const Complexe &a);
// In (-pi, pi]; 0 for the origin.
double ArgumentComplexe(const Complexe &a);
Complexe PolaireVersComplexe(double r, double theta);
void RacineComplexe(const Complexe &a, Complexe &r);
// z to an integer real power; EComplexe "Puissance non entière" otherwise (r untouched).
void PuissanceComplexe(const Complexe &z, const Complexe &w, Complexe &r);
void ExpComplexe(const Complexe &a, Complexe &r);

// Gauss elimination with partial pivoting of the n x n system held in m (n = 1..5);
// writes x[1..n]. EsystemeLineaireError "Erreur résolution système linéaire" when a
// pivot is (nearly) zero or n is out of range; x is then untouched.
void ResoudSysteme(matrice m, int n, matriceLigne &x);
