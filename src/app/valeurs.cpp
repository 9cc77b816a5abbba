/*
 * Runs the values window: the expressions memo, the variables and parameters grids, the small
 * Tableau graph and printing. The constructor wraps the memo's document in lignes_ and installs
 * memo_ through a guard, so file code reads and writes expression lines through this window until
 * it is destroyed. Each grid is driven by a TmodeleGrille. An edit calls apresEdition, which sends
 * WMMesMaj and then updates the graph. A parameter edit that needs compiling posts
 * CompileExpressions to the event loop. CompileAfaire records a pending compilation.
 * FeuilletsChange runs it before redrawing the grid of the sheet shown, because compiling changes
 * the grids' columns.
 */
#include "app/valeurs.h"

#include "app/dialoguesGrandeurs.h"
#include "numerics/protege.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"
#include "platform/imprimantes.h"
#include "platform/impression.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QDateTime>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPrinter>
#include <QSplitterHandle>

namespace {

// A grid as printed: every cell in the grid's own coordinates, header rows and column 0
// included.
class TgrilleImprimee final : public QAbstractTableModel
{
public:
    // texte receives the column first, then the row, as TexteParam and TexteVariab expect.
    TgrilleImprimee(int lignes, int colonnes, std::function<QString(int, int)> texte)
        : lignes_(lignes), colonnes_(colonnes), texte_(std::move(texte))
    {
    }
    // A flat table: a valid parent has no children.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : lignes_; }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : colonnes_; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        // Only display text is given, so the printout holds text alone; the column goes first to
        // the callback.
        return texte_(index.column(), index.row());
    }

private:
    int lignes_, colonnes_;
    std::function<QString(int, int)> texte_;
};


} // namespace

TFValeurs::TFValeurs(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    // lignes_ is made before the guard, since memo_'s methods go through lignes_ once it is
    // installed.
    lignes_ = std::make_unique<TlignesDocument>(*Memo->document());
    gardeMemo_ = std::make_unique<TgardeMemoValeurs>(&memo_);
    FormCreate();
}

// The memo the files use goes back to the program's stand-in before the controls go. The
// grids sit in the main window's tab and outlive their models and this window: an entry
// still open is cancelled now, and their editors no longer ask which sheet is shown.
TFValeurs::~TFValeurs()
{
    gardeMemo_.reset();
    for (TgrilleValeurs *grille : {GridVariab, GridParam}) {
        grille->AnnuleEdition();
        grille->Delegue()->actif = nullptr;
    }
}

// Each TmemoFenetre method forwards to its window f_: the lines to lignes_, the log flag to the
// LogBox check box.
QStringList TFValeurs::TmemoFenetre::Lignes() const { return f_.lignes_->Lignes(); }

void TFValeurs::TmemoFenetre::Vide() { f_.lignes_->Vide(); }

void TFValeurs::TmemoFenetre::Ajoute(const QString &ligne) { f_.lignes_->Ajoute(ligne); }

bool TFValeurs::TmemoFenetre::LogBox() const { return f_.LogBox->isChecked(); }

void TFValeurs::TmemoFenetre::SetLogBox(bool coche) { f_.LogBox->setChecked(coche); }

// --- creation

