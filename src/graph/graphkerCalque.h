#pragma once
// The overlay layer of a graph: items painted through the canvas after the curves (origin
// cross, annotations, data cursor, deviation lines...), so that images and printouts hold
// them too. The graph keeps them in z-order, finds the item under the mouse and hands it
// the mouse events; events that hit no item go to the view.
#include "graphkerCanvas.h"

#include <QPointF>
#include <QtCore/qnamespace.h>

class QTransform;
class TgrapheMes;

// A mouse event as the graph hands it over, in paint box pixels.
struct TsourisGraphe
{
    QPointF P;
    Qt::MouseButton bouton = Qt::NoButton;   // the button pressed or released
    Qt::MouseButtons boutons = Qt::NoButton; // the buttons held
    Qt::KeyboardModifiers touches = Qt::NoModifier;
};

class TobjetCalque
{
public:
    TobjetCalque() = default;
    TobjetCalque(const TobjetCalque &) = delete;
    TobjetCalque &operator=(const TobjetCalque &) = delete;
    virtual ~TobjetCalque(); // leaves its graph's layer

    // Painting in the item's own coordinates: origin at Position, turned by RotationAngle.
    virtual void Paint(TcanvasGraphe &) {}
    // Whether paint box point P falls on the item; by default its turned box.
    virtual bool Contient(QPointF P) const;
    virtual void MouseDown(const TsourisGraphe &) {}
    virtual void MouseMove(const TsourisGraphe &) {}
    virtual void MouseUp(const TsourisGraphe &) {}
    virtual void DblClick(const TsourisGraphe &) {}
    // The graph has been scaled: the item takes its place again.
    virtual void Maj() {}
    virtual Qt::CursorShape Curseur() const { return Qt::ArrowCursor; }

    // The item's own coordinates to the paint box's: translated to Position, turned by
    // RotationAngle.
    QTransform Repere() const;
    // Point P of the paint box in the item's own coordinates.
    QPointF VersLocal(QPointF P) const;
    void BringToFront();
    // Asks the graph's paint box to paint again.
    void Repaint() const;
    TgrapheMes *Graphe() const { return graphe_; }

    QPointF Position;        // top-left corner, paint box pixels
    float Width = 0, Height = 0;
    float RotationAngle = 0; // degrees, about the top-left corner, clockwise on screen
    float Opacity = 1;
    bool Visible = true;

private:
    friend class TgrapheMes;
    TgrapheMes *graphe_ = nullptr;
};

// A deviation line of the views: a plain segment over the graph, hidden at creation.
class TligneEcart : public TobjetCalque
{
public:
    TligneEcart() { Visible = false; }
    void Paint(TcanvasGraphe &g) override;
    bool Contient(QPointF) const override { return false; } // the mouse goes through

    QPointF P1, P2; // paint box pixels
    TAlphaColor couleur = 0xFF000000;
    TStrokeDash dash = TStrokeDash::Dash;
    float epaisseur = 1;
};
