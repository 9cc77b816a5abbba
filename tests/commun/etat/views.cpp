// The quantities the statistics tab shows and the views' hooks, put back after a test
// (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "views/coordphys.h"
#include "views/grapheVariabU.h"
#include "views/ongletGraphe.h"
#include "views/statConstruction.h"

namespace etatViews {

const bool gardes = etatGlobal::gardeVariables(IndexStat, IndexEffectif)
                    && etatGlobal::gardeService(InstalleDialogueOptionsVitesse)
                    && etatGlobal::gardeService(InstalleDialogueCoordonnees)
                    && etatGlobal::gardeService(InstalleEtatModeleNum);

} // namespace etatViews
