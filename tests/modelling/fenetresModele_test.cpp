// The modelling panel's windows: the model options dialog, the model value table and the
// curve properties window.
#include "modeles_fixture.h"
#include "commun/textesFrancais.h"
#include "app/aPropos.h"
#include "app/valeurs.h"
#include "app/modif.h"
#include "app/newClavier.h"
#include "app/newvar.h"
#include "app/optionCouleur.h"
#include "app/options.h"
#include "app/selectPage.h"
#include "app/suppression.h"
#include "files/mesLatex.h"
#include "files/mesPrint.h"
#include "files/saveasU.h"
#include "graph/cursdata.h"
#include "graph/lecttext.h"
#include "graph/optline.h"
#include "modelling/ChoixParamAnim.h"
#include "views/coordphys.h"
#include "views/optfft.h"
#include "views/optionsFiltrageU.h"
#include "views/optvitesse.h"
#include "graph/graphkerCourbe.h"
#include "graph/graphkerEquivalence.h"
#include "modelling/PropCourbe.h"
#include "modelling/choixmodele.h"
#include "modelling/curModeleU.h"
#include "modelling/optModele.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/reglagesCalcul.h"
#include "platform/boutonCouleur.h"
#include "platform/bureauScripte.h"
#include "platform/imprimantes.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

#include <cmath>
#include <numbers>

