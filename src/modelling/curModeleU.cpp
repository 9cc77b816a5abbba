/*
 * Shows the points marked on a page of the graph as an editable table. Rows 0 and 1 are fixed
 * headers (name and unit) for the abscissa axis, the derivative world's axis and a comment column.
 * They are followed by one row per point and a final empty row. Enter is caught both inside a cell
 * editor, by the delegate, and in the table, by the dialog's filter, and either way moves to the
 * next cell. Copying reads the table; printing reads the graph's points.
 */
#include "modelling/curModeleU.h"

#include "app/mesMain.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "graph/graphker.h"
#include "graph/graphkerEquivalence.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/protege.h"
#include "platform/aide.h"
#include "platform/impression.h"
#include "platform/imprimantes.h"
#include "views/grapheVariabU.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPrinter>
#include <QStyledItemDelegate>

#include <functional>

namespace {

constexpr int AideValeursModelisees = 802;

// Null when the world has no axis; every caller here falls back to an empty name or a plain
// number.
Tunite *AxeMonde(TgrapheMes &g, TindiceMonde m)
{
    return g.monde[m].Axe.get();
}

void Cellule(QTableWidget &t, int ligne, int colonne, const QString &texte, bool fixe)
{
    auto *item = new QTableWidgetItem(texte);
    if (fixe) {
        // Shown but neither selectable nor editable, on a grey background.
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(QColor(0xE8, 0xE8, 0xE8));
    }
    t.setItem(ligne, colonne, item);
}

bool EstEntree(const QEvent &e)
{
    if (e.type() != QEvent::KeyPress)
        return false;
    const int touche = static_cast<const QKeyEvent &>(e).key();
    // Both the main Return key and the keypad Enter count.
    return touche == Qt::Key_Return || touche == Qt::Key_Enter;
}

// Enter in a cell's editor keeps the text and moves on, as Enter outside an editor does.
class TdelegueEntree : public QStyledItemDelegate
{
public:
    TdelegueEntree(QObject *parent, std::function<void()> suivante)
        : QStyledItemDelegate(parent), suivante_(std::move(suivante))
    {
    }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        auto *editeur = qobject_cast<QWidget *>(objet);
        if (editeur == nullptr || !EstEntree(*event))
            return QStyledItemDelegate::eventFilter(objet, event);
        // The text is committed before the editor closes and before the current cell moves, so the
        // typed value stays in its own cell.
        emit commitData(editeur);
        emit closeEditor(editeur, QAbstractItemDelegate::NoHint);
        suivante_();
        return true;
    }

private:
    std::function<void()> suivante_;
};

} // namespace

TCurseurModeleDlg::TCurseurModeleDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    AideBtn->setProperty("aide", AideValeursModelisees);
    // Enter belongs to the table: it must not reach the dialog's default button.
    tableau->setItemDelegate(new TdelegueEntree(tableau, [this] { ColonneSuivante(); }));
    // Catches Enter when no cell editor is open.
    tableau->installEventFilter(this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(RazBtn, &QPushButton::clicked, this, Commande([this] { RazBtnClick(); }));
    connect(CopyBtn, &QPushButton::clicked, this, Commande([this] { CopyBtnClick(); }));
    connect(PrintBtn, &QPushButton::clicked, this, Commande([this] { PrintBtnClick(); }));
    connect(PrintCB, &QComboBox::currentTextChanged, this, Commande([this] { PrintCBChange(); }));
    connect(AideBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueModeles); }));
}

TCurseurModeleDlg::~TCurseurModeleDlg()
{
    if (CurseurModeleDlg == this)
        CurseurModeleDlg = nullptr;
}

void TCurseurModeleDlg::Remplit(TgrapheMes &g)
{
    // A page with no list of points gives n = 0, which leaves three rows: the two headers and the
    // empty row.
    const auto *points = g.EquivalencesPage(pageCourante);
    const int n = points != nullptr ? int(points->size()) : 0;
    tableau->clearContents();
    // For example, with two points they go in rows 2 and 3, and the empty row is 4.
    tableau->setRowCount(n + 3);
    Tunite *x = AxeMonde(g, mondeX);
    // The ordinate column uses the graph's derivative world, not its first ordinate.
    Tunite *y = AxeMonde(g, g.mondeDerivee);
    Cellule(*tableau, 0, 0, x != nullptr ? x->nom : QString(), true);
    Cellule(*tableau, 1, 0, x != nullptr ? x->nomUnite() : QString(), true);
    Cellule(*tableau, 0, 1, y != nullptr ? y->nom : QString(), true);
    Cellule(*tableau, 1, 1, y != nullptr ? y->nomUnite() : QString(), true);
    Cellule(*tableau, 0, 2, constmes::Commentaire, true);
    Cellule(*tableau, 1, 2, QString(), true);
    for (int i = 0; i < n; ++i) {
        const Tequivalence &e = *(*points)[std::size_t(i)];
        Cellule(*tableau, i + 2, 0, FormatPrecision(e.ve), false);
        Cellule(*tableau, i + 2, 1, FormatPrecision(e.phe), false);
        Cellule(*tableau, i + 2, 2, e.commentaire, false);
    }
    for (int c = 0; c < 3; ++c)
        Cellule(*tableau, n + 2, c, QString(), false);
}

