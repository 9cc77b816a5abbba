// Modelling's service for the "Graphe param." tab: the parameters graph with its tab's
// controls and its settings section of the XML document, and the tab's refresh; the
// parameter animation's panel and dialog.
#include "modelling/ChoixParamAnim.h"
#include "modelling/animationParam.h"
#include "modelling/grapheParamU.h"
#include "modelling/modelisation.h"

#include "app/mesMain.h"
#include "files/reglagesfichier.h"
#include "platform/fiche.h"
#include "views/coordphys.h"
#include "views/grapheVariabU.h"

#include <QDomElement>

// Builds the parameters graph. When the main window exists, it also builds the graph's tab
// controls over the window's global panels. In every case it registers the settings section that
// saves and loads the graph in the XML document.
std::unique_ptr<TgrapheMes> TserviceModeles::CreeGrapheParam(TPaintBox *paintBox, QTableWidget *paramGlbGrid,
                                                             QPlainTextEdit *MemoModeleGlb,
                                                             QPlainTextEdit *MemoResultatGlb)
{
    auto graphe = std::make_unique<TgrapheParam>(paintBox, paramGlbGrid, MemoModeleGlb, MemoResultatGlb);
    if (FMesurielMain != nullptr) {
        // The coordinates dialog of this tab keeps its own modelling flag. The flag is copied into
        // the graph before the dialog and read back after it, so the caller's flag follows any
        // change made there.
        auto *onglet = new TongletParam(*graphe, FMesurielMain->PanelModeleGlb, FMesurielMain->PanelCentralParam);
        // The graph's own modelling flag (the global panel, apart from the Graphe tab's)
        // goes through the dialog, with constants and parameters in its lists.
        onglet->OuvreCoordonnees = [](TgrapheMes &g, bool modelePermis, bool &modeleEnCours) {
            g.modeleEnCours = modeleEnCours;
            const bool ok = EditeCoordonnees(g, true, modelePermis);
            modeleEnCours = g.modeleEnCours;
            return ok;
        };
    }
    TsectionReglages section;
    // Each callback looks up GrapheParamGlb() when it is called, so it acts on the graph current
    // at that moment. When no parameters graph exists, the section is reported missing and
    // reading, writing or renaming does nothing.
    section.existe = [] { return GrapheParamGlb() != nullptr; };
    section.ecritXML = [](QDomElement &e) {
        if (TgrapheParam *g = GrapheParamGlb())
            g->EcritConfigXML(e);
    };
    section.litXML = [](const QDomElement &e) {
        if (TgrapheParam *g = GrapheParamGlb())
            g->LitConfigXML(e);
    };
    section.renomme = [](const QString &ancien, const QString &nouveau) {
        if (TgrapheParam *g = GrapheParamGlb())
            g->RenommeCoordonnees(ancien, nouveau);
    };
    InstalleSectionReglages(CleGrapheParam, std::move(section));
    return graphe;
}

// Forwards to the tab's controls. Before the tab exists, the call does nothing.
void TserviceModeles::MajGrapheParam(TtypeMaj code)
{
    if (OngletParam != nullptr)
        OngletParam->MajGrapheParam(code);
}

void TserviceModeles::AjustePanelModeleGlb()
{
    if (OngletParam != nullptr)
        OngletParam->AjustePanelModeleGlb();
}

void TserviceModeles::CreeGroupesAnimation(QWidget *PanelAnimation)
{
    new TcommandesAnimation(PanelAnimation);
}

void TserviceModeles::AnimationBtnClick()
{
    if (CommandesAnimation != nullptr)
        CommandesAnimation->AnimationBtnClick();
}

void TserviceModeles::verifAnimation()
{
    if (TgrapheVariab *g = GrapheVariabAnim())
        g->verifAnimation();
}

void TserviceModeles::SetStyleAnimation()
{
    if (TgrapheVariab *g = GrapheVariabAnim())
        g->SetStyleAnimation();
}

// Returns false on cancel, leaving echelleAuto untouched. The checkbox is read back into it only
// on Accepted.
bool TserviceModeles::ParamAnimationDlg(bool &echelleAuto)
{
    TParamAnimationDlg dlg(FMesurielMain);
    dlg.EchelleAutoCB->setChecked(echelleAuto);
    dlg.FormActivate();
    CentreFiche(&dlg);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    echelleAuto = dlg.EchelleAutoCB->isChecked();
    return true;
}
