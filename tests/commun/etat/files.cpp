// The file options, the LaTeX export's ticks, the memo and the files' hooks, the settings
// sections' handlers, put back after a test (commun/etatGlobal.h).
#include "commun/etatGlobal.h"
#include "files/coordonneesfichier.h"
#include "files/latex.h"
#include "files/memovaleurs.h"
#include "files/mesLatex.h"
#include "files/mesfile.h"
#include "files/mesfileXML.h"
#include "files/reglagesfichier.h"

namespace etatFiles {

// The handler of a settings section.
bool gardeSection(QStringView cle)
{
    return etatGlobal::garde(
        [cle] {
            TsectionReglages section = InstalleSectionReglages(cle, {});
            InstalleSectionReglages(cle, section);
            return section;
        },
        [cle](const TsectionReglages &section) { InstalleSectionReglages(cle, section); });
}

const bool gardes =
    etatGlobal::gardeVariables(ReglagesFichiers, ChoixLatexRetenus)
    && etatGlobal::gardeService(InstalleMemoValeurs) && etatGlobal::gardeService(InstalleSuggereCoordonnees)
    && etatGlobal::gardeService(InstalleHorlogeXML)
    && etatGlobal::gardeService(InstalleCouleursModele) && etatGlobal::gardeService(InstalleMajResultatLatex)
    && gardeSection(CleFourier) && gardeSection(CleGrapheVar) && gardeSection(CleStatistique)
    && gardeSection(CleGrapheParam);

} // namespace etatFiles
