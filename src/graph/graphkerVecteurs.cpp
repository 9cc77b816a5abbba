// Velocity and acceleration arrows of a curve, their prolongations and projections, and
// the scale legend of each vector world.
#include "graphkerTrace.h"

#include "document/formules/grandeurs.h"
#include "numerics/fmath.h"
#include "numerics/uniteker.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws the scale legend of vector world genre: an arrow standing for v.echelle, with that value
// and the unit of the curve's derivative variable written above it. The flag set at the end makes
// TraceVecteurs call this once per world.
void legende(TgrapheMes &g, const TCourbe &c, int genre, TAlphaColor couleur, float tete)
{
    // The scale stands above the plot area, outside the arrows' clip.
    FinDecoupe(g);
    // The guard turns clipping back on with DebutDecoupe when the function leaves, by any path, so
    // the arrows drawn after the legend are clipped again.
    struct Tremet
    {
        TgrapheMes &g;
        ~Tremet() { DebutDecoupe(g, false); }
    } remet{g};
    TmondeVecteur &v = g.mondeVecteur[genre];
    const QRectF &R = g.LimiteCourbe;
    // The velocity legend is placed at a fifth of the width and the acceleration legend at a fifth
    // of the width from the right. For a curve area from 0 to 500 this gives x = 100 and x = 400,
    // so the two legends do not overlap.
    const double x = genre == 1 ? (R.right() - R.left()) / 5 : R.right() - (R.right() - R.left()) / 5;
    const double ax = v.ax;
    // On a graph that is not orthonormal, the legend arrow is computed with |ay| in place of ax.
    // The factor ax is restored right after, so the curve's own arrows keep it.
    if (!g.OptionGraphe.contient(OgOrthonorme) && v.ay <= v.ax)
        v.ax = std::fabs(v.ay);
    QPointF D;
    v.GetEntier(v.echelle, 0, D);
    v.ax = ax;
    // The arrow starts one character height below the top of the curve area.
    TraceFleche(g, QPointF(x, R.top() + g.HautCarac), D, tete);
    ReglagesGraphe.CouleurTexte = couleur;
    Tunite sansUnite;
    // Without a unit for this derivative, a default Tunite formats the value.
    Tunite &unite = c.varDer[genre] ? *c.varDer[genre] : sansUnite;
    g.SetTextAlign(TTextAlign::Leading, TTextAlign::Leading);
    g.MyDrawText(QPointF(x, g.LimiteFenetre.top()), unite.formatValeurEtUnite(v.echelle));
    v.echelleTrace = true;
}

} // namespace

// Draws the segment from P to P + D, then a filled triangle at the tip. u is D scaled to length
// tete, and the head's half-width is a third of that. For D = (30, 40) and tete = 10: n = 50, u =
// (6, 8), base = tip − (6, 8), w = (2, 2.67), and the corners are base + (−2.67, 2) and base +
// (2.67, −2). A zero-length D leaves u at zero, so the head collapses to the tip.
void TraceFleche(TgrapheMes &g, QPointF P, QPointF D, float tete)
{
    const QPointF pointe = P + D;
    g.Segment(P, pointe);
    const double n = std::nearbyint(std::sqrt(D.x() * D.x() + D.y() * D.y()));
    const QPointF u = n == 0 ? D * tete : D * (tete / n);
    const QPointF base = pointe - u;
    const QPointF w = u / 3;
    const QPointF triangle[3] = {pointe, QPointF(base.x() - w.y(), base.y() + w.x()),
                                 QPointF(base.x() + w.y(), base.y() - w.x())};
    g.canvas->fillPolygon(triangle);
}

