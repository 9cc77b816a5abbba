// Fuzz target of the text tables: any bytes read as a new document, then appended to it
// (or, when refused, appended to a small document of two Variables and a constant).
#include "numerics/affichenombre.h"

#include "cibles.h"
#include "essai.h"

namespace {

// t and x on one page of two rows, and a constant k.
void petitDocumentTableur()
{
    ResetDocument();
    const CodeGrandeur t = AjouteExperimentale(QStringLiteral("t"), Variable);
    const CodeGrandeur x = AjouteExperimentale(QStringLiteral("x"), Variable);
    AjouteExperimentale(QStringLiteral("k"), Constante);
    if (!NouvellePage())
        return;
    Tpage &p = *pages[pageCourante];
    p.SetNmes(2);
    for (int i = 0; i < 2; ++i) {
        (*p.ValeurVar[t])[i] = i;
        (*p.ValeurVar[x])[i] = 2 * i;
    }
}

} // namespace

int EssaiLitTableur(const uint8_t *donnees, size_t taille)
{
    static const QString nom = FichierEssai("txt");
    FormatDateCourte = QStringLiteral("dd/MM/yyyy"); // the dates of the corpus, day first
    if (!PrepareEssai(nom, donnees, taille))
        return 0;
    if (!Lecture([] { return FichierMesuriel.LitTableur(nom); }))
        petitDocumentTableur();
    Ajout([] { return FichierMesuriel.AjouteTableur(nom); });
    return 0;
}

CIBLE_FUZZ(EssaiLitTableur)
