// The graph settings and the drawing's shared state, put back after a test
// (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "graph/graphkerDefs.h"
#include "graph/graphkerPaintBox.h"

namespace etatGraph {

const bool gardes = etatGlobal::gardeVariables(ReglagesGraphe, TailleFenetreGraphe, NbrePointsTrace,
                                               AxeLogImpossible, MessagesDifferes);

} // namespace etatGraph
