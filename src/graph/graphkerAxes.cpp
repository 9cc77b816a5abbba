// Axes of a graph: axis lines and arrows, linear and logarithmic graduations of the X and
// Y worlds, the grid, the lines through zero, world 2 on the right, stacked worlds, the
// pseudo-3D depth axis, the polar grid; and the axis titles.
#include "graphker.h"
#include "graphkerTrace.h"

#include "document/formules/grandeurs.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Null-safe: false for a missing quantity. A text quantity gets no axis, no graduation and no
// title anywhere below.
bool estTexte(const Tgrandeur *g)
{
    return g && g->fonct.genreC == g_texte;
}

// A tick is major, and may carry a label, when its index is a multiple of Nticks. For example,
// with Nticks 5, t = 10 is major and t = 12 is minor. The max guards against a zero or negative
// Nticks, which would otherwise divide by zero.
bool majeur(int t, int Nticks)
{
    return t % std::max(Nticks, 1) == 0;
}

// The ticks of world w below fin, at least one: v = pointDebut + k·deltaAxe counted from an
// integer index, so that no sum of steps drifts or stalls, and no more than the world allows.
// Where the minor step no longer moves a value (a narrow range far from zero) only the
// labelled ticks are drawn, each once.
template <typename F>
void parcours(const Tmonde &w, double fin, F f)
{
    const int n = w.nombreTicks(fin);
    const bool mineurs = w.pasMineurAvance(fin);
    // Starts below any value so the first major tick always passes. After that, a major tick is
    // kept only if its value is strictly above the last one kept, so duplicates collapse.
    double dernier = -INFINITY;
    for (int k = 0; k < n; ++k) {
        const int t = w.TickDebut + k;
        const double v = w.tick(k);
        if (!mineurs && !(majeur(t, w.Nticks) && v > dernier))
            continue;
        dernier = v;
        f(v, t);
    }
}

// A label within 1/diviseur of the range from 0 reads 0: a sum of steps that missed zero.
// By halves, so that the widest ranges do not make every label 0.
bool presqueZero(const Tmonde &w, double v, double diviseur)
{
    // The threshold is DemiEtendue of the world's range divided by half the divisor. X passes 100
    // (DemiEtendue/50) and Y passes 1000 (DemiEtendue/500), so Y labels snap to zero less readily.
    return std::fabs(v) < DemiEtendue(w.mini, w.maxi) / (diviseur / 2);
}

// Holds the state of one painting or one measurement. This covers where the Y axis stands and
// which way its ticks point, the axis colour, whether a Y world has been graduated yet, and the
// deferred grid lines. It is made fresh for each use, so that state never carries over from one
// painting to the next.
class TtraceAxes
{
public:
    // The grid is drawn only when init is true; a measuring object is made with false.
    TtraceAxes(TgrapheMes &g, bool init) : g(g), init(init) {}
    void trace();
    // The width of the widest label that the graduation of Y world m draws, drawing nothing;
    // the object then only measures.
    double largeurEtiquettesY(TindiceMonde m);

private:
    void initialise();
    void polaire();
    void ligneAxeX();
    void axeX();
    void graduationX();
    void graduationLogX();
    void tickX(double x, bool major, bool grille);
    void axeYZero();
    int premiereCourbe(TindiceMonde m) const;
    // The axis of world m from its first curve; false when there is none to draw (a world
    // with no curve is no longer defined).
    bool prepareY(TindiceMonde m);
    void mondeY(TindiceMonde m);
    void graduationY(TindiceMonde m);
    void graduationLinY(TindiceMonde m);
    void graduationLogY(TindiceMonde m);
    void ligneAxeY(const Tmonde &w);
    void tickY(double y, bool major, bool grille);
    // The labelled grid lines, kept back until the dotted ones are drawn.
    void traceGrilleMajeure();
    void ligneZero(TindiceMonde m, bool fleche);
    bool dansBande(const Tmonde &w, double y) const;
    QString texte(const Tmonde &w, double v) const;
    void etiquetteY(double y, const QString &s);

