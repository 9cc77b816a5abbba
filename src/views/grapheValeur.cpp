/*
 * Draws the values graph: the chosen quantities of the current page, or of every active page when
 * pages are superposed, against their abscissa, with a zoom tool and tool-bar buttons. Each paint
 * first drops curves and axes whose quantities or pages are gone. It then rebuilds the curves when
 * the modif flags ask for it, through reconstruit, SetCoordonnee, construitCourbes and
 * ajouteCourbe, and finally fits the worlds and draws. The coordinates 1 to 6 hold names; their
 * codes, axes and curves are derived again at each rebuild. The mouse and button handlers only
 * change the tool or add flags, then ask for a repaint.
 */
#include "views/grapheValeur.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "graph/graphkerPaintBox.h"
#include "graph/graphkerShape.h"
#include "numerics/protege.h"
#include "views/coordphys.h"

#include <QToolButton>

namespace {

// The quantity of a coordinate's name: a user quantity only, whose columns the pages hold.
CodeGrandeur codeNom(const QString &nom)
{
    // An empty name gives unknown without a lookup, and a code that is not a user quantity also
    // gives unknown.
    const CodeGrandeur code = nom.isEmpty() ? grandeurInconnue : IndexNom(nom);
    return EstUtilisateur(code) ? code : grandeurInconnue;
}

bool connu(CodeGrandeur code) { return code != grandeurInconnue; }

// Spline and Shannon lines go through at most this many rows.
constexpr int maxLignesLissees = 1023;

} // namespace

TgrapheValeur::TgrapheValeur(TPaintBox *apaintBox) : TgrapheMes(apaintBox)
{
    curseur = curSelect;
    // The mouse keeps working over the zoom rectangle.
    Selection->SetMoveDown([this](const TsourisGraphe &e) { PaintBoxMouseMove(e); },
                           [this](const TsourisGraphe &e) { PaintBoxMouseDown(e); },
                           [this](const TsourisGraphe &e) { PaintBoxMouseUp(e); });
    OnMouseDown = [this](const TsourisGraphe &e) { PaintBoxMouseDown(e); };
    OnMouseMove = [this](const TsourisGraphe &e) { PaintBoxMouseMove(e); };
    OnMouseUp = [this](const TsourisGraphe &e) { PaintBoxMouseUp(e); };
}

TgrapheValeur::~TgrapheValeur()
{
    // The connections use the buttons as their context, so they would outlive this graph; they are
    // cut here because their lambdas capture this.
    for (const QMetaObject::Connection &l : liens_)
        QObject::disconnect(l);
    if (paintBox != nullptr)
        paintBox->OnPaint = nullptr;
}

void TgrapheValeur::RelieOutils(QToolButton *coordonnees, QToolButton *automatique, QToolButton *zoom,
                                QToolButton *zoomArriere)
{
    const auto relie = [this](QToolButton *b, void (TgrapheValeur::*h)()) {
        // The button is the context object, so the connection ends with the button and not with
        // this graph; hence liens_.
        liens_.push_back(QObject::connect(b, &QToolButton::clicked, b, Commande([this, h] { (this->*h)(); })));
    };
    relie(coordonnees, &TgrapheValeur::CoordonneesBtnClick);
    relie(automatique, &TgrapheValeur::AutoBtnClick);
    relie(zoom, &TgrapheValeur::ZoomBtnClick);
    relie(zoomArriere, &TgrapheValeur::ZoomArrBtnClick);
}

// --- painting