namespace {

using FenetresModele = ModelesDemarres;

// "Aide" of the model dialogs opens the help at the models' topic, the dialog left open.
TEST_F(FenetresModele, HelpOpensTheModelsTopic)
{
    // While this object lives, the help requests are recorded in its urls list, which the last
    // check compares; each of the three Aide clicks must add exactly one entry.
    TServiceBureauScripte bureau;
    TOptionModeleDlg options(fenetre.get());
    TChoixModeleDlg choix(fenetre.get());
    TCurseurModeleDlg valeurs(fenetre.get());
    // Each dialog is shown so that its visibility after the click can be checked, then hidden
    // before the next one, so only one of the three is open at a time.
    for (QDialog *d : std::initializer_list<QDialog *>{&options, &choix, &valeurs}) {
        d->show();
        auto *aide = d->findChild<QPushButton *>(QStringLiteral("AideBtn"));
        ASSERT_NE(aide, nullptr);
        aide->click();
        EXPECT_TRUE(d->isVisible());
        d->hide();
    }
    // The expected address is the help file as a fully encoded local URL with the anchor #modeles;
    // the same string three times means every dialog asked for the same topic.
    const QString adresse = QUrl::fromLocalFile(FichierAideHtml).toString(QUrl::FullyEncoded) + QStringLiteral("#modeles");
    EXPECT_EQ(bureau.urls, QStringList(3, adresse));
}

// In English, every text of the table reads in English in every window of the program: the
// main window on each of its tabs, the windows made at start-up or on first use, and each
// dialog that a command opens, every one shown with its menus.
TEST_F(FenetresModele, EveryWindowShowsTheTextsOfTheTableInEnglish)
{
    // Twenty-one points of a straight line give every tab something to show.
    Donnees(21, 0, 0.1, [](double x) { return 2 * x + 1; });
    fenetre->resize(1000, 620);
    fenetre->show();
    // Each tab is displayed once before the switch, so the widgets that are made on first display
    // already exist and must follow the language change rather than be built after it.
    for (QWidget *onglet : {fenetre->ValeursTab, fenetre->FFTtab, fenetre->StatTab, fenetre->GrapheTab}) {
        fenetre->WindowTab->setCurrentWidget(onglet);
        QCoreApplication::processEvents();
    }
    // The switch comes after the tabs and start-up windows exist, so the check covers texts set
    // before the change.
    fenetre->EnglishAction->trigger();
    // Shows a hidden widget for the time of the check, opens and closes each child menu once and
    // lets the events run, then returns what TextesFrancais still finds in French; a widget hidden
    // on entry is hidden again, so later checks see the same visibility.
    const auto regarde = [](QWidget *w) {
        const bool cache = !w->isVisible();
        if (cache)
            w->show();
        for (QMenu *menu : w->findChildren<QMenu *>()) {
            menu->show();
            menu->hide();
        }
        QCoreApplication::processEvents();
        const QStringList restes = TextesFrancais(w);
        if (cache)
            w->hide();
        return restes;
    };
    // The visible texts differ from tab to tab, so the main window is checked once per tab and a
    // failure names that tab.
    for (int i = 0; i < fenetre->WindowTab->count(); ++i) {
        fenetre->WindowTab->setCurrentIndex(i);
        EXPECT_EQ(regarde(fenetre.get()), QStringList()) << fenetre->WindowTab->tabText(i).toStdString();
    }
    fenetre->WindowTab->setCurrentWidget(fenetre->ValeursTab);
    capture(fenetre.get(), QStringLiteral("valeurs_anglais"));
    // Top-level dialogs that already exist are checked here; menus are skipped because they were
    // visited through the widgets that own them, and the main window was checked above.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != fenetre.get() && qobject_cast<QMenu *>(w) == nullptr && qobject_cast<QDialog *>(w) != nullptr) {
            EXPECT_EQ(regarde(w), QStringList()) << w->metaObject()->className();
        }
    }
    // Each factory makes its dialog fresh, after the switch to English; the three LaTeX and
    // printing dialogs get an empty TcontexteLatex.
    const std::function<std::unique_ptr<QDialog>()> dialogues[] = {
        [this] { return std::make_unique<TAboutBox>(fenetre.get()); },
        [this] { return std::make_unique<TModifDlg>(fenetre.get()); },
        [this] { return std::make_unique<TNewClavierDlg>(fenetre.get()); },
        [this] { return std::make_unique<TNewVarDlg>(fenetre.get()); },
        [this] { return std::make_unique<TOptionCouleurDlg>(fenetre.get()); },
        [this] { return std::make_unique<TOptionsDlg>(fenetre.get()); },
        [this] { return std::make_unique<TSelectPageDlg>(fenetre.get()); },
        [this] { return std::make_unique<TSuppressionDlg>(fenetre.get()); },
        [this] { return std::make_unique<TFcoordonneesPhys>(fenetre.get()); },
        [this] { return std::make_unique<TOptionsFFTDlg>(fenetre.get()); },
        [this] { return std::make_unique<TOptionsFiltreDlg>(fenetre.get()); },
        [this] { return std::make_unique<TOptionsVitesseDlg>(fenetre.get()); },
        [this] { return std::make_unique<TParamAnimationDlg>(fenetre.get()); },
        [this] { return std::make_unique<TChoixModeleDlg>(fenetre.get()); },
        [this] { return std::make_unique<TCurseurModeleDlg>(fenetre.get()); },
        [this] { return std::make_unique<TOptionModeleDlg>(fenetre.get()); },
        [this] { return std::make_unique<TReticuleDataDlg>(fenetre.get()); },
        [this] { return std::make_unique<TLectureTexteDlg>(fenetre.get()); },
        [this] { return std::make_unique<TOptionLigneDlg>(fenetre.get()); },
        [this] { return std::make_unique<TLatexDlg>(TcontexteLatex{}, fenetre.get()); },
        [this] { return std::make_unique<TPrintDlg>(TcontexteLatex{}, fenetre.get()); },
        [this] { return std::make_unique<TPrintPdfForm>(TcontexteLatex{}, fenetre.get()); },
        [this] { return std::make_unique<TSaveAsForm>(fenetre.get()); },
    };
    // Each dialog is built, checked and destroyed by its unique_ptr before the next one is made,
    // and a failure names its class.
    for (const auto &fabrique : dialogues) {
        const std::unique_ptr<QDialog> d = fabrique();
        EXPECT_EQ(regarde(d.get()), QStringList()) << d->metaObject()->className();
    }
    // The curve properties, whose grid's labels are texts of the table; back in French, French.
    TPropCourbeForm proprietes(fenetre.get());
    // The window is hidden here, so regarde shows it for the check and hides it again before the
    // explicit show below.
    EXPECT_EQ(regarde(&proprietes), QStringList());
    proprietes.show();
    capture(&proprietes, QStringLiteral("proprietes_courbe_anglais"));
    // The first grid label follows the language while the window stays open: "Period" in English,
    // then "Période" once French is chosen again.
    EXPECT_EQ(proprietes.Grid->item(0, 0)->text(), QStringLiteral("Period"));
    fenetre->FrenchAction->trigger();
    EXPECT_EQ(proprietes.Grid->item(0, 0)->text(), QStringLiteral("Période"));
    proprietes.hide();
}