void TCurseurModeleDlg::AjouteLigne(double x, double y)
{
    // Inserted just above the last row, and never above row 2. For example, with five rows it goes
    // in at 4, and the empty row moves to 5.
    const int r = std::max(tableau->rowCount() - 1, 2);
    tableau->insertRow(r);
    Cellule(*tableau, r, 0, FormatPrecision(x), false);
    Cellule(*tableau, r, 1, FormatPrecision(y), false);
    Cellule(*tableau, r, 2, QString(), false);
}

void TCurseurModeleDlg::ColonneSuivante()
{
    const int r = tableau->currentRow(), c = tableau->currentColumn();
    if (r < 0 || c < 0)
        return;
    // Moves right, then wraps to the next row's first column; the last cell of the last row stays
    // current.
    if (c + 1 < tableau->columnCount())
        tableau->setCurrentCell(r, c + 1);
    else if (r + 1 < tableau->rowCount())
        tableau->setCurrentCell(r + 1, 0);
}

bool TCurseurModeleDlg::eventFilter(QObject *objet, QEvent *event)
{
    if (objet != tableau || !EstEntree(*event))
        return QDialog::eventFilter(objet, event);
    ColonneSuivante();
    return true;
}

void TCurseurModeleDlg::FormActivate()
{
    setWindowTitle(constmes::ValeursModelisees);
    const QStringList imprimantes = ListeImprimantes();
    // The printing group depends on ImprimanteOK, and the list is shown only when there is more
    // than one printer.
    ImpressionGB->setVisible(ImprimanteOK);
    PrintCB->setVisible(imprimantes.size() > 1);
    // Blocks the list's signals while it is refilled, so this does not change the chosen printer.
    const QSignalBlocker bloque(PrintCB);
    PrintCB->clear();
    PrintCB->addItems(imprimantes);
    PrintCB->setCurrentText(NomImprimanteActive());
}

void TCurseurModeleDlg::RazBtnClick()
{
    // Only pages 1 to 32 are cleared, with a repaint after each page that had points.
    if (Graphe != nullptr)
        for (int p = 1; p <= 32; ++p)
            if (auto *points = Graphe->EquivalencesPage(p); points != nullptr && !points->empty()) {
                points->clear();
                Graphe->Repaint();
            }
    if (Graphe != nullptr)
        Graphe->EquivalenceCourante = nullptr;
    // Back to the two headers and one empty row.
    tableau->setRowCount(3);
    for (int c = 0; c < 3; ++c)
        Cellule(*tableau, 2, c, QString(), false);
}

QString TCurseurModeleDlg::TexteCopie() const
{
    QStringList lignes;
    // Every row except the last, empty one is copied, headers included.
    for (int r = 0; r <= tableau->rowCount() - 2; ++r) {
        QStringList cellules;
        for (int c = 0; c < tableau->columnCount(); ++c)
            cellules << (tableau->item(r, c) != nullptr ? tableau->item(r, c)->text() : QString());
        lignes << cellules.join(u'\t');
    }
    QString texte = lignes.join(QStringLiteral("\r\n"));
    const QString commentaire = Memo->toPlainText();
    // A blank line separates the table from the comment, and each comment line ends with CR LF.
    if (!commentaire.isEmpty()) {
        texte += QStringLiteral("\r\n");
        for (const QString &l : commentaire.split(u'\n'))
            texte += l + QStringLiteral("\r\n");
    }
    return texte;
}

void TCurseurModeleDlg::CopyBtnClick()
{
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(TexteCopie());
}

void TCurseurModeleDlg::PrintBtnClick()
{
    QPrinter &printer = ImprimanteActive();
    printer.setDocName(constmes::TitreImpressionMesuriel + NomFichierDonnees);
    // Nothing is printed when printing cannot start.
    if (!DebutImpression(printer))
        return;
    TfinImpression fin;
    float y = 0;
    InitImpression(y);
    const QString commentaire = Memo->toPlainText();
    // An empty comment prints no line.
    ImprimeLignes(commentaire.isEmpty() ? QStringList() : commentaire.split(u'\n'), QString(), y);
    ImprimeLigne(windowTitle(), y);
    ImprimeLignes(TexteModele, QString(), y);
    if (Graphe != nullptr) {
        Tunite *x = AxeMonde(*Graphe, mondeX);
        // The points are read from the graph, so values edited in the table are not printed.
        if (const auto *points = Graphe->EquivalencesPage(pageCourante))
            for (const auto &e : *points) {
                Tunite *axe = AxeMonde(*Graphe, e->mondepH);
                ImprimeLigne(e->commentaire + QStringLiteral(" : ") +
                                 (x != nullptr ? x->formatNomEtUnite(e->ve, false) : FormatPrecision(e->ve)) +
                                 QStringLiteral(" ; ") +
                                 (axe != nullptr ? axe->formatNomEtUnite(e->phe, false) : FormatPrecision(e->phe)),
                             y);
            }
        Graphe->ImprimerGraphe(y);
    }
}

void TCurseurModeleDlg::PrintCBChange()
{
    // Ignores the empty text seen while the list is being refilled.
    if (!PrintCB->currentText().isEmpty())
        ChoisitImprimante(PrintCB->currentText());
}
