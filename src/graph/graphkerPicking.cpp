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

// The screen point of (x, y) in world m exactly as WindowRT gives it; the linear worlds of
// a cartesian graph, the common case of long signals, are mapped in line.
class Tprojection
{
public:
    Tprojection(const TgrapheMes &g, TindiceMonde m)
        : g_(g), m_(m), wx_(g.monde[0]), wy_(g.monde[m]),
          enLigne_(!g.OptionGraphe.contient(OgPolaire) && wx_.Graduation == gLin && wy_.Graduation == gLin)
    {
    }
    QPointF operator()(double x, double y) const
    {
        if (!enLigne_) {
            QPointF P;
            g_.WindowRT(x, y, m_, P);
            return P;
        }
        return QPointF(pixel(wx_, x), pixel(wy_, y));
    }

private:
    // Tmonde::affecte: -1 off the valid pixels.
    static float pixel(const Tmonde &w, double r)
    {
        const double p = w.pixel(r);
        if (std::isnan(p) || p < w.minInt || p > w.maxInt)
            return -1;
        return float(p);
    }
    const TgrapheMes &g_;
    TindiceMonde m_;
    const Tmonde &wx_, &wy_;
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

// The nearest point of c's indexes debut..fin to P below the squared distance best2, which
// it lowers; its index or -1, and its screen point in S.
int plusProche(const TgrapheMes &g, const TCourbe &c, int debut, int fin, QPointF P, double &best2, QPointF &S)
{
    if (c.iMondeC < 0 || c.iMondeC > mondeMax)
        return -1;
    const Tprojection ecran(g, c.iMondeC);
    const double *X = c.valX->data(), *Y = c.valY->data();
    int trouve = -1;
    for (int i = std::max(debut, 0); i <= fin; ++i) {
        if (std::isnan(X[i]) || std::isnan(Y[i])) // missing: WindowRT would put it in the corner
            continue;
        const QPointF Q = ecran(X[i], Y[i]);
        const double d2 = carre(P.x() - Q.x()) + carre(P.y() - Q.y());
        if (d2 < best2) {
            best2 = d2;
            trouve = i;
            S = Q;
        }
    }
    return trouve;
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
    int trouve = -1;
    if (Xseul) {
        if (c.iMondeC < 0 || c.iMondeC > mondeMax)
            return -1;
        const Tprojection ecran(*this, c.iMondeC);
        double best = Portee;
        for (int i = std::max(debut, 0); i <= fin; ++i) {
            const double x = (*c.valX)[std::size_t(i)], y = (*c.valY)[std::size_t(i)];
            if (std::isnan(x) || std::isnan(y))
                continue;
            const QPointF Q = ecran(x, y);
            const double d = std::fabs(P.x() - Q.x());
            if (d < best) {
                best = d;
                trouve = i;
                S = Q;
            }
        }
    } else {
        double best2 = Portee * Portee;
        trouve = plusProche(*this, c, debut, fin, P, best2, S);
    }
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
        double best = W / 4;
        int j0 = n / 2;
        for (int j = 0; j < n; ++j) {
            const QPointF d = OrigineP - C.valExtrapole[std::size_t(j)];
            const double dist = std::hypot(d.x(), d.y());
            if (dist < best) {
                best = dist;
                j0 = j;
            }
        }
        if (!(best < W / 12) || C.iMondeC < 1 || C.iMondeC > mondeMax)
            return false;
        c.mondeC = C.iMondeC;
        c.Pc = OrigineP = C.valExtrapole[std::size_t(j0)];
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
