// The statistics options dialog, its settings in the native file, the printing of the
// statistics and what the exports reach of them.
#include "stat_fixture.h"

#include "commun/boutonAide.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include "app/langue.h"
#include "files/compileLatex.h"

#include "files/impressionDocument.h"
#include "files/latex.h"
#include "files/mesfile.h"
#include "files/saveasU.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/ligneswin.h"
#include "platform/imprimantes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

TEST_F(Statistique, TheDialogShowsAndTakesBackThePageSettings)
{
    document({{"x", {1, 2, 3, 4}}, {"n", {4, 3, 2, 1}}});
    // The helper picks x as the quantity analysed, n as its counts and the imposed-width class
    // mode, as the dialog's fields read back below.
    choisit("x", "n", csEcartImpose);
    StatPage = PageCourante()->Stat.get();
    StatPage->EcartDist = 0.5;
    StatPage->DebutDist = 0.25;
    // FormShow fills the fields from the page. A NaN reference leaves its edit empty. The
    // imposed-width mode shows the width edit and hides the counts group.
    StatOptDlg->FormShow();
    EXPECT_TRUE(StatOptDlg->EditCible->text().isEmpty()); // NaN: no reference
    EXPECT_EQ(StatOptDlg->ClasseGroupe->currentRow(), int(csEcartImpose));
    EXPECT_FALSE(StatOptDlg->EditAmplitude->isHidden());
    EXPECT_TRUE(StatOptDlg->EffectifGB->isHidden());
    EXPECT_EQ(StatOptDlg->ListeGr->currentItem()->text(), "x");
    EXPECT_EQ(StatOptDlg->EffectifCB->currentText(), "n");

    // A text that is not a number is refused, named, and nothing is taken.
    StatOptDlg->EditAmplitude->setText(QStringLiteral("beaucoup"));
    // The start is typed with a decimal comma. It is valid, yet it must not be taken while the
    // width beside it is refused.
    StatOptDlg->EditDebut->setText(QStringLiteral("0,75"));
    // OKBtnClick reads the fields and throws EGetFloatError on the first text that is no number.
    // The message is built from erSaisieRefusee with the refused text, so the user sees what was
    // wrong.
    try {
        StatOptDlg->OKBtnClick();
        ADD_FAILURE() << "beaucoup was taken";
    } catch (const EGetFloatError &e) {
        EXPECT_EQ(e.Message, constmes::erSaisieRefusee.arg(QStringLiteral("beaucoup"), constmes::erParentheseOuvrante));
    }
    // Nothing is written to the page when one field fails: neither the bad width nor the good
    // start replaces 0.5 and 0.25.
    EXPECT_EQ(StatPage->EcartDist, 0.5);
    EXPECT_EQ(StatPage->DebutDist, 0.25);
    // An empty width keeps the one set, the start is taken.
    StatOptDlg->EditAmplitude->clear();
    // With the width empty, the 0.5 already set stays, and "0,75" now goes through as 0.75.
    StatOptDlg->OKBtnClick();
    EXPECT_EQ(StatPage->EcartDist, 0.5);
    EXPECT_EQ(StatPage->DebutDist, 0.75);
    // An empty reference edit keeps the reference as NaN, the value that means no reference.
    EXPECT_TRUE(std::isnan(StatPage->Cible));

    StatOptDlg->EditCible->setText(QStringLiteral("12,5"));
    // Choosing the frequency mode retitles the counts group and hides the width edit at once,
    // before OK is pressed.
    StatOptDlg->ClasseGroupe->setCurrentRow(csFrequenceDonnee);
    EXPECT_EQ(StatOptDlg->EffectifGB->title(), "Fréquence");
    EXPECT_TRUE(StatOptDlg->EditAmplitude->isHidden());
    // Row 1 of the list is n, as the document lists x then n, so OK makes n the quantity analysed
    // and moves IndexStat to it.
    StatOptDlg->ListeGr->setCurrentRow(1);
    StatOptDlg->OKBtnClick();
    EXPECT_EQ(StatPage->Cible, 12.5);
    EXPECT_EQ(StatPage->ClasseStat, csFrequenceDonnee);
    EXPECT_EQ(StatOptDlg->NomStat, "n");
    EXPECT_EQ(IndexStat, IndexNom("n"));
}

