// The quantity choice dialog: deleting a quantity, sorting by a variable, continuous phase.
#include "grandeurs_fixture.h"

#include "app/suppression.h"
#include "app/valeurs.h"
#include "document/modele/sauvegarde.h"
#include "numerics/constmes.h"
#include "numerics/fmath.h"

#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

// Runs the quantity choice dialog on a document built through DocumentGrandeurs; one
// TSuppressionDlg serves the whole test, and each call of ouvre sets it up again for the next
// operation.
class ChoixGrandeur : public DocumentGrandeurs
{
protected:
    // Shows the dialog's lists for the operation, nom selected.
    void ouvre(Toperation operation, const QString &nom)
    {
        // Operation and nomDefaut must be set before FormShow, which fills the list and the texts
        // from them; a name that is not offered leaves no item selected.
        dlg.Operation = operation;
        dlg.nomDefaut = nom;
        dlg.FormShow();
    }
    QStringList liste() const
    {
        QStringList noms;
        for (int i = 0; i < dlg.ListeVariableBox->count(); ++i)
            noms.append(dlg.ListeVariableBox->item(i)->text());
        return noms;
    }
    // The result is set to Rejected first, so an Accepted left by an earlier OK cannot hide a
    // click that keeps the dialog open; true means OK accepted and closed the dialog.
    bool valide()
    {
        dlg.setResult(QDialog::Rejected);
        dlg.OKBtnClick();
        return dlg.result() == QDialog::Accepted;
    }
    static void egaux(const std::vector<double> &obtenu, const std::vector<double> &attendu)
    {
        // Asserting the sizes first stops the loop before it indexes past the end of obtenu; NaN
        // never equals NaN, so an expected NaN is checked with isnan.
        ASSERT_EQ(obtenu.size(), attendu.size());
        for (std::size_t i = 0; i < attendu.size(); ++i)
            if (std::isnan(attendu[i]))
                EXPECT_TRUE(std::isnan(obtenu[i])) << i;
            else
                EXPECT_NEAR(obtenu[i], attendu[i], 1e-9) << i;
    }

    TSuppressionDlg dlg;
};

TEST_F(ChoixGrandeur, TheTextsAndListOfEachOperation)
{
    experimentale(QStringLiteral("t"), QStringLiteral("s"));
    experimentale(QStringLiteral("x"), QStringLiteral("m"));
    experimentale(QStringLiteral("k"), QString(), Constante);
    page({{0, 1}, {3, 4}});
    calculee(QStringLiteral("v"), QStringLiteral("diff(x,t)"));
    calculee(QStringLiteral("a"), QStringLiteral("x*1_°"));
    ouvre(oSuppression, QStringLiteral("x"));
    EXPECT_EQ(dlg.windowTitle(), u"Suppression d'une grandeur");
    EXPECT_EQ(dlg.Label1->text(), u"les variables calculées sont supprimées");
    EXPECT_EQ(dlg.Label2->text(), u"en supprimant la ligne du mémo expression");
    // For deletion the list holds the experimental quantities and the constant k, but neither
    // computed quantity.
    EXPECT_EQ(liste(), (QStringList{"t", "x", "k"}));
    EXPECT_EQ(dlg.ListeVariableBox->currentItem()->text(), u"x");
    EXPECT_TRUE(dlg.TriCB->isHidden());
    ouvre(oTriVariable, QStringLiteral("zz"));
    EXPECT_EQ(dlg.windowTitle(), u"Tri des données selon une variable");
    EXPECT_EQ(dlg.Label1->text(), u"tri des données");
    EXPECT_EQ(dlg.Label2->text(), u"selon la variable sélectionnée");
    // For sorting the list holds the variables, computed ones included, but not the constant k.
    EXPECT_EQ(liste(), (QStringList{"t", "x", "v", "a"}));
    EXPECT_EQ(dlg.ListeVariableBox->currentItem(), nullptr);
    EXPECT_FALSE(dlg.TriCB->isHidden());
    ouvre(oPhase, QStringLiteral("a"));
    EXPECT_EQ(dlg.windowTitle(), u"Phase continue");
    EXPECT_EQ(dlg.Label1->text(), u"rend continue la variable sélectionnée");
    EXPECT_EQ(dlg.Label2->text(), u"en effectuant un modulo 360°");
    EXPECT_EQ(liste(), (QStringList{"t", "x", "a"}));
    // Nothing selected: OK does nothing and closes.
    dlg.ListeVariableBox->setCurrentRow(-1);
    EXPECT_TRUE(valide());
    EXPECT_TRUE(codes.empty());
}

