/*
 * Draws the Arduino windows' live graph. On each draw, DrawG fits every world to its values with
 * GetMinMax and maps it onto the plot rectangle. DrawAxis then grades the axes through setDelta,
 * and the curves are drawn as points, a rolling trace, a plain polyline or a windowed-sinc
 * oversampling. Ranges grow to hold every finite value: a typed bound is only a minimum extent,
 * and an automatic range gets a margin. setDelta picks a step of 1, 2 or 5 times a power of ten
 * and a unit prefix in steps of a thousand, which formatMonde and the titles then use.
 */
#include "acquisition/grapheArduino.h"

#include "numerics/affichenombre.h"
#include "numerics/exceptions.h"
#include "numerics/saisienombre.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr TAlphaColor noir = 0xFF000000;
constexpr TAlphaColor blanc = 0xFFFFFFFF;
// Only 0.5, 1 and 2 are ever chosen. setDelta's mantissa h lies in [1, 10), so h/0.1 and h/0.2 are
// never under 5 and h/2 always is. The chosen step then cuts the range into 2 to 5 intervals.
constexpr double mantisses[] = {0.1, 0.2, 0.5, 1, 2, 5};
constexpr int NbreMaxGraduations = 1000; // a tick loop never runs further

// The number typed in a range cell; false when it is none.
bool lireBorne(const QString &s, double &x)
{
    // A blank cell, or one ChaineVersReel rejects by throwing, reads as no bound; so does an
    // infinite or NaN result, though x has then been written.
    if (s.trimmed().isEmpty())
        return false;
    try {
        x = ChaineVersReel(s.trimmed());
    } catch (const Exception &) {
        return false;
    }
    return std::isfinite(x);
}

// Widens mini..maxi to hold v; the else is enough because mini ≤ maxi on entry. NaN and infinities
// leave the range as it is.
void etend(double v, double &mini, double &maxi)
{
    if (!std::isfinite(v))
        return;
    if (v > maxi)
        maxi = v;
    else if (v < mini)
        mini = v;
}

// Radius of the circles of the stored points in point mode: a third of the marker size, never
// under 3 pixels, so that a mark stays visible.
double rayonPointStocke(int taille) { return std::max(3.0, taille / 3.0); }

// The prefix of index n of the table (clamped to the prefixes that exist).
CoefUnite prefixe(int n) { return CoefUnite(std::clamp(n, int(CoefUnite::yocto), int(CoefUnite::yotta))); }

} // namespace

// Computed on the first call and kept even if the screen changes later: a screen 1920 pixels wide
// gives 7, and no screen gives 5.
int taillePoint()
{
    static const int taille = [] {
        const QScreen *ecran = QGuiApplication::primaryScreen();
        const int largeur = ecran ? ecran->geometry().width() : 0;
        return std::max(5, largeur / 256);
    }();
    return taille;
}

// --- one world

