/*
 * Opens the quantity dialogs for their callers. Each opener builds its dialog on the stack with
 * FMesurielMain as parent, passes it the caller's arguments and runs it through execute, which
 * centres and shows it modally and reports whether it was accepted. NouvelleGrandeur also returns
 * the three lines the accepted dialog produced. One static opener, made on the first call, serves
 * the whole run.
 */
#include "app/ouvreDialoguesGrandeurs.h"

#include "app/mesMain.h"
#include "app/modif.h"
#include "app/newvar.h"
#include "app/suppression.h"
#include "platform/fiche.h"

namespace {

bool execute(QDialog &dlg)
{
    CentreFiche(&dlg);
    return dlg.exec() == QDialog::Accepted;
}

} // namespace

std::optional<TlignesNouvelleGrandeur> TouvreDialoguesGrandeurs::NouvelleGrandeur(int genre)
{
    TNewVarDlg dlg(FMesurielMain);
    dlg.Initialise(genre);
    if (!execute(dlg))
        return std::nullopt;
    // The lines are read only when the dialog was accepted; otherwise the caller gets no value.
    return TlignesNouvelleGrandeur{dlg.LigneInit, dlg.LigneCompile, dlg.LigneSignif};
}

bool TouvreDialoguesGrandeurs::ModifieGrandeur(CodeGrandeur indexV)
{
    TModifDlg dlg(FMesurielMain);
    dlg.indexV = indexV;
    return execute(dlg);
}

bool TouvreDialoguesGrandeurs::ChoisitGrandeur(Toperation Operation, const QString &nomDefaut)
{
    TSuppressionDlg dlg(FMesurielMain);
    dlg.Operation = Operation;
    dlg.nomDefaut = nomDefaut;
    return execute(dlg);
}

TdialoguesGrandeurs &OuvreDialoguesGrandeurs()
{
    static TouvreDialoguesGrandeurs ouvre;
    return ouvre;
}
