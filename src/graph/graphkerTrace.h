#pragma once
// How TraceCourbe draws one curve: its lines (clipped to the band of its world, long
// signals reduced to min-max strokes), the pixel trace kept for following it with the
// mouse, its smoothing, the spectrogram, the markers, bars and vectors. Each routine draws
// on the graph's canvas with the pen it is given; the graph must have been scaled.
#include "graphker.h"

// Pixels a curve's lines may reach: its world's band widened by Marge.
struct TbandeCourbe
{
    float haut, bas; // pixel y; bas > haut
};
TbandeCourbe BandeCourbe(const TgrapheMes &g, const TCourbe &c);

// The pixel extremes of points debut..fin of a curve, over those its world maps: the
// topmost (smallest y, the largest value on a rising axis) and the lowest, each with its
// row; rows -1 when no point of the group is mapped. Long time signals and dense spectra
// are drawn from these, so that no peak of a pixel column is lost.
struct TextremesGroupe
{
    float haut = 0, bas = 0;
    int iHaut = -1, iBas = -1;
};
TextremesGroupe ExtremesGroupe(const TgrapheMes &g, const TCourbe &c, int debut, int fin);

// Lines of a curve (TraceCourbe). The general and time lines make the pixel trace too.
void LigneGenerale(TgrapheMes &g, TCourbe &c);
void LigneTemps(TgrapheMes &g, TCourbe &c);
void LigneDecalee(TgrapheMes &g, TCourbe &c);
// The screen points of the curve one pixel apart, in c.valExtrapole.
void TraceEcran(TgrapheMes &g, TCourbe &c);
// B-spline or sinc smoothing of a line curve from its page's columns; true when the
// curve's data were replaced (the caller puts the page's columns back after drawing).
bool LisseCourbe(TgrapheMes &g, TCourbe &c);
// The curve reads its page's columns again, all rows.
void RemetColonnesPage(TCourbe &c);
// Whether g is the sort quantity of the document (the abscissa of time signals).
bool EstGrandeurTri(const Tgrandeur *g);

// Spectrogram of the program's Fourier object, and its false-colour scale.
void TraceSonagramme(TgrapheMes &g, TCourbe &c);
void EchelleSonagramme(TgrapheMes &g);
// The width the colour scale takes along the left side of the box, a margin included (0
// without one): the ordinates' titles and labels stand beyond it.
double LargeurEchelleSonagramme(const TgrapheMes &g);
// Colour of a spectrogram cell of value v (0..1 of the loudest cell).
TAlphaColor CouleurSonagramme(double v);

// Markers of a trPoint curve, histogram bars, residual bars.
void TraceMarques(TgrapheMes &g, TCourbe &c, TAlphaColor couleur);
// Where markers and bars may be drawn: the plot area, widened by a marker so that a point on
// its edge (where the automatic scale puts the extreme values) is drawn whole; the plot area
// itself (elargie false) for arrows, which start on a point and leave it.
// Clipping starts and ends on g's canvas; nothing is clipped before the area is laid out.
void DebutDecoupe(TgrapheMes &g, bool elargie = true);
// Where the lines of curve c may be drawn: the plot area across (a zoom leaves points on both
// sides of it), their band along the ordinate, widened by the pen and an offset curve's shift.
void DebutDecoupeLigne(TgrapheMes &g, const TCourbe &c);
void FinDecoupe(TgrapheMes &g);
void TraceHistogramme(TgrapheMes &g, TCourbe &c, TAlphaColor couleur);
void TraceResidus(TgrapheMes &g, TCourbe &c);

// Velocity (genre 1) or acceleration (genre 2) arrows, with the scale legend.
void TraceVecteurs(TgrapheMes &g, TCourbe &c, int genre, TAlphaColor couleur);
// Arrow of pixel components D from P with a head `tete` pixels long.
void TraceFleche(TgrapheMes &g, QPointF P, QPointF D, float tete);
