// The statistics tab's part of the views' service.
#include "app/mesMain.h"
#include "files/latex.h"
#include "files/reglagesfichier.h"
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

void CompleteContexteStat(TcontexteLatex &contexte)
{
    if (StatOptDlg == nullptr || GrapheStat == nullptr || OngletStat == nullptr)
        return;
    contexte.grapheStat = [](const QString &nom, QChar suffixe) { GrapheStat->VersLatex(nom, suffixe); };
    contexte.imprimeStat = [](float &bas) { StatOptDlg->Imprimer(bas); };
    contexte.imageStat = [](int largeur) { return GrapheStat->ImageRapport(largeur); };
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
    return section;
}

void InstalleReglagesStat() { InstalleSectionReglages(CleStatistique, SectionReglagesStat()); }
