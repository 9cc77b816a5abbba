#include "graphkerPaintBox.h"
#include "graphkerPainter.h"

#include "numerics/dialogue.h"
#include "numerics/exceptions.h"

#include <QPainter>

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
        QMetaObject::invokeMethod(this, &AfficheMessagesDifferes, Qt::QueuedConnection);
}
