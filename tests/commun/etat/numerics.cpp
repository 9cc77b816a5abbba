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

#include <QByteArray>
#include <QLocale>

#include <optional>

namespace etatNumerics {

// An environment variable, set or not.
bool gardeEnvironnement(const char *nom)
{
    return etatGlobal::garde(
        [nom] { return qEnvironmentVariableIsSet(nom) ? std::optional(qgetenv(nom)) : std::nullopt; },
        [nom](const std::optional<QByteArray> &v) { v ? qputenv(nom, *v) : qunsetenv(nom); });
}

const bool gardes =
    etatGlobal::gardeVariables(ReglagesCalcul, SeparateurDecimal, FormatDateCourte, AngleEnDegre, ModeLatex,
                               ExposantLatex, ListeLatex, MarqueLatex)
    // the document's source and state, which a document read or made sets
    && etatGlobal::gardeVariables(TriDonnees, ModeAcquisition, LectureEnCours, AjoutEnCours, ModifFichier,
                                  ErreurCompileAffichee, ErreurExpressions, NbreParamAnim, ErreurFichier)
    // the folders, made from HOME at start
    && etatGlobal::gardeVariables(RepHome, RepDocuments, RepIni, NomFichierIni, NomFichierTravail,
                                  NomFichierBitmap, FichierAidePdf, FichierAideHtml, RepExemples, RepArduino)
    && gardeEnvironnement("HOME") && gardeEnvironnement("XDG_CONFIG_HOME")
    && gardeEnvironnement("XDG_DATA_DIRS")
    && etatGlobal::garde([] { return QLocale(); }, [](const QLocale &l) { QLocale::setDefault(l); })
    && etatGlobal::gardeService(InstalleMajGenerale) && etatGlobal::gardeService(InstalleServiceDialogue)
    && etatGlobal::gardeService(InstalleSyncFichier) && etatGlobal::gardeService(InstalleObservateurTexteWin)
    && etatGlobal::gardeService(InstalleSubstitutionTexteWin);

} // namespace etatNumerics
