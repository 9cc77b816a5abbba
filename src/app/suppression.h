#pragma once
// The choice of one quantity for an operation its opener asks for: deleting a quantity,
// sorting the rows of every page by a variable, or making the phase of a variable
// continuous. The list offers the quantities the operation applies to; OK carries it out.
#include "app/dialoguesGrandeurs.h"
#include "ui_suppression.h"

#include <QDialog>

class TSuppressionDlg : public QDialog, public Ui::TSuppressionDlg
{
    Q_OBJECT
public:
    explicit TSuppressionDlg(QWidget *parent = nullptr);

    // The texts of the operation and the list of the quantities offered.
    void FormShow();
    // The operation on the selected quantity; the dialog closes with OK, unless a new
    // quantity it would make is refused.
    void OKBtnClick();
    // The sort's check box is kept; the dialog closes with Cancel.
    void CancelBtnClick();

    QString nomDefaut;                  // selected when the dialog opens
    Toperation Operation = oSuppression;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void supprime(int code);
    void trie(int code);
    // False when the continuous-phase quantity is refused.
    bool phase(int code);
};
