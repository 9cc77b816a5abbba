// The settings and globals of numerics that a test may change, and the services of its
// hooks, put back after it (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "numerics/affichenombre.h"
#include "numerics/dialogue.h"
#include "numerics/fichierAtomique.h"
#include "numerics/fmath.h"
#include "numerics/ligneswin.h"
#include "numerics/listeLatex.h"
#include "numerics/mesutil.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/servicesPrincipal.h"
#include "numerics/uniteker.h"
#include "numerics/versions.h"

namespace etatNumerics {

const bool gardes =
    etatGlobal::gardeVariables(ReglagesCalcul, SeparateurDecimal, FormatDateCourte, AngleEnDegre, ModeLatex,
                               ExposantLatex, ListeLatex, MarqueLatex)
    // the version of the vector kernels, which a comparison of the versions sets
    && etatGlobal::gardeVariables(VersionNoyaux)
    // the document's source and state, which a document read or made sets
    && etatGlobal::gardeVariables(TriDonnees, ModeAcquisition, LectureEnCours, AjoutEnCours, ModifFichier,
                                  ErreurCompileAffichee, ErreurExpressions, NbreParamAnim, ErreurFichier)
    // the folders, made from HOME at start
    && etatGlobal::gardeVariables(RepHome, RepDocuments, RepIni, NomFichierIni, NomFichierTravail,
                                  NomFichierBitmap, FichierAidePdf, FichierAideHtml, RepExemples, RepArduino)
    && etatGlobal::gardeService(InstalleMajGenerale) && etatGlobal::gardeService(InstalleServiceDialogue)
    && etatGlobal::gardeService(InstalleSyncFichier) && etatGlobal::gardeService(InstalleSyncDossier) && etatGlobal::gardeService(InstalleObservateurTexteWin)
    && etatGlobal::gardeService(InstalleSubstitutionTexteWin);

} // namespace etatNumerics
