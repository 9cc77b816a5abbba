// Modelling's service for the "Graphe param." tab: the parameters graph with its tab's
// controls and its settings section of the XML document, and the tab's refresh.
#include "modelling/grapheParamU.h"
#include "modelling/modelisation.h"

#include "app/mesMain.h"
#include "files/reglagesfichier.h"

#include <QDomElement>

std::unique_ptr<TgrapheMes> TserviceModeles::CreeGrapheParam(TPaintBox *paintBox, QTableWidget *paramGlbGrid,
                                                             QPlainTextEdit *MemoModeleGlb,
                                                             QPlainTextEdit *MemoResultatGlb)
{
    auto graphe = std::make_unique<TgrapheParam>(paintBox, paramGlbGrid, MemoModeleGlb, MemoResultatGlb);
    if (FMesurielMain != nullptr)
        new TongletParam(*graphe, FMesurielMain->PanelModeleGlb, FMesurielMain->PanelCentralParam);
    TsectionReglages section;
    section.existe = [] { return GrapheParamGlb() != nullptr; };
    section.ecritXML = [](QDomElement &e) {
        if (TgrapheParam *g = GrapheParamGlb())
            g->EcritConfigXML(e);
    };
    section.litXML = [](const QDomElement &e) {
        if (TgrapheParam *g = GrapheParamGlb())
            g->LitConfigXML(e);
    };
    InstalleSectionReglages(CleGrapheParam, std::move(section));
    return graphe;
}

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
