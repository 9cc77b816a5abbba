#pragma once
// "Valeurs modélisées": the points marked on the current page of the variables graph as a
// table (abscissa, ordinate, comment), with a comment to print; the table is copied,
// printed with the model and the graph, or every marked point is erased. Shown without
// being modal and kept for the run.
#include "ui_curModeleU.h"

#include <QDialog>

class TgrapheMes;
class TgrapheVariab;

class TCurseurModeleDlg : public QDialog, public Ui::TCurseurModeleDlg
{
    Q_OBJECT
public:
    explicit TCurseurModeleDlg(QWidget *parent = nullptr);
    ~TCurseurModeleDlg() override;

    // The table of the marked points of graph g's current page.
    void Remplit(TgrapheMes &g);
    // A row of values before the last, empty, row.
    void AjouteLigne(double x, double y);
    // Caption and printer list.
    void FormActivate();
    // The marked points of every page erased.
    void RazBtnClick();
    // The text put on the clipboard: rows by CR LF, cells by TAB, then the comment lines.
    QString TexteCopie() const;
    void CopyBtnClick();
    void PrintBtnClick();
    void PrintCBChange();
    // Enter in the table: the cell to the right becomes current (the next row's first at a
    // row's end); an edit changes that cell of the table only.
    void ColonneSuivante();

    TgrapheVariab *Graphe = nullptr;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
};

// The window, made on first use; it goes with the main window, its parent.
inline TCurseurModeleDlg *CurseurModeleDlg = nullptr;
