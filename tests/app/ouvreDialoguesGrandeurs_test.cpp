// The quantity dialogs as the values window opens them: each one modal, answered as the
// user would, and what the window does with the answer.
#include "valeurs_fixture.h"

#include "commun/boutonAide.h"

#include "app/modif.h"
#include "app/newvar.h"
#include "app/suppression.h"
#include "numerics/constmes.h"
#include "numerics/dialogueScripte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QTimer>

namespace {

// The fixture for these tests is a keyboard document with t and x over three rows and y=2*x
// compiled from the memo. The variables sheet is shown, and the flags are reset so each test sees
// only the effect of its own dialog.
class OuvreDialogues : public FenetreValeurs
{
protected:
    void SetUp() override
    {
        FenetreValeurs::SetUp();
        // The three rows are filled as t = 2,0,1 and x = 5,3,4. Later checks rest on these
        // numbers: z=x+t gives 5+2=7 on row 0 and 4+1=5 on row 2, and sorting by x gives 3,4,5.
        document(AcqClavier, {QStringLiteral("t:s"), QStringLiteral("x:m")}, 3);
        remplit(0, {2, 0, 1});
        remplit(1, {5, 3, 4});
        compile({QStringLiteral("y=2*x")});
        montre(f->VariabSheet);
        // These are cleared after setup, so a later check of ModifFichier or codes sees only what
        // the tested dialog did. After a cancel, both must stay untouched.
        ModifFichier = false;
        codes.clear();
    }
    // The dialog of type D that the action opens, answered by repondre; false when no such
    // dialog opened.
    template <class D, class F, class A>
    bool ouvert(A action, F repondre)
    {
        bool vu = false;
        // The answer is queued with a zero-delay timer because action() opens the dialog modally
        // and returns only when it closes. The timer then fires inside the dialog's own event
        // loop, where activeModalWidget is that dialog.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
            if (d == nullptr) {
                // A modal of another type is closed, so action() still returns and the test fails
                // on false instead of hanging.
                if (QWidget *w = QApplication::activeModalWidget())
                    w->close();
                return;
            }
            vu = true;
            repondre(*d);
            if (d->isVisible()) // a refused OK: the dialog stays, closed here
                d->reject();
        });
        action();
        return vu;
    }
    // Empty lines are skipped, so a trailing newline in the memo adds no empty element to the
    // compared lists.
    QStringList memo() const { return f->Memo->toPlainText().split(u'\n', Qt::SkipEmptyParts); }

    TServiceDialogueScripte &questions() { return *dialogues; }
};

TEST_F(OuvreDialogues, CreationAddsTheLinesInOrderAndCompiles)
{
    int genre = -1;
    // The kind is read before any click, to see what Button1 preselects. The Fonction button then
    // turns the creation into a computed quantity.
    ASSERT_TRUE(ouvert<TNewVarDlg>([&] { f->Button1->click(); }, [&](TNewVarDlg &d) {
        genre = d.genre();
        d.GenreGrandeurRG->button(TNewVarDlg::Fonction)->click();
        d.NomEdit->setText(QStringLiteral("z"));
        d.FonctionEdit->setText(QStringLiteral("x+t"));
        d.SignifEdit->setText(QStringLiteral("somme"));
        d.OKBtn->click();
    }));
    EXPECT_EQ(genre, TNewVarDlg::VariableExp);
    // A function and its meaning become two lines after y=2*x; the meaning is a line starting with
    // an apostrophe.
    EXPECT_EQ(memo(), (QStringList{"y=2*x", "z=x+t", "'z=somme"}));
    EXPECT_EQ(codes.front(), TtypeMaj::ListeGrandeurs);
    EXPECT_TRUE(ModifFichier);
    const CodeGrandeur z = IndexNom(QStringLiteral("z"));
    ASSERT_NE(z, grandeurInconnue);
    EXPECT_EQ(valeur(z, 0), 7);
    EXPECT_EQ(valeur(z, 2), 5);
    EXPECT_EQ(grandeurs[z]->fonct.expression, u"x+t");
    // One z only, however the memo compiled it again.
    int nombre = 0;
    for (CodeGrandeur i = 0; i < NbreGrandeurs; ++i)
        nombre += grandeurs[i]->nom == u"z";
    EXPECT_EQ(nombre, 1);
    EXPECT_EQ(f->GridVariab->model()->columnCount(), 4);
}