// The Monte Carlo box rejects 1023, leaving 1024, and caps 16385 at 16384.
TEST_F(FenetresModele, OptionsCancelKeepsAllButColoursAndOkTakesTheChi2Box)
{
    TOptionModeleDlg d(fenetre.get());
    // The graph whose model options the dialog reads and writes, set before FormShow as the panel
    // menu does.
    d.DlgGraphique = GrapheVariab;
    d.FormShow();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Options de modélisation"));
    EXPECT_EQ(d.PageControl->count(), 3);
    EXPECT_EQ(d.NbreMCSE->value(), 1024);
    d.NbreMCSE->setValue(1023);
    EXPECT_EQ(d.NbreMCSE->value(), 1024);
    d.NbreMCSE->setValue(16385);
    EXPECT_EQ(d.NbreMCSE->value(), 16384);
    // Changed then cancelled: only the colour stays.
    d.EchelleModeleCB->setChecked(true);
    d.Chi2CB->setChecked(true);
    // ColorBox index 1 is model 2, stored as CouleurModele[2]; index 5 is superposition 2, stored
    // under the negative index -2.
    d.ColorBox[1]->choisitCouleur(0xFF00FF00); // model 2
    d.ColorBox[5]->choisitCouleur(0xFF123456); // superposition 2
    // After the cancel, both colours are still set, while the scale option, the ellipse setting
    // and the Monte Carlo count keep their earlier values.
    d.reject();
    EXPECT_EQ(ReglagesGraphe.CouleurModele[2], 0xFF00FF00u);
    EXPECT_EQ(ReglagesGraphe.CouleurModele[-2], 0xFF123456u);
    EXPECT_FALSE(GrapheVariab->OptionModele.contient(OmEchelle));
    EXPECT_FALSE(ReglagesAjustement.TraceEllipse);
    EXPECT_EQ(ReglagesAjustement.NbreMonteCarlo, 1024);

    // Only "Tracé des ellipses d'incertitudes" checked: the χ² box decides.
    TOptionModeleDlg e(fenetre.get());
    e.DlgGraphique = GrapheVariab;
    e.FormShow();
    // The uncertainty box alone does not turn on the ellipses: with Chi2CB left unchecked,
    // TraceEllipse stays false after OK, while the extrapolation and the 2048 count are applied.
    e.IncertitudeCB->setChecked(true);
    e.ExtrapoleModeleCB->setChecked(true);
    e.NbreMCSE->setValue(2048);
    e.OKBtnClick();
    EXPECT_FALSE(ReglagesAjustement.TraceEllipse);
    EXPECT_TRUE(GrapheVariab->OptionModele.contient(OmExtrapole));
    EXPECT_EQ(ReglagesAjustement.NbreMonteCarlo, 2048);
    e.PageControl->setCurrentIndex(2);
    e.resize(e.sizeHint());
    capture(&e, QStringLiteral("optionsModeleCouleurs"));
    e.PageControl->setCurrentIndex(0);
    capture(&e, QStringLiteral("optionsModeleCalculs"));
}

TEST_F(FenetresModele, OptionsOpenFromThePanelMenuAndOkRecompiles)
{
    Donnees(21, 0, 0.1, [](double x) { return 2 * x + 1; });
    fenetre->MemoModele->setPlainText(QStringLiteral("u=a*t+b"));
    bool vu = false;
    // A zero timer fires inside the event loop of the modal dialog, since trigger does not return
    // until the dialog is closed; the lambda finds the dialog, checks the box and presses OK, and
    // vu proves that it ran.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TOptionModeleDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        vu = true;
        EXPECT_EQ(d->DlgGraphique, GrapheVariab);
        d->Chi2CB->setChecked(true);
        d->OKBtn->click();
    });
    service().OptionsModele->trigger();
    EXPECT_TRUE(vu);
    EXPECT_TRUE(ReglagesAjustement.TraceEllipse);
    // A linear model is fitted at once after OK.
    EXPECT_TRUE(PageCourante()->ParamAjustes);
    EXPECT_NEAR(Param("a"), 2, 1e-9);
}

