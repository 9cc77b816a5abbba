/*
 * Keeps a pointer to the installed quantity-dialog openers and falls back to a base instance whose
 * openers all answer Cancel.
 */
#include "app/dialoguesGrandeurs.h"

#include <utility>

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
    // The previous pointer is returned so that a guard can put it back; installing nullptr returns
    // to the base instance.
    return std::exchange(installes, dialogues);
}
