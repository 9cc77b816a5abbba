#pragma once
// The paint box a graph draws on: a plain widget whose paint event hands a QPainter canvas
// to the graph, and whose mouse events go to the graph. Messages found while painting are
// queued and shown after the paint.
#include "numerics/garde.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class Tcanvas;
struct TsourisGraphe;

class TPaintBox : public QWidget
{
    Q_OBJECT
public:
    explicit TPaintBox(QWidget *parent = nullptr);
    std::function<void(Tcanvas &)> OnPaint;
    // The box painted off screen, at the size its place gives it, as a paint on screen would
    // paint it: a graph whose tab was never shown gets the curves and scales its exports and
    // printing read. The messages the paint found are shown afterwards.
    void PeintHorsEcran();
    // Set by the graph made on this box.
    std::function<void(const TsourisGraphe &)> OnMouseDown, OnMouseMove, OnMouseUp, OnDblClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void transmet(const std::function<void(const TsourisGraphe &)> &f, QMouseEvent *event);
};

// Messages raised during a painting (a dialog must never open there).
extern QStringList MessagesDifferes;
void DiffereMessage(const QString &message);
// Shows and empties the queue; called after a paint.
void AfficheMessagesDifferes();
// How a queued message is shown. The start-up installs MontreMessageDiffere, the error
// box of the dialog service, which is also what an empty function does.
using TafficheMessage = std::function<void(const QString &message)>;
void MontreMessageDiffere(const QString &message);
// Installs the way of showing (empty: MontreMessageDiffere) and returns the one it replaces.
TafficheMessage InstalleAfficheMessageDiffere(TafficheMessage affiche);
using TgardeAfficheMessageDiffere = Tgarde<InstalleAfficheMessageDiffere>;
