#pragma once
// The options of the Fourier analysis: the quantities analysed, the name of the frequency
// quantity, the automatic frequency scale and the peak threshold, the decibel scale and its
// floor, the envelope, the line width, the superposition of pages, the separated curves and
// their offset, and the sonagram's colour scale. Opened by the Fourier window's Options
// button; OK stores the dialog's own settings, then the window applies the rest.
#include "ui_optfft.h"

#include <QDialog>
#include <QStringList>

class TOptionsFFTDlg : public QDialog, public Ui::TOptionsFFTDlg
{
    Q_OBJECT
public:
    explicit TOptionsFFTDlg(QWidget *parent = nullptr);

    // Prepared from the Fourier window: "en dB", the envelope, the quantities offered
    // (checked when analysed), then Init.
    void init();
    // The controls from the settings and the spectrum graph.
    void Init();
    // What OK does: BtnOKClick, then the Fourier window's part.
    void apply();
    // The settings the dialog owns.
    void BtnOKClick();
    void dBCheckBoxClick();
    void SuperPagesCBClick();
    void PagesBtnClick();

    // The names offered, and those checked, in list order.
    QStringList Offerts() const;
    QStringList Coches() const;

    double MiniDecibel = 0; // decibel floor (an amplitude) between opening and closing

private:
    int plancherInitial_ = 0; // the floor spin's value at opening
};
