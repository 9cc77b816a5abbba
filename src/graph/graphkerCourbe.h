#pragma once
// The coordinates a graph plots and the curves it draws.
#include "document/formules/grandeurs.h"
#include "graphkerDefs.h"
#include "graphkerTracePixels.h"
#include "numerics/maths.h"

#include <QString>
#include <bitset>
#include <memory>
#include <vector>

// One coordinate of a graph: what to plot against what, and how.
struct TCoordonnee
{
    QString nomX, nomY;
    int codeX = 128, codeY = 128; // codes in grandeurs; 128 = none
    TindiceMonde iMondeC = 1;
    TsetTrace Trace;
    Tligne Ligne = LiDroite;
    TAlphaColor couleur = 0xFF000000;
    TStrokeDash styleT = TStrokeDash::Solid;
    Tmotif Motif = mCroix;
};
using TListeY = Ttableau<TCoordonnee, 1, 6>;

// Columns are shared with the document: a curve holds the page's PVecteur without copying,
// which keeps the column while the curve lives. A curve made for itself (model tables) owns
// its columns the same way; Adetruire says which it is.
using TVecteurPartage = std::shared_ptr<TVecteur>;

class TCourbe
{
public:
    // Rows D to F of the columns AX, AY of the quantities VX, VY, in page 1's colour, line and marker.
    TCourbe(TVecteurPartage AX, TVecteurPartage AY, int D, int F, Tgrandeur *VX, Tgrandeur *VY);
    void setStyle(TAlphaColor Acouleur, TStrokeDash Astyle, Tmotif Amotif);
    void calcul();

    TtracePixels valExtrapole;
    TVecteurPartage valX, valY;
    TVecteurPartage incertX, incertY;
    TVecteurPartage valXder, valYder;
    TVecteurPartage valXder2, valYder2;
    TsetTrace trace{trPoint};
    int DebutC = 0, finC = -1;
    int NbreExtrapole = 0;
    TindiceMonde iMondeC = 1;
    TlienGrandeur varX, varY; // not owned
    TlienGrandeur varXder, varYder;
    Ttableau<TlienGrandeur, 1, 2> varDer{};
    TAlphaColor Couleur;
    TStrokeDash StyleT;
    Tmotif Motif;
    int IndexModele = 0;
    bool Adetruire = false;
    bool DetruireIncert = false;
    bool CourbeExp = false;
    bool BarresCreuses = false; // bars outlined, not filled: a law over a histogram
    bool PortraitDePhase = false, ModeleParametrique = false, ModeleParamX1 = false;
    int Page = 0;
    double valeurEff = NAN, valeurMoy = NAN, valeurMin = NAN, valeurMax = NAN, periode = NAN;
    float decalage = 0;
    std::bitset<256> PointSelect;
    bool traceFin = false;
    // Its own colour even among superposed pages told apart by colour (a spectrum's
    // envelope, lighter than its page's lines).
    bool couleurPropre = false;
    Tligne optionLigne = LiDroite;
};

// Last index of the curve that its columns hold (finC when they are long enough); below
// DebutC without columns.
int FinCourbe(const TCourbe &c);
