#include "files/memovaleurs.h"

namespace {

TmemoListe remplacant;
TmemoValeurs *installe = nullptr;

} // namespace

TmemoValeurs &MemoValeurs()
{
    return installe != nullptr ? *installe : remplacant;
}

TmemoValeurs *InstalleMemoValeurs(TmemoValeurs *memo)
{
    TmemoValeurs *ancien = installe;
    installe = memo;
    return ancien;
}
