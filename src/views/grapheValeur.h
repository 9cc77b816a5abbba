#pragma once
// The small graph beside the variables grid of the values window's Tableau sheet: the
// current page (or the superposed pages) of up to six coordinates, so that values typed
// are seen at once. Made by the views' service on the values window's paint box; its tool
// bar gives the coordinates dialog, the automatic scale and the zooms.
#include "graph/graphker.h"

#include <QMetaObject>

#include <vector>

class QToolButton;

class TgrapheValeur : public TgrapheMes
{
public:
    explicit TgrapheValeur(TPaintBox *apaintBox);
    ~TgrapheValeur() override;

    // The coordinates resolved (defaults when none is), every page sorted, the curves made.
    void SetCoordonnee();
    // Painting on a surface of the given size; a box narrower than 50 is only filled white.
    void PaintBoxPaint(Tcanvas &surface, QSizeF taille);
    void PaintBoxMouseDown(const TsourisGraphe &e);
    void PaintBoxMouseMove(const TsourisGraphe &e);
    void PaintBoxMouseUp(const TsourisGraphe &e);
    void SetPenBrush(Tcurseur outil);

    // --- the tool bar ("Coord.", "Auto", "Loupe", "Zoom ar.")
    void CoordonneesBtnClick();
    void AutoBtnClick();
    void ZoomBtnClick();
    void ZoomArrBtnClick();
    // The buttons' clicks go to the handlers above while the graph lives.
    void RelieOutils(QToolButton *coordonnees, QToolButton *automatique, QToolButton *zoom, QToolButton *zoomArriere);

private:
    // The curves again when modif asks for it.
    void reconstruit();
    void oublieDisparus();
    // No coordinate named: the second variable against the first, and a third experimental
    // one on the same world when of the same unit, else on the right axis.
    void coordonneesDefaut();
    // The curves of the coordinates on the current page, or on each active page when pages
    // are superposed (two active at least; with none, the current one is made active), each
    // page's curve then on a world of its own when stacked. A polar graph puts them all on
    // world 1.
    void construitCourbes();
    void ajouteCourbe(TindiceMonde w, int i, int p);
    std::vector<QMetaObject::Connection> liens_;
};
