// The modelling panel of the Graphe tab: the parameter grid with its step buttons, the fit
// button, the pop-up menu of the panel and the "Bornes" menu, the model memo's edits, and
// the panel shown, hidden and laid out.
#include "modelling/modelisation.h"

#include "app/langue.h"
#include "app/mesMain.h"
#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/reglagesAjustement.h"
#include "graph/graphker.h"
#include "modelling/animationParam.h"
#include "modelling/optModele.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"
#include "numerics/protege.h"
#include "numerics/saisienombre.h"
#include "platform/champNombre.h"
#include "platform/fiche.h"
#include "views/grapheVariabU.h"
#include "views/ongletGraphe.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int ColonneNom = 0;
constexpr int ColonneValeur = 3;
constexpr int NbreColonnes = 7;
constexpr int TailleBouton = 20;

// A step button of the parameter grid: its column, its caption and the factor applied to the
// parameter's value.
struct TboutonPas
{
    int colonne;
    const char16_t *legende;
    double facteur;
};
// Each factor multiplies the value. For a value of 3, ▼ gives 1.5, ↑ gives 3.069, ▲ gives 6 and ±
// gives -3. A value of zero stays zero under every button.
constexpr std::array<TboutonPas, 5> BoutonsPas{{{1, u"▼", 0.5},
                                                {2, u"↓", 1 / 1.023},
                                                {4, u"↑", 1.023},
                                                {5, u"▲", 2},
                                                {6, u"±", -1}}};

// The value column is edited in a line that takes the keys of a number, any other said.
class TediteurValeur final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Only the value column gets an editor; for any other column no editor is created.
        if (index.column() != ColonneValeur)
            return nullptr;
        auto *edit = new QLineEdit(parent);
        FiltreChampNombre(edit);
        (void)option;
        return edit;
    }
    // The number is edited in the unit the cell shows ("2,28 mW" edits 2,28, read in mW).
    void setEditorData(QWidget *editeur, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editeur);
        if (edit == nullptr)
            return QStyledItemDelegate::setEditorData(editeur, index);
        // Only the text before the first space is kept, so a cell showing "2,28 mW" is edited as
        // "2,28". The unit's power of ten, kept by EcritValeurParam, is applied when the entry is
        // read.
        edit->setText(index.data(Qt::EditRole).toString().section(u' ', 0, 0));
    }
};

QFont PolicePanneau(int pixels, bool gras)
{
    QFont f;
    f.setPixelSize(pixels);
    f.setBold(gras);
    return f;
}

TgrapheVariab *Graphe()
{
    // Null when GrapheVariab is null or is not a TgrapheVariab, so callers test the result.
    return dynamic_cast<TgrapheVariab *>(GrapheVariab);
}

bool EtatContient(TetatModeleHote e)
{
    return HoteModele().EtatModele().contient(e);
}

// Adds each change mark and then repaints. With an empty list it only repaints. Nothing happens
// before the graph exists.
void Repeint(std::initializer_list<TmodifGraphe> marques)
{
    if (GrapheVariab == nullptr)
        return;
    for (TmodifGraphe m : marques)
        GrapheVariab->modif.inclut(m);
    GrapheVariab->Repaint();
}

// The text names the parameter as a word of its own.
bool NommeDansLeTexte(const QString &texte, const QString &nom)
{
    // The name must be bounded by the start or end of the text, or by a character that is not a
    // word character. For example, "a" is found in "y=a*x" but not in "y=ab*x". The name is
    // escaped, so any symbol in it is taken literally.
    const QRegularExpression mot(QStringLiteral("(^|[^\\w])") + QRegularExpression::escape(nom) +
                                     QStringLiteral("($|[^\\w])"),
                                 QRegularExpression::UseUnicodePropertiesOption);
    // An empty name is never reported as named.
    return !nom.isEmpty() && texte.contains(mot);
}

} // namespace

