#pragma once
// Three statistics calculators: one variable with its histogram of classes, the straight
// line of Y on X with its correlation and bands, and the residuals of a model.
// Missing values (NaN) are skipped; sums are taken about the mean.
#include "numerics/maths.h"

#include <cstdint>

// How the histogram classes are chosen.
enum TClasseStat : uint8_t {
    csAuto,            // half a standard deviation wide, about the mean
    csNombreImpose,    // NbreClasse classes between Min and Max
    csEcartImpose,     // width EcartDist from DebutDist, given by the caller
    csEffectifDonne,   // each value comes with its count
    csFrequenceDonnee, // each value comes with its frequency
    csSigma            // one standard deviation wide
};

class TcalculStatistique
{
public:
    static constexpr int NbreClassesMax = 257;    // histogram classes 0..256
    static constexpr int NbreMaxEffectif = 1024;  // values with given counts
    static constexpr int NbreMaxValeurs = 131072;

    int FNbre = 0;       // number of values
    int Fntotal = 0;     // number of values, sum of the counts, or 1 or 100 for frequencies
    bool FpourCent = false; // the frequencies are percentages
    double Min = 0, Max = 0, Moyenne = 0, Mediane = 0, Sigma = 0, sigmaMoyenne = 0;
    TClasseStat ClasseStat = csAuto;
    TVecteur Donnees;    // the values
    TVecteur Effectif;   // the count or frequency of each value
    double Cible;        // target of the z-score, NaN when none
    double EcartDist = 0, DebutDist = 0; // class width, lower bound of the first class
    double maxDist = 0;  // largest class count shown
    double ecartTypeCible = 0;
    double Zscore;       // distance of the mean to the target in combined standard deviations
    int NbreClasse = 0;
    TVecteur MoyDist, NbreDist, BornesDist, DistPourCent; // per class
    bool StatOK = false;
    bool avecTri = false; // the values stay sorted after Calcul (else their order is kept)
    bool DataInteger = false;

    TcalculStatistique();

    void setNbre(int Anbre);
    void SetValeur(const TVecteur &Valeur, int Nmes, bool wTri);
    void SetValeurEffectif(const TVecteur &Valeur, const TVecteur &valEff, int Nmes);
    void Calcul();
    // Tests on the first FNbre values and counts (missing values left out), as Calcul makes them:
    bool TestDataEntier(); // every value a whole number; sets DataInteger
    bool TestEffectif();   // every count a whole number >= 0, no value twice
    bool TestFrequence();  // frequencies summing to 1 or to 100; sets FpourCent

private:
    // The numbers being computed: sorted with their counts, missing values left out.
    TVecteur val_, eff_;
    std::vector<int> preparer(); // fills val_, eff_; returns the indexes left out
    bool donneesEntieres();
    bool effectifsEntiers() const;
    bool frequencesCompletes();
    void statistiquesSimples();
    bool statistiquesPonderees();
    void statistiquesFrequences();
    void histogramme();
    void classesDonnees(bool effectifs);
    void calculeZscore();
};

class TStatistiqueDeuxVar
{
public:
    double Sy = 0, Sy2 = 0, Sx = 0, Sx2 = 0; // sums of Y, Y², X, X²
    double Sxx = 0, Syy = 0;                 // centred sums of squares
    double sigma = 0, covariance = 0, penteY = 0, Y0 = 0, SSE = 0, SSR = 0;
    double xmoyen = 0, ymoyen = 0;
    TVecteur X, Y;
    int Nbre = 0;
    double Fcorrelation = 0, FFisher = 0;

    // Line of Y on X over the indexes debut..fin (pairs with a missing value skipped).
    void Init(const TVecteur &ax, const TVecteur &ay, int debut, int fin);
    // 95 % bands at abscissa x about the line's value y: of the mean (maxM, minM) and of
    // an individual value (maxI, minI).
    void yConfidence(double x, double y, double &maxM, double &minM, double &maxI,
                     double &minI) const;
};

class TcalculStatistiqueResidu
{
public:
    static constexpr int NbreMaxResidus = 2048;

    int FNbre = 0, FNbreParam = 0;
    TVecteur Residus, Incertitudes, ResidusNormalises; // one per point of the fit range
    bool StatOK = false;
    bool avecIncert = false; // residuals divided by their uncertainties
    double t95 = 0;          // 95 % half-width of the residuals

    // Stores both counts and sizes the three vectors for ANbre residuals, which the caller
    // then fills.
    void SetValeur(int ANbre, int NParam);
    void Calcul();
};
