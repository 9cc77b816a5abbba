/*
 * Tfonction's destructor frees the tree it owns, while compilation and the genre decision go to
 * the routines installed in MoteurFormules, each with a fixed fallback when none is installed.
 */
#include "document/fonction.h"

#include "document/grandeurs.h"
#include "numerics/constmes.h"

Tfonction::~Tfonction()
{
    LibereElement(calcul);
}

bool Tfonction::compileF(int &posErreur, int &LongErreur, bool Ajuste, int ordreEqua)
{
    if (MoteurFormules.compile != nullptr)
        return MoteurFormules.compile(*this, posErreur, LongErreur, Ajuste, ordreEqua);
    // With no compile routine installed, the formula fails with an internal-error message and an
    // empty error span at position 0.
    MessageErreurCompile = constmes::erInterne;
    posErreur = 0;
    LongErreur = 0;
    return false;
}

void Tfonction::genreFonction(TgenreGrandeur &gf)
{
    if (MoteurFormules.genre != nullptr) {
        MoteurFormules.genre(*this, gf);
        return;
    }
    gf = Variable;
}
