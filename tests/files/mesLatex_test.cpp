// The LaTeX export dialog, offscreen and without exec(): its boxes, which of them the
// document shows, and the file name asked through the shared file-name dialog (answered
// once it is open): written, cancelled, or failing to be written.
#include "files/mesLatex.h"
#include "latexDocument.h"

#include "reponseNomFichier.h"
#include "document/modele/sauvegarde.h"
#include "numerics/constmes.h"

#include <QCheckBox>
#include <QPushButton>

#include <functional>

namespace {

class LatexDlgTest : public LatexTest
{
protected:
    void SetUp() override
    {
        LatexTest::SetUp();
        SaveAsForm = &nom;
        contexte.aujourdhui = [] { return QDate(2024, 5, 3); };
        contexte.grapheVariab = [this](const QString &fichier, QChar suffixe) {
            appels.append(QFileInfo(fichier).fileName() + suffixe);
            modeLatexVu = ModeLatex;
        };
    }
    void TearDown() override
    {
        SaveAsForm = nullptr;
        ChoixLatexRetenus = {};
        LatexTest::TearDown();
    }
    // The file-name dialog, once open, gets texte and OK (or Cancel when texte is empty).
    void Repond(const QString &texte) { RepondNomFichier(u"Sauvegarde au format Latex"_s, u".tex"_s, texte); }

