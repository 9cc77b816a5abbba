#pragma once
// Mathematical functions of the formula language: the table of one-argument routines
// indexed by CodeFonction, the document's angle unit, sexagesimal and date conversions,
// the Gauss density, waveforms, combinatorics, probability laws and Bessel functions.
// Pure functions; the only state is the angle unit. NaN (a missing value) gives NaN.

// True when the document's angles are in degrees, false in radians.
extern bool AngleEnDegre;

void AngleVersRadian(double &x);
double RadianVersAngle(double x);
double ArcTangente2(double y, double x);

// The program's one random generator (RAND, NOISE, the random starts of SOLVE): a uniform
// double of [0, 1), never 1. Seeded from the system at start; tests fix the seed.
double Aleatoire();
void InitAleatoire(unsigned long long graine);

using FonctionMath = double (*)(double x);
using FonctionMath2 = double (*)(double im, double re);

// Slots of the function table, in table order.
enum class CodeFonction {
    absolue, signe, echelon, oppose, inverse, ArcTangente, entier, entierSup, entierInf,
    fractionnaire, arrondi, Carre, racine, exponentielle, lognep, logdec, sinus, cosinus,
    tangente, sinusCardinal, derSinCardinal, BesselCardinal, derBesselCardinal, errorFunction,
    aleatoire, ArcSinus, arcCosinus, CodeGamma, CodeFact, CosHyper, sinHyper, tanHyper,
    NotFunction, ArgTanHyper, reelle, imaginaire, argument, angle, DateTime, mois, jour, annee,
    heure, SexaToDeci, UtilisateurToRadian, FonctInconnue
};
inline constexpr int NbreFonctions = static_cast<int>(CodeFonction::FonctInconnue) + 1;

// The routine of each slot.
extern const FonctionMath TableFonctionMath[NbreFonctions];
inline FonctionMath RoutineFonction(CodeFonction code)
{
    return TableFonctionMath[static_cast<int>(code)];
}

// Routines of the table.
double FonctionAbsolue(double x);
double FonctionSigne(double x);
double FonctionEchelon(double x);
double FonctionOppose(double x);
double FonctionInverse(double x);
double FonctionArcTangente(double x);
double FonctionEntier(double x);
double FonctionEntierSup(double x);
double FonctionEntierInf(double x);
double FonctionFractionnaire(double x);
double FonctionArrondi(double x);
double FonctionCarre(double x);
double FonctionRacine(double x);
double FonctionExponentielle(double x);
double FonctionLognep(double x);
double FonctionLogdec(double x);
double SinusAngle(double x);
double CosinusAngle(double x);
double FonctionTangente(double x);
double SinusCardinal(double x);
double DeriveeSinusCardinal(double x);
double FonctionBesselCardinal(double x);
double DeriveeBesselCardinal(double x);
double FonctionErf(double x);
double FonctionAleatoire(double x);
double FonctionArcSinus(double x);
double FonctionArcCosinus(double x);
double FonctionGamma(double x);
double FonctionFactorielle(double x);
double FonctionCosHyper(double x);
double FonctionSinHyper(double x);
double FonctionTanHyper(double x);
double FonctionNon(double x);
double FonctionArgTanHyper(double x);
double FonctionIdentite(double x);
double FonctionNaN(double x);
double FonctionArgument(double x);
double SecondesEnJours(double x);
double FonctionMois(double x);
double FonctionJour(double x);
double FonctionAnnee(double x);
double FonctionHeure(double x);
double SexagesimalEnDecimal(double x);

// The Gauss law of mean m and standard deviation s, and its derivatives in m and s.
double DensiteGauss(double x, double m, double s);
double DeriveeGaussMoyenne(double x, double m, double s);
double DeriveeGaussSigma(double x, double m, double s);
// x brought into [b, c) by whole periods c - b.
double ModuloIntervalle(double x, double b, double c);

// Waveforms of frequency f and duty cycle r at time t.
double Creneau(double t, double f, double r);
double Triangle(double t, double f, double r);
// Combinatorics and probability laws.
double Combinaison(int n, int p);
double LoiPoisson(double n, double m);
double LoiBinomiale(int n, int k, double x);
double FactorielleReelle(int k);
// Γ(n + ½) for any n, rounded once: +inf beyond n = 171, a zero of its sign from n = -180 down.
double GammaDemiEntier(int n);
double CoeffStudent95(int n);
// Bessel functions; the argument is an angle in the document's unit.
double BesselJn(double x, double ordre);
