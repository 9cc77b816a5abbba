// The graph options at their initial values, and the state of the drawing.
#include "graphkerDefs.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"

TreglagesGraphe ReglagesGraphe;
QPointF TailleFenetreGraphe(0, 0);
int NbrePointsTrace = 0;
bool AxeLogImpossible = false;

void IndiceHorsBornes()
{
    throw EMesuriel(constmes::erDonneesFichier);
}

void ValeurFichierHorsBornes()
{
    throw EMesuriel(constmes::erLectureFichier);
}

int IndexPage(int page)
{
    const int i = page % 13;
    return i < 0 ? i + 13 : i;
}

TAlphaColor GetCouleurPage(int page)
{
    TAlphaColor &c = ReglagesGraphe.CouleurPages[IndexPage(page)];
    if (c == 0xFFFFFFFF)
        c = 0xFF000000;
    return c;
}
