#pragma once
// "Options des vecteurs": size, number and colours of the velocity and acceleration
// vectors, and which quantities are the velocity and acceleration of the coordinate's
// positions. Opened by the "Vecteurs" menu for one coordinate.
#include "ui_optvitesse.h"

#include <QDialog>
#include <QStringList>

class TOptionsVitesseDlg : public QDialog, public Ui::TOptionsVitesseDlg
{
    Q_OBJECT
public:
    explicit TOptionsVitesseDlg(QWidget *parent = nullptr);

    // The controls from the options and the document (grandeurX, grandeurY set first).
    void init();
    // What OK does: the options, then the designations of the lists with a selection.
    void apply();

    QStringList ListeVar;       // the names offered
    QString grandeurX, grandeurY; // the positions of the coordinate

protected:
    void showEvent(QShowEvent *event) override;
};
