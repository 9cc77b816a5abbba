/*
 * Runs the value grids as a table model, a delegate and a view that share the entry's next target
 * through ligneSuivante. The model keeps only its sizes and converts every model index to grid
 * coordinates before calling the cell functions. An entry travels from the delegate's line edit
 * through setData into edite, which may resize or redraw the grid. edite records the row to edit
 * next. The view's closeEditor reads that row once and opens its column 1; when no row was given,
 * Enter moves to the next column.
 */
#include "app/grilleValeurs.h"

#include "numerics/constmes.h"
#include "numerics/protege.h"
#include "platform/champNombre.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

// --- model

TmodeleGrille::TmodeleGrille(Tgenre genre, const TsetColonnes &permises, const int &derniereCol,
                             const bool &incertitudes, QObject *parent)
    : QAbstractTableModel(parent), genre_(genre), permises_(permises), derniereCol_(derniereCol),
      incertitudes_(incertitudes)
{
}

// The rows and columns that come or go are inserted or removed: the focused cell and the
// selection stay where they were.
void TmodeleGrille::Dimensionne(int lignes, int colonnes)
{
    // Clamping to the two header rows and column 0 keeps both model counts at zero or more, so the
    // begin/end ranges below are never negative.
    lignes = std::max(lignes, 2);
    colonnes = std::max(colonnes, 1);
    if (lignes > lignes_) {
        // Model rows are grid rows minus 2: growing from 5 to 8 grid rows inserts model rows 3 to
        // 5, that is old count lignes_ - 2 through new last lignes - 3.
        beginInsertRows({}, lignes_ - 2, lignes - 3);
        lignes_ = lignes;
        endInsertRows();
    } else if (lignes < lignes_) {
        beginRemoveRows({}, lignes - 2, lignes_ - 3);
        lignes_ = lignes;
        endRemoveRows();
    }
    if (colonnes > colonnes_) {
        // Same shift for columns by 1: going from 4 to 6 grid columns inserts model columns 3 and
        // 4.
        beginInsertColumns({}, colonnes_ - 1, colonnes - 2);
        colonnes_ = colonnes;
        endInsertColumns();
    } else if (colonnes < colonnes_) {
        beginRemoveColumns({}, colonnes - 1, colonnes_ - 2);
        colonnes_ = colonnes;
        endRemoveColumns();
    }
    Redessine();
}

void TmodeleGrille::Redessine()
{
    // index() on an empty model is invalid, so the whole-grid change is sent only when there is at
    // least one cell.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    // The row headers are the rows' numbers: they change with the count of rows alone, which
    // the rows inserted and removed tell. A change of every row header would have the header
    // look at each of its sections, an entry on a long page costing as much as the page.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TmodeleGrille::RedessineLigne(int r, int c)
{
    // Grid row r is model row r - 2; column c becomes c - 1, clamped to 0 so that c = 0 redraws
    // the whole row. Example: r = 5, c = 3 redraws model row 3 from column 2 to the last.
    const int i = r - 2;
    if (i < 0 || i >= rowCount() || columnCount() == 0)
        return;
    emit dataChanged(index(i, std::max(c - 1, 0)), index(i, columnCount() - 1));
}

QString TmodeleGrille::Texte(int c, int r) const
{
    return genre_ == Variables ? TexteVariab(c, r, incertitudes_) : TexteParam(c, r, incertitudes_);
}

bool TmodeleGrille::Editable(int c, int r) const
{
    return genre_ == Variables ? EditableVariab(c, r, incertitudes_, permises_)
                               : EditableParam(c, r, incertitudes_, permises_);
}

int TmodeleGrille::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : lignes_ - 2; }

int TmodeleGrille::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : colonnes_ - 1; }

