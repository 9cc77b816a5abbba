// The quantity creation dialog: the lines it hands back, the quantity it adds, and the
// refusals that keep it open with the document unchanged.
#include "grandeurs_fixture.h"

#include "app/newvar.h"
#include "document/modele/sauvegarde.h"
#include "numerics/constmes.h"
#include "platform/bureauScripte.h"

#include <QButtonGroup>

#include <cmath>

namespace {

// The fixture document holds the experimental quantities t, x and y on one page; each inner vector
// is one quantity's column, so t is 0,1,2,3, x is 0,2,4,6 and y is 1,1,2,2.
class CreationGrandeur : public DocumentGrandeurs
{
protected:
    void SetUp() override
    {
        DocumentGrandeurs::SetUp();
        t = experimentale(QStringLiteral("t"), QStringLiteral("s"));
        x = experimentale(QStringLiteral("x"), QStringLiteral("m"));
        y = experimentale(QStringLiteral("y"), QStringLiteral("V"));
        page({{0, 1, 2, 3}, {0, 2, 4, 6}, {1, 1, 2, 2}});
    }
    // The dialog for kind genre, with a name and a unit typed.
    void prepare(int genre, const QString &nom, const QString &unite = {})
    {
        // Initialise(genre) selects the kind and fills the lists from the document's quantities;
        // the name and unit are typed afterwards.
        dlg.Initialise(genre);
        dlg.NomEdit->setText(nom);
        dlg.UniteEdit->setText(unite);
    }