TEST_F(Statistique, TheOptionsButtonOpensTheDialogAndOKRebuilds)
{
    document({{"a", {1, 2, 3, 4}}, {"b", {2.5, 3, 3.5, 7}}});
    montreOnglet();
    // The modification set is emptied so that gmXY after OK can only come from the rebuild that OK
    // asks for.
    GrapheStat->modif = {};
    bool vu = false;
    // The button's click blocks in the modal dialog's loop. A zero-delay timer runs once that loop
    // starts, finds the dialog as the active modal widget and drives it. vu records that it was
    // found.
    QTimer::singleShot(0, [&vu] {
        auto *dlg = qobject_cast<TStatOptDlg *>(QApplication::activeModalWidget());
        vu = dlg != nullptr;
        if (dlg == nullptr)
            return;
        dlg->ListeGr->setCurrentRow(0);
        dlg->CourbeGaussCB->setChecked(true);
        dlg->OKBtn->click();
    });
    OngletStat->OptionStatBtn->click();
    EXPECT_TRUE(vu);
    EXPECT_EQ(StatOptDlg->NomStat, "a");
    EXPECT_TRUE(GrapheStat->modif.contient(gmXY));
    // The curve is looked for once the statistics graph has been painted.
    fenetre->PaintBoxStat->repaint();
    EXPECT_EQ(StatOptDlg->windowTitle(), "Statistique : a");
    EXPECT_NE(courbe("gauss"), nullptr);
}

// "Aide": the help at the statistics topic, the reference typed kept, and taken by OK.
TEST_F(Statistique, HelpKeepsTheReferenceTypedForOK)
{
    document({{"a", {1, 2, 3, 4}}, {"b", {2.5, 3, 3.5, 7}}});
    montreOnglet();
    QString lu;
    // ClicAide opens the dialog, sets it up, presses the help button named HelpBtn, then runs the
    // last step. The asserts show that the dialog stays open through the help, the reference typed
    // before is still there, and OK then takes it.
    const TclicAide aide = ClicAide<TStatOptDlg>(
        [] { OngletStat->OptionStatBtn->click(); }, QStringLiteral("HelpBtn"),
        [](TStatOptDlg &d) {
            d.ListeGr->setCurrentRow(0);
            d.EditCible->setText(QStringLiteral("2,5"));
        },
        [&lu](TStatOptDlg &d) {
            lu = d.EditCible->text();
            d.OKBtn->click();
        });
    EXPECT_TRUE(aide.ouvert);
    EXPECT_TRUE(aide.resteOuvert);
    EXPECT_EQ(lu, "2,5");
    EXPECT_EQ(aide.urls, QStringList{AdresseAide(QStringLiteral("statistique"))});
    EXPECT_EQ(StatPage->Cible, 2.5);
}

