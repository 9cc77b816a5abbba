/*
 * Shows one image scaled by a zoom taken from its parent panel's size, and passes the mouse on as
 * signals in control pixels. setImage converts the image to RGB32, records its size and, when
 * there is a parent, calls appliqueZoom. appliqueZoom gets pasZoom from zoom(), sizes the widget
 * to the scaled image, pins it at the top left and emits zoomChange only when something changed.
 * The filter installed on the panel reruns appliqueZoom on each panel resize once an image is
 * present. paintEvent draws the image, then hands a painter scaled by pasZoom to the window's
 * overlay callback.
 */
#include "acquisition/imageCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

ImageCanvas::ImageCanvas(QWidget *panneau) : QWidget(panneau)
{
    setMouseTracking(true);
    // Until an image arrives, the control keeps the default 640 x 480 of FtailleAff.
    setFixedSize(FtailleAff);
    // Panel resizes only reach eventFilter through this filter, so a control with no parent never
    // follows a size.
    if (panneau)
        panneau->installEventFilter(this);
}

double ImageCanvas::zoom(QSize image, QSize panneau)
{
    if (image.isEmpty() || panneau.isEmpty())
        return 1;
    // Example: a 320 x 240 image in a 1000 x 700 panel gives min(3.125, 2.917) = 2.917, floored to
    // 2; a 1280 x 960 image in a 640 x 600 panel gives min(0.5, 0.625) = 0.5, kept as it is.
    const double z = std::min(double(panneau.width()) / image.width(), double(panneau.height()) / image.height());
    return z > 1 ? std::floor(z) : z;
}

void ImageCanvas::setImage(const QImage &image)
{
    // In RGB32 each pixel is one 32-bit QRgb word, which lets readers index a scan line directly.
    Fimage = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    // A null image leaves the image size and the zoom unchanged, but the repaint still clears the
    // control.
    if (!Fimage.isNull()) {
        FtailleImage = Fimage.size();
        if (parentWidget())
            appliqueZoom(parentWidget()->size());
    }
    update();
}

void ImageCanvas::appliqueZoom(QSize panneau)
{
    const double avant = FpasZoom;
    const QSize tailleAvant = FtailleAff;
    FpasZoom = zoom(FtailleImage, panneau);
    // With zoom 2 on 320 x 240 the control becomes 640 x 480; fractional products are rounded to
    // the nearest integer.
    FtailleAff = QSize(int(std::nearbyint(FpasZoom * FtailleImage.width())),
                       int(std::nearbyint(FpasZoom * FtailleImage.height())));
    setFixedSize(FtailleAff);
    move(0, 0);
    update();
    // Only a real change emits, so listeners such as the window's screen refresh do not run on
    // resizes that change nothing.
    if (FpasZoom != avant || FtailleAff != tailleAvant)
        emit zoomChange();
}

bool ImageCanvas::dedans(QPointF controle) const
{
    // Edges count as outside: with a width of 640, x = 0 and x = 640 are both rejected.
    return controle.x() > 0 && controle.x() < FtailleAff.width() && controle.y() > 0 &&
           controle.y() < FtailleAff.height();
}

int ImageCanvas::pointProche(QPointF souris, std::span<const QPointF> points, double rayon)
{
    // The first point in list order wins, not the nearest one, so where points overlap the lower
    // index is picked; an empty span gives -1.
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF d = points[i] - souris;
        if (std::hypot(d.x(), d.y()) < rayon)
            return int(i);
    }
    return -1;
}

void ImageCanvas::setCurseur(Curseur c)
{
    Fcurseur = c;
    static constexpr Qt::CursorShape formes[] = {Qt::ArrowCursor, Qt::CrossCursor, Qt::SizeAllCursor,
                                                 Qt::BlankCursor};
    // The table is indexed by the enum value, so its order must follow Defaut, Croix, Deplacement,
    // Cache.
    setCursor(formes[c]);
}

void ImageCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (Fimage.isNull()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    // Whole zooms keep the pixels square; a reduction is smoothed.
    p.setRenderHint(QPainter::SmoothPixmapTransform, FpasZoom < 1);
    // The image is stretched to the displayed size, so one image pixel covers pasZoom control
    // pixels.
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(FtailleAff)), Fimage);
    if (Fdessus) {
        p.setRenderHint(QPainter::Antialiasing, true);
        // After this scale the overlay draws in image pixels, so pen widths and mark sizes must be
        // divided by the zoom to keep a fixed screen size.
        p.scale(FpasZoom, FpasZoom);
        Fdessus(p);
    }
}

void ImageCanvas::mousePressEvent(QMouseEvent *event)
{
    emit appui(event->position(), event->button());
}

void ImageCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // Moves report every button held; press, release and double click report only the button that
    // caused the event.
    emit deplacement(event->position(), event->buttons());
}

void ImageCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    emit relache(event->position(), event->button());
}

void ImageCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit doubleClic(event->position(), event->button());
}

void ImageCanvas::leaveEvent(QEvent *)
{
    emit sortie();
}

bool ImageCanvas::eventFilter(QObject *objet, QEvent *event)
{
    // Only resizes of the panel count, and only while an image is shown; the event is still passed
    // on to the base filter.
    if (objet == parentWidget() && event->type() == QEvent::Resize && aImage())
        appliqueZoom(parentWidget()->size());
    return QWidget::eventFilter(objet, event);
}
