// The statistics tab's part of the views' service.
#include "app/mesMain.h"
#include "files/latex.h"
#include "files/reglagesfichier.h"
#include "graph/graphkerPaintBox.h"
#include "views/grapheStat.h"
#include "views/optStat.h"
#include "views/vues.h"

#include <QDomElement>
#include <QImage>

std::unique_ptr<TgrapheMes> TserviceVuesGraphes::CreeGrapheStat(TPaintBox *paintBox)
{
    auto graphe = std::make_unique<TgrapheStat>(paintBox);
    if (FMesurielMain != nullptr)
        new TongletStat(FMesurielMain->StatistiquePanel); // its controls around the paint box
    return graphe;
}

void TserviceVuesGraphes::MajStatistique(TtypeMaj code)
{
    if (OngletStat != nullptr)
        OngletStat->MajStatistique(code);
}

void TserviceVuesGraphes::OuvreStatistique()
{
    if (OngletStat != nullptr)
        OngletStat->StatistiqueOpen();
    else
        CreeStatOptDlg();
}

QString TserviceVuesGraphes::NomStat() const { return StatOptDlg != nullptr ? StatOptDlg->NomStat : QString(); }

void TserviceVuesGraphes::ListeNomChange()
{
    if (OngletStat != nullptr)
        OngletStat->ListeNomChange();
}

void TserviceVuesGraphes::FermeStatOptDlg()
{
    if (StatOptDlg != nullptr)
        StatOptDlg->close();
}

void TserviceVuesGraphes::CreeDialoguesPermanents()
{
    CreeStatOptDlg();
    CreeDialogueCoordonnees();
}

// The statistics graph and its grids are built when the tab paints, and the tab hears of a
// new document or an edit only while it is in front: an export or a print builds them again
// from the data now, painting the graph off screen.
void CompleteContexteStat(TcontexteLatex &contexte)
{
    if (StatOptDlg == nullptr || GrapheStat == nullptr || OngletStat == nullptr)
        return;
    auto construit = [] {
        if (GrapheStat != nullptr)
            GrapheStat->modif.inclut(gmXY);
        if (FMesurielMain != nullptr)
            FMesurielMain->PaintBoxStat->PeintHorsEcran();
        return GrapheStat != nullptr && StatOptDlg != nullptr;
    };
    contexte.grapheStat = [construit](const QString &nom, QChar suffixe) {
        if (construit())
            GrapheStat->VersLatex(nom, suffixe);
    };
    contexte.imprimeStat = [construit](float &bas) {
        if (construit())
            StatOptDlg->Imprimer(bas);
    };
    contexte.imageStat = [construit](int largeur) {
        return construit() ? GrapheStat->ImageRapport(largeur) : QImage();
    };
    contexte.statGrid = OngletStat->grilleStat.get();
    contexte.distGrid = OngletStat->grilleDist.get();
}

TsectionReglages SectionReglagesStat()
{
    TsectionReglages section;
    section.existe = [] { return StatOptDlg != nullptr; };
    section.ecrit = [] { StatOptDlg->ecritConfig(); };
    section.lit = [] { CreeStatOptDlg().litConfig(); };
    section.ecritXML = [](QDomElement &e) { StatOptDlg->ecritConfigXML(e); };
    section.litXML = [](const QDomElement &e) { CreeStatOptDlg().litConfigXML(e); };
    section.renomme = [](const QString &ancien, const QString &nouveau) {
        if (StatOptDlg == nullptr)
            return;
        for (QString *nom : {&StatOptDlg->NomStat, &StatOptDlg->NomEffectif})
            if (*nom == ancien)
                *nom = nouveau;
    };
    return section;
}

void InstalleReglagesStat() { InstalleSectionReglages(CleStatistique, SectionReglagesStat()); }
