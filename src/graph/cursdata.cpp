/*
 * Dialog that shows and applies the settings of the graph's data cursor. FormShow runs on every
 * show and copies the cursor's crosshair state and the ReglagesGraphe colour and style into the
 * controls. OKBtnClick writes them back to ReglagesGraphe and to Agraphe's CurseurOsc, then
 * closes. The caller sets Agraphe; without one, or without its cursor, only the settings change.
 */
#include "graph/cursdata.h"
#include "ui_cursdata.h"

#include "graph/graphker.h"
#include "graph/graphkerCurseur.h"

#include "platform/aide.h"
#include "platform/boutonCouleur.h"
#include "numerics/protege.h"

#include <algorithm>

TReticuleDataDlg::TReticuleDataDlg(QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TReticuleDataDlg>()),
      ReticuleCB((ui_->setupUi(this), ui_->ReticuleCB)), ReticuleColor(ui_->ReticuleColor),
      LigneCombo(ui_->LigneCombo), XCB(ui_->XCB), YCB(ui_->YCB), OKBtn(ui_->OKBtn), CancelBtn(ui_->CancelBtn),
      HelpBtn(ui_->HelpBtn)
{
    connect(OKBtn, &QPushButton::clicked, this, Commande(this, &TReticuleDataDlg::OKBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueGraphes); }));
}

TReticuleDataDlg::~TReticuleDataDlg() = default;

void TReticuleDataDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TReticuleDataDlg::FormShow()
{
    if (Agraphe && Agraphe->CurseurOsc)
        ReticuleCB->setChecked(Agraphe->CurseurOsc->complet());
    ReticuleColor->setCouleur(ReglagesGraphe.CouleurReticule);
    // A stored style beyond the combo's entries shows the last entry.
    LigneCombo->setCurrentIndex(std::clamp(ReglagesGraphe.StyleReticule, 0, LigneCombo->count() - 1));
}

void TReticuleDataDlg::OKBtnClick()
{
    // currentIndex is -1 when nothing is selected; in that case style 0 is stored.
    ReglagesGraphe.StyleReticule = std::max(LigneCombo->currentIndex(), 0);
    ReglagesGraphe.CouleurReticule = ReticuleColor->couleur();
    if (Agraphe && Agraphe->CurseurOsc) {
        TcurseurDonnees &c = *Agraphe->CurseurOsc;
        c.SetComplet(ReticuleCB->isChecked());
        c.Visible = true;
        c.isData = true;
        c.indexCourbe = -1;
        c.Stroke.dash = TStrokeDash(ReglagesGraphe.StyleReticule);
        c.Repaint();
    }
    accept();
}
