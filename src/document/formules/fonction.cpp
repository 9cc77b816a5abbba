#include "document/formules/fonction.h"

Tfonction::~Tfonction()
{
    LibereElement(calcul);
}

void Tfonction::genreFonction(TgenreGrandeur &gf)
{
    if (MoteurFormules.genre != nullptr) {
        MoteurFormules.genre(*this, gf);
        return;
    }
    gf = Variable;
}
