// Fuzz target of the native and XML readers with every settings section's owner present:
// the program's main window made after the views and modelling installed their services,
// so that the variables graph, the Fourier window, the statistics options and the
// parameters graph read (and write) their sections. An input that begins with '<' is read
// as XML, any other as a native file; a document that was read goes through the round trip
// once it has been written and read once (see VerifieAllerRetour).
#include "app/demarrage.h"
#include "app/mesMain.h"
#include "modelling/modelisation.h"
#include "views/vues.h"

#include "cibles.h"
#include "essai.h"

#include <cctype>

namespace {

// The program as main() starts it, once.
void demarre()
{
    static const bool fait = [] {
        Demarrage();
        InstalleVues();
        InstalleModelisation();
        new TFMesurielMain; // kept for the run: it owns the graphs whose sections are read
        return true;
    }();
    (void)fait;
}

bool estXML(const uint8_t *donnees, size_t taille)
{
    for (size_t i = 0; i < taille; ++i)
        if (!std::isspace(donnees[i]))
            return donnees[i] == '<' || (donnees[i] == 0xEF && i + 3 < taille && donnees[i + 3] == '<');
    return false;
}

} // namespace

int EssaiReglages(const uint8_t *donnees, size_t taille)
{
    demarre();
    const bool xml = estXML(donnees, taille);
    static const QString win = FichierEssai("mw3"), sortieWin = FichierEssai("sortie.mw3");
    static const QString mxml = FichierEssai("mxml"), sortieXML = FichierEssai("sortie.mxml");
    const QString &nom = xml ? mxml : win;
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    if (xml) {
        if (Lecture([&] { return LitXMLEssai(nom); }))
            VerifieAllerRetour(sortieXML, EcritXMLEssai, LitXMLEssai, true);
    } else if (Lecture([&] { return LitWinEssai(nom); })) {
        VerifieAllerRetour(sortieWin, EcritWinEssai, LitWinEssai, true);
    }
    return 0;
}

CIBLE_FUZZ(EssaiReglages)
