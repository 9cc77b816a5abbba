/*
 * Records each drawing call as a Tprimitive appended to primitives, stamped by ajoute with the
 * dash, width, colour, fill, opacity and clip in force. The state setters change the current state
 * and also record a primitive of their own, so a check can see where in the sequence the state
 * changed. deGenre then filters the recording by kind, keeping drawing order.
 */
#include "graphkerEnregistreur.h"

Tprimitive &TcanvasEnregistreur::ajoute(Tprimitive::Genre g)
{
    Tprimitive &p = primitives.emplace_back();
    p.genre = g;
    p.dash = dash;
    p.epaisseur = epaisseur;
    // Filled kinds take couleurFond and all others couleurTrait; calls that carry their own colour
    // (text, Remplissage) overwrite it afterwards.
    const bool plein = g == Tprimitive::RectanglePlein || g == Tprimitive::EllipsePleine ||
                       g == Tprimitive::PolygonePlein;
    p.couleur = plein ? couleurFond : couleurTrait;
    p.solide = remplit;
    p.opacite = opacite;
    p.decoupe = decoupe;
    return p;
}

void TcanvasEnregistreur::setStroke(TStrokeDash d, float width, TAlphaColor couleur)
{
    dash = d;
    epaisseur = width;
    couleurTrait = couleur;
    // Recorded after the fields change, so the Trait primitive carries the new dash, width and
    // colour.
    ajoute(Tprimitive::Trait);
}

void TcanvasEnregistreur::setFill(bool solide, TAlphaColor couleur)
{
    remplit = solide;
    couleurFond = couleur;
    // Remplissage is not a filled kind, so ajoute would give it couleurTrait; the fill colour is
    // set here instead.
    ajoute(Tprimitive::Remplissage).couleur = couleur;
}

void TcanvasEnregistreur::setFontSize(float taille)
{
    ajoute(Tprimitive::Police).taille = taille;
}

void TcanvasEnregistreur::drawLine(QPointF p1, QPointF p2)
{
    Tprimitive &p = ajoute(Tprimitive::Ligne);
    p.p1 = p1;
    p.p2 = p2;
}

void TcanvasEnregistreur::drawRect(const QRectF &r)
{
    ajoute(Tprimitive::Rectangle).rect = r;
}

void TcanvasEnregistreur::drawEllipse(const QRectF &r)
{
    ajoute(Tprimitive::Ellipse).rect = r;
}

void TcanvasEnregistreur::drawArc(QPointF centre, float rayon, float debut, float balayage)
{
    Tprimitive &p = ajoute(Tprimitive::Arc);
    p.ancre = centre;
    // The circle's bounding box: centre (10, 20) and rayon 5 give QRectF(5, 15, 10, 10).
    p.rect = QRectF(centre.x() - rayon, centre.y() - rayon, 2.0 * rayon, 2.0 * rayon);
    p.angle = debut;
    p.balayage = balayage;
}

void TcanvasEnregistreur::fillRect(const QRectF &r)
{
    ajoute(Tprimitive::RectanglePlein).rect = r;
}

void TcanvasEnregistreur::fillEllipse(const QRectF &r)
{
    ajoute(Tprimitive::EllipsePleine).rect = r;
}

void TcanvasEnregistreur::fillPolygon(std::span<const QPointF> points)
{
    ajoute(Tprimitive::PolygonePlein).points.assign(points.begin(), points.end());
}

void TcanvasEnregistreur::drawPolyline(std::span<const QPointF> points)
{
    ajoute(Tprimitive::Polyligne).points.assign(points.begin(), points.end());
}

void TcanvasEnregistreur::drawLines(std::span<const QLineF> traits)
{
    ajoute(Tprimitive::Lignes).traits.assign(traits.begin(), traits.end());
}

void TcanvasEnregistreur::drawTextVertical(QPointF coin, const QString &s, TAlphaColor couleur)
{
    Tprimitive &p = ajoute(Tprimitive::TexteVertical);
    p.ancre = coin;
    p.texte = s;
    p.couleur = couleur;
    const float w = textWidth(s), h = textHeight(s);
    // The text runs upward from coin, so the box is h wide and w tall above it: "abc" at (100,
    // 200) with the defaults gives w 24, h 16 and QRectF(100, 176, 16, 24).
    p.rect = QRectF(coin.x(), coin.y() - w, h, w);
}

void TcanvasEnregistreur::setOpacity(float o)
{
    opacite = o;
    // Recorded after the change, so this primitive carries the new opacity.
    ajoute(Tprimitive::Opacite);
}

void TcanvasEnregistreur::setRepere(QPointF origine, float angle)
{
    Tprimitive &p = ajoute(Tprimitive::Repere);
    p.ancre = origine;
    p.angle = angle;
}

void TcanvasEnregistreur::drawText(const QRectF &boite, const QString &s, TAlphaColor couleur, QPointF ancre,
                                   TTextAlign alH, TTextAlign alV)
{
    Tprimitive &p = ajoute(Tprimitive::Texte);
    p.rect = boite;
    p.texte = s;
    p.couleur = couleur;
    p.ancre = ancre;
    p.alH = alH;
    p.alV = alV;
}

std::vector<Tprimitive> TcanvasEnregistreur::deGenre(Tprimitive::Genre g) const
{
    // Copies, so the result does not follow later changes to primitives.
    std::vector<Tprimitive> r;
    for (const Tprimitive &p : primitives)
        if (p.genre == g)
            r.push_back(p);
    return r;
}
