#pragma once
// Canvas back end that records every primitive, so that the drawing rules can be checked
// exactly, without fonts or antialiasing. Text metrics are fixed per character.
#include "graphkerCanvas.h"

#include <vector>

struct Tprimitive
{
    enum Genre {
        Trait, Remplissage, Police, Ligne, Rectangle, Ellipse, RectanglePlein, Polyligne, Texte,
        EllipsePleine, PolygonePlein, Lignes, TexteVertical, Opacite, Repere, Arc
    };
    Genre genre;
    QPointF p1, p2;              // Ligne
    QRectF rect;                 // Rectangle, Ellipse, RectanglePlein, EllipsePleine, Texte (its box),
                                 // TexteVertical (the screen box it covers), Arc (its circle's box)
    std::vector<QPointF> points; // Polyligne, PolygonePlein
    std::vector<QLineF> traits;  // Lignes
    QString texte;
    TAlphaColor couleur = 0;     // stroke, fill or text colour
    TStrokeDash dash = TStrokeDash::Solid;
    float epaisseur = 0;
    bool solide = false;
    float taille = 0;            // Police
    QPointF ancre;               // Texte; TexteVertical, Repere: the corner, the origin
    float opacite = 1;           // in force when drawn
    float angle = 0;             // Repere; Arc: its start
    float balayage = 0;          // Arc: its sweep, degrees clockwise on screen
    TTextAlign alH = TTextAlign::Leading, alV = TTextAlign::Leading;
    QRectF decoupe;              // the clip in force when drawn (null: none)
};

class TcanvasEnregistreur : public Tcanvas
{
public:
    explicit TcanvasEnregistreur(float largeurCarac = 8, float hauteurCarac = 16)
        : largeurCarac(largeurCarac), hauteurCarac(hauteurCarac)
    {
    }
    void setStroke(TStrokeDash dash, float width, TAlphaColor couleur) override;
    void setFill(bool solide, TAlphaColor couleur) override;
    void setFontSize(float taille) override;
    void drawLine(QPointF p1, QPointF p2) override;
    void drawRect(const QRectF &r) override;
    void drawEllipse(const QRectF &r) override;
    void drawArc(QPointF centre, float rayon, float debut, float balayage) override;
    void fillRect(const QRectF &r) override;
    void fillEllipse(const QRectF &r) override;
    void fillPolygon(std::span<const QPointF> points) override;
    void drawPolyline(std::span<const QPointF> points) override;
    void drawLines(std::span<const QLineF> traits) override;
    void drawText(const QRectF &boite, const QString &s, TAlphaColor couleur, QPointF ancre, TTextAlign alH,
                  TTextAlign alV) override;
    void drawTextVertical(QPointF coin, const QString &s, TAlphaColor couleur) override;
    void setOpacity(float opacite) override;
    void setRepere(QPointF origine, float angle) override;
    void setDecoupe(const QRectF &zone) override { decoupe = zone; }
    void finDecoupe() override { decoupe = QRectF(); }
    float textWidth(const QString &s) override { return largeurCarac * float(s.size()); }
    float textHeight(const QString &) override { return hauteurCarac; }

    // The primitives of one kind, in drawing order.
    std::vector<Tprimitive> deGenre(Tprimitive::Genre g) const;

    float largeurCarac, hauteurCarac;
    std::vector<Tprimitive> primitives;
    // Current state, as a drawing reads it.
    TStrokeDash dash = TStrokeDash::Solid;
    float epaisseur = 1;
    TAlphaColor couleurTrait = 0xFF000000;
    bool remplit = false;
    TAlphaColor couleurFond = 0xFFFFFFFF;
    float opacite = 1;
    QRectF decoupe;

private:
    Tprimitive &ajoute(Tprimitive::Genre g);
};
