// Quantities: registry, lookups, index lists, units, compilation and value texts.
#include "document_fixture.h"

namespace {

using Grandeurs = DocumentTest;

TEST_F(Grandeurs, TableHoldsAtMostOneHundredQuantities)
{
    for (int i = 0; i < MaxGrandeurs; ++i)
        ASSERT_EQ(NouvelleGrandeur(QStringLiteral("g%1").arg(i)), i);
    auto *g = new Tgrandeur;
    EXPECT_EQ(AjouteGrandeur(g), grandeurInconnue);
    delete g;
    EXPECT_EQ(NbreGrandeurs, 100);
    EXPECT_EQ(AjouteExperimentale("encore", Variable), grandeurInconnue);
    EXPECT_EQ(NbreGrandeurs, 100);
}

TEST_F(Grandeurs, NameLookups)
{
    EXPECT_EQ(IndexNomGrandeur("i"), cIndice); // the row index, not the dummy variable
    EXPECT_EQ(IndexNomGrandeur(QStringLiteral("Δt")), cDeltaT);
    EXPECT_EQ(IndexNomGrandeur(""), grandeurInconnue);
    EXPECT_EQ(IndexNomGrandeur("t"), grandeurInconnue);
    const CodeGrandeur t = NouvelleGrandeur("t");
    const CodeGrandeur i = NouvelleGrandeur("i");
    EXPECT_EQ(IndexNomGrandeur("t"), t);
    EXPECT_EQ(IndexNomGrandeur("i"), i);
    EXPECT_EQ(IndexNomGrandeur("T"), grandeurInconnue); // names are compared with case

    Parametres[2]->nom = "tau";
    NbreParam = 2;
    EXPECT_EQ(IndexNomGrandeur("tau"), grandeurInconnue);
    EXPECT_EQ(IndexNom("tau"), 102);
    EXPECT_EQ(grandeurs[102], Parametres[2]);
    EXPECT_EQ(NumeroParam(102), 2);
    EXPECT_EQ(NumeroParam(111), grandeurInconnue);
    EXPECT_EQ(IndexParamGlb(3), 114);
    EXPECT_EQ(grandeurs[114], ParametresGlb[3]);
    EXPECT_EQ(NumeroParamGlb(114), 3);
    EXPECT_EQ(NumeroParamGlb(110), grandeurInconnue);

    const CodeGrandeur t0 = NouvelleGrandeur("t0", Constante);
    EXPECT_EQ(IndexValeurInitiale(*grandeurs[t]), t0);
    const CodeGrandeur tCrochet = NouvelleGrandeur("t[0]", Constante);
    EXPECT_EQ(IndexValeurInitiale(*grandeurs[t]), tCrochet);
    EXPECT_EQ(IndexValeurInitiale(*grandeurs[i]), grandeurInconnue);
}

TEST_F(Grandeurs, ExperimentalQuantityOfAnotherGenreIsASecondQuantity)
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

TEST_F(Grandeurs, RemovingAMiddleQuantityShiftsCodesAndColumns)
{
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
    EXPECT_EQ(indexVariab[1], 1);
    EXPECT_EQ(indexVariabTexte[0], 2);
    EXPECT_EQ(NbreVariabExp, 2);
    ASSERT_EQ(ListeGrandeursSauvees.size(), 1u); // remembered, not destroyed
    EXPECT_EQ(ListeGrandeursSauvees[0]->nom, QStringLiteral("k"));
    EXPECT_EQ(IndexNomGrandeur("x"), 1);
}

TEST_F(Grandeurs, AddingWithPagesGivesColumnsEverywhere)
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

TEST_F(Grandeurs, ExchangeMovesPageStorage)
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

    NbreParam = 2;
    EffaceParametres();
    EXPECT_EQ(NbreParam, 0);
    EXPECT_TRUE(Parametres[1]->nom.isEmpty());
}

TEST_F(Grandeurs, InitialValueTakesTheUnitOfItsQuantity)
{
    const CodeGrandeur x = NouvelleGrandeur("x");
    grandeurs[x]->setNomUnite("m");
    const CodeGrandeur x0 = NouvelleGrandeur("x0", Constante);
    grandeurs[x0]->SetUnite();
    EXPECT_EQ(grandeurs[x0]->nomUnite(), QStringLiteral("m"));
    EXPECT_TRUE(grandeurs[x0]->UniteEgale(*grandeurs[x]));

    const CodeGrandeur zero = NouvelleGrandeur("0");
    grandeurs[zero]->SetUnite();
    EXPECT_TRUE(grandeurs[zero]->nomUnite().isEmpty());
}

TEST_F(Grandeurs, OrderOfMagnitude)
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
    grandeurs[s]->valCourante = 0.25;
    EXPECT_EQ(OrdreDeGrandeur(*grandeurs[s]), 0.25);
}

TEST_F(Grandeurs, ValueTextFollowsItsUncertainty)
{
    Tgrandeur &g = *grandeurs[NouvelleGrandeur("g", Constante)];
    g.valCourante = 1234.5;
    g.IncertCourante = 2;
    EXPECT_EQ(g.ValeurNum(false), QStringLiteral("1,23·10³"));
    EXPECT_EQ(g.ValeurNum(true), QStringLiteral("1.23*10^(3)"));
    g.IncertCourante = NaN;
    EXPECT_EQ(g.ValeurNum(false), QStringLiteral("1,234500·10³"));
    g.valCourante = -123456;
    g.IncertCourante = 0.5;
    EXPECT_EQ(g.ValeurNum(true), QStringLiteral("-123.456*10^(3)")); // decimals from |w|
    g.valCourante = 0; // no logarithm of 0: exponent 0 and 7 digits
    EXPECT_EQ(g.ValeurNum(true), QStringLiteral("0.000000"));
    g.valCourante = NaN;
    EXPECT_NO_THROW(g.ValeurNum(false));
}

