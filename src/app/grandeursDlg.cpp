/*
 * Groups small document edits used by the quantity dialogs. They build a quantity from a typed
 * name, unit and formula, refuse texts that span lines by showing a message, and swap two
 * quantities' codes, then recompute each quantity's index and dependency set.
 */
#include "app/grandeursDlg.h"

#include "document/formules/grandeurs.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"

#include <QLineEdit>

void InitialiseGrandeur(Tgrandeur &g, const QString &nom, const QString &unite, const QString &formule,
                        TgenreGrandeur genre)
{
    g.init(nom, QString(), formule, genre);
    // The unit is read after init, so the empty unit given to init is replaced.
    LitUniteSaisie(g, unite);
}

bool TexteSurUneLigne(const QString &texte)
{
    // Both LF and CR are tested, so a text holding only "\r" is refused as well.
    if (!texte.contains(u'\n') && !texte.contains(u'\r'))
        return true;
    AfficheErreur(constmes::erRetourLigne);
    return false;
}

bool TexteSurUneLigne(QLineEdit *edition)
{
    if (TexteSurUneLigne(edition->text()))
        return true;
    edition->setFocus();
    return false;
}

void EchangeGrandeursDlg(CodeGrandeur a, CodeGrandeur b)
{
    EchangeGrandeurs(a, b);
    // The dependency sets hold codes: they are read again from the trees.
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i) {
        grandeurs[i]->indexG = i;
        grandeurs[i]->fonct.SetDependF();
    }
}

CodeGrandeur PlaceAvantCalculees(CodeGrandeur code)
{
    // The first computed Variable below code takes the swap. For example, with codes 0 and 1
    // experimental, 2 computed and 4 the new experimental Variable, codes 2 and 4 swap and 2 is
    // returned. When there is none, code is returned unchanged.
    for (CodeGrandeur i = 0; i < code; ++i) {
        const Tgrandeur &g = *grandeurs[i];
        if (g.genreG == Variable && g.fonct.genreC != g_experimentale) {
            EchangeGrandeursDlg(i, code);
            return i;
        }
    }
    return code;
}
