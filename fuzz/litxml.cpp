// Fuzz target of the XML variant's reader: any bytes read as a document; a document that
// was read is written, read and written again to the same bytes.
#include "cibles.h"
#include "essai.h"

int EssaiLitXML(const uint8_t *donnees, size_t taille)
{
    static const QString lu = FichierEssai("mxml");
    static const QString sortie = FichierEssai("sortie.mxml");
    if (!PrepareEssai(lu, donnees, taille))
        return 0;
    if (Lecture([] { return LitXMLEssai(lu); }))
        VerifieAllerRetour(sortie, EcritXMLEssai, LitXMLEssai);
    return 0;
}

CIBLE_FUZZ(EssaiLitXML)
