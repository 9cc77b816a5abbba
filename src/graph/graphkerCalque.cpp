// The overlay layer: items over the curves, their z-order, hit-testing and mouse events.
#include "graphkerCalque.h"
#include "graphker.h"
#include "graphkerPaintBox.h"

#include <QTransform>
#include <algorithm>

TobjetCalque::~TobjetCalque()
{
    if (graphe_)
        graphe_->RetireCalque(this);
}

QTransform TobjetCalque::Repere() const
{
    // Translation comes first and rotation second, so a local point is turned about the item's
    // top-left corner and then moved to Position: local (10, 0) with angle 90 and Position (100,
    // 50) maps to (100, 60).
    return QTransform().translate(Position.x(), Position.y()).rotate(RotationAngle);
}

QPointF TobjetCalque::VersLocal(QPointF P) const
{
    return Repere().inverted().map(P);
}

bool TobjetCalque::Contient(QPointF P) const
{
    const QPointF L = VersLocal(P);
    // The bounds include the edges, so an item with zero Width or Height still catches points that
    // lie exactly on its line.
    return L.x() >= 0 && L.y() >= 0 && L.x() <= Width && L.y() <= Height;
}

void TobjetCalque::BringToFront()
{
    if (graphe_)
        graphe_->AuPremierPlan(this);
}

void TobjetCalque::Repaint() const
{
    if (graphe_)
        graphe_->Repaint();
}

void TligneEcart::Paint(TcanvasGraphe &g)
{
    g.CreatePen(dash, epaisseur, couleur);
    g.Segment(P1, P2);
}

// --- the graph's side

void TgrapheMes::Repaint()
{
    if (OnRepaint)
        OnRepaint();
    else if (paintBox)
        paintBox->update();
}

void TgrapheMes::AjouteCalque(TobjetCalque *objet)
{
    if (!objet)
        return;
    // An item taken from another graph first leaves that graph's layer, so it sits in one layer at
    // a time.
    if (objet->graphe_ && objet->graphe_ != this)
        objet->graphe_->RetireCalque(objet);
    objet->graphe_ = this;
    // Erasing before appending means adding an item that is already here moves it to the top
    // instead of listing it twice.
    std::erase(calque_, objet);
    calque_.push_back(objet);
}

void TgrapheMes::RetireCalque(TobjetCalque *objet)
{
    std::erase(calque_, objet);
    // Clearing the capture keeps later move and release events from reaching an item that has left
    // the layer.
    if (capture_ == objet)
        capture_ = nullptr;
    if (objet && objet->graphe_ == this)
        objet->graphe_ = nullptr;
}

void TgrapheMes::AuPremierPlan(TobjetCalque *objet)
{
    const auto i = std::find(calque_.begin(), calque_.end(), objet);
    // rotate moves the item to the end, which is the topmost place, and keeps the others in their
    // order: [A, B, C] with B gives [A, C, B].
    if (i != calque_.end())
        std::rotate(i, i + 1, calque_.end());
}

TobjetCalque *TgrapheMes::ObjetSous(QPointF P) const
{
    // The walk runs from the end of the list, so the topmost visible item containing P wins over
    // the items beneath it.
    for (auto i = calque_.rbegin(); i != calque_.rend(); ++i)
        if ((*i)->Visible && (*i)->Contient(P))
            return *i;
    return nullptr;
}

void TgrapheMes::PeintCalque()
{
    // A copy: painting may not change the layer, but an item that does must not break the loop.
    const std::vector<TobjetCalque *> objets = calque_;
    for (TobjetCalque *o : objets) {
        // This skips an item that an earlier item's painting took out of the layer.
        if (!o->Visible || std::find(calque_.begin(), calque_.end(), o) == calque_.end())
            continue;
        canvas->setRepere(o->Position, o->RotationAngle);
        canvas->setOpacity(o->Opacity);
        o->Paint(*this);
    }
    // Paint box coordinates and full opacity are restored for whatever the graph draws after the
    // layer.
    canvas->setRepere(QPointF(), 0);
    canvas->setOpacity(1);
}

void TgrapheMes::SourisBas(const TsourisGraphe &e)
{
    // The item under the press keeps the mouse until release, so moves and the release reach it
    // even outside its box.
    capture_ = ObjetSous(e.P);
    if (capture_)
        capture_->MouseDown(e);
    else if (OnMouseDown)
        OnMouseDown(e);
}

void TgrapheMes::SourisDeplace(const TsourisGraphe &e)
{
    TobjetCalque *cible = capture_ ? capture_ : ObjetSous(e.P);
    // The cursor changes only while nothing is captured, so a drag keeps the cursor it started
    // with.
    if (paintBox && !capture_)
        paintBox->setCursor(cible ? cible->Curseur() : curseurVue);
    if (cible)
        cible->MouseMove(e);
    else if (OnMouseMove)
        OnMouseMove(e);
}

void TgrapheMes::SourisHaut(const TsourisGraphe &e)
{
    TobjetCalque *cible = capture_ ? capture_ : ObjetSous(e.P);
    // The capture is cleared before the handler runs, so a handler that changes the layer finds
    // nothing captured.
    capture_ = nullptr;
    if (cible)
        cible->MouseUp(e);
    else if (OnMouseUp)
        OnMouseUp(e);
}

void TgrapheMes::DoubleClic(const TsourisGraphe &e)
{
    if (TobjetCalque *cible = ObjetSous(e.P))
        cible->DblClick(e);
    else if (OnDblClick)
        OnDblClick(e);
}