TEST_F(ChoixGrandeur, WithEveryQuantityComputedNothingIsOfferedForDeletion)
{
    // A page with no rows, and two quantities that are both computed.
    page({{}});
    calculee(QStringLiteral("a"), QStringLiteral("2"));
    calculee(QStringLiteral("b"), QStringLiteral("a+1"));
    ouvre(oSuppression, QStringLiteral("a"));
    EXPECT_TRUE(liste().isEmpty());
}

TEST_F(ChoixGrandeur, DeletingAQuantity)
{
    const CodeGrandeur t = experimentale(QStringLiteral("t"));
    experimentale(QStringLiteral("x"));
    page({{0, 1}, {3, 4}});
    const CodeGrandeur v = calculee(QStringLiteral("v"), QStringLiteral("diff(x,t)"));
    const CodeGrandeur w = calculee(QStringLiteral("w"), QStringLiteral("2*t"));
    ouvre(oSuppression, QStringLiteral("x"));
    // Answering Non to the question leaves all four quantities, the modified flag and the refresh
    // codes as they were.
    dialogues->reponses = {TreponseDialogue::Non};
    EXPECT_TRUE(valide());
    EXPECT_EQ(messages(), (std::vector<QString>{"Suppression de x"}));
    EXPECT_EQ(NbreGrandeurs, 4);
    EXPECT_FALSE(ModifFichier);
    EXPECT_TRUE(codes.empty());

    dialogues->reponses = {TreponseDialogue::Oui};
    EXPECT_TRUE(valide());
    ASSERT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(grandeurs[t]->nom, u"t");
    // Removing x shifts every later code down by one; v loses its expression because it was
    // computed from x, while w keeps 2*t, which does not use x.
    EXPECT_EQ(grandeurs[v - 1]->nom, u"v");
    EXPECT_TRUE(grandeurs[v - 1]->fonct.expression.isEmpty());
    EXPECT_EQ(grandeurs[w - 1]->fonct.expression, u"2*t");
    ASSERT_EQ(PileSauvegarde.size(), 1u);
    EXPECT_EQ(PileSauvegarde.back()->undo, UsupprVariab);
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(codes, (std::vector<TtypeMaj>{TtypeMaj::ListeGrandeurs}));
}

TEST_F(ChoixGrandeur, SortingByTheFirstVariableSortsEvenWhenSortingIsOff)
{
    experimentale(QStringLiteral("t"));
    experimentale(QStringLiteral("y"));
    page({{3, 1, 2}, {30, 10, 20}});
    page({{9, 8}, {90, 80}});
    // The box starts checked because TriDonnees is true; after OK, TriDonnees follows the
    // unchecked box, yet both pages are still sorted by t.
    TriDonnees = true;
    ouvre(oTriVariable, QStringLiteral("t"));
    EXPECT_TRUE(dlg.TriCB->isChecked());
    dlg.TriCB->setChecked(false);
    EXPECT_TRUE(valide());
    egaux(colonne(1, 0), {1, 2, 3});
    egaux(colonne(1, 1), {10, 20, 30});
    egaux(colonne(2, 0), {8, 9});
    EXPECT_EQ(nomGrandeurTri, u"t");
    EXPECT_FALSE(TriDonnees);
    EXPECT_TRUE(ModifFichier);
    EXPECT_EQ(codes, (std::vector<TtypeMaj>{TtypeMaj::DocumentTrie}));
}

