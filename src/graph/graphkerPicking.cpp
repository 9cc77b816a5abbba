// Picking: which curve, data point or model point lies under the mouse, and the placing of
// the data cursor there. Distances are in paint box pixels between the mouse and the points
// as WindowRT places them; the first candidate wins between equals.
#include "graphker.h"
#include "graphkerCurseur.h"
#include "graphkerPaintBox.h"

#include "document/modele/modeles.h"
#include "document/modele/pages.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Portee = 64; // pixels: farther points are never picked

// Whether pixel p of w is one WindowRT maps; off them its -1 would bring a point far off
// the graph to its edge.
inline bool pixelValide(const Tmonde &w, double p)
{
    return p >= w.minInt && p <= w.maxInt; // not NaN
}

// The screen point of (x, y) in world m as WindowRT gives it, before its rounding to single
// precision; false for a missing value. The linear worlds of a cartesian graph, the common
// case of long signals, skip the conversion of logarithms and angles.
class Tprojection
{
public:
    Tprojection(const TgrapheMes &g, TindiceMonde m)
        : g_(g), m_(m), wx(g.monde[0]), wy(g.monde[m]),
          enLigne_(!g.OptionGraphe.contient(OgPolaire) && wx.Graduation == gLin && wy.Graduation == gLin)
    {
    }
    bool enLigne() const { return enLigne_; }
    template <bool EnLigne>
    bool ecran(double x, double y, double &px, double &py) const
    {
        if constexpr (!EnLigne) {
            if (std::isnan(x) || std::isnan(y)) // a polar graph would put it on the pole
                return false;
            g_.RTversXY(x, y, m_);
        }
        px = wx.pixel(x);
        py = wy.pixel(y);
        return true;
    }
    bool valide(double px, double py) const { return pixelValide(wx, px) && pixelValide(wy, py); }

private:
    const TgrapheMes &g_;
    TindiceMonde m_;

public:
    const Tmonde &wx, &wy;

private:
    bool enLigne_;
};

double carre(double x)
{
    return x * x;
}

// Last index of the curve's values that both columns hold.
int dernierIndex(const TCourbe &c)
{
    if (!c.valX || !c.valY)
        return -1;
    return int(std::min(c.valX->size(), c.valY->size())) - 1;
}

int lignesPageCourante()
{
    if (pageCourante < 1 || pageCourante > NbrePages || !pages[std::size_t(pageCourante)])
        return 0;
    return pages[std::size_t(pageCourante)]->nmes();
}

// The nearest point of c's indexes debut..fin to P below the distance whose square best2
// holds (by abscissa only with Xseul), which it lowers; its index or -1, its screen point in S.
template <bool EnLigne, bool Xseul>
int plusProche(const Tprojection &proj, const TCourbe &c, int debut, int fin, QPointF P, double &best2, QPointF &S)
{
    const double *X = c.valX->data(), *Y = c.valY->data();
    const double x0 = P.x(), y0 = P.y();
    int trouve = -1;
    for (int i = std::max(debut, 0); i <= fin; ++i) {
        double px, py;
        if (!proj.ecran<EnLigne>(X[i], Y[i], px, py))
            continue;
        // NaN values give a NaN distance, never below best2; the pixels are checked only for
        // the few points that come nearer.
        const double d2 = Xseul ? carre(x0 - px) : carre(x0 - px) + carre(y0 - py);
        if (d2 < best2 && proj.valide(px, py)) {
            best2 = d2;
            trouve = i;
            S = QPointF(float(px), float(py)); // as WindowRT gives it
        }
    }
    return trouve;
}

template <bool Xseul = false>
int plusProche(const TgrapheMes &g, const TCourbe &c, int debut, int fin, QPointF P, double &best2, QPointF &S)
{
    if (c.iMondeC < 0 || c.iMondeC > mondeMax || fin < 0)
        return -1;
    const Tprojection proj(g, c.iMondeC);
    return proj.enLigne() ? plusProche<true, Xseul>(proj, c, debut, fin, P, best2, S)
                          : plusProche<false, Xseul>(proj, c, debut, fin, P, best2, S);
}

