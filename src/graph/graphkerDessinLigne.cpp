// Line annotations: geometry of the turned box, label, arrow heads and mouse.
#include "graphker.h"
#include "graphkerDessin.h"
#include "optline.h"

#include "numerics/affichenombre.h"
#include "numerics/uniteker.h"
#include "platform/fiche.h"

#include <QLineF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>

TdessinLine::TdessinLine(TgrapheMes &gr) : Agraphe(&gr) {}

bool TdessinLine::LitOption()
{
    if (!OptionLigneDlg)
        OptionLigneDlg = new TOptionLigneDlg(); // kept until the program ends
    OptionLigneDlg->LDessin = this;
    CentreFiche(OptionLigneDlg);
    const bool ok = OptionLigneDlg->exec() == QDialog::Accepted;
    OptionLigneDlg->LDessin = nullptr;
    return ok;
}

void TdessinLine::Maj()
{
    Agraphe->WindowRT(xReal, yReal, iMonde, Position);
}

void TdessinLine::affectePoint1(float X, float Y)
{
    Position = QPointF(X, Y);
    Agraphe->MondeRT(Position, iMonde, xReal, yReal);
}

void TdessinLine::affectePoint2(float X, float Y)
{
    const double dx = X - Position.x(), dy = Y - Position.y();
    // The box turned so that (Width, Height), both non-negative, turns into (dx, dy).
    if (dx < 0 && dy < 0) {
        RotationAngle = 180;
        Width = float(-dx);
        Height = float(-dy);
    } else if (dx < 0) {
        RotationAngle = 90;
        Width = float(dy);
        Height = float(-dx);
    } else if (dy < 0) {
        RotationAngle = -90;
        Width = float(-dy);
        Height = float(dx);
    } else {
        RotationAngle = 0;
        Width = float(dx);
        Height = float(dy);
    }
}

void TdessinLine::affecteXY(float X, float Y)
{
    if (selection == sdPoint1)
        affectePoint1(X, Y);
    else if (selection == sdPoint2)
        affectePoint2(X, Y);
}

void TdessinLine::affecteReal(double X1, double Y1, double X2, double Y2)
{
    Agraphe->WindowRT(X1, Y1, iMonde, Position);
    xReal = X1;
    yReal = Y1;
    QPointF P2;
    Agraphe->WindowRT(X2, Y2, iMonde, P2);
    affectePoint2(float(P2.x()), float(P2.y()));
}

void TdessinLine::SetMoveDown(TsourisVue move, TsourisVue, TsourisVue)
{
    surDeplacement_ = std::move(move);
}

QPointF TdessinLine::Point2() const
{
    return Repere().map(QPointF(Width, Height));
}

namespace {

// The extent between two values of an X world, as the labels count it; on a decibel axis,
// `dB` (the slope counts a decibel X extent as 1, the horizontal extent as 0).
double ecart(const Tmonde &w, double v1, double v2, double dB)
{
    return w.Graduation == gdB ? dB : w.ecart(v1, v2);
}

// Whether a text laid in a frame turned by `angle` degrees (clockwise on screen) would read
// upside down (beyond ±90°) or downwards (at 90°): a standing text reads upwards.
bool seLitALEnvers(double angle)
{
    const double a = std::remainder(angle, 360.0);
    return a >= 90 || a < -90;
}

} // namespace

QString TdessinLine::Legende() const
{
    if (texteLigne == tlNone)
        return {};
    // The tests read the extents on the screen: at ±90° Width and Height swap roles.
    const QPointF P2 = Point2();
    const double dx = P2.x() - Position.x(), dy = P2.y() - Position.y();
    const double x1 = xReal, y1 = yReal;
    double x2, y2;
    Agraphe->MondeRT(P2, iMonde, x2, y2);
    const Tmonde &mx = Agraphe->monde[mondeX];
    const Tmonde &my = Agraphe->monde[iMonde];
    const double dY = my.ecart(y1, y2);
    switch (texteLigne) {
    case tlPente:
        if (dx == 0)
            return {};
        Agraphe->SetUnitePente(iMonde);
        return Agraphe->UnitePente->FormatPente(dY / ecart(mx, x1, x2, 1));
    case tlEquation:
        if (std::abs(dx) < 1)
            return mx.Axe ? mx.Axe->formatNomEtUnite((x1 + x2) / 2, false) : QString();
        if (std::abs(dy) < 1)
            return my.Axe ? my.Axe->formatNomEtUnite((y1 + y2) / 2, false) : QString();
        if (mx.Axe && my.Axe) {
            const double a = (y2 - y1) / (x2 - x1);
            const double b = y2 - a * x2;
            return my.Axe->nom + u'=' + FormatPrecision(b) + u'+' + FormatPrecision(a) + u'·' + mx.Axe->nom;
        }
        return {};
    case tlEcartY:
        if (dy == 0 || !my.Axe)
            return {};
        return QStringLiteral("Δ") + my.Axe->formatNomEtUnite(dY, false);
    case tlEcartX:
        if (dx == 0 || !mx.Axe)
            return {};
        return QStringLiteral("Δ") + mx.Axe->formatNomEtUnite(ecart(mx, x1, x2, 0), false);
    case tlNone: break;
    }
    return {};
}