TEST_F(OuvreDialogues, AParameterOrACancelledCreation)
{
    int genre = -1;
    // The same creation dialog is used, but AddParamBtn presets it to an experimental parameter.
    ASSERT_TRUE(ouvert<TNewVarDlg>([&] { f->AddParamBtn->click(); }, [&](TNewVarDlg &d) {
        genre = d.genre();
        d.CancelBtn->click();
    }));
    EXPECT_EQ(genre, TNewVarDlg::ParametreExp);
    EXPECT_EQ(memo(), QStringList{"y=2*x"});
    // A cancel adds no line, sends no refresh code and leaves the document unmodified.
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(ModifFichier);

    ASSERT_TRUE(ouvert<TNewVarDlg>([&] { f->AddParamBtn->click(); }, [&](TNewVarDlg &d) {
        d.NomEdit->setText(QStringLiteral("k"));
        d.OKBtn->click();
    }));
    const CodeGrandeur k = IndexNom(QStringLiteral("k"));
    ASSERT_NE(k, grandeurInconnue);
    EXPECT_EQ(grandeurs[k]->genreG, Constante);
    EXPECT_EQ(memo(), QStringList{"y=2*x"}); // an experimental quantity has no line
    EXPECT_TRUE(ModifFichier);
}

TEST_F(OuvreDialogues, TheColumnHeaderRenamesEverywhere)
{
    // A click on header section 1 opens the modification dialog for quantity 1, here x.
    ASSERT_TRUE(ouvert<TModifDlg>([&] { emit f->GridVariab->horizontalHeader()->sectionClicked(1); },
                                  [&](TModifDlg &d) {
                                      EXPECT_EQ(d.indexV, 1);
                                      EXPECT_EQ(d.EditNom->text(), u"x");
                                      d.EditNom->setText(QStringLiteral("xx"));
                                      d.OKBtn->click();
                                  }));
    EXPECT_EQ(grandeurs[1]->nom, u"xx");
    // The rename also rewrites the memo, so y=2*x becomes y=2*xx.
    EXPECT_EQ(memo(), QStringList{"y=2*xx"});
    // The quantity of index 1 is in grid column 2; the sorting test likewise finds quantity 0 in
    // column 1.
    EXPECT_EQ(cellule(f->GridVariab, 0, 2), u"xx");
    // A refused name leaves everything.
    ASSERT_TRUE(ouvert<TModifDlg>([&] { emit f->GridVariab->horizontalHeader()->sectionClicked(1); },
                                  [&](TModifDlg &d) {
                                      // t already exists, so OK is refused with erNomExistant, the
                                      // dialog stays visible and ouvert rejects it.
                                      d.EditNom->setText(QStringLiteral("t"));
                                      d.OKBtn->click();
                                  }));
    EXPECT_EQ(grandeurs[1]->nom, u"xx");
    EXPECT_EQ(questions().vus.back().message, constmes::erNomExistant);
}

// "Aide" of the quantity dialogs: the help at the data entry topic, the dialog kept with
// what was typed, which OK then applies.
TEST_F(OuvreDialogues, HelpKeepsWhatWasTyped)
{
    QString incertitude;
    // The first lambda opens the dialog and the second types before the button named HelpBtn is
    // clicked. The third then works on the dialog that stayed open.
    const TclicAide modif = ClicAide<TModifDlg>(
        [&] { emit f->GridVariab->horizontalHeader()->sectionClicked(1); }, QStringLiteral("HelpBtn"),
        [](TModifDlg &d) { d.EditIncertitude->setText(QStringLiteral("0.1")); },
        [&](TModifDlg &d) {
            incertitude = d.EditIncertitude->text();
            d.OKBtn->click();
        });
    EXPECT_TRUE(modif.ouvert);
    EXPECT_TRUE(modif.resteOuvert);
    EXPECT_EQ(incertitude, u"0.1");
    EXPECT_EQ(modif.urls, QStringList{AdresseAide(QStringLiteral("saisie"))});
    // The uncertainty typed before the help is what OK stored.
    EXPECT_EQ(grandeurs[1]->IncertCalc.expression, u"0.1");

    QString nom;
    const TclicAide creation = ClicAide<TNewVarDlg>(
        [&] { f->Button1->click(); }, QStringLiteral("HelpBtn"),
        [](TNewVarDlg &d) {
            d.GenreGrandeurRG->button(TNewVarDlg::Fonction)->click();
            d.NomEdit->setText(QStringLiteral("z"));
            d.FonctionEdit->setText(QStringLiteral("x+t"));
        },
        [&](TNewVarDlg &d) {
            nom = d.NomEdit->text() + u'=' + d.FonctionEdit->text();
            d.OKBtn->click();
        });
    EXPECT_TRUE(creation.resteOuvert);
    EXPECT_EQ(nom, u"z=x+t");
    EXPECT_EQ(creation.urls, QStringList{AdresseAide(QStringLiteral("saisie"))});
    // No meaning was typed, so no apostrophe line follows z=x+t, unlike the creation test.
    EXPECT_EQ(memo(), (QStringList{"y=2*x", "z=x+t"}));
}

