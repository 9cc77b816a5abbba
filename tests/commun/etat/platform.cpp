// The print job's state, put back after a test (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "platform/impression.h"

namespace etatPlatform {

const bool gardes = etatGlobal::gardeVariables(Imprimante, ImprimanteOK);

} // namespace etatPlatform
