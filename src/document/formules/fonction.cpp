/*
 * Releases the compiled tree that each formula owns when it is destroyed.
 */
#include "document/formules/fonction.h"

Tfonction::~Tfonction()
{
    LibereElement(calcul);
}
