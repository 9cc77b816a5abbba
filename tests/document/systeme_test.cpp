// Recurrences and differential equations solved row by row with the formulas tied to them;
// the simulated abscissa.
#include "document/calculs/systeme.h"
#include "numerics/constmes.h"
#include "numerics/dialogueScripte.h"
#include "numerics/mesutil.h"
#include "recalcul_fixture.h"

#include <ios>

namespace {

using enum CodeFonction;

// Each test starts from a fresh page and an abscissa t, made after the base class's own setup.
class Systemes : public Recalcul
{
protected:
    void SetUp() override
    {
        Recalcul::SetUp();
        NouvellePage();
        t = NouvelleGrandeur(QStringLiteral("t"));
    }
    // A recurrence defined by the tree the function builds from the quantity itself.
    template <class F>
    CodeGrandeur Recurrence(const QString &nom, F arbre, std::initializer_list<CodeGrandeur> depend)
    {
        // The tree is built after the quantity exists because it refers to the quantity through
        // Precedent; the initial-value quantity GrandeurInitiale creates (u0 for u, a Constante as
        // the first test checks) is added to the dependencies.
        const CodeGrandeur u = Calculee(nom, Variable, g_euler, nullptr, depend);
        grandeurs[u]->fonct.calcul = arbre(grandeurs[u]);
        grandeurs[u]->fonct.isSysteme = true;
        const CodeGrandeur u0 = GrandeurInitiale(*grandeurs[u], grandeurs[u]->fonct.calcul, false, false);
        grandeurs[u]->fonct.depend.set(u0);
        return u;
    }
    static Pelement Precedent(Tgrandeur *g)
    {
        // The value of g at row cIndice - 1, the row before the one being computed.
        return CreeGrandeurEuler(g, Op(u'-', Q(cIndice), N(1)));
    }
    // y' = f(y) (ordre 1) or y'' = f(y, y') (ordre 2), with y' and y'' created as derivatives.
    CodeGrandeur Equation(const QString &nom, int ordre, Pelement (*f)(CodeGrandeur y, CodeGrandeur yp))
    {
        const CodeGrandeur y = Calculee(nom, Variable, ordre == 1 ? g_diff1 : g_diff2, nullptr);
        Tgrandeur &g = *grandeurs[y];
        // y' is created before f is called, since f(y, yp) may refer to it, as the mixed system
        // does.
        const CodeGrandeur yp = DeriveeGrandeur(g, *grandeurs[t], false, true);
        g.fonct.addrYp = grandeurs[yp];
        const CodeGrandeur y0 = GrandeurInitiale(g, nullptr, false, false);
        CodeGrandeur yp0 = grandeurInconnue;
        // Order 2 adds y'' as the derivative of y' and an initial value y'0; order 1 passes a null
        // second initial value.
        if (ordre == 2) {
            g.fonct.addrYp2 = grandeurs[DeriveeGrandeur(*grandeurs[yp], *grandeurs[t], false, true)];
            yp0 = GrandeurInitiale(*grandeurs[yp], nullptr, false, false);
        }
        g.fonct.calcul = CreeFonctionGlb(ordre == 1 ? CodeFonctionGlb::EquaDiff1 : CodeFonctionGlb::EquaDiff2,
                                         f(y, yp), nullptr, nullptr, grandeurs[y0],
                                         yp0 == grandeurInconnue ? nullptr : grandeurs[yp0]);
        // The equation depends on y itself and on y0.
        g.fonct.depend.set(y);
        g.fonct.depend.set(y0);
        g.fonct.isSysteme = true;
        return y;
    }
    CodeGrandeur t = 0;
};

TEST_F(Systemes, RecurrenceReproducesThePowers)
{
    const CodeGrandeur q = NouvelleGrandeur(QStringLiteral("q"), Constante);
    grandeurs[t]->setNomUnite(QStringLiteral("m"));
    // u[i] = u[i-1]·q with u0 = 1 and q = 1.5, so row r holds 1.5^r: 1, 1.5, 2.25, ...
    const CodeGrandeur u = Recurrence(
        QStringLiteral("u"), [q](Tgrandeur *g) { return Op(u'*', Precedent(g), Q(q)); }, {q});
    const CodeGrandeur u0 = IndexNom(QStringLiteral("u0"));
    ASSERT_NE(u0, grandeurInconnue);
    EXPECT_EQ(grandeurs[u0]->genreG, Constante);
    Tpage &p = *pages[1];
    RemplitAvec(p, t, 12, [](int r) { return double(r); });
    p.ValeurConst[q] = 1.5;
    p.ValeurConst[u0] = 1;
    p.RecalculP();
    for (int r = 0; r < 12; ++r)
        EXPECT_DOUBLE_EQ(Col(1, u)[r], std::pow(1.5, r)) << r;
}

TEST_F(Systemes, ClosureBuildsATwoMemberSystem)
{
    // u[i] = u[i-1] + w, w = u + 1: w is tied to u both ways and joins its system.
    const CodeGrandeur u = Calculee(QStringLiteral("u"), Variable, g_euler, nullptr);
    const CodeGrandeur w = Calculee(QStringLiteral("w"), Variable, g_fonction, Op(u'+', Q(u), N(1)), {u});
    grandeurs[u]->fonct.calcul = Op(u'+', Precedent(grandeurs[u]), Q(w));
    grandeurs[u]->fonct.isSysteme = true;
    // u depends on w and w on u; the isSysteme check below shows the recalculation pulls w into
    // u's system.
    grandeurs[u]->fonct.depend.set(w);
    grandeurs[u]->fonct.depend.set(GrandeurInitiale(*grandeurs[u], grandeurs[u]->fonct.calcul, false, false));
    Tpage &p = *pages[1];
    RemplitAvec(p, t, 6, [](int r) { return double(r); });
    p.ValeurConst[IndexNom(QStringLiteral("u0"))] = 0;
    p.RecalculP();
    EXPECT_TRUE(grandeurs[w]->fonct.isSysteme);
    for (int r = 0; r < 6; ++r) {
        // u = 2^r - 1 and w = u + 1 = 2^r, so each row is u[r-1] + w[r-1]: u[2] = 1 + 2 = 3.
        EXPECT_EQ(Col(1, u)[r], std::pow(2.0, r) - 1) << r;
        EXPECT_EQ(Col(1, w)[r], std::pow(2.0, r)) << r;
    }
}

TEST_F(Systemes, FirstOrderEquationFollowsTheExponential)
{
    const CodeGrandeur y = Equation(QStringLiteral("y"), 1, [](CodeGrandeur y, CodeGrandeur) {
        return CreeFonction(oppose, Q(y));
    });
    const CodeGrandeur yp = IndexNom(QStringLiteral("y'"));
    const CodeGrandeur y0 = IndexNom(QStringLiteral("y0"));
    // A second page shares the quantities; its y0 is NaN.
    NouvellePage();
    for (int n = 1; n <= 2; ++n)
        RemplitAvec(*pages[n], t, 21, [](int r) { return 0.1 * r; });
    pages[1]->ValeurConst[y0] = 1;
    pages[2]->ValeurConst[y0] = NaN;
    // Page 2 first: the missing initial value gives erValeurInitiale followed by the name y0, and
    // recomputing page 1 afterwards leaves the message empty.
    pages[2]->RecalculP();
    EXPECT_EQ(MessageErreurCalcul, constmes::erValeurInitiale + QStringLiteral("y0"));
    pages[1]->RecalculP();
    EXPECT_TRUE(MessageErreurCalcul.isEmpty());
    EXPECT_TRUE(grandeurs[yp]->fonct.isSysteme);
    for (int r = 0; r < 21; ++r)
        EXPECT_NEAR(Col(1, y)[r], std::exp(-0.1 * r), 5e-7) << r;
    // At row 0 y' is the right-hand side -y0 = -1; from row 1 it is the step's mean slope, which
    // differs from -y by more than 1e-3 at row 5.
    EXPECT_EQ(Col(1, yp)[0], -1);
    for (int r = 1; r < 21; ++r) // the step's mean slope, not -y[r]
        EXPECT_NEAR(Col(1, yp)[r], (Col(1, y)[r] - Col(1, y)[r - 1]) / 0.1, 1e-12) << r;
    EXPECT_GT(std::abs(Col(1, yp)[5] + Col(1, y)[5]), 1e-3);
    for (int r = 0; r < 21; ++r) { // no value of another page, no stale value
        EXPECT_TRUE(std::isnan(Col(2, y)[r]));
        EXPECT_TRUE(std::isnan(Col(2, yp)[r]));
    }
}

TEST_F(Systemes, SecondOrderEquationFollowsTheSine)
{
    const CodeGrandeur y = Equation(QStringLiteral("y"), 2, [](CodeGrandeur y, CodeGrandeur) {
        return CreeFonction(oppose, Q(y));
    });
    const CodeGrandeur yp = IndexNom(QStringLiteral("y'"));
    const CodeGrandeur ypp = IndexNom(QStringLiteral("y''"));
    Tpage &p = *pages[1];
    RemplitAvec(p, t, 64, [](int r) { return 0.05 * r; });
    // y0 = 0 and y'0 = 1 make y = sin t and y' = cos t; y'' at row 0 is -y0 = 0.
    p.ValeurConst[IndexNom(QStringLiteral("y0"))] = 0;
    p.ValeurConst[IndexNom(QStringLiteral("y'0"))] = 1;
    p.RecalculP();
    for (int r = 0; r < 64; ++r) {
        EXPECT_NEAR(Col(1, y)[r], std::sin(0.05 * r), 5e-7) << r;
        EXPECT_NEAR(Col(1, yp)[r], std::cos(0.05 * r), 5e-7) << r;
    }
    EXPECT_EQ(Col(1, ypp)[0], 0);
    // A page of one row holds the initial values only.
    p.SetNmes(1);
    // With one row only the initial values remain.
    p.RecalculP();
    EXPECT_EQ(Col(1, y)[0], 0);
    EXPECT_EQ(Col(1, yp)[0], 1);
}

// z' = w - z and y'' = w - y - y'/5, with w = y·z a formula tied to both: each value as the
// solver has always given it, to the bit (the stages of a formula member, the mean slope of a
// first-order y', the second-order y' carried from row to row).
CodeGrandeur CodeW = grandeurInconnue;

TEST_F(Systemes, MixedSystemGivesItsValuesToTheBit)
{
    const CodeGrandeur w = Calculee(QStringLiteral("w"), Variable, g_fonction, nullptr);
    CodeW = w;
    // Equation takes a plain function pointer, so these lambdas cannot capture w; its code reaches
    // them through the namespace variable CodeW.
    const CodeGrandeur z = Equation(QStringLiteral("z"), 1, [](CodeGrandeur z, CodeGrandeur) {
        return Op(u'-', Q(CodeW), Q(z));
    });
    const CodeGrandeur y = Equation(QStringLiteral("y"), 2, [](CodeGrandeur y, CodeGrandeur yp) {
        return Op(u'-', Op(u'-', Q(CodeW), Q(y)), Op(u'/', Q(yp), N(5)));
    });
    // w = y·z is set once y and z exist, and the dependencies go both ways so w joins the system.
    grandeurs[w]->fonct.calcul = Op(u'*', Q(y), Q(z));
    grandeurs[w]->fonct.depend.set(y);
    grandeurs[w]->fonct.depend.set(z);
    grandeurs[y]->fonct.depend.set(w);
    grandeurs[z]->fonct.depend.set(w);
    Tpage &p = *pages[1];
    // Steps of 0.1 plus 0.01·(r mod 3) make the abscissa unevenly spaced.
    RemplitAvec(p, t, 21, [](int r) { return 0.1 * r + 0.01 * (r % 3); });
    p.ValeurConst[IndexNom(QStringLiteral("z0"))] = 0.5;
    p.ValeurConst[IndexNom(QStringLiteral("y0"))] = 1;
    p.ValeurConst[IndexNom(QStringLiteral("y'0"))] = -0.25;
    p.RecalculP();
    EXPECT_TRUE(MessageErreurCalcul.isEmpty());
    EXPECT_TRUE(grandeurs[w]->fonct.isSysteme);
    const CodeGrandeur colonnes[] = {w, z, IndexNom(QStringLiteral("z'")), y, IndexNom(QStringLiteral("y'")),
                                     IndexNom(QStringLiteral("y''"))};
    // Row 0 follows from the start values: w = 1·0.5 = 0.5, z' = w - z = 0, y'' = 0.5 - 1 + 0.25/5
    // = -0.45.
    const double attendu[][6] = {
        {0x1p-1, 0x1p-1, 0, 0x1p+0, -0x1p-2, -0x1.ccccccccccccdp-2},
        {0x1.f83ca47fbb068p-2, 0x1.ff2d043a481fbp-2, -0x1.df82072d8966p-8, 0x1.f08cf99578f1ep-1,
         -0x1.315833a8a76bap-2, -0x1.c09632b7665ddp-2},
        {0x1.64e707ed4de04p-2, 0x1.d517f07269d8fp-2, -0x1.dbc38014c8a2fp-4, 0x1.71cefffadaccap-1,
         -0x1.06ca92193450bp-1, -0x1.353f620d8b2dep-2},
        {-0x1.5142415f7424cp-7, 0x1.862cd531e58d6p-3, -0x1.b2f9fda553511p-3, -0x1.5f5bad9d7355ep-4,
         -0x1.3aeb942a8bf94p-1, 0x1.54744d4f27af9p-3},
    };
    const int lignes[] = {0, 1, 7, 20};
    // Exact comparison; a failure prints the value as a hexadecimal float, to set beside the
    // table.
    for (std::size_t i = 0; i < std::size(lignes); ++i)
        for (std::size_t j = 0; j < std::size(colonnes); ++j)
            EXPECT_EQ(Col(1, colonnes[j])[lignes[i]], attendu[i][j])
                << "ligne " << lignes[i] << ", colonne " << j << std::hexfloat << " : " << Col(1, colonnes[j])[lignes[i]];
}

TEST_F(Systemes, FullSystemIsRefusedWithItsMessage)
{
    // Collects the dialogs the recalculation shows, read through vus below.
    TServiceDialogueScripte dialogues;
    Tpage &p = *pages[1];
    RemplitAvec(p, t, 3, [](int r) { return double(r); });
    std::vector<CodeGrandeur> u;
    // k runs up to NbreMaxSysteme included, one recurrence more than that count, named ra, rb,
    // ..., each r[i] = r[i-1] + 1 from 0.
    for (int k = 0; k <= NbreMaxSysteme; ++k) {
        const QString nom = QStringLiteral("r") + QChar(u'a' + k);
        u.push_back(Recurrence(nom, [](Tgrandeur *g) { return Op(u'+', Precedent(g), N(1)); }, {}));
        p.ValeurConst[IndexNom(nom + u'0')] = 0;
    }
    p.RecalculP();
    // A single message, erSystemeMaxi, and the first recurrence left NaN at row 2.
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::erSystemeMaxi);
    EXPECT_TRUE(std::isnan(Col(1, u[0])[2]));
}

