#pragma once
// The about box: the program's icon and name, its version, what it is for, how to reach its
// author and its mailing list, and the page of the latest version.
#include "ui_aPropos.h"

#include <QDialog>
#include <QPixmap>

class TAboutBox : public QDialog, public Ui::TAboutBox
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    // The name of the product on this platform: "Mesuriel pour Linux".
    void FormShow();
    // The page of the latest version, through the desktop.
    void ReleaseBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// Made by the main window on first use, kept until the window goes.
inline TAboutBox *AboutBox = nullptr;

// The program's icon drawn at the given size (installed beside the program for the desktop).
QPixmap IconeProgramme(int taille);