    TgrapheMes &g;
    const bool init;
    float w8 = 1, tick = 1;
    TAlphaColor grilleClaire = 0;
    double xAxeY = 0, yAxeX = 0;
    int dirY = -1;
    TAlphaColor couleurAxe = Noir;
    bool memeMonde = true;
    bool empile = false;
    double lblLeft = 0, lblRight = 0;
    bool premierY = true; // no Y world graduated yet in this painting
    bool mesure = false;  // the Y labels are measured, nothing is drawn
    double largeurMax = 0;
    // The solid lines of the grid lie over the dotted ones, which would otherwise cut them
    // where they cross (the light dotted colour can be white).
    std::vector<QLineF> grilleMajeure;
};

// Must run before any drawing or measuring, since every step reads what it sets.
void TtraceAxes::initialise()
{
    const QRectF &F = g.LimiteFenetre;
    // The pen width scales with the window: 800 px wide gives 1 and 1600 px gives 2. The tick pen
    // is at least 1, so 1600 px gives 1 and 3200 px gives 2.
    w8 = float(F.width() / 800);
    tick = std::max(1.0f, w8 / 2);
    grilleClaire = EclaircitCouleur(ReglagesGraphe.CouleurGrille);
    empile = g.OptionGraphe.contient(OgAnalyseurLogique);
    // Links the worlds to their quantities before Axe is read below.
    g.LieAxes();
    memeMonde = true;
    for (const auto &c : g.courbes)
        if (c->iMondeC != 1)
            memeMonde = false;
    // Axes stay black when every curve is on world 1 or when bands are stacked. Otherwise each Y
    // axis takes its curve's colour.
    memeMonde = memeMonde || empile;
    couleurAxe = Noir;
    // Titles and labels may have switched the text colour to a curve's colour; each painting
    // starts from black again.
    ReglagesGraphe.CouleurTexte = Noir;
    // The Y axis stands at the pixel of x = 0 when the graph graduates from zero, otherwise at the
    // curve area's left edge. The X axis row is chosen the same way from world 1.
    xAxeY = g.GraduationZeroX ? g.monde[0].affecte(0) : g.LimiteCourbe.left();
    yAxeX = g.GraduationZeroY ? g.monde[1].affecte(0) : g.LimiteCourbe.bottom();
    // The X title goes below the axis row, one character height plus a margin down, and starts at
    // the window's centre.
    g.monde[0].PTitre = QPointF((F.left() + F.right()) / 2, yAxeX + g.HautCarac + g.Marge);
    for (int m = 1; m <= mondeMax; ++m)
        g.monde[m].PTitre = QPointF(F.left() + LargeurEchelleSonagramme(g), F.center().y());
    // Stacked bands have all their axes on the left, each title beside its band.
    if (!empile)
        g.monde[2].PTitre.setX(F.right() - g.HautCarac - g.Marge);
    else
        for (int m = 1; m <= mondeMax; ++m)
            if (g.monde[m].defini)
                g.monde[m].PTitre.setY((g.monde[m].courbeTop + g.monde[m].courbeBottom) / 2.0);
}

// Fixed order: the X axis and its graduation first, then world 1, the depth axis, world 2, and
// finally the stacked worlds. World 2 moves the Y axis to the right edge and flips dirY before it
// is graduated, so its ticks and labels point outward. A polar graph draws only its own grid and
// returns early.
void TtraceAxes::trace()
{
    initialise();
    if (g.OptionGraphe.contient(OgPolaire)) {
        polaire();
        g.SetTextAlign(TTextAlign::Leading, TTextAlign::Leading);
        return;
    }
    axeX();
    if (g.avecAxeX) {
        if (g.monde[0].Graduation == gLog)
            graduationLogX();
        else
            graduationX();
        if (!g.monde[0].Axe)
            axeYZero();
    }
    if (g.monde[1].defini)
        mondeY(1);
    if (g.OptionGraphe.contient(OgPseudo3D)) {
        const QPointF O(g.monde[0].affecte(0), g.monde[1].affecte(0));
        // The depth axis grows with the curve count. With 4 curves and DecalageCourbes 10, d = 30,
        // so the line runs from the origin 30 px right and 30 px up.
        const double d = (double(g.courbes.size()) - 1) * ReglagesGraphe.DecalageCourbes;
        g.Segment(O, O + QPointF(d, -d));
    }
    if (g.monde[2].defini) {
        if (!empile) {
            xAxeY = g.LimiteCourbe.right();
            dirY = 1;
        }
        mondeY(2);
    }
    if (empile)
        for (int m = 3; m <= mondeMax; ++m) {
            if (!g.monde[m].defini)
                continue;
            if (!prepareY(m))
                continue;
            if (g.avecAxeY) {
                graduationY(m);
                g.CreatePen(TStrokeDash::Solid, w8, Noir);
                const double y = g.monde[m].courbeBottom;
                // Each stacked band gets a solid line along its bottom that separates it from the
                // band below.
                g.SegmentXY(float(g.LimiteCourbe.left()), float(y), float(g.LimiteCourbe.right()), float(y));
            } else
                ligneZero(m, true);
        }
    traceGrilleMajeure(); // no Y world graduated
    g.SetTextAlign(TTextAlign::Leading, TTextAlign::Leading);
}

