// The file options, put back after a test (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "files/mesfile.h"

namespace etatFiles {

const bool gardes = etatGlobal::gardeVariables(ReglagesFichiers);

} // namespace etatFiles
