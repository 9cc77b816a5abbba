// The settings of document and the document's values that its reset leaves as they are
// (the simulated abscissa, the spectrum's labels, the state of the last compilation and of
// the global model), put back after a test (commun/etatGlobal.h). The pages, quantities
// and models themselves are the fixtures' to reset, and so is the hook that lets the models
// forget a freed quantity, installed once with the document (DebutDocument).
#include "commun/etatGlobal.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/reglagesAjustement.h"

namespace etatDocument {

const bool gardes =
    etatGlobal::gardeVariables(ReglagesAjustement, MinSimulation, MaxSimulation, EchelleLogSimulation,
                               DeltaSimulation, NbreHarmAff, OptimiseFFT, CompileAfaire, NomFichierDonnees)
    && etatGlobal::gardeVariables(CompilationGlobale, ParamInverse, ParamInversable, ParamInverseModifie,
                                  MessageErreurCalcul, MessageErreurCompile, ParamModeleUtilise, NmesCourant,
                                  NbreFFTCourant)
    && etatGlobal::gardeVariables(NbreModeleGlb, NbreFonctionSuperposeeGlb, Chi2Glb, PrecisionModeleGlb,
                                  chi2ActifGlb);

} // namespace etatDocument
