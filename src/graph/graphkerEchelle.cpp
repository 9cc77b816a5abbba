// Automatic scaling and layout of a graph: ranges from the curves, room for the axes, the
// curve area and its bands, the pixel maps, orthonormal and common-zero adjustments.
#include "numerics/fmath.h"
#include "numerics/uniteker.h"
#include "graphker.h"
#include "graphkerEchelle.h"
#include "graphkerTrace.h"
#include "numerics/exceptions.h"

#include <algorithm>
#include <cmath>


void TgrapheMes::rangesCourbe(const TCourbe &c)
{
    if (!c.valX || !c.valY)
        return;
    Tmonde &w0 = monde[0];
    Tmonde &wm = monde[c.iMondeC];
    if (!estPolaire()) {
        w0.Trouve(*c.valX, c.DebutC, c.finC);
        wm.Trouve(*c.valY, c.DebutC, c.finC);
        return;
    }
    const int fin = FinCourbe(c);
    for (int i = std::max(c.DebutC, 0); i <= fin; ++i) {
        double teta = (*c.valX)[std::size_t(i)];
        AngleVersRadian(teta);
        const double r = (*c.valY)[std::size_t(i)];
        w0.affecteMinMax(r * std::cos(teta));
        wm.affecteMinMax(r * std::sin(teta));
    }
}

// Velocity (v = 1) or acceleration (v = 2) columns of a curve into vector world v.
static void vecteursCourbe(TCourbe &c, int v, bool polaire, TmondeVecteur &mv)
{
    TcolonnesDerivees cols;
    if (!ChercheColonnesDerivees(c, v == 1, cols) || !cols.x || !cols.y)
        throw EMesuriel(QString());
    c.varDer[v] = cols.varDer;
    if (v == 1) {
        c.valXder = cols.x;
        c.valYder = cols.y;
    } else {
        c.valXder2 = cols.x;
        c.valYder2 = cols.y;
    }
    int n = int(std::min(cols.x->size(), cols.y->size()));
    if (!polaire) {
        mv.Trouve(cols.x.get(), cols.y.get(), n);
    } else {
        // Components in the polar frame: r·θ' and r' for velocities; r·θ" + 2r'θ' and
        // r" − r·θ'² for accelerations; angles in radians whatever the document's unit.
        double k = 1;
        AngleVersRadian(k);
        const TVecteur &r = *c.valY;
        const TVecteur &tp = *c.valXder, &rp = *c.valYder;
        n = int(std::min({std::size_t(n), r.size(), tp.size(), rp.size()}));
        const auto taille = static_cast<std::size_t>(n);
        TVecteur x(taille), y(taille);
        for (std::size_t i = 0; i < std::size_t(n); ++i) {
            const double w = k * tp[i];
            if (v == 1) {
                x[i] = w * r[i];
                y[i] = rp[i];
            } else {
                x[i] = r[i] * k * (*cols.x)[i] + 2 * rp[i] * w;
                y[i] = (*cols.y)[i] - r[i] * w * w;
            }
        }
        mv.Trouve(&x, &y, n);
    }
    mv.MondeOrd = c.iMondeC;
}

void TgrapheMes::chercheVecteurs()
{
    mondeVecteur[1].Reset();
    mondeVecteur[2].Reset();
    for (const auto &c : courbes)
        for (int v = 1; v <= 2; ++v) {
            const Ttrace t = v == 1 ? trVitesse : trAcceleration;
            if (!c->trace.contient(t))
                continue;
            try {
                vecteursCourbe(*c, v, estPolaire(), mondeVecteur[v]);
            } catch (const std::exception &) {
                c->trace.exclut(t); // for good: its vectors are not drawn
            }
        }
}

// Whether the range holds zero, or comes within 1/100 of it (the range then reaches it).
// Signs rather than a product, which underflows to 0 on a tiny range far from zero.
bool TgrapheMes::testZero(Tmonde &m) const
{
    if ((m.mini <= 0 && m.maxi >= 0) || (m.mini >= 0 && m.maxi <= 0))
        return true;
    if (m.mini > 0 && m.maxi > 0 && m.mini < m.maxi / 100) {
        m.mini = 0;
        return true;
    }
    if (m.mini < 0 && m.maxi < 0 && std::fabs(m.maxi) < std::fabs(m.mini) / 100) {
        m.maxi = 0;
        return true;
    }
    return false;
}

void TgrapheMes::graduationsZero()
{
    const bool z = OptionGraphe.contient(OgZeroGradue) && !OptionGraphe.contient(OgAnalyseurLogique) && !estPolaire();
    GraduationZeroY = z && monde[1].Graduation == gLin && testZero(monde[1]);
    if (GraduationZeroY && !OptionGraphe.contient(OgMemeZero))
        for (int m = 2; m <= mondeMax; ++m)
            if (monde[m].defini)
                GraduationZeroY = false;
    GraduationZeroX = z && monde[0].Graduation == gLin && testZero(monde[0]);
}