QString TtraceAxes::texte(const Tmonde &w, double v) const
{
    return w.graduationPiActive ? FormatMultiplePi(v) : w.FormatMonde(v);
}

// Runs the same graduation code as painting does, but with mesure set. tickY then draws nothing
// and etiquetteY only keeps the widest text, so the measured labels are exactly those that
// painting will place. initialise runs once, on the first world measured.
double TtraceAxes::largeurEtiquettesY(TindiceMonde m)
{
    if (!mesure) { // the first world measured
        initialise();
        mesure = true;
    }
    const int ic = premiereCourbe(m);
    if (ic < 0 || estTexte(g.courbes[std::size_t(ic)]->varY.get()))
        return 0;
    Tmonde &w = g.monde[m];
    w.Axe = g.courbes[std::size_t(ic)]->varY; // as prepareY gives it: the labels read its format
    // Reset for each world, so the width returned belongs to world m alone.
    largeurMax = 0;
    if (w.Graduation == gLog)
        graduationLogY(m);
    else
        graduationLinY(m);
    return largeurMax;
}

void TtraceAxes::etiquetteY(double y, const QString &s)
{
    // Measuring needs a canvas to read text widths. placeEtiquettesY calls this only when one
    // exists.
    if (mesure)
        largeurMax = std::max(largeurMax, double(g.canvas->textWidth(s)));
    else
        g.MyDrawText(QPointF(xAxeY + dirY * 2.5 * g.Marge, y), s);
}

// --- X axis

void TtraceAxes::ligneAxeX()
{
    // The line spans the whole window, not just the curve area. The arrowhead is two strokes
    // reaching 3 margins back and 1 margin off the line; with Marge 3 that is 9 px long and 3 px
    // to each side.
    const QRectF &F = g.LimiteFenetre;
    const float y = float(yAxeX), droite = float(F.right()), m = g.Marge;
    g.CreatePen(TStrokeDash::Solid, w8, Noir);
    g.SegmentXY(float(F.left()), y, droite, y);
    g.SegmentXY(droite - 3 * m, y - m, droite, y);
    g.SegmentXY(droite - 3 * m, y + m, droite, y);
}

// In linear graduation the vertical line at x = 0 is drawn only when zero lies strictly inside the
// curve area, and not when the graph already graduates from zero.
void TtraceAxes::axeX()
{
    const Tmonde &w0 = g.monde[0];
    const QRectF &C = g.LimiteCourbe;
    g.CreatePen(TStrokeDash::Solid, w8, Noir);
    if (w0.Graduation == gLin && !g.GraduationZeroY) {
        const float x = w0.affecte(0);
        if (x > C.left() && x < C.right())
            g.SegmentXY(x, float(C.bottom()), x, float(C.top()));
    }
    // Labels keep half their digit count in characters away from the window edges. With
    // NbreChiffres 6 and LargCarac 8 that is 24 px at each end.
    lblLeft = g.LimiteFenetre.left() + w0.NbreChiffres * g.LargCarac / 2.0;
    lblRight = g.LimiteFenetre.right() - w0.NbreChiffres * g.LargCarac / 2.0;
    if (w0.Axe && !g.courbes.empty())
        g.TraceTitreAxeX(g.courbes.front()->varX.get(), 0);
    ligneAxeX();
    g.SetTextAlign(TTextAlign::Center, TTextAlign::Leading);
}

