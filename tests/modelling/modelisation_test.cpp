// The drivers of the predefined shapes in the running program: a shape's lines go to the
// model memo and are compiled and fitted; a shape the data refuse removes the models; new
// data estimate every shape again.
#include "modeles_fixture.h"
#include "numerics/constmes.h"

#include <QTimer>
#include <QtTest/QTest>

#include <cmath>

namespace {

using Modelisation = ModelesDemarres;

// A bell of height 3 centred on 2 with width 0.5: Gauss(2) = 3 and Gauss(2.5) = 3·exp(-1/2) ≈
// 1.82.
double Gauss(double x)
{
    return 3 * std::exp(-std::pow((x - 2) / 0.5, 2) / 2);
}

TEST_F(Modelisation, ShapeIsWrittenCompiledAndFitted)
{
    // 81 rows of step 0.05 cover t = 0 to 4, so the whole bell is sampled with its peak on row 40.
    Donnees(81, 0, 0.05, Gauss);
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b")); // replaced
    // With remplace true, NbreModele becomes 1 and the shape's line takes the place of the memo's
    // text; the estimate and fit then run with no message box.
    AjouteForme(mgGauss, true);
    EXPECT_EQ(Memo(), QStringList{"u=A*exp(-((t-t0)/σ)^2/2)"});
    EXPECT_TRUE(service().IsModeleMagnum());
    EXPECT_EQ(NbreModele, 1);
    EXPECT_TRUE(PageCourante()->ParamAjustes);
    // The data are exact, so the fit lands within 2e-3 of the bell's own 3, 2 and 0.5.
    EXPECT_NEAR(Param("A"), 3, 2e-3);
    EXPECT_NEAR(Param("t0"), 2, 2e-3);
    EXPECT_NEAR(Param("σ"), 0.5, 2e-3);
    EXPECT_TRUE(dialogues->vus.empty());
    // A second shape is added after the first, in slot 2 with names of its own.
    AjouteForme(mgAffine, false);
    EXPECT_EQ(Memo(), (QStringList{"u=A*exp(-((t-t0)/σ)^2/2)", "u=a*t+b"}));
    EXPECT_EQ(NbreModele, 2);
    // The added shape goes into slot 2 of ModeleGraphique and carries model number 2.
    EXPECT_EQ(ModeleGraphique[2].numeroModele, 2);
}

TEST_F(Modelisation, RefusedEstimateRemovesTheModels)
{
    // u = -1 - t is negative on every row, and the power law cannot estimate it: one message, no
    // model left.
    Donnees(21, 0, 0.1, [](double x) { return -1 - x; });
    fenetre->MemoModele->setPlainText(QStringLiteral("u=k*t"));
    AjouteForme(mgPuissance, true);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, QStringLiteral("Données non cohérentes avec le modèle"));
    EXPECT_EQ(NbreModele, 0);
    // The refused shape is not written, so the memo keeps the text it had.
    EXPECT_EQ(Memo(), QStringList{"u=k*t"});
    EXPECT_FALSE(service().IsModeleMagnum());
}

TEST_F(Modelisation, NewDataEstimateEveryShapeAgainAndStopAtTheFirstFailure)
{
    // t starts at 0.5, so every abscissa is positive for the power law 2·t^1.5.
    Donnees(41, 0.5, 0.1, [](double x) { return 2 * std::pow(x, 1.5); });
    AjouteForme(mgPuissance, true);
    AjouteForme(mgAffine, false);
    ASSERT_EQ(NbreModele, 2);
    // Other data of the same shape: the fit follows.
    Remplit(0.5, 0.1, [](double x) { return 5 * std::pow(x, 0.5); });
    service().RecalculModeleMagnum();
    EXPECT_EQ(NbreModele, 2);
    // 5·t^0.5 should give the power law's a = 5 and b = 0.5.
    EXPECT_NEAR(Param("a"), 5, 2e-3);
    EXPECT_NEAR(Param("b"), 0.5, 2e-3);
    EXPECT_TRUE(dialogues->vus.empty());
    // Data the power law refuses: the models from the first refused on are dropped.
    Remplit(0.5, 0.1, [](double x) { return -x; });
    service().RecalculModeleMagnum();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, constmes::erDonneesNonCoherentes);
    EXPECT_EQ(NbreModele, 0);
}

// The refresh of a new page asks for the estimate again while the panel is open.
TEST_F(Modelisation, NewPageIsEstimatedAgainThroughTheRefresh)
{
    Donnees(81, 0, 0.05, Gauss);
    AjouteForme(mgGauss, true);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    // A second page with a bell of height 2 centred on 1.5 with width 0.3. The NouvellePage
    // refresh refits it, with looser tolerances for the narrower peak.
    Donnees(81, 0, 0.05, [](double x) { return 2 * std::exp(-std::pow((x - 1.5) / 0.3, 2) / 2); });
    fenetre->WMMesMaj(TtypeMaj::NouvellePage);
    EXPECT_EQ(pageCourante, 2);
    EXPECT_TRUE(PageCourante()->ParamAjustes);
    EXPECT_NEAR(Param("A"), 2, 4e-3);
    EXPECT_NEAR(Param("t0"), 1.5, 3e-3);
    EXPECT_NEAR(Param("σ"), 0.3, 1e-3);
}

