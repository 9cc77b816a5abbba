// The main window: its start-up and default document, its keys, its layout, the angle
// button, closing, and the errors of its commands.
#include "programme_fixture.h"

#include "app/mesMain.h"
#include "app/servicesVues.h"
#include "app/valeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "document/modele/pages.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "graph/graphker.h"
#include "graph/graphkerDefs.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Showing the window gives the title; the close is queued with a zero delay so that it runs inside
// the event loop that exec starts below, and exec then returns 0.
TEST(FenetrePrincipale, ShowsItsTitleAndClosingItEndsTheProgram)
{
    TFMesurielMain fenetre;
    fenetre.show();
    EXPECT_EQ(fenetre.windowTitle(), QStringLiteral("Mesuriel"));
    QTimer::singleShot(0, &fenetre, &QWidget::close);
    EXPECT_EQ(QApplication::exec(), 0); // closing the last window ends the event loop
    EXPECT_FALSE(fenetre.isVisible());
}

// Splits the values window's memo on line breaks, so memos compare line by line; empty parts are
// kept, so an empty memo gives one empty string and a memo ending in a line break ends with an
// empty line.
QStringList texteMemo() { return FValeurs->Memo->toPlainText().split(u'\n'); }

// The start-up tick, run by demarre, builds a one-page simulation document with one quantity t.
// The test also checks the values window's fields, the memo's three lines, the help line and the
// state of the tabs and menu items.
TEST_F(FenetreDemarree, TheStartUpTickBuildsTheDefaultSimulationDocument)
{
    EXPECT_EQ(NbrePages, 0); // nothing before the tick
    demarre();
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(pageCourante, 1);
    // The default page holds 128 measures.
    EXPECT_EQ(pages[1]->nmes(), 128);
    ASSERT_EQ(NbreGrandeurs, 1);
    EXPECT_EQ(grandeurs[0]->nom, u"t");
    EXPECT_EQ(grandeurs[0]->nomUnite(), u"s");
    EXPECT_EQ(grandeurs[0]->fonct.expression, u"Variable de contrôle");
    EXPECT_EQ(grandeurs[0]->genreG, Variable);
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
    EXPECT_TRUE(TriDonnees);
    EXPECT_TRUE(GrapheVariab->configCharge);
    EXPECT_FALSE(GrapheVariab->useDefaut);
    EXPECT_EQ(FValeurs->nomXedit->text(), u"t");
    EXPECT_EQ(FValeurs->UniteXedit->text(), u"s");
    EXPECT_EQ(FValeurs->MiniXEdit->text(), u"0");
    EXPECT_EQ(FValeurs->MaxiXedit->text(), u"1");
    EXPECT_EQ(texteMemo(), (QStringList{QStringLiteral("'Tapez sur une ligne des expressions du type"),
                                        QStringLiteral("'y=3*sin(360*t)"), // angles in degrees
                                        QStringLiteral("'ou sélectionner Fichier/Ouvrir")}));
    EXPECT_EQ(fenetre->Aide->text(), u"Sélectionner Fichier Nouveau ou Ouvrir");
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->ValeursTab);
    EXPECT_FALSE(ModifFichier);
    EXPECT_FALSE(fenetre->majFichierEnCours); // the new document's settings were loaded
    EXPECT_EQ(fenetre->windowTitle(), u"Mesuriel");
    EXPECT_TRUE(fenetre->FileSaveItem->isEnabled());
    EXPECT_FALSE(fenetre->PanelPage->isVisibleTo(fenetre.get())); // one page: no page bar
    EXPECT_FALSE(fenetre->WindowTab->isTabVisible(fenetre->WindowTab->indexOf(fenetre->GrapheParamTab)));
    EXPECT_TRUE(dialogues->vus.empty());
    // The grab covers the whole window: its image has the window's size.
    const QImage image = capture(fenetre.get(), QStringLiteral("demarrage"));
    EXPECT_EQ(image.size(), fenetre->size());
    // The memo of the document files is the window's.
    EXPECT_EQ(MemoValeurs().Lignes(), texteMemo());
}