void TmondeArduino::GetMinMax(int count, int nouveaux, bool avecCourant)
{
    // Clamped so the loops below stay inside the 8193-entry arrays.
    count = std::clamp(count, 0, NbreMaxPointsArduino);
    nouveaux = std::clamp(nouveaux, 0, NbreMaxPointsArduino);
    const bool premierFini = count > 0 && std::isfinite(Valeur[0]);
    // Without a typed bound, the range starts from the first point (0..1 when that point is not
    // finite), so it grows only to the values that exist.
    const bool miniTape = lireBorne(FminiStr, mini);
    if (!miniTape)
        mini = premierFini ? Valeur[0] : 0;
    const bool maxiTape = lireBorne(FmaxiStr, maxi);
    if (!maxiTape)
        maxi = premierFini ? Valeur[0] : 1;
    // An empty or wrong cell makes the range automatic.
    const bool automatique = !miniTape || !maxiTape;
    // Typed bounds in the wrong order are still taken as a range.
    if (mini > maxi)
        std::swap(mini, maxi);
    // Every stored point is in view, the first one too: a typed range is a minimum extent,
    // never a clip.
    for (int j = 0; j < count; ++j)
        etend(Valeur[j], mini, maxi);
    // A new sweep counts only once it has 4 points, so its first few samples do not move the
    // scale.
    if (nouveaux >= 4)
        for (int j = 0; j < nouveaux; ++j)
            etend(ValeurNew[j], mini, maxi);
    if (avecCourant)
        etend(valeurC, mini, maxi);
    // The margin is a sixteenth of the span or of |maxi + mini|, whichever is larger, added at
    // both ends; a low end between 0 and the margin snaps to 0. Values 2..10 give m = 0.75 and a
    // range of 1.25..10.75; values 0.5..10 give m ≈ 0.656 and 0..10.656.
    if (automatique) {
        const double m = std::max((maxi - mini) / 16, std::abs(maxi + mini) / 16);
        maxi += m;
        if (mini >= 0 && mini < m)
            mini = 0;
        else
            mini -= m;
    }
    // A zero-width range (equal typed bounds, or all zero) becomes 0..value, value..0 for a
    // negative value, or 0..1. So GetMinMax always leaves maxi above mini, which DrawG divides by.
    if (maxi == mini) {
        mini = 0;
        if (maxi == 0)
            maxi = 1;
        if (mini > maxi) // a single negative value
            std::swap(mini, maxi);
    }
}

void TmondeArduino::setDelta()
{
    const double r = maxi - mini;
    // An empty or non-finite range gets a unit step and no prefix, so DrawAxis still has a step to
    // advance by.
    if (!(r > 0) || !std::isfinite(r)) {
        deltaAxe = 1;
        NbreChiffres = 3;
        exposant = 1;
        c = CoefUnite::nulle;
        PointDebut = mini;
        return;
    }
    // h is the range's mantissa in [1, 10). A range of 9.5 gives g = 0, h = 9.5 and a step of 2; a
    // range of 2500 gives g = 3, h = 2.5 and a step of 1000.
    int g = int(std::floor(std::log10(r)));
    const double h = r * std::pow(10.0, -g);
    double s = 5;
    for (double m : mantisses)
        if (h / m < 5) {
            s = m;
            break;
        }
    deltaAxe = s * std::pow(10.0, g);
    const double A = std::max(std::abs(mini), std::abs(maxi));
    // Digits from the largest magnitude down to the step's decade: for 1.25..10.75 with step 2
    // this is ceil(1.03) − 0 = 2, later raised to the minimum of 3.
    NbreChiffres = int(std::ceil(std::log10(A)) - std::floor(std::log10(deltaAxe)));
    // A range between 0.1 and 1 keeps no prefix, so a value such as 0.5 is shown as it is rather
    // than as 500 of the prefix below.
    if (g == -1)
        g = 0;
    // Prefixes go by thousands. g = 3..5 gives exposant 1000 and the prefix one step above nulle;
    // g = -3 or -2 gives 0.001 and the one below. prefixe clamps at the table's ends.
    const int u = int(std::floor(g / 3.0));
    exposant = std::pow(10.0, 3 * u);
    c = prefixe(u + int(CoefUnite::nulle));
    NbreChiffres = std::max({NbreChiffres, int(std::ceil(std::log10(A / exposant))), 3});
    NbreChiffres = std::min(NbreChiffres, 15);
    // The first tick is the first multiple of the step at or above mini: 1.25 with step 2 gives 2.
    PointDebut = std::ceil(mini / deltaAxe) * deltaAxe;
}

QString TmondeArduino::formatMonde(double x) const
{
    return affichenombre::Generale(x / exposant, NbreChiffres, 1, SeparateurDecimal);
}

QString TmondeArduino::getTitre() const
{
    if (unite.isEmpty())
        return nom;
    QString u = unite;
    if (c != CoefUnite::nulle)
        u.prepend(CarPrefixe[c]);
    // A unit that already holds a slash is joined by a space, so a title never shows two slashes.
    return unite.contains(u'/') ? nom + u' ' + u : nom + u'/' + u;
}