// Without a grid, ticks hang below the axis row: 2 margins long for major ticks, half a margin for
// minor ones. With a grid, major lines are only collected and drawn later, while minor lines are
// drawn dotted at once.
void TtraceAxes::tickX(double x, bool major, bool grille)
{
    const QRectF &C = g.LimiteCourbe;
    if (!grille) {
        g.CreatePen(TStrokeDash::Solid, tick, Noir);
        g.SegmentXY(float(x), float(yAxeX), float(x), float(yAxeX + (major ? 2 * g.Marge : g.Marge / 2)));
        return;
    }
    if (major) {
        grilleMajeure.emplace_back(x, C.top(), x, C.bottom());
        return;
    }
    g.CreatePen(TStrokeDash::Dot, 1, grilleClaire);
    g.SegmentXY(float(x), float(C.top()), float(x), float(C.bottom()));
}

// Clearing the list means each collected line is drawn exactly once. The X axis line is then
// redrawn so it is not hidden under the grid.
void TtraceAxes::traceGrilleMajeure()
{
    if (grilleMajeure.empty())
        return;
    g.CreatePen(TStrokeDash::Solid, tick, ReglagesGraphe.CouleurGrille);
    for (const QLineF &l : grilleMajeure)
        g.SegmentXY(float(l.x1()), float(l.y1()), float(l.x2()), float(l.y2()));
    grilleMajeure.clear();
    if (g.avecAxeX)
        ligneAxeX(); // over the grid lines
}

void TtraceAxes::graduationX()
{
    const Tmonde &w = g.monde[0];
    const QRectF &C = g.LimiteCourbe;
    const bool grille = g.OptionGraphe.contient(OgQuadrillage) && init;
    // Orthonormal worlds graduate up to maxiOrtho instead of maxi.
    const double fin = w.Orthonorme ? w.maxiOrtho : w.maxi;
    double finDernier = -INFINITY; // right end of the last label drawn
    parcours(w, fin, [&](double v, int t) {
        const float x = w.affecte(v);
        // No tick is drawn where it would fall on the Y axis itself.
        if (!(x >= C.left() && x < C.right() && x != float(xAxeY)))
            return;
        const bool major = majeur(t, w.Nticks);
        tickX(x, major, grille);
        // Only major ticks carry labels, unless automatic ticks are turned off, in which case
        // every tick does.
        if (x > lblLeft && x < lblRight && (major || !w.autoTick)) {
            if (presqueZero(w, v, 100))
                v = 0;
            // Labels long beside their step (a narrow range far from zero) would run into
            // each other: one that would is left out, its tick stays.
            const QString s = texte(w, v);
            const double demi = g.canvas->textWidth(s) / 2.0;
            // For example, if the last label ended at 100, LargCarac is 8 and this label is 40
            // wide at x = 125, its left edge 105 falls short of 108 and the label is left out.
            if (x - demi < finDernier + g.LargCarac)
                return;
            g.MyDrawText(QPointF(x, yAxeX + 2 * g.Marge), s);
            finDernier = x + demi;
        }
    });
    ligneAxeX(); // over the grid lines
}

// The world's values here are decades: d maps to the pixel of 10^d. If the ends are not finite or
// do not fit an integer, nothing is drawn and the flag is raised instead.
void TtraceAxes::graduationLogX()
{
    const Tmonde &w = g.monde[0];
    const QRectF &C = g.LimiteCourbe;
    const auto d0 = VersEntier(std::floor(w.mini)), d1 = VersEntier(std::ceil(w.maxi));
    if (!std::isfinite(w.mini) || !std::isfinite(w.maxi) || !d0 || !d1) {
        AxeLogImpossible = true; // the view reports it
        return;
    }
    const bool grille = g.OptionGraphe.contient(OgQuadrillage) && init;
    // Over at most 4 decades every intermediate value 2 to 9 is ticked on the grid and may be
    // labelled. Over at most 6 decades only 2, 4 and 8 are. Over wider ranges the intermediate
    // values get plain ticks, with no grid line and no label.
    const bool peu = w.maxi - w.mini <= 4, moyen = w.maxi - w.mini <= 6;
    const double lw = w.NbreChiffres * g.LargCarac;
    auto dedans = [&](double x) { return x >= C.left() && x < C.right() && x != float(xAxeY); };
    for (int d = *d0; d <= *d1; ++d) {
        double x = w.affecte(d);
        if (dedans(x)) {
            tickX(x, true, grille);
            if (x > lblLeft && x < lblRight)
                g.MyDrawText(QPointF(x, yAxeX + g.Marge), w.FormatMonde(std::pow(10.0, d)));
        }
        // An intermediate label needs one label width of clearance (NbreChiffres·LargCarac, e.g.
        // 4·8 = 32 px) after the previous label and before the next decade.
        double dernier = x + lw;
        const double suivant = w.affecte(d + 1.0) - lw;
        for (int j = 2; j <= 9; ++j) {
            x = w.affecte(d + std::log10(j));
            if (!dedans(x))
                continue;
            if (peu || (moyen && (j == 2 || j == 4 || j == 8))) {
                tickX(x, false, grille);
                if (x > lblLeft && x < lblRight && x > dernier && x < suivant && x < lblRight - lw) {
                    g.MyDrawText(QPointF(x, yAxeX + g.Marge), w.FormatMonde(j * std::pow(10.0, d)));
                    dernier = x + lw;
                }
            } else
                tickX(x, false, false);
        }
    }
    ligneAxeX();
}