// A small positive minimum (below 1/100 of the range) snaps to 0; a negative one never does,
// it would hide its points.
static void rameneAZero(Tmonde &w)
{
    if (w.mini > 0 && w.mini < DemiEtendue(w.mini, w.maxi) / 50)
        w.mini = 0;
}

void TgrapheMes::echelleX()
{
    Tmonde &w = monde[0];
    rameneAZero(w);
    if (w.maxi - w.mini < 1e-9)
        w.elargitLin(1e-6);
    if (w.Axe) {
        const TnombreFormat f = w.Axe->FormatU;
        if (f == fDateTime || f == fDate || f == fTime)
            w.zeroInclus = false;
    }
    w.etaleSur(LimiteCourbe.left(), LimiteCourbe.right());
    w.miniOrtho = w.mini;
    w.maxiOrtho = w.maxi;
    w.setDelta(grandAxeX);
}

void TgrapheMes::echelleY(TindiceMonde m)
{
    Tmonde &w = monde[m];
    switch (w.Graduation) {
    case gLin:
        if (w.maxi - w.mini < 1e-30)
            w.elargitLin(1);
        rameneAZero(w);
        break;
    case gLog:
        if (w.maxi - w.mini < 0.1)
            w.maxi = w.mini + 1;
        break;
    case gdB:
        if (w.maxi - w.mini < 1)
            w.maxi = w.mini + 20;
        break;
    }
    w.etaleSur(w.courbeBottom, w.courbeTop); // a negative: values grow upwards
    w.miniOrtho = w.mini;
    w.maxiOrtho = w.maxi;
    if (estPolaire() || OptionGraphe.contient(OgOrthonorme))
        orthonorme(m);
    w.setDelta(grandAxeY);
}

void TgrapheMes::orthonorme(TindiceMonde m)
{
    Tmonde &w0 = monde[0];
    Tmonde &wm = monde[m];
    if (!estPolaire() && w0.Axe && wm.Axe && !w0.Axe->nomUnite().isEmpty() && !wm.Axe->nomUnite().isEmpty())
        verifierOrtho = verifierOrtho || w0.Axe->nomUnite() != wm.Axe->nomUnite() || w0.Graduation != gLin ||
                        wm.Graduation != gLin;
    const double rho = std::fabs(w0.a / wm.a);
    verifierOrtho = verifierOrtho || rho > 100 || rho < 0.01;
    // The world that changes scale keeps the pixel of its centre.
    if (rho > 1.002) {
        const double c0 = w0.mini / 2 + w0.maxi / 2;
        w0.fixeEchelle(-wm.a, c0, w0.pixel(c0));
        w0.miniOrtho = w0.valeur(LimiteCourbe.left());
        w0.maxiOrtho = w0.valeur(LimiteCourbe.right());
        w0.Orthonorme = true;
        w0.setDelta(grandAxeX);
    } else if (rho < 0.998) {
        const double cm = wm.mini / 2 + wm.maxi / 2;
        wm.fixeEchelle(-w0.a, cm, wm.pixel(cm));
        wm.maxiOrtho = wm.valeur(wm.courbeTop);
        wm.miniOrtho = wm.valeur(wm.courbeBottom);
        wm.Orthonorme = true;
    }
}

void TgrapheMes::echellesVecteurs()
{
    const Tmonde &w0 = monde[0];
    for (int v = 1; v <= 2; ++v) {
        TmondeVecteur &mv = mondeVecteur[v];
        if (!mv.defini)
            continue;
        const Tmonde &wn = monde[mv.MondeOrd];
        if (-monde[1].a > w0.a) {
            mv.ax = mv.Dimension * ReglagesGraphe.EchelleVecteur / mv.maxi;
            mv.ay = mv.ax * wn.a / w0.a;
        } else {
            mv.ay = -mv.Dimension * ReglagesGraphe.EchelleVecteur / mv.maxi;
            mv.ax = mv.ay * w0.a / wn.a;
        }
    }
}

