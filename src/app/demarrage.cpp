/*
 * Runs the start-up sequence and supplies two services of its own: a values memo that lives as
 * long as the program, and a refresh that is passed on to the main window only once that window
 * exists.
 */
#include "app/demarrage.h"

#include "app/grec.h"
#include "app/langue.h"
#include "app/ouvreDialoguesGrandeurs.h"
#include "app/mesMain.h"
#include "document/modele/cycledoc.h"
#include "files/memovaleurs.h"
#include "files/mesfileXML.h"
#include "graph/graphkerDefs.h"
#include "graph/graphkerEchelle.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/mesutil.h"
#include "platform/bureau.h"
#include "platform/champNombre.h"
#include "platform/dialoguesQt.h"

TmemoValeurs &MemoProgramme()
{
    // A function-local static is built on the first call, and every caller shares it afterwards.
    static TmemoListe memo;
    return memo;
}

void MajGenerale(TtypeMaj typeMaj)
{
    // Until the main window exists, a refresh does nothing.
    if (FMesurielMain != nullptr)
        FMesurielMain->WMMesMaj(typeMaj);
}

void Demarrage()
{
    ConstruitChemins();
    DebutDocument();
    InstalleDialoguesQt();
    InstalleBureauQt();
    InstalleAfficheMessageDiffere(&MontreMessageDiffere);
    InstalleChercheColonnesDerivees(&ColonnesDeriveesDocument);
    // The lambdas read and write ReglagesGraphe on each call, so later changes to the settings are
    // seen.
    InstalleCouleursModele({[](int i) { return ReglagesGraphe.CouleurModele[i]; },
                            [](int i, TAlphaColor c) { ReglagesGraphe.CouleurModele[i] = c; }});
    InstalleMemoValeurs(&MemoProgramme());
    InstalleMajGenerale(&MajGenerale);
    InstalleFiltreGrec();
    InstalleFiltreToupies();
    InstalleDialoguesGrandeurs(&OuvreDialoguesGrandeurs());
    // The interface is set to French as the last step.
    InterfaceFrancaise(); // every start is in French
}
