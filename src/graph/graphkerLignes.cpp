// Lines of a curve: clipped to the band of its world, long time signals reduced to one
// min-max stroke per group of points, staggered (offset) spectra; the pixel trace that the
// mouse follows; the smoothing of a line from its page's columns.
#include "graphkerTrace.h"

#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/derivee.h"
#include "numerics/entiers.h"
#include "numerics/lissage.h"
#include "numerics/reglagesCalcul.h"

#include <algorithm>
#include <cmath>

namespace {

// A path made of polylines: each move starts a new one.
class Tchemin
{
public:
    explicit Tchemin(Tcanvas &c) : c_(c) {}
    void moveTo(QPointF P)
    {
        dessine();
        points_.push_back(P);
    }
    void lineTo(QPointF P) { points_.push_back(P); }
    void dessine()
    {
        if (points_.size() >= 2)
            c_.drawPolyline(points_);
        points_.clear();
    }

private:
    Tcanvas &c_;
    std::vector<QPointF> points_;
};

enum class Tetat { aucun, dedans, dessus, dessous };

bool valide(QPointF P)
{
    return P.x() > 0 && P.y() > 0;
}

QPointF pixel(const TgrapheMes &g, const TCourbe &c, int i)
{
    QPointF P;
    g.WindowRT((*c.valX)[std::size_t(i)], (*c.valY)[std::size_t(i)], c.iMondeC, P);
    return P;
}

// The clipping rules shared by the general and offset lines: from state `etat` and the
// previous valid point Q to point P, what the path gets; returns the new state.
Tetat coupe(Tchemin &ch, Tetat etat, QPointF Q, QPointF P, const TbandeCourbe &b, QPointF decal)
{
    // Abscissa of segment QP at height y, on a whole pixel.
    auto bord = [&](double y) {
        return QPointF(std::nearbyint(P.x() + (Q.x() - P.x()) * (y - P.y()) / (Q.y() - P.y())), y) + decal;
    };
    const Tetat s = P.y() < b.haut ? Tetat::dessus : P.y() > b.bas ? Tetat::dessous : Tetat::dedans;
    switch (s) {
    case Tetat::dedans:
        if (etat == Tetat::dedans)
            ch.lineTo(P + decal);
        else if (etat == Tetat::aucun)
            ch.moveTo(P + decal);
        else {
            ch.moveTo(bord(etat == Tetat::dessous ? b.bas : b.haut));
            ch.lineTo(P + decal);
        }
        return s;
    case Tetat::dessous:
    case Tetat::dessus: {
        const double sort = s == Tetat::dessous ? b.bas : b.haut;
        const double entre = s == Tetat::dessous ? b.haut : b.bas;
        // A line that starts outside the band keeps its side, so that it enters it from
        // the edge rather than from its first point inside.
        if (etat == Tetat::aucun || etat == s)
            return s;
        if (etat == Tetat::dedans)
            ch.lineTo(bord(sort));
        else { // across the whole band
            ch.moveTo(bord(entre));
            ch.lineTo(bord(sort));
        }
        return s;
    }
    case Tetat::aucun: break;
    }
    return s;
}

// Room for k more points of the pixel trace: the module setting follows the count by steps
// of 1024 (later curves read it).
void agranditTrace(TCourbe &c, int k)
{
    const int apres = c.NbreExtrapole + k;
    if (apres > NbrePointsTrace)
        NbrePointsTrace += 1024 * ((apres - NbrePointsTrace + 1023) / 1024);
}

void ajouteTrace(TCourbe &c, QPointF P)
{
    agranditTrace(c, 1);
    c.valExtrapole.push_back(P);
    ++c.NbreExtrapole;
}

void videTrace(TCourbe &c)
{
    c.valExtrapole.clear();
    c.NbreExtrapole = 0;
}

// The points of segment A→P one pixel apart (P itself excluded).
void ajouteSegment(TCourbe &c, QPointF A, QPointF P)
{
    const double dx = P.x() - A.x(), dy = P.y() - A.y();
    if (dx == 0 && dy == 0)
        return;
    const bool selonY = dx == 0 || std::fabs(dy / dx) > 1;
    const double debut = selonY ? std::min(A.y(), P.y()) : std::min(A.x(), P.x());
    const double fin = (selonY ? std::max(A.y(), P.y()) : std::max(A.x(), P.x())) - 1;
    if (!(debut < fin))
        return;
    const int k = int(std::ceil(fin - debut)); // values debut, debut + 1… below fin
    agranditTrace(c, k);
    // x per pixel of y (0 on a vertical run), or y per pixel of x
    c.valExtrapole.ajouteRun(A, selonY ? dx / dy : dy / dx, debut, k, selonY);
    c.NbreExtrapole += k;
}

// The page of a curve (its own, else the current one) and the columns of its quantities.
struct TcolonnesPage
{
    Tpage *page = nullptr;
    PVecteur x, y;
};

TcolonnesPage colonnesPage(const TCourbe &c)
{
    TcolonnesPage r;
    const int p = c.Page >= 1 && c.Page <= NbrePages ? c.Page : pageCourante;
    if (p < 1 || p > NbrePages || !pages[std::size_t(p)] || !c.varX || !c.varY)
        return r;
    const CodeGrandeur cx = IndexGrandeur(c.varX.get()), cy = IndexGrandeur(c.varY.get());
    if (cx < 0 || cx >= grandeurInconnue || cy < 0 || cy >= grandeurInconnue)
        return r;
    Tpage &page = *pages[std::size_t(p)];
    if (!page.ValeurVar[std::size_t(cx)] || !page.ValeurVar[std::size_t(cy)])
        return r;
    r.page = &page;
    r.x = page.ValeurVar[std::size_t(cx)];
    r.y = page.ValeurVar[std::size_t(cy)];
    return r;
}

} // namespace

