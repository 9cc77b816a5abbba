// Painting of a whole graph: measures, scaling, axes, every curve, the Y titles and the
// overlay layer; or the no-data message.
#include "graphker.h"
#include "graphkerFormes.h"
#include "graphkerTrace.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TAlphaColor Blanc = 0xFFFFFFFF;

// The canvas is the painter of one paint event: never kept past the painting.
struct TfinPeinture
{
    TgrapheMes &g;
    ~TfinPeinture() { g.canvas = nullptr; }
};

} // namespace

void TgrapheMes::Draw(Tcanvas &surface, QSizeF taille)
{
    // A box narrower than 50 pixels is left untouched.
    LimiteFenetre = QRectF(0, 0, taille.width(), taille.height());
    if (!(taille.width() >= 50))
        return;
    canvas = &surface;
    TfinPeinture fin{*this};
    const double W = taille.width(), H = taille.height();
    // Sizes, and the limits beyond which points are not mapped.
    dimPoint = float(H * ReglagesGraphe.TaillePoint / 480);
    if (dimPoint == 0)
        dimPoint = 1;
    BorneFenetre = QRectF(QPointF(-W / 16, -H), QPointF(W + W / 16, 2 * H));
    penWidth = std::max(1.0f, float(W * ReglagesGraphe.WidthEcran / 1024));
    monde[0].minInt = float(BorneFenetre.left());
    monde[0].maxInt = float(BorneFenetre.right());
    for (int m = 1; m <= mondeMax; ++m) {
        monde[m].minInt = float(BorneFenetre.top());
        monde[m].maxInt = float(BorneFenetre.bottom());
    }
    // Origin cross over the box; white background.
    if (ReticuleOrigine) {
        ReticuleOrigine->Position = QPointF(0, 0);
        ReticuleOrigine->Width = float(W);
        ReticuleOrigine->Height = float(H);
    }
    CreateSolidBrush(Blanc);
    CreatePen(TStrokeDash::Solid, 1, Blanc);
    MyFillRectXY(0, 0, float(W), float(H));
    canvas->setFill(false, Blanc);
    // Font and decimation from the panel's size.
    setFontSize(float(TailleFenetreGraphe.y() / 32));
    NbrePointsTrace = ArrondiEntier(2 * TailleFenetreGraphe.x()).value_or(0);
    if (NbrePointsTrace <= 4095)
        NbrePointsTrace = 4096;
    if (ReticuleOrigine && ReticuleOrigine->Visible)
        ReticuleOrigine->BringToFront();
    // Nothing to draw without curves or a current page.
    grapheOK = grapheOK && !courbes.empty() && pageCourante > 0;
    // Text measures.
    CreatePen(TStrokeDash::Dot, penWidth, Noir);
    LargCarac = canvas->textWidth(QStringLiteral("A"));
    HautCarac = canvas->textHeight(QStringLiteral("A"));
    Marge = HautCarac / 5;
    margeCaracY = -HautCarac - Marge;
    empilePage = OptionGraphe.contient(OgAnalyseurLogique) && superposePage;
    // Orthonormal scaling only between axes of one unit.
    if (!estPolaire() && OptionGraphe.contient(OgOrthonorme) && monde[0].Axe && monde[1].Axe &&
        monde[0].Axe->nomUnite() != monde[1].Axe->nomUnite())
        OptionGraphe.exclut(OgOrthonorme);
    // The worlds scaled, then the equivalence points of the current page placed on them.
    if (grapheOK)
        ChercheMonde();
    if (grapheOK)
        if (auto *liste = EquivalencesPage(pageCourante))
            for (const auto &e : *liste)
                e->Paint();
    if (!grapheOK) {
        SetTextAlign(TTextAlign::Center, TTextAlign::Center);
        MyDrawText(LimiteFenetre.center(), raisonSansDonnees.isEmpty() ? constmes::PasDeDonnees : raisonSansDonnees);
        SetTextAlign(TTextAlign::Leading, TTextAlign::Leading);
        PeintCalque();
        return;
    }
    // One abscissa title when every curve has the same abscissa quantity; the axes, the
    // curves, the drawings and the ordinate titles.
    UnAxeX = true;
    const Tgrandeur *premierX = nullptr;
    for (const auto &c : courbes) {
        if (!c->varX)
            continue;
        if (!premierX)
            premierX = c->varX.get();
        else if (c->varX->nom != premierX->nom)
            UnAxeX = false;
    }
    TitreY.clear();
    for (int m = 0; m <= mondeMax; ++m)
        monde[m].TitreAxe.clear();
    DrawAxis(true);
    indexHisto = 0;
    for (int i = 0; i < int(courbes.size()); ++i)
        TraceCourbe(i);
    for (const auto &t : DessinTexts)
        t->Maj();
    for (const auto &l : DessinLines)
        l->Maj();
    if (GraduationZeroX || GraduationZeroY)
        DrawAxis(false); // axes through zero lie over the curves
    EmpileTitresY();
    peintTitresY();
    if (CurseurOsc)
        CurseurOsc->Maj();
    SetTextAlign(TTextAlign::Leading, TTextAlign::Leading);
    PeintCalque();
}