QString TmondeArduino::getTitreOscillo() const
{
    // Any unit other than s gives the name over 1000, without the unit.
    if (unite != QStringLiteral("s"))
        return nom + QStringLiteral("/1000");
    // Times are in µs: two prefixes below the graduation's.
    const CoefUnite p = prefixe(int(c) - 2);
    return nom + u'/' + (p == CoefUnite::nulle ? QString() : QString(CarPrefixe[p])) + unite;
}

// --- the graph

TgrapheArduino::TgrapheArduino()
{
    for (auto &m : monde)
        m = std::make_unique<TmondeArduino>();
}

TgrapheArduino::~TgrapheArduino() = default;

void TgrapheArduino::setNbrePoints(int n)
{
    // 0 also resets every range and the roll position, so the next sweep starts afresh.
    FNbrePoints = std::clamp(n, 0, NbreMaxPointsArduino);
    if (FNbrePoints == 0) {
        for (auto &m : monde)
            m->mini = m->maxi = 0;
        indexRoll = 0;
    }
}

namespace {

// The step of the samples received: the median of the steps from point 1 on, since point 0
// may be the block's made-up origin before a first time that was not 0, and a line left out
// makes one step twice as long.
double pasEchantillons(const TvaleursArduino &t, int N)
{
    // Reached here only with N = 2, where the first step is the only one.
    if (N < 3)
        return t[1] - t[0];
    // The N − 2 steps run from t[2] − t[1] to t[N−1] − t[N−2]; nth_element takes the upper median
    // for an even count. Times 0, 10, 20, 40, 50 give steps 10, 20, 10 and a median of 10.
    std::vector<double> pas(std::size_t(N - 2));
    for (std::size_t k = 0; k < pas.size(); ++k)
        pas[k] = t[k + 2] - t[k + 1];
    const auto milieu = pas.begin() + std::ptrdiff_t(pas.size() / 2);
    std::nth_element(pas.begin(), milieu, pas.end());
    return *milieu;
}

} // namespace

bool TgrapheArduino::PasReguliers() const
{
    const int N = FNbrePoints;
    // Two points count as even; one point or none leaves nothing to interpolate.
    if (N < 3)
        return N == 2;
    const TvaleursArduino &t = monde[0]->Valeur;
    const double pas = pasEchantillons(t, N);
    // A zero, negative or NaN median step means the times do not advance.
    if (!(pas > 0))
        return false;
    // With times 0, 10, 20, 40, 50, the step of 20 is 10 off the median of 10, beyond 2.5, so they
    // are not even. The step from point 0 is never checked.
    for (int k = 1; k + 1 < N; ++k)
        if (std::abs(t[k + 1] - t[k] - pas) > pas / 4)
            return false;
    return true;
}