TEST_F(OuvreDialogues, SortingFromTheTableSheet)
{
    TriDonnees = true;
    // Column 1 of the current cell is quantity t, yet the check below expects x to be the one
    // chosen.
    f->GridVariab->setCurrentIndex(f->GridVariab->model()->index(0, 1));
    QString choisi;
    ASSERT_TRUE(ouvert<TSuppressionDlg>([&] { f->TriVarBtn->click(); }, [&](TSuppressionDlg &d) {
        EXPECT_EQ(d.windowTitle(), u"Tri des données selon une variable");
        choisi = d.ListeVariableBox->currentItem() ? d.ListeVariableBox->currentItem()->text() : QString();
        d.OKBtn->click();
    }));
    EXPECT_EQ(choisi, u"x");
    // x became the first variable, every row in its order, the grid shows it.
    EXPECT_EQ(grandeurs[0]->nom, u"x");
    // Rows are reordered by x, from 5,3,4 to 3,4,5, so row 0 holds 3 and row 2 holds 5.
    EXPECT_EQ(valeur(0, 0), 3);
    EXPECT_EQ(valeur(0, 2), 5);
    EXPECT_EQ(cellule(f->GridVariab, 0, 1), u"x");
    // Grid row 0 holds the name and data start at grid row 2. The value is shown with a decimal
    // comma and three decimals.
    EXPECT_EQ(cellule(f->GridVariab, 2, 1), u"3,000");
    EXPECT_TRUE(ModifFichier);
    EXPECT_TRUE(TriDonnees); // the box showed it and was left ticked
}

TEST_F(OuvreDialogues, DeletingCompilesTheMemoAgain)
{
    f->GridVariab->setCurrentIndex(f->GridVariab->model()->index(0, 1));
    // A single Oui answers the confirmation that the deletion asks.
    questions().reponses = {TreponseDialogue::Oui};
    ASSERT_TRUE(ouvert<TSuppressionDlg>([&] { f->DelGrandeurItem->trigger(); }, [&](TSuppressionDlg &d) {
        EXPECT_EQ(d.windowTitle(), u"Suppression d'une grandeur");
        d.OKBtn->click();
    }));
    EXPECT_EQ(questions().vus.at(0).message, u"Suppression de x");
    EXPECT_EQ(IndexNom(QStringLiteral("x")), grandeurInconnue);
    EXPECT_TRUE(ModifFichier);
    // y=2*x no longer compiles: the memo says so and y is gone.
    EXPECT_EQ(IndexNom(QStringLiteral("y")), grandeurInconnue);
    // The memo text is kept as typed even though its line no longer compiles.
    EXPECT_EQ(memo(), QStringList{"y=2*x"});
}

TEST_F(OuvreDialogues, ContinuousPhaseOfAComputedAngle)
{
    compile({QStringLiteral("phi=x*100_°")});
    const CodeGrandeur phi = IndexNom(QStringLiteral("phi"));
    ASSERT_NE(phi, grandeurInconnue);
    montre(f->VariabSheet);
    // Column 3 is selected; the dialog is expected to preselect phi.
    f->GridVariab->setCurrentIndex(f->GridVariab->model()->index(0, 3));
    // The codes are cleared after the compile, so front() is the code sent by the phase command.
    codes.clear();
    ASSERT_TRUE(ouvert<TSuppressionDlg>([&] { f->PhaseItem->trigger(); }, [&](TSuppressionDlg &d) {
        ASSERT_NE(d.ListeVariableBox->currentItem(), nullptr);
        EXPECT_EQ(d.ListeVariableBox->currentItem()->text(), u"phi");
        d.OKBtn->click();
    }));
    // OK appends a PhaseC line for phi to the memo, and compiling it creates phiC.
    EXPECT_EQ(memo().back(), u"phiC=PhaseC(phi)");
    EXPECT_NE(IndexNom(QStringLiteral("phiC")), grandeurInconnue);
    EXPECT_EQ(codes.front(), TtypeMaj::ListeGrandeurs);
    EXPECT_TRUE(ModifFichier);
}

} // namespace
