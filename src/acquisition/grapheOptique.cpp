/*
 * Draws the interference profile window's plot and passes its paint box's events on. WindowXY maps
 * valeurX[debutG..finG] across LimiteCourbe and mondeY's range from bottom to top. DrawG calls it,
 * traces each profile whose flag is set, then draws the two cursors. The cursor positions live in
 * e_PointX, which DrawG keeps inside the plot.
 */
#include "acquisition/grapheOptique.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

TgrapheOptique::TgrapheOptique()
{
    // By default the x value of each index is the index itself.
    for (int i = -IndexMaxOptique; i <= IndexMaxOptique; ++i)
        valeurX[i] = i;
}

void TgrapheOptique::WindowXY()
{
    mondeX.mini = valeurX[debutG];
    mondeX.maxi = valeurX[finG];
    const double etendueX = mondeX.maxi - mondeX.mini;
    // A zero extent (debutG = finG) falls back to a scale of 1 instead of dividing by zero.
    mondeX.a = etendueX != 0 ? LimiteCourbe.width() / etendueX : 1;
    mondeX.b = LimiteCourbe.left() - mondeX.a * mondeX.mini;
    // A negative scale draws larger values higher.
    mondeY.a = -LimiteCourbe.height() / (mondeY.maxi - mondeY.mini);
    mondeY.b = LimiteCourbe.bottom() - mondeY.a * mondeY.mini;
}

void TgrapheOptique::DrawG(QPainter &p, QSize taille)
{
    p.fillRect(QRect(QPoint(0, 0), taille), Qt::white);
    WindowXY();
    p.setRenderHint(QPainter::Antialiasing, true);
    const auto trace = [&](const TvecteurOptique &v, QColor couleur) {
        QPainterPath chemin;
        bool premier = true;
        for (int i = debutG; i <= finG; ++i) {
            const QPointF e(mondeX.ToScreen(valeurX[i]), mondeY.ToScreen(v[i]));
            // Points at or past the left or top edge are skipped, and the path joins the points on
            // either side.
            if (e.x() <= 0 || e.y() <= 0)
                continue;
            if (premier)
                chemin.moveTo(e);
            else
                chemin.lineTo(e);
            premier = false;
        }
        p.setPen(QPen(couleur, 1));
        p.drawPath(chemin);
    };
    if (wL)
        trace(Intensite, Qt::black);
    if (wR)
        trace(rouge, Qt::red);
    if (wB)
        trace(bleu, Qt::blue);
    if (wG)
        trace(vert, QColor::fromRgba(0xFF008000));
    // The cursors are kept within the plot less a twentieth of its width at each side, whichever
    // way round left and right are: a plot from 0 to 400 gives 20..380. The clamped value is
    // written back to e_PointX. The clamp is skipped when the plot is too narrow for the bounds to
    // be in order.
    const double marge = std::abs(LimiteCourbe.width()) / 20;
    const double gauche = std::min(LimiteCourbe.left(), LimiteCourbe.right()) + marge;
    const double droite = std::max(LimiteCourbe.left(), LimiteCourbe.right()) - marge;
    p.setPen(QPen(Qt::black, 1));
    for (const TstyleDragX k : {TstyleDragX::X1, TstyleDragX::X2}) {
        double &x = e_PointX[std::size_t(k)];
        if (gauche <= droite)
            x = std::clamp(x, gauche, droite);
        p.drawLine(QPointF(x, LimiteCourbe.top()), QPointF(x, LimiteCourbe.bottom()));
    }
}

void TpaintBoxOptique::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (OnPaint)
        OnPaint(p);
}

void TpaintBoxOptique::mousePressEvent(QMouseEvent *event)
{
    // Only left-button presses and releases are passed on; moves are passed on with any button or
    // none.
    if (OnMouseDown && event->button() == Qt::LeftButton)
        OnMouseDown(event->position());
}

void TpaintBoxOptique::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        OnMouseMove(event->position());
}

void TpaintBoxOptique::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnMouseUp && event->button() == Qt::LeftButton)
        OnMouseUp(event->position());
}

void TpaintBoxOptique::leaveEvent(QEvent *)
{
    if (OnMouseLeave)
        OnMouseLeave();
}