// Another page made current: a page not yet fitted is estimated again, only while the
// panel is open.
TEST_F(Modelisation, CurrentPageIsEstimatedAgainWhileThePanelIsOpen)
{
    Donnees(81, 0, 0.05, Gauss);
    Donnees(81, 0, 0.05, [](double x) { return 2 * std::exp(-std::pow((x - 1.5) / 0.3, 2) / 2); });
    // Page 1 is made current before the shape is added, so only page 1 is fitted and page 2 keeps
    // no computed model.
    pageCourante = 1;
    AjouteForme(mgGauss, true);
    ASSERT_TRUE(pages[1]->ParamAjustes);
    ASSERT_FALSE(pages[2]->ModeleCalcule);
    // While the panel is hidden, the PageCourante refresh leaves page 2 uncomputed.
    fenetre->PanelModele->hide();
    pageCourante = 2;
    fenetre->WMMesMaj(TtypeMaj::PageCourante);
    EXPECT_FALSE(pages[2]->ModeleCalcule);
    fenetre->PanelModele->show();
    fenetre->WMMesMaj(TtypeMaj::PageCourante);
    EXPECT_TRUE(pages[2]->ParamAjustes);
    EXPECT_NEAR(Param("t0"), 1.5, 3e-3);
    // One grid row for each of A, t0 and σ.
    EXPECT_EQ(fenetre->ParamGrid->rowCount(), 3);
    EXPECT_EQ(fenetre->MemoResultat->toPlainText().split(u'\n').value(0), constmes::IntervalleConfiance);
}

TEST_F(Modelisation, ModelesCommandReplacesByADoubleClickOnAShape)
{
    Donnees(81, 0, 0.05, Gauss);
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
    service().LanceCompileModele();
    ASSERT_EQ(NbreModele, 1);
    bool vu = false;
    // The zero-delay timer fires once the dialog's exec() loop runs. An ASSERT failing inside it
    // leaves only the lambda.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TChoixModeleDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        vu = true;
        EXPECT_EQ(d->PageControl->currentWidget(), d->PredefinieTab);
        EXPECT_FALSE(d->AjouteBtn->isHidden());
        EXPECT_EQ(d->NouveauBtn->text(), QStringLiteral("&Remplacer modèle"));
        QTest::mouseDClick(d->GaussBtn, Qt::LeftButton);
        // Closing the dialog if the double click did not, so that exec() returns.
        if (d->isVisible())
            d->reject(); // no double click seen: do not hang
    });
    fenetre->ModeleGrBtn->click();
    EXPECT_TRUE(vu);
    EXPECT_EQ(Memo(), QStringList{"u=A*exp(-((t-t0)/σ)^2/2)"});
    EXPECT_EQ(NbreModele, 1);
    EXPECT_TRUE(service().IsModeleMagnum());
    EXPECT_NEAR(Param("σ"), 0.5, 2e-3);
}

TEST_F(Modelisation, FourModelsCanOnlyBeReplacedAndCancelKeepsThem)
{
    Donnees(21, 0, 0.1, [](double x) { return x; });
    // Four models in the memo: the dialog shows no add button, only replace.
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t\nu=b*t\nu=c*t\nu=d*t"));
    service().LanceCompileModele();
    ASSERT_EQ(NbreModele, 4);
    bool vu = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TChoixModeleDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        vu = true;
        EXPECT_TRUE(d->AjouteBtn->isHidden());
        EXPECT_FALSE(d->NouveauBtn->isHidden());
        // Changing tab must not show the add button again.
        d->PageControl->setCurrentWidget(d->OscillationsTab); // a tab change does not bring it back
        EXPECT_TRUE(d->AjouteBtn->isHidden());
        // Cancel returns with all four models untouched.
        d->AbandonBtn->click();
    });
    fenetre->ModeleGrBtn->click();
    EXPECT_TRUE(vu);
    EXPECT_EQ(NbreModele, 4);
}

TEST_F(Modelisation, GraphOpensTheTypedSheetAndAShapeChosenThereIsAdded)
{
    Donnees(81, 0, 0.05, Gauss);
    bool vu = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TChoixModeleDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        vu = true;
        // Opened from the graph, the dialog starts on the typed sheet with AppelMagnum false. The
        // test switches to the predefined sheet, picks Gauss and presses the replace button.
        EXPECT_EQ(d->PageControl->currentWidget(), d->ManuelleTab);
        EXPECT_FALSE(d->AppelMagnum);
        d->PageControl->setCurrentWidget(d->PredefinieTab);
        d->GaussBtn->click();
        d->NouveauBtn->click();
    });
    service().ChoixModeleGraphe();
    EXPECT_TRUE(vu);
    EXPECT_EQ(Memo(), QStringList{"u=A*exp(-((t-t0)/σ)^2/2)"});
    EXPECT_TRUE(PageCourante()->ParamAjustes);
}

TEST_F(Modelisation, TypedModelChosenInTheDialogIsFitted)
{
    Donnees(21, 0, 0.1, [](double x) { return 3 * x; });
    // The first model's axes are set so that FormActivate proposes "u(t)=" as the start of the
    // typed text.
    Modeles[1]->indexX = t;
    Modeles[1]->indexY = u;
    TChoixModeleDlg &d = Dialogue();
    d.AppelMagnum = false;
    d.PageControl->setCurrentWidget(d.ManuelleTab);
    d.FormActivate();
    EXPECT_EQ(d.EditModele->text(), QStringLiteral("u(t)="));
    d.EditModele->setText(QStringLiteral("u(t)=k*t"));
    // The typed text is accepted and marked as mgManuel; ApresChoixModele then writes it to the
    // memo.
    ASSERT_TRUE(d.NouveauBtnClick());
    EXPECT_EQ(int(d.ModeleChoisi), int(mgManuel));
    service().ApresChoixModele();
    EXPECT_EQ(Memo(), QStringList{"u(t)=k*t"});
    EXPECT_FALSE(service().IsModeleMagnum());
    // A typed model is not a predefined one, and the exact data u = 3t give k = 3 to 1e-9.
    EXPECT_NEAR(Param("k"), 3, 1e-9);
}

} // namespace
