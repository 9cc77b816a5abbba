// Drawing primitives of a graph and the kernel's colour routines.
#include "graphkerCanvas.h"
#include "graphkerDefs.h"

#include <algorithm>
#include <cmath>

void Tcanvas::fillRects(std::span<const QRectF> rects, std::span<const TAlphaColor> couleurs)
{
    // Only min(rects, couleurs) pairs are filled, so extra entries on the longer side are ignored.
    for (std::size_t i = 0; i < std::min(rects.size(), couleurs.size()); ++i) {
        setFill(true, couleurs[i]);
        fillRect(rects[i]);
    }
}

void TcanvasGraphe::CreatePen(TStrokeDash aStyle, float aWidth, TAlphaColor couleur)
{
    penStyle = aStyle;
    penEpaisseur = aWidth;
    penCouleur = couleur;
    canvas->setStroke(aStyle, aWidth, couleur);
}

void TcanvasGraphe::SetStrokeThickness(float aWidth)
{
    // The pen is rebuilt from the stored style and colour, so the canvas receives all three
    // settings again.
    CreatePen(penStyle, aWidth, penCouleur);
}

void TcanvasGraphe::CreateSolidBrush(TAlphaColor couleur)
{
    canvas->setFill(true, couleur);
}

void TcanvasGraphe::setFontSize(float asize)
{
    // Even sizes only, halves to even ("13" gives 12), kept readable and small.
    double taille = std::isfinite(asize) ? 2 * std::nearbyint(asize / 2.0) : 10;
    // 15 gives 2·nearbyint(7.5) = 16, 25 gives 24 and is then clamped to 20, and an infinite or
    // NaN size gives 10.
    fontSize = float(std::clamp(taille, 10.0, 20.0));
    if (canvas)
        canvas->setFontSize(fontSize);
}

void TcanvasGraphe::SetTextAlign(TTextAlign alH, TTextAlign alV)
{
    alignH = alH;
    alignV = alV;
}

void TcanvasGraphe::Segment(QPointF P1, QPointF P2)
{
    canvas->drawLine(P1, P2);
}

void TcanvasGraphe::SegmentXY(float x1, float y1, float x2, float y2)
{
    canvas->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

static QRectF rectangle(float x1, float y1, float x2, float y2)
{
    // normalized swaps the corners when needed, so reversed coordinates still give a positive
    // size: (10, 10, 0, 0) gives a 10 by 10 box at (0, 0).
    return QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
}

void TcanvasGraphe::MyDrawRectXY(float x1, float y1, float x2, float y2)
{
    canvas->drawRect(rectangle(x1, y1, x2, y2));
}

void TcanvasGraphe::MyDrawEllipse(float x1, float y1, float x2, float y2)
{
    canvas->drawEllipse(rectangle(x1, y1, x2, y2));
}

void TcanvasGraphe::MyFillRectXY(float x1, float y1, float x2, float y2)
{
    canvas->fillRect(rectangle(x1, y1, x2, y2));
}

// Offset of a box of length l placed by an alignment relative to its anchor.
static double decalage(TTextAlign al, double l)
{
    switch (al) {
    // With Trailing and l = 40, the box starts 40 before the anchor, so it ends on it; with Center
    // it starts 20 before.
    case TTextAlign::Trailing: return -l;
    case TTextAlign::Center: return -l / 2;
    case TTextAlign::Leading: break;
    }
    return 0;
}

void TcanvasGraphe::MyDrawText(QPointF P, const QString &S)
{
    const double w = canvas->textWidth(S);
    const double h = canvas->textHeight(S);
    // Each axis is placed by its own alignment: horizontal Center with w = 60 puts the box's left
    // edge at P.x − 30.
    const QRectF boite(P.x() + decalage(alignH, w), P.y() + decalage(alignV, h), w, h);
    canvas->drawText(boite, S, ReglagesGraphe.CouleurTexte, P, alignH, alignV);
}

void TcanvasGraphe::MyFillText(QPointF P, const QString &S, TAlphaColor couleurFond)
{
    const double w = canvas->textWidth(S);
    const double h = canvas->textHeight(S);
    const QRectF boite(P.x(), P.y(), w, h);
    // The fill is turned off again after the background is drawn, since fill settings persist on
    // the canvas.
    canvas->setFill(true, couleurFond);
    canvas->fillRect(boite);
    canvas->setFill(false, couleurFond);
    // P is always the box's top-left corner here; the stored alignH and alignV are not used.
    canvas->drawText(boite, S, ReglagesGraphe.CouleurTexte, P, TTextAlign::Leading, TTextAlign::Leading);
}

TAlphaColor EclaircitCouleur(TAlphaColor c)
{
    auto eclaircit = [c](int decal) -> TAlphaColor {
        const int v = int((c >> decal) & 0xFF);
        // Each channel gains 96, capped at 255: 100 gives 196, 158 gives 254, and 159 or more
        // gives 255.
        return TAlphaColor(v > 158 ? 255 : v + 96) << decal;
    };
    // The result is always opaque, and the alpha of c is dropped.
    return 0xFF000000u | eclaircit(16) | eclaircit(8) | eclaircit(0);
}

quint8 OctetCouleur(double x)
{
    const double v = std::nearbyint(255 * x);
    // The negated test also catches NaN, since every comparison with NaN is false.
    if (!(v > 0)) // NaN too
        return 0;
    return v >= 255 ? 255 : quint8(v);
}

TAlphaColor FausseCouleur(double x)
{
    // Negative values and NaN become 0, and values above 1 are clamped to 1.
    if (!(x > 0)) // NaN at the blue end
        x = 0;
    x = std::min(x, 1.0);
    // Three ramps in x: 0.25 gives (0, 255, 255) cyan, 0.5 gives (0, 255, 0) green, and 0.75 gives
    // (255, 255, 0) yellow.
    const TAlphaColor r = OctetCouleur(4 * x - 2);
    const TAlphaColor g = x < 0.5 ? OctetCouleur(4 * x) : OctetCouleur(4 - 4 * x);
    const TAlphaColor b = OctetCouleur(2 - 4 * x);
    return 0xFF000000u | r << 16 | g << 8 | b;
}
