// Fuzz target of the native file reader: any bytes read as a document; a document that was
// read is written, read and written again to the same bytes, then appended to itself.
#include "cibles.h"
#include "essai.h"

int EssaiLitWin(const uint8_t *donnees, size_t taille)
{
    static const QString nom = FichierEssai("mw3");
    static const QString sortie = FichierEssai("sortie.mw3");
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    if (!Lecture([] { return LitWinEssai(nom); }))
        return 0;
    VerifieAllerRetour(sortie, EcritWinEssai, LitWinEssai);
    Ajout([] { return FichierMesuriel.AjouteWin(nom); });
    return 0;
}

CIBLE_FUZZ(EssaiLitWin)