// "Incertitude-type référence" typed in the options weighs in the Z-score, |reference − m| /
// √(u(m)² + u²), shown in the grid; the dialog shows it again for the page.
TEST_F(Statistique, TheZScoreTakesTheReferenceUncertaintyTyped)
{
    // Mean 10.1; the squared deviations 0.09, 0, 0.04, 0.04 and 0.09 sum to 0.26.
    const TVecteur longueurs{9.8, 10.1, 10.3, 9.9, 10.4};
    document({{"L", longueurs}}, "cm");
    montreOnglet();
    double m = 0, s2 = 0;
    for (double x : longueurs)
        m += x;
    m /= double(longueurs.size());
    for (double x : longueurs)
        s2 += (x - m) * (x - m);
    // The variance of the mean is s²/n with the sample variance s² = s2/(n−1). Here 0.26/4/5 =
    // 0.013, so u(m) ≈ 0.114.
    const double um2 = s2 / double(longueurs.size() - 1) / double(longueurs.size()); // u(m)²
    const struct
    {
        QString texte;
        double u;
    } cas[] = {{QString(), 0}, {QStringLiteral("0,5"), 0.5}, {QStringLiteral("3"), 3}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        // Each case opens the dialog afresh, so the timer is armed anew before each click of the
        // options button.
        QTimer::singleShot(0, [&c] {
            auto *dlg = qobject_cast<TStatOptDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->EditCible->setText(QStringLiteral("10"));
            dlg->editIncertCible->setText(c.texte);
            dlg->OKBtn->click();
        });
        OngletStat->OptionStatBtn->click();
        // The grid and the Z-score are checked after the graph is painted.
        fenetre->PaintBoxStat->repaint();
        const double z = std::abs(10 - m) / std::sqrt(um2 + c.u * c.u);
        EXPECT_NEAR(StatPage->Zscore, z, 1e-12 * z);
        // The grid has twelve rows, with the Z-score named in row 10 and its value shown through
        // FormatPrecision.
        ASSERT_EQ(OngletStat->StatGrid->rowCount(), 12);
        EXPECT_EQ(OngletStat->StatGrid->item(10, 0)->text(), "Z-score");
        EXPECT_EQ(OngletStat->StatGrid->item(10, 1)->text(), FormatPrecision(z));
    }
    capture(fenetre.get(), QStringLiteral("statistique_zscore"));
    // Shown again after the last case, the dialog reads back the page's reference 10 and
    // uncertainty 3, formatted as the grid formats them.
    StatOptDlg->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(StatOptDlg->EditCible->text(), FormatPrecision(10));
    EXPECT_EQ(StatOptDlg->editIncertCible->text(), FormatPrecision(3));
    capture(StatOptDlg, QStringLiteral("statistique_options_incertitude"));
    StatOptDlg->hide();
}

// One document after another: the quantity chosen in the list, the curves and marks ticked
// and the grid of the statistics graph are the document's. The same table opened again
// without saving shows its own statistics again: its second variable, no curve, no grid.
TEST_F(Statistique, TheSettingsOfADocumentDoNotStayForTheNext)
{
    // The table is written with semicolons and decimal commas, the way the open reads it.
    const QString csv = home.path() + QStringLiteral("/mesures.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x;y\n0,5;1,25\n1,5;2,5\n2,5;3,75\n3,5;4,4\n");
    }
    // The open dialog returns this file, and the Non answer is queued for the question the open
    // may ask. The file name is checked so a failed open cannot pass for the second one.
    const auto ouvre = [&] {
        dialogues->noms = {csv};
        dialogues->reponses = {TreponseDialogue::Non};
        fenetre->FileOpenItem->trigger();
        ASSERT_EQ(NomFichierDonnees, csv);
        montreOnglet();
    };
    ouvre();
    // A freshly opened table analyses its second variable, y.
    ASSERT_EQ(StatOptDlg->NomStat, "y");
    // Choosing x in the tab's list changes the quantity analysed at once.
    fenetre->ListeNom->setCurrentIndex(0);
    ASSERT_EQ(StatOptDlg->NomStat, "x");
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TStatOptDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->CourbeGaussCB->setChecked(true);
        dlg->int2SigmaCB->setChecked(true);
        dlg->GrilleCB->setChecked(true);
        dlg->OKBtn->click();
    });
    OngletStat->OptionStatBtn->click();
    fenetre->PaintBoxStat->repaint();
    ASSERT_NE(courbe("gauss"), nullptr);
    ASSERT_TRUE(GrapheStat->OptionGraphe.contient(OgQuadrillage));

    // The same file is opened again without saving. Everything ticked for x must be gone, and y
    // must be chosen again.
    ouvre();
    EXPECT_EQ(StatOptDlg->NomStat, "y");
    EXPECT_EQ(fenetre->ListeNom->currentText(), "y");
    EXPECT_EQ(StatOptDlg->construction.titre, "Statistique : y");
    for (const QCheckBox *c : {StatOptDlg->CourbeGaussCB, StatOptDlg->int2SigmaCB, StatOptDlg->GrilleCB})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(courbe("gauss"), nullptr);
    EXPECT_TRUE(StatOptDlg->construction.marques.empty());
    EXPECT_FALSE(GrapheStat->OptionGraphe.contient(OgQuadrillage));
}

