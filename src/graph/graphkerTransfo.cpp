// World transforms of a graph: values to pixels and back, zooms and scale changes.
#include "numerics/fmath.h"
#include "numerics/uniteker.h"
#include "graphker.h"
#include "graphkerFormes.h"
#include "graphkerPaintBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

void TgrapheMes::WindowXY(double xr, double yr, TindiceMonde m, QPointF &P) const
{
    P.setX(monde[0].affecte(xr));
    P.setY(monde[m].affecte(yr));
}

void TgrapheMes::RTversXY(double &xr, double &yr, TindiceMonde m) const
{
    if (estPolaire()) {
        if (std::isnan(yr)) {
            xr = yr = 0; // the pole
            return;
        }
        double teta = xr;
        AngleVersRadian(teta);
        xr = yr * std::cos(teta);
        yr = yr * std::sin(teta);
        return;
    }
    if (monde[0].Graduation == gLog)
        xr = std::log10(xr);
    yr = monde[m].versMonde(yr);
}

void TgrapheMes::WindowRT(double xr, double yr, TindiceMonde m, QPointF &P) const
{
    RTversXY(xr, yr, m);
    P.setX(monde[0].affecte(xr));
    P.setY(monde[m].affecte(yr));
}

float TgrapheMes::WindowX(double xr) const
{
    if (monde[0].Graduation == gLog)
        xr = std::log10(xr);
    return monde[0].affecte(xr);
}

float TgrapheMes::WindowY(double yr, TindiceMonde m) const
{
    const Tmonde &w = monde[m];
    return w.affecte(w.versMonde(yr));
}

void TgrapheMes::MondeXY(QPointF Pint, TindiceMonde m, double &xr, double &yr) const
{
    xr = monde[0].valeur(Pint.x());
    yr = monde[m].valeur(Pint.y());
}

void TgrapheMes::MondeRT(QPointF Pint, TindiceMonde m, double &xr, double &yr) const
{
    MondeXY(Pint, m, xr, yr);
    xr = monde[0].donnee(xr);
    yr = monde[m].donnee(yr);
    if (estPolaire()) {
        const double x = xr, y = yr;
        xr = ArcTangente2(y, x);
        yr = std::sqrt(x * x + y * y);
    }
}

// --- Zoom and scale changes

// The range becomes its overlap with [v1, v2].
static void restreint(Tmonde &w, double v1, double v2)
{
    OrdonneReels(v1, v2);
    if (v1 > w.mini)
        w.mini = v1;
    if (w.maxi > v2)
        w.maxi = v2;
}

void TgrapheMes::AffecteZoomAvant(bool avecY)
{
    const QPointF P1 = Selection->Position;
    const QPointF P2 = P1 + QPointF(Selection->Width, Selection->Height);
    double x1, y1, x2, y2;
    MondeXY(P1, 1, x1, y1);
    MondeXY(P2, 1, x2, y2);
    restreint(monde[0], x1, x2);
    if (!avecY)
        return;
    for (int m = 1; m <= mondeMax; ++m)
        if (monde[m].defini) {
            MondeXY(P1, m, x1, y1);
            MondeXY(P2, m, x2, y2);
            restreint(monde[m], y1, y2);
            break;
        }
}

void TgrapheMes::AffecteZoomGesture(const TGestureEventInfo &EventInfo)
{
    const double dx = std::cos(EventInfo.Angle) * EventInfo.Distance;
    const double dy = std::sin(EventInfo.Angle) * EventInfo.Distance;
    const QPointF P = EventInfo.Location - QPointF(dx, dy);
    const double largeur = paintBox ? paintBox->width() : LimiteFenetre.width();
    const double hauteur = paintBox ? paintBox->height() : LimiteFenetre.height();
    const double fx = 1 - dx / largeur;
    const double fy = 1 - dy / hauteur;
    // Each map is scaled about the world value under P, which keeps its pixel.
    auto zoom = [](Tmonde &w, double v, double f) { w.fixeEchelle(w.a * f, v, w.pixel(v)); };
    double x, y;
    MondeXY(P, 1, x, y);
    zoom(monde[0], x, fx);
    for (int i = 1; i <= mondeMax; ++i)
        if (monde[i].defini) {
            MondeXY(P, i, x, y);
            zoom(monde[i], y, fy);
        }
}

// Zoom out by 2 about the centre of the range, between pixel edges e1 and e2.
static void elargit(Tmonde &w, double e1, double e2)
{
    const double c = w.mini / 2 + w.maxi / 2; // keeps its pixel
    w.fixeEchelle(w.a / 2, c, w.pixel(c));
    w.mini = w.valeur(e1);
    w.maxi = w.valeur(e2);
    if (w.graduationPiActive) {
        const double M = std::max(std::fabs(w.mini), std::fabs(w.maxi));
        w.graduationPiActive = AngleEnDegre ? (M > 45 && M < 720) : (M > 0.8 && M < 13);
    }
}

