#pragma once
// The modelling engine of a graph: the model text compiled into the document's models, the
// derivative trees the fit needs, and the weighted least-squares fit of the models to the
// current page (Gauss-Newton iterations with step halving, damped steps where halving fails),
// explicit, implicit and differential models alike. Fit failures never leave it as
// exceptions: the error is shown through the dialog service, the parameters the fit started
// from are put back and the page's flags record the outcome. The graph it serves is reached
// through HoteModele().
#include "document/genres.h"
#include "document/calculs/systdiff.h"
#include "document/modele/modeles.h"
#include "numerics/maths.h"

#include <QStringList>

#include <array>
#include <vector>

// Blanks of a model line (spaces and tabs) and a text without them: the page model's and the
// global model's lines are read alike.
bool EstBlanc(QChar c);
QString SansBlancs(QString s);

// Help topics of the fit's error boxes.
inline constexpr int AideDivergence = 13;
inline constexpr int AideIterations = 65;
inline constexpr int MaxIterations = 32;

// A fit has converged once the Gauss-Newton step left is below this fraction of every
// parameter's standard deviation (of its value where the deviation is 0)...
inline constexpr double PasNegligeable = 1e-6;
// ... or of the part of it that rounding leaves unknown: the solve knows a step to this many
// machine epsilons times √(Σw·y²)/s of a deviation, s the residuals' deviation.
inline constexpr double BruitSomme = 64;
// A Cholesky pivot that keeps no more than this fraction of its diagonal element: the
// parameter's column depends, to double precision, on the others.
inline constexpr double PivotDependant = 1e-11;
// Damping λ of the steps tried when halving fails: from the first value, ×10 while the sum
// does not decrease, up to the last; ÷10 after a success.
inline constexpr double AmortissementInitial = 1e-3;
inline constexpr double AmortissementMax = 1e8;

// u cut to two significant digits (truncated, not rounded); u unchanged unless positive
// and finite.
double TronqueDeuxChiffres(double u);

class TmodeleNum
{
public:
    TmodeleNum();
    ~TmodeleNum();
    TmodeleNum(const TmodeleNum &) = delete;
    TmodeleNum &operator=(const TmodeleNum &) = delete;

    // --- model text
    // Compiles every line of the model text Memo into Modeles and FonctionsSuperposees. The
    // caller has set NbreModele, NbreFonctionSuperposee, NbreParam and the host's state to
    // zero or empty. On error (shown in the error box) PosErreur is the 1-based position of
    // the faulty characters in Memo joined by '\n', LongErreur their count; false then.
    bool CompileModele(const QStringList &Memo, int &PosErreur, int &LongErreur);
    // After a successful compilation: graph check, derivative trees, parameter units, every
    // page's fit results reset.
    void ConstruitModele();

    // Frees the derivative trees (before the document's shared nodes go).
    void LibereDerivees();

    // --- fit of the current page
    // All models on one parameter vector; Ajuste false only computes them; WithMessage false
    // shows no box at all.
    void EffectueModele(bool Ajuste, bool WithMessage);
    // Model m alone, on the parameters it uses; always fits and reports.
    void EffectueModeleMono(int m);
    // X_inter, Y_inter of models 2.. where consecutive models of the same axes cross.
    void CalcIntersection();
    // With the extrapolation option, the models outside their intervals.
    void ExtrapoleModele();

    // --- the steps of a fit, run by the entries above on the models and parameters of
    // the last fit started (all of them when none was since the construction).
    bool InitialiseAjustement();
    void CalculModele(bool derivees);
    void CalculValeursFonction(int k1, int k2, bool derivees);
    void AccumuleMoindresCarres(bool derivees);
    bool BoucleAjustement();
    // Solves the normal equations: standard deviations, 95 % uncertainties and, with
    // avecPas, the step of each parameter.
    void ResoutSysteme(bool avecPas = true);
    // The step d of the damped normal equations (A + λ·diag A)·d = -B.
    void PasAmorti(double lambda);

    // Derivative of model k (1..4) with respect to parameter j (1..10); for a differential
    // model the sensitivity equation of that parameter. Owned.
    MatriceFonction derf{};
    // Derivative of model k's dy/dx with respect to parameter j: how the x term of the χ²
    // weights moves with the parameters. Owned; only with the χ² option.
    MatriceFonction derfPente{};
    bool erreurCalcul = false;
    bool depassement = false; // that error: a squared deviation or a weight's slope term overflowed
    bool erreurParam = false; // a parameter's deviation or step could not be computed
    bool IsModeleSysteme = true;
    bool modeleDependant = false;
    bool verifGraphe = true;
    // dy/dx of model k at each row, for the x term of the χ² weight.
    std::array<TVecteur, NbreIntervalles + 1> ValeurDeriveeX;
    // ∂y/∂p of model k, parameter j at each row.
    MatriceVecteur derivParam;
    // ∂(dy/dx)/∂p of model k, parameter j at each row (χ² with x uncertainties only).
    MatriceVecteur derivPente;
    bool converge = false;
    bool augmente = false;
    int NbreIterations = 0;
    // Of the parameters of the fit in order, as the last solve left them: the standard
    // deviation of the variable solved for (q for a parameter fitted through its inverse),
    // and whether the data leave the parameter undetermined.
    std::array<double, MaxParametres + 1> ecartPas{};
    std::array<bool, MaxParametres + 1> indetermine{};

private:
    // The fit in progress: its models, its parameters, and what differs for a one-model fit.
    struct Tajustement
    {
        std::vector<int> modeles;
        std::vector<int> parametres;
        bool mono = false;
        bool messages = true;
    };
    Tajustement tousModeles(bool messages) const;
    Tajustement unModele(int m) const;
    void Effectue(const Tajustement &a, bool Ajuste);
    void message(const QString &texte, int aide) const;
    void messageCalcul() const;

    // compilation
    bool compileLigne(const QString &ligne, int numero, QString &message, int &pos, int &lon);
    void intervalleSansNaN(int m);
    void verifieGraphe();
    void derivesFonction(int k);
    void derivesEquation(int k);
    void sensibilites(int k);

    // fit
    bool chi2Possible() const;
    void integre(int k1, int k2, bool derivees);
    void verifieValeurs(int k1, int k2, bool derivees) const;
    void testeConvergence();
    void appliquePas(double facteur);
    double bruitPas() const;
    bool pasNegligeable() const;
    bool amortit();
    bool itere();
    bool boucle(bool premiere, bool finale);
    bool perdus() const;
    bool termeXDiffere() const;
    QString indetermines() const;
    void sauve();
    void restaure();
    void normaliseSinusoides();
    double sommeY2(int k) const;

    // derf and derfPente let go of with the models (they read what the models read).
    TarbresSuivis suivis_;
    Tajustement courant;
    bool enCours = false;
    bool chi2Refuse = false; // a χ² weight was not finite: plain weights for this fit
    bool sansTermeX = false; // the χ² weights without their x term, for the first stage
    double amortissement = AmortissementInitial;
    std::array<double, NbreIntervalles + 1> S{}, Sprecedent{}, Chi2precedent{}, C{};
    std::array<std::array<double, MaxParametres + 1>, MaxParametres + 1> A{};
    std::array<double, MaxParametres + 1> B{}, d{}, sauvegarde{}, depart{};
    std::array<bool, MaxParametres + 1> indetermineDepart{};
};
