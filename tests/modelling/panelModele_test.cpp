// The modelling panel in the running program: the parameter grid's buttons, the model
// memo, the result lines on screen and for LaTeX, the fit ranges' menu, the reset, a new
// document's model text, and a fit typed and launched in the main window of a new
// simulation.
#include "modeles_fixture.h"
#include "app/valeurs.h"
#include "document/formules/evalue.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "views/grapheResidu.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/statcalc.h"
#include "modelling/optModele.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest/QTest>

#include <cmath>
#include <limits>
#include <map>
#include <random>

namespace {


QStringList Lignes(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(u'\n');
}

class PanneauAjuste : public ModelesDemarres
{
protected:
    // A page of 21 rows of u = 2t + 1 fitted with u=a*t+b.
    void Droite()
    {
        Donnees(21, 0, 0.1, [](double x) { return 2 * x + 1; });
        fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
        service().LanceModele(true);
        ASSERT_TRUE(PageCourante()->ParamAjustes);
    }
    QToolButton *Bouton(int ligne, int colonne) const
    {
        return qobject_cast<QToolButton *>(fenetre->ParamGrid->cellWidget(ligne, colonne));
    }
    QString Cellule(int ligne) const { return fenetre->ParamGrid->item(ligne, 3)->text(); }
    double Theorique(int i) const { return PageCourante()->Theorique(1)[std::size_t(i)]; }
    // Typed rows of u = 2t + 1 with a ripple on the shown Graphe tab, fitted with u=a*t+b, the
    // residuals shown.
    void DroiteAvecResidus()
    {
        ModeAcquisition = AcqClavier;
        fenetre->majFichierEnCours = false;
        Donnees(21, 0, 0.1, [](double x) { return 2 * x + 1 + 0.05 * std::sin(37 * x); });
        fenetre->resize(900, 600);
        fenetre->show();
        fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        QCoreApplication::processEvents(); // the data drawn before the fit
        fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
        service().LanceModele(true);
        fenetre->ResidusItem->setChecked(true);
    }
};

TEST_F(PanneauAjuste, StepButtonsScaleTheParameterAndDrawOnlyWithTraceAuto)
{
    Droite();
    QTableWidget *g = fenetre->ParamGrid;
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("a"));
    EXPECT_EQ(g->columnWidth(0), 40);
    EXPECT_EQ(g->columnWidth(1), 28);
    EXPECT_EQ(g->columnWidth(3), 64);
    const QStringList legendes{"▼", "↓", "", "↑", "▲", "±"};
    for (int c : {1, 2, 4, 5, 6})
        EXPECT_EQ(Bouton(0, c)->text(), legendes[c - 1]);
    const double a = Param("a");
    EXPECT_NEAR(a, 2, 1e-9);

    // Without "Tracé auto.": the value and the grid change, the curve does not.
    fenetre->TraceAutoCB->setChecked(false);
    const double avant = Theorique(10);
    Bouton(0, 1)->click();
    EXPECT_DOUBLE_EQ(Param("a"), a / 2);
    EXPECT_EQ(Cellule(0), FormatChiffres(a / 2, 3));
    EXPECT_DOUBLE_EQ(Theorique(10), avant);
    EXPECT_TRUE(g->isEnabled()); // it is made unavailable only while the model is drawn
    Bouton(0, 5)->click();
    EXPECT_DOUBLE_EQ(Param("a"), a);
    Bouton(0, 2)->click();
    Bouton(0, 4)->click();
    EXPECT_NEAR(Param("a"), a, 1e-12 * a);
    Bouton(0, 6)->click();
    EXPECT_DOUBLE_EQ(Param("a"), -Param("a") * -1);
    EXPECT_NEAR(Param("a"), -a, 1e-12 * a);

    // With it: the model is computed again at once.
    fenetre->TraceAutoCB->setChecked(true);
    Bouton(0, 5)->click();
    EXPECT_NEAR(Param("a"), -2 * a, 1e-12 * a);
    EXPECT_NEAR(Theorique(10), -2 * a * 1.0 + Param("b"), 1e-9);
    EXPECT_TRUE(g->isEnabled());
    EXPECT_EQ(Lignes(fenetre->MemoResultat).last(), constmes::ReglageManuel);
}

// Long names and values that need many characters are shown whole in the grid, not cut
// to "-0.000…".
// The variables graph reads the fit's derivative trees and the model's dy/dx at the rows
// through its hook: the engine's own, for the parameters the model has.
TEST_F(PanneauAjuste, TheGraphReadsTheFitsDerivativeTrees)
{
    Droite();
    const auto &g = dynamic_cast<const TgrapheVariab &>(*GrapheVariab);
    const MatriceFonction *derf = g.derf();
    ASSERT_EQ(derf, &service().moteur.derf);
    EXPECT_NE((*derf)[1][1], nullptr); // d/da
    EXPECT_NE((*derf)[1][2], nullptr); // d/db
    EXPECT_EQ((*derf)[1][3], nullptr);
    EXPECT_EQ(g.ValeurDeriveeX(1), &service().moteur.ValeurDeriveeX[1]);
    EXPECT_EQ(g.ValeurDeriveeX(0), nullptr);
    EXPECT_EQ(g.ValeurDeriveeX(NbreIntervalles + 1), nullptr);
}

// The derivative trees the graph reads follow the quantities a compilation of the values
// window frees: after w is compiled again, none reads the freed w, and the next fit's read
// the new one.
TEST_F(PanneauAjuste, TheDerivativeTreesFollowAQuantityCompiledAgain)
{
    const QScopedValueRollback clavier(ModeAcquisition, AcqClavier); // typed data: t stays
    Donnees(21, 0, 0.1, [](double x) { return 4 * x + 1; });
    FValeurs->Memo->setPlainText(QStringLiteral("w=2*t"));
    FValeurs->CompileExpressions();
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*w+b"));
    service().LanceModele(true);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    EXPECT_NEAR(Param("a"), 2, 1e-9);
    const auto &g = dynamic_cast<const TgrapheVariab &>(*GrapheVariab);
    const Pelement &dA = (*g.derf())[1][1]; // ∂u/∂a = w
    ASSERT_NE(dA, nullptr);
    const auto w = [] { return grandeurs[IndexNom(QStringLiteral("w"))]; };
    ASSERT_TRUE(LitGrandeur(dA, w()));

    FValeurs->Memo->setPlainText(QStringLiteral("w=4*t"));
    FValeurs->CompileExpressions();
    EXPECT_TRUE(dA == nullptr || LitGrandeur(dA, w()));
    service().LanceModele(true);
    ASSERT_NE(dA, nullptr);
    EXPECT_NEAR(Param("a"), 1, 1e-9);
    w()->valCourante = 0.75;
    EXPECT_EQ(Evalue(dA), 0.75);
}