void TgrapheValeur::PaintBoxPaint(Tcanvas &surface, QSizeF taille)
{
    canvas = &surface;
    LimiteFenetre = QRectF(QPointF(0, 0), taille);
    // Under 50 pixels wide, the box is only painted white: nothing is rebuilt, and modif is kept
    // for the next paint.
    if (taille.width() < 50) {
        surface.setFill(true, 0xFFFFFFFF);
        surface.fillRect(LimiteFenetre);
        canvas = nullptr;
        return;
    }
    oublieDisparus();
    // Without two variables and a page there is no graph, and the options go back to the defaults.
    grapheOK = NbreVariab >= 2 && NbrePages >= 1;
    if (!grapheOK) {
        Reset();
        OptionGraphe = ReglagesGraphe.OptionGrapheDefaut;
    }
    if (grapheOK)
        reconstruit();
    // The first quantity's range on the current page, which the model curves span; a scale
    // the user set keeps the one it had.
    const Tpage *page = ::PageCourante();
    // Read after reconstruit, which may have sorted the pages through Tri. With nmes() > 0, the
    // last index nmes() − 1 is that of the last measure.
    if (!useDefaut && page != nullptr && page->nmes() > 0 && page->ValeurVar[0]) {
        const TVecteur &t = *page->ValeurVar[0];
        MiniTemps = t[0];
        MaxiTemps = t[std::size_t(page->nmes() - 1)];
    }
    if (grapheOK)
        ChercheMonde();
    Draw(surface, taille);
    // The frame is drawn after the repere is reset. Its rectangle is one pixel smaller, so the
    // right and bottom lines stay inside the box.
    surface.setRepere(QPointF(), 0);
    surface.setStroke(TStrokeDash::Solid, 1, 0xFF000000);
    surface.drawRect(LimiteFenetre.adjusted(0, 0, -1, -1));
    // The flags are cleared only for a drawn graph, so they still apply to the next paint.
    if (grapheOK)
        modif = {};
    canvas = nullptr;
}

// The refresh does not tell this graph of a closed or new document: curves and axes of
// quantities or pages gone are dropped before anything reads them, and the curves rebuilt.
void TgrapheValeur::oublieDisparus()
{
    for (int m = 0; m <= mondeMax; ++m)
        if (monde[m].Axe.Remplacee()) // freed, or out of the table (a deletion keeps it for undo)
            monde[m].Axe = nullptr;
    // One stale curve clears them all; the rest are rebuilt together, as gmXY asks.
    for (const auto &c : courbes)
        if (c->varX.Remplacee() || c->varY.Remplacee() || c->varX == nullptr || c->varY == nullptr || c->Page < 1
            || c->Page > NbrePages) {
            courbes.clear();
            modif.inclut(gmXY);
            break;
        }
}

void TgrapheValeur::reconstruit()
{
    // No rebuild when only the scale changed and curves exist; an empty curve list always
    // rebuilds.
    if (!modif.contient(gmXY) && !modif.contient(gmValeurs) && !modif.contient(gmModele) &&
        !modif.contient(gmPage) && !courbes.empty())
        return;
    courbes.clear();
    // When the set is exactly {gmValeurs}, only the values changed, so the worlds and their axes
    // are kept. Any other set resets worlds 0 to 3 (their ranges unless useDefaut) and forgets
    // their axes, which SetCoordonnee then sets again.
    if (modif != TsetModifGraphe{gmValeurs}) {
        monde[0].defini = false;
        AutoTick = true;
        for (int m = 0; m <= 3; ++m) {
            if (!useDefaut)
                monde[m].reset(OptionGraphe.contient(OgPolaire));
            monde[m].Axe = nullptr;
        }
    }
    SetCoordonnee();
    // With a user scale, world 0 and the world of each coordinate that has a known abscissa are
    // marked defined, since their ranges were kept above.
    if (useDefaut) {
        monde[0].defini = true;
        for (int i = 1; i <= 6; ++i)
            if (connu(coordonnee[i].codeX) && coordonnee[i].iMondeC >= 1 && coordonnee[i].iMondeC <= mondeMax)
                monde[coordonnee[i].iMondeC].defini = true;
    }
}

void TgrapheValeur::SetCoordonnee()
{
    // Each coordinate's quantities from its names, and the axes they give their worlds.
    NbreOrdonnee = 0;
    // Coordinates are numbered 1 to 6.
    for (int i = 1; i <= 6; ++i) {
        TCoordonnee &c = coordonnee[i];
        c.codeY = codeNom(c.nomY);
        if (connu(c.codeY) && c.iMondeC >= 1 && c.iMondeC <= mondeMax)
            monde[c.iMondeC].Axe = grandeurs[std::size_t(c.codeY)];
        c.codeX = codeNom(c.nomX);
        // monde[0] takes the abscissa of the last coordinate that has a known one.
        if (connu(c.codeX))
            monde[0].Axe = grandeurs[std::size_t(c.codeX)];
        if (connu(c.codeX) && connu(c.codeY))
            ++NbreOrdonnee;
    }
    // With no complete coordinate, default ones are built, but only when there are at least two
    // variables.
    if (NbreOrdonnee == 0 && NbreVariab >= 2)
        coordonneesDefaut();
    // Kept here, where the curves are rebuilt, so that a refresh that rebuilds nothing
    // sorts nothing.
    for (int p = 1; p <= NbrePages; ++p)
        pages[std::size_t(p)]->Tri();
    construitCourbes();
    // Only the scale is left for the paint.
    modif = {gmEchelle};
    grapheOK = true;
}

