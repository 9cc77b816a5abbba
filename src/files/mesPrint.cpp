/*
 * Runs the print dialog. On each show it refills the printer list with the active printer
 * selected, shows only the optional parts that exist, hides the page-setup button and fits its
 * size. Picking a list entry makes that printer active. The print button sends the ticked parts
 * and the header line to the active printer as one job, or reports that there is no printer, and
 * then closes the dialog.
 */
#include "files/mesPrint.h"
#include "ui_mesPrint.h"

#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/protege.h"
#include "platform/aide.h"
#include "platform/impression.h"
#include "platform/imprimantes.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSignalBlocker>
#include <QStyle>

TPrintDlg::TPrintDlg(TcontexteLatex contexte, QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TPrintDlg>()), contexte_(std::move(contexte)),
      PanelOption((ui_->setupUi(this), ui_->PanelOption)), PrintBtn(ui_->PrintBtn), CancelBtn(ui_->CancelBtn),
      HelpBtn(ui_->HelpBtn), Panel1(ui_->Panel1), GrandeursCB(ui_->GrandeursCB), ModeleVariabCB(ui_->ModeleVariabCB),
      GrapheVariabCB(ui_->GrapheVariabCB), GrapheFourierCB(ui_->GrapheFourierCB), GrapheStatCB(ui_->GrapheStatCB),
      GroupBox2(ui_->GroupBox2), EnteteEdit(ui_->EnteteEdit), PrintCB(ui_->PrintCB), ImprimanteGB(ui_->ImprimanteGB),
      PrinterBtn(ui_->PrinterBtn), GridParamCB(ui_->GridParamCB)
{
    PrintBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    HelpBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    PrinterBtn->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    connect(PrintBtn, &QPushButton::clicked, this, Commande(this, &TPrintDlg::PrintBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueFichiers); }));
    connect(PrinterBtn, &QPushButton::clicked, this, Commande(this, &TPrintDlg::PrinterBtnClick));
    // This fires on every index change, including those made while the list is refilled, hence the
    // blocker in FormActivate.
    connect(PrintCB, &QComboBox::currentIndexChanged, this, Commande(this, &TPrintDlg::PrintCBChange));
}

TPrintDlg::~TPrintDlg() = default;

void TPrintDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TPrintDlg::FormActivate()
{
    const QStringList imprimantes = ListeImprimantes();
    // The list is hidden with its group: no empty frame is left.
    ImprimanteGB->setVisible(imprimantes.size() > 1);
    {
        // Blocked so that clearing and refilling the list does not call PrintCBChange and switch
        // the active printer. indexOf gives -1 when the active printer is not listed, which leaves
        // no entry selected.
        const QSignalBlocker bloque(PrintCB);
        PrintCB->clear();
        PrintCB->addItems(imprimantes);
        PrintCB->setCurrentIndex(int(imprimantes.indexOf(NomImprimanteActive())));
    }
    const TvisibiliteLatex v = VisibiliteImpression(contexte_);
    GridParamCB->setVisible(v.gridParam);
    GrapheFourierCB->setVisible(v.grapheFourier);
    GrapheStatCB->setVisible(v.grapheStat);
    ModeleVariabCB->setVisible(v.modele);
    PrinterBtn->hide();
    // The hidden parts leave no gap: the panels' layouts first take them out, then the dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    adjustSize();
}

void TPrintDlg::PrintCBChange(int index)
{
    // An index of -1 (an empty list or no selection) changes nothing.
    if (index >= 0 && index < PrintCB->count())
        ChoisitImprimante(PrintCB->itemText(index));
}

void TPrintDlg::PrinterBtnClick()
{
    QPageSetupDialog reglage(&ImprimanteActive(), this);
    reglage.exec();
}

TchoixLatex TPrintDlg::Choix() const
{
    return ChoixCoches(GrandeursCB, ModeleVariabCB, GrapheVariabCB, GrapheFourierCB, GrapheStatCB, GridParamCB);
}

void TPrintDlg::PrintBtnClick()
{
    Protege([this] {
        if (NomImprimanteActive().isEmpty()) { // no printer: nothing can start; the PDF export can
            ImprimanteOK = false;
            AfficheErreur(constmes::AucuneImprimante);
        } else
            ImprimeDocument(ImprimanteActive(), EnteteEdit->text(), Choix(), contexte_);
    });
    // Reached after either branch, so the dialog closes even when nothing was printed.
    accept();
}
