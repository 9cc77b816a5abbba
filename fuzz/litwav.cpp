// Fuzz target of the WAV reader: any bytes read as a new document's page, then as a page of
// an open document of two pages (whose t and x take the time and the first channel).
#include "cibles.h"
#include "essai.h"

int EssaiLitWav(const uint8_t *donnees, size_t taille)
{
    static const QString nom = FichierEssai("wav");
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    Lecture([] { return FichierMesuriel.LitWav(nom); });
    ViderEssai();
    DocumentDeuxPages();
    Ajout([] { return FichierMesuriel.LitWav(nom); });
    return 0;
}

CIBLE_FUZZ(EssaiLitWav)