void EcritValeurParam(QTableWidgetItem &item, const Tpage &page, int j)
{
    int exposant = 0;
    item.setText(page.ParamEtUnite(j, exposant));
    // The exponent kept in UserRole is what ParamGridCellEditSetData multiplies a typed number by.
    // A cell showing mW keeps -3.
    item.setData(Qt::UserRole, exposant);
}

// --- creation

void TserviceModeles::CreePanelModele()
{
    TFMesurielMain *f = FMesurielMain;
    if (f == nullptr)
        return;
    QTableWidget *g = f->ParamGrid;
    g->setColumnCount(NbreColonnes);
    g->setItemDelegate(new TediteurValeur(g));
    g->verticalHeader()->setMinimumSectionSize(TailleBouton);
    g->verticalHeader()->setDefaultSectionSize(TailleBouton + 2);
    g->horizontalHeader()->setMinimumSectionSize(TailleBouton);
    g->setFont(PolicePanneau(13, false));
    // The grid's own filling raises itemChanged. It runs with remplitGrille_ set, so only a user's
    // edit of the value column becomes an entry.
    QObject::connect(g, &QTableWidget::itemChanged, f, Commande([this](QTableWidgetItem *item) {
                         if (!remplitGrille_ && item != nullptr && item->column() == ColonneValeur)
                             ParamGridCellEditSetData(item->row(), item->text());
                     }));
    // A click on the value cell opens its editor, through the same method as the step buttons.
    QObject::connect(g, &QTableWidget::cellClicked, f, Commande([this](int ligne, int colonne) {
                         if (colonne == ColonneValeur)
                             ParamGridCellButtonClick(ligne, colonne);
                     }));
    QObject::connect(f->AjusteBtn, &QPushButton::clicked, f, Commande([this] { AjusteBtnClick(); }));
    QObject::connect(f->MemoModele, &QPlainTextEdit::textChanged, f, Commande([this] { MemoModeleChange(); }));
    f->MemoModele->setMaximumHeight(110);
    f->PanelModeleLayout->setStretchFactor(f->MemoResultat, 1);

    // The pop-up menu: "Avec résidus" is the main window's, the others go around it.
    QMenu *m = f->PopupMenuModele;
    QAction *residus = f->ResidusItem;
    const auto avant = [&](const QString &texte) {
        auto *item = new QAction(texte, m);
        m->insertAction(residus, item);
        return item;
    };
    const auto relie = [f](QAction *item, auto commande) {
        QObject::connect(item, &QAction::triggered, f, Commande(commande));
    };
    FermerItem = avant(QStringLiteral("Fermer modélisation "));
    FermerItem->setShortcut(QKeySequence(Qt::Key_F9));
    // With the widget context, F9 closes the modelling only from the widget holding the action.
    // The window-wide F9 stays with the axes menu.
    FermerItem->setShortcutContext(Qt::WidgetShortcut); // the axes menu's F9 is the window's
    PrintModele = avant(QStringLiteral("Imprimer modélisation"));
    RaZModele = avant(QStringLiteral("RàZ"));
    OptionsModele = m->addAction(QStringLiteral("Options de modélisation"));
    intersectionTer = m->addAction(QStringLiteral("Tracé des intersections"));
    intersectionTer->setCheckable(true);
    ModeleIncertItem = m->addAction(QStringLiteral("Incertitudes et χ²"));
    MonteCarloItem = m->addAction(QStringLiteral("MonteCarlo"));
    relie(FermerItem, [this] { FermerItemClick(); });
    relie(PrintModele, [this] { PrintModeleClick(); });
    relie(RaZModele, [this] { RaZModeleClick(); });
    relie(OptionsModele, [this] { OptionsModeleClick(); });
    relie(intersectionTer, [this] { IntersectionItemClick(); });
    relie(ModeleIncertItem, [this] { IncertItemClick(); });
    relie(MonteCarloItem, [this] { MonteCarloItemClick(); });
    QObject::connect(m, &QMenu::aboutToShow, f, Commande([this] { PopupMenuModelePopup(); }));
    f->MemoModele->setContextMenuPolicy(Qt::CustomContextMenu);
    f->MemoResultat->setContextMenuPolicy(Qt::CustomContextMenu);
    // A text edit reports the click in its viewport's coordinates.
    for (QPlainTextEdit *memo : {f->MemoModele, f->MemoResultat})
        QObject::connect(memo, &QWidget::customContextMenuRequested, f,
                         Commande([m, memo](QPoint p) { m->popup(memo->viewport()->mapToGlobal(p)); }));

    // The "Bornes" menu: the four ranges (tags 1..4), their reset and the intersections.
    BornesMenu = new QMenu(f);
    for (int k = 1; k <= NbreIntervalles; ++k) {
        // The action's data is the range tag (1..4). Slot 0 of Inter is never filled.
        Inter[std::size_t(k)] = BornesMenu->addAction(QStringLiteral("Inter"));
        Inter[std::size_t(k)]->setData(k);
        relie(Inter[std::size_t(k)], [this, k] { Inter1Click(k); });
    }
    RazBornes = BornesMenu->addAction(QStringLiteral("RàZ des bornes"));
    // Data 0 marks these two actions as not tied to a range.
    RazBornes->setData(0);
    IntersectionItem = BornesMenu->addAction(QStringLiteral("Tracé des intersections"));
    IntersectionItem->setData(0);
    IntersectionItem->setCheckable(true);
    relie(RazBornes, [this] { RazBornesClick(); });
    relie(IntersectionItem, [this] { IntersectionItemClick(); });
}

