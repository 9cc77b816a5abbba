// Mesuriel: the program block. Sets up the application, runs the start-up and creates the
// main window, then the shared file-name dialog.
#include "app/demarrage.h"
#include "app/mesMain.h"
#include "document/modele/cycledoc.h"
#include "files/saveasU.h"

int main(int argc, char **argv)
{
    TApplicationMesuriel app(argc, argv);
    Demarrage();
    TFMesurielMain fenetre;
    FMesurielMain = &fenetre;
    TSaveAsForm saveAs(&fenetre);
    SaveAsForm = &saveAs;
    fenetre.show();
    const int code = app.exec();
    SaveAsForm = nullptr;
    FMesurielMain = nullptr;
    FinDocument();
    return code;
}
