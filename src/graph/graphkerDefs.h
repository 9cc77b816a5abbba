#pragma once
// Enumerations, sets and module settings shared by the graph kernel and the graph views.
#include "graphkerCanvas.h"
#include "numerics/mesutil.h"

#include <QPointF>
#include <array>
#include <initializer_list>

// Raises the file's error, "Données du fichier incorrectes".
[[noreturn]] void IndiceHorsBornes();
// Raises the reader's error of a value outside its range, "Erreur de lecture du fichier".
[[noreturn]] void ValeurFichierHorsBornes();

// An enumeration value (or index) read from a file, checked against its range 0..dernier.
template <class E>
E EnumereFichier(int n, int dernier)
{
    if (n < 0 || n > dernier)
        ValeurFichierHorsBornes();
    return E(n);
}

// An array indexed from Debut to Fin, as the graph's tables are (coordinates 1..6,
// model colours -4..4, vector worlds 1..2...). The index is checked in every build, as
// ordinates, worlds and pages also come from files: outside the bounds it raises the
// file's error.
template <typename T, int Debut, int Fin>
struct Ttableau
{
    std::array<T, Fin - Debut + 1> v{};
    T &operator[](int i)
    {
        if (i < Debut || i > Fin)
            IndiceHorsBornes();
        return v[std::size_t(i - Debut)];
    }
    const T &operator[](int i) const
    {
        if (i < Debut || i > Fin)
            IndiceHorsBornes();
        return v[std::size_t(i - Debut)];
    }
    static constexpr int debut() { return Debut; }
    static constexpr int fin() { return Fin; }
};

// A set of enumeration values stored as a bit mask, bit n for the value at position n.
template <typename E, typename Bits = quint32>
struct Tensemble
{
    Bits bits = 0;
    constexpr Tensemble() = default;
    constexpr Tensemble(std::initializer_list<E> l)
    {
        for (E e : l)
            bits |= bit(e);
    }
    static constexpr Bits bit(E e) { return Bits(Bits(1) << int(e)); }
    constexpr bool contient(E e) const { return bits & bit(e); }
    constexpr void inclut(E e) { bits |= bit(e); }
    constexpr void exclut(E e) { bits &= Bits(~bit(e)); }
    constexpr bool vide() const { return bits == 0; }
    constexpr bool operator==(const Tensemble &) const = default;
};

enum Tmotif {
    mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein, mCarrePlein, mLosangePlein,
    mIncert, mHisto, mSpectre, mReticule, mBarreD, mBarreG, mLigneH
};
enum Ttrace {
    trLigne, trPoint, trResidus, trStat, trIntensite, trVitesse, trAcceleration, trSonagramme,
    trIndicateur, trCouleursSpectre
};
using TsetTrace = Tensemble<Ttrace, quint16>;
enum Tligne { LiDroite, LiModele, LiSpline, LiSinc };
enum ToptionGraphe {
    OgQuadrillage, OgPolaire, OgOrthonorme, OgMemeZero, OgPseudo3D, OgAnalyseurLogique,
    OgMemeEchelle, OgZeroGradue
};
using TsetOptionGraphe = Tensemble<ToptionGraphe, quint8>;
enum ToptionModele { OmEchelle, OmExtrapole };
using TsetOptionModele = Tensemble<ToptionModele, quint8>;
enum TmodifGraphe { gmEchelle, gmOptions, gmXY, gmValeurs, gmModele, gmPage, gmValeurModele };
using TsetModifGraphe = Tensemble<TmodifGraphe, quint8>;
enum TetatModele {
    ModeleConstruit, ModeleLineaire, ModeleDefini, SimulationDefinie, UniteParamDefinie, PasDeModele
};
using setEtatModele = Tensemble<TetatModele, quint8>;
enum TreperePage { SPstyle, SPmotif, SPcouleur };
enum Tcurseur {
    curSelect, curTexte, curLigne, curEfface, curReticule, curReticuleData, curOrigine, curZoomAv,
    curBornes, curMove, curEquivalence, curDebut, curFin, curDeplace, curFmaxi, curFmaxiSon,
    curReticuleModele
};
using TindiceMonde = int;    // 0..10, 0 = the X world
using indiceOrdonnee = int;  // 1..6
constexpr TindiceMonde mondeX = 0;
constexpr TindiceMonde mondeMax = 10;

