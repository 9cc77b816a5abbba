#pragma once
// Canvas back end on a QPainter: screen, image, printer and clipboard bitmap.
#include "graphkerCanvas.h"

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
    void fillRect(const QRectF &r) override;
    void drawPolyline(std::span<const QPointF> points) override;
    void drawText(const QRectF &boite, const QString &s, TAlphaColor couleur, QPointF ancre, TTextAlign alH,
                  TTextAlign alV) override;
    float textWidth(const QString &s) override;
    float textHeight(const QString &s) override;

private:
    QPainter &p_;
    bool remplit_ = false;
    TAlphaColor couleurFond_ = 0xFFFFFFFF;
};
