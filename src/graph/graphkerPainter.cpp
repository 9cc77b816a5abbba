#include "graphkerPainter.h"
#include "numerics/entiers.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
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

bool TcanvasPainter::pixelsEntiers() const
{
    const QPaintEngine *moteur = p_.paintEngine();
    const QTransform t = p_.deviceTransform();
    // Integer translations keep the pixel columns.
    return moteur && moteur->type() == QPaintEngine::Raster && !p_.testRenderHint(QPainter::Antialiasing) &&
           p_.opacity() == 1 && p_.compositionMode() == QPainter::CompositionMode_SourceOver &&
           t.type() <= QTransform::TxTranslate && std::floor(t.dx()) == t.dx() && std::floor(t.dy()) == t.dy();
}

bool TcanvasPainter::pixelsOpaquesAlignes() const
{
    const QPen &pen = p_.pen();
    return pixelsEntiers() && pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern &&
           pen.color().alpha() == 255 && pen.widthF() <= 1;
}

namespace {

// A device whose pixels are stored premultiplied or opaque: an image drawn over it leaves
// the pixels under its transparent ones as they were.
bool destinationPremultipliee(const QPaintDevice *d)
{
    if (!d)
        return false;
    if (d->devType() == QInternal::Image) {
        const QImage::Format f = static_cast<const QImage *>(d)->format();
        return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
    }
    return d->devType() == QInternal::Widget || d->devType() == QInternal::Pixmap;
}

} // namespace

void TcanvasPainter::fillRects(std::span<const QRectF> rects, std::span<const TAlphaColor> couleurs)
{
    // Thousands of small cells: laid out in an image, each on the pixels an aliased fill
    // of its rectangle takes (edges rounded one by one), later cells over earlier ones,
    // then that image drawn once where they lie. Opaque colours only: a cell then replaces
    // what is below it, and the image's empty pixels leave the picture as it was.
    const std::size_t n = std::min(rects.size(), couleurs.size());
    const bool opaques = std::all_of(couleurs.begin(), couleurs.begin() + std::ptrdiff_t(n),
                                     [](TAlphaColor c) { return c >> 24 == 0xFF; });
    if (n < 64 || !opaques || !pixelsEntiers() || !destinationPremultipliee(p_.device()) ||
        p_.device()->devicePixelRatio() != 1) {
        Tcanvas::fillRects(rects, couleurs);
        return;
    }
    const QTransform t = p_.deviceTransform();
    // Buffers kept between paintings (a canvas lasts one painting).
    static thread_local std::vector<QRect> pixels;
    static thread_local QImage cellules;
    pixels.resize(n);
    const bool identite = t.type() == QTransform::TxNone;
    // Within the device (nothing is drawn beyond it). A widget painted into its window's
    // buffer, or grabbed with its parent, names itself as the device while the pixels lie
    // in the buffer at its offset: there the engine's system clip is where it lies.
    QRect zone(0, 0, p_.device()->width(), p_.device()->height());
    if (const QRegion systeme = p_.paintEngine()->systemClip(); !systeme.isEmpty())
        zone = systeme.boundingRect();
    const int X0 = std::max(zone.left(), 0), Y0 = std::max(zone.top(), 0);
    const int W = zone.right() + 1, H = zone.bottom() + 1;
    int gauche = W, haut = H, droite = 0, bas = 0; // the cells' pixels: [gauche, droite) × [haut, bas)
    for (std::size_t i = 0; i < n; ++i) {
        const QRectF r = identite ? rects[i] : t.mapRect(rects[i]);
        int x1 = qRound(r.x()), y1 = qRound(r.y()), x2 = qRound(r.right()), y2 = qRound(r.bottom());
        if (x2 < x1)
            std::swap(x1, x2);
        if (y2 < y1)
            std::swap(y1, y2);
        x1 = std::max(x1, X0);
        y1 = std::max(y1, Y0);
        x2 = std::min(x2, W);
        y2 = std::min(y2, H);
        pixels[i] = QRect(); // nothing of it on the device
        if (x1 < x2 && y1 < y2) {
            pixels[i] = QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
            gauche = std::min(gauche, x1);
            haut = std::min(haut, y1);
            droite = std::max(droite, x2);
            bas = std::max(bas, y2);
        }
    }
    if (gauche >= droite || haut >= bas) {
        setFill(true, couleurs[n - 1]);
        return;
    }
    const QRect tout(QPoint(gauche, haut), QPoint(droite - 1, bas - 1));
    if (cellules.size() != tout.size())
        cellules = QImage(tout.size(), QImage::Format_ARGB32_Premultiplied);
    cellules.fill(0);
    for (std::size_t i = 0; i < n; ++i) {
        const QRect &r = pixels[i];
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto *ligne = reinterpret_cast<quint32 *>(cellules.scanLine(y - haut));
            std::fill(ligne + (r.left() - gauche), ligne + (r.right() + 1 - gauche), couleurs[i]);
        }
    }
    p_.drawImage(QPointF(tout.left() - t.dx(), tout.top() - t.dy()), cellules);
    setFill(true, couleurs[n - 1]);
}

void TcanvasPainter::drawLines(std::span<const QLineF> traits)
{
    // A long signal's strokes: several fall in each pixel column and overlap. Drawn aliased
    // in one opaque colour, overlapping strokes of one column make the pixels of the one
    // stroke that spans them (a thin pen fills a vertical stroke's column over its rounded
    // rows), so they go out merged. Only when every stroke is vertical, drawn downwards
    // and a pixel long at least, so that no stroke's ends depend on its neighbours.
    if (traits.size() < 2 || !pixelsOpaquesAlignes()) {
        p_.drawLines(traits.data(), int(traits.size()));
        return;
    }
    const double dx = p_.deviceTransform().dx();
    fusion_.clear();
    double colonne = 0, haut = 0, bas = 0;
    for (const QLineF &l : traits) {
        if (l.x1() != l.x2() || !(l.x1() + dx >= 0) || !(l.y2() - l.y1() >= 1)) {
            p_.drawLines(traits.data(), int(traits.size()));
            return;
        }
        const double c = std::floor(l.x1());
        if (!fusion_.empty() && c == colonne && l.y1() <= bas && l.y2() >= haut) {
            haut = std::min(haut, l.y1());
            bas = std::max(bas, l.y2());
            fusion_.back().setP1(QPointF(fusion_.back().x1(), haut));
            fusion_.back().setP2(QPointF(fusion_.back().x1(), bas));
            continue;
        }
        colonne = c;
        haut = l.y1();
        bas = l.y2();
        fusion_.push_back(l);
    }
    p_.drawLines(fusion_.data(), int(fusion_.size()));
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

void TcanvasPainter::setDecoupe(const QRectF &zone)
{
    const QTransform t = p_.transform();
    p_.setTransform(base_);
    p_.setClipRect(zone);
    p_.setTransform(t);
}

void TcanvasPainter::finDecoupe()
{
    p_.setClipping(false);
}

float TcanvasPainter::textWidth(const QString &s)
{
    return float(QFontMetricsF(p_.font()).horizontalAdvance(s));
}

float TcanvasPainter::textHeight(const QString &)
{
    return float(QFontMetricsF(p_.font()).height());
}

QSizeF TailleEtiquette(const QString &texte, float taille)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    TcanvasPainter canvas(painter);
    canvas.setFontSize(taille);
    return {canvas.textWidth(texte), canvas.textHeight(QStringLiteral("A"))};
}
