/*
 * Destroying a model also frees the fchi2 element it owns.
 */
#include "document/modeles.h"

Tmodele::~Tmodele()
{
    LibereElement(fchi2);
}