TEST_F(PanneauAjuste, LongNamesAndValuesAreNotCut)
{
    Donnees(21, 0, 0.1, [](double x) { return -0.000123 * x + 2.5; });
    fenetre->MemoModele->setPlainText(QStringLiteral("u=k*t+b"));
    service().LanceModele(true);
    ASSERT_TRUE(PageCourante()->ParamAjustes) << (dialogues->vus.empty() ? std::string() : dialogues->vus[0].message.toStdString());
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    service().RemplitParamGrid();
    QApplication::processEvents();
    QTableWidget *g = fenetre->ParamGrid;
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(Cellule(0), FormatChiffres(-0.000123, 3));
    const QFontMetrics mesure(g->font());
    for (int r = 0; r < 2; ++r)
        for (int c : {0, 3}) {
            const QString texte = g->item(r, c)->text();
            EXPECT_GE(g->columnWidth(c), mesure.horizontalAdvance(texte) + 6) << texte.toStdString();
        }
    capture(fenetre->PanelModele, QStringLiteral("grille_parametres_longs"));
}

TEST_F(PanneauAjuste, TypedValueIsTakenAndATextThatIsNoNumberChangesNothing)
{
    Droite();
    auto *editeur = fenetre->ParamGrid->itemDelegate()->createEditor(
        fenetre->ParamGrid, {}, fenetre->ParamGrid->model()->index(0, 3));
    auto *ligne = qobject_cast<QLineEdit *>(editeur);
    ASSERT_NE(ligne, nullptr);
    // The keys of a number go in; any other is refused, and said.
    QTest::keyClicks(ligne, QStringLiteral("1,5e-3"));
    EXPECT_EQ(ligne->text(), u"1,5e-3");
    QTest::keyClicks(ligne, QStringLiteral("x"));
    EXPECT_EQ(ligne->text(), u"1,5e-3");
    EXPECT_EQ(QToolTip::text(), constmes::erToucheRefusee.arg(QChar(u'x')));
    delete editeur;

    fenetre->ParamGrid->item(0, 3)->setText(QStringLiteral("3,5"));
    EXPECT_DOUBLE_EQ(Param("a"), 3.5);
    EXPECT_NEAR(Theorique(10), 3.5 + Param("b"), 1e-9);
    fenetre->ParamGrid->item(1, 3)->setText(QStringLiteral("1e+"));
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].genre, TServiceDialogueScripte::Erreur_);
    EXPECT_NEAR(Param("b"), 1, 1e-9);
    EXPECT_EQ(Cellule(1), FormatChiffres(Param("b"), 3));
}

TEST_F(PanneauAjuste, MemoEditsClearTheResultsAndEmptyLinesAreTrimmed)
{
    Donnees(21, 0, 0.1, [](double x) { return 2 * x + 1; });
    fenetre->MemoModele->clear();
    QTest::keyClicks(fenetre->MemoModele, QStringLiteral("y=at"));
    EXPECT_TRUE(fenetre->MemoResultat->toPlainText().isEmpty());
    QTest::keyClicks(fenetre->MemoModele, QStringLiteral("+b"));
    EXPECT_EQ(Lignes(fenetre->MemoResultat), QStringList{constmes::OptimisationAfaire});
    EXPECT_EQ(constmes::OptimisationAfaire,
              QStringLiteral("Optimisation des paramètres à effectuer, cliquer sur \"ajuster\""));

    fenetre->MemoModele->setPlainText(QStringLiteral("\n\nu=a*t+b\n\n\n"));
    service().LanceCompileModele();
    EXPECT_EQ(fenetre->MemoModele->toPlainText(), QStringLiteral("u=a*t+b\n"));
    EXPECT_EQ(NbreModele, 1);

    // A compilation error selects the faulty text.
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b\nu=c*t+)"));
    service().LanceCompileModele();
    const QTextCursor c = fenetre->MemoModele->textCursor();
    EXPECT_TRUE(c.hasSelection());
    EXPECT_GE(c.selectionStart(), 8);
    EXPECT_FALSE(dialogues->vus.empty());

    // Nothing is computed while the panel is hidden.
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
    fenetre->PanelModele->hide();
    service().LanceModele(true);
    EXPECT_FALSE(PageCourante()->ModeleCalcule);
}

