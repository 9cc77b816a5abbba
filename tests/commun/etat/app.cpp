// The program's own options, which the start-up reads from the preferences, and the services
// of the upper layers, put back after a test (commun/etatGlobal.h).
#include "app/dialoguesGrandeurs.h"
#include "app/reglagesProgramme.h"
#include "app/servicesVues.h"
#include "commun/etatGlobal.h"

namespace etatApp {

const bool gardes =
    etatGlobal::gardeVariables(ReglagesProgramme) && etatGlobal::gardeService(InstalleDialoguesGrandeurs)
    && etatGlobal::gardeService(InstalleServiceVues) && etatGlobal::gardeService(InstalleServiceModelisation)
    && etatGlobal::gardeService(InstalleServiceAcquisition);

} // namespace etatApp