void TgrapheMes::EmpileTitresY()
{
    const float espace = canvas ? canvas->textWidth(QStringLiteral("  ")) : 2 * LargCarac;
    const double espaces = espace * double(TitreY.size());
    double textes = 0;
    for (const TtitreY &t : TitreY)
        textes += t.Width;
    // Centred on the window's height, never below the abscissa axis, where the X labels are:
    // titles longer than the height above the axis are written smaller to fit there.
    const double bas =
        LimiteCourbe.height() > 0 ? std::min(LimiteFenetre.bottom(), LimiteCourbe.bottom()) : LimiteFenetre.bottom();
    const double place = bas - LimiteFenetre.top() - espaces;
    if (textes > place && place > 0) {
        const double f = place / textes;
        for (TtitreY &t : TitreY) {
            t.taille = float(t.taille * f);
            t.Width = float(t.Width * f);
        }
        textes = place;
    }
    const double L = textes + espaces;
    double y = std::min(LimiteFenetre.bottom() - std::max(0.0, (LimiteFenetre.height() - L) / 2), bas);
    for (TtitreY &t : TitreY) {
        t.Position.setY(y); // turned texts extend upwards
        y -= t.Width + espace;
    }
}

void TgrapheMes::peintTitresY()
{
    for (const TtitreY &t : TitreY) {
        canvas->setFontSize(t.taille);
        canvas->drawTextVertical(t.Position, t.texte, t.couleur);
    }
    canvas->setFontSize(fontSize);
}

void DebutDecoupe(TgrapheMes &g, bool elargie)
{
    const QRectF &R = g.LimiteCourbe;
    if (g.canvas == nullptr || !(R.width() > 0 && R.height() > 0))
        return;
    const double d = elargie ? double(g.dimPoint) + double(g.penWidth) : 0;
    g.canvas->setDecoupe(R.adjusted(-d, -d, d, d));
}

void DebutDecoupeLigne(TgrapheMes &g, const TCourbe &c)
{
    const QRectF &R = g.LimiteCourbe;
    if (g.canvas == nullptr || !(R.width() > 0 && R.height() > 0))
        return;
    const double d = g.penWidth;
    const double off = g.OptionGraphe.contient(OgAnalyseurLogique) ? 0 : std::abs(double(c.decalage));
    g.canvas->setDecoupe(R.adjusted(-d, -d - g.Marge - off, d + off, d + g.Marge));
}

void FinDecoupe(TgrapheMes &g)
{
    if (g.canvas != nullptr)
        g.canvas->finDecoupe();
}

