#pragma once
// The properties of one quantity: its symbol and unit (experimental quantities only), its
// display format and digits, its comment, whether the comment labels the graph, and its
// standard-uncertainty formula. Renaming a quantity rewrites every formula that uses it.
// A refused name, uncertainty formula or unit, or a unit or comment holding a line break,
// keeps the dialog open on the field at fault and applies nothing.
#include "document/formules/grandeurs.h"
#include "document/genres.h"
#include "numerics/mesutil.h"
#include "ui_modif.h"

#include <QDialog>

// text with every occurrence of the name ancien replaced by nouveau. An occurrence stands
// between characters that cannot belong to a name (or the ends of the text); the head of a
// definition ("x=" at the start of a line) and a unit after '_' are left as they are.
QString RemplaceNom(const QString &texte, const QString &ancien, const QString &nouveau);
// A model line with the name ancien replaced by nouveau, its head included ("y(x)=", "y'=",
// "y:="): the modelled quantity and its derivatives follow the rename. A comment line stays.
QString RemplaceNomModele(const QString &ligne, const QString &ancien, const QString &nouveau);

class TModifDlg : public QDialog, public Ui::TModifDlg
{
    Q_OBJECT
public:
    explicit TModifDlg(QWidget *parent = nullptr);

    // The controls show quantity indexV.
    void FormShow();
    // Label and range of the digits for the selected format.
    void PrecisionCBChange();
    // The checks (name, uncertainty formula, unit), then the changes; the dialog closes
    // with OK only when every check accepts.
    void OKBtnClick();
    // The uncertainty formula and every uncertainty of the quantity are cleared at once.
    void RazIncertitudeBtnClick();

    TlienGrandeur grandeurModif;
    CodeGrandeur indexV = 0;
    TnombreFormat oldFormatU = fDefaut; // the quantity's format when shown or renamed

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool verifieNom();
    bool etapeIncertitude();
    bool etapeUnite();
    void renomme(const QString &nouveau);
};
