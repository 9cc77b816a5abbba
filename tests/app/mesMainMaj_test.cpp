// The refresh broadcast of the main window (WMMesMaj), the page bar and the menus, with a
// spy in place of modelling.
#include "programme_fixture.h"

#include "app/servicesVues.h"
#include "app/valeurs.h"
#include "document/modele/pages.h"
#include "document/modele/modeles.h"
#include "document/modele/registre.h"
#include "document/modele/pages.h"
#include "document/modele/sauvegarde.h"
#include "graph/graphker.h"
#include "graph/graphkerDefs.h"

#include <functional>

namespace {

// Counts the calls the main window makes to modelling. Loading and reset still reach the real
// service; a fit and a parameter-graph refresh only count, so no model is ever fitted.
// pendantLance lets a test act from inside a fit.
class ModelisationEspion : public TserviceModelisation
{
public:
    int charge = 0, raz = 0, lance = 0, param = 0;
    // Stays -1 until the first reset, then holds NbrePages as it was when the reset began, before
    // the base call runs.
    int pagesALaRaz = -1;
    std::function<void()> pendantLance;
    void ChargeModeleDocument() override
    {
        ++charge;
        TserviceModelisation::ChargeModeleDocument();
    }
    void RazGrapheEtModele() override
    {
        ++raz;
        pagesALaRaz = NbrePages;
        TserviceModelisation::RazGrapheEtModele();
    }
    void LanceModele(bool) override
    {
        ++lance;
        if (pendantLance)
            pendantLance();
    }
    void MajGrapheParam(TtypeMaj) override { ++param; }
};

// Counts the paintings of a widget.
class Peintures : public QObject
{
public:
    // The filter goes on in the constructor, so counting starts at once; the test zeroes n itself.
    explicit Peintures(QWidget *w) { w->installEventFilter(this); }
    int n = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++n;
        // False lets every event through, so the widget still paints.
        return false;
    }
};

// Started main window with the modelling spy put in through a guard for each test.
class Rafraichissement : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        FenetreDemarree::SetUp();
        demarre();
        garde = std::make_unique<TgardeServiceModelisation>(&espion);
    }
    void TearDown() override
    {
        // The guard is released before the base teardown, so the window closes with the real
        // modelling service back in place.
        garde.reset();
        FenetreDemarree::TearDown();
    }
    // Pages of n rows added to the default document, the last one current.
    static void ajoutePages(int nombre, int n = 10)
    {
        for (int i = 0; i < nombre; ++i) {
            // Each new page becomes the current one, so after the loop the last page added is
            // current.
            NouvellePage();
            pages[pageCourante]->SetNmes(n);
        }
    }
    // The set of graph changes that the refresh has requested.
    TsetModifGraphe &modif() const { return GrapheVariab->modif; }

    ModelisationEspion espion;
    std::unique_ptr<TgardeServiceModelisation> garde;
};

TEST_F(Rafraichissement, NewDataLoadOnlyWhileAFileIsBeingLoaded)
{
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    Peintures peintures(fenetre->PaintBox1);
    // Paints left over from the tab switch are handled, then the count is zeroed, so only paints
    // caused by the refresh are counted.
    QCoreApplication::processEvents();
    peintures.n = 0;
    // Without a file being loaded, new data neither loads the model nor repaints the graph.
    fenetre->majFichierEnCours = false;
    fenetre->WMMesMaj(TtypeMaj::NouvellesDonnees);
    QCoreApplication::processEvents();
    EXPECT_EQ(espion.charge, 0);
    EXPECT_EQ(peintures.n, 0);
    fenetre->WMMesMaj(TtypeMaj::ValeursRecalculees); // values: the graph paints again
    QCoreApplication::processEvents();
    EXPECT_GT(peintures.n, 0);
    fenetre->majFichierEnCours = true;
    fenetre->WMMesMaj(TtypeMaj::NouvellesDonnees);
    // The flag is cleared by the refresh itself, after one model load.
    EXPECT_EQ(espion.charge, 1);
    EXPECT_FALSE(fenetre->majFichierEnCours);
}

