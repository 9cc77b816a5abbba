// The spectrogram of a sound: one cell per column of the spectrogram computation and per
// frequency bin, in false colours or in grey, and its colour scale along the left side.
#include "graphkerTrace.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/entiers.h"
#include "numerics/fft.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LignesSonagramme = 512; // bins kept by the spectrogram computation

} // namespace

TAlphaColor CouleurSonagramme(double v)
{
    if (ReglagesGraphe.DecadedB > 0) {
        v = std::log10(v) / ReglagesGraphe.DecadedB + 1;
        if (!(v >= 0)) // below the scale, or no logarithm
            v = 0;
    }
    if (ReglagesGraphe.FaussesCouleurs)
        return FausseCouleur(v);
    const TAlphaColor gris = 255 - OctetCouleur(v);
    return 0xFF000000u | gris << 16 | gris << 8 | gris;
}

void TraceSonagramme(TgrapheMes &g, TCourbe &c)
{
    const Tfourier &F = Fourier();
    if (!F.Sonagramme || !c.valX || !c.valY)
        return;
    const TVecteur &T = *c.valX, &Fr = *c.valY;
    if (T.size() < 2 || Fr.size() < 2 || F.PasSon <= 0)
        return;
    const double h = Fr[1] / 2; // half the frequency step
    // Bins up to the first zero frequency, within the page's transform and the rows computed.
    int limite = std::min(int(Fr.size()), LignesSonagramme);
    if (pageCourante >= 1 && pageCourante <= NbrePages && pages[std::size_t(pageCourante)]) {
        const int demi = pages[std::size_t(pageCourante)]->NbreFFT / 2;
        if (demi > 0)
            limite = std::min(limite, demi);
    }
    int n = 1;
    while (n < limite && Fr[std::size_t(n)] != 0)
        ++n;
    // The cells' rows are the same in every column.
    std::vector<float> y(std::size_t(std::max(n, 1)));
    y[0] = g.WindowY(h, 1);
    for (int k = 1; k < n; ++k)
        y[std::size_t(k)] = g.WindowY(Fr[std::size_t(k)] + h, 1);
    g.CreatePen(TStrokeDash::Solid, 1, 0xFF000000);
    double L = (g.WindowX(T[0]) + g.WindowX(T[1])) / 2;
    double x0 = g.WindowX(T[0]);
    const int colonnes = std::min(F.NbreColSon, int(F.Sonagramme->size()));
    // The cells in drawing order, handed over in one batch; the buffers (megabytes) are
    // kept from one painting to the next.
    static thread_local std::vector<QRectF> cellules;
    static thread_local std::vector<TAlphaColor> couleurs;
    cellules.clear();
    couleurs.clear();
    for (int j = 1; j < colonnes; ++j) {
        const auto suivant = std::size_t(j + 1) * std::size_t(F.PasSon);
        if (suivant >= T.size())
            break; // the sound ends before this column
        const double xj = g.WindowX(T[suivant]);
        const double R = (x0 + xj) / 2;
        const auto &colonne = (*F.Sonagramme)[std::size_t(j)];
        for (int k = 1; k < n; ++k) {
            couleurs.push_back(CouleurSonagramme(colonne[std::size_t(k)]));
            cellules.push_back(QRectF(QPointF(L, y[std::size_t(k)]), QPointF(R + 1, y[std::size_t(k - 1)])).normalized());
        }
        x0 = xj;
        L = R;
    }
    g.canvas->fillRects(cellules, couleurs);
    g.canvas->setFill(false, 0xFFFFFFFF);
}

double LargeurEchelleSonagramme(const TgrapheMes &g)
{
    if (!ReglagesGraphe.FaussesCouleurs)
        return 0;
    for (const auto &c : g.courbes)
        if (c->trace.contient(trSonagramme))
            return g.LargCarac + g.Marge;
    return 0;
}

void EchelleSonagramme(TgrapheMes &g)
{
    const Tmonde &w = g.monde[1];
    const double H = std::fabs(w.courbeBottom - w.courbeTop);
    // Steps of at least one pixel, however short the band.
    const int d = std::max(1, ArrondiEntier(H / 256).value_or(1));
    const double s = H / d;
    const int n = ArrondiEntier(s).value_or(0);
    if (!(s > 0))
        return;
    const double gauche = g.LimiteFenetre.left();
    for (int i = 0; i <= n; ++i) {
        const double yi = w.courbeBottom - double(i) * d;
        g.CreatePen(TStrokeDash::Solid, float(d), FausseCouleur(i / s));
        g.SegmentXY(float(gauche), float(yi), float(gauche + g.LargCarac), float(yi));
    }
}