void TFValeurs::FormCreate()
{
    // Nothing to compile yet.
    CompileAfaire = false;
    prevenirPi = true;
    // Each model is given its sheet's allowed columns, derniereColvariab and incertitudes_, and
    // this window as its parent.
    ModeleVariab =
        new TmodeleGrille(TmodeleGrille::Variables, ColPermiseVariab, derniereColvariab, incertitudes_, this);
    ModeleParam =
        new TmodeleGrille(TmodeleGrille::Parametres, ColPermiseParam, derniereColvariab, incertitudes_, this);
    GridVariab->setModele(ModeleVariab);
    GridParam->setModele(ModeleParam);
    for (TmodeleGrille *modele : {ModeleVariab, ModeleParam})
        modele->apresEdition = [this](TtypeMaj typeMaj) { apresEdition(typeMaj); };
    // The compilation changes the quantities, hence the grid's columns: it runs once the
    // entry is over.
    ModeleParam->recompile = [this] {
        // The queued call runs from the event loop, after the current handler has returned.
        QMetaObject::invokeMethod(this, Commande([this] { CompileExpressions(); }), Qt::QueuedConnection);
    };
    // Each delegate asks whether its own sheet is shown; the destructor clears this before the
    // window goes.
    GridVariab->Delegue()->actif = [this] { return Feuillets->currentWidget() == VariabSheet; };
    GridParam->Delegue()->actif = [this] { return Feuillets->currentWidget() == ParamSheet; };
    // Greek letters are typed in the memo, the grids' editors and the control variable.
    for (QWidget *w : std::initializer_list<QWidget *>{Memo, GridVariab->viewport(), GridParam->viewport(), nomXedit,
                                                       UniteXedit, MiniXEdit, MaxiXedit})
        w->setProperty("grec", true);
    Splitter1->setStretchFactor(0, 1);
    // The graph pane starts closed: pane 0 takes all the room and the whole of any resize, and
    // MajGraphe skips drawing while the pane is under 50 pixels wide.
    Splitter1->setSizes({1, 0});
    Splitter1->setHandleWidth(6);
    Splitter1->setStyleSheet(QStringLiteral("QSplitter::handle { background: #0000ff; border: 1px solid #800080; }"));
    // Handle 1 lies between the two panes; QSplitter never shows handle 0.
    if (QSplitterHandle *poignee = Splitter1->handle(1))
        poignee->setToolTip(QStringLiteral("Faire glisser pour changer la taille du graphe"));
    AidesToolBox->setItemToolTip(AidesToolBox->indexOf(GrecExpander), constmes::AideGrec);
    creeMenus();
    creeAides();
    connecteCommandes();
    connecteSimulation();
    for (QObject *o : std::initializer_list<QObject *>{Memo, MiniXEdit, MaxiXedit, nomXedit, UniteXedit, NombreXSB,
                                                       GridVariab})
        o->installEventFilter(this);
    majTexteIncertitude();
    majBoutonsAngle();
}

void TFValeurs::creeMenus()
{
    // Children of the sheets, not of the form: the main window takes the form's widgets.
    PopupMenuGrid = new QMenu(Feuillets);
    // DeltaItem comes after the separator, set apart from the other actions.
    PopupMenuGrid->addActions({CreerGrandeurGrid, DelGrandeurItem, TrierItem, DelSelectItem, CopierTableauItem,
                               PhaseItem, ImprimeGridMenu, RazGridItem});
    PopupMenuGrid->addSeparator();
    PopupMenuGrid->addAction(DeltaItem);
    PopupMenuExpr = new QMenu(Feuillets);
    PopupMenuExpr->addActions({CompileItem, CreerGrandeurItem, CopierItem, CollerItem, RazItem, Phase, ImprimeMenu});
    for (TgrilleValeurs *grille : {GridVariab, GridParam}) {
        grille->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in viewport coordinates for a scroll area, hence the viewport's
        // mapping.
        connect(grille, &QWidget::customContextMenuRequested, this,
                Commande([this, grille](const QPoint &p) { PopupMenuGrid->popup(grille->viewport()->mapToGlobal(p)); }));
    }
    connect(Memo, &QWidget::customContextMenuRequested, this,
            Commande([this](const QPoint &p) { PopupMenuExpr->popup(Memo->viewport()->mapToGlobal(p)); }));
}

