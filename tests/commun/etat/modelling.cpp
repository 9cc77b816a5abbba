// The graphical models' shapes, kept for the whole run, and the models' host, put back after
// a test (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "modelling/hoteModele.h"
#include "modelling/modeleGr.h"

namespace etatModelling {

const bool gardes = etatGlobal::gardeVariables(ModeleGraphique) && etatGlobal::gardeService(InstalleHoteModele);

} // namespace etatModelling
