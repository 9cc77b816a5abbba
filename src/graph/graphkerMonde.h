#pragma once
// Axis worlds: the range of one axis of a graph, its graduation, its pixel map, its tick
// step and its label texts; and the scales of the velocity and acceleration arrows.
#include "document/formules/grandeurs.h"
#include "graphkerDefs.h"
#include "numerics/maths.h"
#include "numerics/mesutil.h"

#include <QPointF>
#include <QStringList>
#include <cstdint>
#include <span>

class TPaintBox;

// How the tick step of a linear axis was chosen: by the program, as typed, or by the program
// because the step typed gave fewer than 2 or more than 64 ticks over the range.
enum class TstatutPas : std::uint8_t { Automatique, Manuel, Refuse };

struct TpasGraduation {
    TstatutPas statut = TstatutPas::Automatique;
    double pas = 0;    // the typed step, or the step between two labels (0.1, 0.2, 0.5·10^k)
    int nticks = 1;    // ticks per labelled step
    int puissance = 0; // k: the power of ten of the step, for the labels' factor
};

// The tick step of a linear axis: the step typed (manuel) over its range etendue, else the
// automatic step of the range etendueAuto, coarser on a short axis.
TpasGraduation PasGraduation(double etendue, double pasManuel, bool manuel, double etendueAuto,
                             bool grandAxe);

// (hi − lo)/2 of a range, exact and finite even where hi − lo lies beyond the largest double.
inline double DemiEtendue(double lo, double hi)
{
    return hi / 2 - lo / 2;
}
// The end of a degenerate linear range [v, v]: v + absolu, or v + |v|/10⁹ when that is larger
// (beyond 2⁵³, v + 1 is v again; a span of a few gaps between doubles leaves nothing to graduate).
double ElargitDegenere(double v, double absolu);

// No graduation loop draws more ticks than this.
inline constexpr int TicksMax = 400;

class Tmonde
{
public:
    Tmonde() : Tmonde(nullptr) {}
    explicit Tmonde(TPaintBox *aOwner);
    void reset(bool IsPolaire);
    void affecteMinMax(double x);
    // Widens the range to V[Debut..Fin]; NaN and infinities are missing values.
    void Trouve(std::span<const double> V, int Debut, int Fin);
    // A decibel world's range found on its curves gets head room: its top becomes the first
    // multiple of 10 dB more than 5 dB above its highest value, so that the lines stay
    // below the axis's arrow and the labels reach the highest tens. Others unchanged.
    void MargeDecibel();
    float affecte(double r) const;
    void setDefaut();
    void setDelta(bool grandAxe);
    QString FormatMonde(double x) const;
    void SetMinMaxDefaut(double min, double max);
    void GetMinMaxDefaut();
    // The pixel map: pixel = a·(v − origine) + b, anchored at a world value of the range so
    // that it keeps its precision on a narrow range far from zero.
    double pixel(double v) const { return a * (v - origine) + b; }
    double valeur(double p) const { return (p - b) / a + origine; }
    // A data value as this world keeps it (log10, or decibels above MinidB), and back.
    double versMonde(double v) const;
    double donnee(double v) const;
    // The floor of a decibel world as a data value: MinidB, or the default floor when
    // MinidB is not a positive value (log10 of it would give no range at all).
    double plancherdB() const;
    // The extent from data value v1 to v2 as the labels count it: in decades on a
    // logarithmic axis, in dB on a decibel one.
    double ecart(double v1, double v2) const;
    void fixeEchelle(double pente, double v0, double p0); // pixel(v0) = p0, slope pente
    void etaleSur(double pMini, double pMaxi);            // mini on pixel pMini, maxi on pMaxi
    // The ticks of a linear graduation, v(k) = pointDebut + k·deltaAxe: how many lie below fin
    // (at least one, at most TicksMax), and whether the minor step still moves a value
    // between pointDebut and fin (else only labelled ticks are drawn).
    int nombreTicks(double fin) const;
    bool pasMineurAvance(double fin) const;
    // pointDebut + k·deltaAxe, by halves: the same double, without overflow on the widest ranges.
    double tick(int k) const { return 2 * (pointDebut / 2 + k * (deltaAxe / 2)); }
    // Widens a degenerate linear range [mini, mini] (ElargitDegenere), downwards when it
    // would leave the doubles.
    void elargitLin(double absolu);

    double minDefaut = 0, maxDefaut = 1; // user's range, in user units
    double mini = 0, maxi = 0;           // current range, in world values
    float minInt = 0, maxInt = 0;        // valid pixels on this axis
    bool horizontal = false;
    double miniOrtho = 0, maxiOrtho = 0;
    static constexpr double MinidBDefaut = 1e-6; // -120 dB
    static constexpr double DynamiquedB = 120;   // the most decibels a decibel axis spans
    double MinidB = MinidBDefaut;
    double a = 1, b = 0;  // pixels per world unit; the pixel of world value origine
    double origine = 0;   // with origine 0, pixel = a·v + b
    double az = 0, bz = 0;
    Tgraduation Graduation = gLin;
    bool defini = false;
    bool zeroInclus = true;
    bool autoTick = true;
    TlienGrandeur Axe; // the quantity of the axis; not owned
    double deltaAxe = 0;
    double exposant = 1;
    double pointDebut = 0;
    int Nticks = 1;
    int TickDebut = 0;
    bool graduationPiActive = false;
    int NbreChiffres = 3;
    QStringList TitreAxe;
    QPointF PTitre;
    float courbeBottom = 0, courbeTop = 0;
    QString formatDuree;
    double Arrondi = 1;
    bool Orthonorme = false;
    bool Polaire = false;

private:
    bool ticksDuree();
    bool ticksDate();
    void ticksDegre();
    void ticksPi();
    void fixeDebutGraduation(double pas);
};

// A decibel floor as the dialogs show and take it, in whole decibels (a floor that is not a
// positive value shows as the default's), and the floor value of a figure in decibels.
int PlancherEnDecibels(double plancher);
double PlancherDeDecibels(int decibels);

class TmondeVecteur
{
public:
    TmondeVecteur() = default;
    void Reset();
    void Trouve(const TVecteur *Vx, const TVecteur *Vy, int Nbre);
    void GetEntier(double x, double y, QPointF &P) const;
    void GetPolaire(double r, double teta, double rp, double tetap, double rs, double tetas, double &x,
                    double &y) const;

    double maxi = 0;
    double ax = 0, ay = 0;
    bool defini = false;
    bool vitesse = true;
    bool echelleTrace = false;
    float Dimension = 0;
    double echelle = 0;
    TindiceMonde MondeOrd = 1;
};
