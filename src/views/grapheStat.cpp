/*
 * Builds and runs the statistics tab. TongletStat rearranges the main window's existing panel into
 * a characteristics grid, a distribution grid, the graph box and a vocabulary memo, then wires the
 * list, the button and the pop-up menu to its handlers. A rebuild described by a TconstructionStat
 * reaches the screen two ways: RemplitGrilles fills both grids, and TraceConstruction loads its
 * curves, fixed worlds and marks into the graph. Painting goes through PaintBoxStatPaint, which
 * asks the options dialog to rebuild when gmXY is set; the refresh handlers mostly set that flag
 * and request a paint.
 */
#include "views/grapheStat.h"

#include "app/mesMain.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "files/saveasU.h"
#include "graph/graphkerDessin.h"
#include "graph/graphkerPaintBox.h"
#include "graph/graphkerPainter.h"
#include "numerics/constmes.h"
#include "numerics/protege.h"
#include "platform/fiche.h"
#include "platform/imageFichier.h"
#include "platform/memo.h"
#include "views/optStat.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// Registers itself as the global GrapheStat, so a later instance takes the global over.
TgrapheStat::TgrapheStat(TPaintBox *paintBox) : TgrapheMes(paintBox) { GrapheStat = this; }

TgrapheStat::~TgrapheStat()
{
    // Clears the global only when it still points here, so destroying a replaced instance leaves
    // the newer one registered.
    if (GrapheStat == this)
        GrapheStat = nullptr;
}

