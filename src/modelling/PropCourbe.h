#pragma once
// "Information": the period, frequency, peak-to-peak, RMS and mean values of one curve of a
// graph, and the computation settings that shape such curves: the smoothing filter's
// order, the points and the end treatment of the derivatives, the order of the smoothing
// of drawn lines.
#include "numerics/uniteker.h"
#include "ui_PropCourbe.h"

#include <QDialog>

class TCourbe;
class TgrapheMes;

class TPropCourbeForm : public QDialog, public Ui::TPropCourbeForm
{
    Q_OBJECT
public:
    explicit TPropCourbeForm(QWidget *parent = nullptr);
    ~TPropCourbeForm() override;

    // The groups and spin boxes for Acourbe, as the window shows.
    void FormShow();
    // The characteristics of Acourbe.
    void MaJ();
    // Derivative and smoothing settings applied: every page computed again.
    void AppliqueReglages();
    void OrdreSplineSEChange();

    TCourbe *Acourbe = nullptr;
    TgrapheMes *Agraphe = nullptr;
    Tunite varF; // the unit of a frequency over the curve's x

private:
    bool affichage_ = false; // the controls are being set: their changes apply nothing
};

inline TPropCourbeForm *PropCourbeForm = nullptr;
