#include "acquisition/chronoViewU.h"

TChronoForm::TChronoForm(QWidget *owner) : QWidget(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setupUi(this);
    setFixedSize(640, 480);
}
