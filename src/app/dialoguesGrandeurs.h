#pragma once
// The quantity dialogs the values window opens from its grids, buttons and menus: the
// creation dialog (TNewVarDlg), the modification dialog (TModifDlg) and the choice dialog
// (TSuppressionDlg). The dialogs' code installs the openers below at start-up; until then
// nothing opens and every opener answers Cancel.
#include "document/genres.h"
#include "numerics/garde.h"

#include <QString>

#include <optional>

// What the choice dialog does with the quantity chosen.
enum Toperation { oSuppression, oTriVariable, oPhase, oFFT };

// The lines a new quantity brings to the expressions memo (the empty ones are not added).
struct TlignesNouvelleGrandeur
{
    QString LigneInit, LigneCompile, LigneSignif;
};

class TdialoguesGrandeurs
{
public:
    virtual ~TdialoguesGrandeurs() = default;
    // TNewVarDlg initialised for an experimental variable, its kind list on entry
    // `genre` (1: an experimental parameter); the lines on OK.
    virtual std::optional<TlignesNouvelleGrandeur> NouvelleGrandeur(int /*genre*/) { return std::nullopt; }
    // TModifDlg on the quantity of code indexV; true on OK.
    virtual bool ModifieGrandeur(CodeGrandeur /*indexV*/) { return false; }
    // TSuppressionDlg with its operation, nomDefaut selected at opening; true on OK.
    virtual bool ChoisitGrandeur(Toperation /*Operation*/, const QString & /*nomDefaut*/) { return false; }
};

// The openers in use (never null): the installed ones, else the base class.
TdialoguesGrandeurs &DialoguesGrandeurs();
TdialoguesGrandeurs *InstalleDialoguesGrandeurs(TdialoguesGrandeurs *dialogues);
using TgardeDialoguesGrandeurs = Tgarde<InstalleDialoguesGrandeurs>;
