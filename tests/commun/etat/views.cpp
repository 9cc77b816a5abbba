// The quantities the statistics tab shows, put back after a test (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "views/statConstruction.h"

namespace etatViews {

const bool gardes = etatGlobal::gardeVariables(IndexStat, IndexEffectif);

} // namespace etatViews
