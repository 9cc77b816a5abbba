// The document's life: reset, pages, velocity and acceleration, the quantity list rebuilt
// before a full compilation and the completion after it, down to every kind of computation of
// formulas typed as text.
#include "document/formules/compileDerivee.h"
#include "document/formules/evalue.h"
#include "document/modele/sauvegarde.h"
#include "numerics/constmes.h"
#include "numerics/fmath.h"
#include "recalcul_fixture.h"

#include <pthread.h>

#include <functional>
#include <numbers>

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

// A document whose quantities are defined by formula texts, compiled as the values window
// compiles them and completed by MajGrandeurs: every kind of computation on every page.
class Formules_ : public Recalcul
{
protected:
    void SetUp() override
    {
        Recalcul::SetUp();
        t = NouvelleGrandeur(QStringLiteral("t"));
        x = NouvelleGrandeur(QStringLiteral("x"));
        grandeurs[t]->setNomUnite(QStringLiteral("s"));
        grandeurs[x]->setNomUnite(QStringLiteral("m"));
        for (int p = 1; p <= 2; ++p) {
            NouvellePage();
            RemplitAvec(*pages[p], t, n, [](int r) { return 0.01 * r; });
            RemplitAvec(*pages[p], x, n, [p](int r) { return p * X(0.01 * r); });
            for (int r = 0; r < n; ++r)
                (*pages[p]->IncertVar[x])[r] = 0.1;
        }
        pageCourante = 1;
    }
    static double X(double s) { return 1 + std::sin(2 * std::numbers::pi * 5 * s); }
    // The result of compiling name = formula as the values window compiles a line (ordre 1
    // or 2: differential equation): the message and the text of the formula the error
    // selects when it fails.
    struct Compilation {
        CodeGrandeur code = grandeurInconnue;
        bool ok = false;
        QString message, selection;
        int position = 0; // from 1
    };
    static Compilation Compile(const QString &nom, const QString &formule, int ordre)
    {
        auto *g = new Tgrandeur;
        g->init(nom, QString(), formule, Variable);
        g->fonct.genreC = g_forward;
        Compilation r;
        r.code = AjouteGrandeur(g);
        int pos = 0, lon = 0;
        r.ok = g->CompileG(pos, lon, ordre);
        if (!r.ok)
            r = {r.code, false, MessageErreurCompile, formule.mid(pos - 1, lon), pos};
        return r;
    }
    CodeGrandeur Definit(const QString &nom, const QString &formule, int ordre = 0)
    {
        const Compilation r = Compile(nom, formule, ordre);
        EXPECT_TRUE(r.ok) << formule.toStdString() << ' ' << r.message.toStdString();
        return r.code;
    }
    // A refused definition: its quantity is removed again, as the values window does.
    Compilation Refuse(const QString &nom, const QString &formule)
    {
        const Compilation r = Compile(nom, formule, 0);
        EXPECT_FALSE(r.ok) << formule.toStdString();
        RetireGrandeur(r.code);
        return r;
    }
    // The uncertainty of a constant on a page: a page's own, or the document's.
    static double U(CodeGrandeur c, int page)
    {
        return grandeurs[c]->genreG == Constante ? pages[page]->IncertConst[c]
                                                 : grandeurs[c]->IncertCourante;
    }
    static constexpr int n = 256;
    CodeGrandeur t = 0, x = 0;
};