// The graph options: colours, pen styles and markers by page and by ordinate, the cursor,
// vector and Fourier options and the options of new graphs. Process-wide, read by the
// drawing code; the preferences, colour, vector and Fourier dialogs write them.
struct TreglagesGraphe
{
    TAlphaColor CouleurGrille = 0xFFC0C0C0;
    TAlphaColor CouleurTexte = 0xFF0000FF;
    TAlphaColor CouleurLigne = 0xFF0000FF;
    TAlphaColor CouleurReticule = 0xFF000000;
    TAlphaColor CouleurFondReticule = 0xFFF5F5DC;
    int OrdreLissage = 3;               // spline order
    TreperePage ReperePage = SPcouleur; // how superposed pages are told apart
    bool FaussesCouleurs = true;        // of the sonagram
    int TaillePoint = 4;                // marker size
    int StyleReticule = 0;              // the crosshair's TStrokeDash
    float WidthEcran = 1.0f;            // pen width
    // Colour, pen style and marker by page number mod 13, and the defaults of ordinates 1..6.
    Ttableau<TAlphaColor, 0, 12> CouleurPages{{0xFF808080, 0xFF0000FF, 0xFFFF0000, 0xFF808000, 0xFF000080,
                                               0xFF800080, 0xFF008080, 0xFF808080, 0xFF000000, 0xFF008000,
                                               0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF}};
    Ttableau<TStrokeDash, 0, 12> StylePages{{TStrokeDash::Solid, TStrokeDash::Dash, TStrokeDash::Dot,
                                             TStrokeDash::DashDot, TStrokeDash::DashDotDot, TStrokeDash::Solid,
                                             TStrokeDash::Dash, TStrokeDash::Dot, TStrokeDash::DashDot,
                                             TStrokeDash::DashDotDot, TStrokeDash::Dash, TStrokeDash::Dot,
                                             TStrokeDash::DashDot}};
    Ttableau<Tmotif, 0, 12> MotifPages{{mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein, mCarrePlein,
                                        mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein}};
    Ttableau<TAlphaColor, 1, 6> CouleurCoord{{0xFF0000FF, 0xFFFF0000, 0xFF008000, 0xFF000080, 0xFF800080,
                                              0xFF008080}};
    Ttableau<TStrokeDash, 1, 6> StyleCoord{{TStrokeDash::Solid, TStrokeDash::Solid, TStrokeDash::Solid,
                                            TStrokeDash::Solid, TStrokeDash::Solid, TStrokeDash::Solid}};
    Ttableau<Tmotif, 1, 6> MotifCoord{{mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein}};
    // Models 1..4, superposed functions -1..-4.
    Ttableau<TAlphaColor, -4, 4> CouleurModele{{0xFF008080, 0xFF800000, 0xFF000080, 0xFF808080, 0xFFFF00FF,
                                                0xFF000000, 0xFF0000FF, 0xFFFF0000, 0xFF008000}};
    // Vectors: 1 velocity, 2 acceleration.
    Ttableau<TAlphaColor, 1, 2> CouleurVecteur{{0xFF0000FF, 0xFFFF0000}};
    bool CouleurVitesseImposee = true; // vectors in their own colours, not the curve's
    int NbreVecteur = 32;              // at most, per curve
    double EchelleVecteur = 0.06;      // vector size, a fraction of the graph
    bool ProlongeVecteur = false;
    bool ProjeteVecteur = false;
    bool UseSelectVecteur = false;     // vectors only at the points chosen
    // Fourier: decades shown in decibels, offset of superposed spectra, peak threshold.
    int DecadedB = 2;
    float DecalageCourbes = 2.0f;
    float PrecisionFFT = 0.02f;
    TsetOptionGraphe OptionGrapheDefaut; // given to every new or reset graph
    bool OptionsXY = true;
    bool GraduationPi = false;         // angle axes graduated in multiples of π
    double CoeffEllipse = 1.0;         // coverage factor of ellipses and bars: 1, 1.96 or 2.58
    // Data cursor and tangent tool.
    bool ReticuleComplet = true;       // the crosshair crosses the whole graph
    bool TraceIntersection = true;
    TligneRappel LigneRappelCurseur = lrXdeY;
    TligneRappel LigneRappelTangente = lrXdeY;
};
extern TreglagesGraphe ReglagesGraphe;

// State of the drawing, set as it goes.
extern QPointF TailleFenetreGraphe; // the panel holding the graph, set by the main window
extern int NbrePointsTrace;
extern bool AxeLogImpossible;       // a logarithmic axis met values <= 0

// Colour of a page: entry page mod 13 of CouleurPages, opaque white turned to black for good.
TAlphaColor GetCouleurPage(int page);
// Entry of the page tables (CouleurPages, StylePages, MotifPages) for a page number.
int IndexPage(int page);