void TgrapheMes::AffecteZoomArriere()
{
    elargit(monde[0], LimiteCourbe.left(), LimiteCourbe.right());
    if (OptionGraphe.contient(OgAnalyseurLogique))
        return;
    for (int m = 1; m <= mondeMax; ++m)
        if (monde[m].defini)
            elargit(monde[m], LimiteCourbe.bottom(), LimiteCourbe.top());
}

void TgrapheMes::changeEchelleX(float xnew, float xold)
{
    const double L = LimiteCourbe.left();
    // A drag that starts at or left of the edge has no scale to stretch.
    if (xnew - L < 16 || xold - L <= 0)
        return;
    Tmonde &w = monde[0];
    w.fixeEchelle((xnew - L) * w.a / (xold - L), w.mini, L);
    w.maxi = w.valeur(LimiteCourbe.right());
    w.maxDefaut = w.maxi;
}

// Lowers mini or raises maxi of w to [vmin, vmax] (data values); true when it grew.
static bool etend(Tmonde &w, double vmin, double vmax)
{
    bool grandi = false;
    if (w.Graduation != gLin) {
        const double f = w.Graduation == gLog ? 1 : 20;
        vmin = vmin > 0 ? f * std::log10(vmin) : NAN; // no logarithm: that end stays
        vmax = vmax > 0 ? f * std::log10(vmax) : NAN;
    }
    if (w.mini > vmin) {
        w.mini = vmin;
        grandi = true;
    }
    if (vmax > w.maxi) {
        w.maxi = vmax;
        grandi = true;
    }
    return grandi;
}

static bool etendPoint(Tmonde &w, double v)
{
    bool grandi = false;
    if (v < w.mini) {
        w.mini = v;
        grandi = true;
    }
    if (v > w.maxi) {
        w.maxi = v;
        grandi = true;
    }
    return grandi;
}

// Both non-zero and of one sign (a product would underflow on tiny values).
static bool memeSigne(double u, double v)
{
    return (u > 0 && v > 0) || (u < 0 && v < 0);
}

bool TgrapheMes::AjusteMonde()
{
    bool grandi = false;
    for (const auto &c : courbes) {
        if (!c->valX || !c->valY)
            continue;
        const int fin = FinCourbe(*c);
        if (c->DebutC < 0 || c->DebutC > fin)
            continue;
        Tmonde &wy = monde[c->iMondeC];
        if (estPolaire()) {
            for (int i = c->DebutC; i <= fin; ++i) {
                double teta = (*c->valX)[std::size_t(i)];
                const double r = (*c->valY)[std::size_t(i)];
                AngleVersRadian(teta);
                grandi = etendPoint(monde[0], r * std::cos(teta)) | grandi;
                grandi = etendPoint(wy, r * std::sin(teta)) | grandi;
            }
            continue;
        }
        // The curve's own rows: a fit range or a model interval starts past row 0.
        double vmax, vmin;
        MinMaxVecteur(*c->valY, vmax, vmin, c->DebutC, fin);
        grandi = etend(wy, vmin, vmax) | grandi;
        MinMaxVecteur(*c->valX, vmax, vmin, c->DebutC, fin);
        grandi = etend(monde[0], vmin, vmax) | grandi;
    }
    if (!grandi)
        return false;
    for (int m = 1; m <= mondeMax; ++m) {
        Tmonde &w = monde[m];
        // Never across or onto zero, nor beyond the doubles.
        const double d = DemiEtendue(w.mini, w.maxi) / 32;
        const double mini = std::max(w.mini - d, -std::numeric_limits<double>::max());
        const double maxi = std::min(w.maxi + d, std::numeric_limits<double>::max());
        if (memeSigne(w.mini, mini))
            w.mini = mini;
        if (memeSigne(w.maxi, maxi))
            w.maxi = maxi;
    }
    return true;
}

void TgrapheMes::chercheMinMax()
{
    if (estPolaire()) {
        miniMod = 0;
        maxiMod = AngleEnDegre ? 360 : 2 * std::numbers::pi;
        return;
    }
    const Tmonde &w = monde[0];
    miniMod = w.Graduation == gLog ? std::pow(10.0, w.mini) : w.mini;
    maxiMod = w.Graduation == gLog ? std::pow(10.0, w.maxi) : w.maxi;
}

void TgrapheMes::SetUnitePente(TindiceMonde iMonde)
{
    // Units of the two axes; an axis without a quantity counts as a bare number.
    Tunite ux, uy;
    if (monde[0].Axe)
        ux.Assign(*monde[0].Axe);
    if (monde[iMonde].Axe)
        uy.Assign(*monde[iMonde].Axe);
    UnitePente->UniteDerivee(ux, uy, monde[0].Graduation, monde[iMonde].Graduation);
    UnitePente->CoeffAff = monde[0].exposant / monde[iMonde].exposant;
}