void TFValeurs::connecteCommandes()
{
    // Every command goes through Commande.
    const auto relie = [this](QAbstractButton *bouton, auto f) {
        connect(bouton, &QAbstractButton::clicked, this, Commande(f));
    };
    using Boutons = std::initializer_list<QAbstractButton *>;
    const auto relieAction = [this](QAction *action, auto f) {
        connect(action, &QAction::triggered, this, Commande(f));
    };
    for (QAbstractButton *b : Boutons{Button1, AddBtn})
        relie(b, [this] { AddBtnClick(); });
    relie(AddParamBtn, [this] { AddBtnClick(true); });
    for (QAction *a : {CreerGrandeurGrid, CreerGrandeurItem})
        relieAction(a, [this] { AddBtnClick(); });
    relie(TriVarBtn, [this] { TriBtnClick(); });
    relieAction(TrierItem, [this] { TriBtnClick(); });
    for (QAbstractButton *b : Boutons{PrintVarBtn, ImprimerBtn})
        relie(b, [this] { ImprimeBtnClick(); });
    for (QAction *a : {ImprimeGridMenu, ImprimeMenu})
        relieAction(a, [this] { ImprimeBtnClick(); });
    relie(IncertVarBtn, [this] { IncertVarBtnClick(); });
    relie(IncertParamBtn, [this] { IncertParamBtnClick(); });
    relieAction(DeltaItem, [this] { DeltaBtnClick(); });
    // toggled fires for every change of state, including setChecked from the uncertainty buttons.
    // It keeps incertitudes_ and the texts in step. triggered fires only from the menu, after the
    // toggle, and redraws through DeltaBtnClick.
    connect(DeltaItem, &QAction::toggled, this, Commande([this](bool coche) {
        incertitudes_ = coche;
        majTexteIncertitude();
    }));
    for (QAbstractButton *b : Boutons{RadDegTabBtn, RadDegExpBtn})
        relie(b, [this] { RadDegTabBtnClick(); });
    relieAction(DelGrandeurItem, [this] { DeleteBtnClick(); });
    relieAction(DelSelectItem, [this] { DelSelectItemClick(); });
    relieAction(CopierTableauItem, [this] { CopierTableauItemClick(); });
    for (QAction *a : {PhaseItem, Phase})
        relieAction(a, [this] { PhaseItemClick(); });
    relieAction(RazGridItem, [this] { RazBtnClick(); });
    relie(MajBtn, [this] { MajBtnClick(MajBtn); });
    relieAction(RazItem, [this] { MajBtnClick(RazItem); });
    relieAction(CompileItem, [this] { CompileItemClick(); });
    relieAction(CopierItem, [this] { Memo->copy(); });
    relieAction(CollerItem, [this] { Memo->paste(); });
    relie(ZoomAutoBtn, [this] { Memo->copy(); });
    connect(Feuillets, &QTabWidget::currentChanged, this, Commande([this] { FeuilletsChange(); }));
    connect(Memo, &QPlainTextEdit::textChanged, this, Commande([this] { MemoChange(); }));
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            Commande([this](QTreeWidgetItem *item, int) { FonctionBtnClick(item); }));
    connect(TreeView1, &QTreeWidget::itemEntered, this, Commande([this](QTreeWidgetItem *item) { FonctionBtnMouseMove(item); }));
    connect(ListGrandeurs, &QListWidget::itemClicked, this,
            Commande([this](QListWidgetItem *item) { ListGrandeursChange(item->text()); }));
    connect(GridVariab->horizontalHeader(), &QHeaderView::sectionClicked, this,
            Commande([this](int section) { GridVariabFixedCellClick(section + 1); }));
}

void TFValeurs::apresEdition(TtypeMaj typeMaj)
{
    WMMesMaj(typeMaj);
    MajGraphe(typeMaj);
}

bool TFValeurs::eventFilter(QObject *objet, QEvent *event)
{
    // Only the key handlers can consume an event; all others also go to QWidget's filter.
    bool utilisee = false;
    Protege([&] {
        if (event->type() == QEvent::Show && objet == GridVariab) {
            // Shown again after the page changed behind it (another tab was in front).
            TraceGridVariab();
        } else if (event->type() == QEvent::KeyPress) {
            auto *touche = static_cast<QKeyEvent *>(event);
            if (objet == Memo)
                utilisee = MemoKeyDown(touche);
            else if (objet == MiniXEdit || objet == MaxiXedit)
                utilisee = ToucheSimulation(objet, touche);
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field for another control of the program, not for a menu or
            // another window.
            const Qt::FocusReason raison = static_cast<QFocusEvent *>(event)->reason();
            // The memo and the variables grid are excluded, which leaves only the simulation
            // fields.
            if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason && objet != Memo &&
                objet != GridVariab)
                SortieSimulation(objet);
        }
    });
    return utilisee || QWidget::eventFilter(objet, event);
}

// --- the grids

void TFValeurs::TermineSaisies()
{
    // Ends any entry in progress in both grids.
    for (TgrilleValeurs *grille : {GridVariab, GridParam})
        grille->TermineEdition();
}

