// Fuzz target of the XML variant's reader: any bytes, read as a document, must end in a
// result and a message, never a crash, a hang or undefined behaviour; a document that was
// read is written again.
#include "files/mesfile.h"

#include "essai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const QString lu = FichierEssai("mxml");
    static const QString ecrit = FichierEssai("sortie.mxml");
    if (!PrepareEssai(lu, donnees, taille))
        return 0;
    if (FichierMesuriel.LitXML(lu, true))
        FichierMesuriel.EcritXML(ecrit);
    return 0;
}