void TgrapheValeur::coordonneesDefaut()
{
    // Every default coordinate takes quantity 0 as its abscissa.
    const auto defaut = [this](int i, CodeGrandeur y, TindiceMonde m) {
        TCoordonnee &c = coordonnee[i];
        c.codeX = 0;
        c.codeY = y;
        c.nomX = grandeurs[0]->nom;
        c.nomY = grandeurs[std::size_t(y)]->nom;
        c.iMondeC = m;
        monde[0].Axe = grandeurs[0];
        monde[m].Axe = grandeurs[std::size_t(y)];
    };
    defaut(1, indexVariab[1], 1);
    NbreOrdonnee = 1;
    const CodeGrandeur troisieme = indexVariab[2];
    // A second ordinate is added only when the third variable is experimental. It shares world 1
    // when its unit matches the first ordinate's, and goes on world 2 otherwise.
    if (NbreVariabExp >= 3 && NbreVariab >= 3 &&
        grandeurs[std::size_t(troisieme)]->fonct.genreC == g_experimentale) {
        const bool memeUnite = grandeurs[std::size_t(troisieme)]->UniteEgale(*grandeurs[std::size_t(indexVariab[1])]);
        defaut(2, troisieme, memeUnite ? 1 : 2);
        NbreOrdonnee = 2;
    }
}

void TgrapheValeur::construitCourbes()
{
    // Superposition needs more than one page and at least two active pages. When none is active,
    // the current page is made active.
    if (NbrePages <= 1)
        superposePage = false;
    if (superposePage) {
        int actives = 0;
        for (int p = 1; p <= NbrePages; ++p)
            actives += pages[std::size_t(p)]->Active;
        if (actives < 2)
            superposePage = false;
        if (actives == 0 && ::PageCourante() != nullptr)
            ::PageCourante()->Active = true;
    }
    // With the logic analyser option, each superposed curve gets its own world 1, 2, 3 and so on,
    // and ajouteCourbe drops those past 9.
    const bool separees = OptionGraphe.contient(OgAnalyseurLogique);
    int w = 1;
    for (int i = 1; i <= 6; ++i) {
        TCoordonnee &c = coordonnee[i];
        if (!connu(c.codeX) || !connu(c.codeY))
            continue;
        // Polar: every curve goes on world 1, whose axis is coordinate 1's ordinate.
        if (OptionGraphe.contient(OgPolaire)) {
            c.iMondeC = 1;
            if (i == 1)
                monde[1].Axe = grandeurs[std::size_t(c.codeY)];
        }
        if (superposePage) {
            for (int p = 1; p <= NbrePages; ++p)
                if (pages[std::size_t(p)]->Active)
                    ajouteCourbe(separees ? w++ : c.iMondeC, i, p);
        } else
            ajouteCourbe(c.iMondeC, i, pageCourante);
    }
}

