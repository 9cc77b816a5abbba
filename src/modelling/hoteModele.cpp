#include "modelling/hoteModele.h"

namespace {

// Without a graph: the state is kept here, there are no coordinates to check or change,
// no abscissa world, no extrapolation, and the angle unit is left as it is.
class THoteParDefaut final : public THoteModele
{
public:
    TetatsModele EtatModele() const override { return etat; }
    void SetEtatModele(TetatsModele e) override { etat = e; }
    void ModeleModifie() override {}
    TcoordonneeModele Coordonnee(int) const override { return {}; }
    void ImposeCoordonnees(const std::vector<TcoordonneeModele> &) override {}
    CodeGrandeur AbscisseMonde() const override { return grandeurInconnue; }
    bool Extrapole() const override { return false; }
    void PassageEnRadian(bool) override {}

private:
    TetatsModele etat;
};

THoteParDefaut hoteParDefaut;
THoteModele *hoteInstalle = nullptr;

} // namespace

THoteModele &HoteModele()
{
    return hoteInstalle != nullptr ? *hoteInstalle : hoteParDefaut;
}

THoteModele *InstalleHoteModele(THoteModele *hote)
{
    THoteModele *precedent = hoteInstalle;
    hoteInstalle = hote;
    return precedent;
}
