// Mesuriel: the program block. Sets up the application, runs the start-up and shows the
// main window.
#include "app/demarrage.h"
#include "app/mesMain.h"
#include "document/modele/cycledoc.h"

int main(int argc, char **argv)
{
    TApplicationMesuriel app(argc, argv);
    Demarrage();
    TFMesurielMain fenetre;
    FMesurielMain = &fenetre;
    fenetre.show();
    const int code = app.exec();
    FMesurielMain = nullptr;
    FinDocument();
    return code;
}
