// The thumbnails of the shapes in the choice dialog: axes in black, the shape in red, the
// points that leave the rectangle dropped.
#include "modelling/modeleGr.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

void TmodeleGr::ImagePaint(QPainter &Canvas, const QRectF &r, int tag)
{
    if (!GenreModeleGrValide(tag))
        return;
    const double yMid = (r.top() + r.bottom()) / 2;
    const double h = r.top() - r.bottom(); // negative: positive values go up
    const double xMid = (r.left() + r.right()) / 2;
    const int n = int(r.right() - r.left());
    if (n <= 0)
        return;
    const auto genre = TgenreModeleGr(tag);
    double B = yMid, H = h;
    switch (genre) {
    case mgSinus: H = h / 2.4; break;
    case mgSinusAmorti:
    case mgQualite: H = h / 2; break;
    case mgEchelon1: B = 2 * yMid; H = h / 1.2; break;
    case mgPuissance:
    case mgRadio:
    case mgHyperbolique:
    case mgSigmoide: B = 2 * yMid; break;
    case mgSinusDiverge: H = h / 15; break;
    case mgGauss:
    case mgLorentz: B = 2 * yMid; H = h / 1.1; break;
    default: break;
    }
    // 2·yMid is the bottom edge for a rectangle whose top is 0, where the axis would fall
    // outside the picture: the baseline is kept on the last row of pixels inside.
    B = std::min(B, r.bottom() - 1);
    auto y = [&](double i) -> double {
        const double u = i / n;
        switch (genre) {
        case mgAffine: return 1.5 * B + (i - xMid) * H / n;
        case mgParabolique: return 1.5 * B + std::pow((i - xMid) * 1.5 / n, 2) * H;
        case mgSinus: return B + H * std::sin(i / 4);
        case mgSinusAmorti:
        case mgQualite: return B + H * std::sin(i / 2) * std::exp(-2 * u);
        case mgEchelon1: return B + H * (1 - std::exp(-4 * u));
        case mgPuissance: return B + H * std::pow(1.5 * u, 2);
        case mgSinusDiverge: return B + H * std::sin(i / 2) * std::exp(2 * u);
        case mgRadio: return B + H * std::exp(-3 * u);
        case mgHyperbolique: return B + H / (1 + 3 * u);
        case mgLineaire: return B + (i - xMid) * H / n / 1.5;
        case mgSigmoide: return B + H / (1 + 6 * u * u);
        case mgGauss: return B + H * std::exp(-5 * std::pow(u - 0.5, 2));
        case mgLorentz: return B + H / (1 + 5 * std::pow(u - 0.5, 2));
        default: return B;
        }
    };
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    Canvas.setPen(QPen(QColor(0, 0, 0), 1));
    Canvas.drawLine(QPointF(r.left(), B), QPointF(r.right(), B));
    const double xAxe = genre == mgAffine || genre == mgParabolique || genre == mgLineaire ? xMid : r.left();
    Canvas.drawLine(QPointF(xAxe, r.bottom()), QPointF(xAxe, r.top()));
    QPainterPath chemin;
    bool premier = true;
    for (int i = 0; i <= n; ++i) {
        const double yi = y(i);
        // the last point, on the right edge, would light the pixel beyond the rectangle
        if (!(r.top() < yi && yi < r.bottom()) || r.left() + i >= r.right())
            continue;
        const QPointF point(r.left() + i, yi);
        if (premier)
            chemin.moveTo(point);
        else
            chemin.lineTo(point);
        premier = false;
    }
    Canvas.setPen(QPen(QColor(255, 0, 0), 1));
    Canvas.drawPath(chemin);
    Canvas.restore();
}