TbandeCourbe BandeCourbe(const TgrapheMes &g, const TCourbe &c)
{
    const Tmonde &w = g.monde[c.iMondeC];
    return {w.courbeTop - g.Marge, w.courbeBottom + g.Marge};
}

void LigneGenerale(TgrapheMes &g, TCourbe &c)
{
    const TbandeCourbe b = BandeCourbe(g, c);
    if (c.traceFin)
        g.SetStrokeThickness(1);
    Tchemin ch(*g.canvas);
    Tetat etat = Tetat::aucun;
    int k = 0;
    QPointF Q;
    const int fin = FinCourbe(c);
    for (int i = std::max(c.DebutC, 0); i <= fin; ++i) {
        const QPointF P = pixel(g, c, i);
        if (!valide(P))
            continue; // the line goes on from the last valid point
        ++k;
        const Tetat avant = etat;
        etat = coupe(ch, etat, Q, P, b, QPointF());
        if (avant == Tetat::dedans && etat == Tetat::dedans && k > 1024) {
            ch.dessine(); // long lines go out in pieces
            k = 1;
            ch.moveTo(P);
        }
        Q = P;
    }
    ch.dessine();
    TraceEcran(g, c);
}

void LigneDecalee(TgrapheMes &g, TCourbe &c)
{
    const float off = g.OptionGraphe.contient(OgAnalyseurLogique) ? 0 : c.decalage;
    const QPointF decal(off, -off);
    const TbandeCourbe b = BandeCourbe(g, c);
    if (c.traceFin) // as thin as the curve's line without offset
        g.SetStrokeThickness(1);
    int i = std::max(c.DebutC, 0), j = FinCourbe(c);
    if (!g.OptionGraphe.contient(OgPolaire)) {
        while (i < j && g.WindowX((*c.valX)[std::size_t(i)]) < 0)
            ++i;
        while (j > i && g.WindowX((*c.valX)[std::size_t(j)]) < 0)
            --j;
    }
    Tchemin ch(*g.canvas);
    Tetat etat = Tetat::aucun;
    QPointF Q;
    for (; i <= j; ++i) {
        const QPointF P = pixel(g, c, i);
        if (!valide(P)) {
            etat = Tetat::aucun; // the line breaks
            continue;
        }
        etat = coupe(ch, etat, Q, P, b, decal);
        Q = P;
    }
    ch.dessine();
}

TextremesGroupe ExtremesGroupe(const TgrapheMes &g, const TCourbe &c, int debut, int fin)
{
    TextremesGroupe e;
    const TVecteur &Y = *c.valY;
    fin = std::min(fin, int(Y.size()) - 1);
    for (int k = std::max(debut, 0); k <= fin; ++k) {
        const float y = g.WindowY(Y[std::size_t(k)], c.iMondeC);
        if (!(y > 0))
            continue; // not mapped
        if (e.iHaut < 0 || y < e.haut) {
            e.haut = y;
            e.iHaut = k;
        }
        if (e.iBas < 0 || y > e.bas) {
            e.bas = y;
            e.iBas = k;
        }
    }
    return e;
}

