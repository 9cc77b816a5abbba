#pragma once
// The program as main() starts it with modelling's service and graph host installed before
// the main window, a page of t and u, and the graph showing u(t).
#include "app/programme_fixture.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/reglagesAjustement.h"
#include "graph/graphker.h"
#include "modelling/choixmodele.h"
#include "modelling/modelisation.h"
#include "numerics/fmath.h"

#include <functional>

class ModelesDemarres : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        gardeService = std::make_unique<TgardeServiceModelisation>(&ServiceModeles());
        gardeHote = std::make_unique<TgardeHoteModele>(&hote);
        FenetreDemarree::SetUp();
        ReglagesAjustement = {};
        AngleEnDegre = false;
        t = AjouteExperimentale(QStringLiteral("t"), Variable);
        u = AjouteExperimentale(QStringLiteral("u"), Variable);
        MajIndexGrandeurs();
        GrapheVariab->coordonnee[1].nomX = QStringLiteral("t");
        GrapheVariab->coordonnee[1].nomY = QStringLiteral("u");
    }
    void TearDown() override
    {
        FinModelisation();
        FenetreDemarree::TearDown();
        for (TmodeleGr &m : ModeleGraphique)
            m = TmodeleGr{};
        gardeHote.reset();
        gardeService.reset();
    }
    // A new page of n rows t = t0 + i·pas, u = f(t).
    void Donnees(int n, double t0, double pas, const std::function<double(double)> &f)
    {
        AjoutePage();
        Tpage &p = *PageCourante();
        p.SetNmes(n);
        Remplit(t0, pas, f);
    }
    void Remplit(double t0, double pas, const std::function<double(double)> &f)
    {
        Tpage &p = *PageCourante();
        for (int i = 0; i < p.nmes(); ++i) {
            (*p.ValeurVar[t])[i] = t0 + i * pas;
            (*p.ValeurVar[u])[i] = f(t0 + i * pas);
        }
    }
    double Param(const QString &nom) const
    {
        for (int i = 1; i <= NbreParam; ++i)
            if (Parametres[i]->nom == nom)
                return PageCourante()->ValeurParam[i];
        ADD_FAILURE() << "no parameter " << nom.toStdString();
        return 0;
    }
    QStringList Memo() const { return fenetre->MemoModele->toPlainText().split(u'\n'); }
    TserviceModeles &service() { return ServiceModeles(); }
    // The dialog as the "Modèles" command makes it.
    TChoixModeleDlg &Dialogue()
    {
        if (ChoixModeleDlg == nullptr)
            ChoixModeleDlg = new TChoixModeleDlg(fenetre.get());
        return *ChoixModeleDlg;
    }
    // The shape added as the dialog's replace or add button would.
    void AjouteForme(TgenreModeleGr genre, bool remplace)
    {
        TChoixModeleDlg &d = Dialogue();
        d.ModeleChoisi = genre;
        d.EffaceModele = remplace;
        NbreModele = remplace ? 1 : NbreModele + 1;
        service().ApresChoixModele();
    }

    THoteGrapheVariab hote;
    std::unique_ptr<TgardeServiceModelisation> gardeService;
    std::unique_ptr<TgardeHoteModele> gardeHote;
    CodeGrandeur t = 0, u = 0;
};
