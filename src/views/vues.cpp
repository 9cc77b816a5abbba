/*
 * Installs the graph views' service and its hooks for the rest of the run: the service itself, the
 * coordinate suggestion, the settings sections of the variables graph, Fourier window and
 * statistics, and the vector options dialog. AppliqueSuggestion copies a suggestion onto the
 * variables graph's coordinates.
 */
#include "views/vues.h"

#include "document/formules/grandeurs.h"
#include "files/coordonneesfichier.h"
#include "files/reglagesfichier.h"
#include "platform/fiche.h"
#include "views/coordphys.h"
#include "views/graphfft.h"
#include "views/grapheVariabU.h"
#include "views/optvitesse.h"

void AppliqueSuggestion(const TsuggestionCoordonnees &s)
{
    TgrapheVariab *g = GrapheVariabVues();
    // Before the variables graph exists, the suggestion is dropped.
    if (g == nullptr)
        return;
    // Coordinates 1 to 6 take the suggestion's ordinates in order; with 2 ordinates, coordinates 3
    // to 6 get empty names.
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
    // Static, so the address handed to InstalleServiceVues stays valid for the whole run.
    static TserviceVuesGraphes service;
    InstalleServiceVues(&service);
    InstalleSuggereCoordonnees(AppliqueSuggestion);
    InstalleSectionReglages(CleGrapheVar, SectionGrapheVariab());
    InstalleSectionReglages(CleFourier, SectionFourier());
    InstalleReglagesStat();
    // The coordinates dialog's "Options" opens the vector options on the coordinate shown.
    InstalleDialogueOptionsVitesse([](Tgrandeur *x, Tgrandeur *y) {
        TOptionsVitesseDlg dlg(FcoordonneesPhys);
        dlg.grandeurX = x != nullptr ? x->nom : QString();
        dlg.grandeurY = y != nullptr ? y->nom : QString();
        CentreFiche(&dlg);
        return dlg.exec() == QDialog::Accepted;
    });
}