void TFValeurs::TraceGridVariab()
{
    // A hidden grid is not redrawn; its Show event redraws it later.
    if (!GridVariab->isVisible())
        return;
    const bool incert = incertitudes();
    // Without variables or without a page, the grid shrinks to 2 rows and 1 column, and no column
    // may be edited.
    if (NbreVariab > 0 && pageCourante > 0) {
        PermisVariab(incert, ColPermiseVariab, derniereColvariab);
        ModeleVariab->Dimensionne(LignesGrilleVariab(), ColonnesGrilleVariab(incert));
    } else {
        ColPermiseVariab.reset();
        derniereColvariab = 0;
        ModeleVariab->Dimensionne(2, 1);
    }
    GridVariab->AjusteLargeurs();
    // Deletion is offered here only when there are experimental variables.
    DelGrandeurItem->setEnabled(NbreVariabExp > 0);
    DelSelectItem->setEnabled(true);
    majTexteIncertitude();
}

void TFValeurs::TraceGridParam()
{
    const bool incert = incertitudes();
    if (NbreConst + NbreParam >= 1)
        PermisParam(incert, ColPermiseParam);
    else
        ColPermiseParam.reset();
    ModeleParam->Dimensionne(LignesGrilleParam(), ColonnesGrilleParam(incert));
    GridParam->AjusteLargeurs();
    // Sorting is enabled from three pages on.
    TrierItem->setEnabled(NbrePages > 2);
    DelGrandeurItem->setEnabled(NbreConstExp > 0);
    majTexteIncertitude();
}

// The small graph of the Tableau sheet comes with the coordinates dialog.
void TFValeurs::SetGrapheValeur(std::unique_ptr<TgrapheMes> graphe) { grapheValeur = std::move(graphe); }

void TFValeurs::MajGraphe(TtypeMaj typeMaj)
{
    // No graph until SetGrapheValeur has given one.
    if (!grapheValeur)
        return;
    // A closed splitter: the graph costs nothing.
    if (GraphePanel->width() < 50) {
        PaintBox1->update();
        return;
    }
    TgrapheMes &g = *grapheValeur;
    // gmXY is first added to what was pending; the switch then decides what remains. Value updates
    // replace it all with gmValeurs. Page updates add gmPage, so PageCourante leaves gmXY and
    // gmPage. A name change keeps it and renames. SelectionPages sets options and XY. Any other
    // update clears everything, so nothing is repainted.
    g.modif.inclut(gmXY);
    switch (typeMaj) {
    case TtypeMaj::ValeursRecalculees:
    case TtypeMaj::ValeurEditee:
    case TtypeMaj::ValeursGraphe:
    case TtypeMaj::LignesModifiees:
        g.modif = {gmValeurs};
        break;
    case TtypeMaj::PageCourante:
    case TtypeMaj::NouvellePage:
    case TtypeMaj::PageSupprimee:
        g.modif.inclut(gmPage);
        break;
    case TtypeMaj::NomGrandeur:
        g.MajNomGr();
        break;
    case TtypeMaj::SelectionPages:
        g.modif = {gmOptions, gmXY};
        break;
    default:
        g.modif = {};
        break;
    }
    if (!g.modif.vide())
        PaintBox1->update();
}

void TFValeurs::majTexteIncertitude()
{
    // Text 1 while uncertainties are shown, text 0 otherwise.
    const QString &texte = constmes::TexteIncertitude[DeltaItem->isChecked() ? 1 : 0];
    DeltaItem->setText(texte);
    for (QToolButton *bouton : {IncertVarBtn, IncertParamBtn}) {
        bouton->setToolTip(texte);
        bouton->setStatusTip(texte);
    }
}

void TFValeurs::GridVariabFixedCellClick(int c)
{
    // The entry is cancelled before the dialog, since changing the quantity can change the
    // columns.
    GridVariab->AnnuleEdition();
    const TcolonneVariab col = ColonneVariab(c, incertitudes());
    // A header outside the quantity columns does nothing.
    if (col.code == grandeurInconnue)
        return;
    if (DialoguesGrandeurs().ModifieGrandeur(col.code)) {
        // A change of the quantity in grid column 1 also resets the sort quantity.
        if (c == 1)
            AffecteGrandeurTri();
        TraceGridVariab();
    }
}