// Another quantity chosen in the options: the tab's list and the dialog's title name it at
// once, as the graph and the grids do.
TEST_F(Statistique, TheListAndTheTitleFollowTheQuantityTheOptionsChose)
{
    document({{"a", {1, 2, 3, 4}}, {"b", {5, 7, 7, 9}}, {"c", {1, 1, 2, 3}}});
    montreOnglet();
    // With three quantities, b is analysed at first.
    ASSERT_EQ(fenetre->ListeNom->currentText(), "b");
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TStatOptDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->ListeGr->setCurrentRow(2);
        dlg->OKBtn->click();
    });
    OngletStat->OptionStatBtn->click();
    ASSERT_EQ(StatOptDlg->NomStat, "c");
    EXPECT_EQ(fenetre->ListeNom->currentText(), "c");
    QCoreApplication::processEvents();
    EXPECT_EQ(StatOptDlg->windowTitle(), "Statistique : c");
    // The grid's row 2 now reads c's figures.
    EXPECT_EQ(OngletStat->StatGrid->item(2, 1)->text().left(1), "3");
    // Chosen back in the list: the dialog's title follows too.
    fenetre->ListeNom->setCurrentIndex(0);
    // The events are run before the title is read, as they were after OK above.
    QCoreApplication::processEvents();
    EXPECT_EQ(StatOptDlg->windowTitle(), "Statistique : a");
}

// In the open dialog, another quantity chosen in the list: the title names it at once, and
// the counts' list is never left on the quantity analysed, whichever it is.
TEST_F(Statistique, TheTitleAndTheCountsFollowTheQuantityChosenInTheDialog)
{
    document({{"a", {1.5, 2.5, 3.5, 4.5}}, {"b", {5.5, 7.5, 7.5, 9.5}}, {"c", {1.25, 1.5, 2, 3}}});
    montreOnglet();
    ASSERT_EQ(StatOptDlg->NomStat, "b");
    // The counts list starts on a, not on b, the quantity analysed.
    ASSERT_EQ(StatOptDlg->NomEffectif, "a");
    std::vector<std::pair<QString, QString>> vus; // title, counts
    QTimer::singleShot(0, [&vus] {
        auto *dlg = qobject_cast<TStatOptDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        vus.emplace_back(dlg->windowTitle(), dlg->EffectifCB->currentText());
        // The given-counts mode puts the counts list in use. Then rows a, c, b and a are chosen in
        // turn.
        dlg->ClasseGroupe->setCurrentRow(csEffectifDonne);
        for (int rang : {0, 2, 1, 0}) {
            dlg->ListeGr->setCurrentRow(rang);
            vus.emplace_back(dlg->windowTitle(), dlg->EffectifCB->currentText());
        }
        capture(dlg, QStringLiteral("statistique_options_choix"));
        // Rejecting closes the dialog without applying anything. Only the pairs seen inside it
        // matter.
        dlg->reject();
    });
    OngletStat->OptionStatBtn->click();
    // When a is chosen, the counts move from a to b. When c is chosen, they stay on b. When b is
    // chosen, they leave it for a.
    const std::vector<std::pair<QString, QString>> attendus{{u"Statistique : b"_s, u"a"_s},
                                                           {u"Statistique : a"_s, u"b"_s},
                                                           {u"Statistique : c"_s, u"b"_s},
                                                           {u"Statistique : b"_s, u"a"_s},
                                                           {u"Statistique : a"_s, u"b"_s}};
    EXPECT_EQ(vus, attendus);
}

TEST_F(Statistique, PictureOfTheDialog)
{
    document({{"x", {1, 2, 3, 4}}, {"n", {4, 3, 2, 1}}});
    choisit("x", "n", csEffectifDonne);
    reconstruit();
    StatOptDlg->show();
    QCoreApplication::processEvents();
    // The dialog is expected to have this fixed size in given-counts mode, with its counts group
    // shown.
    EXPECT_EQ(StatOptDlg->size(), QSize(452, 329));
    EXPECT_FALSE(StatOptDlg->EffectifGB->isHidden());
    capture(StatOptDlg, QStringLiteral("statistique_options"));
    StatOptDlg->hide();
}

