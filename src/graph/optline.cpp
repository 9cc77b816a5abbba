/*
 * The dialog of a line annotation: FormShow copies LDessin's colour, dash, thickness, label kind
 * and arrow heads into the controls on each show, and OKBtnClick writes them back before accept.
 * LegendesListe maps list rows to label kinds in both directions, so its order must follow
 * OptionsRG's items.
 */
#include "optline.h"
#include "ui_optline.h"

#include "graphkerDessin.h"

#include "platform/boutonCouleur.h"
#include "numerics/protege.h"

#include <array>
#include <cmath>

namespace {

// The label kinds in the order of OptionsRG's items: the extents come X first.
constexpr std::array<TtexteLigne, 5> LegendesListe{tlNone, tlPente, tlEquation, tlEcartX, tlEcartY};

} // namespace

TOptionLigneDlg::TOptionLigneDlg(QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TOptionLigneDlg>()),
      CouleurCombo((ui_->setupUi(this), ui_->CouleurCombo)), SpinEditWidth(ui_->SpinEditWidth),
      LigneCombo(ui_->LigneCombo), SansRB(ui_->SansRB), Fleche1RB(ui_->Fleche1RB),
      DoubleFlecheRB(ui_->DoubleFlecheRB), Fleche2RB(ui_->Fleche2RB), OptionsRG(ui_->OptionsRG),
      OKBtn(ui_->OKBtn), CancelBtn(ui_->CancelBtn)
{
    // A default row keeps currentRow valid even if no line is ever shown.
    OptionsRG->setCurrentRow(0);
    connect(OKBtn, &QPushButton::clicked, this, Commande(this, &TOptionLigneDlg::OKBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TOptionLigneDlg::~TOptionLigneDlg() = default;

void TOptionLigneDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TOptionLigneDlg::FormShow()
{
    if (!LDessin)
        return;
    CouleurCombo->setCouleur(LDessin->couleur);
    const int dash = int(LDessin->DashLigne);
    // A dash index beyond the combo's items falls back to the first item.
    LigneCombo->setCurrentIndex(dash < LigneCombo->count() ? dash : 0);
    const float e = LDessin->epaisseur;
    // A non-finite thickness, or one of 1000 or more in magnitude, shows as 1. Otherwise the
    // thickness is rounded: 2.6 becomes 3.
    SpinEditWidth->setValue(std::isfinite(e) && std::abs(e) < 1000 ? int(std::lround(e)) : 1);
    // A label kind missing from the list leaves the row as it was.
    for (std::size_t i = 0; i < LegendesListe.size(); ++i)
        if (LegendesListe[i] == LDessin->texteLigne)
            OptionsRG->setCurrentRow(int(i));
    switch (LDessin->motifLigne) {
    case mlNone: SansRB->setChecked(true); break;
    case mlFlecheDebut: Fleche1RB->setChecked(true); break;
    case mlDoubleFleche: DoubleFlecheRB->setChecked(true); break;
    case mlFlecheFin: Fleche2RB->setChecked(true); break;
    }
}

void TOptionLigneDlg::OKBtnClick()
{
    if (LDessin) {
        LDessin->couleur = CouleurCombo->couleur();
        LDessin->epaisseur = float(SpinEditWidth->value());
        // An empty combo gives −1, which is taken as 0. DashLigne and strokeDash both get the
        // value.
        LDessin->DashLigne = LDessin->strokeDash = TStrokeDash(std::max(0, LigneCombo->currentIndex()));
        // With no arrow button checked, the line gets no arrow.
        LDessin->motifLigne = Fleche1RB->isChecked()        ? mlFlecheDebut
                              : DoubleFlecheRB->isChecked() ? mlDoubleFleche
                              : Fleche2RB->isChecked()      ? mlFlecheFin
                                                            : mlNone;
        const int rang = OptionsRG->currentRow();
        // A row outside the list gives no label.
        LDessin->texteLigne = rang >= 0 && rang < int(LegendesListe.size()) ? LegendesListe[std::size_t(rang)] : tlNone;
    }
    accept();
}
