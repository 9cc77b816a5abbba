#pragma once
// The main window frame and the application object. The full window with its menus,
// tabs and grids comes with the main-window work; this frame is what starts today.
#include "numerics/servicesPrincipal.h"

#include <QApplication>
#include <QMainWindow>

// The application object keeps the program alive when an exception escapes an event
// handler: the error is shown and the event loop goes on.
class TApplicationMesuriel : public QApplication
{
public:
    TApplicationMesuriel(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

class TFMesurielMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFMesurielMain(QWidget *parent = nullptr);

    // The refresh after a change of data or definitions, reached through WMMesMaj of
    // numerics/servicesPrincipal.h. The views it brings up to date come with them.
    void WMMesMaj(TtypeMaj typeMaj);
};

// The main window; it exists for the whole run.
inline TFMesurielMain *FMesurielMain = nullptr;
