// Mesuriel: the program block. Sets up the application, runs the start-up, installs the
// services of the views, of modelling and of acquisition (the main window asks them for its graphs and
// windows as it is made) and creates the main window, the shared pictures and the shared
// file-name dialog, then hands the window the files named on the command line (the desktop's
// "mesuriel %F") or sent by the desktop meanwhile: after its first activation, before its
// start-up tick, which then builds no default document. The window goes before the
// application object and the document, so that the preferences it writes at its end are
// written.
#include "app/aPropos.h"
#include "app/demarrage.h"
#include "app/images.h"
#include "app/mesMain.h"
#include "acquisition/acquisition.h"
#include "document/modele/cycledoc.h"
#include "files/saveasU.h"
#include "modelling/modelisation.h"
#include "numerics/protege.h"
#include "views/vues.h"

#include <memory>

int main(int argc, char **argv)
{
    TApplicationMesuriel app(argc, argv);
    Demarrage();
    InstalleVues();
    InstalleModelisation();
    InstalleAcquisition();
    auto fenetre = std::make_unique<TFMesurielMain>();
    auto images = std::make_unique<TImagesData>();
    ImagesData = images.get();
    auto saveAs = std::make_unique<TSaveAsForm>(fenetre.get());
    SaveAsForm = saveAs.get();
    app.setWindowIcon(QIcon(IconeProgramme(64)));
    fenetre->show();
    Protege([&] { fenetre->OuvreFichiersExterieurs(FichiersLigneCommande(QApplication::arguments()) + app.FichiersRecus); });
    app.FichiersRecus.clear();
    const int code = app.exec();
    SaveAsForm = nullptr;
    saveAs.reset();
    fenetre.reset();
    ImagesData = nullptr;
    FinModelisation();
    FinDocument();
    return code;
}