void TdessinLine::Paint(TcanvasGraphe &g)
{
    Tcanvas &c = *g.canvas;
    if (genreStroke != 0) {
        g.CreatePen(strokeDash, epaisseur, couleur);
        g.SegmentXY(0, 0, Width, Height);
    }
    const QString L = Legende();
    if (!L.isEmpty()) {
        // The corner of the label on the line's middle. A frame that would show it upside
        // down or reading downwards is turned a further 180° about that corner, so that the
        // label reads as it would on the same line drawn the other way.
        QPointF coin(Width / 2, Height / 2);
        const bool retourne = seLitALEnvers(RotationAngle);
        if (retourne) {
            c.setRepere(Repere().map(coin), float(std::remainder(RotationAngle + 180.0, 360.0)));
            coin = QPointF();
        }
        c.drawText(QRectF(coin, QSizeF(c.textWidth(L), c.textHeight(L))), L, ReglagesGraphe.CouleurLigne, coin,
                   TTextAlign::Leading, TTextAlign::Leading);
        if (retourne)
            c.setRepere(Position, RotationAngle); // the heads, in the line's frame
    }
    if (motifLigne == mlNone)
        return;
    g.CreateSolidBrush(couleur); // heads in the stroke's colour
    if (motifLigne == mlFlecheFin || motifLigne == mlDoubleFleche)
        fleche(g, true);
    if (motifLigne == mlFlecheDebut || motifLigne == mlDoubleFleche)
        fleche(g, false);
    c.setFill(false, couleur);
}

void TdessinLine::fleche(TcanvasGraphe &g, bool premier) const
{
    const double l = std::hypot(double(Width), double(Height));
    const QPointF u = l > 0 ? QPointF(Width / l, Height / l) : QPointF(0, 0);
    const QPointF T = premier ? QPointF(0, 0) : QPointF(Width, Height);
    const double s = premier ? 1 : -1;
    const QPointF B = T + 12 * s * u;
    const std::array<QPointF, 4> points{T, B + 4 * s * QPointF(-u.y(), u.x()), B + 4 * s * QPointF(u.y(), -u.x()), T};
    g.canvas->fillPolygon(points);
}

bool TdessinLine::Contient(QPointF P) const
{
    // Near the segment: a thin line is taken within a few pixels.
    const QPointF L = VersLocal(P);
    const double marge = std::max(4.0, double(epaisseur) / 2 + 2);
    const double l2 = double(Width) * Width + double(Height) * Height;
    double t = l2 > 0 ? (L.x() * Width + L.y() * Height) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return QLineF(L, QPointF(t * Width, t * Height)).length() <= marge;
}

void TdessinLine::MouseDown(const TsourisGraphe &e)
{
    const QPointF L = VersLocal(e.P);
    Opacity = 0.5f;
    if (!enfonce_)
        epaisseur += 3;
    enfonce_ = true;
    // The ends are the first and last fifths of the box. A side of zero length says
    // nothing: the other coordinate decides alone, and a line of no length at all is
    // taken by its second end, so that it can be drawn out.
    const bool avecX = Width != 0, avecY = Height != 0;
    const double rx = avecX ? L.x() / Width : 0, ry = avecY ? L.y() / Height : 0;
    if (!avecX && !avecY)
        selection = sdPoint2;
    else if ((!avecX || rx < 0.2) && (!avecY || ry < 0.2))
        selection = sdPoint1;
    else if ((!avecX || rx > 0.8) && (!avecY || ry > 0.8))
        selection = sdPoint2;
    else
        selection = sdNone;
    Agraphe->DessinLineCourant = this;
    Repaint();
}

void TdessinLine::MouseMove(const TsourisGraphe &e)
{
    if (surDeplacement_) {
        surDeplacement_(e);
        return;
    }
    if ((e.boutons & Qt::LeftButton) && selection != sdNone) {
        affecteXY(float(e.P.x()), float(e.P.y()));
        Repaint();
    }
}

void TdessinLine::MouseUp(const TsourisGraphe &)
{
    selection = sdNone;
    Opacity = 1;
    // The release after a double click has no press of its own.
    if (enfonce_)
        epaisseur -= 3;
    enfonce_ = false;
    Agraphe->DessinLineCourant = nullptr;
    Repaint();
}

void TdessinLine::DblClick(const TsourisGraphe &)
{
    if (LitOption())
        Repaint();
}
