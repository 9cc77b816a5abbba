#pragma once
// A model line: y(x)=expression for a fitted model, y(x):=expression for a function only
// drawn, y'=… and y''=… for differential models, y[i]=… for recurrences. A compiled
// formula that also knows its ordinate and abscissa, its fit results and whether it is a
// sinusoid, and tabulates itself for the graphs.
#include "document/formules/fonction.h"
#include "numerics/maths.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TcalculStatistiqueResidu;

class Tmodele : public Tfonction
{
public:
    Tmodele();
    ~Tmodele() override;

    // Parses and compiles one blank-free model line. Raises ECompile with the message and
    // posErreur, LongErreur locating the fault in the line; false (with
    // MessageErreurCompile) when the expression itself does not compile.
    bool compileM(const QString &LigneCourante, int &posErreur, int &LongErreur);
    // The same without raising, for the modelling panel: on any failure the message is in
    // MessageErreurCompile, the position and length point into the line and the head is
    // cleared.
    bool compileModele(const QString &LigneCourante, int &posErreur, int &LongErreur);

    // The model between miniX and maxiX (geometric steps when logX): 193 points, refined
    // where the curve bends, points without a value dropped, sorted on X. X and Y hold at
    // least 193 values (grown when shorter); their length bounds the refinement.
    // PointFinal: index of the last point, -1 when none.
    void GenereM(TVecteur &X, TVecteur &Y, double miniX, double maxiX, bool logX, int &PointFinal);
    // The model at abscissa x, with the current page's columns, constants and parameters,
    // as GenereM computes its points; NaN where it has no value.
    double ValeurEn(double x);
    // A model of the parameters graph: 257 points, no refinement; PointFinal 256.
    void GenereMGlb(TVecteur &X, TVecteur &Y, double miniX, double maxiX, bool logX, int &PointFinal);
    // An implicit model for the axes axeX, axeY of a graph of page `page`: 341 points.
    void GenereEquation(TVecteur &X, TVecteur &Y, CodeGrandeur axeX, CodeGrandeur axeY, int page,
                        int &PointFinal);
    // The most points whose residuals are computed.
    static constexpr int NbreMaxPointsResidus = 1024;
    // Residuals data − model over interval mC of the current page into ResiduStat (at
    // most 1,024 points, else the statistics stay reset). Classe is not used.
    void CalculResidu(int mC, int Classe);
    // Copies indexes, flags, head, sinusoid codes, colour and memo line (not the formula).
    // The copy lets go of those codes as the source does (OublieModelesLisant).
    void Assign(const Tmodele &Amodele);
    // y and every experimental quantity the model reads (x excepted) have uncertainties.
    bool chi2Permis() const;
    // A differential equation of first or second order: integrated, not evaluated.
    bool differentiel() const { return genreC == g_diff1 || genreC == g_diff2; }
    // The tree written for pgfplots; empty when it cannot be.
    QString expressionLatex(const QString &exposantX) const;

    CodeGrandeur indexX = grandeurInconnue;  // abscissa
    CodeGrandeur indexY = grandeurInconnue;  // ordinate
    CodeGrandeur indexYp = grandeurInconnue; // y' when it exists
    bool Ajuste = false;
    bool Implicite = false;
    bool Lineaire = false;
    bool LineaireVar = false;
    QString enTete;
    std::uint32_t couleurM = 0; // drawing colour, 0xAARRGGBB
    int LigneMemo = 0;
    bool IsSinusoide = false;
    bool IsCosinus = false;
    bool VariableEgalAbscisse = false;
    // Parameter numbers (1..10) of a sinusoid; 128 when not found.
    CodeGrandeur Amplitude = grandeurInconnue;
    CodeGrandeur Phase = grandeurInconnue;
    CodeGrandeur PeriodeOuFrequence = grandeurInconnue;
    std::unique_ptr<TcalculStatistiqueResidu> ResiduStat;
    double SommeCarreY = 0;
    double sigmaY = 0;
    double chi2Relatif = 0;
    int NbreParamModele = 0;
    int NbrePointsModele = 0;
    Pelement fchi2 = nullptr; // owned
    bool ErreurModele = false;
    int PosErreurModele = 0;

private:
    void compileExpression(int ordre, int posEgal, int &posErreur, int &LongErreur, bool &ok);
    void choisitAbscisse();
    void choisitAbscisseGlb();
    void chercheSinusoide();
    double valeurModele();
};