void TgrapheMes::memeZero()
{
    std::vector<Tmonde *> lin;
    double s = 0;
    for (int m = 1; m <= mondeMax; ++m) {
        Tmonde &w = monde[m];
        if (!w.defini || w.Graduation != gLin)
            continue;
        lin.push_back(&w);
        s += std::clamp(std::nearbyint(w.pixel(0)), double(w.courbeTop), double(w.courbeBottom));
    }
    if (lin.size() < 2)
        return;
    const double mid = (monde[1].courbeTop + monde[1].courbeBottom) / 2.0;
    double cible = s / double(lin.size());
    for (Tmonde *w : lin)
        if (std::fabs(w->pixel(0) - mid) < std::fabs(cible - mid))
            cible = std::nearbyint(w->pixel(0));
    for (Tmonde *w : lin) {
        w->fixeEchelle(w->a, 0, cible); // the maps now meet at zero
        if (w->pixel(w->mini) > w->courbeBottom)
            w->a = (w->courbeBottom - cible) / w->mini;
        if (w->courbeTop > w->pixel(w->maxi))
            w->a = (w->courbeTop - cible) / w->maxi;
        w->mini = w->valeur(w->courbeBottom);
        w->maxi = w->valeur(w->courbeTop);
    }
}

// Where zero lies along the range, from mini (0) to maxi (1); by halves, which cannot overflow.
static double fractionZero(const Tmonde &w)
{
    return w.mini / 2 / -DemiEtendue(w.mini, w.maxi);
}

TgrapheMes::Tplace TgrapheMes::disposeZoneCourbe(int k, Tplace besoin)
{
    const bool polaire = estPolaire();
    const bool empile = OptionGraphe.contient(OgAnalyseurLogique);
    // Room for the ordinates' labels, left and right, and which axes this size can show.
    Tplace place{(monde[1].NbreChiffres + 1) * LargCarac + HautCarac,
                 (monde[2].NbreChiffres + 1) * LargCarac + HautCarac};
    place.gauche = std::max(place.gauche, besoin.gauche);
    place.droite = std::max(place.droite, besoin.droite);
    const double W = LimiteFenetre.width(), H = LimiteFenetre.height();
    grapheOK = H > 20.0 * k + 20;
    avecAxeY = H / 5 > 5.0 * HautCarac * k / 4;
    avecAxeX = W > 20.0 * LargCarac;
    grandAxeY = H / 5 > 10.0 * HautCarac * k / 4;
    grandAxeX = W > 40.0 * LargCarac;
    // The curve area within the margins; a stacked graph uses its top too.
    LimiteCourbe = LimiteFenetre;
    LimiteCourbe.setLeft(LimiteCourbe.left() + Marge);
    LimiteCourbe.setBottom(LimiteCourbe.bottom() - Marge);
    LimiteCourbe.setRight(LimiteCourbe.right() - Marge);
    if (!empile)
        LimiteCourbe.setTop(LimiteCourbe.top() + Marge);
    // Whether zero is graduated, then room for the labels beside the axes: labels along a
    // zero line need it only when zero lies too near the edge.
    graduationsZero();
    if (avecAxeY) {
        const Tmonde &w0 = monde[0];
        const double zeroX = std::nearbyint(LimiteCourbe.width() * fractionZero(w0));
        if ((monde[1].defini && !polaire && !GraduationZeroX) || (GraduationZeroX && zeroX < place.gauche))
            LimiteCourbe.setLeft(LimiteCourbe.left() + place.gauche + LargeurEchelleSonagramme(*this));
        if (monde[2].defini && !empile)
            LimiteCourbe.setRight(LimiteCourbe.right() - place.droite);
    }
    {
        const Tmonde &w1 = monde[1];
        const double zeroY = std::nearbyint(LimiteCourbe.height() * fractionZero(w1));
        if ((avecAxeX && !polaire && !GraduationZeroY) || (GraduationZeroY && zeroY < 2 * HautCarac))
            LimiteCourbe.setBottom(LimiteCourbe.bottom() - 2 * HautCarac);
    }
    // Each Y world spans the curve area, or a band of its own when stacked; the vectors are
    // scaled on the area's size.
    for (int m = 1; m <= mondeMax; ++m) {
        monde[m].courbeTop = float(LimiteCourbe.top());
        monde[m].courbeBottom = float(LimiteCourbe.bottom());
    }
    for (int v = 1; v <= 2; ++v)
        mondeVecteur[v].Dimension = float(LimiteCourbe.width() + LimiteCourbe.height());
    if (empile) {
        double ecart;
        if (superposePage) {
            ecart = Marge;
            LimiteCourbe.setTop(LimiteCourbe.top() + HautCarac + Marge);
        } else {
            ecart = HautCarac + Marge;
        }
        const double bande = LimiteCourbe.height() / k - ecart;
        int j = 0;
        for (int m = 1; m <= mondeMax; ++m)
            if (monde[m].defini) {
                monde[m].courbeTop = float(LimiteCourbe.top() + j * bande + (j + 1) * ecart);
                monde[m].courbeBottom = float(monde[m].courbeTop + bande);
                ++j;
            }
    }
    // Pixel maps and tick steps; an orthonormal frame changes a range, so whether zero is
    // graduated is decided again.
    grapheOK = grapheOK && monde[0].defini;
    if (!grapheOK)
        return place;
    echelleX();
    for (int m = 1; m <= mondeMax; ++m)
        if (monde[m].defini)
            echelleY(m);
    if (OptionGraphe.contient(OgOrthonorme))
        graduationsZero();
    return place;
}

