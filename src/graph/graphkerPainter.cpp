#include "graphkerPainter.h"
#include "numerics/entiers.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

static Qt::PenStyle styleQt(TStrokeDash dash)
{
    switch (dash) {
    case TStrokeDash::Solid: return Qt::SolidLine;
    case TStrokeDash::Dash: return Qt::DashLine;
    case TStrokeDash::Dot: return Qt::DotLine;
    case TStrokeDash::DashDot: return Qt::DashDotLine;
    case TStrokeDash::DashDotDot: return Qt::DashDotDotLine;
    case TStrokeDash::Custom: break;
    }
    return Qt::SolidLine;
}

static QColor couleurQt(TAlphaColor c)
{
    return QColor::fromRgba(QRgb(c)); // both are AARRGGBB
}

TcanvasPainter::TcanvasPainter(QPainter &painter) : p_(painter), base_(painter.transform())
{
    p_.setBrush(Qt::NoBrush);
}

void TcanvasPainter::setStroke(TStrokeDash dash, float width, TAlphaColor couleur)
{
    QPen pen(couleurQt(couleur));
    pen.setStyle(styleQt(dash));
    pen.setWidthF(std::isfinite(width) && width > 0 ? width : 1.0);
    pen.setCapStyle(Qt::FlatCap);
    p_.setPen(pen);
}

void TcanvasPainter::setFill(bool solide, TAlphaColor couleur)
{
    remplit_ = solide;
    couleurFond_ = couleur;
}

void TcanvasPainter::setFontSize(float taille)
{
    QFont f = p_.font();
    f.setPixelSize(std::isfinite(taille) && taille >= 1 && taille <= 1000 ? int(taille) : 12);
    p_.setFont(f);
}

void TcanvasPainter::drawLine(QPointF p1, QPointF p2)
{
    p_.drawLine(p1, p2);
}

void TcanvasPainter::drawRect(const QRectF &r)
{
    p_.drawRect(r);
}

void TcanvasPainter::drawEllipse(const QRectF &r)
{
    p_.drawEllipse(r);
}

void TcanvasPainter::drawArc(QPointF centre, float rayon, float debut, float balayage)
{
    // QPainter counts sixteenths of a degree, counter-clockwise on screen.
    const auto a = ArrondiEntier(-16.0 * debut), b = ArrondiEntier(-16.0 * balayage);
    if (!a || !b || !std::isfinite(rayon))
        return;
    p_.drawArc(QRectF(centre.x() - rayon, centre.y() - rayon, 2.0 * rayon, 2.0 * rayon), *a, *b);
}

void TcanvasPainter::fillRect(const QRectF &r)
{
    if (remplit_)
        p_.fillRect(r, couleurQt(couleurFond_));
}

template <class F>
void TcanvasPainter::remplit(F dessine)
{
    if (!remplit_)
        return;
    const QPen trait = p_.pen();
    p_.setPen(Qt::NoPen);
    p_.setBrush(couleurQt(couleurFond_));
    dessine();
    p_.setBrush(Qt::NoBrush);
    p_.setPen(trait);
}

void TcanvasPainter::fillEllipse(const QRectF &r)
{
    remplit([&] { p_.drawEllipse(r); });
}

void TcanvasPainter::fillPolygon(std::span<const QPointF> points)
{
    remplit([&] { p_.drawPolygon(points.data(), int(points.size())); });
}

void TcanvasPainter::drawPolyline(std::span<const QPointF> points)
{
    p_.drawPolyline(points.data(), int(points.size()));
}

void TcanvasPainter::drawLines(std::span<const QLineF> traits)
{
    p_.drawLines(traits.data(), int(traits.size()));
}

void TcanvasPainter::drawText(const QRectF &boite, const QString &s, TAlphaColor couleur, QPointF, TTextAlign,
                              TTextAlign)
{
    const QPen trait = p_.pen();
    p_.setPen(couleurQt(couleur));
    p_.drawText(boite, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    p_.setPen(trait);
}

void TcanvasPainter::drawTextVertical(QPointF coin, const QString &s, TAlphaColor couleur)
{
    const QPen trait = p_.pen();
    const QTransform avant = p_.transform();
    p_.translate(coin);
    p_.rotate(-90);
    p_.setPen(couleurQt(couleur));
    p_.drawText(QPointF(0, QFontMetricsF(p_.font()).ascent()), s);
    p_.setTransform(avant);
    p_.setPen(trait);
}

void TcanvasPainter::setOpacity(float opacite)
{
    p_.setOpacity(std::isfinite(opacite) ? std::clamp(double(opacite), 0.0, 1.0) : 1.0);
}

void TcanvasPainter::setRepere(QPointF origine, float angle)
{
    QTransform t = base_;
    t.translate(origine.x(), origine.y());
    if (std::isfinite(angle))
        t.rotate(angle);
    p_.setTransform(t);
}

float TcanvasPainter::textWidth(const QString &s)
{
    return float(QFontMetricsF(p_.font()).horizontalAdvance(s));
}

float TcanvasPainter::textHeight(const QString &)
{
    return float(QFontMetricsF(p_.font()).height());
}
