#pragma once
// The surface a graph draws on. TgrapheMes owns no widget: every stroke, fill and text
// of the graph kernel goes through Tcanvas, whose back ends are a QPainter (screen,
// image, printer, clipboard) and a recorder that tests read back.
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtGlobal>
#include <span>

using TAlphaColor = quint32; // $AARRGGBB

enum class TStrokeDash { Solid, Dash, Dot, DashDot, DashDotDot, Custom };
enum class TTextAlign { Center, Leading, Trailing };

class Tcanvas
{
public:
    virtual ~Tcanvas() = default;
    // Stroke and fill settings persist until changed.
    virtual void setStroke(TStrokeDash dash, float width, TAlphaColor couleur) = 0;
    virtual void setFill(bool solide, TAlphaColor couleur) = 0;
    virtual void setFontSize(float taille) = 0;
    virtual void drawLine(QPointF p1, QPointF p2) = 0;
    virtual void drawRect(const QRectF &r) = 0;
    virtual void drawEllipse(const QRectF &r) = 0;
    // Arc of the circle of radius `rayon` about `centre`, from angle `debut` over `balayage`
    // degrees; angles from the +x axis, clockwise on screen as the y axis points down.
    virtual void drawArc(QPointF centre, float rayon, float debut, float balayage) = 0;
    virtual void fillRect(const QRectF &r) = 0;
    virtual void fillEllipse(const QRectF &r) = 0;
    // Filled with the current fill, no outline (diamonds, arrow heads).
    virtual void fillPolygon(std::span<const QPointF> points) = 0;
    virtual void drawPolyline(std::span<const QPointF> points) = 0;
    // Independent strokes in one call (the min-max strokes of long signals).
    virtual void drawLines(std::span<const QLineF> traits) = 0;
    // Rectangles filled in order, rects[i] in couleurs[i] (the cells of a spectrogram): by
    // default setFill then fillRect for each, which leaves the last colour as the fill.
    virtual void fillRects(std::span<const QRectF> rects, std::span<const TAlphaColor> couleurs);
    // Text is laid in its box (top-left corner, size from textWidth/textHeight); the anchor
    // and alignment it was placed by are passed along for the record.
    virtual void drawText(const QRectF &boite, const QString &s, TAlphaColor couleur, QPointF ancre,
                          TTextAlign alH, TTextAlign alV) = 0;
    // Text turned by -90° about the top-left corner of its box: it reads upwards from coin
    // and stands right of it (Y axis titles).
    virtual void drawTextVertical(QPointF coin, const QString &s, TAlphaColor couleur) = 0;
    virtual float textWidth(const QString &s) = 0;
    virtual float textHeight(const QString &s) = 0;
    // Opacity (0..1) of everything drawn after.
    virtual void setOpacity(float opacite) = 0;
    // Coordinates of what follows: origin moved to `origine`, axes turned by `angle` degrees
    // (clockwise on screen). (0, 0) and 0 give back the paint box's own coordinates.
    virtual void setRepere(QPointF origine, float angle) = 0;
    // What follows is drawn only inside zone (paint box coordinates), until finDecoupe().
    // A surface that cannot clip draws everything.
    virtual void setDecoupe(const QRectF &zone) { (void)zone; }
    virtual void finDecoupe() {}
};

// Canvas state and primitives of a graph (the drawing half of TgrapheMes).
class TcanvasGraphe
{
public:
    Tcanvas *canvas = nullptr; // taken again at each painting

    void CreatePen(TStrokeDash aStyle, float aWidth, TAlphaColor couleur);
    // The current pen with another thickness, the rest kept.
    void SetStrokeThickness(float aWidth);
    void CreateSolidBrush(TAlphaColor couleur);
    void setFontSize(float asize);
    void SetTextAlign(TTextAlign alH, TTextAlign alV);
    void Segment(QPointF P1, QPointF P2);
    void SegmentXY(float x1, float y1, float x2, float y2);
    void MyDrawRectXY(float x1, float y1, float x2, float y2);
    void MyDrawEllipse(float x1, float y1, float x2, float y2);
    void MyFillRectXY(float x1, float y1, float x2, float y2);
    void MyDrawText(QPointF P, const QString &S);
    void MyFillText(QPointF P, const QString &S, TAlphaColor couleurFond);

    float fontSize = 12;
    TStrokeDash penStyle = TStrokeDash::Solid; // the pen last created
    float penEpaisseur = 1;
    TAlphaColor penCouleur = 0xFF000000;
    TTextAlign alignH = TTextAlign::Leading;
    TTextAlign alignV = TTextAlign::Leading;
};

// Colour routines of the graph kernel.
TAlphaColor EclaircitCouleur(TAlphaColor c);
quint8 OctetCouleur(double x); // Round(255·x) limited to 0..255
TAlphaColor FausseCouleur(double x); // blue (0), cyan, green, yellow, red (1)