TEST_F(Formules_, EveryKindComputedAfterTheCompletion)
{
    const CodeGrandeur y = Definit(QStringLiteral("y"), QStringLiteral("2*x+1"));
    const CodeGrandeur v = Definit(QStringLiteral("v"), QStringLiteral("d(x)/d(t)"));
    const CodeGrandeur l = Definit(QStringLiteral("l"), QStringLiteral("LISSE(x,4)"));
    const CodeGrandeur a = Definit(QStringLiteral("a"), QStringLiteral("INTG(y,t)"));
    const CodeGrandeur m = Definit(QStringLiteral("m"), QStringLiteral("MOY(x)"));
    const CodeGrandeur h = Definit(QStringLiteral("h"), QStringLiteral("HARM(x,1,1)"));
    MajGrandeurs();
    EXPECT_EQ(grandeurs[y]->fonct.genreC, g_fonction);
    EXPECT_EQ(grandeurs[v]->fonct.genreC, g_derivee);
    EXPECT_EQ(grandeurs[l]->fonct.genreC, g_lissage);
    EXPECT_EQ(grandeurs[a]->fonct.genreC, g_integrale);
    EXPECT_EQ(grandeurs[m]->genreG, Constante);
    EXPECT_EQ(grandeurs[h]->fonct.genreC, g_harmonique);
    for (int p = 1; p <= 2; ++p) {
        double somme = 0;
        for (int r = 0; r < n; ++r)
            somme += Col(p, x)[r];
        EXPECT_NEAR(pages[p]->ValeurConst[m], somme / n, 1e-12); // the mean of each page
        for (int r : {0, 17, 128, 255}) {
            const double s = 0.01 * r;
            EXPECT_DOUBLE_EQ(Col(p, y)[r], 2 * p * X(s) + 1);
            EXPECT_DOUBLE_EQ(Inc(p, y)[r], 0.2); // propagated from u(x)
            EXPECT_FALSE(std::isnan(Col(p, l)[r]));
            EXPECT_FALSE(std::isnan(Col(p, h)[r]));
        }
        for (int r : {17, 128, 200}) {
            const double w = 10 * std::numbers::pi;
            // a five-point parabola on 20 points a period flattens the slope by some 6 %
            EXPECT_NEAR(Col(p, v)[r], p * w * std::cos(w * 0.01 * r), 0.08 * p * w) << r;
        }
        // INTG(y, t) of 2x + 1 over whole periods of the sine: 2p·t + t.
        EXPECT_NEAR(Col(p, a)[200], (2 * p + 1) * 2.0, 1e-3);
    }
    EXPECT_EQ(pages[1]->ValeurVar[y], grandeurs[y]->valeur); // the current page is loaded
}

TEST_F(Formules_, RecurrenceAndDifferentialEquationFromTheirTexts)
{
    const CodeGrandeur u = Definit(QStringLiteral("u"), QStringLiteral("u[i-1]*2"));
    const CodeGrandeur z = Definit(QStringLiteral("z"), QStringLiteral("-z"), 1);
    const CodeGrandeur u0 = IndexNom(QStringLiteral("u0"));
    const CodeGrandeur z0 = IndexNom(QStringLiteral("z0"));
    const CodeGrandeur zp = IndexNom(QStringLiteral("z'"));
    ASSERT_NE(u0, grandeurInconnue);
    ASSERT_NE(z0, grandeurInconnue);
    ASSERT_NE(zp, grandeurInconnue);
    for (int p = 1; p <= 2; ++p) {
        pages[p]->ValeurConst[u0] = p;
        pages[p]->ValeurConst[z0] = 1;
    }
    pages[2]->ValeurConst[z0] = NaN; // page 2 has no initial value for z
    MajGrandeurs();
    EXPECT_EQ(grandeurs[u]->fonct.genreC, g_euler);
    EXPECT_EQ(grandeurs[z]->fonct.genreC, g_diff1);
    for (int p = 1; p <= 2; ++p)
        for (int r = 0; r < 20; ++r)
            EXPECT_EQ(Col(p, u)[r], p * std::pow(2.0, r));
    for (int r = 0; r < n; ++r)
        EXPECT_NEAR(Col(1, z)[r], std::exp(-0.01 * r), 1e-9);
    EXPECT_TRUE(std::isnan(Col(2, z)[10]));
    EXPECT_EQ(MessageErreurCalcul, constmes::erValeurInitiale + QStringLiteral("z0"));
}

TEST_F(Formules_, FilterWrittenAsTyped)
{
    const CodeGrandeur d = Definit(QStringLiteral("D"), QStringLiteral("FILTRE(1/(1+j*f/20))"));
    const CodeGrandeur y = Definit(QStringLiteral("y"), QStringLiteral("FILTRE(x,D)"));
    const CodeGrandeur z = Definit(QStringLiteral("z"), QStringLiteral("FILTRE(x,1/(1+j*f/20))"));
    MajGrandeurs();
    EXPECT_EQ(grandeurs[d]->fonct.genreC, g_definitionFiltre);
    EXPECT_EQ(grandeurs[y]->fonct.genreC, g_filtrage);
    for (int p = 1; p <= 2; ++p)
        for (int r = 0; r < n; ++r)
            ASSERT_NEAR(Col(p, y)[r], Col(p, z)[r], 1e-12) << p << ' ' << r;
    // The mean goes through, the 5 Hz sine is attenuated by 1/sqrt(1 + (5/20)²) at most.
    EXPECT_NEAR(Col(1, z)[64], 1 + std::sin(2 * std::numbers::pi * 5 * 0.64 + std::atan2(-5, 20))
                                       / std::sqrt(1 + 0.0625), 0.02);
}