// Called only when the X world has no quantity. It draws a vertical axis at x = 0, with its arrow,
// when that point lies inside the curve area.
void TtraceAxes::axeYZero()
{
    const Tmonde &w0 = g.monde[0];
    if (w0.Graduation != gLin)
        return;
    const QRectF &C = g.LimiteCourbe;
    const float x = w0.affecte(0);
    if (!(x > C.left() && x < C.right()))
        return;
    const float haut = float(C.top()), m = g.Marge;
    g.CreatePen(TStrokeDash::Solid, w8, Noir);
    g.SegmentXY(x, float(C.bottom()), x, haut);
    g.SegmentXY(x - m, haut + 3 * m, x, haut);
    g.SegmentXY(x + m, haut + 3 * m, x, haut);
}

// --- Y worlds

int TtraceAxes::premiereCourbe(TindiceMonde m) const
{
    for (int i = 0; i < int(g.courbes.size()); ++i)
        if (g.courbes[std::size_t(i)]->iMondeC == m)
            return i;
    return -1;
}

bool TtraceAxes::dansBande(const Tmonde &w, double y) const
{
    // Pixel y grows downward. The top 3 margins of the band are kept free for the axis arrow, and
    // the X axis row itself is excluded.
    return y > w.courbeTop + 3 * g.Marge && y <= w.courbeBottom && y != float(yAxeX);
}

bool TtraceAxes::prepareY(TindiceMonde m)
{
    Tmonde &w = g.monde[m];
    const int ic = premiereCourbe(m);
    if (ic < 0) {
        // A world that has lost its last curve becomes undefined, so later passes skip it.
        w.defini = false;
        return false;
    }
    const TCourbe &c = *g.courbes[std::size_t(ic)];
    w.Axe = c.varY;
    if (estTexte(c.varY.get()))
        return false; // a text quantity has no axis
    couleurAxe = memeMonde ? Noir : c.Couleur;
    if (!g.empilePage)
        g.TraceTitreAxeY(c.varY.get(), m, ic);
    if (memeMonde)
        ReglagesGraphe.CouleurTexte = Noir;
    g.CreatePen(TStrokeDash::Solid, w8, couleurAxe);
    // Draws the horizontal line through y = 0 across the curve area, unless the graph graduates
    // from zero.
    if (w.Graduation == gLin && !g.GraduationZeroX) {
        const float y = w.affecte(0);
        if (dansBande(w, y))
            g.SegmentXY(float(g.LimiteCourbe.left()), y, float(g.LimiteCourbe.right()), y);
    }
    const bool droite = m == 2 && !empile;
    // Right-side labels start at the axis. Left-side labels end at it.
    g.SetTextAlign(droite ? TTextAlign::Leading : TTextAlign::Trailing, TTextAlign::Center);
    return true;
}

void TtraceAxes::mondeY(TindiceMonde m)
{
    if (!prepareY(m))
        return;
    if (g.avecAxeY)
        graduationY(m);
    ligneZero(m, !g.avecAxeY); // the arrow only without graduation
}

// The grid collected for this world is flushed before its axis line is drawn, so the axis lies on
// top of the grid.
void TtraceAxes::graduationY(TindiceMonde m)
{
    if (g.monde[m].Graduation == gLog)
        graduationLogY(m);
    else
        graduationLinY(m);
    traceGrilleMajeure();
    ligneAxeY(g.monde[m]);
}

