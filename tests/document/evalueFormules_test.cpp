// Formulas as the user types them, compiled and evaluated row by row: comparisons and
// logic, indexed values, column statistics, frequency, complex parts, integrals, SOLVE.
#include "document/formules/evalue.h"
#include "formule_outils.h"

#include <numbers>

namespace {

using namespace formule;

// Each test gets a fresh page holding t, x, y and u as experimental Variables, N as a Constante
// and z as the formula-defined quantity. Formulas are compiled against all of them and read back
// row by row.
class Formules : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        p = &NouvellePageTest();
        for (const char *n : {"t", "x", "y", "u"})
            NouvelleGrandeur(QString::fromLatin1(n));
        NouvelleGrandeur(QStringLiteral("N"), Constante);
        NouvelleGrandeur(QStringLiteral("z"), Variable, g_fonction); // the quantity defined
    }
    static Tgrandeur *G(const char *nom) { return grandeurs[IndexNomGrandeur(QString::fromLatin1(nom))]; }
    void Remplis(const char *nom, std::vector<double> v)
    {
        // The page is resized only when the row count differs, so filling a second column of the
        // same length keeps the first column's values.
        if (p->nmes() != int(v.size()))
            p->SetNmes(int(v.size()));
        std::copy(v.begin(), v.end(), p->ValeurVar[IndexNomGrandeur(QString::fromLatin1(nom))]->begin());
        // Loads the page's columns and constants into the quantities before evaluation. Without
        // this step, Evalue would read values left from earlier.
        p->affecteVariableP(false);
        p->affecteConstParam();
    }
    // texte compiled as the definition of `defini`; the test fails on a compile error.
    Pelement Compile(const QString &texte, const char *defini = "z")
    {
        f = std::make_unique<Tfonction>();
        // addrY names the quantity being defined, z by default. The SOLVE tests pass "x" so that
        // the unknown is the defined quantity.
        f->addrY = G(defini);
        f->depend = ToutesGrandeurs();
        const Compilation c = formule::Compile(texte, *f);
        EXPECT_TRUE(c.ok) << texte.toStdString() << ": " << c.message.toStdString();
        return f->calcul;
    }
    std::vector<double> Lignes(const QString &texte)
    {
        Pelement t = Compile(texte);
        std::vector<double> v;
        // Stops after NmesCourant rows. A compile failure returns a null tree, which gives an
        // empty vector, so the comparison fails as well as the EXPECT.
        for (int i = 0; t != nullptr && i < NmesCourant; ++i) {
            affecteLigne(i);
            v.push_back(Evalue(t));
        }
        return v;
    }
    double Valeur(const QString &texte, const char *defini = "z")
    {
        Pelement t = Compile(texte, defini);
        affecteLigne(0);
        // Only row 0 is evaluated, which suits single-valued results such as statistics and SOLVE.
        return t != nullptr ? Evalue(t) : NaN;
    }
    Tpage *p = nullptr;
    std::unique_ptr<Tfonction> f;
};

using V = std::vector<double>;

TEST_F(Formules, TestsCombineAsWritten)
{
    Remplis("x", {1, 2, 3, 2});
    Remplis("y", {5, 2, 1, 4});
    EXPECT_EQ(Lignes("IF(x=2,1,0)"), (V{0, 1, 0, 1}));
    EXPECT_EQ(Lignes("IF((x=2) AND (y<3),1,0)"), (V{0, 1, 0, 0}));
    EXPECT_EQ(Lignes("IF((x=2) OR (y=1),1,0)"), (V{0, 1, 1, 1}));
    EXPECT_EQ(Lignes("IF(NOT((x=2)),1,0)"), (V{1, 0, 1, 0}));
    EXPECT_EQ(Lignes("PIECEWISE(x<2,10,y<3,20,30)"), (V{10, 20, 20, 30}));
    // The Constante is read from valCourante, so setting that field is enough without a page
    // value.
    G("N")->valCourante = 1e24;
    EXPECT_EQ(Valeur("IF(N>1e23,1,0)"), 1);
    EXPECT_EQ(Valeur("5 AND 3"), 1);
    EXPECT_EQ(Valeur("5.6 OR 0"), 6);
}

TEST_F(Formules, IndexedRowsOutsideThePageAreMissing)
{
    Remplis("x", {4, 7});
    EXPECT_EQ(Valeur("x[1]"), 7);
    // x has two rows, so index 2 is NaN, and x[i-1] at row 0 asks for index -1.
    EXPECT_TRUE(std::isnan(Valeur("x[2]")));
    const V precedent = Lignes("x[i-1]");
    EXPECT_TRUE(std::isnan(precedent[0]));
    EXPECT_EQ(precedent[1], 4);
}

