// The modelling service's windows kept for the run: the model value table and the curve
// properties window, made on first use on the main window.
#include "modelling/modelisation.h"

#include "app/mesMain.h"
#include "document/modele/pages.h"
#include "graph/graphker.h"
#include "graph/graphkerCourbe.h"
#include "modelling/PropCourbe.h"
#include "modelling/curModeleU.h"
#include "platform/fiche.h"
#include "views/grapheVariabU.h"

namespace {

// The variables graph as a TgrapheVariab, or null when GrapheVariab is null or of another type.
TgrapheVariab *Graphe()
{
    return dynamic_cast<TgrapheVariab *>(GrapheVariab);
}

} // namespace

// Makes the dialog once, as a child of the main window, and centres it only then. Each call binds
// it to the current graph again and refills it. With no graph or no main window nothing happens,
// and CurseurModeleDlg can stay null.
void TserviceModeles::RemplitTableauEquivalence()
{
    TgrapheVariab *g = Graphe();
    if (g == nullptr || FMesurielMain == nullptr)
        return;
    if (CurseurModeleDlg == nullptr) {
        CurseurModeleDlg = new TCurseurModeleDlg(FMesurielMain);
        CentreFiche(CurseurModeleDlg);
    }
    CurseurModeleDlg->Graphe = g;
    CurseurModeleDlg->Remplit(*g);
}

// The model value table of the variables graph (its InitCurseurModele).
void TserviceModeles::CurModeleItemClick()
{
    TgrapheVariab *g = Graphe();
    if (g == nullptr)
        return;
    if (Tpage *p = PageCourante())
        p->affecteConstParam();
    // The table's recall lines read x from y while it is open.
    ReglagesGraphe.LigneRappelCurseur = lrXdeY;
    RemplitTableauEquivalence();
    g->SetPenBrush(curSelect);
    CurseurModeleDlg->FormActivate();
    CurseurModeleDlg->show();
}

// A point is added only while the table is on screen; otherwise it is dropped.
void TserviceModeles::AjouteValeurCurseurModele(double x, double y)
{
    if (CurseurModeleDlg != nullptr && CurseurModeleDlg->isVisible())
        CurseurModeleDlg->AjouteLigne(x, y);
}

void TserviceModeles::ProprieteCourbeClick()
{
    if (GrapheVariab == nullptr || FMesurielMain == nullptr)
        return;
    auto &courbes = GrapheVariab->courbes;
    // An index out of range falls back to the first curve. This runs before the empty test, so
    // with no curves the index stays at 0 and nothing opens.
    if (iPropCourbe < 0 || iPropCourbe >= int(courbes.size()))
        iPropCourbe = 0;
    if (courbes.empty())
        return;
    if (PropCourbeForm == nullptr)
        PropCourbeForm = new TPropCourbeForm(FMesurielMain);
    PropCourbeForm->Acourbe = courbes[std::size_t(iPropCourbe)].get();
    PropCourbeForm->Agraphe = GrapheVariab;
    PropCourbeForm->FormShow();
    CentreFiche(PropCourbeForm);
    PropCourbeForm->show();
    PropCourbeForm->MaJ();
}

void TserviceModeles::MajProprieteCourbe()
{
    // Refreshes only a form that is shown. Unlike ProprieteCourbeClick, an index past the current
    // curves is not brought back to 0: the form is left with no curve and is not refreshed.
    if (PropCourbeForm == nullptr || !PropCourbeForm->isVisible() || GrapheVariab == nullptr)
        return;
    auto &courbes = GrapheVariab->courbes;
    if (iPropCourbe < 0 || iPropCourbe >= int(courbes.size())) {
        PropCourbeForm->Acourbe = nullptr;
        return;
    }
    PropCourbeForm->Acourbe = courbes[std::size_t(iPropCourbe)].get();
    PropCourbeForm->MaJ();
}
