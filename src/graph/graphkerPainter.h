#pragma once
// Canvas back end on a QPainter: screen, image, printer and clipboard bitmap.
#include "graphkerCanvas.h"

#include <QLineF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <vector>

class QPainter;

class TcanvasPainter : public Tcanvas
{
public:
    explicit TcanvasPainter(QPainter &painter);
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
    void fillRects(std::span<const QRectF> rects, std::span<const TAlphaColor> couleurs) override;
    void drawText(const QRectF &boite, const QString &s, TAlphaColor couleur, QPointF ancre, TTextAlign alH,
                  TTextAlign alV) override;
    void drawTextVertical(QPointF coin, const QString &s, TAlphaColor couleur) override;
    float textWidth(const QString &s) override;
    float textHeight(const QString &s) override;
    void setOpacity(float opacite) override;
    void setRepere(QPointF origine, float angle) override;
    void setDecoupe(const QRectF &zone) override;
    void finDecoupe() override;

private:
    // dessine() with the current fill and no outline, when a fill is set.
    template <class F>
    void remplit(F dessine);
    // Whether the painter sets aliased pixels over the ones below, in whole device pixels.
    bool pixelsEntiers() const;
    // The same with a thin solid opaque pen.
    bool pixelsOpaquesAlignes() const;
    std::vector<QLineF> fusion_; // merged strokes, kept between calls
    QPainter &p_;
    QTransform base_; // the painter's own transform (printing scales it)
    bool remplit_ = false;
    TAlphaColor couleurFond_ = 0xFFFFFFFF;
};

// Width and height of a text of that font size as the graphs' canvas measures it, the height
// that of a capital: where a label is placed before it is drawn.
QSizeF TailleEtiquette(const QString &texte, float taille);
