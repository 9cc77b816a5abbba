// Mesuriel: the program block. Sets up the application and shows the main window.
#include "app/mesMain.h"
#include "files/mesfileXML.h"
#include "files/mesutilGui.h"
#include "files/saveasU.h"
#include "graph/graphkerDefs.h"

#include <QApplication>

int main(int argc, char **argv)
{
    TApplicationMesuriel app(argc, argv);
    InstalleDialoguesQt();
    // The XML variant of the document keeps the model colours of the graph kernel.
    InstalleCouleursModele(
        {[](int i) { return CouleurModele[i]; }, [](int i, TAlphaColor c) { CouleurModele[i] = c; }});
    TFMesurielMain fenetre;
    FMesurielMain = &fenetre;
    TSaveAsForm saveAs(&fenetre);
    SaveAsForm = &saveAs;
    fenetre.show();
    return app.exec();
}
