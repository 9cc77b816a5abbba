/*
 * Keeps the single installed refresh function and forwards each update notice to it, doing nothing
 * while none is installed.
 */
#include "numerics/servicesPrincipal.h"

#include <utility>

namespace {
TmajGenerale majGenerale;
} // namespace

void WMMesMaj(TtypeMaj typeMaj)
{
    if (majGenerale)
        majGenerale(typeMaj);
}

TmajGenerale InstalleMajGenerale(TmajGenerale maj)
{
    // Swaps in the new function and returns the previous one, which is empty if none was
    // installed.
    return std::exchange(majGenerale, std::move(maj));
}
