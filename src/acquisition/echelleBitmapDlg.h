#pragma once
// The digitising window's axes dialog: names, units, meanings, values at the origin and at
// the end of each axis, logarithmic or polar axes, the index quantity and its increment.
// OK writes them into the window and stays open on a refused entry.
#include "ui_echelleBitmapDlg.h"

#include <QDialog>

class TBitmapForm;

class TEchelleBitmapDlg : public QDialog, public Ui::TEchelleBitmapDlg
{
    Q_OBJECT
public:
    explicit TEchelleBitmapDlg(TBitmapForm *form);
    ~TEchelleBitmapDlg() override;

    // The window's settings into the grid and boxes (columns 4 and 5 keep what was typed).
    void FormActivate();
    // True when every entry was taken; a refused name is shown with its cell selected, the
    // other rows and settings are still read. A value that is not a number raises.
    bool OKBtnClick();
    void PolaireCBChange();
    void avecTCBChange();

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TBitmapForm *const form_;
};

inline TEchelleBitmapDlg *EchelleBitmapDlg = nullptr;
