// Shapes over a graph: fit range markers, selection rectangle, crosshair.
#include "graphkerShape.h"
#include "graphker.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Opaque colours as alpha, red, green, blue bytes: Rouge fills a selected range marker, and Jaune
// fills the selection rectangle and backs the crosshair's readings.
constexpr TAlphaColor Rouge = 0xFFFF0000;
constexpr TAlphaColor Jaune = 0xFFFFFF00;

// Which corners of a rectangle are rounded.
struct Tcoins
{
    // All false by default, which gives a plain rectangle with four sharp corners.
    bool hautGauche = false, hautDroit = false, basDroit = false, basGauche = false;
};

// One rounded corner: its circle's centre and the angle its quarter starts at (degrees,
// clockwise on screen).
struct Tcoin
{
    // When false, centre and debut are not used and the sharp corner from angleVif stands instead.
    bool rond;
    QPointF centre;
    float debut;
};

// The four corners of r in drawing order (top-right, bottom-right, bottom-left, top-left),
// with radius ray.
std::array<Tcoin, 4> coins(const QRectF &r, double ray, const Tcoins &c)
{
    // Each centre is inset by ray from both sides it touches; for example, a 16 by 16 box with ray
    // 8 puts all four centres at its middle, so four rounded corners make a disc. Each quarter
    // sweeps 90 degrees from debut, so -90 runs from the top side to the right side.
    return {{{c.hautDroit, QPointF(r.right() - ray, r.top() + ray), -90},
             {c.basDroit, QPointF(r.right() - ray, r.bottom() - ray), 0},
             {c.basGauche, QPointF(r.left() + ray, r.bottom() - ray), 90},
             {c.hautGauche, QPointF(r.left() + ray, r.top() + ray), 180}}};
}

// The sharp corner a rounded one replaces.
QPointF angleVif(const QRectF &r, int i)
{
    // The index follows the order of coins; any value other than 0, 1 or 2 gives the top-left
    // corner.
    switch (i) {
    case 0: return r.topRight();
    case 1: return r.bottomRight();
    case 2: return r.bottomLeft();
    default: return r.topLeft();
    }
}

QPointF surCercle(QPointF centre, double ray, double degres)
{
    // Degrees to radians; with y pointing down on screen, growing angles turn clockwise.
    const double a = degres * std::numbers::pi / 180;
    return centre + QPointF(ray * std::cos(a), ray * std::sin(a));
}

// Segment a-b lengthened by e at the ends flagged, so that two sides meeting at a sharp
// corner cover it.
void cote(TcanvasGraphe &g, QPointF a, QPointF b, double e, bool avant, bool apres)
{
    const QPointF d = b - a;
    const double l = std::hypot(d.x(), d.y());
    // A zero-length side draws nothing, which also avoids dividing by zero just below.
    if (l == 0)
        return;
    // u has length e along a-b, so each flagged end is pushed out by half the pen width.
    const QPointF u = d * (e / l);
    g.Segment(avant ? a - u : a, apres ? b + u : b);
}

// Rectangle r with the corners c rounded to radius ray: the fill (when solid), then the
// stroke as straight sides and quarter arcs.
void rectangleArrondi(TcanvasGraphe &g, const QRectF &r, double ray, const Tcoins &c, bool remplit,
                      TAlphaColor fond)
{
    const double e = g.penEpaisseur / 2.0;
    const auto lesCoins = coins(r, ray, c);
    // The outline, each arc as eight chords, for the fill.
    std::vector<QPointF> contour;
    // A sharp corner adds one point and a rounded one adds nine, from debut to debut + 90, so the
    // polygon's straight edges between them are the sides.
    for (int i = 0; i < 4; ++i) {
        const Tcoin &k = lesCoins[std::size_t(i)];
        if (!k.rond) {
            contour.push_back(angleVif(r, i));
            continue;
        }
        for (int j = 0; j <= 8; ++j)
            contour.push_back(surCercle(k.centre, ray, k.debut + 90.0 * j / 8));
    }
    if (remplit) {
        g.CreateSolidBrush(fond);
        g.canvas->fillPolygon(contour);
        // The fill is turned off again after the polygon, so the arcs and sides that follow are
        // only stroked.
        g.canvas->setFill(false, fond);
    }
    // Each side runs from the end of one corner to the start of the next.
    for (int i = 0; i < 4; ++i) {
        const Tcoin &k = lesCoins[std::size_t(i)];
        const Tcoin &suivant = lesCoins[std::size_t((i + 1) % 4)];
        // The side starts where this corner's arc ends, or at the sharp corner, and ends where the
        // next corner's arc begins.
        const QPointF debut = k.rond ? surCercle(k.centre, ray, k.debut + 90) : angleVif(r, i);
        const QPointF fin = suivant.rond ? surCercle(suivant.centre, ray, suivant.debut) : angleVif(r, (i + 1) % 4);
        if (k.rond)
            g.canvas->drawArc(k.centre, float(ray), k.debut, 90);
        // Only ends at sharp corners are lengthened, because an arc meets its side exactly and
        // needs no overlap.
        cote(g, debut, fin, e, !k.rond, !suivant.rond);
    }
}

} // namespace

