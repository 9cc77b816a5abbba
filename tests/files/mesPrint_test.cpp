// The print dialog, offscreen and without exec(): its boxes and which of them the document
// shows, the printer list, and the job it prints through a printer that records it.
#include "impression_fixture.h"

#include "commun/boutonAide.h"

#include "files/mesPrint.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPageSetupDialog>
#include <QStandardItemModel>
#include <QTimer>

namespace {

// Extends the print fixture with three helpers the tests share: a print run started as the main
// window starts it, a single PDF printer, and the baselines of the recorded texts.
class PrintDlgTest : public ImpressionTest
{
protected:
    // The dialog as the main window shows it, then Imprimer.
    void Imprime(TPrintDlg &dlg)
    {
        // FormActivate runs first because it hides the parts the document cannot offer, and
        // PrintBtnClick then skips a hidden part even when its box is ticked.
        dlg.FormActivate();
        dlg.PrintBtnClick();
    }
    // One printer, "PDF", that writes to the file sortie (none: the printer's default).
    void ImprimantePdf(const QString &sortie = {})
    {
        garde.reset();
        // The first function lists the printers. The second ignores the name asked for and builds
        // a new high-resolution PDF printer on every call.
        garde.emplace(TserviceImprimantes{[] { return QStringList{u"PDF"_s}; }, [sortie](const QString &) {
                                              auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
                                              p->setOutputFormat(QPrinter::PdfFormat);
                                              if (!sortie.isEmpty())
                                                  p->setOutputFileName(sortie);
                                              return p;
                                          }});
    }
    // The baselines of the texts printed, in order.
    std::vector<double> Hauteurs() const
    {
        // Only Texte elements are kept, so images and other entries do not shift the indices that
        // the tests compare.
        std::vector<double> y;
        for (const auto &e : journal.elements)
            if (e.genre == TjournalImpression::Texte)
                y.push_back(e.y);
        return y;
    }
};

TEST_F(PrintDlgTest, CaptionsAndDefaultTicks)
{
    // The setup offers every part: a Fourier and a statistics graph, a defined model, and several
    // pages with a constant for the parameters grid. Showing the dialog therefore reveals all six
    // boxes, and by default only Expressions and Graphe are ticked.
    Imprimantes({u"Salle 12"_s, u"Laboratoire"_s});
    contexte.imprimeFourier = Graphe(u"F"_s, {10, 10});
    contexte.imprimeStat = Graphe(u"S"_s, {10, 10});
    contexte.modeleDefini = true;
    NouvellePage();
    NouvellePage();
    AjouteExperimentale(u"g"_s, Constante);
    MajIndexGrandeurs();
    TPrintDlg dlg(contexte);
    EXPECT_EQ(dlg.windowTitle(), u"Impression"_s);
    const std::tuple<QCheckBox *, QString, bool> cases[] = {
        {dlg.GrandeursCB, u"Expressions"_s, true},       {dlg.ModeleVariabCB, u"Modélisation"_s, false},
        {dlg.GrapheVariabCB, u"Graphe"_s, true},         {dlg.GrapheFourierCB, u"Graphe Fourier"_s, false},
        {dlg.GrapheStatCB, u"Statistique"_s, false},     {dlg.GridParamCB, u"Tableau paramètres"_s, false},
    };
    for (const auto &[boite, texte, coche] : cases) {
        EXPECT_EQ(boite->text(), texte);
        EXPECT_EQ(boite->isChecked(), coche) << texte.toStdString();
    }
    EXPECT_EQ(dlg.PrintBtn->text(), u"Imprimer"_s);
    EXPECT_EQ(dlg.CancelBtn->text(), u"Abandon"_s);
    EXPECT_EQ(dlg.HelpBtn->text(), u"Aide"_s);
    EXPECT_EQ(dlg.GroupBox2->title(), u"En-tête d'impression"_s);
    EXPECT_EQ(dlg.ImprimanteGB->title(), u"Imprimante"_s);
    dlg.EnteteEdit->setText(u"TP de physique : chute libre (groupe 3)"_s);
    dlg.show(); // FormActivate: every part exists here
    for (const auto &[boite, texte, coche] : cases)
        EXPECT_TRUE(boite->isVisible()) << texte.toStdString();
    EXPECT_TRUE(dlg.PrintCB->isVisible());
    EXPECT_FALSE(dlg.PrinterBtn->isVisible());
    // Pending events run before the grab so that the capture shows the laid-out dialog.
    QCoreApplication::processEvents();
    Capture(dlg.grab().toImage(), u"impression.png"_s);
}

// "Aide" opens the help at the files' topic and keeps the dialog with the heading typed.
TEST_F(PrintDlgTest, HelpKeepsTheDialogAndWhatWasTyped)
{
    Imprimantes({u"Salle 12"_s, u"Laboratoire"_s});
    TPrintDlg dlg(contexte);
    const QString entete = u"TP de physique : chute libre (groupe 3)"_s;
    QString lu;
    // The heading is typed before Aide is clicked and read after it. Reading back the same text
    // shows that the help left the dialog and its fields in place.
    const TclicAide aide = ClicAide<TPrintDlg>(
        [&] { dlg.exec(); }, u"HelpBtn"_s, [&](TPrintDlg &d) { d.EnteteEdit->setText(entete); },
        [&](TPrintDlg &d) { lu = d.EnteteEdit->text(); });
    EXPECT_TRUE(aide.ouvert);
    EXPECT_TRUE(aide.resteOuvert);
    EXPECT_EQ(lu, entete);
    EXPECT_EQ(aide.urls, QStringList{AdresseAide(u"fichiers"_s)});
}

TEST_F(PrintDlgTest, OnePrinterIsNotListedAndGetsTheJob)
{
    Imprimantes({u"Seule"_s});
    TPrintDlg dlg(contexte);
    dlg.show();
    // With a single printer there is nothing to choose, so both the list and its group stay hidden
    // and the job goes to that printer.
    EXPECT_FALSE(dlg.PrintCB->isVisible());
    EXPECT_FALSE(dlg.ImprimanteGB->isVisible());
    dlg.PrintBtnClick();
    EXPECT_EQ(demandees, QStringList{u"Seule"_s});
    EXPECT_EQ(journal.debuts, 1);
    EXPECT_EQ(journal.fins, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(ImprimanteOK);
    // The job name is "Mesuriel " followed by the data file's name.
    EXPECT_EQ(ImprimanteActive().docName(), u"Mesuriel "_s + NomFichierDonnees);
    QCoreApplication::processEvents();
    Capture(dlg.grab().toImage(), u"impression_une.png"_s);
}

TEST_F(PrintDlgTest, TwoPrintersAreListedInOrderAndTheChoiceIsKept)
{
    Imprimantes({u"Salle 12"_s, u"Laboratoire"_s});
    {
        // The scope destroys this dialog before the second one is built, so any state the second
        // dialog shows has outlived the first.
        TPrintDlg dlg(contexte);
        dlg.show();
        ASSERT_EQ(dlg.PrintCB->count(), 2);
        EXPECT_EQ(dlg.PrintCB->itemText(0), u"Salle 12"_s);
        EXPECT_EQ(dlg.PrintCB->itemText(1), u"Laboratoire"_s);
        EXPECT_EQ(dlg.PrintCB->currentIndex(), 0);
        // Calling the slot changes the active printer at once, before anything is printed.
        dlg.PrintCBChange(1);
        EXPECT_EQ(NomImprimanteActive(), u"Laboratoire"_s);
        dlg.PrintBtnClick();
    }
    EXPECT_EQ(demandees, QStringList{u"Laboratoire"_s});
    EXPECT_EQ(journal.debuts, 1);
    // The next use shows the printer chosen, and prints on the same printer object.
    TPrintDlg dlg(contexte);
    dlg.show();
    // The second dialog opens on the printer chosen before, not on the first entry of the list.
    EXPECT_EQ(dlg.PrintCB->currentIndex(), 1);
    dlg.PrintCB->setCurrentIndex(0); // the user's choice in the list
    EXPECT_EQ(NomImprimanteActive(), u"Salle 12"_s);
}

TEST_F(PrintDlgTest, DefaultPartsAreHeaderExpressionsAndGraphInOrderMovingDown)
{
    Imprimantes({u"A"_s});
    contexte.imprimeVariab = Graphe(u"V"_s, {800, 400});
    contexte.imprimeFourier = Graphe(u"F"_s, {300, 100}); // exists, not ticked
    TexteModele = {u"x(t)=a*t+b"_s}; // a model text, but no model panel nor model
    TPrintDlg dlg(contexte);
    dlg.EnteteEdit->setText(u"Groupe 3"_s);
    dlg.ModeleVariabCB->setChecked(true);
    Imprime(dlg);
    EXPECT_TRUE(dlg.ModeleVariabCB->isHidden());
    // The model box was ticked, but with no model panel and no model it is hidden and nothing is
    // printed for it. Fourier exists but is unticked, so V is the only graph called.
    EXPECT_EQ(journal.suite(), (QStringList{u"Groupe 3"_s, u"'chute libre"_s, u"v=diff(x,t)"_s, u"[image]"_s}));
    EXPECT_EQ(appels, QStringList{u"V"_s});
    const std::vector<double> y = Hauteurs();
    ASSERT_EQ(y.size(), 3u);
    const double ligne = y[1] - y[0];
    EXPECT_GT(ligne, 0);
    EXPECT_NEAR(y[2] - y[1], ligne, 0.05);
    // The three baselines are evenly spaced within 0.05. The first one lies within one line of
    // half a line below the text margin.
    EXPECT_NEAR(y[0], Imprimante.MargeTexte + 0.5 * Imprimante.HeightLine, Imprimante.HeightLine);
    // The graph starts below the last line (whose top is one line above the position left).
    const auto images = journal.images();
    ASSERT_EQ(images.size(), 1u);
    // Trace with ligne = 50 and y[2] = 300: the last line's top is 275, the position left is 325,
    // and adding the 100 gap puts the graph at 425, give or take one line.
    EXPECT_NEAR(images[0].y, y[2] - 0.5 * ligne + ligne + 100, ligne);
    EXPECT_EQ(images[0].page, 1);
}

TEST_F(PrintDlgTest, AnEmptyHeaderIsAnEmptyFirstLine)
{
    Imprimantes({u"A"_s});
    double avecEntete = 0;
    {
        TPrintDlg dlg(contexte);
        dlg.EnteteEdit->setText(u"Groupe 3"_s);
        Imprime(dlg);
        ASSERT_EQ(journal.textes().size(), 3);
        avecEntete = Hauteurs()[1];
    }
    // The journal is emptied so that the second run's texts and baselines are measured alone.
    journal = {};
    TPrintDlg dlg(contexte);
    Imprime(dlg);
    // An empty header prints no text, yet the first text still lands where the line under a header
    // would.
    EXPECT_EQ(journal.textes(), (QStringList{u"'chute libre"_s, u"v=diff(x,t)"_s}));
    EXPECT_EQ(Hauteurs()[0], avecEntete); // one line below the top, as under a header
}

TEST_F(PrintDlgTest, ModelTextAndTheResultsOfActivePages)
{
    Imprimantes({u"A"_s});
    Modele();
    ASSERT_TRUE(NouvellePage());
    pages[3]->CommentaireP = u"écartée"_s;
    pages[3]->TexteResultatModele = {u"a = 9 m/s"_s};
    // An inactive page prints neither its comment nor its results. Only pages 1 and 2 appear, each
    // as "N°n comment" followed by its result lines, with decimal commas.
    pages[3]->Active = false;
    contexte.modeleDefini = true;
    TPrintDlg dlg(contexte);
    dlg.GrandeursCB->setChecked(false);
    dlg.GrapheVariabCB->setChecked(false);
    dlg.ModeleVariabCB->setChecked(true);
    Imprime(dlg);
    EXPECT_FALSE(dlg.ModeleVariabCB->isHidden());
    EXPECT_EQ(journal.textes(), (QStringList{u"Modélisation"_s, u"x(t)=a*t+b"_s, u"N°1 essai 1"_s, u"a = 1 m/s"_s,
                                             u"b = 0,5 m"_s, u"N°2 essai 2"_s, u"a = 2 m/s"_s, u"b = 0,5 m"_s}));

    // The model panel alone offers the model too.
    contexte.modeleDefini = false;
    contexte.panelModeleVisible = true;
    // Either a defined model or a visible model panel is enough to offer the model.
    EXPECT_TRUE(VisibiliteImpression(contexte).modele);
}

TEST_F(PrintDlgTest, ParametersGridFromTwoPagesWithAConstantOrParameter)
{
    struct Cas
    {
        int pages, constantes, parametres;
        bool visible;
    };
    // The grid is offered only with at least two pages and at least one constant or parameter. The
    // first case fails on the page count, the second on having neither.
    const Cas cas[] = {{1, 1, 1, false}, {2, 0, 0, false}, {2, 1, 0, true}, {2, 0, 1, true}, {3, 2, 2, true}};
    for (const Cas &c : cas) {
        NbrePages = c.pages;
        NbreConst = c.constantes;
        NbreParam = c.parametres;
        EXPECT_EQ(VisibiliteImpression(contexte).gridParam, c.visible) << c.pages << c.constantes << c.parametres;
        TPrintDlg dlg(contexte);
        dlg.FormActivate();
        EXPECT_EQ(!dlg.GridParamCB->isHidden(), c.visible);
    }
    // These counts are globals, so they are set back to zero to keep the next test from inheriting
    // them.
    NbrePages = 0;
    NbreConst = NbreParam = 0;
}

TEST_F(PrintDlgTest, TickedParametersGridFollowsTheExpressions)
{
    Imprimantes({u"A"_s});
    Modele();
    NbreParam = 1;
    QStandardItemModel grille(2, 2);
    const char16_t *cellules[2][2] = {{u"Page", u"a"}, {u"1", u"2,5"}};
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < 2; ++c)
            grille.setItem(l, c, new QStandardItem(QString::fromUtf16(cellules[l][c])));
    // contexte keeps only the grid's address. grilleParam is declared before dlg, so it outlives
    // the dialog that reads it.
    const TgrilleModele grilleParam(grille);
    contexte.gridParam = &grilleParam;
    contexte.panelModeleVisible = true;
    contexte.imprimeVariab = Graphe(u"V"_s, {100, 50});
    TPrintDlg dlg(contexte);
    dlg.GridParamCB->setChecked(true);
    dlg.ModeleVariabCB->setChecked(true);
    Imprime(dlg);
    const QStringList t = journal.suite();
    ASSERT_GE(t.size(), 6);
    // The grid follows the expressions and comes before the model. Each cell is printed with a
    // trailing space, so a row reads "1 2,5 ".
    EXPECT_EQ(t.mid(0, 5),
              (QStringList{u"'chute libre"_s, u"v=diff(x,t)"_s, u"Page a "_s, u"1 2,5 "_s, u"Modélisation"_s}));
    EXPECT_EQ(t.last(), u"[image]"_s);
}

TEST_F(PrintDlgTest, GraphsFollowInTheirOrderAndPassToANewPage)
{
    Imprimantes({u"A"_s});
    contexte.imprimeVariab = Graphe(u"V"_s, {2000, 2000});
    contexte.imprimeFourier = Graphe(u"F"_s, {2000, 1500});
    // The statistics call Graphe themselves, which is why "graphe" follows "S" in the calls. The
    // text lines then start below that picture.
    contexte.imprimeStat = [this](float &bas) {
        appels.append(u"S"_s);
        // The statistics print their graph, then text lines below it.
        Graphe(u"graphe"_s, {200, 200})(bas);
        InitImpression(bas);
        ImprimeLigne(u"Statistique : x"_s, bas);
    };
    // The recording page is 3508 high: a picture whose bottom would pass it goes on a new page
    // (done here by the graph itself, as VersImprimante does).
    contexte.imprimeFourier = [this, f = contexte.imprimeFourier](float &bas) {
        // After V's 2000-high picture, bas is beyond 2000, so 2000 + 100 + 1500 = 3600 exceeds
        // 3508 and F starts a new page.
        if (bas + 100 + 1500 > TmoteurEnregistreur::Hauteur) {
            NouvellePageImpression();
            bas = 0;
        }
        f(bas);
    };
    TPrintDlg dlg(contexte);
    dlg.GrapheFourierCB->setChecked(true);
    dlg.GrapheStatCB->setChecked(true);
    Imprime(dlg);
    EXPECT_EQ(appels, (QStringList{u"V"_s, u"F"_s, u"S"_s, u"graphe"_s}));
    const auto images = journal.images();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].page, 1);
    EXPECT_EQ(images[1].page, 2);
    // With bas reset to 0, the 100 gap puts F at y = 100 on page 2. Its bottom is then 1600, which
    // leaves room for the statistics graph and its text below it on the same page.
    EXPECT_EQ(images[1].y, 100);
    EXPECT_EQ(images[2].page, 2);
    EXPECT_GT(images[2].y, images[1].cadre.bottom());
    EXPECT_EQ(journal.textes().last(), u"Statistique : x"_s);
    EXPECT_GT(journal.elements.back().y, images[2].cadre.bottom());
}

