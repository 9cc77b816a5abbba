#pragma once
// A small entry grid of stored cells: typing, Enter, Tab or an arrow starts editing the
// cell; Enter moves to the next column of the row (from the last column to the first of the
// next row), Tab to the next cell.
#include <QTableWidget>

class TgrilleSaisie : public QTableWidget
{
    Q_OBJECT
public:
    explicit TgrilleSaisie(QWidget *parent = nullptr);

    // An edit in progress ends, its text kept.
    void TermineEdition();
    // The cell after (ligne, colonne) along the row, and its edit started.
    void CelluleSuivante(int ligne, int colonne);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
};