// The parameter grid writes each parameter as its result line does: a power in 10⁻⁷ W as
// mW (never 2,28·10⁴ without unit), a rate against hours in °C/h with its own digits; a
// number typed in the cell is read in the unit it shows.
TEST_F(PanneauAjuste, TheGridWritesEachParameterAsItsResultLine)
{
    grandeurs[u]->setNomUnite(QStringLiteral("10^-7 W"));
    Donnees(21, 0.1, 0.1, [](double x) { return 22800 * x * (1 + 0.01 * std::sin(7 * x)); });
    fenetre->MemoModele->setPlainText(QStringLiteral("u=k*t"));
    service().LanceModele(true);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    const QString ligne = PageCourante()->ParamEtPrec(1, true);
    EXPECT_TRUE(ligne.endsWith(QStringLiteral(") mW"))) << ligne.toStdString();
    EXPECT_TRUE(Cellule(0).endsWith(QStringLiteral(" mW"))) << Cellule(0).toStdString();
    EXPECT_EQ(Cellule(0), FormatChiffres(Param("k") / 1e4, 3) + QStringLiteral(" mW"));
    // Typed in mW: 3 is 3·10⁴ in 10⁻⁷ W.
    fenetre->ParamGrid->item(0, 3)->setText(QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(Param("k"), 3e4);
    EXPECT_EQ(Cellule(0), FormatChiffres(3, 3) + QStringLiteral(" mW"));
    // The editor holds the number alone.
    auto *editeur = qobject_cast<QLineEdit *>(fenetre->ParamGrid->itemDelegate()->createEditor(
        fenetre->ParamGrid, {}, fenetre->ParamGrid->model()->index(0, 3)));
    ASSERT_NE(editeur, nullptr);
    fenetre->ParamGrid->itemDelegate()->setEditorData(editeur, fenetre->ParamGrid->model()->index(0, 3));
    EXPECT_EQ(editeur->text(), FormatChiffres(3, 3));
    delete editeur;

    grandeurs[t]->setNomUnite(QStringLiteral("h"));
    grandeurs[u]->setNomUnite(QStringLiteral("°C"));
    Donnees(21, 0, 0.1, [](double x) { return 20 - 0.00168 * x; });
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
    service().LanceModele(true);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    EXPECT_EQ(Cellule(0), FormatChiffres(-0.00168, 3) + QStringLiteral(" °C/h"));
    EXPECT_EQ(Cellule(1), FormatChiffres(20, 3) + QStringLiteral(" °C"));
    EXPECT_TRUE(PageCourante()->ParamEtPrec(1, true).endsWith(QStringLiteral(" °C/h")));
    QDir().mkpath(QStringLiteral(MESURIEL_CAPTURES));
    fenetre->ParamGrid->resize(260, 80);
    EXPECT_TRUE(fenetre->ParamGrid->grab().save(QStringLiteral(MESURIEL_CAPTURES "/grille_parametres.png")));
}

TEST_F(PanneauAjuste, ResultLinesOfAFitOfTwoCrossingModels)
{
    Donnees(21, 0, 0.1, [](double x) { return std::abs(x - 1) + 0.5; });
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b\nu=c*t+d"));
    service().LanceCompileModele();
    ASSERT_EQ(NbreModele, 2);
    Tpage &p = *PageCourante();
    p.Debut[1] = 0;
    p.Fin[1] = 10;
    p.Debut[2] = 10;
    p.Fin[2] = 20;
    service().LanceModele(true);
    const QStringList l = Lignes(fenetre->MemoResultat);
    ASSERT_GE(l.size(), 12);
    EXPECT_EQ(l[0], QStringLiteral("Intervalle de confiance à 95%"));
    EXPECT_EQ(l[1], QStringLiteral("Ecart expérience-modèle"));
    EXPECT_TRUE(l[2].endsWith(QStringLiteral(" sur u"))) << l[2].toStdString();
    EXPECT_TRUE(l[3].startsWith(QStringLiteral("Incert. (95%) sur u="))) << l[3].toStdString();
    const int i = int(l.indexOf(QRegularExpression(QStringLiteral("Intersection 1-2 : .*"))));
    ASSERT_GT(i, 0) << l.join(u'|').toStdString() << " X " << p.X_inter[2];
    EXPECT_EQ(l[i], QStringLiteral("Intersection 1-2 : ") + grandeurs[t]->formatNomEtUnite(p.X_inter[2], false) +
                        QStringLiteral("  ") + grandeurs[u]->formatNomEtUnite(p.Y_inter[2], false));
    EXPECT_NEAR(p.X_inter[2], 1, 1e-4);
    EXPECT_NEAR(p.Y_inter[2], 0.5, 1e-4);
    EXPECT_TRUE(l[i + 1].isEmpty());
    EXPECT_EQ(l[i + 2], p.ParamEtPrec(1, true));
    EXPECT_EQ(p.TexteResultatModele, l);

    // The LaTeX lines: colours with two models, and a too perfect fit is flagged in red.
    ASSERT_TRUE(MajResultatLatex(pageCourante));
    // Ready for the document: the per cent sign escaped. The heading comes first, as on
    // screen, before the "Incert. (95%)" lines and the parameters it introduces.
    ASSERT_GE(p.TexteResultatModele.size(), 2);
    EXPECT_EQ(p.TexteResultatModele[0], QStringLiteral("Intervalle de confiance à 95\\%"));
    EXPECT_EQ(p.TexteResultatModele.filter(QStringLiteral("Intervalle de confiance")).size(), 1);
    EXPECT_TRUE(p.TexteResultatModele[1].startsWith(QStringLiteral("{\\color{"))) << p.TexteResultatModele[1].toStdString();
    EXPECT_EQ(p.TexteResultatModele.filter(QStringLiteral("Incert. (95\\%)")).size(), 2);
    const QString trop = p.TexteResultatModele.filter(constmes::MarcheTropBien).value(0);
    EXPECT_TRUE(trop.startsWith(QStringLiteral("{\\color{red} "))) << trop.toStdString();

    // With uncertainties and the χ², the χ² line replaces the uncertainty of u.
    for (int r = 0; r < p.nmes(); ++r)
        (*p.IncertVar[u])[r] = 0.01;
    ReglagesAjustement.TraceEllipse = true;
    service().LanceModele(true);
    EXPECT_TRUE(Lignes(fenetre->MemoResultat)[3].startsWith(QStringLiteral("Chi2/(N-p)="))) << Lignes(fenetre->MemoResultat)[3].toStdString();
}

TEST_F(PanneauAjuste, OneModelLatexLinesHaveNoColourAndManualSettingsSaySo)
{
    Droite();
    service().LanceModele(false);
    EXPECT_EQ(Lignes(fenetre->MemoResultat).last(), constmes::ReglageManuel);
    EXPECT_EQ(constmes::ReglageManuel, QStringLiteral("Résultat d'un réglage manuel des paramètres. Pour optimiser, "
                                                      "cliquer sur \"ajuster\""));
    service().MajResultatLatex(pageCourante);
    for (const QString &l : PageCourante()->TexteResultatModele)
        EXPECT_FALSE(l.contains(QStringLiteral("\\color"))) << l.toStdString();
    // No parameter fitted: the heading still comes before the "Incert. (95%)" line.
    const QStringList &latex = PageCourante()->TexteResultatModele;
    ASSERT_GE(latex.size(), 2);
    EXPECT_EQ(latex[0], QStringLiteral("Intervalle de confiance à 95\\%"));
    EXPECT_TRUE(latex.last().startsWith(QStringLiteral("Incert. (95\\%) sur"))) << latex.last().toStdString();
}

// In English the results name the fit button as it reads, "Fit", in a message written before
// the switch as in one written after; back in French, "ajuster" again.
TEST_F(PanneauAjuste, TheResultsNameTheFitButtonAsItReads)
{
    Droite();
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b "));
    ASSERT_EQ(fenetre->MemoResultat->toPlainText(), constmes::OptimisationAfaire);
    fenetre->EnglishAction->trigger();
    EXPECT_EQ(fenetre->AjusteBtn->text(), QStringLiteral("Fit"));
    EXPECT_EQ(fenetre->MemoResultat->toPlainText(),
              QStringLiteral("Optimisation des paramètres à effectuer, cliquer sur \"Fit\""));
    fenetre->resize(900, 600);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    capture(fenetre.get(), QStringLiteral("modelisation_anglais"));
    service().LanceModele(false);
    EXPECT_EQ(Lignes(fenetre->MemoResultat).last(),
              QStringLiteral("Résultat d'un réglage manuel des paramètres. Pour optimiser, cliquer sur \"Fit\""));
    fenetre->FrenchAction->trigger();
    EXPECT_EQ(fenetre->AjusteBtn->text(), QStringLiteral("Ajuster"));
    EXPECT_EQ(Lignes(fenetre->MemoResultat).last(), constmes::ReglageManuel);
}

TEST_F(PanneauAjuste, ResidualsPaintMakesTheParametersEditableAgain)
{
    DroiteAvecResidus();
    ASSERT_FALSE(fenetre->PaintBoxResidu->isHidden());
    ASSERT_NE(GrapheResiduVues(), nullptr);
    EXPECT_EQ(GrapheResiduVues()->courbes.size(), 1u); // the fit's residuals at once
    EXPECT_NEAR(Param("a"), 2, 0.1);
    QCoreApplication::processEvents();
    fenetre->PanelAjuste->setEnabled(false);
    fenetre->PaintBoxResidu->repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fenetre->PanelAjuste->isEnabled());
    EXPECT_TRUE(fenetre->AjusteBtn->isEnabled());
    capture(fenetre->GraphePanel, QStringLiteral("panneauModeleResidus"));
    fenetre->ResidusItem->setChecked(false);
}

