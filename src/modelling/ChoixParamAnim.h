#pragma once
// The dialog of the animated parameters: per record its bounds, step, active mark and
// geometric variation, and the automatic scale of the graph. Its logic runs in plain
// methods, so that it can be driven without exec().
#include "ui_ChoixParamAnim.h"

#include <QDialog>

class TparamAnimation;

class TParamAnimationDlg : public QDialog, public Ui::TParamAnimationDlg
{
    Q_OBJECT
public:
    explicit TParamAnimationDlg(QWidget *parent = nullptr);
    // The rows of the records in use.
    void FormActivate();
    // The grid into the records, each range and step validated.
    void OKBtnClick();
};

// The range and step of one record validated as the dialog's OK does; false (with the
// factor, start and message replaced) when a geometric range holds a bound of 0.
bool ValideParamAnimation(TparamAnimation &r);