void TFValeurs::DelSelectItemClick()
{
    if (!OKMes(constmes::erSupprDonneesSelect))
        return;
    GridVariab->AnnuleEdition();
    Tpage *page = PageCourante();
    int haut = 0, bas = 0;
    if (page == nullptr || !GridVariab->LignesSelectionnees(haut, bas))
        return;
    // Grid rows 0 and 1 are headers, so grid row k is data row k − 2. For example, grid rows 2–5
    // with nmes 3 give debut 0 and fin min(3, 2) = 2. Selecting only the blank row gives debut
    // nmes > fin nmes − 1, so nothing is deleted.
    const int debut = haut - 2;
    const int fin = std::min(bas - 2, page->nmes() - 1); // not the blank entry row
    if (debut < 0 || debut > fin)
        return;
    page->SupprimeLignes(debut, fin);
    WMMesMaj(TtypeMaj::LignesModifiees);
    TraceGridVariab();
    ModifFichier = true;
}

void TFValeurs::RazBtnClick()
{
    if (!OKMes(constmes::EffacementPage))
        return;
    // With no page, only the update and redraw happen.
    if (Tpage *page = PageCourante())
        page->SetNmes(0);
    WMMesMaj(TtypeMaj::LignesModifiees);
    TraceGridVariab();
    ModifFichier = true;
}

QString TFValeurs::TexteTableau() const { return CopieTableau(incertitudes_); }

void TFValeurs::CopierTableauItemClick()
{
    if (QClipboard *pressePapier = QGuiApplication::clipboard())
        pressePapier->setText(TexteTableau());
}

QString TFValeurs::nomVariabCourante() const
{
    // An empty name when the current column is not a quantity; ChoisitGrandeur then finds no
    // default.
    const TcolonneVariab col = ColonneVariab(GridVariab->ColonneCourante(), incertitudes());
    return col.code != grandeurInconnue ? grandeurs[col.code]->nom : QString();
}

void TFValeurs::TriBtnClick()
{
    // Sorting works only from the variables sheet.
    if (Feuillets->currentWidget() != VariabSheet)
        return;
    const QString nom = nomVariabCourante();
    if (DialoguesGrandeurs().ChoisitGrandeur(oTriVariable, nom))
        TraceGridVariab();
}

void TFValeurs::PhaseItemClick()
{
    const QString nom = nomVariabCourante();
    if (DialoguesGrandeurs().ChoisitGrandeur(oPhase, nom))
        TraceGridVariab();
}

void TFValeurs::DeleteBtnClick()
{
    // Default choice: quantity 0. On the parameters sheet, the current column's quantity is used
    // only when its parametre field is 0.
    QString nom = NbreGrandeurs > 0 ? grandeurs[0]->nom : QString();
    if (Feuillets->currentWidget() == ParamSheet) {
        const TcolonneParam col = ColonneParam(GridParam->ColonneCourante(), incertitudes());
        if (col.g != nullptr && col.parametre == 0)
            nom = col.g->nom;
    } else if (Feuillets->currentWidget() == VariabSheet)
        nom = nomVariabCourante();
    if (DialoguesGrandeurs().ChoisitGrandeur(oSuppression, nom)) {
        // The deletion has cleared the dependent expressions, so the expressions are compiled
        // again at once.
        CompileAfaire = true;
        CompileExpressions();
    }
}

void TFValeurs::AddBtnClick(bool parametre)
{
    // Argument 1 asks for a parameter. The lines are added as initial value, expression and
    // significance, skipping empty ones.
    const std::optional<TlignesNouvelleGrandeur> lignes = DialoguesGrandeurs().NouvelleGrandeur(parametre ? 1 : 0);
    if (lignes) {
        for (const QString &ligne : {lignes->LigneInit, lignes->LigneCompile, lignes->LigneSignif})
            if (!ligne.isEmpty())
                lignes_->Ajoute(ligne);
        WMMesMaj(TtypeMaj::ListeGrandeurs);
        // Compilation is left pending only when there is no compile error. FeuilletsChange below
        // then runs it, and it runs even when the dialog was cancelled.
        CompileAfaire = !ErreurCompile;
        ModifFichier = true;
    }
    FeuilletsChange();
}