void TgrapheMes::TraceCourbe(int index)
{
    if (index < 0 || index >= int(courbes.size()))
        return;
    TCourbe &c = *courbes[std::size_t(index)];
    // A world without an axis quantity takes the curve's; a curve without rows draws nothing.
    if (!monde[0].Axe)
        monde[0].Axe = c.varX;
    if (!monde[c.iMondeC].Axe)
        monde[c.iMondeC].Axe = c.varY;
    if (c.finC < c.DebutC || !c.valX || !c.valY)
        return;
    // Superposed pages told apart by colour take their page's.
    const bool parPage = superposePage && c.Page != 0;
    const TAlphaColor couleur = parPage && ReglagesGraphe.ReperePage == SPcouleur ? GetCouleurPage(c.Page) : c.Couleur;
    // A sonagram is all the curve draws.
    if (c.trace.contient(trSonagramme)) {
        TraceSonagramme(*this, c);
        if (ReglagesGraphe.FaussesCouleurs)
            EchelleSonagramme(*this);
        return;
    }
    // Markers of long pages become a line, for good.
    const Tpage *page = c.Page >= 1 && c.Page <= NbrePages ? pages[std::size_t(c.Page)] : nullptr;
    if (page && page->nmes() > 4096 && c.trace.contient(trPoint) && c.Motif != mSpectre) {
        c.trace.inclut(trLigne);
        c.trace.exclut(trPoint);
    }
    // Markers, bars and arrows stay inside the plot area, as the lines stay in their
    // band: after a zoom, the points beyond it do not spill over the axes and their labels
    // (arrows within the area itself, markers and bars within a marker of it).
    struct Tdecoupe
    {
        TgrapheMes &g;
        explicit Tdecoupe(TgrapheMes &graphe) : g(graphe) { DebutDecoupe(g); }
        ~Tdecoupe() { FinDecoupe(g); }
    };
    if (c.trace.contient(trPoint)) {
        CreatePen(TStrokeDash::Solid, 1, couleur);
        Tdecoupe decoupe(*this);
        TraceMarques(*this, c, couleur);
    }
    // The line's pen: superposed pages told apart by style take their page's.
    const TStrokeDash style = parPage && ReglagesGraphe.ReperePage == SPstyle ? ReglagesGraphe.StylePages[IndexPage(c.Page)] : c.StyleT;
    CreatePen(style, penWidth, couleur);
    // The line; a spline or sinc line draws the smoothed data, and the page's columns come
    // back when the curve is done (Tremet).
    bool lisse = false;
    struct Tremet
    {
        TCourbe &c;
        bool &lisse;
        ~Tremet()
        {
            if (lisse)
                RemetColonnesPage(c);
        }
    } remet{c, lisse};
    if (c.trace.contient(trLigne)) {
        DebutDecoupeLigne(*this, c);
        const bool temps = EstGrandeurTri(c.varX.get());
        if (c.optionLigne == LiSpline || (c.optionLigne == LiSinc && temps))
            lisse = LisseCourbe(*this, c);
        if (c.decalage != 0)
            LigneDecalee(*this, c);
        else if (!temps || estPolaire())
            LigneGenerale(*this, c);
        else
            LigneTemps(*this, c);
    }
    // Bars, residuals and vectors, clipped like the markers.
    Tdecoupe decoupe(*this);
    if (c.trace.contient(trStat))
        TraceHistogramme(*this, c, couleur);
    if (c.trace.contient(trResidus))
        TraceResidus(*this, c);
    if (c.trace.contient(trVitesse) || c.trace.contient(trAcceleration))
        DebutDecoupe(*this, false);
    for (int genre = 1; genre <= 2; ++genre) {
        const Ttrace t = genre == 1 ? trVitesse : trAcceleration;
        if (!c.trace.contient(t))
            continue;
        try {
            TraceVecteurs(*this, c, genre, couleur);
        } catch (const std::exception &) {
            c.trace.exclut(t); // not drawn again
        }
    }
    // The axis titles, unclipped.
    FinDecoupe(*this);
    if (!estPolaire() && c.varY) {
        if (avecAxeY || (empilePage && c.iMondeC == mondeDebut))
            TraceTitreAxeY(c.varY.get(), c.iMondeC, index);
        if (avecAxeX)
            TraceTitreAxeX(c.varX.get(), index);
    }
}
