#pragma once
// The creation of one quantity: an experimental variable or parameter whose values the user
// will type, a function, a derivative, an integral, a smoothed copy of a variable or a
// text variable. OK adds the quantity to the document and hands back the lines the values
// window appends to its expressions memo: computed quantities live in the memo, so the
// dialog writes the definition line the user could have typed. A refused entry keeps the
// dialog open with the focus on the field at fault, and the document unchanged.
#include "document/genres.h"
#include "ui_newvar.h"

#include <QDialog>

class QButtonGroup;
class Tgrandeur;

class TNewVarDlg : public QDialog, public Ui::TNewVarDlg
{
    Q_OBJECT
public:
    // The kinds, in the order of the kind list and of the sheets.
    enum Tgenre { VariableExp, ParametreExp, Fonction, Derivee, Integrale, Lissage, Texte };

    explicit TNewVarDlg(QWidget *parent = nullptr);

    // Empty fields, the variable lists filled, kind indexV selected.
    void Initialise(int indexV);
    int genre() const;

    // --- events
    void FormActivate();
    void GenreGrandeurRGClick(int index);
    void NomEditChange();
    void ParametreDeriveeClick();
    // The checks of OK, then the quantity added; false (nothing added) when the dialog
    // must stay open.
    bool FormCloseQuery();
    // OK closes the dialog only when FormCloseQuery accepts.
    void done(int resultat) override;

    QString LigneInit;    // always empty
    QString LigneCompile; // the definition line of a computed quantity (kinds 2 to 5)
    QString LigneSignif;  // the comment line "'name=comment", when a comment was typed
    CodeGrandeur Tag = grandeurInconnue; // the new quantity's code
    QButtonGroup *GenreGrandeurRG = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The kind's own step on the new quantity g: its definition, compilation and unit.
    // A refusal leaves MessageErreurCompile set (shown, or silent for a text variable).
    void etapeGenre(Tgrandeur &g, const QString &nom, const QString &unite);
    void etapeFonction(Tgrandeur &g, const QString &nom, const QString &unite);
    void etapeDerivee(Tgrandeur &g, const QString &nom, const QString &unite);
    void etapeIntegrale(Tgrandeur &g, const QString &nom, const QString &unite);
    void etapeLissage(Tgrandeur &g, const QString &nom);
    // g named, with unit text and formula, compiled; false with the message shown and the
    // faulty characters of edit (when given) selected.
    bool compile(Tgrandeur &g, const QString &nom, const QString &unite, const QString &formule,
                 QLineEdit *edit);
    // g joins the document (experimental Variables before computed ones); pages recomputed.
    void ajoute(Tgrandeur *g);
};