void LigneTemps(TgrapheMes &g, TCourbe &c)
{
    const int fin = FinCourbe(c);
    const QRectF &L = g.LimiteCourbe;
    const TVecteur &X = *c.valX;
    // The ends outside the curve area are left out (a point not mapped is outside too).
    auto dehors = [&](int i, bool gauche) {
        const float x = g.WindowX(X[std::size_t(i)]);
        return x < 0 || (gauche ? x < L.left() : x > L.right());
    };
    int i = std::max(c.DebutC, 0), j = fin;
    while (i < fin && dehors(i, true))
        ++i;
    while (j > c.DebutC && j > 0 && dehors(j, false))
        --j;
    const int pas = (j - i) / std::max(NbrePointsTrace, 1) + 1;
    if (pas <= 1) {
        LigneGenerale(g, c);
        return;
    }
    j -= pas;
    if (c.traceFin)
        g.SetStrokeThickness(1);
    videTrace(c);
    const TbandeCourbe b = BandeCourbe(g, c);
    std::vector<QLineF> traits;
    traits.reserve(std::size_t((j - i) / pas + 1));
    for (int debut = i; debut <= j; debut += pas) {
        const TextremesGroupe e = ExtremesGroupe(g, c, debut, debut + pas - 1);
        const QPointF P = pixel(g, c, debut + pas - 1);
        if (e.iHaut < 0 || P.x() < 0)
            continue; // nothing of this group is on the graph
        // Within the band, and one pixel at least so that a flat signal shows.
        float lo = std::clamp(e.haut, b.haut, b.bas);
        float hi = std::clamp(e.bas, b.haut, b.bas);
        if (hi - lo < 1) {
            hi = std::min(lo + 1, b.bas);
            lo = hi - 1;
        }
        traits.emplace_back(P.x(), lo, P.x(), hi);
        ajouteTrace(c, P);
    }
    g.canvas->drawLines(traits);
}

void TraceEcran(TgrapheMes &g, TCourbe &c)
{
    videTrace(c);
    const int fin = FinCourbe(c);
    const int debut = std::max(c.DebutC, 0);
    if (fin - debut < NbrePointsTrace) {
        bool avant = false;
        QPointF A;
        for (int i = debut; i <= fin; ++i) {
            const QPointF P = pixel(g, c, i);
            if (!valide(P)) {
                avant = false; // the chain breaks
                continue;
            }
            if (avant)
                ajouteSegment(c, A, P);
            A = P;
            avant = true;
        }
        return;
    }
    const int pas = (fin - debut) / NbrePointsTrace + 1;
    for (int i = debut; i < fin; i += pas)
        ajouteTrace(c, pixel(g, c, i));
}

bool LisseCourbe(TgrapheMes &g, TCourbe &c)
{
    const TcolonnesPage cols = colonnesPage(c);
    if (!cols.page)
        return false;
    const int N = c.finC - c.DebutC + 1;
    const auto largeur = ArrondiEntier(g.LimiteCourbe.width());
    if (N <= 0 || !largeur || *largeur / N <= 2)
        return false;
    const int ratio = *largeur / N;
    const int nmes = std::min({cols.page->nmes(), int(cols.x->size()), int(cols.y->size())});
    if (cols.page->nmes() >= 1024) { // the raw page is drawn
        c.valX = cols.x;
        c.valY = cols.y;
        c.DebutC = 0;
        c.finC = nmes - 1;
        return true;
    }
    // The rows where both are numbers and the row is active, packed to the front.
    TVecteur X, Y;
    X.reserve(std::size_t(nmes));
    Y.reserve(std::size_t(nmes));
    for (int i = 0; i < nmes; ++i) {
        const double x = (*cols.x)[std::size_t(i)], y = (*cols.y)[std::size_t(i)];
        if (!std::isnan(x) && !std::isnan(y) && cols.page->getPointActif(i)) {
            X.push_back(x);
            Y.push_back(y);
        }
    }
    int n = int(X.size());
    auto xs = std::make_shared<TVecteur>(), ys = std::make_shared<TVecteur>();
    if (c.optionLigne == LiSpline)
        LisseBSpline(X, Y, ratio, n, *xs, *ys);
    else
        SurechantillonneSinc(X, Y, ReglagesGraphe.OrdreLissage, n, *xs, *ys);
    n = std::min({n, int(xs->size()), int(ys->size())});
    c.valX = xs;
    c.valY = ys;
    c.DebutC = 0;
    c.finC = n - 1;
    auto der = std::make_shared<TVecteur>(std::size_t(std::max(n, 0)), NAN);
    try {
        CalculDerivee(*xs, *ys, n, *der, ReglagesCalcul.NbreDerivee);
    } catch (const std::exception &) {
        std::fill(der->begin(), der->end(), NAN); // abscissas that do not allow a slope
    }
    c.valYder = der;
    return true;
}

void RemetColonnesPage(TCourbe &c)
{
    const TcolonnesPage cols = colonnesPage(c);
    if (!cols.page)
        return;
    c.valX = cols.x;
    c.valY = cols.y;
    c.DebutC = 0;
    c.finC = cols.page->nmes() - 1;
}

bool EstGrandeurTri(const Tgrandeur *g)
{
    return g && indexTri >= 0 && indexTri < grandeurInconnue && grandeurs[std::size_t(indexTri)] == g;
}
