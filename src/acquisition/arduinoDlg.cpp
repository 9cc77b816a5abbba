#include "acquisition/arduinoDlg.h"

#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"
#include "numerics/protege.h"
#include "platform/bureau.h"

#include <QFileInfo>
#include <QShowEvent>

TArduinoDlg::TArduinoDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    connect(OKbtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(EscapeBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PointRB, &QRadioButton::toggled, this, Commande([this] { PointRBChange(); }));
    connect(TempsRB, &QRadioButton::toggled, this, Commande([this] { PointRBChange(); }));
    connect(tempsCB, &QComboBox::currentIndexChanged, this, Commande([this] { tempsCBChange(); }));
    for (QPushButton *b : {ExPointBtn, ExTempsBtn, ExEtalonBtn, ExTempsArduinoBtn})
        connect(b, &QPushButton::clicked, this, Commande([this, b] { ExPointBtnClick(b); }));
    tempsCBChange();
}

TArduinoDlg::~TArduinoDlg()
{
    if (ArduinoDlg == this)
        ArduinoDlg = nullptr;
}

void TArduinoDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Protege([this] { FormShow(); });
}

QString TArduinoDlg::CheminExemple(const QPushButton *bouton) const
{
    QString relatif;
    if (bouton == ExPointBtn)
        relatif = QStringLiteral("simplePoint/simplePoint.ino");
    else if (bouton == ExEtalonBtn)
        relatif = QStringLiteral("etalon/etalon.ino");
    else if (bouton == ExTempsBtn)
        relatif = QStringLiteral("simpleTemps/simpleTemps.ino");
    else
        relatif = QStringLiteral("tempsArduino/tempsArduino.ino");
    return RepArduino + relatif;
}

void TArduinoDlg::FormShow()
{
    for (QPushButton *b : {ExPointBtn, ExTempsBtn, ExEtalonBtn, ExTempsArduinoBtn})
        b->setVisible(QFileInfo::exists(CheminExemple(b)));
    tempsCBChange();
    PointRBChange();
    setResult(0);
}

void TArduinoDlg::PointRBChange()
{
    TempsGB->setVisible(TempsRB->isChecked());
    if (isVisible())
        adjustSize(); // no empty band where the temporal options were
}

void TArduinoDlg::tempsCBChange()
{
    const bool declenche = tempsCB->currentIndex() == 0;
    TriggerCB->setVisible(declenche);
    TriggerLabel->setVisible(declenche);
    MonocoupCB->setVisible(declenche);
}

void TArduinoDlg::ExPointBtnClick(QPushButton *bouton)
{
    if (bouton == ExPointBtn)
        PointRB->setChecked(true);
    else if (bouton == ExEtalonBtn) {
        commande1edit->setText(QStringLiteral("Set"));
        Edit1->setText(QStringLiteral("Zéro"));
        PointRB->setChecked(true);
    } else {
        TempsRB->setChecked(true);
        tempsCB->setCurrentIndex(2); // "Rouleau"
        if (bouton == ExTempsBtn)
            StartEdit->clear();
        else {
            StartEdit->setText(QStringLiteral("S"));
            TempsArduinoCB->setChecked(true);
        }
    }
    const QString chemin = CheminExemple(bouton);
    if (!ServiceBureau().OuvreFichier(chemin))
        AfficheErreur(constmes::ImpossibleTrouver + u'\r' + chemin);
}
