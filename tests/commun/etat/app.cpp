// The program's own options, which the start-up reads from the preferences, put back after a
// test (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "app/reglagesProgramme.h"

namespace etatApp {

const bool gardes = etatGlobal::gardeVariables(ReglagesProgramme);

} // namespace etatApp