TEST_F(Grandeurs, TitlesAndAxes)
{
    Tgrandeur &g = *grandeurs[NouvelleGrandeur("t")];
    g.fonct.expression = "Temps";
    g.setNomUnite("s");
    EXPECT_EQ(g.TitreAff(), QStringLiteral("t"));
    EXPECT_EQ(g.axe(false, false, 1), QStringLiteral("t/s"));
    g.AffSignif = true;
    EXPECT_EQ(g.TitreAff(), QStringLiteral("Temps"));
    EXPECT_EQ(g.axe(true, true, 1), QStringLiteral("ΔTemps/dB"));
    g.fonct.genreC = g_fonction; // a formula's text is no title for the axis
    EXPECT_EQ(g.axe(false, true, 1), QStringLiteral("t/dB"));
}

TEST_F(Grandeurs, CompiledUnitIsWrittenAfterTheFormula)
{
    NouvelleGrandeur("x", ConstanteGlb); // so a formula of x is a global constant
    Tgrandeur &g = *grandeurs[NouvelleGrandeur("v")];
    struct Cas {
        const char *formule;
        const char *unite;
        bool donnee;
    };
    for (const Cas &c : {Cas{"2*x_m/s", "m/s", true}, Cas{"2*x_m'", "m", true},
                         Cas{"2*x_m;s", "m", true}, Cas{"2*x", "m", false}}) {
        g.fonct.expression = c.formule;
        int pos = 0;
        int longueur = 0;
        ASSERT_TRUE(g.CompileG(pos, longueur, 0));
        EXPECT_EQ(g.nomUnite(), QString::fromUtf8(c.unite)) << c.formule;
        EXPECT_EQ(g.UniteDonnee, c.donnee) << c.formule;
        EXPECT_EQ(g.genreG, ConstanteGlb);
    }
    EXPECT_TRUE(g.fonct.depend.test(0));
    EXPECT_FALSE(g.fonct.depend.test(1));
    g.fonct.expression = "2*x_zz"; // an unreadable unit does not undo the formula
    int pos = 0;
    int longueur = 0;
    EXPECT_TRUE(g.CompileG(pos, longueur, 0));
    EXPECT_FALSE(g.Correct);
}

TEST_F(Grandeurs, FailedCompilationKeepsTheQuantity)
{
    Tgrandeur &g = *grandeurs[NouvelleGrandeur("v")];
    g.fonct.expression = "2*x_m";
    int pos = 0;
    int longueur = 0;
    EXPECT_FALSE(g.CompileG(pos, longueur, 0)); // x names nothing
    EXPECT_EQ(g.genreG, Variable);
    EXPECT_TRUE(g.nomUnite().isEmpty());
    EXPECT_FALSE(g.CompileIncertitude()); // empty formula
}

TEST_F(Grandeurs, RememberedQuantityGivesBackItsSettings)
{
    const CodeGrandeur v = NouvelleGrandeur("v", Variable, g_fonction);
    grandeurs[v]->IncertCalc.expression = "0.1*v";
    grandeurs[v]->GenreMecanique = gm_vitesse;
    grandeurs[v]->nomVarPosition = "x";
    grandeurs[v]->setNomUnite("m");
    auto *ancienne = new Tgrandeur; // an older one of the same name is replaced
    ancienne->nom = "v";
    ListeGrandeursSauvees.emplace_back(ancienne);
    RetireGrandeur(v);
    MemoriseGrandeur(AjouteExperimentale("w", Variable));
    ASSERT_EQ(ListeGrandeursSauvees.size(), 2u);

    Tgrandeur &nouvelle = *grandeurs[NouvelleGrandeur("v", Variable, g_fonction)];
    nouvelle.fonct.expression = "2*w";
    int pos = 0;
    int longueur = 0;
    ASSERT_TRUE(nouvelle.CompileG(pos, longueur, 0));
    EXPECT_EQ(nouvelle.IncertCalc.expression, QStringLiteral("0.1*v"));
    EXPECT_EQ(nouvelle.GenreMecanique, gm_vitesse);
    EXPECT_EQ(nouvelle.nomVarPosition, QStringLiteral("x"));
    EXPECT_EQ(nouvelle.nomUnite(), QStringLiteral("m"));
    EXPECT_EQ(ListeGrandeursSauvees.size(), 1u);
}

TEST_F(Grandeurs, SortQuantityAndFrequencyUnit)
{
    const CodeGrandeur x = NouvelleGrandeur("x");
    const CodeGrandeur t = NouvelleGrandeur("t");
    grandeurs[t]->setNomUnite("s");
    nomGrandeurTri = "t";
    AffecteGrandeurTri();
    EXPECT_EQ(indexTri, t);
    EXPECT_FALSE(grandeurs[cFrequence]->UniteDonnee);
    EXPECT_EQ(grandeurs[cFrequence]->Dimension[2], -1);
    nomGrandeurTri = "inconnue";
    AffecteGrandeurTri();
    EXPECT_EQ(indexTri, x);
    EXPECT_TRUE(nomGrandeurTri.isEmpty());
    nomGrandeurTri = "i"; // the row index is no column to sort on
    AffecteGrandeurTri();
    EXPECT_EQ(indexTri, 0);
}

} // namespace
