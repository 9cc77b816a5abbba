// The page commands of the main window, its Edit and Pages menus, the undo of deletions and
// the choice of the active pages.
#include "programme_fixture.h"

#include "app/selectPage.h"
#include "app/servicesVues.h"
#include "app/valeurs.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/modele/sauvegarde.h"
#include "graph/graphker.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

class Pages : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        FenetreDemarree::SetUp();
        demarre();
    }
    // n pages of the simulation document, the first current.
    void pagesSimulation(int n)
    {
        while (NbrePages < n)
            fenetre->PageAddClick();
        pageCourante = 1;
        fenetre->MajPageCourante();
        ModifFichier = false;
    }
};

// F8 on the last page goes to page 1 and F7 on page 1 to the last; with one page the
// items are disabled.
TEST_F(Pages, NextAndPreviousWrapAround)
{
    fenetre->PagesItemClick();
    for (QAction *item : {fenetre->PageSuivItem, fenetre->PagePrecItem, fenetre->PageDelItem})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    pagesSimulation(3);
    for (QAction *item : {fenetre->PageSuivItem, fenetre->PagePrecItem, fenetre->PageDelItem})
        EXPECT_TRUE(item->isEnabled());
    QApplication::setActiveWindow(fenetre.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    const struct
    {
        Qt::Key touche;
        int depart, arrivee;
    } cas[] = {{Qt::Key_F8, 3, 1}, {Qt::Key_F8, 1, 2}, {Qt::Key_F7, 1, 3}, {Qt::Key_F7, 2, 1}};
    for (const auto &c : cas) {
        pageCourante = c.depart;
        QTest::keyClick(fenetre.get(), c.touche);
        EXPECT_EQ(pageCourante, c.arrivee);
        EXPECT_EQ(fenetre->PanelNumPage->text(), QString::number(c.arrivee) + QStringLiteral("/3"));
    }
}

// A new page of a keyboard document takes the experimental constants of the page before,
// and the constants are typed next.
TEST_F(Pages, ANewKeyboardPageCopiesTheExperimentalConstants)
{
    ModeAcquisition = AcqClavier;
    const CodeGrandeur m = AjouteExperimentale(QStringLiteral("m"), Constante);
    const CodeGrandeur k = AjouteExperimentale(QStringLiteral("k"), Constante);
    ASSERT_EQ(NbreConstExp, 2);
    pages[1]->ValeurConst[m] = 0.25;
    pages[1]->ValeurConst[k] = 12.5;
    fenetre->PageAddBtn->click();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_EQ(pages[2]->ValeurConst[m], 0.25);
    EXPECT_EQ(pages[2]->ValeurConst[k], 12.5);
    EXPECT_EQ(grandeurs[m]->valCourante, 0.25);
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->ValeursTab);
    EXPECT_EQ(FValeurs->Feuillets->currentWidget(), FValeurs->ParamSheet);
    EXPECT_EQ(fenetre->PanelNumPage->text(), u"2/2");
}

// A new page of a simulation has the rows of the page before; at 32 pages nothing happens.
TEST_F(Pages, ANewSimulationPageHasTheRowsOfThePageBefore)
{
    pages[1]->SetNmes(200);
    fenetre->PageNewItem->trigger();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_EQ(pages[2]->nmes(), 200);
    EXPECT_FALSE(std::isnan((*pages[2]->ValeurVar[0])[199])); // t made for every row
    pagesSimulation(32);
    pageCourante = 5;
    CodesVus vues;
    const TgardeServiceVues garde(&vues);
    fenetre->PageAddClick();
    EXPECT_EQ(NbrePages, 32);
    EXPECT_EQ(pageCourante, 5);
    EXPECT_FALSE(ModifFichier);
    EXPECT_TRUE(vues.codes.empty());
}

// The source of the document decides what a new page is.
TEST_F(Pages, ANewPageFollowsTheSourceOfTheDocument)
{
    class Acquisitions : public TserviceAcquisition
    {
    public:
        std::vector<TfenetreAcquisition> montrees;
        bool Disponible(TfenetreAcquisition) const override { return true; }
        void Montre(TfenetreAcquisition f) override { montrees.push_back(f); }
    } acquisitions;
    ModeAcquisition = AcqArduino;
    fenetre->PageAddClick(); // no acquisition window in the program: nothing
    EXPECT_EQ(NbrePages, 1);
    {
        const TgardeServiceAcquisition garde(&acquisitions);
        ModifFichier = true;
        fenetre->PageAddClick();
        EXPECT_EQ(acquisitions.montrees, std::vector<TfenetreAcquisition>{TfenetreAcquisition::Arduino});
        EXPECT_TRUE(dialogues->vus.empty()); // the document stays open: the window adds its page
        EXPECT_EQ(NbrePages, 1);
        dialogues->reponses = {TreponseDialogue::Non};
        fenetre->OuvreAcquisition(TfenetreAcquisition::Arduino); // File > Nouveau > "Arduino"
        EXPECT_EQ(acquisitions.montrees.size(), 2u);
        EXPECT_EQ(dialogues->vus.size(), 1u); // asked to save, and closed
        EXPECT_EQ(NbrePages, 0);
        fenetre->UpdateMenuItems();
        EXPECT_TRUE(fenetre->ArduinoItem->isEnabled());
    }
    fenetre->UpdateMenuItems();
    EXPECT_FALSE(fenetre->ArduinoItem->isEnabled());
    fenetre->FileNewSimulationItemClick();
    for (TmodeAcquisition mode : {AcqClipBoard, AcqSon, AcqCan}) {
        ModeAcquisition = mode;
        fenetre->PageAddClick();
        EXPECT_EQ(NbrePages, 1);
        fenetre->PagesItemClick();
        EXPECT_EQ(fenetre->PageNewClipItem->isVisible(), mode == AcqClipBoard);
        EXPECT_EQ(fenetre->PageNewItem->isVisible(), mode == AcqClipBoard);
    }
    ModeAcquisition = AcqFichier; // a file document merges a file
    fenetre->PageAddClick();
    ASSERT_EQ(dialogues->demandes.size(), 1u);
    EXPECT_EQ(dialogues->demandes[0].fichier.titre, u"Fusionner");
}