// In English the choices of classes read as the translation table has them, the others stay;
// back in French, the French ones again. A list of quantity names is never translated.
TEST_F(Statistique, TheClassChoicesFollowTheLanguage)
{
    document({{"x", {1, 2, 3, 4}}, {"n", {4, 3, 2, 1}}});
    reconstruit();
    QListWidget &choix = *StatOptDlg->ClasseGroupe;
    // This list stands outside the dialog and holds a quantity's name. It shows that switching
    // language leaves such a list alone.
    QListWidget noms;
    noms.addItem(QStringLiteral("Temps")); // a quantity of that name
    noms.show();
    const auto textes = [&choix] {
        QStringList t;
        for (int i = 0; i < choix.count(); ++i)
            t.append(choix.item(i)->text());
        return t;
    };
    // The French texts are taken before the switch, so the switch back can be compared with them
    // exactly.
    const QStringList francais = textes();
    ChoisitLangue(TLanguagePstCirc::en);
    StatOptDlg->show(); // shown after the switch
    // Only the first three choices are translated. The two given-counts choices stay in French.
    EXPECT_EQ(textes(), (QStringList{u"Automatic"_s, u"number of classes imposed"_s, u"imposed class amplitude"_s,
                                     u"Effectif et moyenne donnés"_s, u"Fréquence et moyenne données"_s}));
    EXPECT_EQ(noms.item(0)->text(), u"Temps");
    capture(StatOptDlg, QStringLiteral("statistique_options_anglais"));
    StatOptDlg->hide();
    ChoisitLangue(TLanguagePstCirc::fr);
    EXPECT_EQ(textes(), francais);
}

class ReglagesStatistique : public Statistique
{
protected:
    // Each test starts with x and n and a native file name in the test's home folder.
    void SetUp() override
    {
        Statistique::SetUp();
        document({{"x", {1, 2, 3, 4}}, {"n", {4, 3, 2, 1}}});
        nom = home.path() + QStringLiteral("/stat.mw3");
    }
    // The two names and the five options are set straight on the dialog, in the order the native
    // file writes them.
    static void regle(const QString &x, const QString &y, bool gauss, bool distribution, int classe, bool poisson,
                      bool binome)
    {
        StatOptDlg->NomStat = x;
        StatOptDlg->NomEffectif = y;
        StatOptDlg->CourbeGaussCB->setChecked(gauss);
        StatOptDlg->DistributionCB->setChecked(distribution);
        StatOptDlg->ClasseGroupe->setCurrentRow(classe);
        StatOptDlg->CourbePoissonCB->setChecked(poisson);
        StatOptDlg->CourbeBinomeCB->setChecked(binome);
    }
    // The five options as integers: the check boxes as 0 or 1, the class mode as its row.
    static std::vector<int> options()
    {
        return {StatOptDlg->CourbeGaussCB->isChecked(), StatOptDlg->DistributionCB->isChecked(),
                StatOptDlg->ClasseGroupe->currentRow(), StatOptDlg->CourbePoissonCB->isChecked(),
                StatOptDlg->CourbeBinomeCB->isChecked()};
    }
    // The document is emptied before reading, so whatever the read leaves in place comes from the
    // file or from the dialog, not from the old document.
    bool relit()
    {
        ResetDocument();
        NomFichierDonnees = nom;
        return FichierMesuriel.LitWin();
    }
    // The settings lines given, read from their first one.
    static void lit(const QByteArray &lignes)
    {
        ChargeTravailWin(lignes);
        LitLigneWin();
        StatOptDlg->litConfig();
    }
    QString nom;
};

TEST_F(ReglagesStatistique, TheNativeFileKeepsTheNamesAndTheFiveOptions)
{
    regle("x", "n", true, false, 2, true, false);
    ASSERT_TRUE(FichierMesuriel.EcritWin(nom));
    const QByteArray texte = contenu(nom);
    // The section holds "&1 X" and "&1 Y", each followed by one name, then "&5 Options" followed
    // by five lines. Either line ending is accepted.
    EXPECT_TRUE(texte.contains("STATISTIQUE\r\n&1 X\r\nx\r\n&1 Y\r\nn\r\n&5 Options\r\n1\r\n0\r\n2\r\n1\r\n0\r\n")
                || texte.contains("STATISTIQUE\n&1 X\nx\n&1 Y\nn\n&5 Options\n1\n0\n2\n1\n0\n"))
        << texte.toStdString();
    // Other values are set before reading, so the ones that come back prove they came from the
    // file.
    regle("autre", "rien", false, true, 4, false, true);
    ASSERT_TRUE(relit());
    EXPECT_EQ(StatOptDlg->NomStat, "x");
    EXPECT_EQ(StatOptDlg->NomEffectif, "n");
    EXPECT_EQ(options(), (std::vector<int>{1, 0, 2, 1, 0}));
}