TEST_F(ChoixGrandeur, SortingByAnExperimentalVariableMakesItTheFirst)
{
    experimentale(QStringLiteral("t"), QStringLiteral("s"));
    experimentale(QStringLiteral("y"), QStringLiteral("m"));
    page({{1, 2, 3}, {30, 10, 20}});
    page({{1, 2}, {5, 4}});
    ouvre(oTriVariable, QStringLiteral("y"));
    // Sorting by y puts y at index 0 and t second; page 1, y 30,10,20, becomes 10,20,30 and its t
    // column 1,2,3 becomes 2,3,1.
    dlg.TriCB->setChecked(true); // "Ne plus trier les données ensuite"
    EXPECT_TRUE(valide());
    EXPECT_EQ(grandeurs[0]->nom, u"y");
    EXPECT_EQ(grandeurs[1]->nom, u"t");
    EXPECT_EQ(grandeurs[0]->indexG, 0);
    egaux(colonne(1, 0), {10, 20, 30});
    egaux(colonne(1, 1), {2, 3, 1});
    egaux(colonne(2, 0), {4, 5});
    egaux(colonne(2, 1), {2, 1});
    // Once y is the first variable, nomGrandeurTri is left empty and the quantity at cDeltaT takes
    // the name Δy.
    EXPECT_TRUE(nomGrandeurTri.isEmpty());
    EXPECT_EQ(grandeurs[cDeltaT]->nom, u"Δy");
    EXPECT_TRUE(TriDonnees);
    EXPECT_EQ(codes, (std::vector<TtypeMaj>{TtypeMaj::DocumentTrie}));
}

TEST_F(ChoixGrandeur, CancellingTheSortKeepsTheBox)
{
    experimentale(QStringLiteral("t"));
    page({{2, 1}});
    for (bool coche : {true, false}) {
        // TriDonnees starts opposite to the box; after Cancel it equals the box, yet the column
        // stays 2,1, so Cancel applies the box without sorting.
        TriDonnees = !coche;
        ouvre(oTriVariable, QStringLiteral("t"));
        dlg.TriCB->setChecked(coche);
        dlg.CancelBtn->click();
        EXPECT_EQ(TriDonnees, coche);
    }
    egaux(colonne(1, 0), {2, 1});
    // The box means nothing to the other operations.
    TriDonnees = true;
    // With the deletion operation, Cancel leaves TriDonnees untouched.
    ouvre(oSuppression, QStringLiteral("t"));
    dlg.TriCB->setChecked(false);
    dlg.CancelBtn->click();
    EXPECT_TRUE(TriDonnees);
}

TEST_F(ChoixGrandeur, ContinuousPhaseInPlace)
{
    experimentale(QStringLiteral("t"));
    const CodeGrandeur phi = experimentale(QStringLiteral("phi"), QStringLiteral("°"));
    page({{0, 1, 2, 3}, {350, 10, 20, -170}});
    page({{0, 1, 2}, {0, 180, 720}});
    page({{0, 1, 2}, {350, NaN, 10}});
    page({{0, 1, 2}, {0, 540, -180}});
    const CodeGrandeur dephasage = calculee(QStringLiteral("d"), QStringLiteral("phi-1"));
    ASSERT_TRUE(AngleEnDegre);
    ouvre(oPhase, QStringLiteral("phi"));
    EXPECT_TRUE(valide());
    // Each step is brought back by a whole number of turns: 350 to 10 is −340, about −0.94 turn,
    // so 360 is added; from 380 to −170 the step is −550, about −1.53, so two turns are added,
    // giving 550.
    egaux(colonne(1, phi), {350, 370, 380, 550});
    // Half a turn stays (0.5 rounds to 0), one and a half turns loses two (1.5 to 2).
    egaux(colonne(2, phi), {0, 180, 0});
    // The NaN stays and is skipped, so 10 is compared with 350 and becomes 370.
    egaux(colonne(3, phi), {350, NaN, 370});
    egaux(colonne(4, phi), {0, -180, -180});
    // The computed d = phi−1 is recomputed from the corrected phi.
    egaux(colonne(1, dephasage), {349, 369, 379, 549});
    EXPECT_TRUE(ModifFichier);
    // An experimental angle is corrected in place, so no quantity is added.
    EXPECT_EQ(NbreGrandeurs, 3);
}