// --- Tforme

Tforme::Tforme(TgrapheMes *AOwner)
{
    // Without an owner the shape is not added to any layer.
    if (AOwner)
        AOwner->AjouteCalque(this);
}

void Tforme::SetMoveDown(TgestionSouris move, TgestionSouris down, TgestionSouris up)
{
    OnMouseMove = std::move(move);
    OnMouseDown = std::move(down);
    OnMouseUp = std::move(up);
}

bool Tforme::Contient(QPointF P) const
{
    // Once any one handler is set, the layer's own hit test decides.
    return (OnMouseMove || OnMouseDown || OnMouseUp) && TobjetCalque::Contient(P);
}

void Tforme::MouseDown(const TsourisGraphe &e)
{
    if (OnMouseDown)
        OnMouseDown(e);
}

void Tforme::MouseMove(const TsourisGraphe &e)
{
    if (OnMouseMove)
        OnMouseMove(e);
}

void Tforme::MouseUp(const TsourisGraphe &e)
{
    if (OnMouseUp)
        OnMouseUp(e);
}

// --- TBorneShape

TBorneShape::TBorneShape(TgrapheMes *AOwner) : Tforme(AOwner)
{
    // A 3-pixel black outline on a 16-pixel square; the red fill shows only while FillSolide is
    // on, which SetIsSelected switches.
    Stroke = {TStrokeDash::Solid, 3, Noir};
    FillSolide = false;
    FillCouleur = Rouge;
    Width = Height = 16;
}

void TBorneShape::SetIsSelected(bool b)
{
    FisSelected = b;
    FillSolide = b;
    Repaint();
}

void TBorneShape::SetGenre(TgenreBorne g)
{
    Fgenre = g;
    dimensions();
    Repaint();
}

void TBorneShape::SetAvecVert(bool b)
{
    Dispose(b);
    Repaint();
}

void TBorneShape::Dispose(bool vert)
{
    Fvert = vert;
    dimensions();
}

void TBorneShape::DisposeCentre(QPointF P)
{
    // A bar keeps the Position.y set by dimensions and moves only across, with x - 2 centring its
    // 4 pixels on P.x. A square is offset by half its 16 pixels.
    if (Fvert)
        Position.setX(P.x() - 2);
    else
        Position = P - QPointF(8, 8);
}

void TBorneShape::dimensions()
{
    // The bar's top is set here from haut. If bas is below haut the height goes negative, and
    // Paint then clamps the drawn box to zero.
    if (Fvert) {
        Position.setY(haut);
        Height = bas - haut;
        Width = 4;
    } else {
        Width = Height = 16;
    }
}

QPointF TBorneShape::GetCentre() const
{
    // This is the inverse of DisposeCentre: a square at Position (92, 42) marks (100, 50).
    return Position + (Fvert ? QPointF(2, 0) : QPointF(8, 8));
}

void TBorneShape::SetCentre(QPointF P)
{
    DisposeCentre(P);
    Repaint();
}

