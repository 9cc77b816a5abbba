/*
 * Shows the document's pages as tickable items and turns the ticks into each page's Active flag.
 * FormShow, run at every show, rebuilds the list from pages 1..NbrePages and sizes the window.
 * AllBtn and OneBtn only change the ticks. The three OK commands write Active, tell the graph
 * whether pages are drawn together, send the SelectionPages update and close; OKBtnClick also
 * keeps one page active and moves the current page onto an active one.
 */
#include "app/selectPage.h"

#include "app/mesMain.h"
#include "numerics/protege.h"
#include "document/modele/pages.h"
#include "graph/graphker.h"
#include "numerics/servicesPrincipal.h"

#include <QStatusTipEvent>

#include <algorithm>

TSelectPageDlg::TSelectPageDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    const auto relie = [this](QPushButton *bouton, void (TSelectPageDlg::*commande)()) {
        connect(bouton, &QPushButton::clicked, this, Commande([this, commande] { (this->*commande)(); }));
    };
    relie(AllBtn, &TSelectPageDlg::AllBtnClick);
    relie(OneBtn, &TSelectPageDlg::OneBtnClick);
    relie(OKBtn, &TSelectPageDlg::OKBtnClick);
    relie(AllOKBtn, &TSelectPageDlg::AllOKBtnClick);
    relie(OneOKBtn, &TSelectPageDlg::OneOKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectPageDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Protege([this] { FormShow(); });
}

// The hints of the buttons go to the status bar.
bool TSelectPageDlg::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        StatusBar->showMessage(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

int TSelectPageDlg::Hauteur(int nbrePages, bool barreEtat)
{
    // 5 pages with the status bar give 200, raised to 260; 10 pages without it give 280; 20 pages
    // give 500, lowered to 420.
    const int hauteur = 22 * nbrePages + 60 + (barreEtat ? 30 : 0);
    return std::min(420, std::max(barreEtat ? 260 : 240, hauteur));
}

void TSelectPageDlg::FormShow()
{
    PageListBox->clear();
    for (int p = 1; p <= NbrePages; ++p) {
        // Item p - 1 holds page p; OneBtnClick and OKBtnClick rely on this order.
        auto *item = new QListWidgetItem(QString::number(p) + QStringLiteral(" : ") + pages[p]->CommentaireP, PageListBox);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(pages[p]->Active ? Qt::Checked : Qt::Unchecked);
    }
    resize(width(), Hauteur(NbrePages, StatusBar->isVisibleTo(this)));
}

void TSelectPageDlg::AllBtnClick()
{
    for (int i = 0; i < PageListBox->count(); ++i)
        PageListBox->item(i)->setCheckState(Qt::Checked);
}

void TSelectPageDlg::OneBtnClick()
{
    for (int i = 0; i < PageListBox->count(); ++i)
        PageListBox->item(i)->setCheckState(i + 1 == pageCourante ? Qt::Checked : Qt::Unchecked);
}

void TSelectPageDlg::OKBtnClick()
{
    int actives = 0;
    for (int p = 1; p <= NbrePages; ++p) {
        const QListWidgetItem *item = PageListBox->item(p - 1);
        // A page with no item in the list becomes inactive.
        pages[p]->Active = item != nullptr && item->checkState() == Qt::Checked;
        actives += pages[p]->Active ? 1 : 0;
    }
    Tpage *courante = PageCourante();
    // Without a tick the current page stays active, so at least one page is drawn whenever there
    // is a current page.
    if (actives == 0 && courante != nullptr) {
        courante->Active = true;
        actives = 1;
    }
    // More than one active page means the graph draws them together.
    GrapheVariab->superposePage = actives > 1;
    if (courante != nullptr && !courante->Active) {
        int premiere = NbrePages;
        // The last page is not tested: when no earlier page is active, it must be the active one,
        // since at least one page is.
        for (int p = 1; p < NbrePages; ++p)
            if (pages[p]->Active) {
                premiere = p;
                break;
            }
        pageCourante = premiere;
        // The quantities show the new current page, as the page commands leave them.
        pages[pageCourante]->affecteConstParam();
        pages[pageCourante]->affecteVariableP(false);
    }
    WMMesMaj(TtypeMaj::SelectionPages);
    accept();
}

// The graph learns that the pages are drawn together before the refresh redraws it.
void TSelectPageDlg::AllOKBtnClick()
{
    for (int p = 1; p <= NbrePages; ++p)
        pages[p]->Active = true;
    // Every page is active, so the graph draws them together even with a single page.
    GrapheVariab->superposePage = true;
    WMMesMaj(TtypeMaj::SelectionPages);
    accept();
}

void TSelectPageDlg::OneOKBtnClick()
{
    for (int p = 1; p <= NbrePages; ++p)
        pages[p]->Active = p == pageCourante;
    GrapheVariab->superposePage = false;
    WMMesMaj(TtypeMaj::SelectionPages);
    accept();
}