// With appelExterieur set, the tick builds nothing: no page and no quantity, and the start-up
// timer is left stopped.
TEST_F(FenetreDemarree, ADocumentHandedOverBeforeTheTickIsKept)
{
    fenetre->show();
    // Set before the tick is called by hand, as a document given from outside would be.
    fenetre->appelExterieur = true;
    fenetre->TimerDemarrageTimer();
    EXPECT_EQ(NbrePages, 0);
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_FALSE(fenetre->TimerDemarrage->isActive());
}

// premiereFois holds until the first show, which clears it and starts TimerDemarrage. After the
// tick has run, a later show does not start the timer again.
TEST_F(FenetreDemarree, TheFirstShowStartsTheTimerOnce)
{
    EXPECT_TRUE(fenetre->premiereFois);
    fenetre->show();
    EXPECT_FALSE(fenetre->premiereFois);
    EXPECT_TRUE(fenetre->TimerDemarrage->isActive());
    // The tick is called directly rather than waited for, then the window is hidden and shown
    // again.
    fenetre->TimerDemarrageTimer();
    fenetre->hide();
    fenetre->show(); // a later activation starts nothing
    EXPECT_FALSE(fenetre->TimerDemarrage->isActive());
    // The magnifier's timer stays off; so does the modelling's flag.
    EXPECT_FALSE(fenetre->TimerLoupe->isActive());
    EXPECT_FALSE(fenetre->InitiationAfaire);
}

TEST_F(FenetreDemarree, ShortcutsReachTheirItems)
{
    // Adding a second page enables the page items, so F7 and F8 have an enabled action to trigger.
    demarre();
    AjoutePage(); // two pages: the page items are enabled
    pages[pageCourante]->SetNmes(4);
    // The update tells the window about the new page so that its page items and bar follow.
    fenetre->WMMesMaj(TtypeMaj::NouvellePage);
    // Shortcuts only reach an active window, so the test waits until the window is active before
    // sending keys.
    QApplication::setActiveWindow(fenetre.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenetre.get()));
    // Each action with its key combination; Exit comes last because Ctrl+Q closes the window and
    // any later key would find none.
    const struct
    {
        QAction *item;
        QKeyCombination touches;
    } cas[] = {{fenetre->FileSaveAsItem, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
               {fenetre->PagePrecItem, QKeyCombination(Qt::Key_F7)},
               {fenetre->PageSuivItem, QKeyCombination(Qt::Key_F8)},
               {fenetre->ExitItem, Qt::CTRL | Qt::Key_Q}};
    for (const auto &c : cas) {
        QApplication::setActiveWindow(fenetre.get()); // again, after the dialog
        // The spy counts the triggers of this action only, one spy per key.
        QSignalSpy declenche(c.item, &QAction::triggered);
        // Save As opens the file-name dialog: cancelled. The other keys open none, and their
        // call must not outlive this key: left queued, it would close the next test's dialog.
        QObject pourCetteTouche;
        // The zero-delay call closes whatever modal dialog is open when it runs, such as the one
        // Save As opens. pourCetteTouche is its context object: it is destroyed at the end of the
        // iteration, and that cancels the call if it has not run.
        QTimer::singleShot(0, &pourCetteTouche, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        QTest::keyClick(fenetre.get(), c.touches.key(), c.touches.keyboardModifiers());
        // Exactly one trigger per key; on failure the message names the item.
        EXPECT_EQ(declenche.count(), 1) << c.item->text().toStdString();
    }
    EXPECT_FALSE(fenetre->isVisible()); // Ctrl+Q closed the window
}

TEST_F(FenetreDemarree, ResidualsTakeAThirdOfTheCentralPanel)
{
    demarre();
    // With the model panel shown and Residuals checked, the ModeleAjuste update lays the residual
    // box out under the graph.
    fenetre->PanelModele->show();
    fenetre->ResidusItem->setChecked(true);
    fenetre->WMMesMaj(TtypeMaj::ModeleAjuste);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    // For each size, processEvents lets the resize and the layout run. The residual box must then
    // be a third of the central panel's height, using integer division, so a 450-pixel panel gives
    // 150. TailleFenetreGraphe must equal the panel's width and height.
    for (const QSize taille : {QSize(900, 600), QSize(1100, 760), QSize(700, 450)}) {
        fenetre->resize(taille);
        QCoreApplication::processEvents();
        ASSERT_TRUE(fenetre->PaintBoxResidu->isVisible());
        EXPECT_EQ(fenetre->PaintBoxResidu->height(), fenetre->PanelCentral->height() / 3);
        EXPECT_EQ(TailleFenetreGraphe, QPointF(fenetre->PanelCentral->width(), fenetre->PanelCentral->height()));
    }
    capture(fenetre.get(), QStringLiteral("residus"));
    // Unchecking Residuals and sending the same update hides the box again.
    fenetre->ResidusItem->setChecked(false);
    fenetre->WMMesMaj(TtypeMaj::ModeleAjuste);
    EXPECT_FALSE(fenetre->PaintBoxResidu->isVisible());
}

TEST_F(FenetreDemarree, TheAngleButtonAsksForTheOtherUnit)
{
    demarre();
    ChangeUniteAngle(false); // a document in radians
    // The scripted dialog answers in order: No to the first question, Yes to the second.
    dialogues->reponses = {TreponseDialogue::Non, TreponseDialogue::Oui};
    // In radians the question is "Angle en degré"; No leaves the unit, the button text and its
    // tooltip as they were.
    fenetre->TrigoBtnClick();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].genre, TServiceDialogueScripte::Question_);
    EXPECT_EQ(dialogues->vus[0].message, u"Angle en degré");
    EXPECT_FALSE(AngleEnDegre);
    EXPECT_EQ(fenetre->TrigoBtn->text(), u"Radian");
    EXPECT_EQ(fenetre->TrigoBtn->toolTip(), u"Cliquer pour passer en °");
    fenetre->TrigoBtnClick(); // Yes
    EXPECT_TRUE(AngleEnDegre);
    EXPECT_EQ(fenetre->TrigoBtn->text(), u"Degré");
    EXPECT_EQ(fenetre->TrigoBtn->toolTip(), u"Cliquer pour passer en radian");
    fenetre->TrigoBtnClick(); // in degrees, the question is the other one
    // Three questions in all: the first two asked about degrees, the third about radians.
    ASSERT_EQ(dialogues->vus.size(), 3u);
    EXPECT_EQ(dialogues->vus[1].message, u"Angle en degré");
    EXPECT_EQ(dialogues->vus[2].message, u"Angle en radian");
    EXPECT_TRUE(AngleEnDegre);
}

