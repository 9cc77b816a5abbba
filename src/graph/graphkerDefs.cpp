// Module settings of the graph kernel at their initial values.
#include "graphkerDefs.h"

using enum TStrokeDash;

TAlphaColor CouleurGrille = 0xFFC0C0C0;
TAlphaColor CouleurTexte = 0xFF0000FF;
TAlphaColor CouleurLigne = 0xFF0000FF;
TAlphaColor CouleurReticule = 0xFF000000;
TAlphaColor CouleurFondReticule = 0xFFF5F5DC;
int OrdreLissage = 3;
TreperePage ReperePage = SPcouleur;
bool FaussesCouleurs = true;
int TaillePoint = 4;
int StyleReticule = 0;
bool CouleurVitesseImposee = true;
Ttableau<TAlphaColor, 0, 12> CouleurPages = {{0xFF808080, 0xFF0000FF, 0xFFFF0000, 0xFF808000, 0xFF000080,
                                              0xFF800080, 0xFF008080, 0xFF808080, 0xFF000000, 0xFF008000,
                                              0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF}};
Ttableau<TAlphaColor, -4, 4> CouleurModele = {{0xFF008080, 0xFF800000, 0xFF000080, 0xFF808080, 0xFFFF00FF,
                                               0xFF000000, 0xFF0000FF, 0xFFFF0000, 0xFF008000}};
Ttableau<TAlphaColor, 1, 2> CouleurVecteur = {{0xFF0000FF, 0xFFFF0000}};
Ttableau<TStrokeDash, 0, 12> StylePages = {{Solid, Dash, Dot, DashDot, DashDotDot, Solid, Dash, Dot, DashDot,
                                            DashDotDot, Dash, Dot, DashDot}};
Ttableau<Tmotif, 0, 12> MotifPages = {{mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein, mCarrePlein,
                                       mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein}};
Ttableau<TAlphaColor, 1, 6> CouleurCoord = {{0xFF0000FF, 0xFFFF0000, 0xFF008000, 0xFF000080, 0xFF800080,
                                             0xFF008080}};
Ttableau<TStrokeDash, 1, 6> StyleCoord = {{Solid, Solid, Solid, Solid, Solid, Solid}};
Ttableau<Tmotif, 1, 6> MotifCoord = {{mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein}};
QPointF TailleFenetreGraphe(0, 0);
int NbrePointsTrace = 0;
int NbreVecteur = 32;
double EchelleVecteur = 0.06;
bool ProlongeVecteur = false;
bool ProjeteVecteur = false;
int DecadedB = 2;
bool UseSelectVecteur = false;
float DecalageCourbes = 2.0f;
float PrecisionFFT = 0.02f;
TsetOptionGraphe OptionGrapheDefaut;
bool AxeLogImpossible = false;
float WidthEcran = 1.0f;

int IndexPage(int page)
{
    const int i = page % 13;
    return i < 0 ? i + 13 : i;
}

TAlphaColor GetCouleurPage(int page)
{
    TAlphaColor &c = CouleurPages[IndexPage(page)];
    if (c == 0xFFFFFFFF)
        c = 0xFF000000;
    return c;
}
