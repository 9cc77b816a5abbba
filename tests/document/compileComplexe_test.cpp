// Complex numbers in formulas: the rewritten real trees give the values of complex
// arithmetic (reference values worked out by hand: (1+j)^3 = -2+2j, 1/(1+j) = (1-j)/2).
#include "formule_outils.h"

#include "document/formules/evalue.h"

#include "document/formules/compileComplexe.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"

using namespace constmes;

namespace {

using namespace formule;

class RecritureComplexe : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // NouvelleGrandeur gives the index of the quantity it adds, used here to keep pointers to
        // t and x.
        t = grandeurs[NouvelleGrandeur(QStringLiteral("t"))];
        x = grandeurs[NouvelleGrandeur(QStringLiteral("x"))];
    }
    // Compiles the text into f and evaluates it; a failed compile returns NaN so the caller's
    // EXPECT_NEAR fails as well. The compiled tree must no longer depend on j: the complex parts
    // have been rewritten into real ones before evaluation.
    double valeur(const QString &texte)
    {
        // Reset before every compile, as the same f is reused for each text.
        f.depend = ToutesGrandeurs();
        const Compilation r = Compile(texte, f);
        EXPECT_TRUE(r.ok) << texte.toStdString() << ": " << r.message.toStdString();
        if (!r.ok)
            return std::nan("");
        EXPECT_FALSE(DependDeJ(f.calcul)) << r.arbre.toStdString();
        return Evalue(f.calcul);
    }
    Tgrandeur *t = nullptr;
    Tgrandeur *x = nullptr;
    Tfonction f;
};

struct CasValeur {
    const char16_t *texte;
    double valeur;
};

TEST_F(RecritureComplexe, RewrittenTreesGiveComplexValues)
{
    // In degrees the arguments read directly: 1/(1+j) = (1-j)/2 lies on the line at -45°, and -2
    // on the negative real axis gives 180 rather than -180.
    AngleEnDegre = true;
    const double r2 = std::sqrt(2.0);
    const CasValeur cas[] = {
        {u"ABS(3+4*j)", 5},
        {u"RE(1/(1+j))", 0.5},
        {u"IM(1/(1+j))", -0.5},
        {u"ARG(1/(1+j))", -45},
        {u"ARG(j)", 90},
        {u"ARG(-2)", 180},
        {u"ARG(1+j)", 45},
        {u"ARG(-1-j)", -135},
        {u"ABS(2-j*2)", 2 * r2},
        {u"RE((1+j)^3)", -2},
        {u"IM((1+j)^3)", 2},
        {u"ABS((1+j)^3)", 2 * r2},
        {u"ARG((1+j)*(1+j))", 90},
        {u"ARG((1+j)/(1-j))", 90},
        {u"ABS((1+j)^2)", 2},
        {u"IM((1+j)^2)", 2},
        {u"RE(EXP(j*pi))", -1},
        {u"IM(EXP(j*pi/2))", 1},
        {u"ARG(EXP(j*0.5))", 0.5 * 180 / std::numbers::pi},
        {u"ABS(EXP(1+j))", std::exp(1.0)},
        {u"IM(j/(2*j))", 0},
        {u"RE(j/(2*j))", 0.5},
        {u"IM(1/j)", -1},
        {u"ABS(SQRT(3+4*j))", std::sqrt(5.0)},
        {u"RE(SQRT(2*j))", 1},
        {u"IM(SQRT(2*j))", 1},
        {u"ABS(INV(3+4*j))", 0.2},
        {u"IM(-(1+2*j))", -2},
        {u"ABS(1+j)+ABS(2)", r2 + 2},
    };
    for (const CasValeur &c : cas) {
        const QString texte = QString::fromUtf16(c.texte);
        EXPECT_NEAR(valeur(texte), c.valeur, 1e-12) << texte.toStdString();
    }
}