void TFValeurs::IncertVarBtnClick()
{
    // setChecked emits toggled but not triggered, so the texts follow while the grid is redrawn
    // here.
    DeltaItem->setChecked(!DeltaItem->isChecked());
    TraceGridVariab();
}

void TFValeurs::IncertParamBtnClick()
{
    DeltaItem->setChecked(!DeltaItem->isChecked());
    TraceGridParam();
}

// The menu item has already inverted its state: the grid of the sheet shown follows.
void TFValeurs::DeltaBtnClick()
{
    if (Feuillets->currentWidget() == ParamSheet)
        TraceGridParam();
    else if (Feuillets->currentWidget() == VariabSheet)
        TraceGridVariab();
}

void TFValeurs::FeuilletsChange()
{
    // The pending compilation runs first, because it changes the grids' columns.
    if (CompileAfaire)
        CompileExpressions();
    QWidget *feuillet = Feuillets->currentWidget();
    // An entry left in a grid that is no longer shown is cancelled rather than kept.
    if (feuillet != VariabSheet)
        GridVariab->AnnuleEdition();
    if (feuillet != ParamSheet)
        GridParam->AnnuleEdition();
    if (feuillet == ParamSheet) {
        // The parameters grid is usable only with a page and at least one constant or parameter.
        GridParam->setEnabled(pageCourante > 0 && NbreConst + NbreParam > 0);
        TraceGridParam();
    } else if (feuillet == VariabSheet) {
        GridVariab->setEnabled(pageCourante > 0);
        TraceGridVariab();
    }
    Feuillets->setTabText(Feuillets->indexOf(ExpSheet), QStringLiteral("Expressions"));
    // The simulation group appears only in simulation acquisition mode.
    SimulationGB->setVisible(ModeAcquisition == AcqSimulation);
}

// --- printing

// The display scaling is that of the moment the grid is written.
int TFValeurs::TgrilleParamTexte::Lignes() const
{
    TsetColonnes permises;
    PermisParam(incertitudes_, permises);
    return LignesGrilleParam();
}

int TFValeurs::TgrilleParamTexte::Colonnes() const { return ColonnesGrilleParam(incertitudes_); }

QString TFValeurs::TgrilleParamTexte::Cellule(int ligne, int colonne) const
{
    // Column first, as in the grid's own coordinates.
    return TexteParam(colonne, ligne, incertitudes_);
}

void TFValeurs::ImprimeBtnClick() { Imprime(ImprimanteActive()); }

// The expressions under the date and the file name; then the parameters of every page and
// the current page's values, unless the table is too large for several pages.
void TFValeurs::Imprime(QPrinter &printer)
{
    // If printing cannot start, nothing is printed.
    if (!DebutImpression(printer))
        return;
    float y = 0;
    InitImpression(y);
    const QString date = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    const QString titre = date + QStringLiteral("  ") + NomFichierDonnees;
    ImprimeLignes(lignes_->Lignes(), titre, y);
    const Tpage *page = PageCourante();
    // For example, 3 pages, one parameter and 60 rows on the current page print only the
    // expressions. The error is shown after the print job ends.
    const bool trop = NbrePages >= 2 && NbreConst + NbreParam >= 1 && page != nullptr && page->nmes() >= 60;
    if (!trop) {
        const bool incert = incertitudes();
        if (NbreConst + NbreParam >= 1) {
            // The allowed columns are computed before the grid is sized, as on screen.
            PermisParam(incert, ColPermiseParam);
            const TgrilleImprimee param(LignesGrilleParam(), ColonnesGrilleParam(incert),
                                        [incert](int c, int r) { return TexteParam(c, r, incert); });
            ImprimeGrille(param, y);
            // A blank line separates the two tables.
            ImprimeLigne(QString(), y);
        }
        if (NbreVariab > 0 && page != nullptr) {
            PermisVariab(incert, ColPermiseVariab, derniereColvariab);
            // Two header rows above the nmes data rows.
            const TgrilleImprimee variab(page->nmes() + 2, ColonnesGrilleVariab(incert),
                                         [incert](int c, int r) { return TexteVariab(c, r, incert); });
            ImprimeGrille(variab, y);
        }
    }
    FinImpression();
    if (trop)
        AfficheErreur(constmes::erGrandTableau);
}