QVariant TmodeleGrille::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The model index is turned into grid coordinates because the cell functions count the header
    // rows and column 0.
    const int r = index.row() + 2;
    const int c = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Texte(c, r);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // A column that takes no entry is drawn as fixed.
        if (!Permise(c))
            return QApplication::palette().brush(QPalette::Window);
        return {};
    // Gives the delegate the characters the column's reader takes, as text; the delegate stores it
    // on the editor and right-aligns it when it is not empty.
    case RoleNombre:
        return (genre_ == Variables ? SaisieNombreVariab(c, incertitudes_) : SaisieNombreParam(c, incertitudes_))
            .toString();
    default:
        return {};
    }
}

QVariant TmodeleGrille::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const int c = section + 1;
        // Grid rows 0 and 1 of the column make the two lines of the horizontal header.
        if (role == Qt::DisplayRole)
            return Texte(c, 0) + u'\n' + Texte(c, 1);
        if (role == Qt::ToolTipRole && genre_ == Variables && !Texte(c, 0).isEmpty())
            return constmes::CommentaireEntete;
    } else if (role == Qt::DisplayRole)
        return Texte(0, section + 2);
    // Reached by both orientations, so every header section is centred.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags TmodeleGrille::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Editable(index.column() + 1, index.row() + 2))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TmodeleGrille::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Cleared before any check, so a refused or failed entry never leaves an earlier target for
    // closeEditor to follow.
    ligneSuivante = -1;
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // An error of the reader leaves the cell as it was; its message is shown.
    bool fait = false;
    // fait becomes true only when edite returns true, so setData answers false whenever the entry
    // does not complete.
    Protege([&] { fait = edite(index.column() + 1, index.row() + 2, value.toString()); });
    return fait;
}

bool TmodeleGrille::edite(int c, int r, const QString &s)
{
    if (genre_ == Variables) {
        const TeditionVariab edition = EditeVariab(c, r, s, incertitudes_, derniereCol_, lignes_);
        if (!edition.faite)
            return false;
        // Every row may have changed: the column functions were computed again.
        if (edition.ligneAjoutee)
            Dimensionne(LignesGrilleVariab(), colonnes_);
        else
            Redessine();
        // Kept for the view's closeEditor, which reads it once and resets it.
        ligneSuivante = edition.ligneSuivante;
        if (edition.majGenerale && apresEdition)
            apresEdition(edition.code);
        return true;
    }
    const TeditionParam edition = EditeParam(c, r, s, incertitudes_);
    if (!edition.faite)
        return false;
    // The recompile takes the place of both the row redraw and apresEdition.
    if (edition.recompile) {
        if (recompile)
            recompile();
        return true;
    }
    // A parameter entry changes only its own row, from the edited column to the right.
    if (edition.redessine)
        RedessineLigne(r, c);
    if (edition.majGenerale && apresEdition)
        apresEdition(TtypeMaj::ParametresEdites);
    return true;
}

// --- delegate

QWidget *TdelegueGrille::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editeur = new QLineEdit(parent);
    editeur->setFrame(false);
    // The permitted characters are stored on the editor itself, because eventFilter only receives
    // the editor object.
    const QString permis = index.data(TmodeleGrille::RoleNombre).toString();
    editeur->setProperty("permis", permis);
    if (!permis.isEmpty())
        editeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // where the number shows
    // editeur_ is a QPointer, so Editeur() turns null once the line edit is destroyed. It is
    // mutable because createEditor is const.
    editeur_ = editeur;
    return editeur;
}

QLineEdit *TdelegueGrille::Editeur() const { return editeur_; }

