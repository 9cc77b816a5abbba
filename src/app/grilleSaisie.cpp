/*
 * Makes the entry grid move on after Enter. keyPressEvent handles Enter when no editor is open and
 * closeEditor handles it inside one; both go through CelluleSuivante. CelluleSuivante steps along
 * the row, wraps to column 0 of the next row, and stops at the last cell. Because CurrentChanged
 * is among the edit triggers, each move opens the next cell's editor.
 */
#include "app/grilleSaisie.h"

#include <QKeyEvent>

TgrilleSaisie::TgrilleSaisie(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
}

void TgrilleSaisie::TermineEdition()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editeur = indexWidget(currentIndex())) {
        commitData(editeur);
        QTableWidget::closeEditor(editeur, QAbstractItemDelegate::NoHint);
    }
}

void TgrilleSaisie::CelluleSuivante(int ligne, int colonne)
{
    if (++colonne >= columnCount()) {
        colonne = 0;
        // On the last cell of the last row nothing moves and no editor opens.
        if (++ligne >= rowCount())
            return;
    }
    setCurrentCell(ligne, colonne);
}

void TgrilleSaisie::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        CelluleSuivante(currentRow(), currentColumn());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// Enter in an editor commits it and goes on to the next column.
void TgrilleSaisie::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The position is read before the base closes the editor, so the step starts from the edited
    // cell.
    const int ligne = currentRow();
    const int colonne = currentColumn();
    QTableWidget::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        CelluleSuivante(ligne, colonne);
}