// The uncertainty of SIN(a) holds the angle conversion of its building: switching the unit
// builds it again, so that a plain recomputation gives u(SIN(a)) in the new unit; SOLVE's
// derivative likewise.
TEST_F(Formules_, AngleSwitchRebuildsWhatHoldsTheUnit)
{
    AngleEnDegre = false;
    const CodeGrandeur a = NouvelleGrandeur(QStringLiteral("a"));
    for (int p = 1; p <= 2; ++p)
        for (int r = 0; r < n; ++r) {
            (*pages[p]->ValeurVar[a])[r] = 0.1 * r;
            (*pages[p]->IncertVar[a])[r] = 0.1;
        }
    const CodeGrandeur y = Definit(QStringLiteral("y"), QStringLiteral("SIN(a)"));
    const CodeGrandeur z = Definit(QStringLiteral("z"), QStringLiteral("SOLVE(SIN(z)=0.5, 0, 1)"));
    MajGrandeurs();
    auto attendu = [](double r, double parRadian) {
        return std::fabs(std::cos(0.1 * r / parRadian)) * 0.1 / parRadian;
    };
    auto deriveeSolve = [&] {
        grandeurs[z]->valCourante = 0;
        return Evalue(grandeurs[z]->fonct.calcul->OperandDer);
    };
    EXPECT_NEAR(Inc(1, y)[7], attendu(7, 1), 1e-15);
    EXPECT_NEAR(deriveeSolve(), 1, 1e-15);
    const double parRadian = 180 / std::numbers::pi;
    ChangeUniteAngle(true);
    EXPECT_NEAR(deriveeSolve(), 1 / parRadian, 1e-15);
    RecalculToutesPages();
    for (int p = 1; p <= 2; ++p)
        for (int r : {7, 100, 255}) {
            EXPECT_NEAR(Col(p, y)[r], std::sin(0.1 * r / parRadian), 1e-15);
            EXPECT_NEAR(Inc(p, y)[r], attendu(r, parRadian), 1e-15) << r;
        }
    ChangeUniteAngle(false);
    RecalculToutesPages();
    EXPECT_NEAR(Inc(2, y)[7], attendu(7, 1), 1e-15);
}

// A document whose only angle unit is the degree switches to degrees in MajGrandeurs,
// before it builds the uncertainty trees.
TEST_F(Formules_, DegreesFoundByTheCompletionHoldInUncertainties)
{
    AngleEnDegre = false;
    const CodeGrandeur a = NouvelleGrandeur(QStringLiteral("a"));
    grandeurs[a]->setNomUnite(QString(QChar(0x00B0)));
    for (int r = 0; r < n; ++r) {
        (*pages[1]->ValeurVar[a])[r] = 30;
        (*pages[1]->IncertVar[a])[r] = 1;
    }
    const CodeGrandeur y = Definit(QStringLiteral("y"), QStringLiteral("SIN(a)"));
    MajGrandeurs();
    EXPECT_TRUE(AngleEnDegre);
    EXPECT_NEAR(Col(1, y)[3], 0.5, 1e-15);
    EXPECT_NEAR(Inc(1, y)[3], std::cos(std::numbers::pi / 6) * std::numbers::pi / 180, 1e-15);
    AngleEnDegre = false;
}

