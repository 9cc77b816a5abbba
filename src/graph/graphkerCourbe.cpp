// Curves of a graph and their statistics.
#include "graphkerCourbe.h"

#include <algorithm>
#include <cmath>

// Colour, pen style and marker come from entry 1 of the page tables, whatever the curve's page;
// setStyle changes them afterwards.
TCourbe::TCourbe(TVecteurPartage AX, TVecteurPartage AY, int D, int F, Tgrandeur *VX, Tgrandeur *VY)
    : valX(std::move(AX)), valY(std::move(AY)), DebutC(D), finC(F), varX(VX), varY(VY), Couleur(ReglagesGraphe.CouleurPages[1]),
      StyleT(ReglagesGraphe.StylePages[1]), Motif(ReglagesGraphe.MotifPages[1])
{
}

int FinCourbe(const TCourbe &c)
{
    // Without both columns the result is DebutC - 1, so a loop from DebutC to the end runs no
    // times; otherwise finC 99 with 50 values of X gives 49.
    if (!c.valX || !c.valY)
        return c.DebutC - 1;
    return std::min({c.finC, int(c.valX->size()) - 1, int(c.valY->size()) - 1});
}

void TCourbe::setStyle(TAlphaColor Acouleur, TStrokeDash Astyle, Tmotif Amotif)
{
    Couleur = Acouleur;
    StyleT = Astyle;
    Motif = Amotif;
}

// Minimum, maximum, mid-range and, over 15 points, the period (from three crossings of
// the mid-range), the RMS value and the mean over that period.
void TCourbe::calcul()
{
    // Every early return leaves all five statistics NaN.
    valeurEff = valeurMoy = valeurMin = valeurMax = periode = NAN;
    if (!valY || !valX)
        return;
    const int fin = FinCourbe(*this);
    if (DebutC < 0 || DebutC > fin)
        return; // an empty curve has no statistics
    const TVecteur &Y = *valY, &X = *valX;
    auto y = [&Y](int k) { return Y[std::size_t(k)]; };
    auto x = [&X](int k) { return X[std::size_t(k)]; };
    int i = DebutC;
    while (i < fin && std::isnan(y(i)))
        ++i;
    const int N = fin - i + 1;
    valeurMax = valeurMin = y(i);
    for (int j = i + 1; j <= fin; ++j) {
        const double v = y(j);
        if (v > valeurMax)
            valeurMax = v;
        else if (v < valeurMin)
            valeurMin = v;
    }
    valeurMoy = (valeurMax + valeurMin) / 2;
    if (N < 16)
        return;
    const double moy = valeurMoy;
    // A point exactly on the mid-range counts as below it, so every point has a side.
    auto signe = [&](int k) {
        const double s = y(k) - moy;
        return s == 0 ? -1.0 : s;
    };
    int d = i;
    double s = signe(i);
    const int limite = DebutC + (fin - i) / 2;
    // d is the first point after the first mid-range crossing, sought over about the first half; f
    // then skips 8 points, finds the second crossing, skips 7 more and stops after the third, so
    // d..f spans one period.
    while (d < limite && (y(d) - moy) * s >= 0)
        ++d;
    s = signe(d);
    int f = d + 8;
    while (f < fin - 8 && (y(f) - moy) * s >= 0)
        ++f;
    f += 7;
    while (f <= fin && (y(f) - moy) * s <= 0)
        ++f;
    if (f < fin)
        periode = x(f) - x(d);
    if (f <= fin) {
        int k = d > i ? d - 1 : d + 1;
        // Linear interpolation of the crossing: with x(k)=1, y(k)=-1, x(d)=2, y(d)=3 and mid-range
        // 0, t1 = 2 - 1·3/4 = 1.25; a NaN t1 or t2 keeps the sampled period.
        const double t1 = x(d) - (x(d) - x(k)) * (y(d) - moy) / (y(d) - y(k));
        k = f - 1;
        const double t2 = x(f) - (x(f) - x(k)) * (y(f) - moy) / (y(f) - y(k));
        if (!std::isnan(t1) && !std::isnan(t2))
            periode = t2 - t1;
    }
    if (f < fin) {
        double somme = 0, somme2 = 0;
        for (int j = d; j <= f; ++j) {
            somme += y(j);
            somme2 += y(j) * y(j);
        }
        const int n = f - d + 1;
        valeurEff = std::sqrt(somme2 / n);
        valeurMoy = somme / n;
    }
}