// --- the drivers' share of the panel

void TserviceModeles::AffichePanelModele(bool visible)
{
    TFMesurielMain *f = FMesurielMain;
    if (f == nullptr || GrapheVariab == nullptr)
        return;
    // The panel opens only on a valid graph. The Modèle button and the tab's menu item are set to
    // the visibility actually reached, so a refused show unchecks them.
    const bool v = visible && GrapheVariab->grapheOK;
    f->PanelModele->setVisible(v);
    f->ModeleBtn->setChecked(v);
    if (TgrapheVariab *g = Graphe(); g != nullptr && g->onglet != nullptr && g->onglet->ModeleItem != nullptr) {
        g->onglet->ModeleItem->setCheckable(true);
        g->onglet->ModeleItem->setChecked(v);
    }
    if (v) {
        f->PanelModele->update();
        if (TgrapheVariab *g = Graphe())
            g->verifGraphe = false;
        // On the first show with no model defined, the text is compiled without prompting and the
        // grid is filled, so the grid lists the parameters.
        if (!EtatContient(TetatModeleHote::ModeleDefini)) {
            CompileSansQuestion();
            RemplitParamGrid();
        }
        AjustePanelModele();
    } else if (EtatContient(TetatModeleHote::ModeleDefini)) {
        // The model curve keeps being drawn through the data.
        for (int i = 1; i <= GrapheVariab->NbreOrdonnee; ++i) {
            // With the panel closed and a model still defined, every ordinate is drawn with its
            // points and a line in the model style.
            TCoordonnee &c = GrapheVariab->coordonnee[i];
            c.Trace.inclut(trLigne);
            c.Trace.inclut(trPoint);
            c.Ligne = LiModele;
        }
    }
}

void TserviceModeles::AjustePanelModele()
{
    TFMesurielMain *f = FMesurielMain;
    if (f == nullptr)
        return;
    // H is the height left under the tool bar, M is the memo's height and W is the grid's height.
    // W grows by one row per parameter, plus Panel1's hint and a margin of 16.
    const int H = f->GraphePanel->height() - f->ModeleToolBar->height();
    const int M = f->MemoModele->height();
    int W = NbreParam * f->ParamGrid->verticalHeader()->defaultSectionSize() + f->Panel1->sizeHint().height() + 16;
    // At least 76 pixels are kept for the result memo. Example: H = 250, M = 110 and W = 112 (3
    // rows of 22, a hint of 30 and 16) leave 28. Then H - M - 76 = 64 is ≤ 76, so W becomes H / 3
    // = 83.
    if (H - M - W < 76)
        W = H - M - 76 <= 76 ? H / 3 : H - M - 76;
    f->PanelAjuste->setFixedHeight(std::max(W, 0));
}

