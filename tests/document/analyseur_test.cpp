// The formula parser: grammar, names, fit parameters, column-wide syntaxes, errors with
// their positions, differential equations and recurrences.
#include "document/reglagesAjustement.h"
#include "formule_outils.h"

#include "document/formules/evalue.h"

#include "numerics/constmes.h"
#include "numerics/mesutil.h"

using namespace constmes;

namespace {

using namespace formule;

// A document fixture in which formulas are compiled as the definition of z. The other names they
// may use are five plain quantities t, x, y, u and w, the constant C, the global constant G and
// the text quantity texte.
class Analyseur : public DocumentTest
{
protected:
    // The base SetUp runs first. The quantities created after it are the ones every test's
    // formulas may name.
    void SetUp() override
    {
        DocumentTest::SetUp();
        for (const char16_t *n : {u"t", u"x", u"y", u"u", u"w"})
            NouvelleGrandeur(QString::fromUtf16(n));
        NouvelleGrandeur(QStringLiteral("C"), Constante);
        NouvelleGrandeur(QStringLiteral("G"), ConstanteGlb);
        // A quantity of the text kind. It is used only to show that MOYP refuses it with
        // erGrandeurTexte.
        NouvelleGrandeur(QStringLiteral("texte"), Variable, g_texte);
        // z is the quantity the compiled formula defines. That is why SOLVE(z*z=2, …) and the
        // differential equations name it, and why z' and z'' are derived from it.
        NouvelleGrandeur(QStringLiteral("z"), Variable, g_fonction); // the quantity defined
    }
    // Looks a quantity up by name. It returns nullptr when IndexNomGrandeur answers
    // grandeurInconnue, so a test can compare against a quantity that may not exist yet, such as
    // z' before an equation is compiled.
    Tgrandeur *g(const char16_t *nom)
    {
        const CodeGrandeur i = IndexNomGrandeur(QString::fromUtf16(nom));
        return i == grandeurInconnue ? nullptr : grandeurs[i];
    }

