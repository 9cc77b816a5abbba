#pragma once
// The value grids of the values window: a table view over a model that stores nothing but
// its sizes. Every cell text comes from the pure functions of cellulesValeurs.h and every
// entry goes through them into the document. Grid rows 0 and 1 (names and units) show as a
// two-line horizontal header, grid column 0 as the vertical header: model cell (i, j) is
// grid cell (r, c) = (i + 2, j + 1).
#include "app/cellulesValeurs.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class QLineEdit;

class TmodeleGrille : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Tgenre { Variables, Parametres };
    // Role giving the delegate the characters a cell takes (empty: any text).
    static constexpr int RoleNombre = Qt::UserRole + 1;

    // The permitted columns, the last typed column and the uncertainty switch are the
    // window's; the model reads them.
    TmodeleGrille(Tgenre genre, const TsetColonnes &permises, const int &derniereCol, const bool &incertitudes,
                  QObject *parent = nullptr);

    // Sizes in grid coordinates (header rows and column 0 included).
    void Dimensionne(int lignes, int colonnes);
    // The texts of grid row r from column c to the last are shown again.
    void RedessineLigne(int r, int c);
    // Every cell and column header again, sizes unchanged.
    void Redessine();

    QString Texte(int c, int r) const;
    bool Editable(int c, int r) const;
    bool Permise(int c) const { return c >= 0 && c < int(permises_.size()) && permises_.test(c); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // After the last entry: the grid row whose column 1 is edited next (-1: none).
    int ligneSuivante = -1;
    // Sent after an entry changed the document: the refresh with its code.
    std::function<void(TtypeMaj)> apresEdition;
    // The parameters grid asks for the expressions to be compiled again.
    std::function<void()> recompile;

private:
    // The entry s in grid cell (c, r): true when it changed the document.
    bool edite(int c, int r, const QString &s);

    Tgenre genre_;
    const TsetColonnes &permises_;
    const int &derniereCol_;
    const bool &incertitudes_;
    int lignes_ = 2;
    int colonnes_ = 1;
};

// The cells' editor: a line edit; in a cell of numbers a key that the column's reader does
// not read is refused with a tip that names it. Enter stores the entry and the focus goes on
// to the next column.
class TdelegueGrille : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QLineEdit *Editeur() const;
    // False when the grid's sheet is no longer shown: an editor losing the focus then cancels.
    std::function<bool()> actif;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    mutable QPointer<QLineEdit> editeur_;
};

class TgrilleValeurs : public QTableView
{
    Q_OBJECT
public:
    explicit TgrilleValeurs(QWidget *parent = nullptr);
    void setModele(TmodeleGrille *modele);
    TdelegueGrille *Delegue() const { return delegue_; }
    // The editor open on a cell (nullptr when none).
    QLineEdit *Editeur() const;
    bool EnEdition() const { return state() == EditingState; }
    // Closes an open editor without storing its text.
    void AnnuleEdition();
    // Stores the text of an open editor, as Enter would, and closes it where it stands.
    void TermineEdition();
    // Grid coordinates of the cell with the focus, and the rows of the selection.
    int ColonneCourante() const;
    int LigneCourante() const;
    bool LignesSelectionnees(int &haut, int &bas) const;
    // Editing goes on in grid cell (r, c).
    void EditeCellule(int r, int c);
    // Every column widened to its header and the numbers it shows, so that none is cut;
    // a column is never narrowed.
    void AjusteLargeurs();

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Enter: the focus goes to the next column (column 1 of the next row after the last).
    void colonneSuivante();

    TmodeleGrille *modele_ = nullptr;
    TdelegueGrille *delegue_ = nullptr;
};