// The XML document keeps the same settings as the native file, in its STATISTIQUE element.
// Greek names go in the coding of the names section, and come back as they were.
TEST_F(ReglagesStatistique, GreekNamesComeBackFromTheNativeFile)
{
    document({{u"λ"_s, {1, 2, 3, 4}}, {u"θ"_s, {1, 2, 3, 4}}, {u"ν"_s, {4, 3, 2, 1}}});
    regle(u"θ"_s, u"ν"_s, true, false, 2, true, false);
    ASSERT_TRUE(FichierMesuriel.EcritWin(nom));
    // Other names are set first, so θ and ν can only come back from the file.
    regle("autre", "rien", false, true, 4, false, true);
    ASSERT_TRUE(relit());
    EXPECT_EQ(StatOptDlg->NomStat, u"θ"_s);
    EXPECT_EQ(StatOptDlg->NomEffectif, u"ν"_s);
}

// θ chosen in the statistics tab, the document saved by Enregistrer sous… and opened again by
// Ouvrir: the tab shows θ again, not the quantity it falls back on.
TEST_F(Statistique, AGreekQuantityChosenComesBackWithTheSavedDocument)
{
    document({{u"λ"_s, {1, 2, 3, 4}}, {u"μ"_s, {5, 7, 7, 9}}, {u"θ"_s, {1, 1, 2, 2}}});
    montreOnglet();
    fenetre->ListeNom->setCurrentIndex(2);
    ASSERT_EQ(StatOptDlg->NomStat, u"θ"_s);
    // The save-as dialog is given the name stat, which lands in the documents folder as stat.mw3.
    QTimer::singleShot(0, [] {
        auto *dialogue = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogue, nullptr);
        dialogue->NomEdit->setText(QStringLiteral("stat"));
        dialogue->OkBtnClick();
    });
    fenetre->FileSaveAsItem->trigger();
    const QString fichier = RepDocuments + QStringLiteral("stat.mw3");
    ASSERT_EQ(NomFichierDonnees, fichier);
    // The open dialog returns the saved file.
    dialogues->noms = {fichier};
    fenetre->FileOpenItem->trigger();
    ASSERT_EQ(NomFichierDonnees, fichier);
    montreOnglet();
    EXPECT_EQ(fenetre->ListeNom->currentText(), u"θ"_s);
    EXPECT_EQ(StatOptDlg->NomStat, u"θ"_s);
}

TEST_F(ReglagesStatistique, TheXMLDocumentKeepsTheNamesAndTheFiveOptions)
{
    const QString xml = home.path() + QStringLiteral("/stat.mxml");
    regle("x", "n", true, false, 2, true, false);
    ASSERT_TRUE(FichierMesuriel.EcritXML(xml));
    const QByteArray texte = contenu(xml);
    EXPECT_TRUE(texte.contains("<STATISTIQUE>")) << texte.toStdString();
    // Other values are set first, so the checks below can only pass through the XML read.
    regle("autre", "rien", false, true, 4, false, true);
    ResetDocument();
    ASSERT_TRUE(FichierMesuriel.LitXML(xml, true));
    EXPECT_EQ(StatOptDlg->NomStat, "x");
    EXPECT_EQ(StatOptDlg->NomEffectif, "n");
    EXPECT_EQ(options(), (std::vector<int>{1, 0, 2, 1, 0}));
}

