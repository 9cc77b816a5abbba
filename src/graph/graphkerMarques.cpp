// Point-wise drawing of a curve: the markers of trPoint curves (crosses, circles, squares,
// diamonds, uncertainty ellipses and bars, histogram and bar strokes, spectrum lines,
// reminder lines), the histogram of trStat curves and the residual bars.
#include "graphkerTrace.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr TAlphaColor Argent = 0xFFC0C0C0;

// Whether row i of the curve's page is active (rows of curves without a page always are).
bool actif(const TCourbe &c, int i)
{
    if (c.Page < 0 || c.Page > NbrePages || !pages[std::size_t(c.Page)])
        return true;
    return pages[std::size_t(c.Page)]->getPointActif(i);
}

QPointF pixel(const TgrapheMes &g, const TCourbe &c, double x, double y)
{
    QPointF P;
    g.WindowRT(x, y, c.iMondeC, P);
    return P;
}

// A pixel length from a value times a scale; NaN, infinite or huge lengths count as 0.
double longueurPixel(double v)
{
    const double r = std::fabs(std::nearbyint(v));
    return r < 1e9 ? r : 0;
}

// Everything one trPoint curve needs to draw its markers.
class Tmarques
{
public:
    Tmarques(TgrapheMes &g, TCourbe &c, TAlphaColor couleur) : g(g), c(c), couleur(couleur) {}
    void trace();

private:
    void demiLargeur();
    void prepare();
    void ligneSpectre();
    void marque(int i);
    void incertitude(int i, QPointF P);
    void carre(QPointF P);

    TgrapheMes &g;
    TCourbe &c;
    TAlphaColor couleur;
    float d = 1;
    float w = 0, baseY = 0; // bar half-width, pixel y of the bars' base
    float off = 0;          // offset of spectrum lines
    float baseSpectre = 0;
    Tmotif motif = mCroix;
    TbandeCourbe bande{};
};

void Tmarques::demiLargeur()
{
    const Tmonde &wm = g.monde[c.iMondeC];
    if (wm.Graduation != gLin || g.monde[0].Graduation != gLin) {
        c.Motif = mCroix; // bars need linear worlds: crosses, for good
        return;
    }
    baseY = wm.affecte(wm.mini);
    const int fin = FinCourbe(c);
    const int intervalles = fin - c.DebutC;
    if (intervalles <= 0)
        return; // a single bar is a plain stroke (w = 0)
    const TVecteur &X = *c.valX;
    const double x1 = g.WindowX(X[std::size_t(c.DebutC)]), x2 = g.WindowX(X[std::size_t(fin)]);
    double demi = std::fabs(x2 - x1) / intervalles / 2;
    if (intervalles <= 63)
        for (int i = c.DebutC; i < fin; ++i)
            demi = std::min(demi, std::fabs(double(g.WindowX(X[std::size_t(i + 1)])) - g.WindowX(X[std::size_t(i)])) / 2);
    if (demi > 1)
        demi -= 1;
    w = float(demi);
}

void Tmarques::ligneSpectre()
{
    const Tmonde &wm = g.monde[c.iMondeC];
    const double base = wm.Graduation != gLin ? wm.mini : 0;
    off = g.OptionGraphe.contient(OgAnalyseurLogique) ? 0 : c.decalage;
    const TVecteur &X = *c.valX;
    baseSpectre = wm.affecte(base);
    // From the first line to the last, within the plot: after a zoom, lines lie beyond
    // either side, where the world gives no pixel.
    const Tmonde &wx = g.monde[0];
    const QRectF &L = g.LimiteCourbe;
    auto bord = [&](double x) { return std::min(std::max(wx.pixel(wx.versMonde(x)), L.left()), L.right()); };
    const QPointF P1(bord(X[std::size_t(c.DebutC)]), baseSpectre);
    const QPointF P2(bord(X[std::size_t(FinCourbe(c))]), baseSpectre);
    const QPointF decal(off, -off);
    if (P2.x() > P1.x()) // none when every line lies on one side of the view
        g.Segment(P1 + decal, P2 + decal);
}