TEST_F(PrintDlgTest, AJobThatCannotStartPrintsNothing)
{
    // No printer at all.
    Imprimantes({});
    {
        TPrintDlg dlg(contexte);
        dlg.show();
        EXPECT_FALSE(dlg.PrintCB->isVisible());
        dlg.PrintBtnClick();
        EXPECT_FALSE(ImprimanteOK);
        EXPECT_TRUE(demandees.isEmpty());
        // Even with no printer at all, the dialog still closes as accepted.
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // Not in silence: the message points to the PDF export.
        ASSERT_EQ(dialogues.vus.size(), 1u);
        EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Erreur_);
        EXPECT_EQ(dialogues.vus[0].message, constmes::AucuneImprimante);
        // The messages are cleared so that the second half counts only its own messages.
        dialogues.vus.clear();
    }
    // A printer whose output cannot be opened.
    ImprimanteOK = true;
    // The "absent" folder is never created, so the PDF output cannot be opened.
    const QString absent = dossier.filePath(u"absent/sortie.pdf"_s);
    ImprimantePdf(absent);
    contexte.imprimeVariab = Graphe(u"V"_s, {100, 50});
    TPrintDlg dlg(contexte);
    Imprime(dlg);
    EXPECT_FALSE(ImprimanteOK);
    EXPECT_TRUE(appels.isEmpty());
    EXPECT_FALSE(QFile::exists(absent));
    // No graph was called, no file was written, and no canvas was left active.
    EXPECT_TRUE(CanevasImpression() == nullptr || !CanevasImpression()->isActive());
}

