#include "views/vues.h"

#include "files/coordonneesfichier.h"
#include "files/reglagesfichier.h"
#include "views/graphfft.h"
#include "views/grapheVariabU.h"

void AppliqueSuggestion(const TsuggestionCoordonnees &s)
{
    TgrapheVariab *g = GrapheVariabVues();
    if (g == nullptr)
        return;
    for (int k = 1; k <= 6; ++k) {
        TCoordonnee &c = g->coordonnee[k];
        const bool presente = k <= s.ordonnees.size();
        c.nomX = presente ? s.abscisse : QString();
        c.nomY = presente ? s.ordonnees[k - 1] : QString();
    }
    g->monde[mondeX].Graduation = s.graduationX;
    g->monde[mondeX].zeroInclus = s.zeroInclus;
    g->configCharge = s.configCharge;
    g->modif.inclut(gmXY);
}

void TserviceVuesGraphes::CompleteContexte(TcontexteLatex &contexte)
{
    CompleteContexteVariab(contexte);
    CompleteContexteStat(contexte);
    CompleteContexteFourier(contexte);
}

void InstalleVues()
{
    static TserviceVuesGraphes service;
    InstalleServiceVues(&service);
    InstalleSuggereCoordonnees(AppliqueSuggestion);
    InstalleSectionReglages(CleGrapheVar, SectionGrapheVariab());
    InstalleSectionReglages(CleFourier, SectionFourier());
    InstalleReglagesStat();
}
