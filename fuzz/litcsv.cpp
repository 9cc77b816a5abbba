// Fuzz target of the CSV import: any bytes, read as a new document and then merged into
// it, must end in a result and a message, never a crash, a hang or undefined behaviour.
// The seed corpus holds a file of each layout, so that every reader is reached.
#include "files/mesfile.h"
#include "numerics/affichenombre.h"

#include "essai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const QString nom = FichierEssai("csv");
    FormatDateCourte = QStringLiteral("dd/MM/yyyy"); // the dates of the corpus, day first
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    if (FichierMesuriel.LitCSV(nom, true))
        FichierMesuriel.LitCSV(nom, false);
    return 0;
}