    CodeGrandeur t = 0, x = 0, y = 0;
    TNewVarDlg dlg;
};

TEST_F(CreationGrandeur, InitialiseFillsTheListsOfVariables)
{
    calculee(QStringLiteral("v"), QStringLiteral("diff(x,t)"));
    dlg.Initialise(TNewVarDlg::Derivee);
    // The four entries are t, x, y and the computed v; each list starts on the entry the test
    // expects.
    EXPECT_EQ(dlg.VarDeriveeXCB->count(), 4);
    EXPECT_EQ(dlg.VarDeriveeXCB->currentText(), u"t");
    EXPECT_EQ(dlg.VarDeriveeYCB->currentText(), u"x");
    EXPECT_EQ(dlg.VarLisseCB->currentText(), u"v");
    EXPECT_EQ(dlg.VarIntgCB->currentText(), u"t");
    EXPECT_EQ(dlg.PageControl->currentWidget(), dlg.DeriveeSheet);
    // The derivative options show only while ParametreDerivee is ticked.
    EXPECT_TRUE(dlg.OptionsDeriveeGB->isHidden());
    dlg.ParametreDerivee->setChecked(true);
    EXPECT_FALSE(dlg.OptionsDeriveeGB->isHidden());
    dlg.NomEdit->setText(QStringLiteral("dx"));
    // Both labels follow the name typed, with "=" appended.
    EXPECT_EQ(dlg.NomDerivee->text(), u"dx=");
    EXPECT_EQ(dlg.NomFonction->text(), u"dx=");
    dlg.GenreGrandeurRG->button(TNewVarDlg::Lissage)->click();
    EXPECT_EQ(dlg.PageControl->currentWidget(), dlg.LissageSheet);
}

TEST_F(CreationGrandeur, ANameWithASpaceLosesItBeforeTheTest)
{
    // The space is removed from the field itself, so both the existence test and the new quantity
    // use vx.
    prepare(TNewVarDlg::VariableExp, QStringLiteral("v x"), QStringLiteral("m"));
    dlg.SignifEdit->setText(QStringLiteral("position"));
    ASSERT_TRUE(ok(dlg));
    EXPECT_EQ(dlg.NomEdit->text(), u"vx");
    ASSERT_EQ(NbreGrandeurs, 4);
    // Tag is the index of the new quantity, 3 after t, x and y.
    EXPECT_EQ(dlg.Tag, 3);
    EXPECT_EQ(grandeurs[3]->nom, u"vx");
    EXPECT_EQ(grandeurs[3]->nomUnite(), u"m");
    EXPECT_EQ(grandeurs[3]->fonct.genreC, g_experimentale);
    // An experimental quantity has no compiled line and no initial line; its meaning comes back as
    // "'" followed by the name, "=" and the text.
    EXPECT_TRUE(dlg.LigneCompile.isEmpty());
    EXPECT_TRUE(dlg.LigneInit.isEmpty());
    EXPECT_EQ(dlg.LigneSignif, u"'vx=position");
    EXPECT_TRUE(ModifFichier);
}

TEST_F(CreationGrandeur, TheLinesOfEachComputedKind)
{
    // Each case builds a fresh dialog and fills every field the same way; only the kind chosen
    // decides which fields are read.
    const struct
    {
        int genre;
        QString nom, unite;
        bool options;
        QString ligne, uniteObtenue;
    } cas[] = {
        {TNewVarDlg::Fonction, "v", "m/s", false, "v=diff(x,t)_m/s", "m/s"},
        {TNewVarDlg::Derivee, "dx", "", true, "dx=DIFF(x,t,5,2)", "m/s"},
        {TNewVarDlg::Derivee, "dx", "", false, "dx=DIFF(x,t)", "m/s"},
        {TNewVarDlg::Lissage, "ys", "", false, "ys=LISSE(y,3)", "V"},
        {TNewVarDlg::Integrale, "q", "", false, "INTG(y,t)", "V.s"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.ligne.toStdString());
        TNewVarDlg d;
        d.Initialise(c.genre);
        d.NomEdit->setText(c.nom);
        d.UniteEdit->setText(c.unite);
        d.FonctionEdit->setText(QStringLiteral("diff(x,t)"));
        d.IntegraleEdit->setText(QStringLiteral("y"));
        // With the options on, the derivative line gains two more arguments, DIFF(x,t,5,2) against
        // DIFF(x,t).
        d.ParametreDerivee->setChecked(c.options);
        // The spin set to 4 shows up as 3 in the smoothing line LISSE(y,3).
        d.LissageRG->setValue(4);
        d.VarLisseCB->setCurrentText(QStringLiteral("y"));
        ASSERT_TRUE(ok(d));
        // The integral case lists its line without the name, so "q=" is prefixed before comparing.
        if (c.genre == TNewVarDlg::Integrale)
            EXPECT_EQ(d.LigneCompile, QStringLiteral("q=") + c.ligne);
        else
            EXPECT_EQ(d.LigneCompile, c.ligne);
        ASSERT_LT(d.Tag, NbreGrandeurs);
        Tgrandeur &g = *grandeurs[d.Tag];
        EXPECT_EQ(g.nom, c.nom);
        // The unit is compared through Tunite rather than as text; the derived units are x over t
        // for the derivative (m/s), y's V for smoothing, and y times t (V.s) for the integral.
        Tunite attendue;
        attendue.setNomUnite(c.uniteObtenue);
        EXPECT_TRUE(g.UniteEgale(attendue)) << g.NomAff(0).toStdString();
        // Removing the quantity restores t, x, y before the next case, which also frees the name
        // dx that two cases use.
        SupprimeGrandeur(d.Tag);
    }
}

TEST_F(CreationGrandeur, AFunctionIsComputedOnEveryPageAndDependsOnWhatItNames)
{
    prepare(TNewVarDlg::Fonction, QStringLiteral("z"));
    dlg.FonctionEdit->setText(QStringLiteral("2*x+y"));
    // A second page is added. For z=2*x+y, page 1 gives 2*0+1=1, 2*2+1=5, 2*4+2=10 and 2*6+2=14,
    // and page 2 gives 2*5+1=11 and 2*6+2=14.
    page({{0, 1}, {5, 6}, {1, 2}});
    ASSERT_TRUE(ok(dlg));
    EXPECT_EQ(dlg.LigneCompile, u"z=2*x+y");
    EXPECT_EQ(colonne(1, dlg.Tag), (std::vector<double>{1, 5, 10, 14}));
    EXPECT_EQ(colonne(2, dlg.Tag), (std::vector<double>{11, 14}));
    // The dependency set holds x, which the formula names, and not t.
    EXPECT_TRUE(grandeurs[dlg.Tag]->fonct.depend.test(x));
    EXPECT_FALSE(grandeurs[dlg.Tag]->fonct.depend.test(t));
}

TEST_F(CreationGrandeur, ACommentGivesTheCommentLine)
{
    // In an emptied document, the first quantity gets index 0.
    ResetDocument();
    prepare(TNewVarDlg::VariableExp, QStringLiteral("x"));
    dlg.SignifEdit->setText(QStringLiteral("Abscisse du mobile"));
    ASSERT_TRUE(ok(dlg));
    EXPECT_EQ(dlg.LigneSignif, u"'x=Abscisse du mobile");
    EXPECT_EQ(dlg.Tag, 0);
}

TEST_F(CreationGrandeur, ANewExperimentalVariableGoesBeforeTheComputedOnes)
{
    ResetDocument();
    t = experimentale(QStringLiteral("t"));
    // Two pages of t, 0,1,2 and 5,6, and v=2*t at index 1.
    page({{0, 1, 2}});
    page({{5, 6}});
    const CodeGrandeur v = calculee(QStringLiteral("v"), QStringLiteral("2*t"));
    ASSERT_EQ(v, 1);
    prepare(TNewVarDlg::VariableExp, QStringLiteral("x"));
    ASSERT_TRUE(ok(dlg));
    // x is inserted at index 1, before the computed v. v moves to index 2 with indexG updated and
    // its values kept, 0,2,4 and 10,12, and the new column of x is NaN on both pages.
    EXPECT_EQ(dlg.Tag, 1);
    ASSERT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(grandeurs[1]->nom, u"x");
    EXPECT_EQ(grandeurs[2]->nom, u"v");
    EXPECT_EQ(grandeurs[2]->indexG, 2);
    EXPECT_EQ(colonne(1, 2), (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(colonne(2, 2), (std::vector<double>{10, 12}));
    for (int p : {1, 2})
        for (double valeur : colonne(p, 1))
            EXPECT_TRUE(std::isnan(valeur));
}

TEST_F(CreationGrandeur, RefusalsKeepTheDialogOpenOnTheFieldAtFault)
{
    // A name in use.
    prepare(TNewVarDlg::VariableExp, QStringLiteral("x"));
    // Each refusal leaves the dialog open with the focus on the field at fault and its message as
    // the last one shown.
    EXPECT_FALSE(ok(dlg));
    EXPECT_EQ(dlg.focusWidget(), dlg.NomEdit);
    EXPECT_EQ(messages().back(), constmes::erNomExistant);
    // No to the unknown unit.
    prepare(TNewVarDlg::VariableExp, QStringLiteral("w"), QStringLiteral("truc"));
    // Non refuses the confirmation of the unknown unit, whose help number is 67.
    dialogues->reponses = {TreponseDialogue::Non};
    EXPECT_FALSE(ok(dlg));
    EXPECT_EQ(dlg.focusWidget(), dlg.UniteEdit);
    EXPECT_EQ(messages().back(), u"Unité non reconnue : « truc », vous confirmez ?");
    EXPECT_EQ(dialogues->vus.back().aide, 67);
    // An empty function.
    prepare(TNewVarDlg::Fonction, QStringLiteral("w"));
    EXPECT_FALSE(ok(dlg));
    EXPECT_EQ(messages().back(), u"Expression vide");
    EXPECT_EQ(dlg.focusWidget(), dlg.FonctionEdit);
    // A formula that does not compile: its faulty characters selected.
    dlg.FonctionEdit->setText(QStringLiteral("x+zz"));
    EXPECT_FALSE(ok(dlg));
    EXPECT_EQ(messages().back(), constmes::erVariableNonReconnue.arg(u"zz"));
    EXPECT_EQ(dlg.FonctionEdit->selectedText(), u"zz");
    // No to the text variable: no further message.
    prepare(TNewVarDlg::Texte, QStringLiteral("w"));
    // Counting the dialogs before the Non proves that the question about a text quantity is the
    // only dialog shown.
    const std::size_t vus = dialogues->vus.size();
    dialogues->reponses = {TreponseDialogue::Non};
    EXPECT_FALSE(ok(dlg));
    ASSERT_EQ(dialogues->vus.size(), vus + 1);
    EXPECT_EQ(messages().back(), u"Utilisation d'une grandeur non numérique");
    // Nothing is added, and the document is not marked modified.
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_FALSE(ModifFichier);
    // Yes: a text Variable.
    dialogues->reponses = {TreponseDialogue::Oui};
    ASSERT_TRUE(ok(dlg));
    EXPECT_EQ(grandeurs[dlg.Tag]->fonct.genreC, g_texte);
    EXPECT_EQ(grandeurs[dlg.Tag]->genreG, Variable);
}

// The meaning would make two memo lines, and the native file keeps it on one line: a line
// break is refused, the field keeping the focus.
TEST_F(CreationGrandeur, ALineBreakInTheMeaningIsRefused)
{
    prepare(TNewVarDlg::VariableExp, QStringLiteral("w"), QStringLiteral("m"));
    dlg.SignifEdit->setText(QStringLiteral("hauteur\ndu mobile"));
    ASSERT_FALSE(ok(dlg));
    EXPECT_EQ(dlg.focusWidget(), dlg.SignifEdit);
    EXPECT_EQ(messages().back(), u"Retour à la ligne interdit dans un nom, une unité ou une signification");
    EXPECT_EQ(NbreGrandeurs, 3);
    dlg.SignifEdit->setText(QStringLiteral("hauteur du mobile"));
    ASSERT_TRUE(ok(dlg));
    EXPECT_EQ(dlg.LigneSignif, u"'w=hauteur du mobile");
}

TEST_F(CreationGrandeur, AnUnknownUnitConfirmedStaysAsTyped)
{
    prepare(TNewVarDlg::ParametreExp, QStringLiteral("k"), QStringLiteral("truc"));
    dialogues->reponses = {TreponseDialogue::Oui};
    ASSERT_TRUE(ok(dlg));
    // A parameter becomes a Constante, its unit name kept as typed.
    EXPECT_EQ(grandeurs[dlg.Tag]->genreG, Constante);
    EXPECT_EQ(grandeurs[dlg.Tag]->nomUnite(), u"truc");
}

TEST_F(CreationGrandeur, AtAHundredQuantitiesNothingIsAdded)
{
    // Fills the document with experimental quantities up to MaxGrandeurs, 100 here.
    for (int i = NbreGrandeurs; i < MaxGrandeurs; ++i)
        experimentale(QStringLiteral("q") + QString::number(i));
    ASSERT_EQ(NbreGrandeurs, 100);
    prepare(TNewVarDlg::Fonction, QStringLiteral("w"));
    dlg.FonctionEdit->setText(QStringLiteral("2*x"));
    EXPECT_FALSE(ok(dlg));
    EXPECT_EQ(messages().back(), u"Nombre maximum de grandeurs : 100");
    EXPECT_EQ(NbreGrandeurs, 100);
    // The limit message leaves the focus on the name and the document unmodified.
    EXPECT_EQ(dlg.focusWidget(), dlg.NomEdit);
    EXPECT_FALSE(ModifFichier);
}

TEST_F(CreationGrandeur, CancelAndHelpAddNothing)
{
    // bureau records the URLs that the help opens; one click opens one.
    TServiceBureauScripte bureau;
    prepare(TNewVarDlg::VariableExp, QStringLiteral("w"));
    dlg.HelpBtn->click();
    EXPECT_EQ(bureau.urls.size(), 1);
    dlg.CancelBtn->click();
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST_F(CreationGrandeur, EachKindAsAUserSeesIt)
{
    dlg.Initialise(TNewVarDlg::VariableExp);
    dlg.NomEdit->setText(QStringLiteral("vitesse"));
    dlg.show();
    // Loops over every kind from VariableExp to Texte, which are consecutive values; the
    // derivative options are ticked only for Derivee, so its sheet is captured with them shown.
    for (int genre = TNewVarDlg::VariableExp; genre <= TNewVarDlg::Texte; ++genre) {
        dlg.GenreGrandeurRG->button(genre)->click();
        dlg.ParametreDerivee->setChecked(genre == TNewVarDlg::Derivee);
        EXPECT_FALSE(capture(&dlg, QStringLiteral("creation_%1").arg(genre)).isNull());
    }
}

} // namespace