// Pages are computed as a simulation with 10 rows; TearDown puts back keyboard acquisition and the
// linear scale for the tests that follow.
class Simulation : public Systemes
{
protected:
    void SetUp() override
    {
        Systemes::SetUp();
        ModeAcquisition = AcqSimulation;
        pages[1]->SetNmes(10);
    }
    void TearDown() override
    {
        ModeAcquisition = AcqClavier;
        EchelleLogSimulation = false;
        Systemes::TearDown();
    }
};

TEST_F(Simulation, LinearAbscissa)
{
    MinSimulation = 2;
    MaxSimulation = 2;
    pages[1]->RecalculP();
    EXPECT_EQ(DeltaSimulation, 1);
    // Equal bounds: step 1 and the upper bound moved to 2 + 10·1 = 12, so t runs 2, 3, ..., 11.
    EXPECT_EQ(MaxSimulation, 12);
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(Col(1, t)[r], 2 + r);
    // The step is also the current value of cDeltaT.
    EXPECT_EQ(grandeurs[cDeltaT]->valCourante, 1);
    MinSimulation = 5;
    MaxSimulation = 0; // bounds put in order
    pages[1]->RecalculP();
    EXPECT_EQ(MinSimulation, 0);
    // Reordered to 0..5 the step is 5/10 = 0.5, so row 9 holds 4.5.
    EXPECT_DOUBLE_EQ(DeltaSimulation, 0.5);
    EXPECT_DOUBLE_EQ(Col(1, t)[9], 4.5);
    pages[1]->SetNmes(3); // a simulated page has 8 rows at least
    pages[1]->RecalculP();
    EXPECT_EQ(pages[1]->nmes(), 8);
}

TEST_F(Simulation, GeometricAbscissa)
{
    EchelleLogSimulation = true;
    MinSimulation = 1;
    MaxSimulation = 1000;
    pages[1]->RecalculP();
    for (int r = 0; r < 10; ++r)
        EXPECT_NEAR(Col(1, t)[r], std::pow(10.0, 0.3 * r), 1e-9 * std::pow(10.0, 0.3 * r));
    MinSimulation = MaxSimulation = 3;
    pages[1]->RecalculP();
    // Equal bounds: ratio 1.01 and the upper bound moved to 3·1.01^10.
    EXPECT_EQ(DeltaSimulation, 1.01);
    EXPECT_DOUBLE_EQ(MaxSimulation, 3 * std::pow(1.01, 10));
    // A bound of 0 has no geometric sequence: linear, with the message.
    MinSimulation = 0;
    MaxSimulation = 10;
    pages[1]->RecalculP();
    EXPECT_EQ(MessageErreurCalcul, constmes::erSimulationLog);
    // Linear from 0 to 10 over 10 rows: step 1 and t[4] = 4.
    EXPECT_EQ(DeltaSimulation, 1);
    EXPECT_EQ(Col(1, t)[4], 4);
}

} // namespace
