/*
 * Shows one chronophotograph in a fixed-size window fitted to the picture's aspect.
 */
#include "acquisition/chronoViewU.h"

#include <QImage>
#include <QPixmap>

TChronoForm::TChronoForm(QWidget *owner) : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setupUi(this);
    setFixedSize(640, 480);
}

void TChronoForm::MontreImage(const QImage &image)
{
    const QSize cadre = image.height() > image.width() ? QSize(480, 640) : QSize(640, 480);
    // A null picture gets the full frame. Otherwise the picture is scaled to fit, so a 1000 by 500
    // picture gives 640 by 320, and the window is never smaller than 1 by 1.
    setFixedSize(image.isNull() ? cadre : image.size().scaled(cadre, Qt::KeepAspectRatio).expandedTo({1, 1}));
    Image->setPixmap(QPixmap::fromImage(image));
}
