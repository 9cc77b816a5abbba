// Mesuriel: the program block. Sets up the application, runs the start-up and creates the
// main window, the shared pictures and the shared file-name dialog. The window goes before the application
// object and the document, so that the preferences it writes at its end are written.
#include "app/demarrage.h"
#include "app/images.h"
#include "app/mesMain.h"
#include "document/modele/cycledoc.h"
#include "files/saveasU.h"

#include <memory>

int main(int argc, char **argv)
{
    TApplicationMesuriel app(argc, argv);
    Demarrage();
    auto fenetre = std::make_unique<TFMesurielMain>();
    auto images = std::make_unique<TImagesData>();
    ImagesData = images.get();
    auto saveAs = std::make_unique<TSaveAsForm>(fenetre.get());
    SaveAsForm = saveAs.get();
    fenetre->show();
    const int code = app.exec();
    SaveAsForm = nullptr;
    saveAs.reset();
    fenetre.reset();
    ImagesData = nullptr;
    FinDocument();
    return code;
}
