#include "graphkerPaintBox.h"
#include "graphkerCalque.h"
#include "graphkerDefs.h"
#include "graphkerPainter.h"

#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/protege.h"
#include "numerics/uniteker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>

#include <utility>

namespace {
TafficheMessage afficheMessage;
} // namespace

QStringList MessagesDifferes;

void DiffereMessage(const QString &message)
{
    if (!MessagesDifferes.contains(message))
        MessagesDifferes.append(message);
}

void AfficheMessagesDifferes()
{
    const QStringList messages = std::exchange(MessagesDifferes, {});
    for (const QString &m : messages) {
        if (afficheMessage)
            afficheMessage(m);
        else
            MontreMessageDiffere(m);
    }
}

void MontreMessageDiffere(const QString &message) { AfficheErreur(message); }

TafficheMessage InstalleAfficheMessageDiffere(TafficheMessage affiche)
{
    return std::exchange(afficheMessage, std::move(affiche));
}

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true); // items change the cursor under a free mouse
}

namespace {

// A page of a tab widget that was never shown keeps the size it was made with (the tabs give
// their size to the page in front only): it is given the size of the page in front, so that
// what is laid out off screen has the proportions the tab would give it.
void TailleDeLOnglet(QWidget *w)
{
    for (; w->parentWidget() != nullptr; w = w->parentWidget()) {
        const auto *pile = qobject_cast<const QStackedWidget *>(w->parentWidget());
        if (pile == nullptr)
            continue;
        const QWidget *devant = pile->currentWidget();
        if (devant != nullptr && devant != w && !w->isVisible())
            w->setGeometry(devant->geometry());
        return;
    }
}

} // namespace

void TPaintBox::PeintHorsEcran()
{
    if (!OnPaint)
        return;
    TailleDeLOnglet(this);
    const QPointF tailleAvant = TailleFenetreGraphe; // the visible graph's, which a paint may set
    // The screen's texts, also when an export asks: the tables it fills are shown afterwards.
    const bool latexAvant = std::exchange(ModeLatex, false);
    // A grab lays out a box whose tab is hidden at the size the tab would give it. Its paint
    // may fill the tab's grids beside the box, which changes that size: a second grab lays
    // the tab out again with them, as the screen does after the first paint.
    grab();
    if (!isVisible())
        grab();
    ModeLatex = latexAvant;
    TailleFenetreGraphe = tailleAvant;
    AfficheMessagesDifferes();
}

void TPaintBox::transmet(const std::function<void(const TsourisGraphe &)> &f, QMouseEvent *event)
{
    if (!f)
        return;
    TsourisGraphe e;
    e.P = event->position();
    e.bouton = event->button();
    e.boutons = event->buttons();
    e.touches = event->modifiers();
    Protege([&] { f(e); });
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    transmet(OnMouseDown, event);
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    transmet(OnMouseMove, event);
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    transmet(OnMouseUp, event);
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    transmet(OnDblClick, event);
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    {
        QPainter painter(this);
        TcanvasPainter canvas(painter);
        try {
            if (OnPaint)
                OnPaint(canvas);
        } catch (const Exception &e) {
            DiffereMessage(e.Message);
        } catch (const std::exception &e) {
            DiffereMessage(QString::fromUtf8(e.what()));
        }
    }
    if (!MessagesDifferes.isEmpty())
        QMetaObject::invokeMethod(this, Commande([] { AfficheMessagesDifferes(); }), Qt::QueuedConnection);
}