void TgrapheMes::LieAxes()
{
    if (!courbes.empty())
        monde[0].Axe = courbes.front()->varX;
    for (const auto &c : courbes)
        if (!monde[c->iMondeC].Axe)
            monde[c->iMondeC].Axe = c->varY;
}

void TgrapheMes::ChercheMonde()
{
    const bool polaire = estPolaire();
    const bool empile = OptionGraphe.contient(OgAnalyseurLogique);
    // The ticks' step and the labels' power of ten read the axes' units and formats.
    LieAxes();
    grapheOK = true;
    for (int m = 0; m <= mondeMax; ++m)
        monde[m].autoTick = AutoTick;

    // Ranges from the curves, unless a zoom or a user range holds world 0.
    // A logarithmic or decibel world that turns linear on a curve's values already holds
    // the earlier curves' range as logarithms: the scan starts again, the world linear.
    const bool desCourbes = margeDecibel && !monde[0].defini && !useDefaut;
    for (int passe = 0; passe < 2 && !monde[0].defini; ++passe) {
        Tgraduation avant[mondeMax + 1];
        for (int m = 0; m <= mondeMax; ++m)
            avant[m] = monde[m].Graduation;
        if (!useDefautX)
            monde[0].reset(polaire);
        if (!useDefaut)
            for (int m = 1; m <= mondeMax; ++m)
                monde[m].reset(polaire);
        for (const auto &c : courbes) {
            const bool mesure = c->IndexModele == 0 || c->CourbeExp ||
                                (c->IndexModele > 0 && OptionModele.contient(OmEchelle));
            if (!mesure)
                continue;
            if (!useDefaut) {
                if (useDefautX) {
                    if (c->valY)
                        monde[c->iMondeC].Trouve(*c->valY, c->DebutC, c->finC);
                } else {
                    rangesCourbe(*c);
                }
            }
            monde[c->iMondeC].defini = true;
            monde[0].defini = true;
        }
        bool devenuLineaire = false;
        for (int m = 0; m <= mondeMax; ++m)
            devenuLineaire = devenuLineaire || monde[m].Graduation != avant[m];
        if (!devenuLineaire)
            break;
        for (int m = 0; m <= mondeMax; ++m)
            monde[m].defini = false;
    }
    if (desCourbes)
        for (int m = 1; m <= mondeMax; ++m)
            monde[m].MargeDecibel();
    // The vectors' ranges; a world's range widened where it is empty or too narrow.
    chercheVecteurs();
    for (int m = 0; m <= mondeMax; ++m)
        monde[m].setDefaut();
    // Stacked worlds: k bands, one range for all when they share their scale.
    int k = 1;
    if (empile) {
        mondeDebut = 1;
        double mn = monde[1].mini, mx = monde[1].maxi;
        for (int m = 2; m <= mondeMax; ++m)
            if (monde[m].defini) {
                ++k;
                mn = std::min(mn, monde[m].mini);
                mx = std::max(mx, monde[m].maxi);
            }
        if (OptionGraphe.contient(OgMemeEchelle))
            for (int m = 1; m <= mondeMax; ++m)
                if (monde[m].defini) {
                    monde[m].mini = mn;
                    monde[m].maxi = mx;
                }
    }
    Tplace place = disposeZoneCourbe(k, {placeGaucheMinimale, 0});
    if (!grapheOK)
        return;
    // Labels wider than their digits foresaw (powers of ten on a logarithmic axis, a count of
    // digits not known before this painting): the layout again, with room for the widest.
    Tplace besoin = placeEtiquettesY();
    besoin.gauche = std::max(besoin.gauche, placeGaucheMinimale);
    if (besoin.gauche > place.gauche || besoin.droite > place.droite) {
        place = disposeZoneCourbe(k, besoin);
        if (!grapheOK)
            return;
    }
    PlaceGauche = place.gauche;
    if (std::isfinite(gaucheImposee) && std::isfinite(droiteImposee) && gaucheImposee < droiteImposee) {
        LimiteCourbe.setLeft(gaucheImposee);
        LimiteCourbe.setRight(droiteImposee);
        echelleX();
    }
    echellesVecteurs();
    if (OptionGraphe.contient(OgMemeZero) && !empile)
        memeZero();
}
