#pragma once
// Enumerations, sets and module settings shared by the graph kernel and the graph views.
#include "graphkerCanvas.h"

#include <QPointF>
#include <array>
#include <cassert>
#include <initializer_list>

// An array indexed from Debut to Fin, as the graph's tables are (coordinates 1..6,
// model colours -4..4, vector worlds 1..2...).
template <typename T, int Debut, int Fin>
struct Ttableau
{
    std::array<T, Fin - Debut + 1> v{};
    T &operator[](int i)
    {
        assert(i >= Debut && i <= Fin);
        return v[std::size_t(i - Debut)];
    }
    const T &operator[](int i) const
    {
        assert(i >= Debut && i <= Fin);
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

// Module settings of the graph kernel: process-wide, read by the drawing code and written
// by the preferences, colour, vector and Fourier dialogs.
extern TAlphaColor CouleurGrille;
extern TAlphaColor CouleurTexte;
extern TAlphaColor CouleurLigne;
extern TAlphaColor CouleurReticule;
extern TAlphaColor CouleurFondReticule;
extern int OrdreLissage;
extern TreperePage ReperePage;
extern bool FaussesCouleurs;
extern int TaillePoint;
extern int StyleReticule; // a TStrokeDash
extern bool CouleurVitesseImposee;
extern Ttableau<TAlphaColor, 0, 12> CouleurPages;
extern Ttableau<TAlphaColor, -4, 4> CouleurModele;
extern Ttableau<TAlphaColor, 1, 2> CouleurVecteur;
extern Ttableau<TStrokeDash, 0, 12> StylePages;
extern Ttableau<Tmotif, 0, 12> MotifPages;
extern Ttableau<TAlphaColor, 1, 6> CouleurCoord;
extern Ttableau<TStrokeDash, 1, 6> StyleCoord;
extern Ttableau<Tmotif, 1, 6> MotifCoord;
extern QPointF TailleFenetreGraphe;
extern int NbrePointsTrace;
extern int NbreVecteur;
extern double EchelleVecteur;
extern bool ProlongeVecteur;
extern bool ProjeteVecteur;
extern int DecadedB;
extern bool UseSelectVecteur;
extern float DecalageCourbes;
extern float PrecisionFFT;
extern TsetOptionGraphe OptionGrapheDefaut;
extern bool AxeLogImpossible;
extern float WidthEcran;

// Colour of a page: entry page mod 13 of CouleurPages, opaque white turned to black for good.
TAlphaColor GetCouleurPage(int page);
// Entry of the page tables (CouleurPages, StylePages, MotifPages) for a page number.
int IndexPage(int page);
