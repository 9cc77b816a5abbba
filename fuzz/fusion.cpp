// Fuzz target of the merges: any bytes merged into an open document of two pages as a
// native file, a CSV table and a text table. A merge that reports failure must leave the
// document exactly as it was (quantities, formats, pages, values, comments, memo).
#include "cibles.h"
#include "essai.h"

namespace {

template <class F>
void fusionne(const QString &nom, const uint8_t *donnees, size_t taille, F fusion)
{
    if (!PrepareEssai(nom, donnees, taille))
        return;
    DocumentDeuxPages();
    Ajout([&] { return fusion(nom); });
}

} // namespace

int EssaiFusion(const uint8_t *donnees, size_t taille)
{
    static const QString win = FichierEssai("mw3"), csv = FichierEssai("csv"), txt = FichierEssai("txt");
    fusionne(win, donnees, taille, [](const QString &n) { return FichierMesuriel.AjouteWin(n); });
    fusionne(csv, donnees, taille, [](const QString &n) { return FichierMesuriel.LitCSV(n, false); });
    fusionne(txt, donnees, taille, [](const QString &n) { return FichierMesuriel.AjouteTableur(n); });
    return 0;
}

CIBLE_FUZZ(EssaiFusion)