// The value range a search by value starts from on world w.
double toleranceDepart(const Tmonde &w)
{
    switch (w.Graduation) {
    case gLog: return std::pow(10.0, w.maxi - 0.5);
    case gdB: return std::pow(10.0, w.maxi / 20 - 0.5) - std::pow(10.0, w.mini / 20 - 0.5);
    case gLin: break;
    }
    return (w.maxi - w.mini) / 4;
}

} // namespace

int TgrapheMes::PointProche(QPointF &P, int indexCourbe, bool limite, bool Xseul)
{
    if (indexCourbe < 0 || indexCourbe >= int(courbes.size()))
        return -1;
    const TCourbe &c = *courbes[std::size_t(indexCourbe)];
    const int dernier = dernierIndex(c);
    // The whole page may be longer than the curve: the walk ends with the curve's values.
    const int debut = limite ? c.DebutC : 0;
    const int fin = std::min(limite ? c.finC : lignesPageCourante() - 1, dernier);
    if (fin < 0)
        return -1;
    QPointF S;
    double best2 = Portee * Portee;
    const int trouve = Xseul ? plusProche<true>(*this, c, debut, fin, P, best2, S)
                             : plusProche<false>(*this, c, debut, fin, P, best2, S);
    if (trouve >= 0)
        P = S;
    return trouve;
}

int TgrapheMes::PointProcheGrandeur(QPointF &P, int &indexCourbe, TindiceMonde &aMonde)
{
    // None: minus the page's rows, and never 0, which would read as the first point.
    int result = -std::max(lignesPageCourante(), 1);
    indexCourbe = -1;
    aMonde = 0;
    double best2 = Portee * Portee;
    QPointF S = P;
    for (int k = 0; k < int(courbes.size()); ++k) {
        const TCourbe &c = *courbes[std::size_t(k)];
        if (c.Page != pageCourante)
            continue;
        const int i = plusProche(*this, c, c.DebutC, std::min(c.finC, dernierIndex(c)), P, best2, S);
        if (i >= 0) {
            result = i;
            indexCourbe = k;
            aMonde = c.iMondeC;
        }
    }
    P = S;
    return result;
}

int TgrapheMes::CourbeProche(QPointF P)
{
    int result = -1;
    double best2 = Portee * Portee;
    QPointF S;
    for (int k = 0; k < int(courbes.size()); ++k) {
        const TCourbe &c = *courbes[std::size_t(k)];
        if (c.Page == pageCourante && plusProche(*this, c, c.DebutC, std::min(c.finC, dernierIndex(c)), P, best2, S) >= 0)
            result = k;
    }
    return result;
}

int TgrapheMes::PointProcheReal(double x, double y, const TCourbe &Acourbe, TindiceMonde m) const
{
    const bool parX = m == 0;
    const TVecteurPartage &V = parX ? Acourbe.valX : Acourbe.valY;
    if (!V)
        return -1;
    const double cible = parX ? x : y;
    double tolerance = toleranceDepart(monde[parX ? 0 : 1]);
    const int fin = std::min(Acourbe.finC, int(V->size()) - 1);
    int result = -1;
    for (int i = std::max(Acourbe.DebutC, 0); i <= fin; ++i) {
        const double d = std::fabs((*V)[std::size_t(i)] - cible);
        if (d < tolerance) {
            tolerance = d;
            result = i;
        }
    }
    return result;
}

bool TgrapheMes::isAxeX(QPointF P) const
{
    const QRectF &L = LimiteCourbe;
    return L.bottom() < P.y() && P.y() < L.bottom() + HautCarac && L.left() < P.x() &&
           P.x() < L.right() - 8 * LargCarac;
}