void TgrapheValeur::ajouteCourbe(TindiceMonde w, int i, int p)
{
    // Only worlds 1 to 9 and an existing page are accepted.
    if (w > 9 || w < 1 || p < 1 || p > NbrePages)
        return;
    TCoordonnee &co = coordonnee[i];
    Tpage &page = *pages[std::size_t(p)];
    const auto X = std::size_t(co.codeX), Y = std::size_t(co.codeY);
    // A constant has no column on the page.
    if (!page.ValeurVar[X] || !page.ValeurVar[Y])
        return;
    co.Trace.exclut(trSonagramme);
    Tligne ligne = co.Ligne;
    // With no model to draw, a model line falls back to a straight line.
    if (ligne == LiModele && NbreModele == 0)
        ligne = LiDroite;
    auto c = AjouteCourbe(page.ValeurVar[X], page.ValeurVar[Y], w, page.nmes(), grandeurs[X], grandeurs[Y], p);
    c->setStyle(co.couleur, co.styleT, co.Motif);
    c->incertX = page.IncertVar[X];
    c->incertY = page.IncertVar[Y];
    // When no trace is chosen, points are drawn.
    c->trace = co.Trace.vide() ? TsetTrace{trPoint} : co.Trace;
    // Spline and Sinc lines need lines to be shown and at most 1023 rows; otherwise optionLigne is
    // not set here.
    if (c->trace.contient(trLigne) && (ligne == LiSpline || ligne == LiSinc) && page.nmes() <= maxLignesLissees) {
        c->CourbeExp = true;
        c->optionLigne = ligne;
    }
}

// --- mouse

void TgrapheValeur::PaintBoxMouseDown(const TsourisGraphe &e)
{
    if (!grapheOK)
        return;
    // With the zoom tool, a zero-sized selection starts at the press point, in front of the
    // curves; any other tool hides it.
    if (curseur == curZoomAv) {
        Selection->Position = e.P;
        Selection->Width = 0;
        Selection->Height = 0;
        Selection->Visible = true;
        Selection->BringToFront();
    } else
        Selection->Visible = false;
}

void TgrapheValeur::PaintBoxMouseMove(const TsourisGraphe &e)
{
    // Only a drag with the left button, and without the right button held, resizes the selection.
    if (!grapheOK || curseur != curZoomAv || !(e.boutons & Qt::LeftButton) || (e.boutons & Qt::RightButton))
        return;
    // Width and height may be negative when dragging left or up.
    Selection->Width = float(e.P.x() - Selection->Position.x());
    Selection->Height = float(e.P.y() - Selection->Position.y());
    Repaint();
}

void TgrapheValeur::PaintBoxMouseUp(const TsourisGraphe &e)
{
    // A release to the left of or above the box is ignored, and the tool stays as it was.
    if (!grapheOK || e.P.x() < 0 || e.P.y() < 0)
        return;
    if (curseur == curZoomAv) {
        // A click without a drag zooms nothing. Either way the tool goes back to selection, so
        // each zoom needs the button again.
        if (Selection->Width != 0 && Selection->Height != 0) {
            AffecteZoomAvant(true);
            modif.inclut(gmEchelle);
        }
        SetPenBrush(curSelect);
    }
    Repaint();
}

void TgrapheValeur::SetPenBrush(Tcurseur outil)
{
    curseur = outil;
    // Only the selection tool sets the cross cursor; the zoom tool keeps curseurVue as it was.
    if (outil == curSelect)
        curseurVue = Qt::CrossCursor;
    // The selection rectangle stays shown only while the zoom tool is kept.
    Selection->Visible = outil == curZoomAv && Selection->Visible;
    if (paintBox != nullptr)
        paintBox->setCursor(curseurVue);
}

// --- tool bar

void TgrapheValeur::CoordonneesBtnClick()
{
    if (!grapheOK)
        return;
    // A cancelled edit changes nothing.
    if (!EditeCoordonnees(*this, false, false))
        return;
    modif.inclut(gmXY);
    SetPenBrush(curSelect);
    // New coordinates drop the models and their state.
    NbreModele = 0;
    etatModele = {};
    Repaint();
}

void TgrapheValeur::AutoBtnClick()
{
    if (!grapheOK)
        return;
    // Back to the automatic scale: world 0 becomes undefined and the user's scale is dropped.
    modif.inclut(gmEchelle);
    monde[0].defini = false;
    useDefaut = false;
    useDefautX = false;
    AutoTick = true;
    Repaint();
}

void TgrapheValeur::ZoomBtnClick()
{
    if (grapheOK)
        SetPenBrush(curZoomAv);
}

void TgrapheValeur::ZoomArrBtnClick()
{
    if (!grapheOK)
        return;
    AffecteZoomArriere();
    modif.inclut(gmEchelle);
    Repaint();
}