// "Npoints" is the row count of each page, in constants and in columns, and follows the
// rows deleted.
TEST_F(Formules_, NpointsIsTheRowCountOfEachPage)
{
    pages[2]->SetNmes(100);
    const CodeGrandeur nb = Definit(QStringLiteral("nb"), QStringLiteral("Npoints"));
    const CodeGrandeur m = Definit(QStringLiteral("m"), QStringLiteral("SOMME(x)/Npoints"));
    const CodeGrandeur r = Definit(QStringLiteral("r"), QStringLiteral("i/Npoints"));
    MajGrandeurs();
    EXPECT_EQ(grandeurs[nb]->genreG, Constante);
    EXPECT_EQ(grandeurs[m]->genreG, Constante);
    EXPECT_EQ(grandeurs[r]->genreG, Variable);
    const auto verifie = [&](int p) {
        const int lignes = pages[p]->nmes();
        double somme = 0;
        for (int k = 0; k < lignes; ++k)
            somme += Col(p, x)[k];
        EXPECT_EQ(pages[p]->ValeurConst[nb], lignes) << p;
        EXPECT_EQ(pages[p]->IncertConst[nb], 0) << p; // a count is exact
        EXPECT_NEAR(pages[p]->ValeurConst[m], somme / lignes, 1e-12) << p;
        for (int k : {0, 7, lignes - 1})
            EXPECT_DOUBLE_EQ(Col(p, r)[k], double(k) / lignes) << p << ' ' << k;
    };
    verifie(1);
    verifie(2);
    pages[1]->SupprimeLignes(0, 55);
    ASSERT_EQ(pages[1]->nmes(), n - 56);
    verifie(1);
}

// A number is exact whether written in a formula or given a name: every way of making a
// constant of numbers gives u = 0, and x*g then has the uncertainty of x*9.81.
TEST_F(Formules_, ConstantsMadeOfNumbersAreExact)
{
    const CodeGrandeur g0 = Definit(QStringLiteral("g0"), QStringLiteral("9.81"));
    const QStringList formes{QStringLiteral("9.81"),          QStringLiteral("9.81_m/s2"),
                             QStringLiteral("981E-2"),        QStringLiteral("9810m"),
                             QStringLiteral("2*4.905"),       QStringLiteral("g0"),
                             QStringLiteral("g0*1_m/s2"),     QStringLiteral("SQRT(96.2361)"),
                             QStringLiteral("9.81+0*Npoints"), QStringLiteral("IF(g0>1,9.81,0)"),
                             QStringLiteral("9.81*pi/pi")};
    std::vector<std::pair<CodeGrandeur, CodeGrandeur>> codes; // the constant and x*it
    for (int k = 0; k < formes.size(); ++k) {
        const QString nom = QStringLiteral("g%1").arg(k + 1);
        const CodeGrandeur g = Definit(nom, formes[k]);
        codes.emplace_back(g, Definit(QStringLiteral("P%1").arg(k + 1), QStringLiteral("x*") + nom));
    }
    const CodeGrandeur P = Definit(QStringLiteral("P"), QStringLiteral("x*9.81"));
    MajGrandeurs();
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(U(g0, p), 0);
        for (std::size_t k = 0; k < codes.size(); ++k) {
            SCOPED_TRACE(formes[int(k)].toStdString());
            const auto [g, Pg] = codes[k];
            EXPECT_NEAR(grandeurs[g]->genreG == Constante ? pages[p]->ValeurConst[g] : grandeurs[g]->valCourante,
                        9.81, 1e-12);
            EXPECT_EQ(U(g, p), 0);
            for (int r : {0, 100, n - 1}) {
                EXPECT_NEAR(Inc(p, Pg)[r], 0.981, 1e-12) << p << ' ' << r;
                EXPECT_NEAR(Inc(p, Pg)[r], Inc(p, P)[r], 1e-15) << p << ' ' << r;
            }
        }
    }
}

// A constant computed from a typed constant keeps that constant's uncertainty, through an
// exact constant too; an uncertainty nobody gave stays unknown.
TEST_F(Formules_, ConstantsOfTypedConstantsKeepTheirUncertainty)
{
    const CodeGrandeur C = NouvelleGrandeur(QStringLiteral("C"), Constante);
    const CodeGrandeur D = NouvelleGrandeur(QStringLiteral("D"), Constante);
    for (int p = 1; p <= 2; ++p) {
        pages[p]->ValeurConst[C] = 2 * p;
        pages[p]->IncertConst[C] = 0.05 * p;
        pages[p]->ValeurConst[D] = 3;
        pages[p]->IncertConst[D] = NaN;
    }
    const CodeGrandeur g = Definit(QStringLiteral("g"), QStringLiteral("9.81_m/s2"));
    const CodeGrandeur h = Definit(QStringLiteral("h"), QStringLiteral("C*g"));
    const CodeGrandeur h2 = Definit(QStringLiteral("h2"), QStringLiteral("2*h"));
    const CodeGrandeur k = Definit(QStringLiteral("k"), QStringLiteral("D*g"));
    const CodeGrandeur y = Definit(QStringLiteral("y"), QStringLiteral("x*C*g"));
    MajGrandeurs();
    for (int p = 1; p <= 2; ++p) {
        EXPECT_DOUBLE_EQ(pages[p]->ValeurConst[h], 2 * p * 9.81);
        EXPECT_NEAR(pages[p]->IncertConst[h], 9.81 * 0.05 * p, 1e-14) << p;
        EXPECT_NEAR(pages[p]->IncertConst[h2], 2 * 9.81 * 0.05 * p, 1e-14) << p;
        EXPECT_EQ(pages[p]->IncertConst[C], 0.05 * p); // typed: unchanged
        EXPECT_TRUE(std::isnan(pages[p]->IncertConst[k])) << p;
        const double xr = Col(p, x)[10];
        EXPECT_NEAR(Inc(p, y)[10], 9.81 * std::hypot(0.1 * 2 * p, xr * 0.05 * p), 1e-12) << p;
    }
    EXPECT_EQ(U(g, 1), 0);
}