void TtraceAxes::tickY(double y, bool major, bool grille)
{
    if (mesure)
        return;
    const QRectF &C = g.LimiteCourbe;
    if (!grille) {
        g.CreatePen(TStrokeDash::Solid, tick, couleurAxe);
        const double l = major ? 2 * g.Marge : g.Marge / 2;
        // With dirY -1 ticks point left of a left axis; with dirY 1 they point right of a right
        // axis.
        g.SegmentXY(float(xAxeY), float(y), float(xAxeY + dirY * l), float(y));
        return;
    }
    if (major) {
        grilleMajeure.emplace_back(C.left(), y, C.right(), y);
        return;
    }
    g.CreatePen(TStrokeDash::Dot, 1, grilleClaire);
    g.SegmentXY(float(C.left()), float(y), float(C.right()), float(y));
}

void TtraceAxes::graduationLinY(TindiceMonde m)
{
    const Tmonde &w = g.monde[m];
    // Only the first Y world graduated, or any world in stacked bands, contributes a grid. This
    // keeps world 2's ticks from laying a second set of horizontal lines over world 1's.
    const bool grille = g.OptionGraphe.contient(OgQuadrillage) && init && (premierY || empile);
    premierY = false;
    const double fin = w.Orthonorme ? w.maxiOrtho : w.maxi;
    parcours(w, fin, [&](double v, int t) {
        const float y = w.affecte(v);
        if (!dansBande(w, y))
            return;
        const bool major = majeur(t, w.Nticks);
        if (major || !w.autoTick) {
            if (presqueZero(w, v, 1000))
                v = 0;
            etiquetteY(y, texte(w, v));
        }
        tickY(y, major, grille);
    });
}

// Mirrors the logarithmic X graduation with tighter thresholds: all intermediate values are used
// within 3 decades, and only 2, 4 and 8 within 5. Only world 1 gets a grid.
void TtraceAxes::graduationLogY(TindiceMonde m)
{
    const Tmonde &w = g.monde[m];
    const auto d0 = VersEntier(std::floor(w.mini)), d1 = VersEntier(std::ceil(w.maxi));
    if (!std::isfinite(w.mini) || !std::isfinite(w.maxi) || !d0 || !d1) {
        AxeLogImpossible = true;
        return;
    }
    const bool grille = m == 1 && g.OptionGraphe.contient(OgQuadrillage) && init;
    premierY = false;
    const bool peu = w.maxi - w.mini <= 3, moyen = w.maxi - w.mini <= 5;
    const double ecart = 2 * g.HautCarac;
    for (int d = *d0; d <= *d1; ++d) {
        double y = w.affecte(d);
        if (dansBande(w, y)) {
            tickY(y, true, grille);
            etiquetteY(y, w.FormatMonde(std::pow(10.0, d)));
        }
        double dernier = y;
        const double suivant = w.affecte(d + 1.0);
        for (int j = 2; j <= 9; ++j) {
            y = w.affecte(d + std::log10(j));
            if (!dansBande(w, y))
                continue;
            if (peu || (moyen && (j == 2 || j == 4 || j == 8))) {
                tickY(y, false, grille);
                // With HautCarac 16, the gap is 32 px. An intermediate label must sit that far
                // above the previous label, below the next decade and above the band bottom.
                if (dernier - ecart > y && y > suivant + ecart && y < w.courbeBottom - ecart) {
                    etiquetteY(y, w.FormatMonde(j * std::pow(10.0, d)));
                    dernier = y;
                }
            } else
                tickY(y, false, false);
        }
    }
}

// Runs from the band's bottom to its top. The arrowhead appears only when the Y axis is graduated.
void TtraceAxes::ligneAxeY(const Tmonde &w)
{
    const float x = float(xAxeY), haut = w.courbeTop, m = g.Marge;
    g.CreatePen(TStrokeDash::Solid, w8, couleurAxe);
    g.SegmentXY(x, w.courbeBottom, x, haut);
    if (g.avecAxeY) {
        g.SegmentXY(x - m, haut + 3 * m, x, haut);
        g.SegmentXY(x + m, haut + 3 * m, x, haut);
    }
}

// Only a linear world has a zero line, and only when zero falls within the band. World 1's line is
// black; other worlds use their axis colour.
void TtraceAxes::ligneZero(TindiceMonde m, bool fleche)
{
    const Tmonde &w = g.monde[m];
    if (w.Graduation != gLin)
        return;
    const float y = w.affecte(0);
    if (!dansBande(w, y))
        return;
    const QRectF &C = g.LimiteCourbe;
    const float droite = float(C.right()), mg = g.Marge;
    g.CreatePen(TStrokeDash::Solid, w8, m == 1 ? Noir : couleurAxe);
    g.SegmentXY(float(C.left()), y, droite, y);
    if (fleche) {
        g.SegmentXY(droite - 3 * mg, y - mg, droite, y);
        g.SegmentXY(droite - 3 * mg, y + mg, droite, y);
    }
}

