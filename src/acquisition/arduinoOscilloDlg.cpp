/*
 * Options dialog of the oscilloscope. The three preset buttons set resolution, block size and
 * speed from a fixed table, then open that preset's example program with the desktop; each button
 * is shown only when its program exists under RepArduino. MiseAJourSinc runs at construction, at
 * each requested show and whenever the block size or the oversampling box changes. It caps the
 * oversampling factor at FacteurMaxi and at what NbreMaxPointsArduino allows for the block size.
 */
#include "acquisition/arduinoOscilloDlg.h"

#include "acquisition/grapheArduino.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"
#include "numerics/protege.h"
#include "platform/bureau.h"

#include <QFileInfo>
#include <QShowEvent>

#include <algorithm>

namespace {

// The oversampling factor's upper bound, whatever the block size would allow.
constexpr int FacteurMaxi = 16;

struct Tpreset
{
    const char *programme, *resolution, *points, *vitesse;
};

} // namespace

TArduinoOscilloDlg::TArduinoOscilloDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    connect(OKbtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(EscapeBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(NbreCB, &QComboBox::currentIndexChanged, this, Commande([this] { MiseAJourSinc(); }));
    connect(SincCB, &QCheckBox::toggled, this, Commande([this] { MiseAJourSinc(); }));
    for (QPushButton *b : {UnoBtn, DueBtn, CurieBtn})
        connect(b, &QPushButton::clicked, this, Commande([this, b] { UnoBtnClick(b); }));
    MiseAJourSinc();
}

TArduinoOscilloDlg::~TArduinoOscilloDlg()
{
    // The global is cleared only when it still points at this dialog.
    if (ArduinoOscilloDlg == this)
        ArduinoOscilloDlg = nullptr;
}

void TArduinoOscilloDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program requests, not one coming from the window system, refreshes the
    // buttons and the oversampling controls.
    if (!event->spontaneous())
        Protege([this] { FormShow(); });
}

static Tpreset presetDe(const TArduinoOscilloDlg &dlg, const QPushButton *bouton)
{
    if (bouton == dlg.DueBtn)
        return {"oscilloDue/oscilloDue.ino", "12 bits (Due)", "256", "115200"};
    if (bouton == dlg.CurieBtn)
        return {"oscilloCurie101/oscilloCurie101.ino", "10 bits (usuel)", "512", "57600"};
    // Any other button, UnoBtn included, gets this preset.
    return {"oscillo/oscillo.ino", "10 bits (usuel)", "1024", "115200"};
}

QString TArduinoOscilloDlg::CheminExemple(const QPushButton *bouton) const
{
    return RepArduino + QString::fromUtf8(presetDe(*this, bouton).programme);
}

void TArduinoOscilloDlg::FormShow()
{
    for (QPushButton *b : {UnoBtn, DueBtn, CurieBtn})
        b->setVisible(QFileInfo::exists(CheminExemple(b)));
    setResult(0);
    MiseAJourSinc();
}

void TArduinoOscilloDlg::MiseAJourSinc()
{
    const int points = NbreCB->currentText().toInt();
    // A block size that does not read as a number gives 0 points, so maxi is 0 and the box is
    // hidden.
    int maxi = points > 0 ? NbreMaxPointsArduino / points : 0;
    // Below a factor of 2 there is nothing to oversample, so the box is unticked as well as hidden
    // and no hidden tick stays on.
    if (maxi < 2) {
        SincCB->setChecked(false);
        SincCB->setVisible(false);
    } else
        SincCB->setVisible(true);
    maxi = std::min(maxi, FacteurMaxi);
    // Kept at or above the spin box's minimum, so a small maxi cannot set a maximum below it.
    sincSB->setMaximum(std::max(maxi, sincSB->minimum()));
    sincSB->setVisible(SincCB->isChecked());
    LabelSinc->setVisible(SincCB->isChecked());
}

void TArduinoOscilloDlg::UnoBtnClick(QPushButton *bouton)
{
    const Tpreset p = presetDe(*this, bouton);
    ResolutionCB->setCurrentText(QString::fromUtf8(p.resolution));
    NbreCB->setCurrentText(QString::fromUtf8(p.points));
    BaudCB->setCurrentText(QString::fromUtf8(p.vitesse));
    const QString chemin = CheminExemple(bouton);
    if (!ServiceBureau().OuvreFichier(chemin))
        AfficheErreur(constmes::ImpossibleTrouver + u'\r' + chemin);
}
