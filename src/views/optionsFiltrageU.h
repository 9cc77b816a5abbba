#pragma once
// The choice of the window of frequency-domain filtering: the rectangular window, or the
// rectangle corrected for the leakage of a duration that is not a whole number of periods.
#include "ui_optionsFiltrageU.h"

#include <QDialog>

class TOptionsFiltreDlg : public QDialog, public Ui::TOptionsFiltreDlg
{
    Q_OBJECT
public:
    explicit TOptionsFiltreDlg(QWidget *parent = nullptr);

    // The ten lines of the explanation.
    void init();
    // "Sans correction": the rectangular window; "Avec correction": the corrected one.
    void BitBtn1Click();
    void BitBtn2Click();
};