// "Zoom ar." and a "Loupe" drag on the shown main graph: the residuals under it are painted
// again at once on its new abscissa range, without a resize of the window.
TEST_F(PanneauAjuste, ResidualsFollowTheMainGraphsZoomAtOnce)
{
    DroiteAvecResidus();
    QCoreApplication::processEvents();
    ASSERT_NE(GrapheResiduVues(), nullptr);
    const TgrapheMes &residus = *GrapheResiduVues();
    const Tmonde &x = GrapheVariab->monde[0];
    ASSERT_EQ(residus.courbes.size(), 1u);
    ASSERT_DOUBLE_EQ(residus.monde[0].mini, x.mini);
    ASSERT_DOUBLE_EQ(residus.monde[0].maxi, x.maxi);

    TPaintBox *boite = fenetre->PaintBox1;
    const auto souris = [boite](QEvent::Type genre, QPoint p, Qt::MouseButtons boutons) {
        const Qt::MouseButton bouton = genre == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(genre, p, boite->mapToGlobal(p), bouton, boutons, Qt::NoModifier);
        QApplication::sendEvent(boite, &e);
    };
    struct Tzoom { const char *nom; std::function<void()> fait; };
    const Tzoom zooms[] = {
        {"Zoom ar.", [this] { QTest::mouseClick(fenetre->ZoomArrBtn, Qt::LeftButton); }},
        {"Loupe", [&] {
             QTest::mouseClick(fenetre->ZoomBtn, Qt::LeftButton);
             const int l = boite->width(), h = boite->height();
             souris(QEvent::MouseButtonPress, QPoint(l * 2 / 5, h / 4), Qt::LeftButton);
             souris(QEvent::MouseMove, QPoint(l / 2, h / 2), Qt::LeftButton);
             souris(QEvent::MouseMove, QPoint(l * 3 / 5, h * 3 / 4), Qt::LeftButton);
             souris(QEvent::MouseButtonRelease, QPoint(l * 3 / 5, h * 3 / 4), Qt::NoButton);
         }},
    };
    for (const Tzoom &z : zooms) {
        const double mini = x.mini, maxi = x.maxi;
        // Whatever the last action left to paint is painted first: only the zoom is left.
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
        z.fait();
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
        ASSERT_FALSE(x.mini == mini && x.maxi == maxi) << z.nom; // the main graph zoomed
        EXPECT_DOUBLE_EQ(residus.monde[0].mini, x.mini) << z.nom;
        EXPECT_DOUBLE_EQ(residus.monde[0].maxi, x.maxi) << z.nom;
        EXPECT_EQ(residus.courbes.size(), 1u) << z.nom;
    }
    capture(fenetre->GraphePanel, QStringLiteral("residusApresLoupe"));
    fenetre->ResidusItem->setChecked(false);
}

// The deviation line of the results names the quantity the model fits, a differential
// model's too ("sur u", not "sur u'"), and writes its one significant digit as a plain
// percentage ("40 %", not "4E1 %").
TEST_F(PanneauAjuste, DeviationLineNamesTheQuantityInAPlainPercentage)
{
    struct Tcas
    {
        const char *modele;
        std::function<double(double)> u;
        const char *ecart;
    };
    // 1 ± 0.5 row after row: a line through it leaves √(0.25/1.25) ≈ 45 % of Σu².
    const auto alterne = [](double t) { return std::lround(t * 10) % 2 == 0 ? 1.5 : 0.5; };
    const Tcas cas[] = {
        {"u=a*t+b", alterne, " 40 % sur u"},
        {"u'=(E-u)/tau", [](double t) { return 5 * (1 - std::exp(-t / 0.5)); }, " <0,1% sur u"},
    };
    for (const Tcas &c : cas) {
        Donnees(21, 0, 0.1, c.u);
        fenetre->MemoModele->setPlainText(QString::fromUtf8(c.modele));
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        const QStringList l = Lignes(fenetre->MemoResultat);
        ASSERT_GE(l.size(), 3) << c.modele;
        EXPECT_EQ(l[1], constmes::EcartExperienceModele) << c.modele;
        EXPECT_EQ(l[2].toStdString(), c.ecart) << c.modele;
    }
}

// Above the residuals' 1,024 points the residuals panel says so instead of "Pas de données";
// at 1,024 it draws them.
TEST_F(PanneauAjuste, TooManyPointsForTheResidualsIsSaid)
{
    struct Tcas
    {
        int lignes;
        bool courbe;
    };
    for (const Tcas c : {Tcas{1024, true}, Tcas{1025, false}}) {
        ModeAcquisition = AcqClavier;
        fenetre->majFichierEnCours = false;
        Donnees(c.lignes, 0, 0.01, [](double x) { return 2 * x + 1 + 0.05 * std::sin(37 * x); });
        fenetre->resize(900, 600);
        fenetre->show();
        fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        ASSERT_TRUE(PageCourante()->ParamAjustes) << c.lignes;
        fenetre->ResidusItem->setChecked(true);
        QCoreApplication::processEvents();
        ASSERT_NE(GrapheResiduVues(), nullptr);
        TgrapheResidu &residus = *GrapheResiduVues();
        TcanvasEnregistreur toile;
        residus.modif.inclut(gmXY);
        residus.PaintBoxPaint(toile, QSizeF(fenetre->PaintBoxResidu->size()), GrapheVariab->monde[0].mini,
                              GrapheVariab->monde[0].maxi);
        QStringList textes;
        for (const Tprimitive &p : toile.primitives)
            if (p.genre == Tprimitive::Texte)
                textes << p.texte;
        EXPECT_EQ(residus.courbes.size(), c.courbe ? 1u : 0u) << c.lignes;
        EXPECT_FALSE(textes.contains(constmes::PasDeDonnees)) << c.lignes;
        EXPECT_EQ(textes.contains(QStringLiteral("Trop de points pour les résidus (1024 au plus)")), !c.courbe)
            << c.lignes << ": " << textes.join(u'|').toStdString();
        fenetre->PaintBoxResidu->repaint();
        capture(fenetre->GraphePanel, QStringLiteral("residus_%1_lignes").arg(c.lignes));
        fenetre->ResidusItem->setChecked(false);
    }
}

TEST_F(PanneauAjuste, BornesMenuOfTwoModels)
{
    Donnees(21, 0, 0.1, [](double x) { return x; });
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b\nu=c*t*t+d*t+e"));
    service().LanceCompileModele();
    service().BornesMenuPopup();
    TserviceModeles &s = service();
    EXPECT_TRUE(s.Inter[1]->isVisible());
    EXPECT_EQ(s.Inter[1]->text(), QStringLiteral("Bornes de u=a*t+b"));
    EXPECT_EQ(s.Inter[2]->text(), QStringLiteral("Bornes de u=c*t*t+d*t+"));
    EXPECT_TRUE(s.Inter[3]->isVisible());
    EXPECT_EQ(s.Inter[3]->text(), QStringLiteral("Bornes et nouveau modèle"));
    EXPECT_FALSE(s.Inter[4]->isVisible());
    EXPECT_TRUE(s.RazBornes->isVisible());
    EXPECT_TRUE(s.IntersectionItem->isVisible());
    // A range chosen: the graph's rectangle tool for that model.
    s.Inter[2]->trigger();
    auto *g = dynamic_cast<TgrapheVariab *>(GrapheVariab);
    EXPECT_EQ(g->BorneActive, 2);
    EXPECT_EQ(g->curseur, curBornes);
}

