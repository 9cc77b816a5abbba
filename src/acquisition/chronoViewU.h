#pragma once
// The window that shows the last chronophotograph made from a video: one picture filling
// the client area, 640 x 480 for a picture wider than high, 480 x 640 for one higher than
// wide, less in one direction when the picture's aspect asks it. Made by the video window
// when a chronophotograph is first finished, freed when that window closes.
#include "ui_chronoViewU.h"

#include <QWidget>

class QImage;

class TChronoForm : public QWidget, public Ui::TChronoForm
{
    Q_OBJECT
public:
    explicit TChronoForm(QWidget *owner);

    // Shows the picture with its own aspect: the window takes the size of the picture
    // scaled to fit its area, so that a ball stays round.
    void MontreImage(const QImage &image);
};