TEST_F(ReglagesStatistique, AFileWithoutTheSectionLeavesTheSettings)
{
    {
        const TgardeSectionReglages absente(CleStatistique, {});
        ASSERT_TRUE(FichierMesuriel.EcritWin(nom));
    }
    EXPECT_FALSE(contenu(nom).contains("STATISTIQUE"));
    // These values must survive the read of a file that has no statistics section.
    regle("garde", "aussi", true, true, 3, true, true);
    ASSERT_TRUE(relit());
    EXPECT_EQ(StatOptDlg->NomStat, "garde");
    EXPECT_EQ(StatOptDlg->NomEffectif, "aussi");
    EXPECT_EQ(options(), (std::vector<int>{1, 1, 3, 1, 1}));
}

TEST_F(ReglagesStatistique, OptionsOfThreeLinesLeaveTheLaws)
{
    regle("x", "n", false, false, 0, true, true);
    // Three option lines set gauss 1, distribution 1 and class 3; Poisson and binomial keep the
    // true set above. The unknown "&2 Autre" is skipped with its two lines, then X reads n. The
    // literal is split so the hex escape cannot take the 0 that follows.
    lit("&3 Options\n1\n1\n3\n&2 Autre\na\nb\n&1 X\nn\n\xA3" "0 FIN\n");
    EXPECT_EQ(options(), (std::vector<int>{1, 1, 3, 1, 1}));
    EXPECT_EQ(StatOptDlg->NomStat, "n"); // the unknown sub-section skipped whole
    // Reading stops at the next section line and leaves it in LigneWin for the caller.
    EXPECT_TRUE(LigneWin.startsWith(CarSection));
}

TEST_F(ReglagesStatistique, AClassLineThatIsNoIntegerIsTheReadersError)
{
    // "deux" in the class line is no integer, and litConfig throws the reader's error.
    EXPECT_THROW(lit("&5 Options\n1\n0\ndeux\n0\n0\n"), EGetFloatError);
    // Through the reader: the file is refused.
    regle("x", "n", true, false, 2, false, false);
    ASSERT_TRUE(FichierMesuriel.EcritWin(nom));
    QByteArray texte = contenu(nom);
    const int i = texte.indexOf("&5 Options");
    ASSERT_GE(i, 0);
    // From "&5 Options", three line ends on, is the start of the third option line, the class line
    // written as 2. That one character becomes 2.5.
    const int debutClasse = texte.indexOf('\n', texte.indexOf('\n', texte.indexOf('\n', i) + 1) + 1) + 1;
    texte.replace(debutClasse, 1, "2.5");
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte);
    f.close();
    EXPECT_FALSE(relit());
    // The file is refused, and either an error text is left or a message was shown.
    EXPECT_FALSE(ErreurFichier.isEmpty() && dialogues->vus.empty());
}

class ImpressionStatistique : public Statistique
{
protected:
    void SetUp() override
    {
        Statistique::SetUp();
        pdf = home.path() + QStringLiteral("/stat.pdf");
        // The printer service offers a single printer, PDF, and each printer it makes writes a
        // high-resolution PDF to the test's file.
        TserviceImprimantes service;
        service.noms = [] { return QStringList{QStringLiteral("PDF")}; };
        service.cree = [this](const QString &) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            return p;
        };
        garde = std::make_unique<TgardeServiceImprimantes>(std::move(service));
        document({{"L", {10.2, 10.4, 9.9, 10.1, 9.7, 10.0}}});
        choisit("L", "L", csAuto);
        reconstruit();
        fenetre->resize(900, 600);
    }
    void TearDown() override
    {
        // The guard is released before the base fixture's teardown runs.
        garde.reset();
        Statistique::TearDown();
    }
    QString pdf;
    std::unique_ptr<TgardeServiceImprimantes> garde;
};

TEST_F(ImpressionStatistique, PrintingAsksFirstAndWritesTheJob)
{
    // Answered Non, the question "Impression du graphe" is asked once, and no file is written.
    dialogues->reponses = {TreponseDialogue::Non};
    StatOptDlg->ImprimerBeginEnd();
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, "Impression du graphe");
    EXPECT_FALSE(QFile::exists(pdf));

    dialogues->reponses = {TreponseDialogue::Oui};
    StatOptDlg->ImprimerBeginEnd();
    // Answered Oui, the job writes a PDF.
    EXPECT_TRUE(contenu(pdf).startsWith("%PDF"));
    EXPECT_EQ(StatOptDlg->TitreImpression(), "Statistique : L");
}

