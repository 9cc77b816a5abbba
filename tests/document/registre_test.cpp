// The quantities on the pages: the table and the storage that follows its quantities, the
// order of magnitude from the pages' values, and the quantities made on demand (dy/dx, y0).
#include "document/modele/registre.h"
#include "recalcul_fixture.h"

namespace {

using Registre = DocumentTest;

// The table has room for MaxGrandeurs quantities. Once every slot is full, both AjouteGrandeur and
// AjouteExperimentale refuse with grandeurInconnue, and the count stays at 100.
TEST_F(Registre, TableHoldsAtMostOneHundredQuantities)
{
    // NouvelleGrandeur hands out codes in creation order, so the i-th call returns i.
    for (int i = 0; i < MaxGrandeurs; ++i)
        ASSERT_EQ(NouvelleGrandeur(QStringLiteral("g%1").arg(i)), i);
    auto *g = new Tgrandeur;
    EXPECT_EQ(AjouteGrandeur(g), grandeurInconnue);
    delete g;
    EXPECT_EQ(NbreGrandeurs, 100);
    EXPECT_EQ(AjouteExperimentale("encore", Variable), grandeurInconnue);
    EXPECT_EQ(NbreGrandeurs, 100);
}

// AjouteExperimentale matches on name and genre together. A second Constante "C" returns the first
// code, but a Variable "C" becomes a second entry, so each experimental counter ends at 1.
TEST_F(Registre, ExperimentalQuantityOfAnotherGenreIsASecondQuantity)
{
    const CodeGrandeur c = AjouteExperimentale("C", Constante);
    EXPECT_EQ(AjouteExperimentale("C", Constante), c);
    const CodeGrandeur v = AjouteExperimentale("C", Variable);
    EXPECT_NE(v, c);
    EXPECT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(grandeurs[v]->fonct.genreC, g_experimentale);
    EXPECT_EQ(NbreVariabExp, 1);
    EXPECT_EQ(NbreConstExp, 1);
}

TEST_F(Registre, RemovingAMiddleQuantityShiftsCodesAndColumns)
{
    // Codes are t=0, k=1, x=2 and nom=3. Removing k shifts x to 1 and nom to 2, and every page
    // column moves with its quantity, leaving slot 3 empty.
    Tpage &p = NouvellePageTest();
    const CodeGrandeur t = NouvelleGrandeur("t");
    const CodeGrandeur k = NouvelleGrandeur("k", Constante);
    const CodeGrandeur x = NouvelleGrandeur("x");
    const CodeGrandeur texte = NouvelleGrandeur("nom", Variable, g_texte);
    Remplit(p, t, {0, 1, 2});
    Remplit(p, x, {10, 11, 12});
    p.ValeurConst[k] = 5;
    p.setTexteVar(texte, 1, "b");
    Tgrandeur *gx = grandeurs[x];
    // The constant k is not counted here. Only t, x and the text variable nom make the 3.
    ASSERT_EQ(NbreVariab, 3);

    RetireGrandeur(k);
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(grandeurs[1], gx);
    EXPECT_EQ(grandeurs[2]->nom, QStringLiteral("nom"));
    EXPECT_EQ((*p.ValeurVar[1])[2], 12); // the column moved with its quantity
    EXPECT_EQ(p.getTexteVar(2, 1), QStringLiteral("b"));
    EXPECT_FALSE(p.ValeurVar[3]);
    EXPECT_EQ(NbreConst, 0);
    EXPECT_EQ(NbreVariab, 3);
    // The index tables are rebuilt with the new codes: the second variable is x at 1, and the
    // first text variable is nom at 2.
    EXPECT_EQ(indexVariab[1], 1);
    EXPECT_EQ(indexVariabTexte[0], 2);
    EXPECT_EQ(NbreVariabExp, 2);
    ASSERT_EQ(ListeGrandeursSauvees.size(), 1u); // remembered, not destroyed
    EXPECT_EQ(ListeGrandeursSauvees[0]->nom, QStringLiteral("k"));
    EXPECT_EQ(IndexNomGrandeur("x"), 1);
}

// Adding a quantity while pages exist gives each page storage for it. A variable gets a 1025-slot
// column ending in NaN, shared as its smoothed values. A constant starts as NaN.
TEST_F(Registre, AddingWithPagesGivesColumnsEverywhere)
{
    Tpage &p1 = NouvellePageTest();
    Tpage &p2 = NouvellePageTest();
    p2.ValeurConst[0] = 3; // nothing there yet
    const CodeGrandeur t = NouvelleGrandeur("t");
    const CodeGrandeur k = NouvelleGrandeur("k", Constante);
    for (Tpage *p : {&p1, &p2}) {
        ASSERT_TRUE(p->ValeurVar[t]);
        EXPECT_EQ(p->ValeurVar[t]->size(), 1025u);
        EXPECT_TRUE(std::isnan(p->ValeurVar[t]->back()));
        EXPECT_EQ(p->ValeurLisse[t], p->ValeurVar[t]);
        EXPECT_TRUE(std::isnan(p->ValeurConst[k]));
    }
    EXPECT_EQ(grandeurs[t]->valeur, p2.ValeurVar[t]); // the current page is read in place
    EXPECT_EQ(grandeurs[t]->ValIncert, p2.IncertVar[t]);
    EXPECT_TRUE(std::isnan(grandeurs[k]->valCourante));
}

// EchangeGrandeurs swaps table entries and the storage on each page. Swapping a (code 0) with b
// (code 1) puts b's 7 in ValeurConst[0] and a's column in ValeurVar[1], and indexVariab[0] now
// holds 1.
TEST_F(Registre, ExchangeMovesPageStorage)
{
    Tpage &p = NouvellePageTest();
    const CodeGrandeur a = NouvelleGrandeur("a");
    const CodeGrandeur b = NouvelleGrandeur("b", Constante);
    Remplit(p, a, {1, 2});
    p.ValeurConst[b] = 7;
    EchangeGrandeurs(a, b);
    EXPECT_EQ(grandeurs[0]->nom, QStringLiteral("b"));
    EXPECT_EQ(p.ValeurConst[0], 7);
    EXPECT_EQ((*p.ValeurVar[1])[1], 2);
    EXPECT_EQ(indexVariab[0], 1);

    // Parameters are used from index 1. EchangeParametres swaps the pointers together with each
    // page's value and uncertainty, so slot 1 takes slot 2's unset NaN.
    Parametres[1]->nom = "p1";
    Parametres[2]->nom = "p2";
    Tgrandeur *p1 = Parametres[1];
    p.ValeurParam[1] = 10;
    p.incertParam[1] = 0.5;
    EchangeParametres(1, 2);
    EXPECT_EQ(Parametres[2], p1);
    EXPECT_EQ(p.ValeurParam[2], 10);
    EXPECT_EQ(p.incertParam[2], 0.5);
    EXPECT_TRUE(std::isnan(p.ValeurParam[1]));

    // NbreParam is set by hand so that EffaceParametres has two entries to clear. It resets the
    // count and empties their names.
    NbreParam = 2;
    EffaceParametres();
    EXPECT_EQ(NbreParam, 0);
    EXPECT_TRUE(Parametres[1]->nom.isEmpty());
}

// y has no values of its own, so its order of magnitude, 4, comes from x's page values -2, 4 and 6
// under the same unit m.
TEST_F(Registre, OrderOfMagnitude)
{
    Tpage &p = NouvellePageTest();
    const CodeGrandeur x = NouvelleGrandeur("x");
    grandeurs[x]->setNomUnite("m");
    Remplit(p, x, {-2, 4, 6});
    const CodeGrandeur y = NouvelleGrandeur("y");
    grandeurs[y]->setNomUnite("m");
    EXPECT_DOUBLE_EQ(OrdreDeGrandeur(*grandeurs[y]), 4);
    const CodeGrandeur s = NouvelleGrandeur("s", ConstanteGlb);
    grandeurs[s]->setNomUnite("s");
    EXPECT_EQ(OrdreDeGrandeur(*grandeurs[s]), 1); // its own value is NaN
    // Once the global constant has a finite value, that value itself is returned.
    grandeurs[s]->valCourante = 0.25;
    EXPECT_EQ(OrdreDeGrandeur(*grandeurs[s]), 0.25);
}

// A document started as the program starts it.
using QuantitesALaDemande = Recalcul;

// The third argument asks for computation and the fourth for creation. The first call creates
// nothing, the second makes x' at code 2, and the third finds it again.
TEST_F(QuantitesALaDemande, DerivativeCreatedOnceAndComputedOnEveryPage)
{
    const CodeGrandeur t = NouvelleGrandeur(QStringLiteral("t"));
    const CodeGrandeur x = NouvelleGrandeur(QStringLiteral("x"));
    grandeurs[t]->setNomUnite(QStringLiteral("s"));
    grandeurs[x]->setNomUnite(QStringLiteral("m"));
    for (int p = 1; p <= 2; ++p) {
        NouvellePage();
        RemplitAvec(*pages[p], t, 10, [](int r) { return 0.5 * r; });
        RemplitAvec(*pages[p], x, 10, [p](int r) { return p * 0.25 * r * r; }); // x = p·t²
    }
    EXPECT_EQ(DeriveeGrandeur(*grandeurs[x], *grandeurs[t], true, false), grandeurInconnue);
    const CodeGrandeur v = DeriveeGrandeur(*grandeurs[x], *grandeurs[t], true, true);
    ASSERT_EQ(v, 2);
    EXPECT_EQ(DeriveeGrandeur(*grandeurs[x], *grandeurs[t], true, true), v);
    EXPECT_EQ(NbreGrandeurs, 3);
    const Tgrandeur &g = *grandeurs[v];
    EXPECT_EQ(g.nom, QStringLiteral("x'"));
    EXPECT_EQ(g.fonct.expression, QStringLiteral("d(x)/d(t)"));
    EXPECT_EQ(g.fonct.genreC, g_derivee);
    // x' gets the unit m/s, x's metres over t's seconds, so it no longer matches x.
    EXPECT_FALSE(g.UniteEgale(*grandeurs[x]));
    Tunite vitesse;
    vitesse.setNomUnite(QStringLiteral("m/s"));
    EXPECT_TRUE(g.UniteEgale(vitesse));
    // With t = 0.5·r and x = p·t², the derivative is 2·p·t = 2·p·0.5·r. For example, page 2, row 3
    // expects 6.
    for (int p = 1; p <= 2; ++p)
        for (int r = 0; r < 10; ++r)
            EXPECT_NEAR(Col(p, v)[r], 2 * p * 0.5 * r, 1e-9) << p << ' ' << r;
    // Not computed: the pages are marked instead.
    const CodeGrandeur a = DeriveeGrandeur(*grandeurs[v], *grandeurs[t], false, true);
    // Created without computation, the derivative of v leaves page 1 flagged ModifiedP and its
    // column at NaN.
    EXPECT_TRUE(pages[1]->ModifiedP);
    EXPECT_TRUE(std::isnan(Col(1, a)[3]));
}

// A quantity already declared as v' with genre g_forward is taken over as the derivative of v by
// t, even with both flags false. It gets genre g_derivee, expression d(v)/d(t), and a Derivee node
// with vary v and varx t.
TEST_F(QuantitesALaDemande, ForwardNameBecomesTheDerivative)
{
    const CodeGrandeur t = NouvelleGrandeur(QStringLiteral("t"));
    const CodeGrandeur v = NouvelleGrandeur(QStringLiteral("v"));
    const CodeGrandeur vp = NouvelleGrandeur(QStringLiteral("v'"), Variable, g_forward);
    EXPECT_EQ(DeriveeGrandeur(*grandeurs[v], *grandeurs[t], false, false), vp);
    EXPECT_EQ(grandeurs[vp]->fonct.genreC, g_derivee);
    EXPECT_EQ(grandeurs[vp]->fonct.expression, QStringLiteral("d(v)/d(t)"));
    ASSERT_NE(grandeurs[vp]->fonct.calcul, nullptr);
    EXPECT_EQ(grandeurs[vp]->fonct.calcul->CodeFglb, CodeFonctionGlb::Derivee);
    EXPECT_EQ(grandeurs[vp]->fonct.calcul->vary, grandeurs[v]);
    EXPECT_EQ(grandeurs[vp]->fonct.calcul->varx, grandeurs[t]);
}

// x0 is made as a constant carrying x's unit but with UniteDonnee false. Asking again with the
// last flag true finds it rather than making another. For z, which has none, that flag names the
// new one z[0].
TEST_F(QuantitesALaDemande, InitialValueQuantities)
{
    const CodeGrandeur x = NouvelleGrandeur(QStringLiteral("x"));
    grandeurs[x]->setNomUnite(QStringLiteral("m"));
    const CodeGrandeur x0 = GrandeurInitiale(*grandeurs[x], nullptr, false, false);
    EXPECT_EQ(grandeurs[x0]->nom, QStringLiteral("x0"));
    EXPECT_EQ(grandeurs[x0]->genreG, Constante);
    EXPECT_EQ(grandeurs[x0]->nomUnite(), QStringLiteral("m"));
    EXPECT_FALSE(grandeurs[x0]->UniteDonnee);
    EXPECT_EQ(GrandeurInitiale(*grandeurs[x], nullptr, false, true), x0); // found, not made
    const CodeGrandeur z = NouvelleGrandeur(QStringLiteral("z"));
    const CodeGrandeur z0 = GrandeurInitiale(*grandeurs[z], nullptr, false, true);
    EXPECT_EQ(grandeurs[z0]->nom, QStringLiteral("z[0]"));
    const CodeGrandeur v = NouvelleGrandeur(QStringLiteral("v"));
    // With the third flag true, the initial value becomes parameter 1, named v0, and the call
    // returns 101.
    const CodeGrandeur v0 = GrandeurInitiale(*grandeurs[v], nullptr, true, false);
    EXPECT_EQ(v0, 101);
    EXPECT_EQ(NbreParam, 1);
    EXPECT_EQ(Parametres[1]->nom, QStringLiteral("v0"));
    // A quantity designated as the initial value of v wins.
    const CodeGrandeur d = NouvelleGrandeur(QStringLiteral("depart"), Constante);
    // A constant marked gm_initial whose nomVarPosition is v takes precedence over the parameter
    // v0, and it is also stored as the given node's varx.
    grandeurs[d]->GenreMecanique = gm_initial;
    grandeurs[d]->nomVarPosition = QStringLiteral("v");
    Pelement noeud = N(7);
    EXPECT_EQ(GrandeurInitiale(*grandeurs[v], noeud, true, false), d);
    EXPECT_EQ(noeud->varx, grandeurs[d]);
    LibereElement(noeud);
}

} // namespace