void TserviceModeles::RemplitParamGrid()
{
    TFMesurielMain *f = FMesurielMain;
    if (f == nullptr)
        return;
    Tpage *p = PageCourante();
    if (p != nullptr) {
        // The ranges are checked and the page's parameters initialised before their values are
        // written into the cells.
        p->VerifIntervalles();
        InitialiseParametresPage();
    }
    QTableWidget *g = f->ParamGrid;
    remplitGrille_ = true;
    // The flag is cleared when the method returns, even if an exception is thrown.
    struct Fin {
        bool &drapeau;
        ~Fin() { drapeau = false; }
    } fin{remplitGrille_};
    const int lignes = p != nullptr ? NbreParam : 0;
    // Rows hidden by MemoModeleChange for parameters the text no longer named are shown again.
    for (int r = 0; r < g->rowCount(); ++r)
        g->setRowHidden(r, false);
    // The buttons are rebuilt only when the number of rows changes. Each button captures its row
    // number, which stays right as long as the count is kept.
    if (g->rowCount() != lignes) {
        g->setRowCount(lignes);
        for (int r = 0; r < lignes; ++r)
            for (const TboutonPas &b : BoutonsPas) {
                auto *bouton = new QToolButton(g);
                bouton->setText(QString::fromUtf16(b.legende));
                bouton->setFixedSize(TailleBouton, TailleBouton);
                bouton->setFont(PolicePanneau(17, true));
                bouton->setStyleSheet(QStringLiteral("color: #0000FF;"));
                bouton->setAutoRaise(true);
                QObject::connect(bouton, &QToolButton::clicked, f,
                                 Commande([this, r, c = b.colonne] { ParamGridCellButtonClick(r, c); }));
                g->setCellWidget(r, b.colonne, bouton);
            }
    }
    for (int c = 0; c < NbreColonnes; ++c)
        g->setColumnWidth(c, c == ColonneNom ? 40 : c == ColonneValeur ? 64 : 28);
    for (int j = 1; j <= lignes; ++j) {
        auto *nom = new QTableWidgetItem(Parametres[std::size_t(j)]->nom);
        nom->setFlags(Qt::ItemIsEnabled);
        g->setItem(j - 1, ColonneNom, nom);
        auto *valeur = new QTableWidgetItem;
        EcritValeurParam(*valeur, *p, j);
        valeur->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        g->setItem(j - 1, ColonneValeur, valeur);
    }
    // Names and values are read whole: their columns widen to the longest text.
    const QFontMetrics mesure(g->font());
    for (const int c : {int(ColonneNom), int(ColonneValeur)}) {
        int largeur = g->columnWidth(c);
        for (int r = 0; r < lignes; ++r)
            if (const QTableWidgetItem *item = g->item(r, c))
                largeur = std::max(largeur, mesure.horizontalAdvance(item->text()) + 12);
        g->setColumnWidth(c, largeur);
    }
}

// --- the grid

