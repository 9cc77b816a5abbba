// Marked points: the parallel-tangent searches, the per-page lists, the painting, the LaTeX
// lines and the XML node.
#include "graphkerEquivalence.h"
#include "graphker.h"

#include "document/formules/analyseur.h"
#include "document/formules/document.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/derivee.h"
#include "numerics/exceptions.h"
#include "numerics/noeudxml.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/uniteker.h"

#include <QDomElement>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

namespace {

using Tcolonne = std::span<const double>;

constexpr TAlphaColor Bleu = 0xFF0000FF;

// The quantity of world m: the one its axis shows, else that of the first curve on it.
Tgrandeur *grandeurMonde(const TgrapheMes &g, TindiceMonde m)
{
    if (m < 0 || m > mondeMax)
        return nullptr;
    const Tunite *axe = g.monde[m].Axe.get();
    if (axe) {
        for (const auto &c : g.courbes) {
            if (c->varX && static_cast<const Tunite *>(c->varX.get()) == axe)
                return c->varX.get();
            if (c->varY && static_cast<const Tunite *>(c->varY.get()) == axe)
                return c->varY.get();
        }
        for (int i = 0; i < NbreGrandeurs; ++i)
            if (grandeurs[std::size_t(i)] && static_cast<const Tunite *>(grandeurs[std::size_t(i)]) == axe)
                return grandeurs[std::size_t(i)];
    }
    for (const auto &c : g.courbes) {
        if (m == 0 && c->varX)
            return c->varX.get();
        if (m > 0 && c->iMondeC == m && c->varY)
            return c->varY.get();
    }
    return nullptr;
}

// The current page's values of quantity q, as many as the page has rows.
Tcolonne colonne(const Tgrandeur *q)
{
    if (!q || pageCourante < 1 || pageCourante > NbrePages || !pages[std::size_t(pageCourante)])
        return {};
    const CodeGrandeur code = CodeDeGrandeur(q);
    if (code < 0 || code >= grandeurInconnue)
        return {};
    const Tpage &p = *pages[std::size_t(pageCourante)];
    const PVecteur &v = p.ValeurVar[std::size_t(code)];
    if (!v)
        return {};
    return Tcolonne(v->data(), std::min(v->size(), std::size_t(std::max(p.nmes(), 0))));
}

Tcolonne colonne(const TVecteurPartage &v)
{
    return v ? Tcolonne(v->data(), v->size()) : Tcolonne();
}

// The range of world w as data values (the world keeps log10 or decibels of a logarithmic axis).
std::pair<double, double> etendue(const Tmonde &w)
{
    return {w.donnee(w.mini), w.donnee(w.maxi)};
}

// The line of slope p through M against the line of segment k..k+1 of (X, Y).
void intersection(Tcolonne X, Tcolonne Y, int k, QPointF M, double p, double &ve, double &phe)
{
    const std::size_t a = std::size_t(k), b = a + 1;
    const double s = (Y[b] - Y[a]) / (X[b] - X[a]);
    ve = (Y[a] - X[a] * s - M.y() + p * M.x()) / (p - s);
    phe = Y[a] + s * (ve - X[a]);
}

// From segment k, at most n intersections, each on the segment the last one points to,
// while k stays within [i1, i2] and the data: the first that falls within its segment,
// else the one on segment kDefaut.
void chercheIntersection(Tcolonne X, Tcolonne Y, QPointF M, double p, int k, int n, int i1, int i2, bool croissant,
                         int kDefaut, double &ve, double &phe)
{
    const int dernier = int(std::min(X.size(), Y.size())) - 1;
    for (int t = 0; t < n && k >= std::max(i1, 0) && k <= i2 && k + 1 <= dernier; ++t) {
        intersection(X, Y, k, M, p, ve, phe);
        if ((ve - X[std::size_t(k)]) * (ve - X[std::size_t(k) + 1]) <= 0)
            return;
        k += (ve > X[std::size_t(k)]) == croissant ? 1 : -1;
    }
    intersection(X, Y, std::clamp(kDefaut, 0, std::max(dernier - 1, 0)), M, p, ve, phe);
}

// The curve the graph searches its marked points on, if any.
const TCourbe *courbeEquivalence(const TgrapheMes &g)
{
    const int i = g.indexCourbeEquivalence;
    return i >= 0 && i < int(g.courbes.size()) ? g.courbes[std::size_t(i)].get() : nullptr;
}

// What a search finds.
struct Tresultat
{
    double pente = 0, ve = 0, phe = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int index1 = 0, index2 = 0;
};

// From i backward: the first point steeper than p0, then the first one beyond it less steep.
std::optional<int> enArriere(Tcolonne D, int i, double p0)
{
    int j = i;
    do
        --j;
    while (!(j < 0 || std::fabs(D[std::size_t(j)]) > p0));
    if (j < 0)
        return std::nullopt;
    do
        --j;
    while (!(j < 0 || std::fabs(D[std::size_t(j)]) < p0));
    if (j < 0)
        return std::nullopt;
    return j;
}

// The two tangent points from i, first < second: forward, past the first point steeper than
// raide times the slope at i, the first one less steep than it, before index fin; else,
// backward, the point enArriere finds and i.
std::optional<std::pair<int, int>> pointsTangents(Tcolonne D, int i, int fin, double raide)
{
    const double p0 = std::fabs(D[std::size_t(i)]);
    int j = i;
    do
        ++j;
    while (!(j >= fin || std::fabs(D[std::size_t(j)]) > raide * p0));
    if (j >= fin) {
        const auto k = enArriere(D, i, p0);
        if (!k)
            return std::nullopt;
        return std::pair(*k, i);
    }
    do
        ++j;
    while (!(j >= fin || std::fabs(D[std::size_t(j)]) < p0));
    if (j >= fin)
        return std::nullopt;
    return std::pair(i, j);
}

// Whether X grows about i, from two rows before to two rows after, within 0..dernier.
bool croissantEn(Tcolonne X, int i, int dernier)
{
    return X[std::size_t(std::min(i + 2, dernier))] > X[std::size_t(std::clamp(i - 2, 0, dernier))];
}

// A search's slope, its pair of indexes (i, j) and its first tangent point.
Tresultat depart(Tcolonne X, Tcolonne Y, double pente, int i, int j)
{
    Tresultat r;
    r.pente = pente;
    r.index1 = i;
    r.index2 = j;
    r.x1 = X[std::size_t(i)];
    r.y1 = Y[std::size_t(i)];
    return r;
}

// Parallel tangents on a model curve of values X, Y and slopes D, last index fin.
std::optional<Tresultat> tangentesModele(Tcolonne X, Tcolonne Y, Tcolonne D, int fin, int i0)
{
    if (i0 < 0 || i0 > fin)
        return std::nullopt;
    const bool croissant = croissantEn(X, i0, fin);
    const auto ij = pointsTangents(D, i0, fin, 1.25);
    if (!ij)
        return std::nullopt;
    const auto [i, j] = *ij;
    Tresultat r = depart(X, Y, D[std::size_t(i0)], i, j);
    r.x2 = X[std::size_t(j)];
    r.y2 = Y[std::size_t(j)];
    const QPointF M((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    int k = i + 1;
    while (k <= j && X[std::size_t(k)] <= M.x())
        ++k;
    chercheIntersection(X.first(std::size_t(fin) + 1), Y.first(std::size_t(fin) + 1), M, r.pente, k,
                        std::min((j - i) / 2, 32), i, j, croissant, k, r.ve, r.phe);
    return r;
}

// Parallel tangents on the data X, Y of the page, D its slopes.
std::optional<Tresultat> tangentesDonnees(Tcolonne X, Tcolonne Y, Tcolonne D, int i0)
{
    const int N = int(std::min({X.size(), Y.size(), D.size()}));
    if (i0 < 0 || i0 >= N)
        return std::nullopt;
    const bool croissant = croissantEn(X, i0, N - 1);
    const auto ij = pointsTangents(D, i0, N, 1);
    if (!ij)
        return std::nullopt;
    const auto [i, j] = *ij;
    Tresultat r = depart(X, Y, D[std::size_t(i0)], i, j);
    // The second point where the slope equals the first one, between rows j - 1 and j.
    const std::size_t b = std::size_t(j), a = b - 1;
    r.x2 = X[b] + (r.pente - D[b]) * (X[b] - X[a]) / (D[b] - D[a]);
    r.y2 = Y[b] + (r.x2 - X[b]) * (Y[b] - Y[a]) / (X[b] - X[a]);
    const QPointF M((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
    const int k = (i + j) / 2;
    chercheIntersection(X.first(std::size_t(N)), Y.first(std::size_t(N)), M, r.pente, k,
                        std::min(std::abs(k - j), 16) + 1, i, j, croissant, k, r.ve, r.phe);
    return r;
}

// The clicked point itself with its slope, both tangent points on it.
std::optional<Tresultat> pointSeul(Tcolonne X, Tcolonne Y, Tcolonne D, int i)
{
    if (i < 0 || std::size_t(i) >= std::min({X.size(), Y.size(), D.size()}))
        return std::nullopt;
    Tresultat r;
    r.pente = D[std::size_t(i)];
    r.ve = r.x1 = r.x2 = X[std::size_t(i)];
    r.phe = r.y1 = r.y2 = Y[std::size_t(i)];
    r.index1 = r.index2 = i;
    return r;
}

} // namespace

// --- the graph's lists

void TgrapheMes::ResetEquivalence()
{
    for (int p = 1; p <= 32; ++p)
        Equivalences[p].clear();
    EquivalenceCourante = nullptr;
}

std::vector<std::shared_ptr<Tequivalence>> *TgrapheMes::EquivalencesPage(int p)
{
    if (p < 1 || p > 32)
        return nullptr;
    return &Equivalences[p];
}

void TgrapheMes::AjouteEquivalence(int i, bool effaceDouble)
{
    auto *liste = EquivalencesPage(pageCourante);
    Tgrandeur *gX = grandeurMonde(*this, 0);
    Tgrandeur *gY = grandeurMonde(*this, 1);
    if (!liste || !gX || !gY)
        return;
    // The slope of each point: dY/dX, made and computed when the document has none.
    const CodeGrandeur d = DeriveeGrandeur(*gY, *gX, true, true);
    if (d < 0 || d >= grandeurInconnue)
        return;
    // On model 1's curve its own values and slopes, else the page's columns.
    const TCourbe *courbe = courbeEquivalence(*this);
    if (!courbe)
        return;
    const TCourbe &C = *courbe;
    const bool m = !C.CourbeExp && C.IndexModele == 1 && C.valYder != nullptr && C.valX && C.valY;
    const Tcolonne X = m ? colonne(C.valX) : colonne(gX);
    const Tcolonne Y = m ? colonne(C.valY) : colonne(gY);
    const Tcolonne D = m ? colonne(C.valYder) : colonne(grandeurs[std::size_t(d)]);
    // Parallel tangents when the reminder lines are those of the equivalence, else the point
    // itself with its slope.
    const bool tangentes = ReglagesGraphe.LigneRappelCurseur == lrEquivalence;
    const int finModele = std::min({C.finC, int(X.size()) - 1, int(Y.size()) - 1, int(D.size()) - 1});
    auto cherche = [&](int k) {
        if (!tangentes)
            return pointSeul(X, Y, D, k);
        return m ? tangentesModele(X, Y, D, finModele, k) : tangentesDonnees(X, Y, D, k);
    };
    std::optional<Tresultat> r = cherche(i);
    // A click on the steepest point of the jump, where the user is asked to click, finds no
    // point steeper on either side: the tangents start from its neighbour before the jump's
    // top, else after it. That neighbour stands for the click below.
    for (const int k : {i - 1, i + 1})
        if (!r && tangentes && (r = cherche(k)))
            i = k;
    if (!r)
        return;
    const auto [xmin, xmax] = etendue(monde[0]);
    if (tangentes && !(xmin < r->ve && r->ve < xmax))
        return;
    // A point already there is removed, or kept alone.
    const auto [ymin, ymax] = etendue(monde[1]);
    const double dX = (xmax - xmin) / 128, dY = (ymax - ymin) / 128;
    const double xi = X[std::size_t(i)], yi = Y[std::size_t(i)];
    for (auto e = liste->begin(); e != liste->end(); ++e) {
        (*e)->grandeurY();
        if (std::fabs((*e)->x1 - xi) < dX && std::fabs((*e)->y1 - yi) < dY) {
            if (effaceDouble) {
                if (EquivalenceCourante == e->get())
                    EquivalenceCourante = nullptr;
                liste->erase(e);
                Repaint();
            }
            return;
        }
    }
    // The new point becomes the current one.
    auto point = std::make_shared<Tequivalence>(r->ve, r->phe, r->pente, this);
    point->index1 = r->index1;
    point->index2 = r->index2;
    point->x1 = r->x1;
    point->y1 = r->y1;
    point->x2 = r->x2;
    point->y2 = r->y2;
    point->modelisee = m;
    point->mondepH = 1;
    point->LigneRappel = ReglagesGraphe.LigneRappelCurseur;
    liste->push_back(point);
    EquivalenceCourante = point.get();
    // The derivatives' window no wider than half the gap between the tangent points (odd,
    // 3 to 15), and widened to it from the narrowest.
    if (tangentes) {
        int n = std::min((r->index2 - r->index1) / 2, 15);
        if (n % 2 == 0)
            ++n;
        n = std::max(n, 3);
        int &w = ReglagesCalcul.NbreDerivee;
        if (w > n)
            w = n;
        if (w == 3)
            w = n;
    }
    Repaint();
}

void TgrapheMes::traceUneCourbe(const TVecteur &xvecteur, const TVecteur &yvecteur, int N, int, TAlphaColor aColor,
                                TindiceMonde m)
{
    CreatePen(TStrokeDash::Solid, penWidth, aColor);
    const int n = std::min({N, int(xvecteur.size()), int(yvecteur.size())});
    std::vector<QPointF> trace;
    trace.reserve(std::size_t(std::max(n, 0)));
    for (int k = 0; k < n; ++k) {
        QPointF P;
        WindowRT(xvecteur[std::size_t(k)], yvecteur[std::size_t(k)], m, P);
        if (P.x() > 0 && P.y() > 0)
            trace.push_back(P);
    }
    if (trace.size() >= 2)
        canvas->drawPolyline(trace);
}

// --- the point

Tequivalence::Tequivalence(TgrapheMes *gr) : aGraphe(gr) {}

Tequivalence::Tequivalence(double v, double ph, double p, TgrapheMes *gr)
    : pente(p), aGraphe(gr), couleur(GetCouleurPage(pageCourante)), ve(v), phe(ph)
{
}

Tgrandeur *Tequivalence::grandeurY()
{
    if (!varY && aGraphe)
        varY = grandeurMonde(*aGraphe, 1);
    return varY.get();
}

void Tequivalence::SetValeurEquivalence(int i)
{
    if (!aGraphe || i < 0)
        return;
    TgrapheMes &g = *aGraphe;
    if (modelisee) {
        const TCourbe *C = courbeEquivalence(g);
        if (!C)
            return;
        const Tcolonne X = colonne(C->valX), Y = colonne(C->valY), D = colonne(C->valYder);
        if (std::size_t(i) >= std::min({X.size(), Y.size(), D.size()}))
            return;
        ve = X[std::size_t(i)];
        phe = Y[std::size_t(i)];
        pente = D[std::size_t(i)];
        return;
    }
    Tgrandeur *gX = grandeurMonde(g, 0);
    Tgrandeur *gY = grandeurY();
    const Tcolonne X = colonne(gX), Y = colonne(gY);
    if (std::size_t(i) >= std::min(X.size(), Y.size()))
        return;
    ve = X[std::size_t(i)];
    phe = Y[std::size_t(i)];
    pente = 0;
    const CodeGrandeur d = DeriveeGrandeur(*gY, *gX, false, false);
    if (d >= 0 && d < grandeurInconnue) {
        const Tcolonne D = colonne(grandeurs[std::size_t(d)]);
        if (std::size_t(i) < D.size())
            pente = D[std::size_t(i)];
    }
}

// --- painting

std::pair<double, double> Tequivalence::Tboite::abscisses(double a, double b, double c) const
{
    if (c == 0)
        return {xa, xb};
    double lo = a + (ya - b) / c, hi = a + (yb - b) / c;
    if (c < 0)
        std::swap(lo, hi);
    return {std::max(lo, xa), std::min(hi, xb)};
}

void Tequivalence::recalcule()
{
    TgrapheMes &g = *aGraphe;
    const Tcolonne X = colonne(grandeurMonde(g, 0)), Y = colonne(grandeurMonde(g, mondepH));
    const int N = int(std::min(X.size(), Y.size()));
    if (index1 < 0 || index1 >= N || index2 < 0 || index2 >= N)
        return;
    int n = (index2 - index1) * 2 / 3;
    if (n % 2 == 0)
        ++n;
    n = std::clamp(n, 3, 7);
    std::vector<double> Xa, Ya, Da, Xb, Yb, Db;
    try {
        if (!CubiqueLocale(X, Y, n, index1, Xa, Ya, Da) || !CubiqueLocale(X, Y, n, index2, Xb, Yb, Db))
            return;
    } catch (const Exception &) {
        return; // the points keep their values
    }
    if (Xa.size() < 41 || Xb.size() < 41)
        return;
    pente = Da[20];
    x1 = Xa[20];
    y1 = Ya[20];
    int k2 = 20;
    double ecart = 2 * std::fabs(pente);
    for (int k = 0; k <= 40; ++k)
        if (std::fabs(Db[std::size_t(k)] - pente) < ecart) {
            ecart = std::fabs(Db[std::size_t(k)] - pente);
            k2 = k;
        }
    x2 = Xb[std::size_t(k2)];
    y2 = Yb[std::size_t(k2)];
    ve = (x1 + x2) / 2;
    phe = (y1 + y2) / 2;
    const QPointF M(ve, phe);
    for (int k = std::min(index1, index2); k < std::max(index1, index2) && k + 1 < N; ++k) {
        double v, p;
        intersection(X, Y, k, M, pente, v, p);
        const std::size_t a = std::size_t(k);
        if ((v - X[a]) * (v - X[a + 1]) <= 0 && (p - Y[a]) * (p - Y[a + 1]) <= 0) {
            ve = v;
            phe = p;
            break;
        }
    }
    g.traceUneCourbe(Xa, Ya, 41, 0, Bleu, mondepH);
    g.traceUneCourbe(Xb, Yb, 41, 0, Bleu, mondepH);
}

// Reminder lines from the bottom edge and from the side of the point's axis.
void Tequivalence::rappels(QPointF P)
{
    TgrapheMes &g = *aGraphe;
    const QRectF &L = g.LimiteCourbe;
    g.Segment(P, QPointF(P.x(), L.bottom()));
    g.Segment(QPointF(mondepH == 2 ? L.right() : L.left(), P.y()), P);
}

// The unit part of world m's quantity; the graph may not have named its axes yet.
static Tunite *uniteMonde(const TgrapheMes &g, TindiceMonde m)
{
    Tunite *u = g.monde[m].Axe.get();
    return u ? u : grandeurMonde(g, m);
}

// Name and value of v as world m's quantity writes them.
static QString nomEtValeur(const TgrapheMes &g, TindiceMonde m, double v)
{
    Tunite *u = uniteMonde(g, m);
    Tunite nombre;
    QString valeur;
    if (m > 0 && g.monde[m].Graduation == gdB)
        valeur = affichenombre::Generale(20 * std::log10(v), 3, 1, SeparateurDecimal) + QStringLiteral(" dB");
    else
        valeur = (u ? *u : nombre).formatValeurEtUnite(v);
    return (u ? u->nom : QString()) + u'=' + valeur + u' ';
}

// A label's box moved up, a line at a time, until it covers none of places, which it joins.
static QRectF placeLibre(QRectF r, std::vector<QRectF> &places)
{
    for (bool couvre = true; couvre;) {
        couvre = false;
        for (const QRectF &q : places)
            if (r.intersects(q)) {
                r.moveBottom(q.top() - 1);
                couvre = true;
            }
    }
    places.push_back(r);
    return r;
}

void Tequivalence::etiquettes(QPointF P, std::vector<QRectF> &places)
{
    TgrapheMes &g = *aGraphe;
    const QRectF &L = g.LimiteCourbe;
    const auto etiquette = [&](const QString &s, bool abscisse) {
        const QSizeF t(g.canvas->textWidth(s), g.canvas->textHeight(s));
        const QPointF coin = abscisse ? QPointF(P.x() - t.width() / 2, L.bottom() - 3 - t.height())
                                      : QPointF(L.left() + 3, P.y() - t.height() / 2);
        // What stands there already would show beside this label's text, or be hidden by
        // it: the label stands clear, above.
        g.MyFillText(placeLibre(QRectF(coin, t), places).topLeft(), s, ReglagesGraphe.CouleurFondReticule);
    };
    etiquette(nomEtValeur(g, 0, ve), true);
    etiquette(nomEtValeur(g, mondepH, phe), false);
}

// The line of slope c through (a, b) over the abscissas where the parallel through the point
// stays within the box, with a tick across it at (a, b).
void Tequivalence::droite(double a, double b, double c, const Tboite &boite)
{
    if (!std::isfinite(c) || !std::isfinite(a) || !std::isfinite(b))
        return;
    TgrapheMes &g = *aGraphe;
    const auto [lo, hi] = boite.abscisses(ve, phe, c);
    QPointF P1, P2, Q;
    g.WindowRT(lo, b + c * (lo - a), mondepH, P1);
    g.WindowRT(hi, b + c * (hi - a), mondepH, P2);
    g.Segment(P1, P2);
    dernierMilieu_ = (P1 + P2) / 2;
    g.WindowRT(a, b, mondepH, Q);
    const double dx = P2.x() - P1.x(), dy = P2.y() - P1.y();
    double u, v;
    if (std::fabs(dx) > std::fabs(dy)) {
        const double t = dy / dx;
        v = std::nearbyint(8 / std::sqrt(1 + t * t));
        u = -std::nearbyint(t * v);
    } else {
        const double t = dy != 0 ? dx / dy : 0; // a segment of no length: an upright tick
        u = std::nearbyint(8 / std::sqrt(1 + t * t));
        v = -std::nearbyint(t * u);
    }
    g.Segment(Q + QPointF(u, v), Q - QPointF(u, v));
}

void Tequivalence::etiquettePente()
{
    if (x2 == x1)
        return;
    TgrapheMes &g = *aGraphe;
    g.SetUnitePente(mondepH);
    const double Dy = g.monde[mondepH].ecart(y1, y2);
    const double Dx = g.monde[0].Graduation == gdB ? 1 : g.monde[0].ecart(x1, x2); // a dB X extent counts 1
    const TTextAlign h = g.alignH, v = g.alignV;
    g.SetTextAlign(TTextAlign::Center, TTextAlign::Center);
    g.MyDrawText(dernierMilieu_, g.UnitePente->FormatPente(Dy / Dx));
    g.SetTextAlign(h, v);
}

Tequivalence::Tboite Tequivalence::boiteTangente() const
{
    const TgrapheMes &g = *aGraphe;
    const auto [xmin, xmax] = etendue(g.monde[0]);
    const auto [ymin, ymax] = etendue(g.monde[mondepH]);
    const double RX = xmax - xmin, RY = ymax - ymin;
    return {std::max(ve - 25 * RX, xmin), std::min(ve + 25 * RX, xmax), std::max(phe - 25 * RY, ymin),
            std::min(phe + 25 * RY, ymax)};
}

void Tequivalence::Paint(std::vector<QRectF> &places)
{
    if (!aGraphe || !aGraphe->canvas || mondepH < 0 || mondepH > mondeMax)
        return;
    TgrapheMes &g = *aGraphe;
    if (LigneRappel == lrEquivalence && !modelisee && tangentesConnues)
        recalcule();
    QPointF P;
    g.WindowRT(ve, phe, mondepH, P);
    switch (LigneRappel) {
    case lrXdeY:
    case lrReticule:
        g.CreatePen(TStrokeDash::Solid, 1, ReglagesGraphe.CouleurReticule);
        rappels(P);
        etiquettes(P, places);
        break;
    case lrEquivalence: {
        g.CreatePen(TStrokeDash::Solid, 1, CouleurEquivalence);
        rappels(P);
        if (tangentesConnues) {
            const double ex = std::fabs(x2 - x1), ey = std::fabs(y2 - y1);
            const Tboite boite{ve - ex, ve + ex, phe - ey, phe + ey};
            g.CreatePen(TStrokeDash::Dot, 1, CouleurEquivalence);
            droite(x1, y1, pente, boite);
            droite(x2, y2, pente, boite);
            g.CreatePen(TStrokeDash::Solid, 1, CouleurEquivalence);
            droite(ve, phe, pente, boite);
        }
        etiquettes(P, places);
        break;
    }
    case lrTangente:
        g.CreatePen(TStrokeDash::Solid, 1, CouleurEquivalence);
        droite(ve, phe, pente, boiteTangente());
        etiquettePente();
        break;
    }
}

// --- LaTeX

QString Tequivalence::coordLatex(double x, double y) const
{
    const TgrapheMes &g = *aGraphe;
    return QStringLiteral("(axis cs:") + ReelVersChaineCourt(x / g.monde[0].exposant) + u',' +
           ReelVersChaineCourt(y / g.monde[mondepH].exposant) + u')';
}

QString Tequivalence::ligneLatex(double a, double b, double c, const Tboite &boite) const
{
    const auto [lo, hi] = boite.abscisses(a, b, c);
    return QStringLiteral("\\draw[dashed,") + NomCouleurLatex(couleur) + QStringLiteral(",thick] ") +
           coordLatex(lo, b + c * (lo - a)) + QStringLiteral(" -- ") + coordLatex(hi, b + c * (hi - a)) +
           QStringLiteral(";");
}

// v over world m's factor, as the quantity of the world writes it.
static QString nombreLatex(const TgrapheMes &g, TindiceMonde m, double v)
{
    const double x = v / g.monde[m].exposant;
    const Tunite *u = uniteMonde(g, m);
    return (u ? u->formatNombre(x, 1) : FormatPrecision(x)) + u' ';
}

void Tequivalence::DrawLatex(QStringList &latexStr)
{
    latexStr.clear();
    if (!aGraphe || mondepH < 0 || mondepH > mondeMax)
        return;
    TgrapheMes &g = *aGraphe;
    const Tmonde &wx = g.monde[0], &wy = g.monde[mondepH];
    const QString sX = nombreLatex(g, 0, ve), sY = nombreLatex(g, mondepH, phe);
    const double xE = wx.donnee(mondepH == 2 ? wx.maxi : wx.mini);
    const QString rappel = coordLatex(xE, phe) + QStringLiteral(" node[above right] {") + sY +
                           QStringLiteral("} -- ") + coordLatex(ve, phe) + QStringLiteral(" -- ") +
                           coordLatex(ve, wy.donnee(wy.mini)) + QStringLiteral(" node[above right] {") + sX +
                           QStringLiteral("} ;");
    switch (LigneRappel) {
    case lrXdeY:
    case lrReticule: latexStr << QStringLiteral("\\draw[dash dot,thick] ") + rappel; break;
    case lrEquivalence:
        latexStr << QStringLiteral("\\draw[dotted,thick] ") + rappel;
        if (tangentesConnues) {
            const double ey = std::fabs(y2 - y1);
            const Tboite boite{x1 - (x2 - x1) / 2, x2 + (x2 - x1) / 2, (y1 + y2) / 2 - ey, (y1 + y2) / 2 + ey};
            latexStr << ligneLatex(x1, y1, pente, boite) << ligneLatex(x2, y2, pente, boite)
                     << ligneLatex(ve, phe, pente, boite);
        }
        break;
    case lrTangente:
        latexStr << ligneLatex(ve, phe, pente, boiteTangente());
        g.SetUnitePente(mondepH);
        latexStr << QStringLiteral("\\draw ") + coordLatex(ve, phe) + QStringLiteral(" node[above right] {") +
                        g.UnitePente->FormatPenteUnite(pente) + QStringLiteral("} ;");
        break;
    }
}

// --- XML

void Tequivalence::StoreXML(QDomElement &noeud) const
{
    ecritReelXML(noeud, QStringLiteral("Pente"), pente);
    ecritReelXML(noeud, QStringLiteral("Ve"), ve);
    ecritReelXML(noeud, QStringLiteral("Phe"), phe);
    ecritEntXML(noeud, QStringLiteral("Index1"), index1);
    ecritEntXML(noeud, QStringLiteral("Monde"), mondepH);
    ecritEntXML(noeud, QStringLiteral("isRappel"), int(LigneRappel));
    ecritBoolXML(noeud, QStringLiteral("isModele"), modelisee);
    ecritChaineXML(noeud, QStringLiteral("Comment"), commentaire);
    ecritCoulXML(noeud, QStringLiteral("Couleur"), couleur);
    // Older readers skip these; without them a point cannot draw its tangents again.
    if (tangentesConnues) {
        ecritEntXML(noeud, QStringLiteral("Index2"), index2);
        ecritReelXML(noeud, QStringLiteral("X1"), x1);
        ecritReelXML(noeud, QStringLiteral("Y1"), y1);
        ecritReelXML(noeud, QStringLiteral("X2"), x2);
        ecritReelXML(noeud, QStringLiteral("Y2"), y2);
    }
}

void Tequivalence::LoadXML(const QDomElement &noeud)
{
    tangentesConnues = false;
    for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString nom = e.tagName();
        if (nom == u"Pente")
            pente = litReelXML(e);
        else if (nom == u"Ve")
            ve = litReelXML(e);
        else if (nom == u"Phe")
            phe = litReelXML(e);
        else if (nom == u"Index1")
            index1 = litEntXML(e);
        else if (nom == u"Monde")
            mondepH = EnumereFichier<TindiceMonde>(litEntXML(e), mondeMax);
        else if (nom == u"isRappel")
            LigneRappel = EnumereFichier<TligneRappel>(litEntXML(e), lrTangente);
        else if (nom == u"isModele")
            modelisee = litBoolXML(e);
        else if (nom == u"Comment")
            commentaire = e.text();
        else if (nom == u"Couleur")
            couleur = litCoulXML(e);
        else if (nom == u"Index2") {
            index2 = litEntXML(e);
            tangentesConnues = true;
        } else if (nom == u"X1")
            x1 = litReelXML(e);
        else if (nom == u"Y1")
            y1 = litReelXML(e);
        else if (nom == u"X2")
            x2 = litReelXML(e);
        else if (nom == u"Y2")
            y2 = litReelXML(e);
    }
}
