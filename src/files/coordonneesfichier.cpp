/*
 * Holds the one installed handler for coordinate suggestions; installing returns the previous one,
 * so a guard can restore it.
 */
#include "files/coordonneesfichier.h"

#include <utility>

namespace {

TsuggereCoordonnees suggereInstalle;

} // namespace

TsuggereCoordonnees InstalleSuggereCoordonnees(TsuggereCoordonnees suggere)
{
    return std::exchange(suggereInstalle, std::move(suggere));
}

void SuggereCoordonnees(const TsuggestionCoordonnees &s)
{
    if (suggereInstalle)
        suggereInstalle(s);
}
