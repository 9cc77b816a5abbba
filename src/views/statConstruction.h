#pragma once
// What the statistics tab shows, computed as plain data from the current page: the
// characteristics and distribution grids, the curves and the vertical marks of the
// statistics graph. The options dialog and the tab then show it (optStat, grapheStat).
#include "document/formules/grandeurs.h"
#include "graph/graphkerDefs.h"
#include "numerics/statcalc.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The analysed quantity and its counts or frequencies: codes in grandeurs (128 = none).
inline int IndexStat = 128;
inline int IndexEffectif = 128;
// The statistics object being shown, normally the current page's.
inline TcalculStatistique *StatPage = nullptr;
// StatPage is the statistics object of a page of the document.
bool StatPageValide();

// The curves and marks the user asked for (the dialog's check boxes).
struct TchoixStat
{
    bool gauss = false, distribution = false, moyenne = false, poisson = false, binome = false;
    bool int1um = false, int2um = false, int2Sigma = false, int1Sigma = false;
};

// The names the rebuild reads and settles, with what it tells the tab.
struct TetatStat
{
    QString NomStat, NomEffectif;
    QString erreurStat;        // for the status bar, emptied once shown
    bool PoissonPermis = false; // the Poisson and binomial curves may be offered
    TlienGrandeur frequenceDefaut; // "N", the Y of the histogram without counts
    TlienGrandeur FrequenceGr;     // the Y of the histogram, chosen by the rebuild
};

// One curve of the statistics graph, drawn from point debut to point fin.
struct TcourbeStat
{
    QString role; // "points", "histogramme", "distribution", "gauss", "poisson", "binomiale"
    TVecteur x, y;
    int debut = 0, fin = -1;
    TsetTrace trace;
    Tmotif motif = mCroix;
    TAlphaColor couleur = 0xFF000000;
    TlienGrandeur varY; // none for the laws
    bool courbeExp = true;
    int indexModele = 0;
    bool barresCreuses = false; // outlined bars, the histogram seen through them
};

// A vertical line (texte empty) or a label at abscissa x.
struct TmarqueStat
{
    double x = 0;
    TAlphaColor couleur = 0xFF000000;
    QString texte; // as shown: " " + label + " "
    bool ligne() const { return texte.isEmpty(); }
};

struct TconstructionStat
{
    bool grapheOK = false; // the statistics could be computed: graph and grids below are set
    QString titre;         // "Statistique : " + the quantity
    std::vector<std::array<QString, 2>> statGrid; // 8 or 12 rows of (label, value)
    QStringList distEntete;                       // the header row of the distribution
    std::vector<QStringList> distLignes;          // its data rows
    std::array<int, 3> distLargeurs{};            // column widths
    int distLargeurGrille = 0;
    std::vector<TcourbeStat> courbes;
    std::vector<TmarqueStat> marques;
    double mini0 = 0, maxi0 = 1, mini1 = 0, maxi1 = 1; // abscissa and ordinate worlds
};

// Half the standard normal density at -3.0, -2.9 ... 0: the Gauss curve's shape.
extern const std::array<double, 31> DemiGauss;

// The display precision of x for a spread sigma about mean moyenne: the digits that
// tell the values apart, held within 3 to 8 (8 for sigma = 0, 3 for a zero mean).
int PrecisionStat(double sigma, double moyenne);

// The whole rebuild on the current page into res: the analysed quantity chosen when
// NomStat names none, the statistics computed in StatPage with its fallbacks, then the
// grids, curves and marks. False when there is nothing to show (no quantity, or
// statistics that cannot be computed: res.grapheOK false).
bool ConstruitStatistique(TetatStat &etat, const TchoixStat &choix, TconstructionStat &res);