// Deleting page 2 asks, keeps an undo record that the Edit menu names, and undo brings the
// page back with code 5; a deleted quantity is named by the undo item.
TEST_F(Pages, DeletedPagesAndQuantitiesComeBackByUndo)
{
    pagesSimulation(3);
    pageCourante = 2;
    pages[2]->CommentaireP = QStringLiteral("deuxième");
    dialogues->reponses = {TreponseDialogue::Non, TreponseDialogue::Oui};
    fenetre->PageDelItem->trigger();
    EXPECT_EQ(NbrePages, 3);
    CodesVus vues;
    const TgardeServiceVues garde(&vues);
    fenetre->PageDelItem->trigger();
    ASSERT_EQ(dialogues->vus.size(), 2u);
    EXPECT_EQ(dialogues->vus[1].message, u"Suppression de la page n°2");
    EXPECT_EQ(NbrePages, 2);
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(vues.codes, std::vector<TtypeMaj>{TtypeMaj::PageSupprimee});
    fenetre->EditionItemClick();
    EXPECT_TRUE(fenetre->UndoItem->isVisible());
    EXPECT_EQ(fenetre->UndoItem->text(), u"Annuler suppression de page");
    vues.codes.clear();
    fenetre->UndoItem->trigger();
    EXPECT_EQ(NbrePages, 3);
    EXPECT_EQ(vues.codes, std::vector<TtypeMaj>{TtypeMaj::NouvellePage});
    EXPECT_TRUE(PileSauvegarde.empty());
    EXPECT_FALSE(fenetre->UndoItem->isVisible());

    const CodeGrandeur x = AjouteExperimentale(QStringLiteral("x"), Variable);
    SupprimeGrandeur(x);
    fenetre->EditionItemClick();
    EXPECT_EQ(fenetre->UndoItem->text(), u"Annuler suppression de x");
    EXPECT_TRUE(fenetre->CollerPageItem->isEnabled());
}