void Tmarques::prepare()
{
    if (c.Motif == mHisto || c.Motif == mBarreD || c.Motif == mBarreG)
        demiLargeur();
    if (ReglagesAjustement.TraceEllipse && c.Motif != mHisto && c.Motif != mSpectre && c.Motif != mBarreD && c.Motif != mBarreG)
        c.Motif = mIncert;
    g.CreatePen(TStrokeDash::Solid, g.penWidth, couleur);
    g.CreateSolidBrush(couleur); // the filled markers
    switch (c.Motif) {
    case mHisto:
        if (w < 11) {
            g.SetStrokeThickness(1);
            break;
        }
        w -= 2;
        if (c.IndexModele == 0 || c.CourbeExp) {
            TAlphaColor teinte = g.indexHisto == 0 ? couleur : EclaircitCouleur(couleur);
            g.indexHisto = (g.indexHisto + 1) % 3;
            g.CreateSolidBrush(teinte);
            g.SetStrokeThickness(3);
        } else {
            // Smoothed curves have an index beyond the model colours: their own colour.
            const bool modele = c.IndexModele >= ReglagesGraphe.CouleurModele.debut() && c.IndexModele <= ReglagesGraphe.CouleurModele.fin();
            g.CreateSolidBrush(modele ? ReglagesGraphe.CouleurModele[c.IndexModele] : couleur);
            g.SetStrokeThickness(1);
        }
        if (c.BarresCreuses)
            g.canvas->setFill(false, couleur);
        break;
    case mSpectre: ligneSpectre(); break;
    case mBarreD:
    case mBarreG: g.SetStrokeThickness(3 * g.penWidth); break;
    default: break;
    }
    motif = c.Motif;
    if (g.superposePage && c.Motif <= mCarrePlein && c.Page != 0 && ReglagesGraphe.ReperePage == SPmotif)
        motif = ReglagesGraphe.MotifPages[IndexPage(c.Page)];
}

void Tmarques::trace()
{
    d = g.dimPoint;
    bande = BandeCourbe(g, c);
    const int fin = FinCourbe(c);
    if (c.DebutC < 0 || c.DebutC > fin)
        return;
    prepare();
    int pas = std::max(g.PasPoint, 1);
    const bool abscisseTemps = EstGrandeurTri(c.varX.get()) ||
                               (c.varX && grandeurs[std::size_t(cFrequence)] == c.varX.get());
    // Rows in increasing abscissa: those in view, from the first to the last (after a zoom,
    // a few of many rows share the width).
    int debut = c.DebutC, dernier = fin;
    if (abscisseTemps) {
        const QRectF &L = g.LimiteCourbe;
        auto dehors = [&](int i, bool gauche) {
            const float x = g.WindowX((*c.valX)[std::size_t(i)]);
            return !(x > 0) || (gauche ? x < L.left() : x > L.right());
        };
        if (L.width() > 0) { // laid out
            while (debut < fin && dehors(debut, true))
                ++debut;
            while (dernier > debut && dehors(dernier, false))
                --dernier;
            debut = std::max(c.DebutC, debut - 1); // the neighbours, whose markers the edge cuts
            dernier = std::min(fin, dernier + 1);
        }
        const double n = std::ceil((dernier - debut) / (2 * g.LimiteFenetre.width()));
        if (n > pas && n < 1e9)
            pas = int(n);
    }
    if (motif == mSpectre && pas > 1) {
        // Several lines to a pixel column: each group of pas lines is drawn as its tallest
        // one, so that every peak keeps its height whatever the number of lines.
        for (std::int64_t i = debut; i <= dernier; i += pas) {
            const TextremesGroupe e = ExtremesGroupe(g, c, int(i), int(std::min<std::int64_t>(i + pas - 1, dernier)));
            if (e.iHaut >= 0)
                marque(e.iHaut);
        }
        return;
    }
    // The rows that are multiples of pas, from the first one at or after debut (in 64 bits:
    // a step read from a file may be near the largest int).
    for (std::int64_t i = (std::int64_t(debut) + pas - 1) / pas * pas; i <= dernier; i += pas)
        marque(int(i));
}

void Tmarques::carre(QPointF P)
{
    const float x = float(P.x()), y = float(P.y());
    g.MyDrawRectXY(x - d, y - d, x + d, y + d);
}

