// The data cursor: snapping to a data point, its texts and its painting.
#include "graphkerCurseur.h"
#include "graphker.h"

#include "numerics/affichenombre.h"
#include "numerics/uniteker.h"

#include <algorithm>
#include <cmath>

TcurseurDonnees::TcurseurDonnees(TgrapheMes *Agraphe) : TReticuleShape(Agraphe), graphe(Agraphe)
{
    Visible = false;
    FComplet = FisVert = FisHoriz = true;
}

bool TcurseurDonnees::Accroche()
{
    if (!graphe)
        return false;
    // A negative index, free included, is taken as curve 0 here.
    if (indexCourbe < 0)
        indexCourbe = 0;
    if (indexCourbe >= int(graphe->courbes.size()))
        return false;
    const TCourbe &C = *graphe->courbes[std::size_t(indexCourbe)];
    if (!C.valX || !C.valY)
        return false;
    const int fin = FinCourbe(C);
    if (C.DebutC < 0 || C.DebutC > fin || C.iMondeC < 1 || C.iMondeC > mondeMax)
        return false;
    mondeC = C.iMondeC;
    // With DebutC 0, finC 99 and numero 1 the start is 33, with numero 2 it is 66; clamp keeps it
    // within the columns.
    if (ic < C.DebutC || ic > fin) // first placing: a third (second cursor: two thirds) along
        ic = std::clamp((C.DebutC + C.finC) * numero / 3, C.DebutC, fin);
    xr = (*C.valX)[std::size_t(ic)];
    yr = (*C.valY)[std::size_t(ic)];
    // Pc, the screen point, follows from the world point of that row.
    graphe->WindowRT(xr, yr, mondeC, Pc);
    return true;
}

// x with the unit of the quantity of world w, if any.
static QString valeurMonde(Tmonde &w, double x)
{
    if (w.Axe)
        return w.Axe->formatValeurEtUnite(x);
    // Without an axis quantity the value is formatted by a default unit.
    Tunite nombre;
    return nombre.formatValeurEtUnite(x);
}

void TcurseurDonnees::MajTextes()
{
    if (!graphe || mondeC < 1 || mondeC > mondeMax)
        return;
    Width = float(graphe->LimiteFenetre.width());
    Height = float(graphe->LimiteFenetre.height());
    // The owner's centre becomes the cursor point and its texts stay as written.
    if (textesImposes) {
        Pc = Fcentre;
        return;
    }
    // A snapped cursor reads its point from the curve; a free one turns screen point Pc back into
    // world values.
    if (isData)
        Accroche();
    else
        graphe->MondeRT(Pc, mondeC, xr, yr);
    Tmonde &w = graphe->monde[mondeC];
    // On a decibel axis yr is shown as 20·log10(yr) with 3 digits: yr = 10 gives 20 dB.
    if (w.Graduation == gdB) {
        const QString nom = w.Axe ? w.Axe->nom : QString();
        FTexteY = nom + u'=' + FormatChiffres(20 * std::log10(yr), 3) + QStringLiteral(" dB");
    } else {
        FTexteY = valeurMonde(w, yr);
    }
    FTexteX = valeurMonde(graphe->monde[0], xr);
    Fcentre = Pc;
}

void TcurseurDonnees::Paint(TcanvasGraphe &g)
{
    if (!graphe || mondeC < 1 || mondeC > mondeMax || !graphe->grapheOK)
        return;
    // Texts are refreshed on each painting, before the crosshair is drawn.
    MajTextes();
    TReticuleShape::Paint(g);
}

void TcurseurDonnees::Maj()
{
    if (!graphe)
        return;
    Width = float(graphe->LimiteFenetre.width());
    Height = float(graphe->LimiteFenetre.height());
    positionX = Xauto;
    positionY = Yauto;
    FisPolaire = graphe->OptionGraphe.contient(OgPolaire);
    if (FisPolaire) {
        QPointF pole;
        // In polar mode the crosshair's origin is the pole, world point (0, 0) of the cursor's
        // world, or of world 1 when that index is out of range.
        graphe->WindowXY(0, 0, mondeC >= 1 && mondeC <= mondeMax ? mondeC : 1, pole);
        Forigine = pole;
    }
}