TEST_F(ChoixGrandeur, ContinuousPhaseInRadians)
{
    ChangeUniteAngle(false);
    experimentale(QStringLiteral("t"));
    const CodeGrandeur phi = experimentale(QStringLiteral("phi"), QStringLiteral("rad"));
    page({{0, 1, 2}, {3, -3, 0.5}});
    ouvre(oPhase, QStringLiteral("phi"));
    EXPECT_TRUE(valide());
    const double tour = 2 * M_PI;
    // From 3 to −3 the step is about −0.95 turn, so 2π is added; from about 3.28 to 0.5 it is
    // about −0.44 turn, so 0.5 stays.
    egaux(colonne(1, phi), {3, -3 + tour, 0.5});
}

TEST_F(ChoixGrandeur, ContinuousPhaseOfAComputedAngleAddsAQuantity)
{
    experimentale(QStringLiteral("t"));
    experimentale(QStringLiteral("theta"), QStringLiteral("°"));
    page({{0, 1, 2}, {170, -170, -150}});
    const CodeGrandeur phi = calculee(QStringLiteral("phi"), QStringLiteral("theta*1"));
    ASSERT_TRUE(grandeurs[phi]->isAngle());
    // The memo holds the computed line so that the line of the new quantity can be appended after
    // it.
    FValeurs->Memo->setPlainText(QStringLiteral("phi=theta*1"));
    ouvre(oPhase, QStringLiteral("phi"));
    EXPECT_TRUE(valide());
    ASSERT_EQ(NbreGrandeurs, 4);
    const Tgrandeur &c = *grandeurs[3];
    // A computed angle is not changed; a new quantity phiC = PhaseC(phi) is added at index 3 and
    // depends on phi.
    EXPECT_EQ(c.nom, u"phiC");
    EXPECT_EQ(c.fonct.expression, u"PhaseC(phi)");
    EXPECT_TRUE(c.fonct.depend.test(phi));
    // 170, −170, −150 becomes 170, 190, 210: each step of −340 gains one turn.
    egaux(colonne(1, 3), {170, 190, 210});
    egaux(colonne(1, phi), {170, -170, -150});
    EXPECT_EQ(FValeurs->Memo->toPlainText(), u"phi=theta*1\nphiC=PhaseC(phi)");
    EXPECT_EQ(codes, (std::vector<TtypeMaj>{TtypeMaj::ListeGrandeurs}));
    EXPECT_TRUE(ModifFichier);

    // Again: phiC exists, nothing is added and the dialog stays open.
    ModifFichier = false;
    // A second OK finds phiC already defined: erNomExistant is shown, nothing is added and the
    // dialog stays open.
    EXPECT_FALSE(valide());
    EXPECT_EQ(messages().back(), constmes::erNomExistant);
    EXPECT_EQ(NbreGrandeurs, 4);
    EXPECT_FALSE(ModifFichier);
}

TEST_F(ChoixGrandeur, ContinuousPhaseOfAComputedAngleWithAFullTable)
{
    experimentale(QStringLiteral("t"));
    experimentale(QStringLiteral("theta"), QStringLiteral("°"));
    page({{0, 1}, {0, 1}});
    calculee(QStringLiteral("phi"), QStringLiteral("theta*1"));
    // Constants fill the table up to MaxGrandeurs, so phiC has no room left.
    for (int i = NbreGrandeurs; i < MaxGrandeurs; ++i)
        experimentale(QStringLiteral("q") + QString::number(i), QString(), Constante);
    ouvre(oPhase, QStringLiteral("phi"));
    EXPECT_FALSE(valide());
    EXPECT_EQ(messages().back(), u"Nombre maximum de grandeurs : 100");
    EXPECT_EQ(NbreGrandeurs, 100);
}

TEST_F(ChoixGrandeur, AsAUserSeesIt)
{
    experimentale(QStringLiteral("temps"));
    experimentale(QStringLiteral("position"));
    page({{0, 1}, {0, 1}});
    dlg.Operation = oTriVariable;
    dlg.nomDefaut = QStringLiteral("position");
    // The dialog is shown for real, so that it can be drawn into a capture.
    dlg.show();
    EXPECT_FALSE(capture(&dlg, QStringLiteral("choix_tri")).isNull());
}

} // namespace