// Closing a modified document: Cancel, or Yes when the save fails, keeps everything; No
// closes, and the recent files are written.
TEST_F(FenetreDemarree, ClosingAModifiedDocumentKeepsItUnlessTheUserSaysNo)
{
    demarre();
    // The ini file starts with a recent-files entry elsewhere, and iniAvant keeps its bytes so
    // that each kept case can show the file was not rewritten.
    ecritIni("[Fichier]\nMRU0=/ailleurs/a.mw3\n");
    const QByteArray iniAvant = litIni();
    fenetre->MruList = {RepHome + QStringLiteral("mesures/essai.mw3")};
    ModifFichier = true;
    // Each kept case is a reply, a document name and the question expected: with no name the
    // question is generic, and with a name it names the file.
    const struct
    {
        TreponseDialogue reponse;
        QString nomFichier;
        QString question;
    } gardent[] = {{TreponseDialogue::Annuler, {}, QStringLiteral("Sauvegarde des données")},
                   // a folder that does not exist: the save fails and says so
                   {TreponseDialogue::Oui, RepDocuments + QStringLiteral("absent/essai.mw3"),
                    QStringLiteral("Sauvegarde des modifications de essai.mw3")}};
    // In each kept case, close returns false: the window stays visible, with its one page and the
    // modified flag, and the ini file is untouched. The first dialog is the question with a Cancel
    // button.
    for (const auto &c : gardent) {
        NomFichierDonnees = c.nomFichier;
        dialogues->reponses = {c.reponse};
        dialogues->vus.clear();
        EXPECT_FALSE(fenetre->close());
        EXPECT_TRUE(fenetre->isVisible());
        EXPECT_EQ(NbrePages, 1);
        EXPECT_TRUE(ModifFichier);
        EXPECT_EQ(litIni(), iniAvant);
        ASSERT_FALSE(dialogues->vus.empty());
        EXPECT_EQ(dialogues->vus.front().genre, TServiceDialogueScripte::QuestionAnnuler_);
        EXPECT_EQ(dialogues->vus.front().message, c.question);
    }
    // After the Yes case, the last dialog is the error reported by the failed save.
    EXPECT_EQ(dialogues->vus.back().genre, TServiceDialogueScripte::Erreur_); // the failed save
    // No closes the window and resets the document to zero pages. The recent files are written
    // from MruList: MRU0 is now the file under RepHome, and the earlier entry is gone.
    dialogues->reponses = {TreponseDialogue::Non};
    EXPECT_TRUE(fenetre->close());
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(NbrePages, 0);
    const QByteArray ini = litIni();
    EXPECT_TRUE(ini.contains("MRU0=" + (RepHome + QStringLiteral("mesures/essai.mw3")).toUtf8() + '\n'));
    EXPECT_FALSE(ini.contains("ailleurs"));
}

