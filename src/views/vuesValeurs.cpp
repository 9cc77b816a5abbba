// The values tab's graph and the coordinates dialog: the views' service's share.
#include "app/mesMain.h"
#include "app/valeurs.h"
#include "graph/graphkerPaintBox.h"
#include "document/modele/pages.h"
#include "views/coordphys.h"
#include "views/grapheValeur.h"
#include "views/grapheVariabU.h"
#include "views/ongletGraphe.h"
#include "views/vues.h"

std::unique_ptr<TgrapheMes> TserviceVuesGraphes::CreeGrapheValeur(TPaintBox *paintBox)
{
    auto graphe = std::make_unique<TgrapheValeur>(paintBox);
    if (FValeurs != nullptr && paintBox == FValeurs->PaintBox1) {
        TgrapheValeur *g = graphe.get();
        // Painted only while there is a current page.
        paintBox->OnPaint = [g, paintBox](Tcanvas &c) {
            if (pageCourante > 0 || paintBox->width() < 50)
                g->PaintBoxPaint(c, QSizeF(paintBox->size()));
        };
        g->RelieOutils(FValeurs->CoordonneesBtn, FValeurs->AutoBtn, FValeurs->ZoomBtn, FValeurs->ZoomArrBtn);
    }
    return graphe;
}

void CreeDialogueCoordonnees()
{
    CreeFcoordonneesPhys();
    // The Graphe tab's "Coord.": the variables graph with its own modelling flag.
    InstalleDialogueCoordonnees([](TgrapheVariab &graphe, bool modeles, bool &modeleEnCours) {
        graphe.modeleEnCours = modeleEnCours;
        const bool ok = EditeCoordonnees(graphe, false, modeles);
        modeleEnCours = graphe.modeleEnCours;
        return ok;
    });
}
