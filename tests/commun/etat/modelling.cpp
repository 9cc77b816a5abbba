// The graphical models' shapes, kept for the whole run, put back after a test
// (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "modelling/modeleGr.h"

namespace etatModelling {

const bool gardes = etatGlobal::gardeVariables(ModeleGraphique);

} // namespace etatModelling
