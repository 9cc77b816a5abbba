/*
 * Builds the options dialog, wires its mode controls and example buttons, and keeps the controls
 * shown in step with the choices made. On each show asked for by the program, an example button
 * appears only when its program file exists under RepArduino, and the temporal group and trigger
 * controls follow the current radio button and combo. An example button first copies its program's
 * speed and mode into the dialog, then asks the desktop service to open the program file, and
 * shows an error when that fails.
 */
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
    // Run once here so that the trigger controls match the combo's starting index even before the
    // first show.
    tempsCBChange();
}

TArduinoDlg::~TArduinoDlg()
{
    // The global is cleared only while it still names this dialog, so it never points at a
    // destroyed one.
    if (ArduinoDlg == this)
        ArduinoDlg = nullptr;
}

void TArduinoDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // only a show the program asks for, such as exec, resets the controls.
    if (!event->spontaneous())
        Protege([this] { FormShow(); });
}

namespace {

// An example program and the speed it opens its serial line at.
struct TexempleArduino
{
    const char *programme, *vitesse;
};

TexempleArduino exempleDe(const TArduinoDlg &dlg, const QPushButton *bouton)
{
    if (bouton == dlg.ExPointBtn)
        return {"simplePoint/simplePoint.ino", "9600"};
    if (bouton == dlg.ExEtalonBtn)
        return {"etalon/etalon.ino", "9600"};
    if (bouton == dlg.ExTempsBtn)
        return {"simpleTemps/simpleTemps.ino", "9600"};
    // Every other button, ExTempsArduinoBtn among them, falls through to the board-clock example.
    return {"tempsArduino/tempsArduino.ino", "9600"};
}

} // namespace

QString TArduinoDlg::CheminExemple(const QPushButton *bouton) const
{
    // The relative path is appended as is: for ExEtalonBtn the result is RepArduino followed by
    // "etalon/etalon.ino".
    return RepArduino + QString::fromUtf8(exempleDe(*this, bouton).programme);
}

void TArduinoDlg::FormShow()
{
    for (QPushButton *b : {ExPointBtn, ExTempsBtn, ExEtalonBtn, ExTempsArduinoBtn})
        b->setVisible(QFileInfo::exists(CheminExemple(b)));
    tempsCBChange();
    PointRBChange();
    // Each show starts with the result at 0, the Rejected code, until OK or Escape sets it.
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
    // Trigger and single-shot options exist only for the first temporal mode; the other modes hide
    // them.
    const bool declenche = tempsCB->currentIndex() == 0;
    TriggerCB->setVisible(declenche);
    TriggerLabel->setVisible(declenche);
    MonocoupCB->setVisible(declenche);
}

void TArduinoDlg::ExPointBtnClick(QPushButton *bouton)
{
    // The speed may be another program's (the oscilloscope's presets share it).
    BaudCB->setCurrentText(QString::fromUtf8(exempleDe(*this, bouton).vitesse));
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
    // The error text is the message constant and the path, joined by a carriage return.
    if (!ServiceBureau().OuvreFichier(chemin))
        AfficheErreur(constmes::ImpossibleTrouver + u'\r' + chemin);
}
