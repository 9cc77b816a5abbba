#include "graphkerPaintBox.h"
#include "graphkerPainter.h"

#include "numerics/exceptions.h"

#include <QPainter>

QStringList MessagesDifferes;
std::function<void(const QString &)> AfficheMessageDiffere;

void DiffereMessage(const QString &message)
{
    if (!MessagesDifferes.contains(message))
        MessagesDifferes.append(message);
}

void AfficheMessagesDifferes()
{
    const QStringList messages = std::exchange(MessagesDifferes, {});
    if (AfficheMessageDiffere)
        for (const QString &m : messages)
            AfficheMessageDiffere(m);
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