// The save question comes only for a modified document with a page; closing then resets the
// document, and the views show the empty one.
TEST_F(FenetreDemarree, VerifSauveClosesTheDocumentAndTheViewsFollow)
{
    demarre();
    // VerifSauve returns true without a question and still resets the document. The checks below
    // show the views following the empty document: the page counter reads 0/0, Save and the Pages
    // menu are disabled, and the memo is empty.
    EXPECT_TRUE(fenetre->VerifSauve()); // not modified: no question
    EXPECT_TRUE(dialogues->vus.empty());
    EXPECT_EQ(NbrePages, 0);
    EXPECT_EQ(fenetre->PanelNumPage->text(), u"0/0");
    EXPECT_FALSE(fenetre->FileSaveItem->isEnabled());
    EXPECT_FALSE(fenetre->PagesItem->menuAction()->isEnabled());
    EXPECT_TRUE(fenetre->majFichierEnCours); // the next document loads its settings
    EXPECT_EQ(FValeurs->Feuillets->currentWidget(), FValeurs->ExpSheet);
    EXPECT_TRUE(FValeurs->Memo->toPlainText().isEmpty());
    EXPECT_TRUE(fenetre->VerifSauve()); // nothing open: nothing to do
    EXPECT_TRUE(dialogues->vus.empty());
}

// A modelling service whose document loading always throws ECompile with the empty-expression
// message, so that a menu command fails partway.
class ModelisationQuiEchoue : public TserviceModelisation
{
public:
    void ChargeModeleDocument() override { throw ECompile(constmes::erExpressionVide); }
};

TEST_F(FenetreDemarree, AnErrorInAMenuCommandIsShownAndTheProgramGoesOn)
{
    demarre();
    {
        ModelisationQuiEchoue echec;
        // The guard installs the failing service for this block only; leaving the block brings
        // back the one before.
        const TgardeServiceModelisation garde(&echec);
        // The exception raised inside the command is shown as one error dialog carrying the
        // exception's message.
        fenetre->FileNewSimulationItem->trigger();
        ASSERT_EQ(dialogues->vus.size(), 1u);
        EXPECT_EQ(dialogues->vus[0].genre, TServiceDialogueScripte::Erreur_);
        EXPECT_EQ(dialogues->vus[0].message, u"Expression vide");
    }
    EXPECT_TRUE(fenetre->isVisible());
    // With the failing service gone, the same item builds a document: no new dialog, and one page.
    fenetre->FileNewSimulationItem->trigger();
    EXPECT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(NbrePages, 1);
}

// The document files read and write the values window's memo: a file written and read
// again brings the lines back into the window.
TEST_F(FenetreDemarree, TheFilesReadAndWriteTheWindowsMemo)
{
    demarre();
    // While the window exists, the document files use the values window's memo, not the program's.
    EXPECT_NE(&MemoValeurs(), &MemoProgramme());
    FValeurs->Memo->appendPlainText(QStringLiteral("y=3*sin(t)"));
    // The Log box's state is written with the document too, and is checked after the read.
    FValeurs->LogBox->setChecked(true);
    const QStringList lignes = texteMemo();
    const QString nom = RepDocuments + QStringLiteral("memo.mw3");
    // The document is written, then the memo and the box are cleared and the document reset, so
    // the read alone must bring them back.
    ASSERT_TRUE(FichierMesuriel.EcritWin(nom));
    FValeurs->Memo->clear();
    FValeurs->LogBox->setChecked(false);
    ResetDocument();
    NomFichierDonnees = nom;
    ASSERT_TRUE(FichierMesuriel.LitWin());
    EXPECT_EQ(texteMemo(), lignes + QStringList{QString()}); // the reader ends the memo with an empty line
    EXPECT_TRUE(FValeurs->LogBox->isChecked());
    // Destroying the window makes the files fall back to the program's memo.
    fenetre.reset();
    EXPECT_EQ(&MemoValeurs(), &MemoProgramme());
}