void TgrapheMes::GetCurseurProche(QPointF P, bool)
{
    curseurVisible = false;
    if (CurseurOsc && CurseurOsc->indexCourbe >= 0) {
        const QPointF d = P - CurseurOsc->Pc;
        if (std::hypot(d.x(), d.y()) < 5)
            curseurVisible = CurseurOsc->Visible;
    }
}

bool TgrapheMes::InitReticule()
{
    if (!CurseurOsc || !monde[0].defini)
        return false;
    TindiceMonde m;
    if (monde[1].defini)
        m = 1;
    else if (monde[2].defini)
        m = 2;
    else
        return false;
    TcurseurDonnees &c = *CurseurOsc;
    const double W = paintBox ? paintBox->width() : LimiteFenetre.width();
    const double H = paintBox ? paintBox->height() : LimiteFenetre.height();
    c.Pc = QPointF(W / 2, H / 2);
    c.isData = false;
    c.mondeC = m;
    c.SetIsPolaire(estPolaire());
    if (estPolaire()) {
        QPointF pole;
        WindowXY(0, 0, m, pole);
        c.SetOrigine(pole);
    }
    c.Visible = true;
    curseurVisible = true;
    c.BringToFront();
    c.Repaint();
    return true;
}

void TgrapheMes::SetSegmentInt(QPointF P)
{
    if (!CurseurOsc || !monde[0].defini || !(monde[1].defini || monde[2].defini))
        return;
    TcurseurDonnees &c = *CurseurOsc;
    int indexCourbe;
    TindiceMonde m;
    const int a = PointProcheGrandeur(P, indexCourbe, m);
    if (a >= 0) {
        c.ic = a;
        c.Pc = P;
        c.indexCourbe = indexCourbe;
        c.mondeC = m;
        curseurVisible = true;
    }
    if (curseurVisible)
        c.Repaint();
}

void TgrapheMes::SetReticuleModele(QPointF &OrigineP)
{
    if (!CurseurOsc || !monde[0].defini)
        return;
    TcurseurDonnees &c = *CurseurOsc;
    if (c.mondeC < 1 || c.mondeC > mondeMax || !monde[c.mondeC].defini)
        return;
    const double W = LimiteCourbe.width();
    // Curve k's model polyline within W/12 of the mouse: the cursor goes to its nearest point.
    auto essaie = [&](int k) {
        const TCourbe &C = *courbes[std::size_t(k)];
        const int n = std::min(C.NbreExtrapole, int(C.valExtrapole.size()));
        // Squared distances: the trace may hold millions of points, searched at each move
        // as they come, without making its list.
        double best2 = carre(W / 4);
        QPointF proche;
        C.valExtrapole.pourChaque(std::size_t(std::max(n, 0)), [&](QPointF Q) {
            const QPointF d = OrigineP - Q;
            const double d2 = carre(d.x()) + carre(d.y());
            if (d2 < best2) {
                best2 = d2;
                proche = Q;
            }
        });
        if (!(best2 < carre(W / 12)) || C.iMondeC < 1 || C.iMondeC > mondeMax)
            return false;
        c.mondeC = C.iMondeC;
        c.Pc = OrigineP = proche;
        MondeRT(c.Pc, c.mondeC, c.xr, c.yr);
        c.indexCourbe = k;
        if (NbreModele > 0) {
            indexCourbeModele = k;
            courbeModele = courbes[std::size_t(k)];
        }
        return true;
    };
    const int propre = c.indexCourbe;
    bool trouve = propre >= 0 && propre < int(courbes.size()) && essaie(propre);
    for (int k = 0; k < int(courbes.size()) && !trouve; ++k) {
        const TCourbe &C = *courbes[std::size_t(k)];
        if (k != propre && C.Page == pageCourante && C.trace.contient(trLigne) && C.NbreExtrapole > 0)
            trouve = essaie(k);
    }
    curseurVisible = true;
    c.BringToFront();
    c.Repaint();
}