void TBorneShape::Paint(TcanvasGraphe &g)
{
    // The stroke lies inside the shape's box.
    const double e = Stroke.epaisseur / 2.0;
    // Example: a 16-pixel square with a 3-pixel stroke gives e = 1.5 and r = (1.5, 1.5, 13, 13).
    // The radius then becomes min(8, 6.5, 6.5) = 6.5.
    const QRectF r(e, e, std::max(0.0, Width - 2 * e), std::max(0.0, Height - 2 * e));
    const double ray = std::max(0.0, std::min({double(XRadius), r.width() / 2, r.height() / 2}));
    Tcoins c;
    // An end marker rounds its left side, and as a square all four corners, making a disc. A start
    // marker rounds its right side only as a bar, and as a square stays sharp.
    if (Fgenre == bsFin) {
        c.hautGauche = c.basGauche = true;
        c.hautDroit = c.basDroit = !Fvert; // a square end marker is a disc
    } else if (Fvert) {
        c.hautDroit = c.basDroit = true;
    }
    g.CreatePen(Stroke.dash, Stroke.epaisseur, Stroke.couleur);
    rectangleArrondi(g, r, ray, c, FillSolide, FillCouleur);
}

// --- TRectSelect

TRectSelect::TRectSelect(TgrapheMes *AOwner) : Tforme(AOwner)
{
    Stroke = {TStrokeDash::Solid, 1, Noir};
    FillSolide = true;
    FillCouleur = Jaune;
    // The fill is drawn at 30 percent opacity, so the curves stay visible beneath it.
    Opacity = 0.3f;
}

void TRectSelect::Paint(TcanvasGraphe &g)
{
    // The fill and then the outline cover the whole box in the shape's own coordinates, from (0,
    // 0).
    g.CreateSolidBrush(FillCouleur);
    g.MyFillRectXY(0, 0, Width, Height);
    g.canvas->setFill(false, FillCouleur);
    g.CreatePen(Stroke.dash, Stroke.epaisseur, Stroke.couleur);
    g.MyDrawRectXY(0, 0, Width, Height);
}

// --- TReticuleShape

TReticuleShape::TReticuleShape(TgrapheMes *AOwner) : Tforme(AOwner)
{
    Stroke = {TStrokeDash::DashDot, 1, Noir};
}

void TReticuleShape::SetCentre(QPointF P)
{
    Fcentre = P;
    Repaint();
}

void TReticuleShape::SetOrigine(QPointF P)
{
    Forigine = P;
    Repaint();
}

void TReticuleShape::texte(TcanvasGraphe &g, QPointF P, const QString &s)
{
    // The box is sized to s at the current font, filled in yellow, and then the text is drawn over
    // it in couleurTexte.
    const QRectF boite(P, QSizeF(g.canvas->textWidth(s), g.canvas->textHeight(s)));
    g.canvas->setFill(true, Jaune);
    g.canvas->fillRect(boite);
    g.canvas->setFill(false, Jaune);
    g.canvas->drawText(boite, s, couleurTexte, P, TTextAlign::Leading, TTextAlign::Leading);
}

void TReticuleShape::Paint(TcanvasGraphe &g)
{
    g.CreatePen(Stroke.dash, Stroke.epaisseur, Stroke.couleur);
    // The readings use tailleTexte, and the graph's font size is put back once the crosshair is
    // drawn.
    g.canvas->setFontSize(tailleTexte);
    if (FisPolaire)
        peintPolaire(g);
    else
        peintCartesien(g);
    g.canvas->setFontSize(g.fontSize);
}

// The readings stand inside the curve area, along the axes they read: the graduations' labels
// and the axis titles beyond the area stay uncovered.
QRectF TReticuleShape::zoneLectures() const
{
    const TgrapheMes *graphe = Graphe();
    // Without a graph or a curve area, the whole box is used. Otherwise the graph's curve area is
    // shifted into the shape's coordinates.
    if (graphe == nullptr || graphe->LimiteCourbe.isEmpty())
        return QRectF(0, 0, Width, Height);
    return graphe->LimiteCourbe.translated(-Position);
}

