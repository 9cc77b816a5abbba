#include "app/dialoguesGrandeurs.h"

namespace {

TdialoguesGrandeurs *installes = nullptr;

} // namespace

TdialoguesGrandeurs &DialoguesGrandeurs()
{
    static TdialoguesGrandeurs aucun;
    return installes != nullptr ? *installes : aucun;
}

TdialoguesGrandeurs *InstalleDialoguesGrandeurs(TdialoguesGrandeurs *dialogues)
{
    TdialoguesGrandeurs *ancien = installes;
    installes = dialogues;
    return ancien;
}
