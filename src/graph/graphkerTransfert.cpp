/*
 * Copies a graph's settings into plain arrays and back. The constructor gives defaults for all six
 * coordinates and every world. AssignEntree fills the arrays from agraphe, the dialog edits them,
 * and AssignSortie writes them back; both do nothing while agraphe is null.
 */
#include "graphkerTransfert.h"
#include "graphker.h"

TtransfertGraphe::TtransfertGraphe()
{
    // World 0 is the abscissa, as monde[0] is in the graph, and worlds 1 to mondeMax are the
    // ordinates.
    for (int m = 0; m <= mondeMax; ++m) {
        Grad[m] = gLin;
        Zero[m] = true;
        MinidB[m] = 0;
    }
    // By default each coordinate is a straight solid line named X and Y, with a fixed colour and a
    // cross marker, in world 1.
    for (int i = 1; i <= 6; ++i) {
        Trace[i] = {trLigne};
        Ligne[i] = LiDroite;
        nomX[i] = QStringLiteral("X");
        nomY[i] = QStringLiteral("Y");
        iMonde[i] = 1;
        Couleur[i] = 0xFF000000;
        Style[i] = TStrokeDash::Solid;
        Motif[i] = mCroix;
    }
}

void TtransfertGraphe::AssignEntree()
{
    if (!agraphe)
        return;
    TgrapheMes &g = *agraphe;
    // Only coordinates 1 to 6 are copied, matching the arrays' bounds.
    for (int i = 1; i <= 6; ++i) {
        const TCoordonnee &c = g.coordonnee[i];
        nomX[i] = c.nomX;
        nomY[i] = c.nomY;
        iMonde[i] = c.iMondeC;
        Trace[i] = c.Trace;
        Ligne[i] = c.Ligne;
        Couleur[i] = c.couleur;
        Style[i] = c.styleT;
        Motif[i] = c.Motif;
    }
    for (int m = 0; m <= mondeMax; ++m) {
        Grad[m] = g.monde[m].Graduation;
        Zero[m] = g.monde[m].zeroInclus;
        MinidB[m] = g.monde[m].MinidB;
    }
    optionGr = g.OptionGraphe;
    optionModele = g.OptionModele;
    SuperPage = g.superposePage;
    UseDefaut = g.useDefaut;
    UseDefautX = g.useDefautX;
    AutoTick = g.AutoTick;
    PasPoint = g.PasPoint;
}

void TtransfertGraphe::AssignSortie()
{
    if (!agraphe)
        return;
    TgrapheMes &g = *agraphe;
    for (int i = 1; i <= 6; ++i) {
        TCoordonnee &c = g.coordonnee[i];
        c.nomX = nomX[i];
        c.nomY = nomY[i];
        c.iMondeC = iMonde[i];
        c.Trace = Trace[i];
        c.Ligne = Ligne[i];
        c.couleur = Couleur[i];
        c.styleT = Style[i];
        c.Motif = Motif[i];
    }
    for (int m = 0; m <= mondeMax; ++m) {
        // The zero is cleared in the copy too, so the dialog's arrays agree with the graph.
        if (Grad[m] != gLin)
            Zero[m] = false; // no zero on a logarithmic or decibel axis
        g.monde[m].Graduation = Grad[m];
        g.monde[m].zeroInclus = Zero[m];
        g.monde[m].MinidB = MinidB[m];
    }
    g.OptionGraphe = optionGr;
    g.OptionModele = optionModele;
    g.superposePage = SuperPage;
    g.useDefaut = UseDefaut;
    g.useDefautX = UseDefautX;
    g.AutoTick = AutoTick;
    g.PasPoint = PasPoint;
}