    // Compiles texte as the definition of z with every user quantity allowed.
    Compilation compile(const QString &texte, bool ajuste = false, int ordre = 0)
    {
        // Each call replaces f, so the tree, dependencies and addresses the tests read always
        // belong to the last compilation only.
        f = std::make_unique<Tfonction>();
        f->addrY = g(u"z");
        // depend goes in as the set of quantities the formula may name. As the tests below read
        // it, it comes back as the set the formula does name.
        f->depend = ToutesGrandeurs();
        // ajuste turns unknown names into fit parameters. ordre is 1 or 2 for a differential
        // equation, -1 for a recurrence and 0 for a plain formula.
        return Compile(texte, *f, ajuste, ordre);
    }
    // The function of the last compile(); it stays alive so its tree and flags can be inspected
    // after the call.
    std::unique_ptr<Tfonction> f;
};

// A formula and the tree text Compilation::arbre should give. The tree is written as an operator
// followed by its operands in parentheses, e.g. "2+3*4^2" gives +(2,*(3,SQR(4))), where the power
// 2 is rewritten as SQR.
struct CasArbre {
    const char16_t *texte;
    const char16_t *arbre;
};

TEST_F(Analyseur, ValidFormulasBuildTheirTrees)
{
    // A few cases show rewriting rather than plain parsing. "2^3^2" reads as (2^3)^2, so its outer
    // power becomes SQR. "3m*x" folds the m suffix into 0.003. "2*x_m/s" drops the unit after the
    // underscore. PIECEWISE nests one PW per remaining condition and value pair. POS and ENV turn
    // their mode words into m numbers, e.g. MAXI gives m=4, up m=1 and min m=3.
    const CasArbre cas[] = {
        // precedence, left-associative powers, squares and square roots
        {u"2+3*4^2", u"+(2,*(3,SQR(4)))"},
        {u"2^3^2", u"SQR(^(2,3))"},
        {u"-x^2", u"OPP(SQR(x))"},
        {u"-2", u"OPP(2)"},
        {u"x^-2", u"^(x,-2)"},
        {u"x^-y", u"^(x,OPP(y))"},
        {u"x^+2", u"SQR(x)"},
        {u"x^0.5", u"^(x,0.5)"},
        {u"x^(1/2)", u"SQRT(x)"},
        {u"(x)", u"x"},
        {u"x⋅y·t", u"*(*(x,y),t)"},
        {u"3m*x", u"*(0.003,x)"},
        // AND at the level of *, OR and XOR at the level of +
        {u"x AND y OR t", u"O(A(x,y),t)"},
        {u"x xor y*t", u"X(x,*(y,t))"},
        // tests
        {u"IF(x>0, 1, -1)", u"IF(>(x,0),1,OPP(1))"},
        {u"SI(x>0; 1; -1)", u"IF(>(x,0),1,OPP(1))"},
        {u"if(x<=3,1,0)", u"IF(≤(x,3),1,0)"},
        {u"IF((x<y) AND (t<x), 1, 0)", u"IF(A(<(x,y),<(t,x)),1,0)"},
        {u"IF(IF(x<y,1,0)>0, 2, 3)", u"IF(>(IF(<(x,y),1,0),0),2,3)"},
        {u"PIECEWISE(x<0, -x, x<1, x*x, 1)", u"PW(<(x,0),OPP(x),PW(<(x,1),*(x,x),PW(1)))"},
        {u"PIECEWISE(x<0, -x, SQRT(x))", u"PW(<(x,0),OPP(x),PW(SQRT(x)))"},
        {u"PIECEWISE(x<0,-x,ABS(x)<1,1,0)", u"PW(<(x,0),OPP(x),PW(<(ABS(x),1),1,PW(0)))"},
        // functions, any case
        {u"sin(x)", u"SIN(x)"},
        {u"Sin(x)", u"SIN(x)"},
        {u"SIN(x)", u"SIN(x)"},
        {u"ABS(x)", u"ABS(x)"},
        {u"u(x)", u"u(x)"},
        // names
        {u"pi*2+π", u"+(*(pi,2),pi)"},
        {u"Npoints+i", u"+(Npoints,i)"},
        {u"x[3]", u"x[3]"},
        {u"C[2]", u"C[2]"},
        {u"x[i-1]", u"x[-(i,1)]"},
        {u"x[0]", u"x[0]"},
        {u"2*x_m/s", u"*(2,x)"},
        // column-wide functions
        {u"MOY(x)+1", u"+(MOY(x),1)"},
        {u"MEAN(x)", u"MOY(x)"},
        {u"moyp(u)", u"MOYP(x=u)"},
        {u"AVG(u)", u"MOYP(x=u)"},
        {u"POS(t, y, MAXI)", u"POS(x=t,y,m=4)"},
        {u"POS(t, y=2, up)", u"POS(x=t,-(y,2),m=1)"},
        {u"POS(t; y; min)", u"POS(x=t,y,m=3)"},
        {u"POS(t, y)", u"POS(x=t,y,m=0)"},
        {u"POS(C, y)", u"POS(x=C,y,m=0)"},
        {u"CRENEAU(50, 0.5)", u"CRENEAU(t,D=50,F=0.5)"},
        {u"CRENEAU(t, 50, 0.5)", u"CRENEAU(t,D=50,F=0.5)"},
        {u"TRIANGLE(x, 50, 0.5)", u"TRIANGLE(x,D=50,F=0.5)"},
        {u"NOISE(0.1)", u"BRUIT(0.1)"},
        {u"BRUIT(0.1, 2)", u"BRUIT(0.1,D=2)"},
        {u"FREQ(u, 0.5)", u"FREQ(x=u,F=0.5)"},
        {u"PHASE(y, u)", u"PHASE(x=u,y=y)"},
        {u"PENTE(y, x)", u"PENTE(x=x,y=y)"},
        {u"d(y)/d(t)", u"DIFF(x=t,y=y)"},
        {u"DIFF(y, t, 5, 2)", u"DIFF(x=t,y=y,5,D=2)"},
        {u"ENV(C)", u"ENV(x=C,m=0)"},
        {u"ENV(u, MINI)", u"ENV(x=u,m=1)"},
        {u"ENV(u, FFT)", u"ENV(x=u,m=3)"},
        {u"ENV(u, u=1)", u"ENV(x=u,-(u,1),m=2)"},
        {u"SOLVE(z*z=2, 0, 10)", u"SOLVE(y=z,-(*(z,z),2),D=0,F=10)"},
        {u"LISSE(u, 3)", u"LISSE(x=u,D=3)"},
        {u"2*INTG(x, t, 0, 1)", u"*(2,INTG(x=t,x,D=0,F=1))"},
        {u"INTG(x, t)", u"INTG(x=t,x)"},
        {u"INTGD(v, 0, 1, v*v)", u"INTGD(*(muette,muette),D=0,F=1)"},
        {u"GAUSS(x, 0, 1)", u"GAUSS(x=x,0,D=1)"},
        {u"MOYF(f)", u"MOYF(f)"},
        {u"FILTRE(u, 1/(1+j*f/100))", u"FILTRE(x=u,/(1,+(1,/(*(j,f),100))))"},
        {u"FILTRE(1/(1+j*f/100))", u"FILTRE(/(1,+(1,/(*(j,f),100))))"},
        // complex parts rewritten
        {u"ABS(3+4*j)", u"SQRT(+(SQR(3),SQR(4)))"},
        {u"RE(x)", u"x"},
        {u"IM(x)", u"0"},
        {u"ARG(x)", u"ARG(x)"},
        {u"RE(MOY(x)+j)", u"MOY(x)"},
        {u"ABS(1+j)+ABS(MOY(x))", u"+(SQRT(+(1,1)),ABS(MOY(x)))"},
        {u"RE(x)+MOY(x)", u"+(x,MOY(x))"},
    };
    // Every case is checked even after a failure, and the formula text goes into each message so
    // the failing case can be told apart.
    for (const CasArbre &c : cas) {
        const QString texte = QString::fromUtf16(c.texte);
        const Compilation r = compile(texte);
        EXPECT_TRUE(r.ok) << texte.toStdString() << ": " << r.message.toStdString();
        EXPECT_EQ(r.arbre, QString::fromUtf16(c.arbre)) << texte.toStdString();
    }
}

// A formula that must fail, with its message, its 1-based position and its length. An error at the
// end of the text has length 0 and a position equal to the text's length, e.g. "2*" gives pos 2
// and lon 0.
struct CasErreur {
    const char16_t *texte;
    QString message;
    int pos;
    int lon;
};

TEST_F(Analyseur, ErrorsGiveTheirMessageAndPosition)
{
    // Positions point at the offending token. "x<y" points at '<' (pos 2). "LISSE(x)+1" points at
    // '+' (pos 9), since a column-wide function must stand alone. "2*zz_m" reports only "zz" (pos
    // 3, lon 2), because the unit suffix is not part of the name. "p" in "IF(x>0,1)" is pos 9, the
    // closing parenthesis where the third argument was due.
    const CasErreur cas[] = {
        {u"x<y", erOperateurHorsIf, 2, 1},
        {u"x<=3", erOperateurHorsIf, 2, 2},
        {u"IF(1, x<2, 0)", erOperateurHorsIf, 8, 1},
        {u"2 3", erSyntaxe, 3, 1},
        {u"2 3 4", erSyntaxe, 3, 1},
        {u"2x", erSyntaxe, 2, 1},
        {u"2*x)", erSyntaxe, 4, 1},
        {u"x=2", erSyntaxe, 2, 1},
        {u"SIN x", erSyntaxe, 5, 1},
        {u"()", erSyntaxe, 2, 1},
        {u"2*()", erSyntaxe, 4, 1},
        {u"2+*x", erSyntaxe, 3, 1},
        {u"2*", erExpressionVide, 2, 0},
        {u"IF(x<y<t,1,0)", erManqueVirgule, 7, 1},
        {u"IF(x>0,1)", erManqueVirgule, 9, 1},
        {u"IF x", erManqueParOuvrante, 4, 1},
        {u"MOY x", erManqueParOuvrante, 5, 1},
        {u"SIN(x", erManqueParFermante, 5, 0},
        {u"PIECEWISE(x<0,-x)", erManqueVirgule, 17, 1},
        {u"PIECEWISE(x<0,-x,x<1)", erOperateurHorsIf, 19, 1},
        {u"log10(x)", erVariableNonReconnue.arg(u"log10"), 1, 5},
        {u"2*zz", erVariableNonReconnue.arg(u"zz"), 3, 2},
        {u"2*zz_m", erVariableNonReconnue.arg(u"zz"), 3, 2},
        {u"2*zz+1", erVariableNonReconnue.arg(u"zz"), 3, 2},
        {u"POSMIN(x)", erPosminPosmax, 1, 6},
        {u"x(2)", erPageNombre, 1, 1},
        {u"G[2]", erInterditHorsVariables, 2, 1},
        {u"x[2", erCrochetAttendu, 3, 0},
        {u"2E", erNombreMalEcrit, 1, 2},
        {u"u(2*x)", erSyntaxeIncertitude, 6, 0},
        {u"j", erResultatReel, 1, 1},
        {u"1+j", erResultatReel, 3, 1},
        {u"ABS(1+j)*j", erResultatReel, 10, 1},
        {u"ABS(LN(1+j))", erFonctionComplexe, 12, 0},
        {u"RE((1+j)^x)", erExposantComplexe, 11, 0},
        // the functions that define a whole column stand alone
        {u"2*LISSE(x)", erIsolement, 3, 5},
        {u"LISSE(x)+1", erIsolement, 9, 1},
        {u"-SOLVE(z-1, 0, 2)", erIsolement, 2, 5},
        {u"SIN(SOLVE(z-1, 0, 2))", erIsolement, 5, 5},
        {u"2*INTG(x, t)", erIsolement, 3, 4},
        {u"INTG(x, t)+1", erIsolement, 11, 1},
        {u"FREQINST(u)*2", erIsolement, 12, 1},
        // column-wide arguments
        {u"POS(t, y, FOO)", erManqueParFermante, 11, 3},
        {u"SOLVE(z*z-2, 0)", erManqueParametreSolve, 15, 1},
        {u"INTGD(t, 0, 1, t)", erMuetteExistante, 7, 1},
        {u"PENTE(y, C)", erVariableAttendue, 10, 1},
        {u"PENTE(y, 2)", erVariableAttendue, 10, 1},
        {u"MOYP(texte)", erGrandeurTexte, 6, 5},
        {u"d(y)*d(t)", erManqueVirgule, 5, 1},
        {u"FILTRE(u, x*f)", erVariableInterdite, 11, 1},
    };
    for (const CasErreur &c : cas) {
        const QString texte = QString::fromUtf16(c.texte);
        const Compilation r = compile(texte);
        EXPECT_FALSE(r.ok) << texte.toStdString();
        EXPECT_EQ(r.message, c.message) << texte.toStdString();
        EXPECT_EQ(r.pos, c.pos) << texte.toStdString();
        EXPECT_EQ(r.lon, c.lon) << texte.toStdString();
        // A failed compilation leaves no tree behind, whatever stage it failed at.
        EXPECT_EQ(f->calcul, nullptr);
    }
}

// The value tells the two groupings apart: (2^3)^2 = 8^2 = 64, whereas 2^(3^2) would give 512.
TEST_F(Analyseur, PowersAreLeftAssociative)
{
    const Compilation r = compile(QStringLiteral("2^3^2"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Evalue(f->calcul), 64);
}

// An empty text is accepted with no tree and pos 0, lon 1. Text made only of blanks, or only of a
// unit suffix, is refused as an empty expression.
TEST_F(Analyseur, EmptyTextCompilesToNoTree)
{
    const Compilation r = compile(QString());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(f->calcul, nullptr);
    EXPECT_EQ(f->genreC, g_forward);
    EXPECT_EQ(r.pos, 0);
    EXPECT_EQ(r.lon, 1);
    EXPECT_EQ(compile(QStringLiteral("   ")).message, erExpressionVide);
    EXPECT_EQ(compile(QStringLiteral("_m")).message, erExpressionVide);
}

// Spaces are skipped but a tab is not, so the text after it is a syntax error.
TEST_F(Analyseur, TextAfterATabIsASyntaxError)
{
    EXPECT_EQ(compile(QStringLiteral("2*x\t+1")).message, erSyntaxe);
}

// Only x, C and y become dependencies; the row index i and Npoints add none. CRENEAU(50, 0.5)
// names no variable, yet its tree uses t, and quantity 0 becomes a dependency.
TEST_F(Analyseur, DependenciesAreTheQuantitiesNamed)
{
    ASSERT_TRUE(compile(QStringLiteral("x*C+MOY(y)+i+Npoints")).ok);
    TsetGrandeur attendu;
    for (const char16_t *n : {u"x", u"C", u"y"})
        attendu.set(IndexNomGrandeur(QString::fromUtf16(n)));
    EXPECT_EQ(f->depend, attendu); // special quantities add no dependency
    EXPECT_EQ(f->genreC, g_forward);
    ASSERT_TRUE(compile(QStringLiteral("CRENEAU(50, 0.5)")).ok);
    EXPECT_TRUE(f->depend.test(0));
}

// h defines x and may name only quantity 0, so naming y is refused at its position (3).
TEST_F(Analyseur, OnlyTheAllowedQuantitiesMayBeNamed)
{
    Tfonction h;
    h.addrY = g(u"x");
    h.depend.set(0);
    Compilation r = Compile(QStringLiteral("t*y"), h);
    EXPECT_EQ(r.message, erVariableInterdite);
    EXPECT_EQ(r.pos, 3);
    // the quantity being defined, right before ")" or "["
    h.depend.reset();
    // depend is reset before each Compile because a compilation overwrites it with what the
    // formula named. Writing x just before ")" (as in INIT(x)) is accepted, while a bare x is
    // refused.
    h.depend.set(0);
    r = Compile(QStringLiteral("INIT(x)+t"), h);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    h.depend.reset();
    h.depend.set(0);
    EXPECT_EQ(Compile(QStringLiteral("x+t"), h).message, erVariableInterdite);
}

// Δt is refused unless ModeAcquisition is AcqSimulation; in that mode it enters the tree as a
// name.
TEST_F(Analyseur, TimeStepIsKnownInSimulations)
{
    EXPECT_EQ(compile(QStringLiteral("Δt*2")).message, erVariableInterdite);
    ModeAcquisition = AcqSimulation;
    const Compilation r = compile(QStringLiteral("Δt*2"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.arbre, QStringLiteral("*(Δt,2)"));
}

// Once a quantity is named i, i inside brackets still means the row index (grandeurs[cIndice]),
// and i outside them means the new quantity. The tree is +(x[-(i,1)], i).
TEST_F(Analyseur, RowIndexGivesWayToAQuantityNamedI)
{
    const CodeGrandeur i = NouvelleGrandeur(QStringLiteral("i"));
    ASSERT_TRUE(compile(QStringLiteral("x[i-1]+i")).ok);
    const Pelement indexe = f->calcul->OperG;
    EXPECT_EQ(indexe->IndexLigne->OperG->Pvar, grandeurs[cIndice]); // inside the brackets
    EXPECT_EQ(f->calcul->OperD->Pvar, grandeurs[i]);               // outside them
}

// With a quantity literally named "x[0]", x[0] is that quantity and a dependency. Without one, the
// table above shows x[0] kept as an index.
TEST_F(Analyseur, IndexZeroNamesTheInitialValueWhenItExists)
{
    const CodeGrandeur x0 = NouvelleGrandeur(QStringLiteral("x[0]"), Constante);
    ASSERT_TRUE(compile(QStringLiteral("x[0]*2")).ok);
    EXPECT_EQ(f->calcul->OperG->TypeElement, Grandeur);
    EXPECT_EQ(f->calcul->OperG->Pvar, grandeurs[x0]);
    EXPECT_TRUE(f->depend.test(x0));
}

// A quantity named sum is found by 2*sum, while SUM(x) with its parenthesis is still read as the
// function SOMME.
TEST_F(Analyseur, EnglishNamesStayFreeForQuantities)
{
    NouvelleGrandeur(QStringLiteral("sum"));
    Compilation r = compile(QStringLiteral("2*sum"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.arbre, QStringLiteral("*(2,sum)"));
    r = compile(QStringLiteral("SUM(x)"));
    EXPECT_EQ(r.arbre, QStringLiteral("SOMME(x)"));
}

// FILTRE with a quantity and a transfer function gives Filtre. With the transfer function alone it
// gives DefinitionFiltre, and there j stays in the tree.
TEST_F(Analyseur, FilterOfAQuantityOrFilterDefinition)
{
    ASSERT_TRUE(compile(QStringLiteral("FILTRE(u, C/(1+j*f))")).ok);
    EXPECT_EQ(f->calcul->CodeFglb, CodeFonctionGlb::Filtre);
    ASSERT_TRUE(compile(QStringLiteral("FILTER(1/(1+j*f/100))")).ok);
    EXPECT_EQ(f->calcul->CodeFglb, CodeFonctionGlb::DefinitionFiltre);
    // j in the transfer function is the filter's own: the tree keeps it
    EXPECT_TRUE(DependDeJ(f->calcul));
}

// Inside MOYF, ABS of a complex expression is rewritten into real parts, as ABS(3+4*j) was in the
// table, so no j remains in the tree.
TEST_F(Analyseur, FrequencyMeansCanUseComplexParts)
{
    const Compilation r = compile(QStringLiteral("MOYF(ABS(1/(1+j*f)))"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(DependDeJ(f->calcul)) << r.arbre.toStdString();
}

// The dummy variable's name is held by grandeurs[cMuette] only while the integral is compiled. It
// is cleared after success and after failure alike, so v used after INTGD is unknown.
TEST_F(Analyseur, DummyVariableLivesForTheIntegralOnly)
{
    ASSERT_TRUE(compile(QStringLiteral("INTGD(v, 0, 1, v*v)")).ok);
    EXPECT_TRUE(grandeurs[cMuette]->nom.isEmpty());
    EXPECT_EQ(compile(QStringLiteral("INTGD(v, 0, 1, v)+v")).message, erVariableNonReconnue.arg(u"v"));
    EXPECT_TRUE(grandeurs[cMuette]->nom.isEmpty());
}

// imbrique(n) nests n ones, e.g. n=2 gives "1+(1)". 128 levels compile and 129 are too
// complicated.
TEST_F(Analyseur, TooManyOperandsOrTooDeepNesting)
{
    auto imbrique = [](int n) {
        QString s;
        for (int k = 1; k < n; ++k)
            s += QStringLiteral("1+(");
        s += u'1';
        for (int k = 1; k < n; ++k)
            s += u')';
        return s;
    };
    EXPECT_TRUE(compile(imbrique(128)).ok);
    EXPECT_EQ(compile(imbrique(129)).message, erExpressionTropCompliquee);
    // deep parentheses push nothing, yet are refused before the machine's stack is exhausted
    const QString profond = QString(5000, u'(') + u'x' + QString(5000, u')');
    EXPECT_EQ(compile(profond).message, erExpressionTropCompliquee);
    EXPECT_EQ(compile(QString(5000, u'-') + u'x').message, erSyntaxe);
}

// A chain of operators fills no stack of the parser, yet makes a tree as deep as it is
// long: beyond ProfondeurMaxArbre levels it is refused at the formula's end with no tree
// left, and the next formula compiles as usual.
TEST_F(Analyseur, ChainDeeperThanTheLimitIsRefusedAtItsEnd)
{
    // debut followed by n copies of maillon, e.g. ("x", "+x", 2) gives "x+x+x".
    auto chaine = [](const QString &debut, const QString &maillon, int n) {
        QString s = debut;
        for (int k = 0; k < n; ++k)
            s += maillon;
        return s;
    };
    int pos = -1, lon = -1;
    // Calls compileF directly, so no tree text is built for these very long formulas. The error
    // position and length land in pos and lon.
    auto compileSeul = [&](const QString &texte) { // no text of the tree: it is long
        f = std::make_unique<Tfonction>();
        f->addrY = g(u"z");
        f->depend = ToutesGrandeurs();
        f->expression = texte;
        return f->compileF(pos, lon, false, 0);
    };
    // 30000 terms of a sum, and a power chain of 30000 links, both far beyond the depth limit.
    for (const QString &texte : {chaine(QStringLiteral("x"), QStringLiteral("+x"), 29999),
                                 chaine(QStringLiteral("x"), QStringLiteral("^2"), 30000)}) {
        EXPECT_FALSE(compileSeul(texte));
        EXPECT_EQ(MessageErreurCompile, erExpressionTropCompliquee);
        // The depth is only known once the chain is complete, so the error points at the text's
        // end with length 0.
        EXPECT_EQ(pos, texte.size());
        EXPECT_EQ(lon, 0);
        EXPECT_EQ(f->calcul, nullptr);
    }
    // x+x+...+x of n terms, and x^2^...^2 of n-1 powers, are n levels deep
    EXPECT_TRUE(compileSeul(chaine(QStringLiteral("x"), QStringLiteral("+x"), ProfondeurMaxArbre - 1)));
    EXPECT_EQ(ProfondeurArbre(f->calcul), ProfondeurMaxArbre);
    EXPECT_TRUE(compileSeul(chaine(QStringLiteral("x"), QStringLiteral("^2"), ProfondeurMaxArbre - 1)));
    // ProfondeurMaxArbre copies of "*x" make one level too many.
    EXPECT_FALSE(compileSeul(chaine(QStringLiteral("x"), QStringLiteral("*x"), ProfondeurMaxArbre)));
    EXPECT_EQ(MessageErreurCompile, erExpressionTropCompliquee);
    // The refused chains leave nothing behind: an ordinary formula compiles to its usual tree.
    EXPECT_EQ(compile(QStringLiteral("x+2*t")).arbre, QStringLiteral("+(x,*(2,t))"));
}

// --- fit parameters

class Ajustement : public Analyseur
{
protected:
    // Adds a page whose parameter values 5 and 7 let the tests see values move along with their
    // parameters.
    void SetUp() override
    {
        Analyseur::SetUp();
        Tpage &p = NouvellePageTest();
        p.ValeurParam[1] = 5;
        p.ValeurParam[2] = 7;
    }
};

TEST_F(Ajustement, UnknownNamesBecomeParameters)
{
    // In a fit, the unknown names a and tau become parameters 1 and 2 in order of appearance. As
    // the dependency bits show, they sit at grandeurs 101 and 102.
    Compilation r = compile(QStringLiteral("a*exp(-t/tau)"), true);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, QStringLiteral("*(a,EXP(OPP(/(t,tau))))"));
    EXPECT_EQ(NbreParam, 2);
    EXPECT_EQ(Parametres[1]->nom, QStringLiteral("a"));
    EXPECT_EQ(Parametres[2]->nom, QStringLiteral("tau"));
    EXPECT_TRUE(f->depend.test(101));
    EXPECT_TRUE(f->depend.test(102));
    EXPECT_EQ(grandeurs[102], Parametres[2]);
    EXPECT_TRUE(ParamModeleUtilise);
    // outside a fit an unknown name stays unknown
    EXPECT_EQ(compile(QStringLiteral("b*t")).message, QStringLiteral("Variable non reconnue : b"));
    // a known parameter is accepted outside a fit
    EXPECT_TRUE(compile(QStringLiteral("a*t")).ok);
}

// With NbreParam reset, recompiling the same text reuses the same objects in the same slots. The
// reversed formula swaps both the objects and the page's values, so 5 and 7 become 7 and 5.
TEST_F(Ajustement, RecompilingKeepsEachNameInItsSlot)
{
    ASSERT_TRUE(compile(QStringLiteral("a*exp(-t/tau)"), true).ok);
    Tgrandeur *a = Parametres[1];
    Tgrandeur *tau = Parametres[2];
    NbreParam = 0;
    ASSERT_TRUE(compile(QStringLiteral("a*exp(-t/tau)"), true).ok);
    EXPECT_EQ(Parametres[1], a);
    EXPECT_EQ(Parametres[2], tau);
    // in another order the objects move, with their fitted values
    NbreParam = 0;
    ASSERT_TRUE(compile(QStringLiteral("tau*t+a"), true).ok);
    EXPECT_EQ(Parametres[1], tau);
    EXPECT_EQ(Parametres[2], a);
    EXPECT_EQ(pages[1]->ValeurParam[1], 7);
    EXPECT_EQ(pages[1]->ValeurParam[2], 5);
}

// A failed fit compilation leaves NbreParam at 0. Position 32 is where p11 starts, so the eleventh
// name is the one refused.
TEST_F(Ajustement, FailedCompilationForgetsItsNewParameters)
{
    Compilation r = compile(QStringLiteral("a*b+"), true);
    EXPECT_EQ(r.message, erExpressionVide);
    EXPECT_EQ(NbreParam, 0);
    r = compile(QStringLiteral("p1+p2+p3+p4+p5+p6+p7+p8+p9+p10+p11"), true);
    EXPECT_EQ(r.message, erTropDeParametres);
    EXPECT_EQ(r.pos, 32);
    EXPECT_EQ(NbreParam, 0);
}

// --- differential equations and recurrences

using Equations = Analyseur;

// Order 1 wraps the formula in EQUADIFF1 with the initial value z0 and sets addrYp to z'. Outside
// a fit, z0 is created as a Constante and becomes a dependency.
TEST_F(Equations, FirstOrderEquationIsWrapped)
{
    const Compilation r = compile(QStringLiteral("-z*C"), false, 1);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, QStringLiteral("EQUADIFF1(x=z0,OPP(*(z,C)))"));
    EXPECT_EQ(f->addrYp, g(u"z'"));
    // Outside a fit the initial value is a Constante of the document, not a parameter.
    const CodeGrandeur z0 = IndexNomGrandeur(QStringLiteral("z0"));
    ASSERT_NE(z0, grandeurInconnue);
    EXPECT_EQ(grandeurs[z0]->genreG, Constante);
    EXPECT_TRUE(f->depend.test(z0));
}

// Order 2 adds the initial derivative z'0 and sets addrYp2 to z''.
TEST_F(Equations, SecondOrderEquationNamesTheDerivative)
{
    const Compilation r = compile(QStringLiteral("-z-0.1*z'"), false, 2);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, QStringLiteral("EQUADIFF2(x=z0,y=z'0,-(OPP(z),*(0.1,z')))"));
    EXPECT_EQ(f->addrYp2, g(u"z''"));
}

// With AjusteOrigine off, the integration starts from the data z itself (x=z), and no z0 is
// created.
TEST_F(Equations, FitWithoutOriginLetsTheDataStandForTheStart)
{
    ReglagesAjustement.AjusteOrigine = false;
    const Compilation r = compile(QStringLiteral("-z*k"), true, 1);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, QStringLiteral("EQUADIFF1(x=z,OPP(*(z,k)))"));
    EXPECT_EQ(IndexNomGrandeur(QStringLiteral("z0")), grandeurInconnue);
}

// Even an empty order-2 equation creates z' and z'' and marks the function as a system.
TEST_F(Equations, EmptyEquationStillCreatesTheDerivative)
{
    const Compilation r = compile(QString(), false, 2);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(f->addrYp, g(u"z'"));
    EXPECT_EQ(f->addrYp2, g(u"z''"));
    EXPECT_TRUE(f->isSysteme);
}

// Order -1 reads brackets as references to other rows, written {…} in the tree, and makes the
// initial value z0 a dependency.
TEST_F(Equations, RecurrenceReferencesThePreviousRow)
{
    const Compilation r = compile(QStringLiteral("z[i-1]+x[2]"), false, -1);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.arbre, QStringLiteral("+(z{-(i,1)},x{2})"));
    EXPECT_TRUE(f->depend.test(IndexNomGrandeur(QStringLiteral("z0"))));
}

} // namespace