void TserviceModeles::ParamGridCellButtonClick(int ligne, int colonne)
{
    TFMesurielMain *f = FMesurielMain;
    Tpage *p = PageCourante();
    const int j = ligne + 1;
    // The row maps to parameter j = ligne + 1. Rows outside 1..NbreParam, or a missing page, are
    // ignored.
    if (f == nullptr || p == nullptr || j < 1 || j > NbreParam)
        return;
    if (colonne == ColonneValeur) {
        f->ParamGrid->editItem(f->ParamGrid->item(ligne, ColonneValeur));
        return;
    }
    const auto b = std::find_if(BoutonsPas.begin(), BoutonsPas.end(),
                                [colonne](const TboutonPas &t) { return t.colonne == colonne; });
    // A column that has no step button does nothing.
    if (b == BoutonsPas.end())
        return;
    double &v = p->ValeurParam[std::size_t(j)];
    v *= b->facteur;
    if (QTableWidgetItem *item = f->ParamGrid->item(ligne, ColonneValeur)) {
        // The cell is rewritten with the flag set, so the itemChanged it raises is not read back
        // as an entry.
        remplitGrille_ = true;
        EcritValeurParam(*item, *p, j);
        remplitGrille_ = false;
    }
    const bool auto_ = f->TraceAutoCB->isChecked();
    f->ParamGrid->setEnabled(!auto_);
    // With automatic tracing on, the models are recomputed at once with the new value, without a
    // fit.
    if (auto_)
        LanceModele(false);
}

void TserviceModeles::ParamGridCellEditSetData(int ligne, const QString &texte)
{
    Tpage *p = PageCourante();
    const int j = ligne + 1;
    if (p == nullptr || j < 1 || j > NbreParam)
        return;
    QString s = texte.trimmed();
    // A cleared cell keeps the stored value.
    if (s.isEmpty())
        return;
    double v = 0;
    try {
        v = LitSaisie(s);
    } catch (const Exception &) {
        // The grid is refilled before rethrowing, so the cell shows the kept value again.
        RemplitParamGrid(); // the cell shows the value kept
        throw;
    }
    // Typed in the unit the cell shows.
    const QTableWidgetItem *item = FMesurielMain != nullptr ? FMesurielMain->ParamGrid->item(ligne, ColonneValeur) : nullptr;
    // Example: the cell showed "2,28 mW" and so kept -3. A typed 5 is stored as 5e-3.
    if (const int exposant = item != nullptr ? item->data(Qt::UserRole).toInt() : 0; exposant != 0)
        v *= std::pow(10.0, exposant);
    p->ValeurParam[std::size_t(j)] = v;
    // The model is recomputed with the typed value, without a fit.
    LanceModele(false);
}

void TserviceModeles::AjusteBtnClick()
{
    LanceModele(true);
    // A text of comments only defines no model: the click says so rather than nothing.
    const TFMesurielMain *f = FMesurielMain;
    // The message appears only when the panel is visible and the fit left the state PasDeModele.
    if (f != nullptr && !f->PanelModele->isHidden() && HoteModele().EtatModele().contient(TetatModeleHote::PasDeModele))
        AfficheErreur(constmes::erAucunModele);
}

// --- the model text

void TserviceModeles::MemoModeleChange()
{
    TFMesurielMain *f = FMesurielMain;
    // Text changes during a Monte Carlo run are ignored, so they neither reset the model state nor
    // clear the results.
    if (MonteCarloActif || f == nullptr)
        return;
    // An empty state: the model is no longer compiled, so the next fit or show compiles again.
    HoteModele().SetEtatModele({});
    ModifFichier = true; // the model lines are the document's
    f->MemoResultat->clear();
    // The hint to optimise appears only when the text is longer than five characters.
    if (f->MemoModele->toPlainText().size() > 5)
        f->MemoResultat->appendPlainText(NommeControles(constmes::OptimisationAfaire));
    for (int i = 1; i <= NbrePages; ++i) {
        // Every page is marked as not computed and not in error, so each is fitted again on its
        // next visit.
        pages[std::size_t(i)]->ModeleCalcule = false;
        pages[std::size_t(i)]->ModeleErrone = false;
    }
    // Nothing of a fit to redo stays drawn: no model curve, and no row of a parameter the
    // text no longer names (the rows stay in place: each is its parameter's until compiled).
    const QString texte = f->MemoModele->toPlainText();
    for (int r = 0; r < f->ParamGrid->rowCount() && r < NbreParam; ++r) {
        const Tgrandeur *parametre = Parametres[std::size_t(r + 1)];
        // A row stays shown only while its parameter's name appears in the text as a separate
        // word.
        f->ParamGrid->setRowHidden(r, parametre == nullptr || !NommeDansLeTexte(texte, parametre->nom));
    }
    Repeint({gmModele});
}

