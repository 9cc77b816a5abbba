// Formulas as LaTeX mathematics, on trees built node by node: every operator, function and
// column-wide function form, the parentheses a written formula needs, the names.
#include "files/latexFormule.h"
#include "latexDocument.h"

#include "document/formules/fonction.h"

namespace {

using enum CodeFonction;
using Gl = CodeFonctionGlb;

// Fixture that adds seven experimental quantities before each test and keeps their codes by name,
// so a case builds a leaf for x with Q("x") and can also read back the code that Exp gave it.
class FormuleLatexTest : public LatexTest
{
protected:
    // The base set-up runs first, so the quantities are added to what it has prepared; Δt is among
    // them so that a name with a Greek first letter can be checked, and it writes as \Delta t.
    void SetUp() override
    {
        LatexTest::SetUp();
        for (const QString &n : {u"a"_s, u"b"_s, u"c"_s, u"x"_s, u"y"_s, u"t"_s, u"Δt"_s})
            code[n] = Exp(n);
    }
    // The text of the tree, which is freed.
    static QString Latex(Pelement t)
    {
        // The text is taken before LibereArbre frees the tree; each tree given to Latex is owned
        // by it from then on and must not be used after the call.
        const QString s = FormuleLatex(t);
        LibereArbre(t);
        return s;
    }
    // code.at throws std::out_of_range for a name not added in SetUp, so a mistyped name fails the
    // test instead of inserting a new entry as operator[] would.
    Pelement Q(const QString &nom) { return G(code.at(nom)); }
    // Name to quantity code, filled by SetUp and read by Q and by the tests that need a code
    // itself.
    std::map<QString, CodeGrandeur> code;
};

// One case of each kind: a sum under a product gets parentheses, a quotient becomes \frac and
// needs none, a power takes its whole exponent in braces, a function of a quotient gets \left(
// \right), and an unknown operator, an unknown function or a null tree give an empty text or "?".
TEST_F(FormuleLatexTest, ExamplesOfTheWrittenBehaviour)
{
    const CodeGrandeur x = code.at(u"x"_s), y = code.at(u"y"_s), t = code.at(u"t"_s);
    // The indexed quantity writes only the fixed index it was given, 3, or 0 even when an index
    // expression is passed; the column-wide forms take quantity codes rather than subtrees, as
    // Derivee takes t and y to write dy/dt.
    const std::pair<Pelement, QString> cas[] = {
        {Op('*', Q("a"), Op('+', Q("b"), Q("c"))), u"a\\cdot (b+c)"_s},
        {Op('/', Op('+', Q("a"), Q("b")), Q("c")), u"\\frac{a+b}{c}"_s},
        {Op('^', Op('+', Q("a"), Q("b")), N(2)), u"(a+b)^{2}"_s},
        {Op('^', Q("a"), Op('+', Q("b"), Q("c"))), u"a^{b+c}"_s},
        {F(sinus, Op('/', Q("x"), N(2))), u"\\sin \\left(\\frac{x}{2}\\right)"_s},
        {F(sinus, Q("x")), u"\\sin (x)"_s},
        {F(Carre, Q("x")), u"x^2"_s},
        {ElementPi, u"\\pi"_s},
        {N(0.5), u"0.5"_s},
        {Op('A', Q("a"), Q("b")), QString()},
        {F(NotFunction, Q("a")), u"?"_s},
        {CreeGrandeurIndicee(grandeurs[x], nullptr, 3), u"x[3]"_s},
        {CreeGrandeurIndicee(grandeurs[x], Op('+', G(cIndice), N(1)), 0), u"x[0]"_s},
        {Glb(Gl::Derivee, nullptr, nullptr, nullptr, t, y), u"\\frac{ \\mathrm{d} y}{ \\mathrm{d} t}"_s},
        {Glb(Gl::Pente, nullptr, nullptr, nullptr, x, y), u"pente(x,y)"_s},
        {Glb(Gl::Cnp, N(5), N(2), nullptr, grandeurInconnue, grandeurInconnue), u"C_{5}{2}"_s},
        {Q(u"Δt"_s), u"\\Delta t"_s},
        {nullptr, QString()},
    };
    int i = 0;
    // Latex frees each tree in turn, so no entry of the array may be read once the loop has passed
    // it.
    for (const auto &[arbre, attendu] : cas)
        EXPECT_EQ(Latex(arbre), attendu) << "case " << i++;
}

// The written text must read back as the same tree: an operand of lower priority is parenthesised,
// as is the right side of a difference even at the same priority, and a negative number or an
// opposite used as a base, a square or a subtrahend; a sum on the right of a sum needs none, since
// a+(b+c) equals a+b+c.
TEST_F(FormuleLatexTest, ParenthesesKeepTheFormulaAsComputed)
{
    // Trace of the first case: '-' has the sum b+c as its right operand, so the sum is wrapped and
    // the text is a-(b+c); a product under an opposite is not wrapped, since -a·b computes as
    // -(a·b).
    const std::pair<Pelement, QString> cas[] = {
        // a sum under a difference, an opposite, a product, a power, a factorial
        {Op('-', Q("a"), Op('+', Q("b"), Q("c"))), u"a-(b+c)"_s},
        {Op('-', Q("a"), Op('-', Q("b"), Q("c"))), u"a-(b-c)"_s},
        {F(oppose, Op('+', Q("a"), Q("b"))), u"-(a+b)"_s},
        {F(oppose, Op('*', Q("a"), Q("b"))), u"-a\\cdot b"_s},
        {F(Carre, Op('*', Q("a"), Q("b"))), u"(a\\cdot b)^2"_s},
        {Op('^', Op('*', Q("a"), Q("b")), N(3)), u"(a\\cdot b)^{3}"_s},
        {Op('^', N(-2), Q("x")), u"(-2)^{x}"_s},
        {Op('^', F(oppose, Q("a")), N(3)), u"(-a)^{3}"_s},
        {Op('^', F(Carre, Q("a")), N(3)), u"(a^2)^{3}"_s},
        // a square takes a name or a plain number as it is, anything else in parentheses
        {F(Carre, N(3)), u"3^2"_s},
        {F(Carre, N(-2)), u"(-2)^2"_s},
        {F(Carre, F(oppose, Q("a"))), u"(-a)^2"_s},
        {F(Carre, F(Carre, Q("a"))), u"(a^2)^2"_s},
        {Op('*', Q("a"), F(oppose, Q("b"))), u"a\\cdot (-b)"_s},
        {Op('-', Q("a"), N(-2)), u"a-(-2)"_s},
        {F(CodeFact, Op('+', Q("a"), Q("b"))), u"(a+b)!"_s},
        {F(CodeFact, Q("a")), u"a!"_s},
        {Op('+', Q("a"), Op('+', Q("b"), Q("c"))), u"a+b+c"_s},
        // the angle forms: a difference and a sum, and the argument of x + jy
        {Op('#', Q("a"), Op('@', Q("b"), Q("c"))), u"a-(b+c)"_s},
        {Op('&', Q("y"), Q("x")), u"\\arg(x+\\jmath y)"_s},
    };
    int i = 0;
    for (const auto &[arbre, attendu] : cas)
        EXPECT_EQ(Latex(arbre), attendu) << "case " << i++;
}

// Each function code is applied to x and compared with its written form; the message prints the
// code as a number so that a failing entry can be found.
TEST_F(FormuleLatexTest, FunctionsHaveTheirWrittenForms)
{
    // Several forms are not a name with parentheses: absolue writes bars, inverse a \frac, entier
    // and entierInf both a floor, racine \sqrt; codes without a LaTeX form write their keyword in
    // small letters, and angle, with no keyword, writes only the parenthesised argument.
    const std::pair<CodeFonction, QString> cas[] = {
        {absolue, u"| x |"_s},
        {echelon, u"\\Upsilon (x)"_s},
        {inverse, u"\\frac{1}{x}"_s},
        {ArcTangente, u"\\arctan (x)"_s},
        {entier, u"\\lfloor {x} \\rfloor"_s},
        {entierInf, u"\\lfloor {x} \\rfloor"_s},
        {entierSup, u"\\lceil {x} \\rceil"_s},
        {racine, u"\\sqrt{x}"_s},
        {exponentielle, u"\\exp (x)"_s},
        {lognep, u"\\ln (x)"_s},
        {logdec, u"\\log (x)"_s},
        {cosinus, u"\\cos (x)"_s},
        {tangente, u"\\tan (x)"_s},
        {sinusCardinal, u"\\operatorname{sinc} (x)"_s},
        {errorFunction, u"\\operatorname{erf}(x)"_s},
        {ArcSinus, u"\\arcsin (x)"_s},
        {arcCosinus, u"\\arccos (x)"_s},
        {CodeGamma, u"\\Gamma (x)"_s},
        {CosHyper, u"\\cosh (x)"_s},
        {sinHyper, u"\\sinh (x)"_s},
        {tanHyper, u"\\tanh (x)"_s},
        {ArgTanHyper, u"\\operatorname{atanh} (x)"_s},
        {reelle, u"\\Re (x)"_s},
        {imaginaire, u"\\Im (x)"_s},
        {argument, u"\\arg (x)"_s},
        {FonctInconnue, u"?"_s},
        // the others: their keyword in small letters; a slot without keyword, the argument
        {signe, u"sign(x)"_s},
        {arrondi, u"round(x)"_s},
        {BesselCardinal, u"j1c(x)"_s},
        {DateTime, u"todate(x)"_s},
        {angle, u"(x)"_s},
    };
    for (const auto &[f, attendu] : cas)
        EXPECT_EQ(Latex(F(f, Q("x"))), attendu) << int(f);
    // The bars group the difference themselves, so a-b gets no parentheses of its own.
    EXPECT_EQ(Latex(F(absolue, Op('-', Q("a"), Q("b")))), u"| a-b |"_s);
    // As for sin(x/2), an argument that is a \frac gets \left( and \right) so the parentheses grow
    // to its height, while a plain name keeps ordinary ones.
    EXPECT_EQ(Latex(F(exponentielle, Op('/', Q("a"), Q("b")))), u"\\exp \\left(\\frac{a}{b}\\right)"_s);
}

TEST_F(FormuleLatexTest, ConditionsAndPiecewiseChains)
{
    // IF(x<0, -x, x): the parts on one line.
    EXPECT_EQ(Latex(CreeIfThenElse(Op('<', Q("x"), N(0)), F(oppose, Q("x")), Q("x"))),
              u" \\textrm{if } x<0 \\quad \\textrm{ then } -x \\quad \\textrm{ else } x"_s);
    // PIECEWISE(x<0, -x, x<1, x*x, 1), as the parser chains it: the last link holds the else.
    Pelement chaine = CreePieceWise(Op('<', Q("x"), N(0)), F(oppose, Q("x")),
                                    CreePieceWise(Op('<', Q("x"), N(1)), Op('*', Q("x"), Q("x")),
                                                  CreePieceWise(nullptr, nullptr, N(1))));
    // The chain writes one row per link, the condition, then & and the value; the last link, with
    // no condition, writes \text{else} and its value.
    EXPECT_EQ(Latex(chaine),
              u"\\begin{dcases} x<0& -x\\\\ x<1& x\\cdot x\\\\ \\text{else} & 1\\\\ \\end{dcases}"_s);
    // Comparisons the text gives no sign for, and the logical operators, write nothing.
    for (char16_t op : {u'O', u'X', u'≤', u'≥'})
        EXPECT_EQ(Latex(Op(op, Q("a"), Q("b"))), QString());
    // Equality, unlike the four operators above, writes its sign between the operands.
    EXPECT_EQ(Latex(Op('=', Q("a"), Q("b"))), u"a=b"_s);
    // Missing parts leave their slots empty while the keywords stay, so a null condition or branch
    // still gives a text.
    EXPECT_EQ(Latex(CreeIfThenElse(nullptr, nullptr, nullptr)),
              u" \\textrm{if }  \\quad \\textrm{ then }  \\quad \\textrm{ else } "_s);
}

// Column-wide functions take a subtree, two bounds and up to two quantity codes; which of these a
// form writes depends on the form.
TEST_F(FormuleLatexTest, ColumnWideFunctions)
{
    const CodeGrandeur x = code.at(u"x"_s), y = code.at(u"y"_s), t = code.at(u"t"_s);
    // grandeurInconnue fills the quantity slots that a form does not use.
    const CodeGrandeur aucune = grandeurInconnue;
    // Efficace writes only its quantity, Phase only the first of t and y, Origine both; Poisson
    // writes its quantity before its argument, Bessel its two arguments in reverse order, Solve
    // only its expression; IntegraleDefinie, Lisse and EquaDiff2 write nothing.
    const std::pair<Pelement, QString> cas[] = {
        {Glb(Gl::Moyenne, Q("x"), nullptr, nullptr, aucune, aucune), u"moy(x)"_s},
        {Glb(Gl::Maximum, Op('*', N(2), Q("x")), nullptr, nullptr, aucune, aucune), u"max(2\\cdot x)"_s},
        {Glb(Gl::Somme, Q("x"), nullptr, nullptr, aucune, aucune), u"somme(x)"_s},
        {Glb(Gl::Efficace, nullptr, nullptr, nullptr, x, aucune), u"eff(x)"_s},
        {Glb(Gl::Phase, nullptr, nullptr, nullptr, t, y), u"phase(t)"_s},
        {Glb(Gl::Origine, nullptr, nullptr, nullptr, x, y), u"origine(x,y)"_s},
        {Glb(Gl::Integrale, Q("y"), N(0), N(1), t, aucune), u"\\int_{0}^{1}y\\, \\mathrm{d} t"_s},
        {Glb(Gl::IntegraleDefinie, Q("y"), N(0), N(1), aucune, aucune), QString()},
        {Glb(Gl::Creneau, Q("a"), Q("b"), nullptr, aucune, aucune), u"Creneau(a,b)"_s},
        {Glb(Gl::Triangle, Q("a"), Q("b"), nullptr, aucune, aucune), u"Triangle(a,b)"_s},
        {Glb(Gl::Solve, Op('-', Q("a"), Q("b")), nullptr, nullptr, aucune, aucune), u"a-b"_s},
        {Glb(Gl::Poisson, Q("a"), nullptr, nullptr, x, aucune), u"Poisson(x,a)"_s},
        {Glb(Gl::Gauss, Q("a"), Q("b"), nullptr, x, aucune), u"Gauss(a,b)"_s},
        {Glb(Gl::Bessel, Q("a"), Q("b"), nullptr, aucune, aucune), u"BesselJ(b,a)"_s},
        {Glb(Gl::Modulo, Q("a"), Q("b"), nullptr, x, aucune), u"PhaseModulo(x,a,b)"_s},
        {Glb(Gl::Lisse, nullptr, N(3), nullptr, x, aucune), QString()},
        {Glb(Gl::EquaDiff2, Q("a"), nullptr, nullptr, x, aucune), QString()},
    };
    for (const auto &[arbre, attendu] : cas) {
        // The code is read before Latex frees the tree, since the failure message is streamed only
        // after that call.
        const int c = int(arbre->CodeFglb);
        EXPECT_EQ(Latex(arbre), attendu) << c;
    }
}

// The product the model's rewrite made of t/τ, τ fitted through its inverse, is written as
// the quotient typed, whatever the parameters' flags say since; a product typed stays one.
TEST_F(FormuleLatexTest, ParameterFittedThroughItsInverseIsADivisor)
{
    // One parameter, τ, at index 1; the loop over both values of ParamInverse shows that the text
    // follows the node's quotientInverse mark alone.
    NbreParam = 1;
    Parametres[1]->nom = u"τ"_s;
    Parametres[1]->genreG = ParamNormal;
    for (const bool drapeau : {true, false}) {
        ParamInverse[1] = drapeau;
        Pelement quotient = Op('*', Q("t"), CreeGrandeur(Parametres[1]));
        // Marks this product as the rewrite of t/τ, so it writes as \frac{t}{\tau }; the product
        // built below without the mark stays t·τ under either flag.
        quotient->quotientInverse = true;
        EXPECT_EQ(Latex(quotient), u"\\frac{t}{\\tau }"_s) << drapeau;
        EXPECT_EQ(Latex(Op('*', Q("t"), CreeGrandeur(Parametres[1]))), u"t\\cdot \\tau "_s) << drapeau;
    }
    // ParamInverse is global and is set back so that later tests start with the flag off.
    ParamInverse[1] = false;
}

// Formulas go through the compiler instead of being built by hand, so the trees are those the
// parser makes, such as (a*b)^2 compiled to a square of a product.
TEST_F(FormuleLatexTest, CompiledFormulasReadAsTyped)
{
    // x^2 compiles to SQR: (a*b)^2 keeps its product whole.
    const std::pair<QString, QString> cas[] = {
        {u"(a*b)^2"_s, u"(a\\cdot b)^2"_s},
        {u"a-(b+c)"_s, u"a-(b+c)"_s},
        {u"-(a+b)"_s, u"-(a+b)"_s},
        {u"(-2)^x"_s, u"(-2)^{x}"_s},
        {u"PIECEWISE(x<0,-x,1)"_s, u"\\begin{dcases} x<0& -x\\\\ \\text{else} & 1\\\\ \\end{dcases}"_s},
        {u"ABS(x)+MOY(x)"_s, u"| x |+moy(x)"_s},
    };
    for (const auto &[formule, attendu] : cas) {
        // Calculee compiles the formula as the quantity z; the tree read on the next line belongs
        // to z and is not freed here.
        const CodeGrandeur z = Calculee(u"z"_s, formule);
        EXPECT_EQ(FormuleLatex(grandeurs[z]->fonct.calcul), attendu) << formule.toStdString();
        // z is removed so that the next case can define z again.
        RetireGrandeur(z);
    }
}

} // namespace