class TableValeurs : public ModelesDemarres
{
protected:
    // Appends a marked point at (x, y) with its comment to the given page's list on GrapheVariab,
    // which is what the value table reads.
    void Marque(int page, double x, double y, const QString &commentaire)
    {
        auto e = std::make_shared<Tequivalence>(x, y, 0, GrapheVariab);
        e->commentaire = commentaire;
        GrapheVariab->EquivalencesPage(page)->push_back(e);
    }
    // Opens the table through the panel's command and returns the dialog that the command stores
    // in CurseurModeleDlg.
    TCurseurModeleDlg &Table()
    {
        service().CurModeleItemClick();
        return *CurseurModeleDlg;
    }
};

TEST_F(TableValeurs, EmptyPageHasTheTwoHeaderRowsAndOneEmptyRow)
{
    Donnees(21, 0, 0.1, [](double x) { return x; });
    peint();
    TCurseurModeleDlg &d = Table();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Valeurs modélisées"));
    // Three rows: the two header rows and the empty row left for a new entry.
    ASSERT_EQ(d.tableau->rowCount(), 3);
    EXPECT_EQ(d.tableau->item(0, 2)->text(), QStringLiteral("Commentaire"));
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(d.tableau->item(2, c)->text().isEmpty());
    // The copy joins cells with tabs and rows with CR LF; the empty entry row is left out, so the
    // text ends on the second header row's empty comment cell, that is, a tab.
    EXPECT_EQ(d.TexteCopie(), d.tableau->item(0, 0)->text() + u'\t' + d.tableau->item(0, 1)->text() +
                                  QStringLiteral("\tCommentaire\r\n") + d.tableau->item(1, 0)->text() + u'\t' +
                                  d.tableau->item(1, 1)->text() + u'\t');
}

TEST_F(TableValeurs, MarkedPointsAreListedCopiedAndErasedOnEveryPage)
{
    Donnees(21, 0, 0.1, [](double x) { return x; });
    Donnees(21, 0, 0.1, [](double x) { return 2 * x; });
    peint();
    Marque(1, 0.5, 0.5, QStringLiteral("p1"));
    Marque(2, 1.5, 3, QStringLiteral("A"));
    Marque(2, 2, 4, QStringLiteral("B"));
    TCurseurModeleDlg &d = Table();
    // Only the current page, page 2, is listed: two header rows, A, B and the empty row make five;
    // p1 on page 1 is not shown.
    ASSERT_EQ(d.tableau->rowCount(), 5);
    EXPECT_EQ(d.tableau->item(0, 0)->text(), QStringLiteral("t"));
    EXPECT_EQ(d.tableau->item(0, 1)->text(), QStringLiteral("u"));
    EXPECT_EQ(d.tableau->item(2, 0)->text(), FormatPrecision(1.5));
    EXPECT_EQ(d.tableau->item(3, 1)->text(), FormatPrecision(4));
    EXPECT_EQ(d.tableau->item(3, 2)->text(), QStringLiteral("B"));
    // The space bar on the model crosshair adds a row before the empty one.
    service().AjouteValeurCurseurModele(2.5, 5);
    ASSERT_EQ(d.tableau->rowCount(), 6);
    EXPECT_EQ(d.tableau->item(4, 0)->text(), FormatPrecision(2.5));
    EXPECT_TRUE(d.tableau->item(5, 0)->text().isEmpty());

    // Without comment the copy ends on the last row; with one line, on that line and CR LF.
    EXPECT_TRUE(d.TexteCopie().endsWith(FormatPrecision(2.5) + u'\t' + FormatPrecision(5) + u'\t'));
    d.Memo->setPlainText(QStringLiteral("mesures du jour"));
    d.CopyBtn->click();
    // A one-line memo follows the rows after CR LF and is itself closed by CR LF.
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QStringLiteral("\t\r\nmesures du jour\r\n")));
    capture(&d, QStringLiteral("valeursModelisees"));

    // Printed to a PDF.
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("valeurs.pdf"));
    // While this guard lives, the printer list holds a single entry, "PDF", and its factory
    // ignores the name and returns a high-resolution printer that writes to the temporary file.
    TgardeServiceImprimantes imprimantes(
        {[] { return QStringList{QStringLiteral("PDF")}; }, [pdf](const QString &) {
             auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
             p->setOutputFormat(QPrinter::PdfFormat);
             p->setOutputFileName(pdf);
             return p;
         }});
    d.PrintBtn->click();
    // A PDF file starts with the bytes %PDF, so this shows that printing wrote a real PDF.
    EXPECT_TRUE(contenu(pdf).startsWith("%PDF"));

    // Erasing removes the marked points on both pages, not only the one shown, and the table falls
    // back to its three rows.
    d.RazBtn->click();
    EXPECT_EQ(d.tableau->rowCount(), 3);
    EXPECT_TRUE(GrapheVariab->EquivalencesPage(1)->empty());
    EXPECT_TRUE(GrapheVariab->EquivalencesPage(2)->empty());
}

