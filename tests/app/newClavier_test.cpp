// The keyboard data entry dialog: the quantities of its rows, the refused rows that take the
// whole entry back, the angle unit and the sorting of the new document.
#include "grandeurs_fixture.h"

#include "app/newClavier.h"
#include "app/valeurs.h"
#include "graph/graphker.h"
#include "files/mesfile.h"
#include "numerics/constmes.h"
#include "numerics/fmath.h"

#include <QHeaderView>
#include <QTest>
#include <QTimer>

namespace {

// Each test starts from a fresh dialog over an empty fixture document; the helpers type into cells
// and press OK directly, without showing the dialog.
class SaisieClavier : public DocumentGrandeurs
{
protected:
    // Writes the three cells of row l of grille; an empty unit or meaning overwrites whatever an
    // earlier call left in that row.
    void ligne(TgrilleSaisie *grille, int l, const QString &symbole, const QString &unite = {},
               const QString &signification = {})
    {
        grille->item(l, TNewClavierDlg::ColSymbole)->setText(symbole);
        grille->item(l, TNewClavierDlg::ColUnite)->setText(unite);
        grille->item(l, TNewClavierDlg::ColSignification)->setText(signification);
    }
    bool valide()
    {
        // The result is reset first because a refused entry returns without accepting, so an
        // earlier acceptance would otherwise still read as Accepted.
        dlg.setResult(QDialog::Rejected);
        dlg.OKBtnClick();
        return dlg.result() == QDialog::Accepted;
    }