// The panel's menus open under their buttons; a right click on either memo opens the
// modelling menu at the mouse (a text edit reports the click in its viewport).
TEST_F(PanneauAjuste, TheMenusOpenUnderTheirButtonsAndAtTheMouse)
{
    Droite();
    fenetre->show();
    fenetre->move(60, 40);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    QCoreApplication::processEvents();
    ASSERT_TRUE(fenetre->BornesBtn->isVisible());
    service().BornesBtnClick();
    QMenu *bornes = service().BornesMenu;
    ASSERT_TRUE(bornes->isVisible());
    EXPECT_EQ(bornes->pos(), fenetre->BornesBtn->mapToGlobal(QPoint(0, fenetre->BornesBtn->height())));
    bornes->close();
    QMenu *menu = fenetre->PopupMenuModele;
    QTest::mouseClick(fenetre->OptionsModeleBtn, Qt::LeftButton);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), fenetre->OptionsModeleBtn->mapToGlobal(QPoint(0, fenetre->OptionsModeleBtn->height())));
    menu->close();
    for (QPlainTextEdit *memo : {fenetre->MemoModele, fenetre->MemoResultat}) {
        ASSERT_TRUE(memo->isVisible()) << memo->objectName().toStdString();
        QContextMenuEvent clic(QContextMenuEvent::Mouse, QPoint(12, 8), memo->viewport()->mapToGlobal(QPoint(12, 8)));
        QCoreApplication::sendEvent(memo->viewport(), &clic);
        ASSERT_TRUE(menu->isVisible()) << memo->objectName().toStdString();
        EXPECT_EQ(menu->pos(), memo->viewport()->mapToGlobal(QPoint(12, 8))) << memo->objectName().toStdString();
        menu->close();
    }
}

TEST_F(PanneauAjuste, ResetAsksTwiceAndNewDataLoadTheModelText)
{
    Droite();
    AjoutePage();
    PageCourante()->SetNmes(3);
    dialogues->reponses = {TreponseDialogue::Oui, TreponseDialogue::Oui};
    service().RaZModele->trigger();
    ASSERT_EQ(dialogues->vus.size(), 2u);
    EXPECT_EQ(dialogues->vus[0].message, QStringLiteral("Remise à 1 des paramètres"));
    EXPECT_EQ(dialogues->vus[1].message, QStringLiteral("Suppression de la modélisation"));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_FALSE(pages[i]->ModeleCalcule);
        EXPECT_TRUE(pages[i]->TexteResultatModele.isEmpty());
    }
    EXPECT_TRUE(fenetre->MemoModele->toPlainText().isEmpty());
    EXPECT_TRUE(GrapheVariab->etatModele.contient(PasDeModele));

    // Code 3 while a file is loaded: the document's model text, the document unchanged.
    TexteModele = QStringList{QStringLiteral("u=k*t")};
    fenetre->majFichierEnCours = true;
    ModifFichier = true;
    fenetre->WMMesMaj(TtypeMaj::NouvellesDonnees);
    EXPECT_EQ(Memo(), QStringList{"u=k*t"});
    EXPECT_FALSE(ModifFichier);
    EXPECT_FALSE(fenetre->majFichierEnCours);
    EXPECT_FALSE(fenetre->PanelModele->isHidden()); // a model line: the panel opens
    TexteModele.clear();
    fenetre->majFichierEnCours = true;
    fenetre->WMMesMaj(TtypeMaj::NouvellesDonnees);
    EXPECT_EQ(Memo(), (QStringList{"'Tapez votre fonction sous la forme", "'y(t)=a*t+b"}));
    EXPECT_FALSE(ModifFichier);
    EXPECT_TRUE(fenetre->PanelModele->isHidden());
}

// Code 3 computes the values window's expressions on the pages read, and only when there
// are pages.
TEST_F(PanneauAjuste, NewDataComputeTheExpressionsOfTheValuesWindow)
{
    FValeurs->Memo->setPlainText(QStringLiteral("w=3*u"));
    for (const bool avecPages : {false, true}) {
        if (avecPages)
            Donnees(4, 0, 1, [](double x) { return 2 * x; });
        fenetre->majFichierEnCours = true;
        ModifFichier = true;
        fenetre->WMMesMaj(TtypeMaj::NouvellesDonnees);
        EXPECT_FALSE(ModifFichier);
        const CodeGrandeur w = IndexNom(QStringLiteral("w"));
        ASSERT_EQ(EstUtilisateur(w), avecPages);
        if (!avecPages)
            continue;
        EXPECT_FALSE(FValeurs->Memo->isHidden());
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ((*PageCourante()->ValeurVar[w])[i], 6.0 * i) << i;
    }
}

// What a user does: File > Nouveau > Simulation, a model typed in the panel, "Ajuster".
class Simulation : public ModelisationInstallee
{
protected:
    double Param(const QString &nom) const
    {
        for (int i = 1; i <= NbreParam; ++i)
            if (Parametres[i]->nom == nom)
                return PageCourante()->ValeurParam[i];
        return std::numeric_limits<double>::quiet_NaN();
    }
};

