// Fuzz target of the CSV import: any bytes read as a new document, then appended to it.
// The seed corpus holds a file of each layout, so that every reader is reached.
#include "numerics/affichenombre.h"

#include "cibles.h"
#include "essai.h"

int EssaiLitCSV(const uint8_t *donnees, size_t taille)
{
    static const QString nom = FichierEssai("csv");
    FormatDateCourte = QStringLiteral("dd/MM/yyyy"); // the dates of the corpus, day first
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    if (Lecture([] { return FichierMesuriel.LitCSV(nom, true); }))
        Ajout([] { return FichierMesuriel.LitCSV(nom, false); });
    return 0;
}

CIBLE_FUZZ(EssaiLitCSV)