TEST_F(Rafraichissement, AnotherPageRedrawsThatPageUnlessPagesAreSuperposed)
{
    // Model state is set first, so the test can check that a page change keeps it.
    GrapheVariab->etatModele = {ModeleConstruit};
    modif() = {};
    fenetre->WMMesMaj(TtypeMaj::PageCourante);
    EXPECT_EQ(modif(), (TsetModifGraphe{gmXY, gmPage}));
    EXPECT_EQ(GrapheVariab->etatModele, setEtatModele{ModeleConstruit}); // kept
    GrapheVariab->superposePage = true;
    // Superposed pages with the selection cursor: a page change redraws nothing.
    GrapheVariab->curseur = curSelect;
    fenetre->WMMesMaj(TtypeMaj::PageCourante);
    EXPECT_TRUE(modif().vide());
    GrapheVariab->curseur = curReticuleData; // the data cursor follows the current page
    fenetre->WMMesMaj(TtypeMaj::PageCourante);
    EXPECT_TRUE(modif().contient(gmPage));
}

TEST_F(Rafraichissement, ASortNamesTheTimeStepAfterTheFirstQuantity)
{
    // A sort keeps the model state and names the time step after the first quantity.
    GrapheVariab->etatModele = {ModeleConstruit, ModeleDefini};
    fenetre->WMMesMaj(TtypeMaj::DocumentTrie);
    EXPECT_EQ(grandeurs[cDeltaT]->nom, u"Δt");
    EXPECT_EQ(GrapheVariab->etatModele, (setEtatModele{ModeleConstruit, ModeleDefini}));
    fenetre->WMMesMaj(TtypeMaj::ListeGrandeurs); // any other code forgets the model
    EXPECT_TRUE(GrapheVariab->etatModele.vide());
}

TEST_F(Rafraichissement, ARowAddedStretchesTheFitRangesThatCoveredThePage)
{
    Tpage &p = *pages[pageCourante];
    p.SetNmes(10);
    NbreModele = 3;
    // The page has 10 rows (last index 9): a range ending at 8 stretches to 9, an unset end (-1)
    // also becomes 9, and a range ending at 5 stays at 5.
    const struct
    {
        int debut, fin, finApres;
    } cas[] = {{0, 8, 9}, {0, -1, 9}, {0, 5, 5}};
    for (int k = 1; k <= 3; ++k) {
        p.Debut[k] = cas[k - 1].debut;
        p.Fin[k] = cas[k - 1].fin;
    }
    p.Debut[4] = 0;
    // Range 4 is past NbreModele = 3, so the refresh leaves it untouched.
    p.Fin[4] = 8; // beyond NbreModele: left alone
    fenetre->WMMesMaj(TtypeMaj::LignesModifiees);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(p.Fin[k], cas[k - 1].finApres) << k;
    EXPECT_EQ(p.Fin[4], 8);
    EXPECT_EQ(modif(), (TsetModifGraphe{gmValeurs}));
    // Put back so the three models set here do not stay for later tests.
    NbreModele = 0;
}

// Points removed on the graph fit a built linear model again; the fit sends its own refresh
// from inside this one.
TEST_F(Rafraichissement, ValuesChangedOnTheGraphFitALinearModelAgain)
{
    int reentrees = 0;
    // The fit re-enters WMMesMaj with ModeleAjuste, as a real fit would, and counts the
    // re-entries.
    espion.pendantLance = [&] {
        ++reentrees;
        fenetre->WMMesMaj(TtypeMaj::ModeleAjuste);
    };
    GrapheVariab->etatModele = {ModeleConstruit, ModeleLineaire};
    fenetre->WMMesMaj(TtypeMaj::ValeursGraphe);
    EXPECT_EQ(espion.lance, 1);
    EXPECT_EQ(reentrees, 1);
    EXPECT_EQ(GrapheVariab->etatModele, (setEtatModele{ModeleConstruit, ModeleLineaire}));
    EXPECT_TRUE(modif().contient(gmValeurs));
    // Without ModeleLineaire the model is not fitted again, so the count stays at 1.
    GrapheVariab->etatModele = {ModeleConstruit};
    fenetre->WMMesMaj(TtypeMaj::ValeursGraphe);
    EXPECT_EQ(espion.lance, 1);
}