QRectF TReticuleShape::boiteLecture(Tcanvas &c, bool abscisse) const
{
    const QString &s = abscisse ? FTexteX : FTexteY;
    // There is no box when the text is empty or when the line it reads is hidden.
    if (s.isEmpty() || !(abscisse ? FisHoriz : FisVert))
        return {};
    const double x = Fcentre.x(), y = Fcentre.y();
    const QRectF zone = zoneLectures();
    const QSizeF taille(c.textWidth(s), c.textHeight(s));
    if (abscisse) {
        // The X reading goes left of the vertical line when Xgauche is set, or on Xauto when the
        // line is in the right half; for example, Width 400 and x 300 put it left. Otherwise it
        // sits 4 pixels to the right, and in every case 4 pixels above the zone's bottom.
        const bool gauche = positionX == Xgauche || (positionX == Xauto && x > Width / 2.0);
        return QRectF(QPointF(gauche ? x - taille.width() : x + 4, zone.bottom() - taille.height() - 4), taille);
    }
    // The Y reading sits 4 pixels in from the zone's left edge. It goes above the horizontal line
    // when Yhaut is set, or on Xauto's counterpart Yauto when the line lies in the lower half,
    // since y grows downward.
    const bool dessus = positionY == Yhaut || (positionY == Yauto && y > Height / 2.0);
    return QRectF(QPointF(zone.left() + 4, dessus ? y - taille.height() : y + 4), taille);
}

std::vector<QRectF> TReticuleShape::BoitesLectures(Tcanvas &c) const
{
    std::vector<QRectF> r;
    if (FisPolaire)
        return r;
    // The same font as the painting, so the boxes match what Paint draws; the graph's font is
    // restored only when there is a graph.
    c.setFontSize(tailleTexte);
    for (bool abscisse : {true, false})
        if (const QRectF b = boiteLecture(c, abscisse); !b.isEmpty())
            r.push_back(Repere().mapRect(b));
    if (const TgrapheMes *g = Graphe())
        c.setFontSize(g->fontSize);
    return r;
}

void TReticuleShape::peintCartesien(TcanvasGraphe &g)
{
    const double x = Fcentre.x(), y = Fcentre.y();
    if (FisVert) {
        // Either a full line across the box or a 16-pixel tick centred on the crosshair.
        if (FComplet)
            g.Segment(QPointF(x, 0), QPointF(x, Height));
        else
            g.Segment(QPointF(x, y - 8), QPointF(x, y + 8));
        if (const QRectF b = boiteLecture(*g.canvas, false); !b.isEmpty())
            texte(g, b.topLeft(), FTexteY);
    }
    if (FisHoriz) {
        if (FComplet)
            g.Segment(QPointF(0, y), QPointF(Width, y));
        else
            g.Segment(QPointF(x - 8, y), QPointF(x + 8, y));
        if (const QRectF b = boiteLecture(*g.canvas, true); !b.isEmpty())
            texte(g, b.topLeft(), FTexteX);
    }
}

void TReticuleShape::peintPolaire(TcanvasGraphe &g)
{
    const QPointF v = Fcentre - Forigine;
    // The radius is rounded to whole pixels, and teta is the screen angle of the centre seen from
    // the origin.
    const double r = std::nearbyint(std::hypot(v.x(), v.y()));
    const double teta = std::atan2(v.y(), v.x());
    if (FComplet)
        g.canvas->drawEllipse(QRectF(Forigine.x() - r, Forigine.y() - r, 2 * r, 2 * r));
    // The arc of the first crosshair, and of any other but the second, has 50 pixels.
    const double R = numero == 2 ? 70 : 50;
    // The arc sweeps from angle 0 to teta, showing the angle being read.
    g.canvas->drawArc(Forigine, float(R), 0, float(teta * 180 / std::numbers::pi));
    g.Segment(Forigine, Fcentre);
    if (!FTexteX.isEmpty())
        texte(g, Forigine + QPointF(std::nearbyint(std::cos(teta / 2) * R), std::nearbyint(std::sin(teta / 2) * R)),
              FTexteX);
    if (!FTexteY.isEmpty())
        texte(g, (Forigine + Fcentre) / 2, FTexteY);
}