namespace {

// A vertical line across the graph: both ends follow world iMonde's range at each painting.
class TligneVerticale final : public TdessinLine
{
public:
    using TdessinLine::TdessinLine;
    void Maj() override
    {
        // Read at each Maj, so a line added before the worlds are final still spans a range set
        // later, such as monde[1].maxi raised for the labels in TraceConstruction.
        const Tmonde &m = Agraphe->monde[iMonde];
        affecteReal(xReal, m.mini, xReal, m.maxi);
    }
};

// The grids closed to updates for the bracket's life, opened again on every path.
class TgrillesFermees
{
public:
    explicit TgrillesFermees(std::initializer_list<QTableWidget *> grilles) : grilles_(grilles)
    {
        for (QTableWidget *g : grilles_)
            g->setUpdatesEnabled(false);
    }
    // Runs on every exit from the enclosing scope, a return or an exception, so the grids are
    // reopened on each path.
    ~TgrillesFermees()
    {
        for (QTableWidget *g : grilles_)
            g->setUpdatesEnabled(true);
    }
    // Not copyable: a copy's destructor would reopen the grids on its own, possibly before the
    // bracket ends.
    TgrillesFermees(const TgrillesFermees &) = delete;
    TgrillesFermees &operator=(const TgrillesFermees &) = delete;

private:
    std::vector<QTableWidget *> grilles_;
};

QTableWidgetItem *cellule(const QString &texte)
{
    auto *item = new QTableWidgetItem(texte);
    // Only enabled and selectable: without ItemIsEditable the text can be selected and copied but
    // not changed.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// An empty table with the given column count, read-only and without the row-number column. Rows
// are one line of the table's font plus 6 pixels tall, and the context menu is left to the tab,
// which creeMenu connects through customContextMenuRequested.
QTableWidget *grille(QWidget *parent, int colonnes)
{
    auto *g = new QTableWidget(0, colonnes, parent);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

// The tallest histogram bar that meets abscissas a..b (0 when none).
double BarreSous(const TconstructionStat &c, double a, double b)
{
    double haut = 0;
    for (const TcourbeStat &d : c.courbes) {
        if (d.role != u"histogramme")
            continue;
        // Indices are clamped to the vectors: debut no lower than 0, and fin no higher than the
        // last index that both x and y hold. When fin < debut, the loops below run zero times.
        const int debut = std::max(d.debut, 0), fin = std::min(d.fin, int(std::min(d.x.size(), d.y.size())) - 1);
        if (d.trace.contient(trStat)) { // class k from bound k - 1 to bound k
            // The comparisons are strict, so a class whose edge only touches a..b does not count.
            // Example: bounds x = 0, 2, 4 and a..b = 1.5..3 meet both class k = 1 (0..2) and class
            // k = 2 (2..4).
            for (int k = debut + 1; k <= fin; ++k)
                if (d.x[std::size_t(k - 1)] < b && d.x[std::size_t(k)] > a)
                    haut = std::max(haut, d.y[std::size_t(k)]);
            continue;
        }
        // Bars about their values, as wide as the values' mean spacing.
        const double demi = fin > debut ? (d.x[std::size_t(fin)] - d.x[std::size_t(debut)]) / (fin - debut) / 2 : 0;
        // Example: values 0, 2, ..., 10 with debut 0 and fin 5 give demi = (10 − 0) / 5 / 2 = 1,
        // so each bar spans x − 1..x + 1. A single value gives demi = 0 and counts only when it
        // lies strictly inside a..b.
        for (int k = debut; k <= fin; ++k)
            if (d.x[std::size_t(k)] - demi < b && d.x[std::size_t(k)] + demi > a)
                haut = std::max(haut, d.y[std::size_t(k)]);
    }
    return haut;
}

// The plot area's size in pixels: the last one drawn, else the paint box's less room for the axes.
QSizeF ZoneCourbe(const TgrapheMes &graphe)
{
    // The stored plot limits are used once both of their sides are positive.
    if (graphe.LimiteCourbe.width() > 0 && graphe.LimiteCourbe.height() > 0)
        return graphe.LimiteCourbe.size();
    // Without a paint box, a 600 × 400 box is assumed. The estimate keeps 80 pixels of width and
    // 50 of height for the axes, and at least 100 of each, so 600 × 400 gives 520 × 350.
    const QSizeF boite = graphe.paintBox != nullptr ? QSizeF(graphe.paintBox->size()) : QSizeF(600, 400);
    return {std::max(100.0, boite.width() - 80), std::max(100.0, boite.height() - 50)};
}

} // namespace

void TraceConstruction(TgrapheMes &graphe, const TconstructionStat &c)
{
    // The abscissa quantity of every curve, or null when IndexStat falls outside the quantities
    // table.
    Tgrandeur *x = IndexStat >= 0 && IndexStat < NbreGrandeurs ? grandeurs[IndexStat] : nullptr;
    for (const TcourbeStat &d : c.courbes) {
        // Each curve goes to world 1 with new vectors made from d.x and d.y, and its count is the
        // number of abscissas.
        auto k = graphe.AjouteCourbe(std::make_shared<TVecteur>(d.x), std::make_shared<TVecteur>(d.y), 1,
                                     int(d.x.size()), x, d.varY.get(), pageCourante);
        k->DebutC = d.debut;
        k->finC = d.fin;
        k->trace = d.trace;
        k->setStyle(d.couleur, TStrokeDash::Solid, d.motif);
        k->Adetruire = true;
        k->CourbeExp = d.courbeExp;
        k->IndexModele = d.indexModele;
        k->BarresCreuses = d.barresCreuses;
    }
    // The worlds are the rebuild's: the painting does not scale them again.
    graphe.monde[0].mini = c.mini0;
    graphe.monde[0].maxi = c.maxi0;
    graphe.monde[1].mini = c.mini1;
    graphe.monde[1].maxi = c.maxi1;
    graphe.monde[0].defini = true;
    graphe.monde[1].defini = true;
    // The labels in rows from the top of the ordinate world, so that neighbours stay apart, and
    // above the bars they would cross: a label on a bar cannot be read. The world grows to hold
    // a label raised above its top.
    const QSizeF zone = ZoneCourbe(graphe);
    // World units per pixel on each axis. Example: an ordinate world 0..70 over a 350-pixel zone
    // gives 0.2 per pixel, so a 30-pixel label box is 6 units tall.
    const double parPixelX = (c.maxi0 - c.mini0) / zone.width(), parPixelY = (c.maxi1 - c.mini1) / zone.height();
    double haut = c.maxi1;
    std::vector<QRectF> places; // the labels' boxes in world values, top = the lower edge
    // Counts the text labels only, and cycles their starting tier through six heights below maxi1.
    int rang = 0;
    for (const TmarqueStat &m : c.marques) {
        // A line mark becomes a vertical line at m.x spanning world 1. It takes no room in places,
        // so labels may cross it.
        if (m.ligne()) {
            auto l = std::make_unique<TligneVerticale>(graphe);
            l->couleur = m.couleur;
            l->xReal = m.x;
            graphe.DessinLines.Add(std::move(l));
            continue;
        }
        auto t = std::make_unique<TdessinText>(graphe);
        t->TexteBrut = m.texte;
        t->Text = m.texte;
        t->Color = m.couleur;
        t->couleurFond = 0xFFFFFFFF;
        t->isOpaque = true;
        t->fontSize = 10;
        // Example: abscissas 0..200 shift the label 1 unit to the right of its mark.
        t->xReal = m.x + (c.maxi0 - c.mini0) / 200; // beside its line, not across it
        // Its size with room to spare: the zone may be an estimate before the first drawing.
        const QSizeF taille = TailleEtiquette(m.texte, t->fontSize);
        const double largeur = taille.width() * parPixelX;
        // One and a half times the text's height plus 3 pixels, converted to world units.
        const double hauteur = (1.5 * taille.height() + 3) * parPixelY;
        // Only the left edge and the size matter here; the vertical place is set on the next line.
        QRectF boite(t->xReal, 0, largeur, hauteur);
        // Bottom is the label's upper edge in world values. The starting tier is maxi1 times 1,
        // 0.92, 0.84, 0.76, 0.68 or 0.60 as rang goes 0..5, then the cycle repeats. The max raises
        // the box so its lower edge stays above the tallest bar in its width. Example: maxi1 = 50
        // and rang 2 start at 42, but a bar of 45 below with hauteur 6 moves the box to 51.
        boite.moveBottom(std::max(c.maxi1 * (1 - 0.08 * (rang++ % 6)), BarreSous(c, boite.left(), boite.right()) + hauteur));
        // Each collision puts the box's lower edge on the other label's upper edge. That is a
        // strict rise, since the boxes overlapped. The list is scanned again after any move, so
        // the loop ends once the box meets no placed label.
        for (bool croise = true; croise;) { // above the labels it would cover
            croise = false;
            for (const QRectF &q : places)
                if (boite.intersects(q)) {
                    boite.moveTop(q.bottom());
                    croise = true;
                }
        }
        places.push_back(boite);
        // yReal takes the box's upper edge.
        t->yReal = boite.bottom();
        haut = std::max(haut, t->yReal);
        graphe.DessinTexts.Add(std::move(t));
    }
    // Raised to the highest label, so a label stacked above maxi1 stays inside the world. It never
    // goes below c.maxi1.
    graphe.monde[1].maxi = haut;
}

// Order matters: disposeControles creates StatGrid and DistGrid, which creeMenu then connects and
// the TgrilleStat wrappers bind by reference.
TongletStat::TongletStat(QWidget *parent) : QObject(parent)
{
    OngletStat = this;
    disposeControles(parent);
    creeMenu();
    grilleStat = std::make_unique<TgrilleStat>(*StatGrid, false);
    grilleDist = std::make_unique<TgrilleStat>(*DistGrid, true);
}

TongletStat::~TongletStat()
{
    // Clears the global only when it still points at this tab.
    if (OngletStat == this)
        OngletStat = nullptr;
}

// Around the form's PanelStatGrid (with ListeNom) and PaintBoxStat: the characteristics on
// the left, the graph on the right, the vocabulary below.
void TongletStat::disposeControles(QWidget *panel)
{
    // Reuses the form's widgets, and expects box layouts for both the panel and PanelStatGrid.
    TFMesurielMain &f = *FMesurielMain;
    auto *colonnes = qobject_cast<QBoxLayout *>(panel->layout());
    colonnes->removeWidget(f.PanelStatGrid);
    colonnes->removeWidget(f.PaintBoxStat);

    StatGrid = grille(f.PanelStatGrid, 2);
    StatGrid->horizontalHeader()->hide();
    StatGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StatGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OptionStatBtn = new QPushButton(QStringLiteral("  Options"), f.PanelStatGrid);
    auto *ligneGrid = qobject_cast<QBoxLayout *>(f.PanelStatGrid->layout());
    while (ligneGrid->count() > 0)
        delete ligneGrid->takeAt(0); // the spacer and the list's place; the list stays
    auto *droite = new QVBoxLayout;
    droite->addWidget(f.ListeNom);
    droite->addWidget(OptionStatBtn);
    droite->addStretch(1);
    ligneGrid->addWidget(StatGrid);
    ligneGrid->addLayout(droite);

    // The group box holds PanelStatGrid (StatGrid with the list and the button) above DistGrid,
    // which takes the spare height.
    PanelValeursStat = new QGroupBox(QStringLiteral("Caractéristiques"), panel);
    auto *valeurs = new QVBoxLayout(PanelValeursStat);
    valeurs->setContentsMargins(4, 4, 4, 4);
    DistGrid = grille(PanelValeursStat, 3);
    valeurs->addWidget(f.PanelStatGrid);
    valeurs->addWidget(DistGrid, 1);

    // ZoneClipBoardStat wraps only the paint box, and SaveGrapheStatItemClick saves an image
    // grabbed from it.
    ZoneClipBoardStat = new QWidget(panel);
    auto *zone = new QVBoxLayout(ZoneClipBoardStat);
    zone->setContentsMargins(0, 0, 0, 0);
    zone->addWidget(f.PaintBoxStat);
    // Changing a widget's parent hides it, hence the show() after it.
    f.PaintBoxStat->setParent(ZoneClipBoardStat);
    f.PaintBoxStat->show();
    f.PaintBoxStat->setContextMenuPolicy(Qt::CustomContextMenu);

    // The graph gets stretch 1, so the values panel keeps its own width.
    auto *milieu = new QHBoxLayout;
    milieu->addWidget(PanelValeursStat);
    milieu->addWidget(ZoneClipBoardStat, 1);
    colonnes->addLayout(milieu, 1);

    MemoVocabulaire = new TMemo(panel);
    MemoVocabulaire->setReadOnly(true);
    // The terms of the characteristics grid, as it names them.
    MemoVocabulaire->setPlainText(QStringLiteral("m : moyenne ; u(m) : incertitude type sur la moyenne\n"
                                                 "s : écart type d'échantillon"));
    // Two text lines plus 14 pixels; with NoWrap, each term stays on its own line.
    MemoVocabulaire->setFixedHeight(2 * MemoVocabulaire->fontMetrics().lineSpacing() + 14);
    MemoVocabulaire->setLineWrapMode(QPlainTextEdit::NoWrap);
    colonnes->addWidget(MemoVocabulaire);

    // The paint box draws through the tab, and PaintBoxStatPaint reads the globals at each paint.
    f.PaintBoxStat->OnPaint = [this](Tcanvas &c) { PaintBoxStatPaint(c); };
    connect(f.ListeNom, &QComboBox::currentIndexChanged, this, Commande([this] { ListeNomChange(); }));
    connect(OptionStatBtn, &QPushButton::clicked, this, Commande([this] { OptionsStatItemClick(); }));
}

void TongletStat::creeMenu()
{
    // Parented to the main window, so it is deleted with that window.
    StatPopupMenu = new QMenu(FMesurielMain);
    ImprimeStatItem = StatPopupMenu->addAction(QStringLiteral("Imprimer"));
    SaveGrapheStatItem = StatPopupMenu->addAction(QStringLiteral("Enregistrer graphe"));
    CopyGrapheStatItem = StatPopupMenu->addAction(QStringLiteral("Copier graphe"));
    CopyGridItem = StatPopupMenu->addAction(QStringLiteral("Copier tableau"));
    OptionsStatItem = StatPopupMenu->addAction(QStringLiteral("Options"));
    connect(ImprimeStatItem, &QAction::triggered, this, Commande([this] { ImprimeStatItemClick(); }));
    connect(SaveGrapheStatItem, &QAction::triggered, this, Commande([this] { SaveGrapheStatItemClick(); }));
    connect(CopyGrapheStatItem, &QAction::triggered, this, Commande([this] { CopyGrapheStatItemClick(); }));
    connect(CopyGridItem, &QAction::triggered, this, Commande([this] { CopyGridItemClick(); }));
    connect(OptionsStatItem, &QAction::triggered, this, Commande([this] { OptionsStatItemClick(); }));
    // A table reports the click in its viewport's coordinates (below its header).
    for (QWidget *w : {static_cast<QWidget *>(StatGrid), static_cast<QWidget *>(DistGrid),
                       static_cast<QWidget *>(FMesurielMain->PaintBoxStat)}) {
        // Tables are scroll areas, so the click position is mapped from their viewport; a paint
        // box that is not a scroll area maps from itself.
        auto *zone = qobject_cast<QAbstractScrollArea *>(w);
        QWidget *repere = zone ? zone->viewport() : w;
        connect(w, &QWidget::customContextMenuRequested, this,
                Commande([this, repere](const QPoint &p) { StatPopupMenu->popup(repere->mapToGlobal(p)); }));
    }
}

void TongletStat::RemplitGrilles(const TconstructionStat &c)
{
    const TgrillesFermees fermees{DistGrid, StatGrid};
    DistGrid->clearContents();
    DistGrid->setRowCount(int(c.distLignes.size()));
    DistGrid->setHorizontalHeaderLabels(c.distEntete);
    for (int col = 0; col < 3; ++col) {
        // A column whose width is 0 in the rebuild is hidden. c.distLargeurs is read at indices 0
        // to 2.
        DistGrid->setColumnHidden(col, c.distLargeurs[col] == 0);
        DistGrid->setColumnWidth(col, c.distLargeurs[col]);
    }
    // A row may hold fewer cells than the columns; the missing ones stay empty after
    // clearContents.
    for (int r = 0; r < int(c.distLignes.size()); ++r)
        for (int col = 0; col < c.distLignes[r].size(); ++col)
            DistGrid->setItem(r, col, cellule(c.distLignes[r][col]));
    // The header texts are whole: a column is widened to its header when needed.
    for (int col = 0; col < 3; ++col)
        if (c.distLargeurs[col] > 0)
            DistGrid->setColumnWidth(col, std::max(c.distLargeurs[col], DistGrid->horizontalHeader()->sectionSizeHint(col)));
    // At least the rebuild's grid width, or the header's total width plus 4 when that is wider.
    DistGrid->setMinimumWidth(std::max(c.distLargeurGrille, DistGrid->horizontalHeader()->length() + 4));

    StatGrid->clearContents();
    StatGrid->setRowCount(int(c.statGrid.size()));
    for (int r = 0; r < int(c.statGrid.size()); ++r)
        for (int col = 0; col < 2; ++col)
            StatGrid->setItem(r, col, cellule(c.statGrid[r][col]));
    // Widths 95 and 70, wider when a text would be cut.
    StatGrid->resizeColumnsToContents();
    StatGrid->setColumnWidth(0, std::max(95, StatGrid->columnWidth(0)));
    StatGrid->setColumnWidth(1, std::max(70, StatGrid->columnWidth(1)));
    // StatGrid has neither header nor scroll bar, so its size is exactly its cells. Example: 5
    // rows of 20 pixels make it 102 high and its panel 108.
    const int hauteurLigne = StatGrid->verticalHeader()->defaultSectionSize();
    StatGrid->setFixedSize(StatGrid->columnWidth(0) + StatGrid->columnWidth(1) + 2,
                           int(c.statGrid.size()) * hauteurLigne + 2);
    FMesurielMain->PanelStatGrid->setFixedHeight(int(c.statGrid.size()) * hauteurLigne + 4 + 4);
}

// One more row than the table when the header counts as the first row.
int TgrilleStat::Lignes() const { return grille_.rowCount() + (entete_ ? 1 : 0); }

int TgrilleStat::Colonnes() const
{
    // Hidden columns are not exported.
    int n = 0;
    for (int c = 0; c < grille_.columnCount(); ++c)
        n += grille_.isColumnHidden(c) ? 0 : 1;
    return n;
}

QString TgrilleStat::Cellule(int ligne, int colonne) const
{
    // The shown columns only.
    int c = 0;
    // k counts the shown columns, and c stops on the shown column numbered colonne. Example: with
    // column 0 hidden, colonne 0 gives c = 1 and colonne 1 gives c = 2. A colonne past the shown
    // ones leaves c at columnCount, where no item is found and an empty text is returned.
    for (int k = -1; c < grille_.columnCount(); ++c)
        if (!grille_.isColumnHidden(c) && ++k == colonne)
            break;
    if (entete_ && ligne == 0) {
        const QTableWidgetItem *h = grille_.horizontalHeaderItem(c);
        return h ? h->text() : QString();
    }
    // Below the header row, the table row is one less.
    const QTableWidgetItem *item = grille_.item(ligne - (entete_ ? 1 : 0), c);
    return item ? item->text() : QString();
}

QString TongletStat::TexteGrille(const QTableWidget &grille)
{
    QStringList lignes;
    // Unlike TgrilleStat, this writes every column, hidden ones included, and no header row.
    for (int r = 0; r < grille.rowCount(); ++r) {
        QStringList cellules;
        for (int c = 0; c < grille.columnCount(); ++c) {
            const QTableWidgetItem *item = grille.item(r, c);
            // A cell without an item gives an empty field, so every row has the same number of
            // TABs.
            cellules << (item ? item->text() : QString());
        }
        lignes << cellules.join(u'\t');
    }
    return lignes.join(QStringLiteral("\r\n"));
}

void TongletStat::PaintBoxStatPaint(Tcanvas &canvas)
{
    // Nothing is drawn before both the options dialog and the graph exist.
    if (StatOptDlg == nullptr || GrapheStat == nullptr)
        return;
    TgrapheMes &g = *GrapheStat;
    // The dialog rebuilds the graph when the quantities changed or the last paint found it not
    // valid.
    if (g.modif.contient(gmXY) || !g.grapheOK)
        StatOptDlg->SetCoordonnee();
    // Set after the rebuild: only a valid page whose statistics are computed gives a drawable
    // graph.
    g.grapheOK = StatPageValide() && StatPage->StatOK;
    g.useDefautX = false;
    g.Draw(canvas, FMesurielMain->PaintBoxStat->size());
    // The dialog's error goes to the help line once and is then cleared, so the next paint does
    // not repeat it.
    if (!StatOptDlg->erreurStat.isEmpty()) {
        FMesurielMain->Aide->setText(StatOptDlg->erreurStat);
        StatOptDlg->erreurStat.clear();
    }
}

void TongletStat::ListeNomChange()
{
    QComboBox *liste = FMesurielMain->ListeNom;
    // Ignored while RemplitListeNom fills the list (it is disabled then), when nothing is
    // selected, or when the name is already the chosen one. This avoids a needless rebuild.
    if (StatOptDlg == nullptr || !liste->isEnabled() || liste->currentIndex() < 0
        || liste->currentText() == StatOptDlg->NomStat)
        return;
    StatOptDlg->NomStat = liste->currentText();
    // IndexStat is the index that TraceConstruction reads for the curves' abscissa quantity.
    IndexStat = IndexNom(StatOptDlg->NomStat);
    if (GrapheStat != nullptr)
        GrapheStat->modif.inclut(gmXY);
    // Only schedules a paint; the rebuild happens there, through gmXY.
    FMesurielMain->PaintBoxStat->update();
}

void TongletStat::RemplitListeNom()
{
    if (GrapheStat != nullptr)
        GrapheStat->MajNomGr();
    // NomStat is refreshed from IndexStat first, so a renamed quantity is still found in the new
    // list.
    if (StatOptDlg != nullptr && IndexStat >= 0 && IndexStat < NbreGrandeurs)
        StatOptDlg->NomStat = grandeurs[IndexStat]->nom;
    QComboBox *liste = FMesurielMain->ListeNom;
    // The list is disabled and its signals blocked while it is filled, so clear() and addItem do
    // not reach ListeNomChange with a passing item.
    liste->setEnabled(false);
    {
        const QSignalBlocker bloque(liste);
        liste->clear();
        for (int i = 0; i < NbreGrandeurs; ++i)
            if (grandeurs[i]->genreG == Variable)
                liste->addItem(grandeurs[i]->nom);
        int index = StatOptDlg ? liste->findText(StatOptDlg->NomStat) : -1;
        // When the name is not in the list, the second entry is chosen, or the first when there is
        // only one, or -1 when the list is empty.
        if (index < 0)
            index = std::min(1, liste->count() - 1);
        liste->setCurrentIndex(index);
    }
    liste->setEnabled(true);
    // Called by hand because the signals were blocked; it rebuilds only when the chosen name
    // changed.
    ListeNomChange();
}

void TongletStat::OptionsStatItemClick()
{
    TStatOptDlg &dlg = CreeStatOptDlg();
    CentreFiche(&dlg);
    if (dlg.exec() == QDialog::Accepted) {
        if (GrapheStat != nullptr)
            GrapheStat->modif.inclut(gmXY);
        // The tab's list names the quantity the options chose, as the graph will.
        QComboBox *liste = FMesurielMain->ListeNom;
        // The signal is blocked because the dialog already set NomStat, so ListeNomChange does not
        // run.
        const QSignalBlocker bloque(liste);
        if (const int i = liste->findText(dlg.NomStat); i >= 0)
            liste->setCurrentIndex(i);
        FMesurielMain->PaintBoxStat->update();
    }
}

void TongletStat::CopyGrapheStatItemClick()
{
    if (GrapheStat != nullptr)
        GrapheStat->VersPressePapier();
}

void TongletStat::CopyGridItemClick()
{
    // Only the characteristics grid is copied.
    if (QClipboard *presse = QGuiApplication::clipboard())
        presse->setText(TexteGrille(*StatGrid));
}

void TongletStat::ImprimeStatItemClick() { CreeStatOptDlg().ImprimerBeginEnd(); }

void TongletStat::SaveGrapheStatItemClick()
{
    QString nom;
    // A cancelled dialog or an empty name saves nothing.
    if (!DemandeNomFichier(FMesurielMain, constmes::TitreSauvegardeStat, QStringLiteral(".png"), nom)
        || nom.isEmpty())
        return;
    // An image of the graph zone as shown, at its current size.
    EnregistreImagePng(ZoneClipBoardStat->grab().toImage(), nom);
}

// The document may have changed while the tab was hidden: the graph is rebuilt on entry.
void TongletStat::StatistiqueOpen()
{
    // Makes sure the options dialog exists; without it, PaintBoxStatPaint draws nothing.
    CreeStatOptDlg();
    if (GrapheStat != nullptr)
        GrapheStat->modif.inclut(gmXY);
}

void TongletStat::MajStatistique(TtypeMaj code)
{
    if (StatOptDlg == nullptr || GrapheStat == nullptr)
        return;
    // The valid page's statistics are marked stale before the dialog resets for a new document.
    if (code == TtypeMaj::DocumentFerme) { // its pages are gone with their statistics
        if (StatPageValide())
            StatPage->StatOK = false;
        StatOptDlg->NouveauDocument();
        GrapheStat->modif = {gmXY};
        return;
    }
    // With no current page, the flags are left as they were.
    if (pageCourante <= 0)
        return;
    // Replaces all flags with gmXY, so every code below leads to a rebuild at the next paint.
    GrapheStat->modif = {gmXY};
    using enum TtypeMaj;
    switch (code) {
    case ListeGrandeurs: // computed again from the first page
        // Page 1's statistics become StatPage and are marked not computed. pages is indexed from
        // 1, and no paint is requested here.
        if (NbrePages >= 1 && pages[1] != nullptr && pages[1]->Stat) {
            StatPage = pages[1]->Stat.get();
            StatPage->StatOK = false;
        }
        break;
    case NouvellesDonnees:
    case UniteGrandeur:
    case UniteParametre:
    // Names or units may have changed, so the list is rebuilt; that requests a paint only when the
    // selection changes.
    case NomGrandeur: RemplitListeNom(); break;
    case PageCourante:
    case NouvellePage:
    case PageSupprimee:
    case ValeursModifiees:
    case ValeursGraphe:
    case LignesModifiees:
    case SelectionPages:
    // These only need a new paint, and the gmXY set above makes that paint rebuild.
    case ParametresEdites: FMesurielMain->PaintBoxStat->update(); break;
    // Other codes only leave gmXY set for the next paint.
    default: break;
    }
}
