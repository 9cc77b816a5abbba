/*
 * Runs the LaTeX export dialog. It starts from the ticks kept from the last export, and on each
 * show it offers only the optional parts that exist. The save button asks for the file name,
 * stores the shown ticks back into ChoixLatexRetenus, writes the ticked parts under Protege and
 * closes the dialog. LatexDlg points at the dialog while it lives.
 */
#include "files/mesLatex.h"
#include "ui_mesLatex.h"

#include "files/saveasU.h"
#include "numerics/protege.h"
#include "platform/aide.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QStyle>

TLatexDlg::TLatexDlg(TcontexteLatex contexte, QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TLatexDlg>()), contexte_(std::move(contexte)),
      PanelOption((ui_->setupUi(this), ui_->PanelOption)), PrintBtn(ui_->PrintBtn), CancelBtn(ui_->CancelBtn),
      HelpBtn(ui_->HelpBtn), Panel1(ui_->Panel1), GrandeursCB(ui_->GrandeursCB), ModeleVariabCB(ui_->ModeleVariabCB),
      GrapheVariabCB(ui_->GrapheVariabCB), GrapheFourierCB(ui_->GrapheFourierCB), GrapheStatCB(ui_->GrapheStatCB),
      GridParamCB(ui_->GridParamCB)
{
    PrintBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(PrintBtn, &QPushButton::clicked, this, Commande(this, &TLatexDlg::PrintBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueFichiers); }));
    // Every box starts from the kept ticks, the hidden ones included; FormActivate unticks the
    // absent parts afterwards.
    for (const auto &[boite, coche] : cases(ChoixLatexRetenus))
        boite->setChecked(*coche);
    LatexDlg = this;
}

TLatexDlg::~TLatexDlg()
{
    // The global is cleared only when it still points here, so a newer dialog stays reachable.
    if (LatexDlg == this)
        LatexDlg = nullptr;
}

void TLatexDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TLatexDlg::FormActivate()
{
    const TvisibiliteLatex v = VisibiliteLatex(contexte_);
    const std::pair<QCheckBox *, bool> optionnelles[] = {
        {GrapheFourierCB, v.grapheFourier},
        {GrapheStatCB, v.grapheStat},
        {ModeleVariabCB, v.modele},
        {GridParamCB, v.gridParam},
    };
    for (const auto &[boite, visible] : optionnelles) {
        boite->setVisible(visible);
        if (!visible)
            boite->setChecked(false);
    }
    // No empty band where the hidden boxes would be: the layouts take them out, then the
    // dialog takes the size of what is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    adjustSize();
}

std::array<std::pair<QCheckBox *, bool *>, 6> TLatexDlg::cases(TchoixLatex &choix) const
{
    return {{{GrandeursCB, &choix.grandeurs},
             {ModeleVariabCB, &choix.modele},
             {GrapheVariabCB, &choix.grapheVariab},
             {GrapheFourierCB, &choix.grapheFourier},
             {GrapheStatCB, &choix.grapheStat},
             {GridParamCB, &choix.gridParam}}};
}

void TLatexDlg::RetientChoix() const
{
    for (const auto &[boite, coche] : cases(ChoixLatexRetenus))
        if (!boite->isHidden())
            *coche = boite->isChecked();
}

TchoixLatex TLatexDlg::Choix() const
{
    return ChoixCoches(GrandeursCB, ModeleVariabCB, GrapheVariabCB, GrapheFourierCB, GrapheStatCB, GridParamCB);
}

void TLatexDlg::PrintBtnClick()
{
    if (!DemandeNomFichier(this, QStringLiteral("Sauvegarde au format Latex"), QStringLiteral(".tex"), nomFichier))
        return;
    RetientChoix();
    // The error of a failed export is shown, and the dialog closes all the same.
    Protege([this] { ExporteLatex(nomFichier, Choix(), contexte_); });
    accept();
}
