/*
 * SetNombre grows the row vectors of each saved slot with the capacity before recording the count;
 * Libere frees a discarded record's quantity and page.
 */
#include "document/sauvegarde.h"

#include "document/grandeurs.h"
#include "document/pages.h"

#include <algorithm>

void Tsauvegarde::SetNombre(int NewNbre)
{
    if (NewNbre > NbreMax) {
        if (NewNbre > NmesMaxAbsolu)
            return;
        NbreMax = int(PuissanceDeDeuxSup(NewNbre));
        // Slots are numbered from 1, and at most MaxPages of them exist, so no index passes the
        // arrays' end.
        const int emplacements = std::min(NbreGrandeursSauvees, MaxPages);
        for (int k = 1; k <= emplacements; ++k) {
            ValeurVect[k].resize(NbreMax + 2, std::numeric_limits<double>::quiet_NaN());
            IncertVect[k].resize(NbreMax + 2, std::numeric_limits<double>::quiet_NaN());
        }
    }
    Fnbre = NewNbre;
}

void Tsauvegarde::Libere()
{
    delete GrandeurSauvee;
    GrandeurSauvee = nullptr;
    delete PageSauvee;
    PageSauvee = nullptr;
}