TEST_F(TableValeurs, EnterMovesToTheNextColumnAndAnEditStaysInTheTable)
{
    Donnees(21, 0, 0.1, [](double x) { return x; });
    peint();
    Marque(1, 0.5, 0.5, QStringLiteral("A"));
    TCurseurModeleDlg &d = Table();
    d.show();
    QTableWidget &t = *d.tableau;
    // Enter outside an editor: one column to the right, then the next row's first; the
    // window stays open (Enter never reaches its default button).
    struct Cas
    {
        int ligne, colonne, ligneApres, colonneApres;
    };
    // Rows 0 and 1 are headers, row 2 is A and row 3 is the empty row; Enter moves one column
    // right, from the last column to column 0 of the next row, and stays put in the last cell of
    // the last row.
    for (const Cas &c : {Cas{2, 0, 2, 1}, Cas{2, 1, 2, 2}, Cas{2, 2, 3, 0}, Cas{3, 2, 3, 2}}) {
        t.setCurrentCell(c.ligne, c.colonne);
        QTest::keyClick(&t, Qt::Key_Return);
        EXPECT_EQ(t.currentRow(), c.ligneApres) << c.ligne << ',' << c.colonne;
        EXPECT_EQ(t.currentColumn(), c.colonneApres) << c.ligne << ',' << c.colonne;
    }
    // The keypad Enter does not close the dialog either.
    QTest::keyClick(&t, Qt::Key_Enter);
    EXPECT_TRUE(d.isVisible());

    // Typed into a cell, Enter keeps the text and moves on; the marked point is unchanged.
    t.setCurrentCell(2, 1);
    t.editItem(t.item(2, 1));
    // The open editor is looked up as the focus widget, or else inside the table's viewport.
    auto *editeur = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (editeur == nullptr)
        editeur = t.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editeur, nullptr);
    // The text is kept as typed, with its decimal comma.
    editeur->setText(QStringLiteral("7,5"));
    QTest::keyClick(editeur, Qt::Key_Return);
    EXPECT_EQ(t.item(2, 1)->text(), QStringLiteral("7,5"));
    EXPECT_EQ(t.currentColumn(), 2);
    EXPECT_TRUE(d.isVisible());
    // Editing a cell changes only the table; the marked point's phe keeps its value 0.5.
    EXPECT_EQ(GrapheVariab->EquivalencesPage(1)->front()->phe, 0.5);
    capture(&d, QStringLiteral("valeursModeliseesSaisie"));
    d.close();
}

class ProprietesCourbe : public ModelesDemarres
{
protected:
    // A curve of u(t) on the current page.
    TPropCourbeForm &Fenetre(int n, double pas, const std::function<double(double)> &f)
    {
        // The curve exists only once the graph has been painted, so peint must come before curve 0
        // is chosen and the properties command is run.
        Donnees(n, 0, pas, f);
        peint();
        EXPECT_FALSE(GrapheVariab->courbes.empty());
        service().iPropCourbe = 0;
        service().ProprieteCourbeClick();
        EXPECT_NE(PropCourbeForm, nullptr);
        return *PropCourbeForm;
    }
    // Reads column 1 of a grid row: in the tests row 0 holds the period, row 1 the frequency, row
    // 3 stays empty when there is no period.
    static QString Cellule(TPropCourbeForm &f, int ligne) { return f.Grid->item(ligne, 1)->text(); }
};