TEST_F(Simulation, NewSimulationModelTypedAndFitted)
{
    demarre();
    fenetre->FileNewSimulationItem->trigger();
    ASSERT_EQ(NbrePages, 1);
    // u = 3t - 2 computed by the values window from the control variable t.
    FValeurs->Memo->setPlainText(QStringLiteral("u=3*t-2"));
    FValeurs->MajBtnClick();
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    GrapheVariab->coordonnee[1].nomX = QStringLiteral("t");
    GrapheVariab->coordonnee[1].nomY = QStringLiteral("u");
    peint();
    fenetre->ModeleBtn->click();
    ASSERT_TRUE(fenetre->PanelModele->isVisible());
    fenetre->MemoModele->clear();
    QTest::keyClicks(fenetre->MemoModele, QStringLiteral("u=a*t+b"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    EXPECT_NEAR(Param("a"), 3, 1e-9);
    EXPECT_NEAR(Param("b"), -2, 1e-9);
    EXPECT_TRUE(dialogues->vus.empty());
    const QStringList l = Lignes(fenetre->MemoResultat);
    EXPECT_EQ(l[0], constmes::IntervalleConfiance);
    EXPECT_TRUE(l.contains(PageCourante()->ParamEtPrec(1, true)));
    EXPECT_EQ(fenetre->ParamGrid->item(0, 3)->text(), FormatChiffres(3, 3));
    fenetre->resize(900, 600);
    capture(fenetre->GraphePanel, QStringLiteral("panneauModele"));
}

} // namespace

namespace {

// A document drawn on a logarithmic time axis, then a new simulation: its t starts at 0,
// and its axes start linear as a new graph's, with no "Axe log. ou dB impossible".
TEST_F(Simulation, NewSimulationAfterALogAxisIsLinear)
{
    demarre();
    fenetre->FileNewSimulationItem->trigger();
    ASSERT_EQ(NbrePages, 1);
    FValeurs->Memo->setPlainText(QStringLiteral("u=3*t+1"));
    FValeurs->MajBtnClick();
    for (int m : {0, 1})
        GrapheVariab->monde[m].Graduation = gLog; // as the document closed left them
    GrapheVariab->monde[0].zeroInclus = false;
    ModifFichier = false; // nothing to save: no question
    fenetre->FileNewSimulationItem->trigger();
    ASSERT_EQ(NbrePages, 1);
    FValeurs->Memo->setPlainText(QStringLiteral("u=3*t+1"));
    FValeurs->MajBtnClick();
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    GrapheVariab->coordonnee[1].nomX = QStringLiteral("t");
    GrapheVariab->coordonnee[1].nomY = QStringLiteral("u");
    MessagesDifferes.clear();
    peint();
    for (int m : {0, 1})
        EXPECT_EQ(GrapheVariab->monde[m].Graduation, gLin) << m;
    EXPECT_FALSE(MessagesDifferes.contains(constmes::MessageAxeLog));
    MessagesDifferes.clear();
}

} // namespace

namespace {

// A fit of u=a*t+b on the Graphe tab, then a model that fails, typed and fitted as the user
// does: the line of the first fit is no longer drawn. An error leaves no model curve (not
// the data joined in the model's colour); an undetermined parameter leaves the new model's
// curve at the parameters the grid shows.
TEST_F(PanneauAjuste, AFailedModelLeavesNoCurveOfThePreviousOne)
{
    ModeAcquisition = AcqClavier;
    fenetre->majFichierEnCours = false;
    fenetre->resize(900, 600);
    fenetre->show();
    fenetre->TimerDemarrage->stop(); // this document, not the start-up's new simulation
    struct Techec { const char *modele; QString message; bool courbe; };
    const Techec echecs[] = {
        {"u=a*b*t+c", constmes::erParametreIndetermine.left(10), true},
        {"u=a*t^3+b*t^2+c*t+d", constmes::erNombreValeursModele, false},
        {"u=a*ln(t-5)+b", constmes::erDomaineDefinition, false},
    };
    for (const Techec &e : echecs) {
        // Three rows of u = 2t + 3.
        Donnees(3, 0, 0.1, [](double x) { return 2 * x + 3; });
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
        ASSERT_TRUE(PageCourante()->ParamAjustes) << e.modele;
        ASSERT_EQ(CourbesModeleAffichees().size(), 1u) << e.modele;
        const TCourbe &avant = *CourbesModeleAffichees()[0];
        ASSERT_GT(FinCourbe(avant), avant.DebutC) << e.modele; // the fitted line is drawn

        dialogues->vus.clear();
        fenetre->MemoModele->setPlainText(QString::fromUtf8(e.modele));
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
        ASSERT_FALSE(dialogues->vus.empty()) << e.modele;
        EXPECT_TRUE(dialogues->vus[0].message.startsWith(e.message)) << dialogues->vus[0].message.toStdString();
        EXPECT_FALSE(PageCourante()->ParamAjustes) << e.modele;
        for (const TCourbe *c : CourbesModeleAffichees()) {
            const int fin = FinCourbe(*c);
            if (!e.courbe) {
                EXPECT_LT(fin, c->DebutC) << e.modele; // nothing drawn
                continue;
            }
            ASSERT_GT(fin, c->DebutC) << e.modele;
            const double a = Param("a"), b = Param("b"), cc = Param("c");
            for (int k = c->DebutC; k <= fin; ++k) {
                const double x = (*c->valX)[std::size_t(k)], y = (*c->valY)[std::size_t(k)];
                EXPECT_NEAR(y, a * b * x + cc, 1e-9) << e.modele << " " << x;
            }
        }
        if (e.courbe) {
            EXPECT_EQ(CourbesModeleAffichees().size(), 1u);
        } else {
            capture(fenetre->GraphePanel, QStringLiteral("modeleEchoue"));
        }
    }
    dialogues->vus.clear();
}

} // namespace

namespace {

// The colour of each curve of the current page, by the name of its ordinate, on the shown
// graph; false when pages are drawn together.
std::map<QString, TAlphaColor> CouleursDesCourbes(bool &superposees)
{
    QCoreApplication::processEvents();
    superposees = GrapheVariab->superposePage;
    std::map<QString, TAlphaColor> r;
    for (const auto &c : GrapheVariab->courbes)
        if (c->Page == pageCourante && c->varY != nullptr && c->IndexModele == 0)
            r[c->varY->nom] = c->Couleur;
    return r;
}

// A document of several pages drawn together and modelled, then another one opened: its
// curves are drawn as on a fresh start, each in its own colour, not one colour per page
// (position and velocity of page 1 both blue).
TEST_F(Simulation, TheNextDocumentDrawsEachCurveInItsOwnColour)
{
    demarre();
    fenetre->resize(900, 600);
    const QString nom = QStringLiteral(MESURIEL_FIXTURES "/csv/logger_2runs.csv");
    ModifFichier = false;
    fenetre->OuvreFichierExterieur(nom);
    ASSERT_GE(NbrePages, 2);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    bool superposees = true;
    const std::map<QString, TAlphaColor> depart = CouleursDesCourbes(superposees);
    ASSERT_FALSE(superposees);
    ASSERT_EQ(depart.size(), 2u);
    ASSERT_NE(depart.begin()->second, std::next(depart.begin())->second);

    // "Toutes les pages" in the pages dialog, then a fit.
    for (int p = 1; p <= NbrePages; ++p)
        pages[p]->Active = true;
    GrapheVariab->superposePage = true;
    fenetre->WMMesMaj(TtypeMaj::SelectionPages);
    fenetre->ModeleBtn->click();
    const QString y = GrapheVariab->coordonnee[1].nomY, x = GrapheVariab->coordonnee[1].nomX;
    fenetre->MemoModele->setPlainText(y + QStringLiteral("=a*") + x + QStringLiteral("+b"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    CouleursDesCourbes(superposees);
    ASSERT_TRUE(superposees);

    ModifFichier = false;
    fenetre->OuvreFichierExterieur(nom);
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    EXPECT_EQ(CouleursDesCourbes(superposees), depart);
    EXPECT_FALSE(superposees);
    capture(fenetre->GraphePanel, QStringLiteral("documentSuivant"));
}

// A document read with its model offers "Bornes" at once, before any fit, however it was
// opened: from the menu, from the recent list, or handed over as on the command line.
TEST_F(Simulation, BornesIsOfferedHoweverTheDocumentWithAModelIsOpened)
{
    demarre();
    QTemporaryDir dossier;
    const QString document = dossier.filePath(QStringLiteral("ChargeRC.mw3"));
    ASSERT_TRUE(QFile::copy(RepExemples + QStringLiteral("ChargeRC.mw3"), document));
    const std::pair<const char *, std::function<void()>> chemins[] = {
        {"Ouvrir", [&] {
             dialogues->noms = {document};
             fenetre->FileOpenItem->trigger();
         }},
        {"fichiers récents", [&] { fenetre->MenuItem0->trigger(); }},
        {"ligne de commande", [&] { fenetre->OuvreFichiersExterieurs({document}); }},
    };
    for (const auto &[chemin, ouvre] : chemins) {
        ModifFichier = false;
        ouvre();
        ASSERT_EQ(NomFichierDonnees, document) << chemin;
        EXPECT_FALSE(fenetre->PanelModele->isHidden()) << chemin;
        EXPECT_FALSE(PageCourante()->ModeleCalcule) << chemin;
        EXPECT_TRUE(fenetre->BornesBtn->isEnabled()) << chemin;
    }
}

} // namespace

namespace {

// A fitted page saved as an XML document ("Enregistrer" under the file's name) and opened
// again comes back fitted: the model computed, its parameters, its curve and its result lines.
TEST_F(Simulation, AFittedPageComesBackFittedFromAnXmlDocument)
{
    demarre();
    fenetre->resize(900, 600);
    QTemporaryDir dossier;
    const QString csv = dossier.filePath(QStringLiteral("mesures.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray texte = "t,x\n";
        for (int i = 0; i <= 10; ++i)
            texte += QByteArray::number(0.1 * i) + "," + QByteArray::number(2 * 0.1 * i + 1 + (i % 2 ? 0.01 : -0.01)) + "\n";
        f.write(texte);
    }
    for (const char *extension : {".mxml"}) {
        ModifFichier = false;
        fenetre->OuvreFichierExterieur(csv);
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        QCoreApplication::processEvents();
        fenetre->ModeleBtn->click();
        fenetre->MemoModele->setPlainText(QStringLiteral("x=a*t+b"));
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        ASSERT_TRUE(PageCourante()->ModeleCalcule);
        const double a = Param("a"), b = Param("b");
        ASSERT_NEAR(a, 2, 0.05);
        const QStringList resultats = fenetre->MemoResultat->toPlainText().split(u'\n');

        const QString nom = dossier.filePath(QStringLiteral("ajuste") + QString::fromLatin1(extension));
        NomFichierDonnees = nom;
        ASSERT_TRUE(fenetre->FileSaveItemClick()) << extension;
        ModifFichier = false;
        fenetre->OuvreFichierExterieur(nom);
        fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
        ASSERT_EQ(NbrePages, 1) << extension;
        EXPECT_FALSE(fenetre->PanelModele->isHidden()) << extension;
        EXPECT_TRUE(PageCourante()->ModeleCalcule) << extension;
        EXPECT_NEAR(Param("a"), a, 1e-9) << extension;
        EXPECT_NEAR(Param("b"), b, 1e-9) << extension;
        EXPECT_EQ(fenetre->MemoResultat->toPlainText().split(u'\n'), resultats) << extension;
        const std::vector<const TCourbe *> modele = CourbesModeleAffichees();
        ASSERT_EQ(modele.size(), 1u) << extension;
        EXPECT_GT(FinCourbe(*modele[0]), modele[0]->DebutC) << extension;
        capture(fenetre->GraphePanel, QStringLiteral("ajusteRelu") + QString::fromLatin1(extension).mid(1));
    }
}

} // namespace

namespace {

// A charge measured with an uncertainty on both t and u: t = 0…6 s by 0.1 s, u = 5·(1 − e^(−t))
// plus a seeded noise of ±3 mV, u(t) = u(u) = 0.01, "Incertitudes" ticked, u'=(E-u)/tau.
class ChargeIncertaine : public PanneauAjuste
{
protected:
    // The start typed in the grid, or NaN for the one the program gives.
    void Charge(double incertitudeU0, double depart)
    {
        std::mt19937 alea(81u);
        Donnees(61, 0, 0.1, [&](double x) {
            const double bruit = (double(alea()) / 4294967296.0 - 0.5) * 0.006;
            return 5 * (1 - std::exp(-x)) + bruit;
        });
        Tpage &p = *PageCourante();
        for (int r = 0; r < p.nmes(); ++r)
            (*p.IncertVar[t])[r] = (*p.IncertVar[u])[r] = 0.01;
        (*p.IncertVar[u])[0] = incertitudeU0;
        QAction *incertitudes = dynamic_cast<TgrapheVariab &>(*GrapheVariab).onglet->IncertItem;
        if (!incertitudes->isChecked())
            incertitudes->trigger();
        ASSERT_TRUE(ReglagesAjustement.TraceEllipse);
        fenetre->MemoModele->setPlainText(QStringLiteral("u'=(E-u)/tau"));
        service().LanceCompileModele();
        ASSERT_EQ(NbreParam, 2);
        if (!std::isnan(depart))
            p.ValeurParam[1] = p.ValeurParam[2] = depart;
        dialogues->vus.clear();
    }
    QStringList Messages() const
    {
        QStringList l;
        for (const auto &v : dialogues->vus)
            l << v.message;
        return l;
    }
};

// From the default start, the χ² with the x term converges as the fit without it does: to
// the E and τ the data were made with.
TEST_F(ChargeIncertaine, DifferentialChi2FitWithAnAbscissaUncertaintyConvergesFromTheDefaultStart)
{
    // The start the program gives, then E = 1, τ = 1 typed.
    for (const double depart : {std::numeric_limits<double>::quiet_NaN(), 1.0}) {
        SCOPED_TRACE(depart);
        Charge(0.01, depart);
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'|').toStdString();
        const Tpage &p = *PageCourante();
        ASSERT_TRUE(p.ParamAjustes && p.chi2Actif);
        // The least χ² of these data, each point weighed by 1/(u(u)² + (u(t)·du/dt)²) on the
        // closed-form solution E + (u₀ − E)·e^(−t/τ), found by a simplex search outside the
        // program: E = 5.000694, τ = 1.000534 (E = 5.000432, τ = 1.000100 without the x term).
        EXPECT_NEAR(Param("E"), 5.000694, 2e-5);
        EXPECT_NEAR(Param("tau"), 1.000534, 2e-5);
        EXPECT_LT(Modeles[1]->chi2Relatif, 1); // a noise of ±3 mV against uncertainties of 10 mV
        EXPECT_TRUE(Lignes(fenetre->MemoResultat).filter(QStringLiteral("Chi2/(N-p)=")).size() == 1);
        EXPECT_FALSE(fenetre->MemoResultat->toPlainText().contains(QStringLiteral("???")));
    }
}

// Without a y uncertainty at the first row, the fit cannot start on the y uncertainties
// alone: from E = 1, τ = 1 it steepens the model until the data tell nothing of E and τ.
// That is a divergence, said as such, and the start is put back for the next fit.
TEST_F(ChargeIncertaine, AFitThatRunsOffPutsBackItsStartAndSaysItDiverged)
{
    Charge(0, 1);
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_EQ(Messages().size(), 1) << Messages().join(u'|').toStdString();
    EXPECT_EQ(Messages()[0], constmes::erDivergence);
    EXPECT_EQ(dialogues->vus[0].aide, AideDivergence);
    EXPECT_EQ(Param("E"), 1);
    EXPECT_EQ(Param("tau"), 1);
    EXPECT_FALSE(PageCourante()->ParamAjustes);
    EXPECT_EQ(Lignes(fenetre->MemoResultat).last(), constmes::ReglageManuel);
    EXPECT_EQ(fenetre->ParamGrid->item(0, 3)->text(), FormatChiffres(1, 3));
}


// A charge of τ = 0.5 s logged over 2.5 s (201 rows, a noise of 10 mV), u(uC) = 10 mV and
// u(t) = 0.5 ms, "Valeur initiale (équa. diff.)" on, fitted from uC0 = 5, E = 2.5, τ = 0.1.
// From there the fit does not settle within its iterations, and says so, with or without the
// χ²: its weights' x term does not take it to where the data are no longer told (E = -10⁸ V,
// χ²/(N-p) = 10⁻¹⁴, shown as a fit).
TEST_F(Simulation, AChi2FitThatDoesNotSettleSaysItAsTheUnweightedOneDoes)
{
    demarre();
    fenetre->resize(900, 600);
    ModifFichier = false;
    fenetre->OuvreFichierExterieur(QStringLiteral(MESURIEL_FIXTURES "/csv/charge_bruitee.csv"));
    fenetre->WindowTab->setCurrentWidget(fenetre->GrapheTab);
    Tpage &p = *PageCourante();
    const CodeGrandeur t = IndexNom(QStringLiteral("t")), uC = IndexNom(QStringLiteral("uC"));
    ASSERT_EQ(p.nmes(), 201);
    for (const auto &[c, u] : {std::pair{t, 0.0005}, std::pair{uC, 0.01}}) {
        if (!p.IncertVar[c].enMemoire())
            p.IncertVar[c] = ColonneIncert::Nouvelle(std::size_t(p.NmesMax + 1));
        for (int r = 0; r < p.nmes(); ++r)
            (*p.IncertVar[c])[r] = u;
    }
    fenetre->ModeleBtn->click();
    for (const bool chi2 : {false, true}) {
        SCOPED_TRACE(chi2);
        repondModal<TOptionModeleDlg>([chi2](TOptionModeleDlg &d) {
            d.Chi2CB->setChecked(chi2);
            d.AjusteOrigineCB->setChecked(true);
            d.OKBtn->click();
        });
        ServiceModeles().OptionsModele->trigger();
        fenetre->MemoModele->clear();
        QTest::keyClicks(fenetre->MemoModele, QStringLiteral("uC'=(E-uC)/tau"));
        ServiceModeles().LanceCompileModele();
        ASSERT_EQ(NbreParam, 3);
        for (int j = 1; j <= NbreParam; ++j)
            p.ValeurParam[j] = std::map<QString, double>{{"uC0", 5}, {"E", 2.5}, {"tau", 0.1}}.at(Parametres[j]->nom);
        dialogues->vus.clear();
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        ASSERT_EQ(dialogues->vus.size(), 1u);
        EXPECT_EQ(dialogues->vus[0].message, constmes::erIterationsModele);
        EXPECT_TRUE(p.ModeleCalcule);
        EXPECT_FALSE(p.ParamAjustes);
        EXPECT_EQ(p.chi2Actif, chi2);
        EXPECT_EQ(Lignes(fenetre->MemoResultat).last(), constmes::ReglageManuel);
    }
}

} // namespace

namespace {

// The names in the parameter grid at the moment each error box is shown.
class TgrilleAuxErreurs final : public TServiceDialogue
{
public:
    explicit TgrilleAuxErreurs(const QTableWidget &g) : grille(g) {}
    bool Question(const QString &, int) override { return false; }
    TreponseDialogue QuestionAnnuler(const QString &) override { return TreponseDialogue::Annuler; }
    void Erreur(const QString &message, int) override
    {
        QStringList noms;
        for (int r = 0; r < grille.rowCount(); ++r)
            noms << (grille.item(r, 0) != nullptr ? grille.item(r, 0)->text() : QString());
        vus.push_back({message, noms});
    }
    void Information(const QString &) override {}
    QString ChoixOuvrir(const TdemandeFichier &) override { return {}; }

    struct Tvu
    {
        QString message;
        QStringList noms;
    };
    std::vector<Tvu> vus;

private:
    const QTableWidget &grille;
    TgardeServiceDialogue garde{this};
};

// A new model that fails: while its error is shown, the grid holds the rows of that model
// (or none for a text that does not compile), never those of the model fitted before.
TEST_F(PanneauAjuste, TheGridShowsNoRowOfThePreviousModelWhileAnErrorIsShown)
{
    struct Tcas
    {
        const char *modele;
        QString message;
        QStringList noms;
    };
    const Tcas cas[] = {
        {"u=a*t^3+b*t^2+c*t+d", constmes::erNombreValeursModele, {"a", "b", "c", "d"}},
        {"u=k*ln(t-5)+m", constmes::erDomaineDefinition, {"k", "m"}},
        {"u=c*t+)", {}, {}},
    };
    for (const Tcas &c : cas) {
        Donnees(3, 0, 0.1, [](double x) { return 2 * x + 3; }); // three rows of u = 2t + 3
        fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        ASSERT_TRUE(PageCourante()->ParamAjustes) << c.modele;
        ASSERT_EQ(fenetre->ParamGrid->rowCount(), 2);

        TgrilleAuxErreurs erreurs(*fenetre->ParamGrid);
        fenetre->MemoModele->setPlainText(QString::fromUtf8(c.modele));
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        ASSERT_FALSE(erreurs.vus.empty()) << c.modele;
        EXPECT_TRUE(erreurs.vus[0].message.startsWith(c.message)) << erreurs.vus[0].message.toStdString();
        EXPECT_EQ(erreurs.vus[0].noms, c.noms) << c.modele << ": " << erreurs.vus[0].noms.join(u' ').toStdString();
        EXPECT_EQ(fenetre->ParamGrid->rowCount(), c.noms.size()) << c.modele; // and after it
    }
}

} // namespace

namespace {

// Exact data, i = 0.25·t: the fit leaves no uncertainty on a. The result line gives the value
// with its seven digits and an uncertainty of 0, not " ??" as for a value that no fit gave,
// nor zeros that would read as digits measured.
TEST_F(PanneauAjuste, ExactDataGiveTheirValueWithAZeroUncertainty)
{
    grandeurs[t]->setNomUnite(QStringLiteral("s"));
    grandeurs[u]->setNomUnite(QStringLiteral("A"));
    Donnees(21, 0, 0.5, [](double x) { return x / 4; });
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t"));
    QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
    ASSERT_TRUE(PageCourante()->ParamAjustes);
    EXPECT_TRUE(dialogues->vus.empty());
    EXPECT_LT(PageCourante()->incertParam[1], 1e-12);
    const QString attendu = QStringLiteral("a=(250,0000 ±0) mA/s");
    EXPECT_EQ(Lignes(fenetre->MemoResultat).last(), QString(attendu).replace(u',', SeparateurDecimal));
}

// "Ajuster" with comment lines only, or nothing: no model to fit, and the user is told so.
TEST_F(PanneauAjuste, AdjustingWithoutAModelSaysSo)
{
    Donnees(21, 0, 0.5, [](double x) { return x / 4; });
    for (const QString &texte : {QStringLiteral("'u=a*t\n; le modèle viendra"), QString()}) {
        dialogues->vus.clear();
        fenetre->MemoModele->setPlainText(texte);
        QTest::mouseClick(fenetre->AjusteBtn, Qt::LeftButton);
        ASSERT_EQ(dialogues->vus.size(), 1u) << texte.toStdString();
        EXPECT_EQ(dialogues->vus[0].message, constmes::erAucunModele);
        EXPECT_EQ(dialogues->vus[0].genre, TServiceDialogueScripte::Erreur_);
        EXPECT_FALSE(PageCourante()->ParamAjustes);
    }
}

} // namespace
