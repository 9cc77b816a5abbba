#pragma once
// The window that shows the last chronophotograph made from a video: one picture filling a
// fixed 640 x 480 client area. Made by the video window when a chronophotograph is first
// finished, freed when that window closes.
#include "ui_chronoViewU.h"

#include <QWidget>

class TChronoForm : public QWidget, public Ui::TChronoForm
{
    Q_OBJECT
public:
    explicit TChronoForm(QWidget *owner);
};
