#pragma once
// The options of the Arduino oscilloscope: serial device and speed, block size, windowed-
// sinc oversampling, ADC resolution, and three board presets that also open their example
// program. The oscilloscope fills it and reads it back after OK.
#include "ui_arduinoOscilloDlg.h"

#include <QDialog>

class QPushButton;

class TArduinoOscilloDlg : public QDialog, public Ui::TArduinoOscilloDlg
{
    Q_OBJECT
public:
    explicit TArduinoOscilloDlg(QWidget *parent = nullptr);
    ~TArduinoOscilloDlg() override;

    void FormShow();
    // Selects the preset's resolution, block size and speed, then opens its program with
    // the desktop.
    void UnoBtnClick(QPushButton *bouton);
    // The oversampling factor's maximum for the block size; the box and the warning show
    // when oversampling is ticked.
    void MiseAJourSinc();
    // The example program of a preset button.
    QString CheminExemple(const QPushButton *bouton) const;

protected:
    void showEvent(QShowEvent *event) override;
};

// The dialog, made on first use by the oscilloscope's "Options".
inline TArduinoOscilloDlg *ArduinoOscilloDlg = nullptr;
