// The document's life: reset, pages, derivatives on demand, the quantity list rebuilt before
// a full compilation and the completion after it.
#include "document/modele/sauvegarde.h"
#include "numerics/constmes.h"
#include "numerics/fmath.h"
#include "recalcul_fixture.h"

namespace {

using Cycle = Recalcul;

TEST_F(Cycle, ResetEmptiesTheDocumentButNotWhatLivesForTheRun)
{
    ASSERT_TRUE(NouvellePage());
    const CodeGrandeur t = NouvelleGrandeur(QStringLiteral("t"));
    Remplit(*pages[1], t, {1, 2, 3});
    pages[1]->SupprimeLignes(0, 0);
    ASSERT_EQ(PileSauvegarde.size(), 1u);
    nomGrandeurTri = QStringLiteral("t");
    grandeurs[cFrequence]->nom = QStringLiteral("ν");
    NbreParam = 2;
    Parametres[1]->nom = QStringLiteral("a");
    TexteModele << QStringLiteral("y=a*t");
    NbreModele = 1;

    ResetDocument();
    EXPECT_EQ(NbrePages, 0);
    EXPECT_EQ(pageCourante, 0);
    EXPECT_EQ(NbreGrandeurs, 0);
    EXPECT_EQ(NbreVariab, 0);
    EXPECT_TRUE(PileSauvegarde.empty());
    EXPECT_TRUE(nomGrandeurTri.isEmpty());
    EXPECT_EQ(grandeurs[cFrequence]->nom, QStringLiteral("f"));
    EXPECT_EQ(NbreParam, 0);
    EXPECT_TRUE(Parametres[1]->nom.isEmpty());
    EXPECT_TRUE(TexteModele.isEmpty());
    EXPECT_EQ(NbreModele, 0);
    EXPECT_EQ(pages[1], nullptr);
    ASSERT_NE(pages[0], nullptr); // the spare page stays
    EXPECT_EQ(pages[0]->Numero, 0);
    EXPECT_NE(grandeurs[cIndice], nullptr);
}

TEST_F(Cycle, PagesAddedUpToThirtyTwo)
{
    ASSERT_TRUE(AjoutePage());
    ASSERT_TRUE(AjoutePage()); // the last page is empty: it is taken again
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(pageCourante, 1);
    ASSERT_TRUE(NouvellePage()); // always a new one
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(pages[2]->Numero, 2);
    const CodeGrandeur t = NouvelleGrandeur(QStringLiteral("t"));
    Remplit(*pages[2], t, {1});
    pageCourante = 1;
    ASSERT_TRUE(AjoutePage());
    EXPECT_EQ(NbrePages, 3);
    EXPECT_EQ(pageCourante, 3);
    ASSERT_TRUE(pages[3]->ValeurVar[t]); // a new page has a column for every Variable
    while (NbrePages < MaxPages)
        ASSERT_TRUE(NouvellePage());
    EXPECT_FALSE(NouvellePage());
    EXPECT_FALSE(AjoutePage());
    EXPECT_EQ(NbrePages, MaxPages);
}

TEST_F(Cycle, DerivativeCreatedOnceAndComputedOnEveryPage)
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
    EXPECT_FALSE(g.UniteEgale(*grandeurs[x]));
    Tunite vitesse;
    vitesse.setNomUnite(QStringLiteral("m/s"));
    EXPECT_TRUE(g.UniteEgale(vitesse));
    for (int p = 1; p <= 2; ++p)
        for (int r = 0; r < 10; ++r)
            EXPECT_NEAR(Col(p, v)[r], 2 * p * 0.5 * r, 1e-9) << p << ' ' << r;
    // Not computed: the pages are marked instead.
    const CodeGrandeur a = DeriveeGrandeur(*grandeurs[v], *grandeurs[t], false, true);
    EXPECT_TRUE(pages[1]->ModifiedP);
    EXPECT_TRUE(std::isnan(Col(1, a)[3]));
}

TEST_F(Cycle, ForwardNameBecomesTheDerivative)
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

TEST_F(Cycle, VelocityAndAccelerationOfAPosition)
{
    const CodeGrandeur t = NouvelleGrandeur(QStringLiteral("t"));
    const CodeGrandeur x = NouvelleGrandeur(QStringLiteral("x"));
    EXPECT_EQ(GrandeurVitesse(QStringLiteral("x")), grandeurInconnue);
    EXPECT_EQ(GrandeurVitesse(QStringLiteral("inconnue")), grandeurInconnue);
    const CodeGrandeur v = DeriveeGrandeur(*grandeurs[x], *grandeurs[t], false, true);
    const CodeGrandeur a = DeriveeGrandeur(*grandeurs[v], *grandeurs[t], false, true);
    EXPECT_EQ(GrandeurVitesse(QStringLiteral("x")), v);
    EXPECT_EQ(grandeurs[v]->GenreMecanique, gm_vitesse);
    EXPECT_EQ(grandeurs[v]->nomVarPosition, QStringLiteral("x"));
    EXPECT_EQ(GrandeurAcceleration(QStringLiteral("x")), a);
    EXPECT_EQ(grandeurs[a]->GenreMecanique, gm_acceleration);
    // A quantity designated by the user wins over the derivative.
    const CodeGrandeur w = NouvelleGrandeur(QStringLiteral("w"));
    grandeurs[w]->GenreMecanique = gm_vitesse;
    grandeurs[w]->nomVarPosition = QStringLiteral("y");
    EXPECT_EQ(GrandeurVitesse(QStringLiteral("y")), w);
}