void Tmarques::incertitude(int i, QPointF P)
{
    const bool avec = c.varX && c.varY && c.incertX && c.incertY && i < int(c.incertX->size()) &&
                      i < int(c.incertY->size());
    if (!avec) {
        carre(P);
        return;
    }
    const double k = ReglagesGraphe.CoeffEllipse;
    const double x = (*c.valX)[std::size_t(i)], y = (*c.valY)[std::size_t(i)];
    const double ux = k * (*c.incertX)[std::size_t(i)], uy = k * (*c.incertY)[std::size_t(i)];
    const QPointF A = pixel(g, c, x - ux, y + uy), B = pixel(g, c, x + ux, y - uy);
    if (A == B || A.x() < 0 || A.y() < 0 || B.x() < 0 || B.y() < 0) {
        carre(P);
        return;
    }
    const float px = float(P.x()), py = float(P.y());
    if (A.x() != B.x() && A.y() != B.y()) {
        g.SegmentXY(px, py - 1, px, py + 1);
        g.SegmentXY(px - 1, py, px + 1, py);
        g.MyDrawEllipse(float(A.x()), float(A.y()), float(B.x()) + 1, float(B.y()) + 1);
        return;
    }
    // One uncertainty only: its bar (a bar of zero length is not drawn).
    if (A.x() != B.x())
        g.SegmentXY(float(A.x()), py, float(B.x()), py);
    if (A.y() != B.y())
        g.SegmentXY(px, float(A.y()), px, float(B.y()));
}

void Tmarques::marque(int i)
{
    const QPointF P = pixel(g, c, (*c.valX)[std::size_t(i)], (*c.valY)[std::size_t(i)]);
    if (P.x() <= 0 || P.y() < bande.haut || P.y() > bande.bas)
        return;
    const float x = float(P.x()), y = float(P.y());
    if (!actif(c, i)) { // two silver circles, whatever the marker
        const TStrokeDash style = g.penStyle;
        const float epaisseur = g.penEpaisseur;
        const TAlphaColor avant = g.penCouleur;
        g.CreatePen(TStrokeDash::Solid, 1, Argent);
        g.MyDrawEllipse(x - d, y - d, x + d + 1, y + d + 1);
        g.MyDrawEllipse(x - 2 * d, y - 2 * d, x + 2 * d + 1, y + 2 * d + 1);
        g.CreatePen(style, epaisseur, avant);
        return;
    }
    switch (motif) {
    case mCroix:
        g.SegmentXY(x - d, y, x + d, y);
        g.SegmentXY(x, y - d, x, y + d);
        break;
    case mCroixDiag:
        g.SegmentXY(x - d, y - d, x + d, y + d);
        g.SegmentXY(x + d, y - d, x - d, y + d);
        break;
    case mCerclePlein:
        g.canvas->fillEllipse(QRectF(QPointF(x - d, y - d), QPointF(x + d + 1, y + d + 1)));
        [[fallthrough]];
    case mCercle: g.MyDrawEllipse(x - d, y - d, x + d + 1, y + d + 1); break;
    case mCarrePlein:
        g.MyFillRectXY(x - d, y - d, x + d, y + d);
        [[fallthrough]];
    case mCarre: g.MyDrawRectXY(x - d, y - d, x + d, y + d); break;
    case mLosange:
    case mLosangePlein: {
        const QPointF losange[5] = {{x - d, y}, {x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}};
        if (motif == mLosangePlein)
            g.canvas->fillPolygon(std::span(losange, 4));
        g.canvas->drawPolyline(losange);
        break;
    }
    case mIncert: incertitude(i, P); break;
    case mHisto:
        if (w != 0) {
            g.MyFillRectXY(x - w, baseY, x + w, y);
            g.MyDrawRectXY(x - w, baseY, x + w, y);
        } else
            g.SegmentXY(x, baseY, x, y);
        break;
    case mSpectre: {
        const float b = baseSpectre;
        g.SegmentXY(x, b, x + off, b - off);
        g.SegmentXY(x + off, b - off, x + off, y - off);
        break;
    }
    case mReticule: {
        QPointF Q;
        g.WindowXY(g.monde[0].mini, g.monde[c.iMondeC].mini, c.iMondeC, Q);
        if (y != float(Q.y()))
            g.SegmentXY(float(Q.x()), y, x, y);
        if (x != float(Q.x()))
            g.SegmentXY(x, float(Q.y()), x, y);
        g.MyDrawEllipse(x - d, y - d, x + d + 1, y + d + 1);
        break;
    }
    case mBarreD: g.SegmentXY(x - 2, baseY, x - 2, y); break;
    case mBarreG: g.SegmentXY(x + 2, baseY, x + 2, y); break;
    case mLigneH: g.SegmentXY(x - d, y, x + d, y); break;
    }
}

} // namespace