TEST_F(PrintDlgTest, AGraphThatFailsEndsTheJobWithItsMessage)
{
    Imprimantes({u"A"_s});
    // The exception ends the job: it is closed once, the later statistics graph never runs, and
    // the message shown is the one the exception carried.
    contexte.imprimeVariab = [](float &) { throw EMesuriel(constmes::erEcritureFichier); };
    contexte.imprimeStat = Graphe(u"S"_s, {10, 10});
    TPrintDlg dlg(contexte);
    dlg.GrapheStatCB->setChecked(true);
    Imprime(dlg);
    EXPECT_EQ(journal.fins, 1);
    EXPECT_TRUE(appels.isEmpty());
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::erEcritureFichier);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(PrintDlgTest, PrinterSetupOpensOnTheActivePrinter)
{
    ImprimantePdf();
    TPrintDlg dlg(contexte);
    dlg.show();
    bool vu = false;
    // The zero-delay timer fires inside the modal loop that PrinterBtnClick enters. It checks that
    // the setup dialog uses the active printer object, then rejects the dialog so the call
    // returns.
    QTimer::singleShot(0, [&vu] {
        auto *reglage = qobject_cast<QPageSetupDialog *>(QApplication::activeModalWidget());
        vu = reglage != nullptr && reglage->printer() == &ImprimanteActive();
        if (QWidget *w = QApplication::activeModalWidget())
            qobject_cast<QDialog *>(w)->reject();
    });
    dlg.PrinterBtnClick();
    EXPECT_TRUE(vu);
}

TEST_F(PrintDlgTest, SmokePrintToAPdfFile)
{
    const QString sortie = dossier.filePath(u"impression.pdf"_s);
    ImprimantePdf(sortie);
    Modele();
    contexte.modeleDefini = true;
    contexte.imprimeVariab = Graphe(u"V"_s, {800, 400});
    TPrintDlg dlg(contexte);
    dlg.EnteteEdit->setText(u"Groupe 3"_s);
    dlg.ModeleVariabCB->setChecked(true);
    Imprime(dlg);
    EXPECT_TRUE(ImprimanteOK);
    QFile f(sortie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file begins with the bytes "%PDF", which is enough to show that a real document was
    // written.
    EXPECT_TRUE(f.read(4) == "%PDF");
}

} // namespace