// --- panel, menus and commands

void TserviceModeles::ModeleBtnClick()
{
    if (FMesurielMain != nullptr)
        AffichePanelModele(FMesurielMain->ModeleBtn->isChecked());
}

void TserviceModeles::ModeleItemClick()
{
    if (FMesurielMain != nullptr)
        AffichePanelModele(FMesurielMain->PanelModele->isHidden());
}

void TserviceModeles::FermerItemClick()
{
    AffichePanelModele(false);
    if (FMesurielMain != nullptr)
        FMesurielMain->PanelModeleGlb->hide();
}

void TserviceModeles::IncertItemClick()
{
    TgrapheVariab *g = Graphe();
    if (g != nullptr && g->onglet != nullptr && g->onglet->IncertItem != nullptr)
        ReglagesAjustement.TraceEllipse = g->onglet->IncertItem->isChecked();
    Repeint({gmOptions});
}

void TserviceModeles::IntersectionItemClick()
{
    // Both the pop-up item and the Bornes item toggle this same setting. Each menu shows its check
    // state when it opens.
    ReglagesGraphe.TraceIntersection = !ReglagesGraphe.TraceIntersection;
    Repeint({gmModele});
}

void TserviceModeles::PopupMenuModelePopup()
{
    if (intersectionTer == nullptr)
        return;
    intersectionTer->setChecked(ReglagesGraphe.TraceIntersection);
    // Intersections need two models, so the item is hidden with fewer.
    intersectionTer->setVisible(NbreModele >= 2);
}

void TserviceModeles::BornesMenuPopup()
{
    TFMesurielMain *f = FMesurielMain;
    if (f == nullptr || BornesMenu == nullptr)
        return;
    for (int k = 1; k <= NbreIntervalles; ++k) {
        QAction *item = Inter[std::size_t(k)];
        // Example with NbreModele = 2: items 1 and 2 name their models, item 3 offers a new model
        // and item 4 is hidden.
        const bool modele = k <= NbreModele;
        item->setVisible(modele);
        if (modele) {
            const Tmodele &m = *Modeles[std::size_t(k)];
            // The item names the model by its header and the first 10 characters of its
            // expression.
            item->setText(constmes::BornesDe + m.enTete + u'=' + m.expression.left(10));
            f->Aide->setText(constmes::AideBornes);
        }
    }
    if (NbreModele < NbreIntervalles) {
        QAction *nouveau = Inter[std::size_t(NbreModele + 1)];
        nouveau->setText(constmes::BornesNouveauModele);
        nouveau->setVisible(true);
    }
    RazBornes->setVisible(true);
    IntersectionItem->setChecked(ReglagesGraphe.TraceIntersection);
    IntersectionItem->setVisible(NbreModele >= 2);
}

void TserviceModeles::BornesBtnClick()
{
    TFMesurielMain *f = FMesurielMain;
    if (f == nullptr || BornesMenu == nullptr)
        return;
    // The text is compiled first so that NbreModele and the models listed match the text.
    if (!EtatContient(TetatModeleHote::ModeleDefini))
        LanceCompileModele();
    if (Tpage *p = PageCourante())
        p->VerifIntervalles();
    BornesMenuPopup();
    // The menu opens just under the button.
    BornesMenu->popup(f->BornesBtn->mapToGlobal(QPoint(0, f->BornesBtn->height())));
}