// A view service whose NomStat returns the name the test sets, and which counts each
// ListeNomChange notice.
class StatistiqueEspion : public TserviceVues
{
public:
    QString nomStat;
    int changements = 0;
    QString NomStat() const override { return nomStat; }
    void ListeNomChange() override { ++changements; }
};

// The statistics list: the Variables, the kept name selected, else the second name, the
// first when alone, nothing in an empty list.
TEST_F(FenetreDemarree, TheStatisticsListSelectsTheKeptNameOrTheSecond)
{
    demarre();
    StatistiqueEspion stat;
    const TgardeServiceVues garde(&stat);
    // x is a Variable and c a Constante; only Variables enter the statistics list, so c never
    // appears.
    AjouteExperimentale(QStringLiteral("x"), Variable);
    AjouteExperimentale(QStringLiteral("c"), Constante);
    // Leaving for the values tab and coming back enters the statistics tab afresh each time; the
    // lambda then returns the names the list holds.
    const auto liste = [this] {
        fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
        fenetre->WindowTab->setCurrentWidget(fenetre->StatTab);
        QStringList noms;
        for (int i = 0; i < fenetre->ListeNom->count(); ++i)
            noms << fenetre->ListeNom->itemText(i);
        return noms;
    };
    // The kept name is empty, so the second name, x, is selected.
    EXPECT_EQ(liste(), (QStringList{QStringLiteral("t"), QStringLiteral("x")}));
    EXPECT_EQ(fenetre->ListeNom->currentText(), u"x");
    stat.nomStat = QStringLiteral("t");
    liste();
    EXPECT_EQ(fenetre->ListeNom->currentText(), u"t");
    EXPECT_TRUE(fenetre->ListeNom->isEnabled());
    // Two entries into the tab so far, and two notices.
    EXPECT_EQ(stat.changements, 2);
    // The kept name is unknown and x is removed, so t is alone and selected at index 0.
    stat.nomStat = QStringLiteral("absent");
    RetireGrandeur(1);
    EXPECT_EQ(liste(), QStringList{QStringLiteral("t")});
    EXPECT_EQ(fenetre->ListeNom->currentIndex(), 0);
    ResetDocument();
    // An empty document leaves the list empty, with no current item (-1).
    EXPECT_TRUE(liste().isEmpty());
    EXPECT_EQ(fenetre->ListeNom->currentIndex(), -1);
}

TEST_F(FenetreDemarree, TheValuesTabShowsTheSimulationFieldsOfASimulationOnly)
{
    demarre();
    // The mode is changed while another tab is shown, so the next entry into the values tab
    // applies it.
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    // In file acquisition the simulation group is hidden and the expressions toolbar is enabled.
    ModeAcquisition = AcqFichier;
    fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
    EXPECT_TRUE(FValeurs->SimulationGB->isHidden());
    EXPECT_TRUE(FValeurs->ExpressionsToolBar->isEnabled());
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    ModeAcquisition = AcqSimulation;
    // A simulation with a reset document shows the simulation group.
    ResetDocument();
    fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
    EXPECT_FALSE(FValeurs->SimulationGB->isHidden());
    EXPECT_FALSE(FValeurs->ExpressionsToolBar->isEnabled()); // no page
}