TEST_F(RecritureComplexe, ArgumentFollowsTheAngleUnit)
{
    // AngleEnDegre is global state, so each test here sets it before compiling.
    AngleEnDegre = false;
    EXPECT_NEAR(valeur(QStringLiteral("ARG(j)")), std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(valeur(QStringLiteral("ARG(1+j)")), std::numbers::pi / 4, 1e-15);
}

TEST_F(RecritureComplexe, BranchesOfTestsAreRewritten)
{
    // t is 1, so the test is true and the result is |1+j| = √2; with t = -1 the else branch gives
    // 0.
    t->valCourante = 1;
    EXPECT_NEAR(valeur(QStringLiteral("IF(t>0,ABS(1+j),0)")), std::sqrt(2.0), 1e-15);
    t->valCourante = -1;
    EXPECT_EQ(valeur(QStringLiteral("IF(t>0,ABS(1+j),0)")), 0);
    // a branch that is complex inside ABS
    t->valCourante = 1;
    // Here the complex value sits inside a branch; with t = 1 the IF picks 3+4j and the PIECEWISE
    // falls to its last piece, both of modulus 5.
    EXPECT_NEAR(valeur(QStringLiteral("ABS(IF(t>0,3+4*j,1))")), 5, 1e-15);
    EXPECT_NEAR(valeur(QStringLiteral("ABS(PIECEWISE(t<0,1,3+4*j))")), 5, 1e-15);
}

TEST_F(RecritureComplexe, ColumnWidePartsAreReal)
{
    Tpage &p = NouvellePageTest();
    // The page is filled column by column, then its values are assigned and row 0 made current, so
    // t reads 10 and MOY(x) is (1+2+6)/3 = 3; RE(t)+MOY(x) then gives 13.
    Remplit(p, 0, {10, 20, 30}); // t
    Remplit(p, 1, {1, 2, 6});    // x: mean 3
    p.affecteVariableP(false);
    p.affecteConstParam();
    affecteLigne(0);
    EXPECT_NEAR(valeur(QStringLiteral("ABS(1+j)+ABS(MOY(x))")), std::sqrt(2.0) + 3, 1e-15);
    EXPECT_EQ(valeur(QStringLiteral("RE(MOY(x)+j)")), 3);
    EXPECT_EQ(valeur(QStringLiteral("IM(MOY(x)+j)")), 1);
    EXPECT_EQ(valeur(QStringLiteral("RE(t)+MOY(x)")), 13);
    // MOY(x)*j+4 is 4+3j, whose modulus is 5.
    EXPECT_NEAR(valeur(QStringLiteral("ABS(MOY(x)*j+4)")), 5, 1e-15);
}

TEST_F(RecritureComplexe, RealPartsAreKept)
{
    x->valCourante = -3;
    EXPECT_EQ(valeur(QStringLiteral("RE(x)")), -3);
    EXPECT_EQ(valeur(QStringLiteral("IM(x)")), 0);
    EXPECT_EQ(valeur(QStringLiteral("ABS(x+0*j)")), 3);
    // j*j gives -1, so RE(x*j*j) with x = -3 gives 3.
    EXPECT_EQ(valeur(QStringLiteral("RE(x*j*j)")), 3);
}

TEST_F(RecritureComplexe, RewritingBuildsNewNodesOnly)
{
    f.depend = ToutesGrandeurs();
    ASSERT_TRUE(Compile(QStringLiteral("ABS(3+4*j)"), f).ok);
    // the source tree is the caller's: rewriting a copy leaves it intact
    Pelement z = CreeOperateur(u'+', CreeNombre(3), CreeOperateur(u'*', CreeNombre(4), ElementJ));
    Pelement m = ModuleArbre(z);
    EXPECT_EQ(TexteArbre(z), QStringLiteral("+(3,*(4,j))"));
    EXPECT_EQ(Evalue(m), 5);
    LibereArbre(m);
    LibereArbre(z);
}

TEST_F(RecritureComplexe, RefusedForms)
{
    const struct {
        const char16_t *texte;
        // A reference to the shared error texts; the compile's message must equal one of them.
        const QString &message;
    } cas[] = {
        {u"ABS(LN(1+j))", erFonctionComplexe},
        {u"RE((1+j)^x)", erExposantComplexe},
        {u"ABS(2^j)", erExposantComplexe},
        {u"ABS(IF(j>0,1,2))", erResultatReel},
        {u"ABS((1+j) AND 1)", erOperateurComplexe},
        {u"ABS(MOY(x+j))", erResultatReel},
        {u"RE(x[j])", erResultatReel},
    };
    for (const auto &c : cas) {
        f.depend = ToutesGrandeurs();
        // Each case needs a failed compile with its own message: LN of a complex value, a complex
        // exponent, j in a test or in an index, a complex operand of AND, and a complex column
        // mean.
        const Compilation r = Compile(QString::fromUtf16(c.texte), f);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message) << QString::fromUtf16(c.texte).toStdString();
    }
}

} // namespace