// --- polar graph

void TtraceAxes::polaire()
{
    const QRectF &F = g.LimiteFenetre;
    Tmonde &w0 = g.monde[0], &w1 = g.monde[1];
    // Pixels without the mapping limits: circles may pass beyond the box.
    auto px = [&](double v) { return w0.pixel(v); };
    auto py = [&](double v) { return w1.pixel(v); };
    const QPointF O(px(0), py(0));
    w1.PTitre = QPointF(g.LimiteCourbe.right(), O.y());
    // Without an X axis, only the two lines crossing at the origin are drawn.
    if (!g.avecAxeX) {
        g.CreatePen(TStrokeDash::Solid, w8, Noir);
        g.SegmentXY(float(O.x()), float(F.top()), float(O.x()), float(F.bottom()));
        g.SegmentXY(float(F.left()), float(O.y()), float(F.right()), float(O.y()));
        return;
    }
    const Tmonde &s = w0.maxi > w1.maxi ? w0 : w1;
    double xr, yr;
    g.MondeXY(F.topRight(), 1, xr, yr);
    const double R = std::max(xr, yr);
    QString T;
    if (w1.Axe)
        T = w1.Axe->nom + w1.Axe->UniteAxe(w1.exposant);
    // A label is dropped once it would run into the room kept at the right for world 1's title and
    // digits.
    const double labelRight = F.right() - (T.size() + s.NbreChiffres) * g.LargCarac;
    if (g.OptionGraphe.contient(OgQuadrillage) && init) {
        g.SetTextAlign(TTextAlign::Leading, TTextAlign::Leading);
        parcours(s, R, [&](double v, int t) {
            const QPointF P(px(v), py(v));
            if (majeur(t, s.Nticks))
                g.CreatePen(TStrokeDash::Solid, tick, ReglagesGraphe.CouleurGrille);
            else
                g.CreatePen(TStrokeDash::Dot, 1, grilleClaire);
            // The ellipse's box is symmetric about the origin and passes through P, so each circle
            // has radius v.
            g.MyDrawEllipse(float(2 * O.x() - P.x()), float(P.y()), float(P.x()), float(2 * O.y() - P.y()));
        });
    } else
        g.SetTextAlign(TTextAlign::Center, TTextAlign::Leading);
    g.CreatePen(TStrokeDash::Solid, tick, Noir);
    const float m = g.Marge;
    // Each step puts a small cross-tick on each half-axis, left, right, up and down, skipping
    // those off the window. Only major steps carry labels.
    parcours(s, R, [&](double v, int t) {
        const QPointF P(px(v), py(v)), Q(px(-v), py(-v));
        if (majeur(t, s.Nticks) && P.x() <= labelRight)
            g.MyDrawText(QPointF(P.x(), O.y() + m), s.FormatMonde(v));
        g.SegmentXY(float(P.x()), float(O.y()) + m, float(P.x()), float(O.y()) - m);
        if (P.y() >= F.top())
            g.SegmentXY(float(O.x()) - m, float(P.y()), float(O.x()) + m, float(P.y()));
        if (Q.x() >= F.left())
            g.SegmentXY(float(Q.x()), float(O.y()) + m, float(Q.x()), float(O.y()) - m);
        if (Q.y() <= F.bottom())
            g.SegmentXY(float(O.x()) - m, float(Q.y()), float(O.x()) + m, float(Q.y()));
    });
    g.CreatePen(TStrokeDash::DashDot, w8, Noir);
    g.SegmentXY(float(O.x()), float(F.top()), float(O.x()), float(F.bottom()));
    g.SegmentXY(float(F.left()), float(O.y()), float(F.right()), float(O.y()));
    const int ic = premiereCourbe(1);
    if (ic >= 0)
        g.TraceTitreAxeY(g.courbes[std::size_t(ic)]->varY.get(), 1, ic);
    ReglagesGraphe.CouleurTexte = Noir;
}

} // namespace

// A new drawer on each call means the deferred grid and the "first Y world" flag always start
// fresh.
void TgrapheMes::DrawAxis(bool initialisation)
{
    TtraceAxes(*this, initialisation).trace();
}

