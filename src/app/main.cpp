// Mesuriel: the program block. Sets up the application and shows the main window.
#include "app/mesMain.h"
#include "platform/dialoguesQt.h"

#include <QApplication>

int main(int argc, char **argv)
{
    TApplicationMesuriel app(argc, argv);
    InstalleDialoguesQt();
    TFMesurielMain fenetre;
    FMesurielMain = &fenetre;
    fenetre.show();
    return app.exec();
}