void TserviceModeles::Inter1Click(int tag)
{
    TgrapheVariab *g = Graphe();
    if (g == nullptr || FMesurielMain == nullptr)
        return;
    // The tag says which model's range the next mouse drag sets on the graph. Focus moves to the
    // paint box so that it receives the mouse and keys.
    g->BorneActive = tag;
    g->SetPenBrush(curBornes);
    FMesurielMain->PaintBox1->setFocus();
}

void TserviceModeles::RazBornesClick()
{
    Tpage *p = PageCourante();
    if (p == nullptr)
        return;
    p->ModeleCalcule = false;
    p->ModeleErrone = false;
    // All four ranges are reset, on the current page only.
    for (int k = 1; k <= NbreIntervalles; ++k)
        p->ResetDebutFin(k);
    ModifFichier = true; // the page's fit ranges are the document's
    Repeint({gmModele});
}

void TserviceModeles::RaZModeleClick()
{
    TFMesurielMain *f = FMesurielMain;
    if (f == nullptr)
        return;
    // Two separate questions. The first resets every page's parameters to each one's order of
    // magnitude, or to 1 where no parameter exists. The second, asked whatever the first answer,
    // deletes the model text and the results.
    if (OKMes(constmes::RemiseAunParametres))
        for (int i = 1; i <= NbrePages; ++i) {
            Tpage &p = *pages[std::size_t(i)];
            p.ModeleCalcule = false;
            p.ModeleErrone = false;
            p.TexteResultatModele.clear();
            for (int j = 1; j <= MaxParametres; ++j)
                p.ValeurParam[std::size_t(j)] =
                    Parametres[std::size_t(j)] != nullptr ? OrdreDeGrandeur(*Parametres[std::size_t(j)]) : 1;
        }
    if (!OKMes(constmes::SuppressionModelisation))
        return;
    f->MemoModele->clear();
    f->MemoResultat->clear();
    modeleMagnum = false;
    // The state becomes PasDeModele, and the graph stops drawing model curves.
    HoteModele().SetEtatModele({TetatModeleHote::PasDeModele});
    if (GrapheVariab != nullptr)
        GrapheVariab->modif.exclut(gmModele);
}

void TserviceModeles::PrintModeleClick()
{
    if (TgrapheVariab *g = Graphe())
        g->ImprModeleBtnClick();
}

void TserviceModeles::OptionsModeleClick()
{
    if (FMesurielMain == nullptr || GrapheVariab == nullptr)
        return;
    TOptionModeleDlg dlg(FMesurielMain);
    dlg.DlgGraphique = GrapheVariab;
    dlg.FormShow();
    CentreFiche(&dlg);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The graph is repainted with its new display options before the model is compiled again.
    Repeint({gmOptions});
    ApresOptionsModele();
}

void TserviceModeles::ApresOptionsModele()
{
    TFMesurielMain *f = FMesurielMain;
    if (f == nullptr)
        return;
    const bool focus = f->MemoModele->hasFocus();
    LanceCompileModele();
    const TetatsModele etat = HoteModele().EtatModele();
    // A text that compiled into no model still sends the ModeleAjuste refresh.
    if (!etat.contient(TetatModeleHote::ModeleDefini)) {
        if (etat.contient(TetatModeleHote::PasDeModele))
            f->WMMesMaj(TtypeMaj::ModeleAjuste);
        return;
    }
    // A linear model is fitted at once.
    if (etat.contient(TetatModeleHote::ModeleLineaire)) {
        LanceModele(true);
        return;
    }
    f->WMMesMaj(TtypeMaj::ModeleAjuste);
    if (focus) {
        // The caret goes back to the end of the text when the memo had focus before the
        // compilation.
        QTextCursor c = f->MemoModele->textCursor();
        c.movePosition(QTextCursor::End);
        f->MemoModele->setTextCursor(c);
    } else if (!f->PanelModele->isHidden())
        AjustePanelModele();
}

// --- the refresh's codes 3 (new data)