TEST_F(Rafraichissement, TheParametersGraphTabNeedsThreePagesAndTwoConstants)
{
    const int onglet = fenetre->WindowTab->indexOf(fenetre->GrapheParamTab);
    // Two pages plus the default one make three; with the two constants below, the tab shows.
    ajoutePages(2);
    AjouteExperimentale(QStringLiteral("a"), Constante);
    AjouteExperimentale(QStringLiteral("b"), Constante);
    ASSERT_EQ(NbreConst, 2);
    fenetre->WMMesMaj(TtypeMaj::NouvellePage);
    EXPECT_TRUE(fenetre->WindowTab->isTabVisible(onglet));
    EXPECT_EQ(espion.param, 1);
    // Down to two pages, the tab hides and the parameter graph is not refreshed again.
    SupprimePage(3, false);
    fenetre->WMMesMaj(TtypeMaj::PageSupprimee);
    EXPECT_FALSE(fenetre->WindowTab->isTabVisible(onglet));
    EXPECT_EQ(espion.param, 1);
}

TEST_F(Rafraichissement, ThePageBarShowsTheCurrentPageInItsColour)
{
    // Thirteen added to the default page give pages 1 to 14, with 14 current.
    ajoutePages(13); // pages 1 to 14
    pages[14]->CommentaireP = QStringLiteral("quatorze");
    ASSERT_EQ(pageCourante, 14);
    fenetre->WMMesMaj(TtypeMaj::PageCourante);
    EXPECT_TRUE(fenetre->PanelPage->isVisibleTo(fenetre.get()));
    EXPECT_EQ(fenetre->PanelNumPage->text(), u"14/14");
    EXPECT_EQ(fenetre->CommentaireEdit->text(), u"quatorze");
    const QColor couleur = fenetre->CommentaireEdit->palette().color(QPalette::Text);
    // Page 14 takes the colour of page 1, since colours repeat every 13 pages.
    EXPECT_EQ(couleur.rgba(), GetCouleurPage(1)); // page numbers wrap every 13
    EXPECT_NE(couleur.rgba(), GetCouleurPage(2));
    EXPECT_TRUE(fenetre->PageSelectItem->isEnabled());
    // MajBarrePage brings a current page past the last one back to the last one: 20 becomes 14.
    pageCourante = 20; // beyond the pages: the last one
    fenetre->MajBarrePage();
    EXPECT_EQ(pageCourante, 14);
}

// Closing refreshes with the document still there, then empties it.
TEST_F(Rafraichissement, ClosingTheDocumentRefreshesBeforeTheReset)
{
    // The file name and title are set so the test can check which one the close resets.
    NomFichierDonnees = RepDocuments + QStringLiteral("essai.mw3");
    fenetre->setWindowTitle(QStringLiteral("Mesuriel [essai.mw3]"));
    GrapheVariab->etatModele = {ModeleConstruit};
    fenetre->FermeDocument();
    EXPECT_EQ(espion.raz, 1);
    // The reset ran while the single default page still existed; the pages go only after it.
    EXPECT_EQ(espion.pagesALaRaz, 1);
    EXPECT_EQ(NbrePages, 0);
    EXPECT_EQ(fenetre->windowTitle(), u"Mesuriel");
    EXPECT_EQ(NomFichierDonnees, RepDocuments + QStringLiteral("essai.mw3")); // kept
    EXPECT_TRUE(GrapheVariab->etatModele.vide());
    EXPECT_EQ(fenetre->PanelNumPage->text(), u"0/0");
    EXPECT_FALSE(fenetre->FileSaveAsItem->isEnabled());
}

TEST_F(Rafraichissement, TheAnimationButtonNeedsExperimentalConstants)
{
    // With no experimental constants, EtapesCommunes hides the button and unchecks it.
    fenetre->AnimationBtn->setChecked(true);
    fenetre->WMMesMaj(TtypeMaj::EtapesCommunes);
    EXPECT_TRUE(fenetre->AnimationBtn->isHidden());
    EXPECT_FALSE(fenetre->AnimationBtn->isChecked());
    // One experimental constant is enough for the button to show again.
    AjouteExperimentale(QStringLiteral("k"), Constante);
    fenetre->WMMesMaj(TtypeMaj::EtapesCommunes);
    EXPECT_FALSE(fenetre->AnimationBtn->isHidden());
}

} // namespace