bool TdelegueGrille::eventFilter(QObject *objet, QEvent *event)
{
    // Only the line edits this delegate creates are handled here; any other object gets the base
    // behaviour.
    auto *editeur = qobject_cast<QLineEdit *>(objet);
    if (editeur == nullptr)
        return QStyledItemDelegate::eventFilter(objet, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Enter is handled before the line edit sees it: the text is committed, then
        // SubmitModelCache tells the view's closeEditor to move on.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            emit commitData(editeur);
            emit closeEditor(editeur, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
        // When ToucheRefusee refuses the key, returning true keeps it out of the editor.
        if (ToucheRefusee(editeur, *k, editeur->property("permis").toString()))
            return true;
    }
    // Leaving the grid's sheet cancels the entry rather than storing it.
    if (event->type() == QEvent::FocusOut && actif && !actif()) {
        emit closeEditor(editeur, QAbstractItemDelegate::RevertModelCache);
        return true;
    }
    return QStyledItemDelegate::eventFilter(objet, event);
}

// --- view

TgrilleValeurs::TgrilleValeurs(QWidget *parent) : QTableView(parent)
{
    delegue_ = new TdelegueGrille(this);
    setItemDelegate(delegue_);
    // CurrentChanged is left out, so moving the current cell opens no editor; only typing, a
    // double click or the edit key does.
    setEditTriggers(AnyKeyPressed | DoubleClicked | EditKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setSelectionMode(ContiguousSelection);
    QHeaderView *vertical = verticalHeader();
    vertical->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font's line height plus 6 pixels, so every row has the same height.
    vertical->setDefaultSectionSize(fontMetrics().height() + 6);
    vertical->setMinimumWidth(45);
    vertical->setDefaultAlignment(Qt::AlignCenter);
    QHeaderView *horizontal = horizontalHeader();
    horizontal->setSectionResizeMode(QHeaderView::Interactive);
    horizontal->setDefaultSectionSize(96);
    horizontal->setDefaultAlignment(Qt::AlignCenter);
    horizontal->setSectionsClickable(true);
    horizontal->setHighlightSections(true);
}

// The numbers of a column share its format: an even sample of its rows, the last one
// included, gives the width even on a page of many rows.
void TgrilleValeurs::AjusteLargeurs()
{
    if (modele_ == nullptr)
        return;
    constexpr int Echantillon = 64, Marge = 14;
    const QFontMetrics mesure(font());
    const QFontMetrics mesureEntete(horizontalHeader()->font());
    QHeaderView *entete = horizontalHeader();
    const int lignes = modele_->rowCount();
    // Example: 1000 rows give a step of 15, measuring rows 0, 15, …, 990 plus row 999. Up to 127
    // rows give a step of 1, so every row is measured.
    const int pas = std::max(1, lignes / Echantillon);
    for (int c = 0; c < modele_->columnCount(); ++c) {
        // The width starts at the default section size and is compared with the current size
        // below, so a column never shrinks.
        int largeur = entete->defaultSectionSize();
        for (const QString &l : modele_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().split(u'\n'))
            largeur = std::max(largeur, mesureEntete.horizontalAdvance(l) + Marge);
        const auto mesureLigne = [&](int r) {
            const QString texte = modele_->data(modele_->index(r, c), Qt::DisplayRole).toString();
            largeur = std::max(largeur, mesure.horizontalAdvance(texte) + Marge);
        };
        for (int r = 0; r < lignes; r += pas)
            mesureLigne(r);
        if (lignes > 0)
            mesureLigne(lignes - 1);
        if (entete->sectionSize(c) < largeur)
            entete->resizeSection(c, largeur);
    }
}

void TgrilleValeurs::setModele(TmodeleGrille *modele)
{
    modele_ = modele;
    setModel(modele);
}

// The delegate's pointer can still name a closing editor, so it is returned only while the view is
// editing.
QLineEdit *TgrilleValeurs::Editeur() const { return EnEdition() ? delegue_->Editeur() : nullptr; }

void TgrilleValeurs::AnnuleEdition()
{
    // Cleared so a cancelled entry leaves no target for later.
    if (modele_ != nullptr)
        modele_->ligneSuivante = -1;
    if (QLineEdit *editeur = Editeur())
        QTableView::closeEditor(editeur, QAbstractItemDelegate::RevertModelCache);
}

void TgrilleValeurs::TermineEdition()
{
    if (QLineEdit *editeur = Editeur())
        commitData(editeur);
    // The entry's refresh may have closed it already; no cell is opened after it.
    if (QLineEdit *editeur = Editeur())
        closeEditor(editeur, QAbstractItemDelegate::NoHint);
    if (modele_ != nullptr)
        modele_->ligneSuivante = -1;
}

int TgrilleValeurs::ColonneCourante() const
{
    // 0 means no current cell, since grid column 0 is the vertical header and never a model cell.
    return currentIndex().isValid() ? currentIndex().column() + 1 : 0;
}

int TgrilleValeurs::LigneCourante() const { return currentIndex().isValid() ? currentIndex().row() + 2 : 0; }

bool TgrilleValeurs::LignesSelectionnees(int &haut, int &bas) const
{
    const QItemSelection selection = selectionModel() != nullptr ? selectionModel()->selection() : QItemSelection();
    // With nothing selected, the current cell's row stands for the selection.
    if (selection.isEmpty()) {
        if (!currentIndex().isValid())
            return false;
        haut = bas = currentIndex().row() + 2;
        return true;
    }
    // The bounds cover every range. Example: model ranges of rows 3–5 and 1–2 give haut 1 and bas
    // 5, returned as grid rows 3 and 7.
    haut = selection.first().top();
    bas = selection.first().bottom();
    for (const QItemSelectionRange &plage : selection) {
        haut = std::min(haut, plage.top());
        bas = std::max(bas, plage.bottom());
    }
    haut += 2;
    bas += 2;
    return true;
}

void TgrilleValeurs::EditeCellule(int r, int c)
{
    // Checked in grid coordinates: out-of-range cells, headers included, are ignored.
    if (modele_ == nullptr || r - 2 < 0 || r - 2 >= modele_->rowCount() || c - 1 < 0 ||
        c - 1 >= modele_->columnCount())
        return;
    const QModelIndex cellule = modele_->index(r - 2, c - 1);
    setCurrentIndex(cellule);
    scrollTo(cellule);
    // A cell that takes no entry gets the focus without an editor.
    if (modele_->flags(cellule) & Qt::ItemIsEditable)
        edit(cellule);
}

// Enter and Tab go on where the entry asks (column 1 of the next row once the last typed
// column is filled); otherwise Enter goes to the next column and Tab to the next cell.
void TgrilleValeurs::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The target is read and reset first, so it is used for this close only.
    const int suivante = modele_ != nullptr ? modele_->ligneSuivante : -1;
    if (modele_ != nullptr)
        modele_->ligneSuivante = -1;
    // Tab and Shift+Tab also follow the target, so a completed row continues on the next row
    // whichever key ends the entry.
    const bool valide = hint == QAbstractItemDelegate::SubmitModelCache ||
                        hint == QAbstractItemDelegate::EditNextItem ||
                        hint == QAbstractItemDelegate::EditPreviousItem;
    if (valide && suivante >= 0) {
        // NoHint stops the base from moving on itself before EditeCellule picks the cell.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        EditeCellule(suivante, 1);
        return;
    }
    // Enter with no target moves to the next column without opening its editor.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        colonneSuivante();
        return;
    }
    // Tab without a target, Escape and other hints keep the base behaviour.
    QTableView::closeEditor(editor, hint);
}

void TgrilleValeurs::keyPressEvent(QKeyEvent *event)
{
    if (!EnEdition() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        colonneSuivante();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TgrilleValeurs::colonneSuivante()
{
    if (modele_ == nullptr)
        return;
    const QModelIndex courant = currentIndex();
    if (!courant.isValid())
        return;
    QModelIndex suivant;
    // On the last cell of the last row suivant stays invalid and nothing moves.
    if (courant.column() + 1 < modele_->columnCount())
        suivant = modele_->index(courant.row(), courant.column() + 1);
    else if (courant.row() + 1 < modele_->rowCount())
        suivant = modele_->index(courant.row() + 1, 0);
    if (suivant.isValid()) {
        setCurrentIndex(suivant);
        scrollTo(suivant);
    }
}
