// The graph settings, the drawing's shared state and the graph's hooks, put back after a
// test (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "graph/graphkerDefs.h"
#include "graph/graphkerEchelle.h"
#include "graph/graphkerPaintBox.h"

namespace etatGraph {

const bool gardes = etatGlobal::gardeVariables(ReglagesGraphe, TailleFenetreGraphe, NbrePointsTrace,
                                               AxeLogImpossible, MessagesDifferes)
                    && etatGlobal::gardeService(InstalleAfficheMessageDiffere)
                    && etatGlobal::gardeService(InstalleChercheColonnesDerivees);

} // namespace etatGraph