// Genre 1 draws velocity arrows from valXder/valYder and genre 2 draws acceleration arrows from
// valXder2/valYder2, each at selected points of the curve.
void TraceVecteurs(TgrapheMes &g, TCourbe &c, int genre, TAlphaColor couleurCourbe)
{
    const TVecteurPartage &VX = genre == 1 ? c.valXder : c.valXder2;
    const TVecteurPartage &VY = genre == 1 ? c.valYder : c.valYder2;
    const bool polaire = g.OptionGraphe.contient(OgPolaire);
    if (!VX || !VY || !c.valX || !c.valY)
        return;
    // The polar conversion needs the first derivatives even for accelerations.
    if (polaire && (!c.valXder || !c.valYder))
        return;
    // 0xFFFFFFFF marks an unset colour, which is replaced by the genre's default.
    if (ReglagesGraphe.CouleurVecteur[genre] == 0xFFFFFFFF)
        ReglagesGraphe.CouleurVecteur[genre] = genre == 1 ? 0xFF0000FF : 0xFFFF0000;
    TAlphaColor couleur = ReglagesGraphe.CouleurVecteur[genre];
    // Unless a colour is imposed, the velocity takes the curve's colour. The acceleration takes it
    // too, with its alpha halved: (c >> 25) << 24 turns an alpha of 0xFF into 0x7F.
    if (!ReglagesGraphe.CouleurVitesseImposee)
        couleur = genre == 1 ? couleurCourbe : ((couleurCourbe >> 25) << 24) | (couleurCourbe & 0x00FFFFFF);
    // The arrow head is a hundredth of the curve width, and never less than 8: a width of 1200
    // gives 12.
    const float tete = std::max(8.0f, float(g.LimiteCourbe.width() / 100));
    g.CreateSolidBrush(couleur);
    g.CreatePen(TStrokeDash::Solid, g.penWidth, couleur);
    TmondeVecteur &v = g.mondeVecteur[genre];
    // The curve's own columns and its vectors bound the loop (a curve may be shorter
    // than its page).
    std::size_t taille = std::min({c.valX->size(), c.valY->size(), VX->size(), VY->size()});
    if (polaire) {
        taille = std::min({taille, c.valXder->size(), c.valYder->size()});
        if (genre == 2)
            taille = std::min({taille, c.valXder2->size(), c.valYder2->size()});
    }
    const int n = int(taille);
    // One arrow is drawn every pas points. With DebutC = 0, finC = 99 and NbreVecteur = 10, pas =
    // 10 and the arrows stand at 0, 10, …, 90. The max guards against a count of 0.
    const int pas = (c.finC - c.DebutC) / std::max(ReglagesGraphe.NbreVecteur, 1) + 1;
    const int premier = std::max(c.DebutC, genre);
    // For n = 100 and genre 2, indices run from 2 to at most 98.
    const int dernier = std::min(c.finC, n - genre);
    auto at = [](const TVecteurPartage &V, int i) { return (*V)[std::size_t(i)]; };
    double k = 1;
    // k becomes the factor from the document's angle unit to radians.
    AngleVersRadian(k);
    for (int i = premier; i <= dernier; ++i) {
        if (std::isnan(at(VX, i)) || std::isnan(at(VY, i)))
            continue;
        // With point selection, only indices up to 255 can be chosen.
        const bool choisi = ReglagesGraphe.UseSelectVecteur ? i <= 255 && c.PointSelect.test(std::size_t(i)) : (i - premier) % pas == 0;
        if (!choisi)
            continue;
        QPointF P;
        g.WindowRT(at(c.valX, i), at(c.valY, i), c.iMondeC, P);
        // A point whose screen position is not strictly positive on both axes gets no arrow.
        if (!(P.x() > 0 && P.y() > 0))
            continue;
        double vx = at(VX, i), vy = at(VY, i);
        if (polaire) // angles and their derivatives in radians whatever the document's unit
            v.GetPolaire(at(c.valY, i), k * at(c.valX, i), at(c.valYder, i), k * at(c.valXder, i),
                         genre == 2 ? at(c.valYder2, i) : 0, genre == 2 ? k * at(c.valXder2, i) : 0, vx, vy);
        if (!std::isfinite(vx) || !std::isfinite(vy))
            continue;
        QPointF D;
        v.GetEntier(vx, vy, D);
        TraceFleche(g, P, D, tete);
        if (genre == 2 && ReglagesGraphe.ProlongeVecteur) {
            g.CreatePen(TStrokeDash::Dash, 1, couleur);
            const double composante = std::fabs(vx) < std::fabs(vy) ? vy : vx;
            if (composante != 0) { // a zero acceleration has no prolongation
                // q stretches the vector until its larger component reaches v.maxi, at most a
                // hundredfold, divided by EchelleVecteur. For maxi 10, vx 2, vy 0.5 and scale 1: q
                // = 5, giving a dashed line to (10, 2.5).
                const double q = std::min(std::fabs(v.maxi / composante), 100.0) / ReglagesGraphe.EchelleVecteur;
                QPointF E;
                v.GetEntier(q * vx, q * vy, E);
                g.Segment(P, P + E);
            }
            g.CreatePen(TStrokeDash::Solid, g.penWidth, couleur);
        }
        if (genre == 1 && ReglagesGraphe.ProjeteVecteur) {
            // The two projections are drawn one pixel thick, and the pen width is restored after
            // them.
            g.SetStrokeThickness(1);
            QPointF Dy, Dx;
            v.GetEntier(0, vy, Dy);
            v.GetEntier(vx, 0, Dx);
            TraceFleche(g, P, Dy, tete);
            TraceFleche(g, P, Dx, tete);
            g.SetStrokeThickness(g.penWidth);
        }
    }
    if (!v.echelleTrace)
        legende(g, c, genre, couleur, tete);
}
