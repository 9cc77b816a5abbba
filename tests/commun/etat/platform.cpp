// The print job's state and the desktop service, put back after a test (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "platform/bureau.h"
#include "platform/impression.h"

namespace etatPlatform {

// The printers' service is left out: installing one lets go of the printer chosen.
const bool gardes = etatGlobal::gardeVariables(Imprimante, ImprimanteOK)
                    && etatGlobal::gardeService(InstalleServiceBureau);

} // namespace etatPlatform