// Beyond the largest double a number of a formula is refused, wherever the formula reads
// one, and the error selects it as it is written.
TEST_F(Formules_, NumbersTooLargeAreRefusedWhereverTheyStand)
{
    const QString nombres[] = {QStringLiteral("1e999999"), QStringLiteral("1E400"), QStringLiteral("1.5e+309"),
                               QStringLiteral("2e308"), QString(310, u'9'),
                               QStringLiteral("1") + QString(300, u'0') + u'P', // a prefix letter, E+15
                               QStringLiteral("0.") + QString(5, u'0') + QStringLiteral("1e320")};
    const QString places[] = {QStringLiteral("%1"),           QStringLiteral("-%1"),
                              QStringLiteral("x*%1"),         QStringLiteral("x^%1"),
                              QStringLiteral("x^-%1"),        QStringLiteral("(x+%1)"),
                              QStringLiteral("SIN(%1)"),      QStringLiteral("IF(x>%1,1,2)"),
                              QStringLiteral("IF(x>1,%1,2)"), QStringLiteral("MOY(x)+%1"),
                              QStringLiteral("x[%1]"),        QStringLiteral("u(x)*%1"),
                              QStringLiteral("%1_m")};
    for (const QString &nombre : nombres)
        for (const QString &place : places) {
            const QString formule = place.arg(nombre);
            SCOPED_TRACE(formule.toStdString());
            const Compilation r = Refuse(QStringLiteral("y"), formule);
            EXPECT_EQ(r.message, constmes::erNombreMalEcrit);
            EXPECT_EQ(r.selection, nombre);
            EXPECT_EQ(r.position, formule.indexOf(nombre) + 1);
        }
    // The largest numbers are numbers, and those too small to be told from 0 are 0.
    const CodeGrandeur a = Definit(QStringLiteral("a"), QStringLiteral("1.7976931348623157e308"));
    const CodeGrandeur b = Definit(QStringLiteral("b"), QStringLiteral("x*1e-999999"));
    MajGrandeurs();
    EXPECT_EQ(grandeurs[a]->valCourante, std::numeric_limits<double>::max());
    EXPECT_EQ(Col(1, b)[3], 0);
}

