#pragma once
// The options of the Arduino line acquisition window: port and speed, point-by-point or
// temporal mode, sweep, trigger, commands, and the example programs shipped with the
// program. The window fills it and reads it back after OK.
#include "ui_arduinoDlg.h"

#include <QDialog>

class QPushButton;

class TArduinoDlg : public QDialog, public Ui::TArduinoDlg
{
    Q_OBJECT
public:
    explicit TArduinoDlg(QWidget *parent = nullptr);
    ~TArduinoDlg() override;

    void FormShow();
    void PointRBChange();
    void tempsCBChange();
    // Puts the example's settings into the dialog, then opens its program with the desktop.
    void ExPointBtnClick(QPushButton *bouton);
    // The program file of an example button.
    QString CheminExemple(const QPushButton *bouton) const;

protected:
    void showEvent(QShowEvent *event) override;
};

// The dialog, made on first use by the window's "Options".
inline TArduinoDlg *ArduinoDlg = nullptr;