    TNewClavierDlg dlg;
};

TEST_F(SaisieClavier, TheGrids)
{
    EXPECT_EQ(dlg.windowTitle(), u"Entrée de données au clavier");
    for (TgrilleSaisie *g : {dlg.GridVariab, dlg.GridConst}) {
        ASSERT_EQ(g->columnCount(), 3);
        EXPECT_EQ(g->horizontalHeaderItem(0)->text(), u"Symbole");
        EXPECT_EQ(g->horizontalHeaderItem(1)->text(), u"Unité");
        EXPECT_EQ(g->horizontalHeaderItem(2)->text(), u"Signification");
        EXPECT_EQ(g->columnWidth(0), 60);
    }
    EXPECT_EQ(dlg.GridVariab->rowCount(), 3); // the three rows read
    EXPECT_EQ(dlg.GridConst->rowCount(), 2);
    // Only the variables grid carries the "grec" property set to true.
    EXPECT_TRUE(dlg.GridVariab->property("grec").toBool());
    EXPECT_FALSE(dlg.GridConst->property("grec").toBool());
    ReglagesFichiers.DataTrie = true;
    // FormShow puts the current cell on the first symbol, row 0 column 0.
    dlg.FormShow();
    EXPECT_FALSE(dlg.TriCB->isChecked());
    EXPECT_EQ(dlg.GridVariab->currentRow(), 0);
    EXPECT_EQ(dlg.GridVariab->currentColumn(), 0);
}

TEST_F(SaisieClavier, AllCellsEmptyGiveOneEmptyPage)
{
    // The mode and file name are set beforehand so the test can see OK replace them: keyboard
    // mode, no file name, and the document marked modified.
    ModeAcquisition = AcqSimulation;
    NomFichierDonnees = QStringLiteral("ancien.mw3");
    ASSERT_TRUE(valide());
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(pageCourante, 1);
    // With no symbol typed, OK still succeeds, building zero quantities and a single page,
    // numbered 1, with no measurement.
    EXPECT_EQ(pages[1]->nmes(), 0);
    EXPECT_EQ(ModeAcquisition, AcqClavier);
    EXPECT_TRUE(NomFichierDonnees.isEmpty());
    EXPECT_TRUE(ModifFichier);
}

TEST_F(SaisieClavier, TheRowsBecomeExperimentalQuantities)
{
    // Row 2 holds only spaces and is skipped, the space inside "x 1" is removed, and the empty
    // constant row 0 is skipped too, so three quantities result in the order t, x1, k, variables
    // before constants.
    ligne(dlg.GridVariab, 0, QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("Temps"));
    ligne(dlg.GridVariab, 1, QStringLiteral("x 1"), QStringLiteral("m"));
    ligne(dlg.GridVariab, 2, QStringLiteral("  "));
    ligne(dlg.GridConst, 1, QStringLiteral("k"), QStringLiteral("N/m"), QStringLiteral("raideur"));
    dlg.TriCB->setChecked(true);
    ASSERT_TRUE(valide());
    ASSERT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(grandeurs[0]->nom, u"t");
    // The meaning cell is stored as the quantity's expression text.
    EXPECT_EQ(grandeurs[0]->fonct.expression, u"Temps");
    EXPECT_EQ(grandeurs[0]->nomUnite(), u"s");
    EXPECT_EQ(grandeurs[1]->nom, u"x1");
    EXPECT_EQ(grandeurs[1]->genreG, Variable);
    EXPECT_EQ(grandeurs[2]->nom, u"k");
    EXPECT_EQ(grandeurs[2]->genreG, Constante);
    EXPECT_EQ(grandeurs[2]->fonct.genreC, g_experimentale);
    EXPECT_EQ(grandeurs[2]->fonct.expression, u"raideur");
    EXPECT_EQ(NbrePages, 1);
    // The quantity's value array is the page's own column: grandeurs[1]->valeur and
    // pages[1]->ValeurVar[1] are the same pointer.
    ASSERT_TRUE(pages[1]->ValeurVar[1]);
    EXPECT_EQ(grandeurs[1]->valeur, pages[1]->ValeurVar[1]);
    // The box decides: sorting by the first variable.
    EXPECT_FALSE(TriDonnees);
    // Once more, the box unticked.
    ResetDocument();
    dlg.TriCB->setChecked(false);
    ASSERT_TRUE(valide());
    EXPECT_TRUE(TriDonnees);
}

TEST_F(SaisieClavier, ASymbolTypedTwiceTakesTheWholeEntryBack)
{
    // x is typed in the variables and again in the constants; the test expects a single
    // erNomExistant message, no quantity, no page, and the current cell on the second occurrence,
    // constants row 0 column 0.
    ligne(dlg.GridVariab, 0, QStringLiteral("t"));
    ligne(dlg.GridVariab, 1, QStringLiteral("x"));
    ligne(dlg.GridConst, 0, QStringLiteral("x"));
    EXPECT_FALSE(valide());
    EXPECT_EQ(messages(), (std::vector<QString>{constmes::erNomExistant}));
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(NbrePages, 0);
    EXPECT_EQ(dlg.focusWidget(), dlg.GridConst);
    EXPECT_EQ(dlg.GridConst->currentRow(), 0);
    EXPECT_EQ(dlg.GridConst->currentColumn(), 0);
    EXPECT_EQ(dlg.GridVariab->item(1, 0)->text(), u"x"); // the cells stay
    // Corrected, the next OK takes every row again.
    ligne(dlg.GridConst, 0, QStringLiteral("k"));
    // After the rename, the next OK builds t, x and k from the cells that were kept.
    ASSERT_TRUE(valide());
    EXPECT_EQ(NbreGrandeurs, 3);
}

TEST_F(SaisieClavier, AnUnknownUnit)
{
    ligne(dlg.GridVariab, 0, QStringLiteral("t"), QStringLiteral("s"));
    ligne(dlg.GridVariab, 1, QStringLiteral("n"), QStringLiteral("bidule"));
    // The queued answer Non refuses the unknown-unit confirmation; the message names the unit and
    // carries help number 67, and the unit cell of the row at fault, row 1 column 1, becomes
    // current.
    dialogues->reponses = {TreponseDialogue::Non};
    EXPECT_FALSE(valide());
    EXPECT_EQ(messages(), (std::vector<QString>{constmes::UniteNonReconnue.arg(u"bidule")}));
    EXPECT_EQ(dialogues->vus.back().aide, 67);
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(dlg.GridVariab->currentRow(), 1);
    EXPECT_EQ(dlg.GridVariab->currentColumn(), 1);
    EXPECT_EQ(dlg.focusWidget(), dlg.GridVariab);
    // Answering Oui accepts the unit as typed.
    dialogues->reponses = {TreponseDialogue::Oui};
    ASSERT_TRUE(valide());
    EXPECT_EQ(grandeurs[1]->nomUnite(), u"bidule");
}

// A meaning or a unit on two lines is refused like a wrong symbol: the entry is taken back
// and the cell at fault is current.
TEST_F(SaisieClavier, ALineBreakInAMeaningIsRefused)
{
    ligne(dlg.GridVariab, 0, QStringLiteral("t"), QStringLiteral("s"));
    // The line break in the meaning cell gives erRetourLigne and leaves the document empty.
    ligne(dlg.GridVariab, 1, QStringLiteral("x"), QStringLiteral("m"), QStringLiteral("position\ndu mobile"));
    EXPECT_FALSE(valide());
    EXPECT_EQ(messages(), (std::vector<QString>{constmes::erRetourLigne}));
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(dlg.GridVariab->currentRow(), 1);
    EXPECT_EQ(dlg.GridVariab->currentColumn(), TNewClavierDlg::ColSignification);
}

TEST_F(SaisieClavier, TheLastAngleUnitDecides)
{
    // Degrees are set first so the result shows that the rows decided it: theta in ° then phi in
    // rad, with the constant row coming last, gives radians; once the phi symbol is cleared, its
    // row no longer counts, unit cell included, and theta's ° gives degrees.
    ChangeUniteAngle(true);
    ligne(dlg.GridVariab, 0, QStringLiteral("t"), QStringLiteral("s"));
    ligne(dlg.GridVariab, 1, QStringLiteral("theta"), QStringLiteral("°"));
    ligne(dlg.GridConst, 0, QStringLiteral("phi"), QStringLiteral("rad"));
    ASSERT_TRUE(valide());
    EXPECT_FALSE(AngleEnDegre);
    ResetDocument();
    ligne(dlg.GridConst, 0, QString());
    ASSERT_TRUE(valide());
    EXPECT_TRUE(AngleEnDegre);
}

TEST_F(SaisieClavier, EnterGoesToTheNextColumn)
{
    // The dialog must be shown and active for key events to reach the cell editor.
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // The edit of the first symbol is open.
    QWidget *editeur = QApplication::focusWidget();
    ASSERT_NE(editeur, nullptr);
    ASSERT_EQ(editeur->parentWidget(), dlg.GridVariab->viewport());
    QTest::keyClicks(editeur, QStringLiteral("t"));
    // Return commits t and moves the current cell to the unit column, where a new editor takes the
    // focus.
    QTest::keyClick(editeur, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.GridVariab->item(0, 0)->text(), u"t");
    EXPECT_EQ(dlg.GridVariab->currentColumn(), 1);
    // An edit in progress is kept by OK.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("s"));
    ASSERT_TRUE(valide());
    EXPECT_EQ(grandeurs[0]->nomUnite(), u"s");
}

// "Clavier…" of the File menu, the dialog answered as the user would.
class CommandeClavier : public DocumentGrandeurs
{
protected:
    // The preferences file written before start turns sorting and degrees on.
    CommandeClavier() { iniAvant = "[Mesuriel]\nDataTrie=1\n[Calcul]\nDegre=1\n"; }
    // The command, the modal dialog answered by repondre.
    template <class F>
    void clavier(F repondre)
    {
        bool vu = false;
        // The zero-delay timer fires once the modal loop started by trigger runs; it finds the
        // dialog as the active modal widget and answers it. vu proves the callback ran, since an
        // ASSERT inside the lambda only leaves the lambda.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TNewClavierDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            vu = true;
            repondre(*d);
        });
        fenetre->FileNewClavierItem->trigger();
        EXPECT_TRUE(vu);
    }
};