// The comment typed on the page bar is the page's, and a change of the document.
TEST_F(Pages, TheCommentTypedIsThePagesAndItsGreekLettersToo)
{
    pagesSimulation(2);
    fenetre->CommentaireEdit->setFocus();
    QTest::keyClicks(fenetre->CommentaireEdit, QStringLiteral("T = 20 "));
    QTest::keyClick(fenetre->CommentaireEdit, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(pages[1]->CommentaireP, u"T = 20 δ");
    EXPECT_TRUE(ModifFichier);
    fenetre->PageSuivClick();
    EXPECT_TRUE(fenetre->CommentaireEdit->text().isEmpty());
    EXPECT_EQ(pages[1]->CommentaireP, u"T = 20 δ");
}

// Cut, Copy, Paste and Delete act on the text control with the focus.
TEST_F(Pages, EditItemsActOnTheFocusedText)
{
    QApplication::setActiveWindow(fenetre.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    QLineEdit *edit = fenetre->CommentaireEdit;
    fenetre->PanelPage->show();
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    edit->setText(QStringLiteral("essai"));
    edit->selectAll();
    fenetre->CopyItem->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"essai");
    fenetre->CutItem->trigger();
    EXPECT_TRUE(edit->text().isEmpty());
    fenetre->PasteItem->trigger();
    fenetre->PasteItem->trigger();
    EXPECT_EQ(edit->text(), u"essaiessai");
    edit->setSelection(0, 5);
    fenetre->DeleteItem->trigger();
    EXPECT_EQ(edit->text(), u"essai");
}

// The selection dialog, run without exec().
class SelectionPages : public Pages
{
protected:
    struct Vu
    {
        TtypeMaj code;
        bool superpose;
        int page;
    };
    // The refresh codes with the graph's state and the current page as each code arrives.
    std::vector<Vu> vus;
    std::unique_ptr<TgardeMajGenerale> espion;
    void espionne()
    {
        espion = std::make_unique<TgardeMajGenerale>(
            [this](TtypeMaj code) { vus.push_back({code, GrapheVariab->superposePage, pageCourante}); });
    }
    static void coche(TSelectPageDlg &d, std::initializer_list<int> pagesCochees)
    {
        for (int i = 0; i < d.PageListBox->count(); ++i)
            d.PageListBox->item(i)->setCheckState(Qt::Unchecked);
        for (int p : pagesCochees)
            d.PageListBox->item(p - 1)->setCheckState(Qt::Checked);
    }
};

TEST_F(SelectionPages, ListsThePagesWithTheirCommentsAndActivity)
{
    pagesSimulation(3);
    pages[2]->CommentaireP = QStringLiteral("chute libre");
    pages[3]->Active = false;
    TSelectPageDlg d(fenetre.get());
    d.setWindowTitle(QStringLiteral("Choix des pages actives"));
    d.show();
    ASSERT_EQ(d.PageListBox->count(), 3);
    EXPECT_EQ(d.PageListBox->item(1)->text(), u"2 : chute libre");
    EXPECT_EQ(d.PageListBox->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(d.PageListBox->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.height(), 260); // three pages: the least height
    capture(&d, QStringLiteral("choix_pages"));
    d.AllBtnClick();
    EXPECT_EQ(d.PageListBox->item(2)->checkState(), Qt::Checked);
    pageCourante = 2;
    d.OneBtnClick();
    EXPECT_EQ(d.PageListBox->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.PageListBox->item(1)->checkState(), Qt::Checked);
}

TEST_F(SelectionPages, HeightFollowsThePageCount)
{
    const struct
    {
        int pages;
        bool barre;
        int hauteur;
    } cas[] = {{3, true, 260}, {3, false, 240}, {8, true, 266}, {8, false, 240},
               {10, false, 280}, {15, true, 420}, {20, true, 420}, {32, false, 420}};
    for (const auto &c : cas)
        EXPECT_EQ(TSelectPageDlg::Hauteur(c.pages, c.barre), c.hauteur) << c.pages;
    pagesSimulation(20);
    TSelectPageDlg d(fenetre.get());
    d.show();
    EXPECT_EQ(d.height(), 420);
}

// Nothing ticked keeps the current page active; pages 2 and 3 ticked from page 1 make page 2
// current and the pages drawn together, already when code 17 runs.
TEST_F(SelectionPages, OkMakesTheTickedPagesActive)
{
    pagesSimulation(3);
    espionne();
    {
        TSelectPageDlg d(fenetre.get());
        d.FormShow();
        pageCourante = 2;
        coche(d, {});
        d.OKBtnClick();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(pages[2]->Active);
        EXPECT_FALSE(pages[1]->Active || pages[3]->Active);
        EXPECT_FALSE(GrapheVariab->superposePage);
    }
    pageCourante = 1;
    {
        TSelectPageDlg d(fenetre.get());
        d.FormShow();
        coche(d, {2, 3});
        vus.clear();
        d.OKBtnClick();
        ASSERT_EQ(vus.size(), 1u);
        EXPECT_EQ(vus[0].code, TtypeMaj::SelectionPages);
        EXPECT_TRUE(vus[0].superpose);
        EXPECT_EQ(vus[0].page, 2);
        EXPECT_FALSE(pages[1]->Active);
    }
    for (const bool tout : {true, false}) {
        TSelectPageDlg d(fenetre.get());
        d.FormShow();
        vus.clear();
        tout ? d.AllOKBtnClick() : d.OneOKBtnClick();
        ASSERT_EQ(vus.size(), 1u);
        EXPECT_EQ(vus[0].superpose, tout);
        EXPECT_EQ(pages[1]->Active, tout);
        EXPECT_TRUE(pages[2]->Active);
        EXPECT_EQ(pages[3]->Active, tout);
    }
    TSelectPageDlg d(fenetre.get());
    d.FormShow();
    coche(d, {1});
    vus.clear();
    d.CancelBtn->click();
    EXPECT_TRUE(vus.empty());
    EXPECT_FALSE(pages[1]->Active);
}

} // namespace

namespace {

// Images of the File, Edit and Pages menus of a document of three pages with a deletion to
// undo and two recent files.
TEST_F(Pages, ImagesOfTheMenus)
{
    pagesSimulation(3);
    fenetre->MruList = {RepHome + QStringLiteral("mesures/chute.mw3"), RepHome + QStringLiteral("pendule.mw3")};
    dialogues->reponses = {TreponseDialogue::Oui};
    fenetre->PageDelClick();
    fenetre->UpdateMenuItems();
    for (QMenu *menu : {fenetre->FileItem, fenetre->EditionItem, fenetre->PagesItem, fenetre->HelpItem}) {
        menu->popup({0, 0});
        const QImage image = capture(menu, QStringLiteral("menu_") + menu->objectName());
        EXPECT_GT(image.height(), 40);
        menu->hide();
    }
    EXPECT_EQ(fenetre->MenuItem1->text(), u"pendule.mw3");
    EXPECT_EQ(fenetre->UndoItem->text(), u"Annuler suppression de page");
}

} // namespace