void TraceMarques(TgrapheMes &g, TCourbe &c, TAlphaColor couleur)
{
    if (!c.valX || !c.valY)
        return;
    Tmarques(g, c, couleur).trace();
}

void TraceHistogramme(TgrapheMes &g, TCourbe &c, TAlphaColor couleur)
{
    // Successive histograms in the colour, lightened once, lightened twice.
    TAlphaColor teinte = couleur;
    for (int k = 0; k < g.indexHisto; ++k)
        teinte = EclaircitCouleur(teinte);
    g.indexHisto = (g.indexHisto + 1) % 3;
    g.CreateSolidBrush(teinte);
    const int fin = FinCourbe(c);
    int i = std::max(c.DebutC, 0);
    if (i > fin)
        return;
    const TVecteur &X = *c.valX, &Y = *c.valY;
    QPointF Q;
    do {
        Q = pixel(g, c, X[std::size_t(i)], 0);
        ++i;
    } while (!(Q.x() >= 0) && i < fin);
    float gauche = float(Q.x());
    const float base = float(Q.y());
    const float h = g.penWidth / 2 + 1;
    while (i <= fin) {
        const QPointF P = pixel(g, c, X[std::size_t(i)], Y[std::size_t(i)]);
        if (P.x() < 0)
            break;
        if (Y[std::size_t(i)] > 0 && base >= 0 && P.y() >= 0) {
            g.MyFillRectXY(gauche, base, float(P.x()) - h, float(P.y()));
            g.MyDrawRectXY(gauche, base, float(P.x()) - h, float(P.y()));
        }
        gauche = float(P.x()) + h;
        ++i;
    }
}

void TraceResidus(TgrapheMes &g, TCourbe &c)
{
    const int m = c.iMondeC;
    const QPointF O = pixel(g, c, 0, 0);
    const bool ux = ReglagesAjustement.TraceEllipse && c.varX && c.incertX;
    const bool uy = ReglagesAjustement.TraceEllipse && c.varY && c.incertY;
    const double a0 = g.monde[0].a, am = g.monde[m].a;
    const float d = g.dimPoint;
    const int fin = FinCourbe(c);
    for (int i = std::max(c.DebutC, 0); i <= fin; ++i) {
        if (!actif(c, i))
            continue;
        const QPointF P = pixel(g, c, (*c.valX)[std::size_t(i)], (*c.valY)[std::size_t(i)]);
        if (P.x() < 0 || P.y() < 0)
            continue;
        const float x = float(P.x()), y = float(P.y());
        const float dx = ux && i < int(c.incertX->size())
                             ? float(longueurPixel(ReglagesGraphe.CoeffEllipse * (*c.incertX)[std::size_t(i)] * a0))
                             : 0;
        const float dy = uy && i < int(c.incertY->size())
                             ? float(longueurPixel(ReglagesGraphe.CoeffEllipse * (*c.incertY)[std::size_t(i)] * am))
                             : 0;
        if (dx != 0 && dy != 0)
            g.MyDrawEllipse(x - dx, y - dy, x + dx + 1, y + dy + 1);
        else if (dx != 0)
            g.SegmentXY(x - dx, y, x + dx, y);
        else if (dy != 0)
            g.SegmentXY(x, y - dy, x, y + dy);
        else {
            g.SegmentXY(x, float(O.y()), x, y);
            g.MyDrawRectXY(x - d, y - d, x + d, y + d);
        }
    }
}