TEST_F(Formules, ColumnStatisticsAndLeastSquares)
{
    // The 1e9 offset checks that the mean and standard deviation keep full precision on large
    // values.
    for (double d : {0.0, 1e9}) {
        Remplis("x", {d + 1, d + 2, d + 3});
        EXPECT_EQ(Lignes("x-MOY(x)"), (V{-1, 0, 1})) << d;
        EXPECT_EQ(Valeur("STDEV(x)"), 1) << d;
    }
    Remplis("x", {0, 1, 2, 3, 4});
    Remplis("y", {1, 4, 7, 10, 13});
    // Here y = 3x + 1 exactly, so the slope is 3 and the origin is 1.
    EXPECT_DOUBLE_EQ(Valeur("PENTE(y,x)"), 3);
    EXPECT_DOUBLE_EQ(Valeur("ORIGINE(y,x)"), 1);
}

TEST_F(Formules, FrequencyOfASine)
{
    // 2000 samples at 0.1 ms cover 0.2 s, which is ten periods of 50 Hz.
    V t(2000), u(2000);
    for (int i = 0; i < 2000; ++i) {
        t[i] = i * 1e-4;
        u[i] = 3 * std::sin(2 * std::numbers::pi * 50 * t[i] + 1);
    }
    Remplis("t", t);
    Remplis("u", u);
    EXPECT_NEAR(Valeur("FREQ(u)"), 50, 50e-3);
    EXPECT_NEAR(Valeur("FREQ(u,1)"), 50, 50e-3);
}

TEST_F(Formules, ComplexPartsInARealFormulaAndInATransferFunction)
{
    // 1/(1+j) = (1-j)/2, so the real part is 0.5 and the imaginary part is -0.5.
    EXPECT_DOUBLE_EQ(Valeur("IM(1/(1+j))"), -0.5);
    EXPECT_DOUBLE_EQ(Valeur("RE(1/(1+j))"), 0.5);
    EXPECT_DOUBLE_EQ(Valeur("ABS(3+4*j)"), 5);
    // The transfer function of a filter keeps j and is evaluated in complex numbers.
    Pelement h = Compile("FILTRE(u,1/(1+j*f/100))");
    ASSERT_NE(h, nullptr);
    Tgrandeur *frequence = grandeurs[cFrequence];
    // At f = 100, H = 1/(1+j), the same value as in the first check: 0.5 - 0.5j.
    frequence->valCourante = 100;
    Complexe z;
    EvalueComplexe(h->OperandGlb, z);
    EXPECT_DOUBLE_EQ(z.reel, 0.5);
    EXPECT_DOUBLE_EQ(z.imag, -0.5);
}

TEST_F(Formules, Integrals)
{
    V t(41), y(41);
    for (int i = 0; i <= 40; ++i) {
        t[i] = 0.1 * i;
        y[i] = t[i] * t[i];
    }
    Remplis("t", t);
    Remplis("y", y);
    const double aller = Valeur("INTG(y,t,1,2)");
    // The exact value is 7/3. Swapping the bounds must negate the result exactly.
    EXPECT_NEAR(aller, 7.0 / 3, 5e-3); // trapezoids on a 0.1 step
    EXPECT_EQ(Valeur("INTG(y,t,2,1)"), -aller);
    // v acts as the integration variable of INTGD.
    EXPECT_NEAR(Valeur("INTGD(v,0,1,v*v)"), 1.0 / 3, 1e-3 / 3);
}

TEST_F(Formules, SolveWhateverTheScale)
{
    // x's only row is NaN, so SOLVE cannot take its start from the column.
    Remplis("x", {NaN});
    EXPECT_NEAR(Valeur("SOLVE(x*x=2,0,10)", "x"), std::sqrt(2.0), 1e-12);
    // Scaling the equation by 1e-6 leaves the root unchanged, and the root is written back into x.
    EXPECT_NEAR(Valeur("SOLVE(1e-6*(x*x-2),0,10)", "x"), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(G("x")->valCourante, std::sqrt(2.0), 1e-12);
    // A fixed seed makes the random starts repeatable. x²+1 has no real root, so the result is
    // NaN.
    InitAleatoire(2024);
    EXPECT_TRUE(std::isnan(Valeur("SOLVE(x*x+1)", "x")));
}

} // namespace
