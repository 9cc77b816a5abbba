// Fuzz target of the native file appended to an open document of two pages: a refused
// append leaves the document as it was; an accepted one keeps within the limits.
#include "cibles.h"
#include "essai.h"

int EssaiAjouteWin(const uint8_t *donnees, size_t taille)
{
    static const QString nom = FichierEssai("mw3");
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    DocumentDeuxPages();
    Ajout([] { return FichierMesuriel.AjouteWin(nom); });
    return 0;
}

CIBLE_FUZZ(EssaiAjouteWin)