void TserviceModeles::ChargeModeleDocument()
{
    TFMesurielMain *f = FMesurielMain;
    if (f == nullptr)
        return;
    // The state is reset, so the text just read is compiled again.
    HoteModele().SetEtatModele({});
    if (FValeurs != nullptr)
        FValeurs->prevenirPi = true;
    f->majFichierEnCours = false;
    {
        // The document's own model text is no edit: the pages it marks as fitted stay so.
        const QSignalBlocker bloque(f->MemoModele);
        // An empty text puts the two example lines into the memo instead.
        f->MemoModele->setPlainText(TexteModele.isEmpty() ? QStringList{constmes::TapezFonctionMemo,
                                                                        constmes::ExempleFonctionMemo}
                                                                .join(u'\n')
                                                          : TexteModele.join(u'\n'));
    }
    f->MemoResultat->clear();
    for (int i = 1; i <= NbrePages; ++i)
        pages[std::size_t(i)]->ModeleErrone = false;
    TgrapheVariab *g = Graphe();
    if (g != nullptr && NbrePages > 0 && g->coordonnee[1].nomY.isEmpty())
        g->InitCoordonneesGraphe();
    // A text with only blank lines counts as no model, so the panel stays closed.
    const bool modele = std::any_of(TexteModele.begin(), TexteModele.end(),
                                    [](const QString &l) { return !l.trimmed().isEmpty(); });
    if (GrapheVariab != nullptr && pageCourante > 0)
        GrapheVariab->grapheOK = true; // as its next paint will find it: the panel may open
    // The model is built again as the panel shows, which marks every page not computed: a
    // page the file kept fitted is fitted again, with its curve, its residuals and its result
    // lines, as a change of page does.
    const bool ajustee = PageCourante() != nullptr && PageCourante()->ModeleCalcule;
    AffichePanelModele(modele);
    // A model the file does not give fitted says how to fit it.
    if (modele && !ajustee && !f->PanelModele->isHidden())
        MajResultat();
    // The fit ranges of the models just read can be drawn at once, as after a fit, whichever
    // way the document came (the menu and the recent list close the former one first, which
    // greys the button).
    f->BornesBtn->setEnabled(NbreModele > 0);
    f->PanelModeleGlb->hide();
    if (FValeurs != nullptr) {
        FValeurs->Feuillets->setCurrentWidget(FValeurs->ExpSheet);
        FValeurs->SimulationGB->setVisible(ModeAcquisition == AcqSimulation);
        FValeurs->ExpressionsToolBar->setEnabled(pageCourante > 0);
        // The memo's expressions computed on the pages just read.
        if (NbrePages > 0) {
            FValeurs->Memo->show();
            FValeurs->Recalculer();
        }
    }
    f->TrigoBtn->setText(constmes::NomAngle[AngleEnDegre]);
    f->TrigoBtn->setToolTip(constmes::HintAngle[AngleEnDegre]);
    // A document read in the animation mode (its graph settings keep the button pressed);
    // one without constants to animate leaves it, the modelling panel usable again.
    if (CommandesAnimation != nullptr) {
        const bool animation = f->AnimationBtn->isChecked() && NbreConstExp > 0;
        // The animation mode is kept only when the button is pressed and at least one constant
        // exists to animate.
        CommandesAnimation->ModeAnimation(animation);
        if (animation)
            Repeint({});
    }
    // Once the document is open: its values computed and compiled, which leave the model to
    // compute again.
    if (ajustee && modele && !f->PanelModele->isHidden())
        QMetaObject::invokeMethod(
            f,
            Commande([this, f] {
                if (!f->PanelModele->isHidden() && PageCourante() != nullptr && !PageCourante()->ModeleCalcule) {
                    const bool modifie = ModifFichier;
                    LanceModele(true);
                    // ModifFichier is restored after the fit, so refitting what the file holds
                    // does not mark the document modified.
                    ModifFichier = modifie; // the document as its file holds it
                }
            }),
            Qt::QueuedConnection);
    // The document has just been read, so it starts unmodified.
    ModifFichier = false;
}
