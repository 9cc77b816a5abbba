// The units of the model parameters, which nobody types: each model line's tree must have the
// unit of its ordinate (over the abscissa's for each order of a differential model), which
// gives its parameters theirs; a second pass uses the units the first one found.
#include "document/modele/uniteParametres.h"

#include "document/formules/compileUnite.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"

namespace {

// One family of models with its parameters: those of the data, or of the parameters graph.
struct Famille {
    TableauModeles &modeles;
    int nbreModeles;
    TableauParametres &parametres;
    int nbreParametres;
    CodeGrandeur premierCode; // code of parameter 1
};

const Tunite *uniteDeCode(CodeGrandeur code)
{
    return code >= 0 && code < grandeurInconnue && grandeurs[code] != nullptr ? grandeurs[code]
                                                                             : nullptr;
}

void reinitialise(Tgrandeur &p)
{
    p.RecopieUnite(UniteNulle);
    p.Correct = true;
    p.Adaptable = true;
    p.UniteDonnee = false;
}

void passe(const Famille &f)
{
    for (int m = 1; m <= f.nbreModeles; ++m) {
        const Tmodele *modele = f.modeles[m];
        const Tunite *uy = modele != nullptr ? uniteDeCode(modele->indexY) : nullptr;
        if (uy == nullptr)
            continue;
        Tunite U(*uy);
        const Tunite *ux = uniteDeCode(modele->indexX);
        const int ordre = modele->genreC == g_diff1 ? 1 : modele->genreC == g_diff2 ? 2 : 0;
        for (int k = 0; k < ordre && ux != nullptr; ++k)
            sansErreur(U, [&] { U.MoinsUnite(*ux); });
        PropageUnite(modele->calcul, U);
    }
}

bool resteAdaptable(const Famille &f)
{
    for (int i = 1; i <= f.nbreParametres; ++i)
        if (f.parametres[i] != nullptr && f.parametres[i]->Adaptable)
            return true;
    return false;
}

void infereUnites(const Famille &f, const std::array<bool, MaxParametres + 1> &marques, bool inverses)
{
    for (int i = 1; i <= f.nbreParametres; ++i)
        if (!marques[i] && f.parametres[i] != nullptr)
            reinitialise(*f.parametres[i]);
    passe(f);
    if (resteAdaptable(f))
        passe(f);
    for (int i = 1; i <= f.nbreParametres; ++i) {
        Tgrandeur *p = f.parametres[i];
        if (p == nullptr)
            continue;
        if (inverses && ParamInverse[i])
            sansErreur(*p, [&] { p->InverseUnite(); });
        p->imposeNomUnite(p->NomAff(0));
    }
    for (int m = 1; m <= f.nbreModeles; ++m) {
        const Tmodele *modele = f.modeles[m];
        if (modele == nullptr)
            continue;
        const Tunite *uy = uniteDeCode(modele->indexY);
        const Tunite *ux = uniteDeCode(modele->indexX);
        if (uy == nullptr || ux == nullptr)
            continue;
        for (int i = 1; i <= f.nbreParametres; ++i)
            if (f.parametres[i] != nullptr && modele->depend.test(f.premierCode + i - 1))
                sansErreur(*f.parametres[i], [&] { f.parametres[i]->VerifTaux(*uy, *ux); });
    }
}

} // namespace

void UniteParametres()
{
    const Famille f{Modeles, NbreModele, Parametres, NbreParam, 101};
    // The parameters that hold the initial values of a differential model keep their unit.
    std::array<bool, MaxParametres + 1> marques{};
    const Tmodele *premier = NbreModele >= 1 ? Modeles[1] : nullptr;
    if (premier != nullptr && (premier->genreC == g_diff1 || premier->genreC == g_diff2)) {
        for (int m = 1; m <= NbreModele; ++m) {
            const Tmodele *modele = Modeles[m];
            if (modele == nullptr || modele->calcul == nullptr)
                continue;
            for (int i = 1; i <= NbreParam; ++i) {
                const Tgrandeur *p = Parametres[i];
                if (p != nullptr && (p == modele->calcul->varx
                                     || (modele->genreC == g_diff2 && p == modele->calcul->vary)))
                    marques[i] = true;
            }
        }
    }
    infereUnites(f, marques, true);
}

void UniteParametresGlb()
{
    const Famille f{ModelesGlb, NbreModeleGlb, ParametresGlb, NbreParamGlb, 112};
    infereUnites(f, {}, false);
}