    TSaveAsForm nom;
    TcontexteLatex contexte;
    QStringList appels;
    bool modeLatexVu = false;
};

TEST_F(LatexDlgTest, CaptionsAndDefaultTicks)
{
    contexte.grapheFourier = [](const QString &, QChar) {};
    contexte.grapheStat = [](const QString &, QChar) {};
    contexte.modeleDefini = true;
    Exp(u"t"_s);
    Exp(u"x"_s);
    int pos = 0, lon = 0;
    ASSERT_TRUE(Modeles[1]->compileM(u"x(t)=a*t+b"_s, pos, lon));
    NbreModele = 1;
    NouvellePage();
    NouvellePage();
    TLatexDlg dlg(contexte);
    EXPECT_EQ(LatexDlg, &dlg);
    EXPECT_EQ(dlg.windowTitle(), u"Export Latex"_s);
    const std::tuple<QCheckBox *, QString, bool> cases[] = {
        {dlg.GrandeursCB, u"Expressions"_s, true},          {dlg.ModeleVariabCB, u"Modélisation"_s, true},
        {dlg.GrapheVariabCB, u"Graphe"_s, true},            {dlg.GrapheFourierCB, u"Graphe Fourier"_s, false},
        {dlg.GrapheStatCB, u"Statistique"_s, false},        {dlg.GridParamCB, u"Tableau paramètres"_s, false},
    };
    for (const auto &[boite, texte, coche] : cases) {
        EXPECT_EQ(boite->text(), texte);
        EXPECT_EQ(boite->isChecked(), coche) << texte.toStdString();
    }
    EXPECT_EQ(dlg.PrintBtn->text(), u"Enregistrer"_s);
    EXPECT_EQ(dlg.CancelBtn->text(), u"Abandon"_s);
    EXPECT_EQ(dlg.HelpBtn->text(), u"Aide"_s);
    dlg.GrapheStatCB->setChecked(true);
    dlg.show(); // FormActivate: every part exists here
    for (const auto &[boite, texte, coche] : cases)
        EXPECT_TRUE(boite->isVisible()) << texte.toStdString();
    EXPECT_TRUE(dlg.GrapheStatCB->isChecked());
    const QImage image = dlg.grab().toImage();
    EXPECT_GE(image.width(), 286);
    // As tall as its boxes and buttons need: every box whole, no empty band below.
    EXPECT_EQ(image.height(), dlg.sizeHint().height());
    for (const auto &[boite, texte, coche] : cases)
        EXPECT_LE(boite->mapTo(&dlg, boite->rect().bottomRight()).y(), image.height()) << texte.toStdString();
    if (const QByteArray dossier = qgetenv("MESURIEL_CAPTURES"); !dossier.isEmpty())
        image.save(QString::fromLocal8Bit(dossier) + u"/latex.png"_s);
}

TEST_F(LatexDlgTest, PartsThatDoNotExistAreHiddenAndUnticked)
{
    Exp(u"t"_s);
    Exp(u"m"_s, Constante);
    NouvellePage(); // one page: no parameter table
    TLatexDlg dlg(contexte);
    for (QCheckBox *b : {dlg.GrapheFourierCB, dlg.GrapheStatCB, dlg.GridParamCB, dlg.ModeleVariabCB})
        b->setChecked(true);
    dlg.show();
    for (QCheckBox *b : {dlg.GrapheFourierCB, dlg.GrapheStatCB, dlg.GridParamCB, dlg.ModeleVariabCB}) {
        EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
        EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
    }
    EXPECT_TRUE(dlg.GrandeursCB->isVisible() && dlg.GrapheVariabCB->isVisible());
    const TchoixLatex c = dlg.Choix();
    EXPECT_TRUE(c.grandeurs && c.grapheVariab && !c.modele && !c.grapheFourier && !c.grapheStat && !c.gridParam);
    QCoreApplication::processEvents(); // the layout closes the gaps of the hidden boxes
    if (const QByteArray dossier = qgetenv("MESURIEL_CAPTURES"); !dossier.isEmpty())
        dlg.grab().toImage().save(QString::fromLocal8Bit(dossier) + u"/latex_reduit.png"_s);
}

// A hidden box takes no room: the dialog is shorter without the parameters table's box.
TEST_F(LatexDlgTest, HiddenBoxesLeaveNoEmptyBand)
{
    contexte.grapheFourier = [](const QString &, QChar) {};
    contexte.grapheStat = [](const QString &, QChar) {};
    Exp(u"t"_s);
    Exp(u"m"_s, Constante);
    NouvellePage();
    NouvellePage();
    TLatexDlg tout(contexte);
    tout.show();
    ASSERT_TRUE(tout.GridParamCB->isVisible());
    SupprimePage(2, false);
    TLatexDlg reduit(contexte);
    reduit.show();
    ASSERT_FALSE(reduit.GridParamCB->isVisible());
    EXPECT_LT(reduit.height(), tout.height());
    EXPECT_GE(reduit.width(), 286);
}

// The next dialog offers the ticks of the last export; a box hidden at an export keeps the
// tick it had.
TEST_F(LatexDlgTest, TheNextDialogOffersTheTicksOfTheLastExport)
{
    Exp(u"t"_s);
    NouvellePage();
    contexte.grapheFourier = [](const QString &, QChar) {};
    const auto exporte = [this](const QString &nom, const std::function<void(TLatexDlg &)> &coche) {
        TLatexDlg dlg(contexte);
        dlg.show();
        coche(dlg);
        Repond(nom);
        dlg.PrintBtnClick();
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << nom.toStdString();
    };
    exporte(u"un"_s, [](TLatexDlg &d) {
        EXPECT_FALSE(d.GrapheFourierCB->isChecked());
        d.GrapheFourierCB->setChecked(true);
        d.GrapheVariabCB->setChecked(false);
    });
    contexte.grapheFourier = nullptr; // no Fourier window: its box hidden and unticked
    exporte(u"deux"_s, [](TLatexDlg &d) {
        EXPECT_FALSE(d.GrapheFourierCB->isVisible());
        EXPECT_FALSE(d.GrapheFourierCB->isChecked());
        EXPECT_FALSE(d.GrapheVariabCB->isChecked());
    });
    contexte.grapheFourier = [](const QString &, QChar) {};
    exporte(u"trois"_s, [](TLatexDlg &d) {
        EXPECT_TRUE(d.GrapheFourierCB->isChecked());
        EXPECT_FALSE(d.GrapheVariabCB->isChecked());
        EXPECT_TRUE(d.GrandeursCB->isChecked());
    });
}

TEST_F(LatexDlgTest, SaveWritesTheTickedPartsAndCloses)
{
    Exp(u"t"_s);
    memo.lignes = {u"'Mesures du 3 mai"_s};
    TLatexDlg dlg(contexte);
    dlg.show();
    Repond(u"séance 1"_s);
    dlg.PrintBtnClick();
    const QString fichier = chemin(u"séance 1.tex"_s);
    EXPECT_EQ(dlg.NomFichier(), fichier);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(ModeLatex);
    EXPECT_TRUE(modeLatexVu);
    EXPECT_EQ(appels, QStringList{u"séance 1.texV"_s});
    const QStringList lignes = QString::fromUtf8(Octets(fichier)).split(u'\n');
    // No model: its box was hidden and unticked.
    EXPECT_EQ(lignes.mid(20), (QStringList{u"Mesures du 3 mai"_s, u"\\end{document}"_s, QString()}));
    EXPECT_TRUE(dialogues.vus.empty());
}

TEST_F(LatexDlgTest, CancelWritesNothing)
{
    TLatexDlg dlg(contexte);
    dlg.show();
    Repond(QString());
    dlg.PrintBtnClick();
    EXPECT_TRUE(dlg.NomFichier().isEmpty());
    EXPECT_TRUE(dlg.isVisible()); // back to the choice of parts
    EXPECT_FALSE(ModeLatex);
    EXPECT_TRUE(appels.isEmpty());
    EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files).isEmpty());
    dlg.CancelBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(LatexDlgTest, AWriteErrorIsShownThenTheDialogCloses)
{
    TLatexDlg dlg(contexte);
    dlg.show();
    Repond(u"absent/rapport"_s); // a folder that does not exist
    dlg.PrintBtnClick();
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Erreur_);
    EXPECT_EQ(dialogues.vus[0].message, u"Erreur d'écriture du fichier "_s + chemin(u"absent/rapport.tex"_s));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(ModeLatex);
    // A unit shown after the export is in its display form again.
    Tunite u;
    u.setNomUnite(u"m/s²"_s);
    EXPECT_FALSE(u.UniteAxe(1).contains(u"\\si"_s));
}

} // namespace