TEST_F(ProprietesCourbe, NoPeriodShowsQuestionMarksAndNoRmsValue)
{
    // Eight points of u=t with step 0.1 run from 0 to 0.7: no period is found, so rows 0 and 1
    // show "?", row 3 stays empty and row 2 shows 0.7 in u's unit.
    TPropCourbeForm &f = Fenetre(8, 0.1, [](double x) { return x; });
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Information"));
    EXPECT_EQ(f.CourbeEdit->text(), QStringLiteral("Caractéristiques de u(t)"));
    EXPECT_EQ(Cellule(f, 0), QStringLiteral("?"));
    EXPECT_EQ(Cellule(f, 1), QStringLiteral("?"));
    EXPECT_TRUE(Cellule(f, 3).isEmpty());
    EXPECT_EQ(Cellule(f, 2), grandeurs[u]->formatValeurEtUnite(0.7));
}

TEST_F(ProprietesCourbe, FrequencyIsInTheInverseOfTheAbscissaUnit)
{
    grandeurs[t]->setNomUnite(QStringLiteral("ms"));
    grandeurs[u]->setNomUnite(QStringLiteral("V"));
    // 201 points with step 0.05 cover t from 0 to 10, where sin(πt) has period 2; with t in ms the
    // frequency is 1/(2 ms) = 500 Hz.
    TPropCourbeForm &f = Fenetre(201, 0.05, [](double x) { return std::sin(2 * std::numbers::pi * x / 2); });
    EXPECT_EQ(Cellule(f, 0), grandeurs[t]->formatValeurEtUnite(PropCourbeForm->Acourbe->periode));
    EXPECT_NEAR(PropCourbeForm->Acourbe->periode, 2, 0.01);
    EXPECT_EQ(Cellule(f, 1), QStringLiteral("500 Hz")); // 1/(2 ms)
    EXPECT_FALSE(Cellule(f, 3).isEmpty());
    capture(&f, QStringLiteral("proprietesCourbe"));
}

TEST_F(ProprietesCourbe, SettingsOfDerivativesAndSmoothing)
{
    TPropCourbeForm &f = Fenetre(30, 0.1, [](double x) { return x * x; });
    // The derivative count starts at 3 and moves by 2, so a typed 8 is stored as 9.
    EXPECT_EQ(f.NbreDeriveeSB->minimum(), 3);
    EXPECT_EQ(f.NbreDeriveeSB->singleStep(), 2);
    f.NbreDeriveeSB->setValue(7);
    EXPECT_EQ(ReglagesCalcul.NbreDerivee, 7);
    f.NbreDeriveeSB->setValue(8);
    EXPECT_EQ(ReglagesCalcul.NbreDerivee, 9); // odd counts only
    // The line smoothing's order: up to 7 for the B-spline, 15 for the sinc.
    TCourbe &c = *PropCourbeForm->Acourbe;
    // The smoothing box is shown only for a curve drawn as a line with a smoothing option, so both
    // are set before FormShow reads them.
    c.trace.inclut(trLigne);
    c.optionLigne = LiSpline;
    f.FormShow();
    EXPECT_FALSE(f.SplineGB->isHidden());
    EXPECT_EQ(f.SplineGB->title(), QStringLiteral("Lissage par une B-spline"));
    f.OrdreSplineSE->setValue(15);
    // The B-spline order is capped at 7, so 15 is stored as 7, while the sinc accepts 15.
    EXPECT_EQ(ReglagesGraphe.OrdreLissage, 7);
    c.optionLigne = LiSinc;
    f.FormShow();
    EXPECT_EQ(f.SplineGB->title(), QStringLiteral("Lissage de Shannon par un sinc"));
    f.OrdreSplineSE->setValue(15);
    EXPECT_EQ(ReglagesGraphe.OrdreLissage, 15);
    // The global settings this test changed are reset, so that later tests start from the defaults
    // and a smoothing order of 3.
    ReglagesCalcul = {};
    ReglagesGraphe.OrdreLissage = 3;
}

} // namespace