void TgrapheArduino::InterpoleSinc(int i)
{
    const int N = FNbrePoints;
    int R = std::clamp(ordreSinc, 1, 16); // 256 weights reach 15R
    if (N < 2 || i < 1 || i > 6) {
        avecSinc = false;
        return;
    }
    // N × R output points; when that exceeds the arrays, R is cut to what fits. 1000 points at R =
    // 16 would make 16000, so R becomes 8 and gives 8000 points.
    FNbreSinc = N * R;
    if (FNbreSinc > NbreMaxPointsArduino) {
        R = NbreMaxPointsArduino / N;
        FNbreSinc = N * R;
    }
    // A factor of 1 would only copy the samples, so oversampling is switched off for later draws
    // too, and the point count stays N.
    if (R <= 1) {
        avecSinc = false;
        FNbreSinc = N;
        return;
    }
    std::array<double, 256> w{};
    // Lanczos weights sin(x)/x · sin(x/7)/(x/7), with x = π·f/R, for a distance of f output steps.
    // The weight of 1 at f = 0 and the exact zeros at other multiples of R make each output point
    // that falls on a sample equal that sample.
    w[0] = 1;
    for (int f = 1; f < 256; ++f) {
        if (f % R == 0) { // the kernel's zeros, exactly
            w[f] = 0;
            continue;
        }
        const double x = std::numbers::pi * f / R;
        w[f] = 7 * std::sin(x) * std::sin(x / 7) / (x * x);
    }
    // Checked after the weights are built. With uneven times FNbreSinc is 0, and DrawG falls back
    // to the received points.
    if (!PasReguliers()) {
        FNbreSinc = 0;
        return;
    }
    const TvaleursArduino &v = monde[i]->Valeur;
    const TvaleursArduino &t = monde[0]->Valeur;
    const double pas = pasEchantillons(t, N);
    for (int p = 0; p < FNbreSinc; ++p) {
        // A window of 15 samples around the nearest one, c − 7 to c + 7, slid inward at either
        // end; near the end it is the last 15.
        const int c = int(std::nearbyint(double(p) / R));
        int lo = std::max(c - 7, 0);
        int hi = lo + 14;
        if (hi >= N) {
            hi = N - 1;
            lo = std::max(N - 15, 0);
        }
        // Dividing by the sum of the weights actually used keeps a constant signal constant, even
        // where the window is cut.
        double somme = 0, poids = 0;
        for (int k = lo; k <= hi; ++k) {
            // Distance in output steps; it is at most 15R − 1, which is 239 with R = 16.
            const int d = std::abs(k * R - p);
            if (d > 255)
                continue;
            somme += v[k] * w[d];
            poids += w[d];
        }
        // Between samples k and k + 1 at its share of their interval, after the last at the step.
        const int k = p / R;
        const double intervalle = k + 1 < N ? t[k + 1] - t[k] : pas;
        // With R = 4 and p = 9: k = 2, so the time is t[2] + (t[3] − t[2])/4.
        monde[0]->ValeurSinc[p] = t[k] + (p % R) * intervalle / R;
        // With no weight, the nearest sample is kept.
        monde[i]->ValeurSinc[p] = poids != 0 ? somme / poids : v[std::min(c, N - 1)];
    }
}

void TgrapheArduino::DrawText(Tcanvas &canvas, QPointF p, const QString &s)
{
    // The box is the text plus 16 by 8 pixels, with its top-left at p; DrawAxis allows for those
    // 16 pixels when it places the title.
    const QRectF boite(p, QSizeF(canvas.textWidth(s) + 16, canvas.textHeight(s) + 8));
    canvas.drawText(boite, s, noir, p, TTextAlign::Leading, TTextAlign::Leading);
}

void TgrapheArduino::DrawAxis(Tcanvas &canvas, int w, bool horizontal)
{
    TmondeArduino &m = *monde[w];
    const int T = taillePoint();
    const QRectF &r = limiteCourbe;
    // The step, prefix and first tick are recomputed from the range just set, before the title and
    // labels that use them.
    m.setDelta();
    const QString titre = isOscillo ? m.getTitreOscillo() : m.getTitre();
    const double hauteurDemi = canvas.textHeight(QStringLiteral("A")) / 2;
    // The title ends at the plot's right edge, its box margin included; the tick labels stop short
    // of it.
    const double gaucheTitre = r.right() - canvas.textWidth(titre) - 16;
    if (horizontal) {
        DrawText(canvas, {gaucheTitre, r.bottom() + 4}, titre);
        canvas.drawLine({0, r.bottom()}, {r.right(), r.bottom()});
        // Arrowhead: two strokes reaching 2T back from the end, T/2 either side of the axis.
        canvas.drawLine({r.right() - 2 * T, r.bottom() - T / 2}, {r.right(), r.bottom()});
        canvas.drawLine({r.right() - 2 * T, r.bottom() + T / 2}, {r.right(), r.bottom()});
    } else
        DrawText(canvas, {r.left() + T, 4}, titre);
    // Ticks go from PointDebut by the step, up to but not including maxi. The bound and the
    // no-advance test stop a step too small for the values' precision.
    for (int k = 0; k < NbreMaxGraduations; ++k) {
        double x = m.PointDebut + k * m.deltaAxe;
        if (!(x < m.maxi) || (k > 0 && x == m.PointDebut + (k - 1) * m.deltaAxe))
            break; // the end, or x no longer advances
        // A tick meant to be 0 but off by rounding, such as 1e-17, is shown as 0 and so left
        // unlabelled like the origin.
        if (std::abs(x) < m.deltaAxe * 1e-9)
            x = 0;
        const double p = m.RealToWindow(x);
        const QString label = m.formatMonde(x);
        // The 0 tick gets neither a label nor a mark.
        if (label == QStringLiteral("0"))
            continue;
        if (horizontal) {
            const double demi = canvas.textWidth(label) / 2;
            if (p + demi < gaucheTitre) { // the whole label left of the title
                DrawText(canvas, {p - demi, r.bottom() + 4}, label);
                canvas.drawLine({p, r.bottom()}, {p, r.bottom() - T});
            }
        } else if (p < r.bottom()) {
            DrawText(canvas, {4, p - hauteurDemi}, label);
            canvas.drawLine({r.left(), p}, {r.left() + T, p});
        }
    }
    if (!horizontal) {
        // The vertical axis runs from the plot's bottom to the window's top, with its arrowhead at
        // y = 0.
        canvas.drawLine({r.left(), r.bottom()}, {r.left(), 0});
        canvas.drawLine({r.left() - T / 2, 2.0 * T}, {r.left(), 0});
        canvas.drawLine({r.left() + T / 2, 2.0 * T}, {r.left(), 0});
    }
}