TEST_F(ImpressionStatistique, TheExportsReachTheGraphAndBothGrids)
{
    TcontexteLatex contexte;
    // Before the views complete it, a fresh context does not reach the statistics graph.
    EXPECT_FALSE(VisibiliteLatex(contexte).grapheStat);
    ServiceVues().CompleteContexte(contexte);
    EXPECT_TRUE(VisibiliteLatex(contexte).grapheStat);
    EXPECT_TRUE(VisibiliteImpression(contexte).grapheStat);
    ASSERT_NE(contexte.statGrid, nullptr);
    ASSERT_NE(contexte.distGrid, nullptr);
    EXPECT_EQ(contexte.statGrid->Lignes(), 8);
    EXPECT_EQ(contexte.statGrid->Cellule(0, 0), "Taille ");
    // The distribution grid carries a header row of its own, so it has one row more than the tab's
    // grid.
    EXPECT_EQ(contexte.distGrid->Cellule(0, 2), "Taille "); // its header row first
    EXPECT_EQ(contexte.distGrid->Lignes(), OngletStat->DistGrid->rowCount() + 1);

    TchoixLatex choix;
    choix.grapheStat = true;
    const QString tex = home.path() + QStringLiteral("/stat.tex");
    // The export asks only for the statistics graph. The text must still hold the figures of the
    // grid.
    ExporteLatex(tex, choix, contexte);
    const QByteArray texte = contenu(tex);
    EXPECT_TRUE(texte.contains("Etendue : mini")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("Maximum"));
}

// The histogram of counts in thousands in the LaTeX export: its ordinate's unit is the power
// of ten alone, "N/10³" with no product sign after it, and the document compiles. The data
// points stay at the foot of the classes, as on the tab.
TEST_F(Statistique, TheExportedHistogramOfLargeCountsCompiles)
{
    // Three quarters of the values in one class.
    TVecteur valeurs(4000);
    // 3000 values are 10.5. The other 1000, at multiples of 4, are 10 + 0.025·(i mod 40), that is
    // 10.0, 10.1 up to 10.9, 100 each. The class of 10.5 thus counts in thousands.
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        valeurs[i] = i % 4 != 0 ? 10.5 : 10 + 0.025 * double(i % 40);
    document({{"L", valeurs}}, QStringLiteral("m"));
    choisit("L", "L", csAuto);
    reconstruit();
    montreOnglet();
    TcontexteLatex contexte;
    ServiceVues().CompleteContexte(contexte);
    const TchoixLatex choix{false, false, false, false, true, false};
    const QString tex = home.path() + QStringLiteral("/histogramme.tex");
    ExporteLatex(tex, choix, contexte);
    const QString texte = QString::fromUtf8(contenu(tex));
    // The ordinate reads N/10³, the power of ten in siunitx, with no product sign.
    EXPECT_TRUE(texte.contains(QStringLiteral(",ylabel={N/\\si{10^3}}"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("\\addplot[ybar interval,"))) << texte.toStdString();
    // The data at the foot of the classes, as the tab draws them.
    EXPECT_TRUE(texte.contains(QStringLiteral(",only marks,mark=+] file {histogramme-"))) << texte.toStdString();

    // Without a complete LaTeX the text checks above stand alone and the compile is skipped.
    if (!PdflatexComplet())
        GTEST_SKIP() << "pdflatex with pgfplots, babel-french and siunitx is not installed";
    // CompileLatex returns an empty text when the document compiles.
    EXPECT_EQ(CompileLatex(home.path(), QStringLiteral("histogramme.tex")), QString()) << texte.toStdString();
    // To look at it: the document and its picture kept in $MESURIEL_PNG.
    if (const QString garde = qEnvironmentVariable("MESURIEL_PNG"); !garde.isEmpty())
        for (const QString &n : QDir(home.path()).entryList({QStringLiteral("histogramme*")}, QDir::Files))
            QFile::copy(QDir(home.path()).filePath(n), QDir(garde).filePath(n));
}

} // namespace