// A quantity computed from its own value has none to start from: refused with a message
// that selects the name, wherever it stands; differential equations, recurrences, SOLVE and
// uncertainty formulas name it on purpose.
TEST_F(Formules_, AQuantityComputedFromItselfIsRefused)
{
    const struct {
        QString nom, formule;
        int position; // of the name in the formula, from 1
    } refuses[] = {
        {QStringLiteral("s"), QStringLiteral("s*2+x"), 1},
        {QStringLiteral("s"), QStringLiteral("x+s"), 3},
        {QStringLiteral("s"), QStringLiteral("SIN(s)"), 5},
        {QStringLiteral("s"), QStringLiteral("MOY(s)"), 5},
        {QStringLiteral("s"), QStringLiteral("d(s)/d(t)"), 3},
        {QStringLiteral("s"), QStringLiteral("x+u(s)"), 5},
        {QStringLiteral("s"), QStringLiteral("IF(s>0,1,2)"), 4},
        {QStringLiteral("g"), QStringLiteral("g+1"), 1},
        {QStringLiteral("vit"), QStringLiteral("2*vit_m/s"), 3},
    };
    const CodeGrandeur avant = NbreGrandeurs;
    for (const auto &c : refuses) {
        SCOPED_TRACE(c.formule.toStdString());
        const Compilation r = Refuse(c.nom, c.formule);
        EXPECT_EQ(r.message, QStringLiteral("Définition circulaire : %1 utilise sa propre valeur").arg(c.nom));
        EXPECT_EQ(r.selection, c.nom);
        EXPECT_EQ(r.position, c.position);
    }
    EXPECT_EQ(NbreGrandeurs, avant);
    const CodeGrandeur u = Definit(QStringLiteral("u"), QStringLiteral("u[i-1]+x"));
    const CodeGrandeur z = Definit(QStringLiteral("z"), QStringLiteral("-z*x"), 1);
    const CodeGrandeur w = Definit(QStringLiteral("w"), QStringLiteral("SOLVE(w*w=x+1,0,10)"));
    grandeurs[x]->IncertCalc.expression = QStringLiteral("0.01*x"); // compiled by the completion
    MajGrandeurs();
    EXPECT_EQ(grandeurs[u]->fonct.genreC, g_euler);
    EXPECT_EQ(grandeurs[z]->fonct.genreC, g_diff1);
    EXPECT_NEAR(Col(1, w)[5], std::sqrt(Col(1, x)[5] + 1), 1e-6);
    EXPECT_NEAR(Inc(1, x)[5], 0.01 * Col(1, x)[5], 1e-15);
}

// The deepest formulas the compiler accepts go through every walk over their trees:
// compilation, units, uncertainty, recomputation, derivative, copy, LaTeX and freeing.
class Profondes : public Formules_
{
protected:
    void Parcourt()
    {
        const CodeGrandeur v = NouvelleGrandeur(QStringLiteral("v"));
        for (int p = 1; p <= 2; ++p)
            for (int r = 0; r < n; ++r) {
                (*pages[p]->ValeurVar[v])[r] = 1;
                (*pages[p]->IncertVar[v])[r] = 1e-3;
            }
        auto chaine = [](const QString &maillon, int nombre) {
            QString s = QStringLiteral("v");
            for (int k = 0; k < nombre; ++k)
                s += maillon;
            return s;
        };
        constexpr int L = ProfondeurMaxArbre;
        const CodeGrandeur somme = Definit(QStringLiteral("s"), chaine(QStringLiteral("+v"), L - 1));
        const CodeGrandeur produit = Definit(QStringLiteral("p"), chaine(QStringLiteral("*v"), L - 1));
        const CodeGrandeur carres = Definit(QStringLiteral("c"), chaine(QStringLiteral("^2"), L - 1));
        MajGrandeurs();
        for (int p = 1; p <= 2; ++p) {
            EXPECT_EQ(Col(p, somme)[7], L);
            EXPECT_NEAR(Inc(p, somme)[7], L * 1e-3, 1e-9);
            EXPECT_EQ(Col(p, produit)[7], 1);
            EXPECT_NEAR(Inc(p, produit)[7], L * 1e-3, 1e-9); // d(v^L)/dv = L at 1
            EXPECT_EQ(Col(p, carres)[7], 1);
        }
        Modeles[1]->indexX = v;
        for (CodeGrandeur c : {somme, produit, carres}) {
            Pelement arbre = grandeurs[c]->fonct.calcul;
            EXPECT_EQ(ProfondeurArbre(arbre), L);
            EXPECT_FALSE(ElementLatex(arbre, Modeles[1]->indexX, QString()).isEmpty());
            Pelement derivee = DeriveeElement(arbre, grandeurs[v]);
            Pelement copie = CopieElement(arbre);
            LibereArbre(derivee);
            LibereArbre(copie);
        }
    }
};

TEST_F(Profondes, OnTheMainStack)
{
    Parcourt();
}

TEST_F(Profondes, OnAThreadOfOneMegabyte)
{
    std::function<void()> travail = [this] { Parcourt(); };
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 1024 * 1024), 0);
    pthread_t fil;
    ASSERT_EQ(pthread_create(
                  &fil, &attr, [](void *p) -> void * { (*static_cast<std::function<void()> *>(p))(); return nullptr; },
                  &travail),
              0);
    pthread_join(fil, nullptr);
    pthread_attr_destroy(&attr);
}

} // namespace