// Polyline of world y against world x over points debut.. (nombre of them) of one series of
// values, skipping values that are not finite.
void TgrapheArduino::DrawPolyline(Tcanvas &canvas, int x, int y, int debut, int nombre, TvaleursArduino TmondeArduino::*serie)
{
    const TmondeArduino &mx = *monde[x], &my = *monde[y];
    const TvaleursArduino &vx = mx.*serie;
    const TvaleursArduino &vy = my.*serie;
    // A non-finite point is dropped and its neighbours are joined, so a gap is drawn as a straight
    // line.
    std::vector<QPointF> points;
    points.reserve(std::size_t(nombre));
    for (int j = debut; j < debut + nombre; ++j)
        if (std::isfinite(vx[j]) && std::isfinite(vy[j]))
            points.emplace_back(mx.RealToWindow(vx[j]), my.RealToWindow(vy[j]));
    canvas.drawPolyline(points);
}

// Rolling display of channel i: the oldest point first, at time 0.
void TgrapheArduino::DrawRoll(Tcanvas &canvas, int i)
{
    const TmondeArduino &mt = *monde[0], &my = *monde[i];
    const int N = FNbrePoints;
    // indexRoll holds the oldest point, and the others follow it around the arrays: with N = 5 and
    // indexRoll = 3 the order is 3, 4, 0, 1, 2.
    const double tRoll = mt.Valeur[indexRoll];
    std::vector<QPointF> points;
    points.reserve(std::size_t(N));
    for (int n = 0; n < N; ++n) {
        const int j = (indexRoll + n) % N;
        // A set deltatRoll spaces the points evenly; otherwise each time is measured from the
        // oldest point's time.
        const double t = deltatRoll != 0 ? n * deltatRoll : mt.Valeur[j] - tRoll;
        if (std::isfinite(t) && std::isfinite(my.Valeur[j]))
            points.emplace_back(mt.RealToWindow(t), my.RealToWindow(my.Valeur[j]));
    }
    canvas.drawPolyline(points);
}

void TgrapheArduino::DrawPoints(Tcanvas &canvas)
{
    const int T = taillePoint();
    const double r = rayonPointStocke(T);
    // With more than one channel this is an XY plot, channel 1 across and channels 2..mondeMax up.
    // With one channel, channel 1 is drawn against world 0.
    const int x = mondeMax > 1 ? 1 : 0;
    for (int k = mondeMax > 1 ? 2 : 1; k <= mondeMax; ++k) {
        const TmondeArduino &mx = *monde[x], &my = *monde[k];
        canvas.setStroke(TStrokeDash::Solid, 1, couleurVoie[k]);
        canvas.setFill(false, couleurVoie[k]);
        for (int j = 0; j < FNbrePoints; ++j) {
            const QPointF p(mx.RealToWindow(mx.Valeur[j]), my.RealToWindow(my.Valeur[j]));
            // Stored points are hollow circles; the current value below is a filled disc of radius
            // T.
            if (std::isfinite(p.x()) && std::isfinite(p.y()))
                canvas.drawEllipse(QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r));
        }
        const QPointF c(mx.RealToWindow(mx.valeurC), my.RealToWindow(my.valeurC));
        if (std::isfinite(c.x()) && std::isfinite(c.y())) {
            canvas.setFill(true, couleurVoie[k]);
            canvas.fillEllipse(QRectF(c.x() - T, c.y() - T, 2.0 * T, 2.0 * T));
        }
    }
}

