// Fuzz target of the native file reader: any bytes, read as a document and appended to
// it, must end in a result and a message, never a crash, a hang or undefined behaviour.
#include "document/modele/pages.h"
#include "files/mesfile.h"

#include "essai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const QString nom = FichierEssai("mw3");
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    NomFichierDonnees = nom;
    if (FichierMesuriel.LitWin())
        FichierMesuriel.AjouteWin(nom);
    return 0;
}