TEST_F(Cycle, ComputedQuantitiesSetAsideDataKeptWithTheirColumns)
{
    NouvellePage();
    // A global constant first: the data after it must move with their columns.
    const CodeGrandeur c = Calculee(QStringLiteral("C"), ConstanteGlb, g_fonction, N(3));
    const CodeGrandeur t = NouvelleGrandeur(QStringLiteral("t"));
    const CodeGrandeur y = Calculee(QStringLiteral("y"), Variable, g_fonction, N(1));
    const CodeGrandeur x = NouvelleGrandeur(QStringLiteral("x"));
    grandeurs[t]->setNomUnite(QStringLiteral("s"));
    Remplit(*pages[1], t, {0, 1, 2});
    Remplit(*pages[1], x, {5, 6, 7});
    (*pages[1]->IncertVar[x])[1] = 0.5;
    ASSERT_EQ(c, 0);
    ASSERT_EQ(y, 2);

    SupprimeGrandeursCalculees();
    ASSERT_EQ(NbreGrandeurs, 2);
    EXPECT_EQ(grandeurs[0]->nom, QStringLiteral("t"));
    EXPECT_EQ(grandeurs[1]->nom, QStringLiteral("x"));
    EXPECT_EQ(Col(1, 0)[2], 2);
    EXPECT_EQ(Col(1, 1)[0], 5);
    EXPECT_EQ(Col(1, 1)[2], 7);
    EXPECT_EQ(Inc(1, 1)[1], 0.5);
    EXPECT_FALSE(pages[1]->ValeurVar[2]);
    EXPECT_EQ(NbreVariab, 2);
    ASSERT_EQ(ListeGrandeursSauvees.size(), 2u);
    EXPECT_EQ(grandeurs[cDeltaT]->nom, QStringLiteral("Δt"));
    EXPECT_EQ(grandeurs[cDeltaT]->nomUnite(), QStringLiteral("s"));
    EXPECT_EQ(grandeurs[cDeltaT]->fonct.expression, QStringLiteral("Intervalle de temps"));
}

} // namespace

namespace {

TEST_F(Cycle, CompletionSwitchesTheAngleUnitAndGivesVariablesTheirColumns)
{
    NouvellePage();
    NouvellePage();
    const CodeGrandeur x = NouvelleGrandeur(QStringLiteral("x"));
    const CodeGrandeur a = NouvelleGrandeur(QStringLiteral("a"));
    grandeurs[a]->setNomUnite(QStringLiteral("°"));
    grandeurs[a]->UniteDonnee = true;
    for (int p = 1; p <= 2; ++p)
        Remplit(*pages[p], x, {1, 2, 3});
    // An equation first taken as a page constant turns out to depend on a Variable.
    const CodeGrandeur e = Calculee(QStringLiteral("e"), Constante, g_equation,
                                    Op(u'+', Q(x), N(1)), {x});
    ASSERT_FALSE(pages[1]->ValeurVar[e]);
    AngleEnDegre = false;
    MajGrandeurs();
    EXPECT_TRUE(AngleEnDegre);
    EXPECT_EQ(grandeurs[e]->genreG, Variable);
    EXPECT_EQ(grandeurs[e]->indexG, e);
    EXPECT_EQ(NbreVariab, 3);
    for (int p = 1; p <= 2; ++p) {
        ASSERT_TRUE(pages[p]->ValeurVar[e]) << p;
        EXPECT_EQ(Col(p, e)[2], 4);
    }
    // A radian quantity and no degree one switches back.
    grandeurs[a]->setNomUnite(QStringLiteral("rad"));
    grandeurs[a]->UniteDonnee = true;
    MajGrandeurs();
    EXPECT_FALSE(AngleEnDegre);
}

} // namespace

namespace {

TEST_F(Cycle, CompletionPropagatesTheUncertainties)
{
    NouvellePage();
    const CodeGrandeur x = NouvelleGrandeur(QStringLiteral("x"));
    Remplit(*pages[1], x, {1, 2, 3});
    for (int r = 0; r < 3; ++r)
        (*pages[1]->IncertVar[x])[r] = 0.1;
    const CodeGrandeur y = Calculee(QStringLiteral("y"), Variable, g_fonction,
                                    Op(u'*', Q(x), Q(x)), {x});
    MajGrandeurs();
    for (int r = 0; r < 3; ++r) // u(x²) = 2x·u(x)
        EXPECT_DOUBLE_EQ(Inc(1, y)[r], 0.2 * (r + 1)) << r;
}

} // namespace