TEST_F(CommandeClavier, OKMakesTheTypedDocument)
{
    // Changed after start and before the command, to check that the dialog reads the current
    // preferences.
    ReglagesFichiers.DataTrie = false;
    // Cleared first so that the later check shows the command set it.
    GrapheVariab->configCharge = false;
    clavier([](TNewClavierDlg &d) {
        EXPECT_FALSE(d.TriCB->isChecked()); // the preferences were read: sorting off
        d.GridVariab->item(0, 0)->setText(QStringLiteral("t"));
        d.GridVariab->item(1, 0)->setText(QStringLiteral("phi"));
        d.GridVariab->item(1, 1)->setText(QStringLiteral("rad"));
        d.OKBtn->click();
    });
    ASSERT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(ModeAcquisition, AcqClavier);
    EXPECT_TRUE(TriDonnees);
    EXPECT_FALSE(AngleEnDegre); // the unit typed, though the preferences say degrees
    EXPECT_TRUE(GrapheVariab->configCharge);
    EXPECT_FALSE(GrapheVariab->useDefaut);
    EXPECT_EQ(fenetre->PanelNumPage->text(), u"1/1"); // the refresh of a new document
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->ValeursTab);
    EXPECT_EQ(FValeurs->Feuillets->currentWidget(), FValeurs->VariabSheet);
    // The dialog is kept with its cells for the next time.
    ASSERT_NE(NewClavierDlg, nullptr);
    EXPECT_EQ(NewClavierDlg->GridVariab->item(1, 0)->text(), u"phi");
}

TEST_F(CommandeClavier, CancelBuildsTheSimulationDocument)
{
    // Cancel instead builds a simulation document holding the single quantity t on one page.
    clavier([](TNewClavierDlg &d) { d.CancelBtn->click(); });
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
    ASSERT_EQ(NbreGrandeurs, 1);
    EXPECT_EQ(grandeurs[0]->nom, u"t");
    EXPECT_EQ(NbrePages, 1);
}

TEST_F(SaisieClavier, AsAUserSeesIt)
{
    ligne(dlg.GridVariab, 0, QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("Temps"));
    ligne(dlg.GridVariab, 1, QStringLiteral("x"), QStringLiteral("m"), QStringLiteral("Abscisse"));
    ligne(dlg.GridConst, 0, QStringLiteral("m"), QStringLiteral("kg"), QStringLiteral("Masse du mobile"));
    dlg.show();
    // The viewport is at least as tall as all the rows together, so every row shows without
    // scrolling.
    EXPECT_GE(dlg.GridVariab->viewport()->height(), dlg.GridVariab->verticalHeader()->length());
    EXPECT_FALSE(capture(&dlg, QStringLiteral("clavier")).isNull());
}

} // namespace