// A view service that records the paint box of each graph it creates and returns its own Graphe
// type, so a dynamic_cast can tell its graphs apart. It counts permanent dialogs and Fourier
// updates, and records the keys sent to ToucheGraphe, reporting each key as handled.
class VuesEspion : public TserviceVues
{
public:
    class Graphe : public TgrapheMes
    {
    public:
        using TgrapheMes::TgrapheMes;
    };
    std::vector<TPaintBox *> boites;
    int dialogues = 0, fourier = 0;
    std::vector<int> touches;
    std::unique_ptr<TgrapheMes> CreeGrapheVariab(TPaintBox *b) override { return cree(b); }
    std::unique_ptr<TgrapheMes> CreeGrapheResidu(TPaintBox *b) override { return cree(b); }
    std::unique_ptr<TgrapheMes> CreeGrapheStat(TPaintBox *b) override { return cree(b); }
    // The Fourier window is a plain widget with a label named SpectreLabel, so the test can find
    // it in the window.
    std::unique_ptr<QWidget> CreeFGrapheFFT() override
    {
        auto fiche = std::make_unique<QWidget>();
        (new QLabel(QStringLiteral("Spectre"), fiche.get()))->setObjectName(QStringLiteral("SpectreLabel"));
        return fiche;
    }
    void CreeDialoguesPermanents() override { ++dialogues; }
    void MajFourier(TtypeMaj) override { ++fourier; }
    bool ToucheGraphe(QKeyEvent *e) override
    {
        touches.push_back(e->key());
        return true;
    }

private:
    std::unique_ptr<TgrapheMes> cree(TPaintBox *b)
    {
        boites.push_back(b);
        return std::make_unique<Graphe>(b);
    }
};

// The views installed before the window: its graphs and its Fourier window are theirs.
TEST_F(FenetreDemarree, TheInstalledViewsMakeTheGraphsAndTheFourierWindow)
{
    // The window is destroyed first, so the one built next is made under the installed service.
    fenetre.reset();
    VuesEspion vues;
    const TgardeServiceVues garde(&vues);
    fenetre = std::make_unique<TFMesurielMain>();
    // The graphs are created in this order: residuals, variables, statistics.
    EXPECT_EQ(vues.boites, (std::vector<TPaintBox *>{fenetre->PaintBoxResidu, fenetre->PaintBox1, fenetre->PaintBoxStat}));
    EXPECT_NE(dynamic_cast<VuesEspion::Graphe *>(GrapheVariab), nullptr);
    EXPECT_NE(dynamic_cast<VuesEspion::Graphe *>(fenetre->GrapheStat()), nullptr);
    EXPECT_EQ(GrapheVariab->paintBox, fenetre->PaintBox1);
    // GrapheParam is not made by the service, so its box does not appear in boites.
    EXPECT_EQ(GrapheParam->paintBox, fenetre->PaintBoxParam);
    auto *spectre = fenetre->FourierPanel->findChild<QLabel *>(QStringLiteral("SpectreLabel"));
    ASSERT_NE(spectre, nullptr);
    // The Fourier window's label ends up as a child of FourierPanel itself.
    EXPECT_EQ(spectre->parentWidget(), fenetre->FourierPanel);
    demarre();
    fenetre->show();
    // One creation of the permanent dialogs after start-up and show, and at least one Fourier
    // update.
    EXPECT_EQ(vues.dialogues, 1);
    EXPECT_GT(vues.fourier, 0);
    // Keys pressed on the central panel and on the graph panel reach ToucheGraphe in the order
    // they were sent.
    QTest::keyClick(fenetre->PanelCentral, Qt::Key_Space);
    QTest::keyClick(fenetre->GraphePanel, Qt::Key_Delete);
    EXPECT_EQ(vues.touches, (std::vector<int>{Qt::Key_Space, Qt::Key_Delete}));
}

TEST_F(FenetreDemarree, HintsGoToTheHelpLine)
{
    demarre();
    // A status tip sent to a button shows its text on the help line.
    QStatusTipEvent astuce(QStringLiteral("Page suivante"));
    QCoreApplication::sendEvent(fenetre->PageSuivBtn, &astuce);
    EXPECT_EQ(fenetre->Aide->text(), u"Page suivante");
    QStatusTipEvent vide{QString()};
    QCoreApplication::sendEvent(fenetre->PageSuivBtn, &vide);
    // Leaving the button brings back the line it covered.
    EXPECT_EQ(fenetre->Aide->text(), u"Sélectionner Fichier Nouveau ou Ouvrir");
    // A second empty tip leaves the restored line as it is.
    QCoreApplication::sendEvent(fenetre->PageSuivBtn, &vide);
    EXPECT_EQ(fenetre->Aide->text(), u"Sélectionner Fichier Nouveau ou Ouvrir");
}

} // namespace
