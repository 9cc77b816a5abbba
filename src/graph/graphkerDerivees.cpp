// The velocity and acceleration columns of a curve, found in the document.
#include "graphkerEchelle.h"

#include "document/formules/analyseur.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"

#include <utility>

namespace {
// Search set through InstalleChercheColonnesDerivees; while it is empty, the document's own search
// runs.
TchercheColonnesDerivees chercheInstallee;
} // namespace

bool ChercheColonnesDerivees(const TCourbe &c, bool vitesse, TcolonnesDerivees &cols)
{
    return chercheInstallee ? chercheInstallee(c, vitesse, cols) : ColonnesDeriveesDocument(c, vitesse, cols);
}

TchercheColonnesDerivees InstalleChercheColonnesDerivees(TchercheColonnesDerivees cherche)
{
    // The previous search is returned so that it can be put back; installing an empty one restores
    // the document search.
    return std::exchange(chercheInstallee, std::move(cherche));
}

bool ColonnesDeriveesDocument(const TCourbe &c, bool vitesse, TcolonnesDerivees &cols)
{
    // Each false return leaves cols untouched; it is written only once both columns are found.
    if (c.varX == nullptr || c.varY == nullptr || c.Page < 1 || c.Page > NbrePages || pages[c.Page] == nullptr)
        return false;
    Tpage &p = *pages[c.Page];
    const auto cherche = vitesse ? GrandeurVitesse : GrandeurAcceleration;
    const CodeGrandeur x = cherche(c.varX->nom), y = cherche(c.varY->nom);
    if (x >= NbreGrandeurs || y >= NbreGrandeurs)
        return false;
    const CodeGrandeur codeX = CodeDeGrandeur(c.varX.get());
    // When the curve plots the page's raw X column itself, the derivative columns come from the
    // raw values; otherwise from the smoothed ones.
    const bool brutes = codeX < grandeurInconnue && c.valX && c.valX.get() == p.ValeurVar[codeX].get();
    const ParGrandeur<PVecteur> &colonnes = brutes ? p.ValeurVar : p.ValeurLisse;
    if (!colonnes[x] || !colonnes[y])
        return false;
    cols.varDer = grandeurs[x];
    cols.x = colonnes[x];
    cols.y = colonnes[y];
    return true;
}
