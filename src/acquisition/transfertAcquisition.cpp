#include "acquisition/transfertAcquisition.h"

#include "app/mesMain.h"
#include "app/valeurs.h"
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/servicesPrincipal.h"

#include <QSet>

namespace {

// The quantity a transfer may fill: an experimental Variable of the document.
bool estExperimentale(CodeGrandeur code)
{
    const Tgrandeur *g = GrandeurUtilisateur(code);
    return g != nullptr && g->genreG == Variable && g->fonct.genreC == g_experimentale;
}

} // namespace

void AcquisitionTransfer::Verifie() const
{
    // A page that holds no row is taken again by AjoutePage.
    const bool pageReprise = NbrePages > 0 && pages[NbrePages] != nullptr && pages[NbrePages]->nmes() == 0;
    if (NbrePages >= MaxPages && !pageReprise)
        throw EMesuriel(constmes::erMaxPagesAcquisition);
    QSet<QString> vus;
    int nouvelles = 0;
    for (const TcolonneAcquisition &c : colonnes) {
        if (vus.contains(c.nom))
            throw EMesuriel(constmes::erNomDouble + c.nom);
        vus.insert(c.nom);
        const CodeGrandeur code = IndexNom(c.nom);
        if (code == grandeurInconnue) {
            if (!VerifNom(c.nom, grandeurInconnue))
                throw EMesuriel(MessageErreurCompile + QStringLiteral(" : ") + c.nom);
            ++nouvelles;
        } else if (!estExperimentale(code))
            throw EMesuriel(constmes::erNomNonExperimental + c.nom);
    }
    if (NbreGrandeurs + nouvelles > MaxGrandeurs)
        throw EMesuriel(constmes::erMaxGrandeurs);
}

void AcquisitionTransfer::Execute()
{
    Verifie();
    std::vector<CodeGrandeur> codes;
    for (const TcolonneAcquisition &c : colonnes) {
        CodeGrandeur code = IndexNom(c.nom);
        if (code == grandeurInconnue) {
            code = AjouteExperimentale(c.nom, Variable);
            if (code == grandeurInconnue)
                throw EMesuriel(constmes::erMaxGrandeurs); // checked above: cannot happen
            grandeurs[code]->setNomUnite(c.unite);
            grandeurs[code]->fonct.expression = c.signification;
        }
        codes.push_back(code);
    }
    if (!AjoutePage())
        throw EMesuriel(constmes::erMaxPagesAcquisition);
    Tpage &page = *pages[pageCourante];
    const int n = colonnes.empty() ? 0 : int(colonnes.front().valeurs.size());
    page.SetNmes(n);
    for (std::size_t k = 0; k < colonnes.size(); ++k) {
        TVecteur &v = *page.ValeurVar[codes[k]];
        const std::vector<double> &source = colonnes[k].valeurs;
        for (int j = 0; j < n && j < int(source.size()); ++j)
            v[std::size_t(j)] = source[std::size_t(j)];
        const std::vector<double> &u = colonnes[k].incertitudes;
        if (!u.empty() && page.IncertVar[codes[k]])
            for (int j = 0; j < n && j < int(u.size()); ++j)
                (*page.IncertVar[codes[k]])[std::size_t(j)] = u[std::size_t(j)];
    }
    page.affecteVariableP(false);
    if (GrapheVariab != nullptr) {
        GrapheVariab->coordonnee[1] = coordonnee;
        GrapheVariab->configCharge = true;
        GrapheVariab->useDefaut = false;
        if (orthonorme)
            GrapheVariab->OptionGraphe.inclut(OgOrthonorme);
    }
    NomFichierDonnees.clear();
    ModeAcquisition = mode_;
    WMMesMaj(TtypeMaj::NouvellesDonnees);
    // After the refresh: loading a new document's model counts it as saved, and the data
    // acquired exist in no file.
    ModifFichier = true;
    if (FMesurielMain != nullptr) {
        // The graph tab brings the new page up to date as it is shown (the values window's
        // quantities computed on it, then its curves drawn); already in front, it changes
        // no tab, so it is brought up to date as if it did.
        if (FMesurielMain->WindowTab->currentWidget() == FMesurielMain->GrapheTab)
            FMesurielMain->WindowTabChange();
        else
            FMesurielMain->WindowTab->setCurrentWidget(FMesurielMain->GrapheTab);
    }
    if (FValeurs != nullptr)
        FValeurs->Feuillets->setCurrentWidget(FValeurs->VariabSheet);
}

void DocumentApresAcquisition()
{
    const Tpage *p = PageCourante();
    if ((p == nullptr || p->nmes() == 0) && FMesurielMain != nullptr)
        FMesurielMain->FileNewSimulationItemClick();
}
