// The acquisition options, the video's correction and the serial devices tests add, put
// back after a test (commun/etatGlobal.h).
#include "acquisition/reglagesAcquisition.h"
#include "acquisition/rollingShutterCalc.h"
#include "acquisition/voieSerie.h"
#include "commun/etatGlobal.h"

namespace etatAcquisition {

const bool gardes = etatGlobal::gardeVariables(ReglagesAcquisition, CorrectionRS, SerialLink::DevicesAjoutes);

} // namespace etatAcquisition