// Returns zeros when there is no canvas to measure on, no Y axis, or a polar graph. World 2 counts
// on the right unless bands are stacked. Worlds past 2 count only when stacked, and then on the
// left.
TgrapheMes::Tplace TgrapheMes::placeEtiquettesY()
{
    Tplace besoin;
    if (!canvas || !avecAxeY || estPolaire())
        return besoin;
    // A label ends a character's width from the title beyond it, as the digits' room has it.
    const auto place = [this](double largeur) { return largeur > 0 ? largeur + LargCarac + HautCarac : 0.0; };
    const bool empile = OptionGraphe.contient(OgAnalyseurLogique);
    TtraceAxes axes(*this, false);
    for (int m = 1; m <= mondeMax; ++m) {
        if (!monde[m].defini || (m > 2 && !empile))
            continue;
        double &cote = m == 2 && !empile ? besoin.droite : besoin.gauche;
        cote = std::max(cote, place(axes.largeurEtiquettesY(m)));
    }
    return besoin;
}

// Titles are not painted here, only recorded in TitreY. EmpileTitresY and the painting place them
// afterwards. A quantity already titled on this world is skipped, so two curves of the same
// quantity give one title.
void TgrapheMes::TraceTitreAxeY(Tgrandeur *g, TindiceMonde m, int indexCourbe)
{
    Tmonde &w = monde[m];
    if (!g || estTexte(g) || w.TitreAxe.contains(g->nom))
        return;
    // Past the right axis, a world is graduated only in stacked bands: elsewhere its quantity
    // has no axis, and a title in the left column would read the left axis's ticks as its own.
    if (m > 2 && !OptionGraphe.contient(OgAnalyseurLogique))
        return;
    if (indexCourbe >= 0 && indexCourbe < int(courbes.size()))
        ReglagesGraphe.CouleurTexte = courbes[std::size_t(indexCourbe)]->Couleur;
    // World 1's title reads as a residual when the first curve is traced as residuals.
    const bool residu = m == 1 && !courbes.empty() && courbes.front()->trace == TsetTrace{trResidus};
    TtitreY t;
    t.texte = g->axe(residu, w.Graduation == gdB, w.exposant, !titresParSymbole);
    w.TitreAxe.append(g->nom);
    t.Position = w.PTitre;
    t.taille = fontSize;
    t.couleur = ReglagesGraphe.CouleurTexte;
    t.Width = canvas->textWidth(t.texte) + Marge;
    t.Height = canvas->textHeight(t.texte) + Marge;
    t.tag = indexCourbe;
    t.monde = m;
    TitreY.push_back(t);
    // PTitre moves up by the title's length plus two spaces' width, because titles are turned to
    // read upward. The next title therefore lands above this one.
    w.PTitre.ry() -= t.Width + canvas->textWidth(QStringLiteral("  ")); // the next one above
}

// Unlike the Y titles, the X title is painted at once. PTitre then moves right by its width plus
// one space, so each further quantity's title follows on the same row.
void TgrapheMes::TraceTitreAxeX(Tgrandeur *g, int indexCourbe)
{
    Tmonde &w = monde[0];
    if (!g || estTexte(g) || w.TitreAxe.contains(g->nom))
        return;
    ReglagesGraphe.CouleurTexte = 0xFF000000;
    // The title stays black when there is one X axis. Otherwise it takes its curve's colour.
    if (!UnAxeX && indexCourbe >= 0 && indexCourbe < int(courbes.size()))
        ReglagesGraphe.CouleurTexte = courbes[std::size_t(indexCourbe)]->Couleur;
    SetTextAlign(TTextAlign::Trailing, TTextAlign::Leading);
    bool residu = false;
    // Only the first defined world among 1 to 3 decides whether the title reads as a histogram of
    // residuals.
    for (int m = 1; m <= 3; ++m)
        if (monde[m].defini) {
            residu = monde[m].Axe && monde[m].Axe->nom == constmes::HistogrammeResidus;
            break;
        }
    const QString titre = g->axe(residu, w.Graduation == gdB, w.exposant, !titresParSymbole);
    MyDrawText(w.PTitre, titre);
    w.PTitre.rx() += canvas->textWidth(titre + QLatin1Char(' '));
    w.TitreAxe.append(g->nom);
}
