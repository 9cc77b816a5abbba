#pragma once
// The quantity dialogs opened for the values window: each one created for one use,
// centred over the main window, shown modally and freed.
#include "app/dialoguesGrandeurs.h"

class TouvreDialoguesGrandeurs final : public TdialoguesGrandeurs
{
public:
    std::optional<TlignesNouvelleGrandeur> NouvelleGrandeur(int genre) override;
    bool ModifieGrandeur(CodeGrandeur indexV) override;
    bool ChoisitGrandeur(Toperation Operation, const QString &nomDefaut) override;
};

// The program's openers, installed for its whole run.
TdialoguesGrandeurs &OuvreDialoguesGrandeurs();
