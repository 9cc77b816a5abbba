#pragma once
// The choice of the active pages: the pages that the graph draws together. One item per
// page, ticked when the page is active; OK makes the ticked pages active, the two other OK
// buttons every page or the current page alone.
#include "ui_selectPage.h"

#include <QDialog>

class TSelectPageDlg : public QDialog, public Ui::TSelectPageDlg
{
    Q_OBJECT
public:
    explicit TSelectPageDlg(QWidget *parent = nullptr);

    // One item per page, "number : comment", ticked when active; the height follows the
    // number of pages.
    void FormShow();
    // The height for n pages: 22 points a page and 60, plus the status bar's 30 when it is
    // shown; at least 260 with it, 240 without; at most 420.
    static int Hauteur(int nbrePages, bool barreEtat);
    void AllBtnClick();
    void OneBtnClick();
    // The ticks become the pages' Active; no tick keeps the current page active, and a
    // current page left inactive gives way to the first active one.
    void OKBtnClick();
    void AllOKBtnClick();
    void OneOKBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
};