// The parametric curve x = model 1, y = model 2 of quantity 0 running from tmin to tmax:
// 201 points refined where the curve bends, points without a value dropped, sorted on
// the parameter. X and Y are grown to 2,048 values when shorter.
void GenereModeleParametrique(TVecteur &X, TVecteur &Y, int &PointFinal, double tmin, double tmax);
// Start values of the current page's parameters that have none: the previous page's,
// else page 1's, else the parameter's order of magnitude.
void InitialiseParametresPage();

// --- the document's models, indexed 1..4 (slot 0 unused): those of the data, the functions
// drawn over them, and the same for the parameters graph
using TableauModeles = std::array<Tmodele *, NbreIntervalles + 1>;
using TableauReel4 = std::array<double, NbreIntervalles + 1>;
inline TableauModeles Modeles{};
inline TableauModeles FonctionsSuperposees{};
inline TableauModeles ModelesGlb{};
inline TableauModeles FonctionsSuperposeesGlb{};
inline int NbreModele = 0;
inline int NbreFonctionSuperposee = 0;
inline int NbreModeleGlb = 0;
inline int NbreFonctionSuperposeeGlb = 0;
inline QStringList TexteModele; // the model lines as typed
// Results of the last computation of the global model, per model 1..4: the weighted sum of
// squared residuals and the relative deviation √(S/Σy²); whether it is weighted by the
// uncertainties.
inline TableauReel4 Chi2Glb{};
inline TableauReel4 PrecisionModeleGlb{};
inline bool chi2ActifGlb = false;

// The quantities of the codes in retirees are about to be freed (the computed ones, when the
// expressions are compiled again): every model that reads one of them, or names one by its
// codes, lets go of its tree and of its quantities, so that nothing reaches the freed ones
// through it. Its line stays (enTete, expression) and is compiled again before the next fit
// or drawing.
void OublieModelesLisant(const TsetGrandeur &retirees);
// Every model lets go of its tree and quantities: the document's quantities are all freed.
void OublieModeles();
// Every model that reads g lets go of it (by address: g is not read). Installed as what the
// document does before a quantity is freed (InstalleAvantLiberation), by DebutDocument.
void OublieModelesLisant(const Tgrandeur *g);

// Trees built from the models' and kept beside them (the fit engines' derivatives, by model
// and parameter): the three let-goes above reach them too. Each tree that reads a quantity
// let go of is freed and its slot set to nil; the holder builds it again from the model.
// A holder enrols its slots with one of these for as long as it keeps them.
class TarbresSuivis
{
public:
    TarbresSuivis();
    ~TarbresSuivis();
    TarbresSuivis(const TarbresSuivis &) = delete;
    TarbresSuivis &operator=(const TarbresSuivis &) = delete;
    // Every slot of every row of tableau (an array of arrays of trees).
    template <class Tableau>
    void suit(Tableau &tableau)
    {
        for (auto &ligne : tableau)
            lignes_.emplace_back(ligne);
    }
    // The slots' trees that f says to let go of, freed.
    template <class F>
    void oublie(F f)
    {
        for (std::span<Pelement> ligne : lignes_)
            for (Pelement &t : ligne)
                if (t != nullptr && f(t))
                    LibereElement(t);
    }

private:
    std::vector<std::span<Pelement>> lignes_;
};

// ok := false when the uncertainties a chi² test needs are missing for that quantity.
void Chi2PermisGrandeur(bool &ok, CodeGrandeur code);
// Crossing of curves f and g on page p, quantity code running over [x1, x2]: x and y
// (NaN when there is none). Evaluation errors propagate.
void CalculIntersection(CodePage p, CodeGrandeur code, Pelement f, Pelement g, double &x,
                        double &y, double x1, double x2);