void TgrapheArduino::DrawG(Tcanvas &canvas)
{
    // Only worlds 0..6 exist, so there are at most six channels; with none, nothing is drawn, not
    // even the ground.
    mondeMax = std::min(mondeMax, 6);
    if (mondeMax < 1)
        return;
    canvas.setFill(true, blanc);
    canvas.fillRect(limiteCourbe);
    // Each call narrows limiteCourbe itself, so it must be set afresh before every DrawG. The left
    // margin holds the vertical axis labels, which the oscilloscope does not draw.
    QRectF &r = limiteCourbe;
    r.setLeft(r.left() + (isOscillo ? 4 : 48));
    r.setBottom(r.bottom() - 24);
    r.setTop(r.top() + 8);
    const bool pointsXY = modePoint && mondeMax > 1;
    // A point at the end of a range is drawn whole, off the axes: the ranges map onto the plot
    // less the current point's radius and its pen.
    const double marge = modePoint ? taillePoint() + 1.0 : 0.0;
    for (int k = 0; k <= mondeMax; ++k) {
        TmondeArduino &m = *monde[k];
        m.GetMinMax(FNbrePoints, NbrePointsNew, modePoint);
        const bool horizontal = k == 0 || (k == 1 && pointsXY);
        const double debut = horizontal ? r.left() + marge : r.bottom() - marge;
        const double fin = horizontal ? r.right() - marge : r.top() + marge;
        // Vertical worlds map mini to the bottom, so their a is negative.
        m.a = (fin - debut) / (m.maxi - m.mini);
        m.b = debut - m.mini * m.a;
    }
    // The pen grows by one pixel for each 1024 pixels of plot width.
    canvas.setStroke(TStrokeDash::Solid, float(std::max(1.0, r.width() / 1024)), noir);
    canvas.setFill(false, noir);
    canvas.setFontSize(10);
    if (pointsXY) {
        DrawAxis(canvas, 1, true);
        DrawAxis(canvas, 2, false);
    } else {
        DrawAxis(canvas, 0, true);
        if (!isOscillo)
            DrawAxis(canvas, 1, false);
    }
    if (modePoint)
        DrawPoints(canvas);
    else if (FNbrePoints >= 9) {
        // The rolling trace is used only when the oldest point is not already at index 0.
        const bool roule = indexRoll != 0 && indexRoll < FNbrePoints;
        for (int i = 1; i <= mondeMax; ++i) {
            canvas.setStroke(TStrokeDash::Solid, 1, couleurVoie[i]);
            if (avecSinc)
                InterpoleSinc(i);
            if (avecSinc && FNbreSinc > 0)
                DrawPolyline(canvas, 0, i, 0, FNbreSinc, &TmondeArduino::ValeurSinc);
            else if (roule)
                DrawRoll(canvas, i);
            else // oversampling off, or refused: the points as received, never older ones
                DrawPolyline(canvas, 0, i, 0, FNbrePoints, &TmondeArduino::Valeur);
        }
    }
    // The sweep in progress is drawn in light grey over the stored curves, also from 9 points on.
    if (NbrePointsNew >= 9)
        for (int i = 1; i <= mondeMax; ++i) {
            canvas.setStroke(TStrokeDash::Solid, 1, couleurBalayageEnCours);
            DrawPolyline(canvas, 0, i, 0, std::min(NbrePointsNew, NbreMaxPointsArduino), &TmondeArduino::ValeurNew);
        }
}
