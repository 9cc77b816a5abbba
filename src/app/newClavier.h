#pragma once
// A new document whose data the user will type: up to three experimental variables and two
// experimental constants, each by its symbol, unit and meaning. OK creates them in the
// (empty) document with one empty page; the values are then typed in the values window. A
// refused row takes the whole entry back and keeps the dialog open on the faulty cell.
// Made at the first "Clavier…" and kept: the cells keep the last entry.
#include "document/genres.h"
#include "ui_newClavier.h"

#include <QDialog>

class TNewClavierDlg : public QDialog, public Ui::TNewClavierDlg
{
    Q_OBJECT
public:
    static constexpr int LignesVariab = 3;
    static constexpr int LignesConst = 2;
    enum Tcolonne { ColSymbole, ColUnite, ColSignification };

    // Headers, widths, empty cells.
    explicit TNewClavierDlg(QWidget *parent = nullptr);
    ~TNewClavierDlg() override;

    // The first symbol cell focused, the sort box from the preferences.
    void FormShow();
    // The rows taken in order; the dialog closes with OK only when every row is accepted.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Row ligne of grille as a quantity of that genre; false (the document emptied again,
    // the faulty cell focused) when refused. An empty symbol is accepted and skipped.
    bool etapeLigne(TgrilleSaisie *grille, int ligne, TgenreGrandeur genre);
};

// The keyboard-entry dialog, made at the first "Clavier…" and kept for the run.
inline TNewClavierDlg *NewClavierDlg = nullptr;
