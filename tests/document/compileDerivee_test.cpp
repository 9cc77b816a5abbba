// Symbolic differentiation: the trees built, their simplifications and the chain rules.
#include "document/formules/compileDerivee.h"
#include "document/formules/evalue.h"
#include "document/formules/fonction.h"
#include "document_fixture.h"
#include "formule_outils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
using namespace formule;

namespace {

using enum CodeFonction;
using CodeGlb = CodeFonctionGlb;


// Declares x, a, b and t in this order, so in a fresh document they sit at indices 0 to 3 of
// grandeurs; the dependency sets checked later rely on that.
class Derivation : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        for (const char *nom : {"x", "a", "b", "t"})
            NouvelleGrandeur(nom);
        x = grandeurs[0];
        a = grandeurs[1];
        b = grandeurs[2];
        t = grandeurs[3];
    }
    // AngleEnDegre is global, so a degree-mode test would otherwise change the tests run after it.
    void TearDown() override { AngleEnDegre = false; }
    Pelement G(Tgrandeur *g) { return CreeGrandeur(g); }
    // The derivative of t with respect to v written as text; both trees are freed.
    QString D(Pelement arbre, Tgrandeur *v)
    {
        // Each case passes a tree built just for it; the text is taken before both trees are
        // freed, so no case leaves its trees behind.
        Pelement d = DeriveeElement(arbre, v);
        const QString texte = TexteArbre(d);
        LibereArbre(d);
        LibereArbre(arbre);
        return texte;
    }
    Tgrandeur *x = nullptr;
    Tgrandeur *a = nullptr;
    Tgrandeur *b = nullptr;
    Tgrandeur *t = nullptr;
};

TEST_F(Derivation, LinearFunctionCollapsesToItsCoefficients)
{
    Pelement f = Op('+', Op('*', G(a), G(x)), G(b));
    Pelement dx = DeriveeElement(f, x);
    // The product and sum rules collapse to a once the zero and one terms are dropped.
    ASSERT_EQ(dx->TypeElement, Grandeur); // a copy of the node a, not the node itself
    EXPECT_EQ(dx->Pvar, a);
    EXPECT_NE(dx, f->OperG->OperG);
    Pelement da = DeriveeElement(f, a);
    EXPECT_EQ(TexteArbre(da), "x");
    // Constant results are the shared ElementUn and ElementZero nodes themselves, compared by
    // pointer and not freed below.
    EXPECT_EQ(DeriveeElement(f, b), ElementUn);
    EXPECT_EQ(DeriveeElement(f, t), ElementZero);
    for (Pelement p : {dx, da, f})
        LibereArbre(p);
}

TEST_F(Derivation, PowerFoldsItsNewExponent)
{
    Pelement f = Op('^', G(x), CreeNombre(3));
    Pelement d = DeriveeElement(f, x);
    // 3-1 is folded into a number, and the shared ElementDeux node is used for it.
    EXPECT_EQ(TexteArbre(d), "*(3,^(x,2))");
    EXPECT_EQ(d->OperD->OperD, ElementDeux);
    LibereArbre(d);
    LibereArbre(f);
}

TEST_F(Derivation, RulesOfOperators)
{
    struct Cas {
        Pelement arbre;
        const char *attendu;
    };
    // The quotient rule is left unsimplified where nothing cancels: x/a gives a/a² rather than
    // 1/a. In these cases '@' differentiates like a sum and '#' like a difference, while 'A' and
    // the comparison '<' give 0.
    const Cas cas[] = {
        {Op('*', G(x), G(x)), "+(x,x)"},
        {Op('/', G(a), G(x)), "/(OPP(a),SQR(x))"},
        {Op('/', G(x), G(a)), "/(a,SQR(a))"},
        {Op('-', G(b), G(x)), "OPP(1)"},
        {Op('^', G(a), G(x)), "*(LN(a),^(a,x))"},
        {Op('^', G(x), G(x)), "+(*(LN(x),^(x,x)),*(x,^(x,-(x,1))))"},
        {Op('@', G(x), G(x)), "+(1,1)"},
        {Op('#', G(x), Op('*', CreeNombre(3), G(x))), "-(1,3)"},
        {Op('&', G(x), G(a)), "*(a,INV(+(SQR(x),SQR(a))))"},
        {Op('A', G(x), G(x)), "0"},
        {Op('<', G(x), G(a)), "0"},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(D(c.arbre, x), c.attendu);
}

TEST_F(Derivation, ConditionalsKeepTheirTests)
{
    // The test of IF is kept as it stands and only the branches are differentiated: x·x gives x+x
    // and -x gives OPP(1).
    Pelement f = CreeIfThenElse(Op('>', G(x), ElementZero), Op('*', G(x), G(x)), Fn(oppose, G(x)));
    EXPECT_EQ(D(f, x), "IF(>(x,0),+(x,x),OPP(1))");
    // The last piece has no test and no then part; only its else tree a·x is differentiated.
    Pelement pw = CreePieceWise(Op('<', G(x), ElementZero), Fn(oppose, G(x)),
                                CreePieceWise(nullptr, nullptr, Op('*', G(a), G(x))));
    EXPECT_EQ(D(pw, x), "PW(<(x,0),OPP(1),PW(a))");
}

TEST_F(Derivation, FunctionsByTheirTable)
{
    struct Cas {
        CodeFonction code;
        const char *attendu;
    };
    const Cas cas[] = {
        {absolue, "SIGN(x)"},
        {inverse, "OPP(INV(SQR(x)))"},
        {ArcTangente, "INV(+(1,SQR(x)))"},
        {entier, "1"},
        {fractionnaire, "1"},
        {SexaToDeci, "1"},
        {sinus, "COS(x)"},
        {cosinus, "OPP(SIN(x))"},
        {tangente, "+(1,SQR(TAN(x)))"},
        {sinusCardinal, "SC1(x)"},
        {BesselCardinal, "J1C1(x)"},
        {Carre, "*(2,x)"},
        {racine, "INV(*(2,SQRT(x)))"},
        {exponentielle, "EXP(x)"},
        {lognep, "INV(x)"},
        {logdec, "/(0.43429448190325176,x)"},
        {ArcSinus, "INV(SQRT(-(1,SQR(x))))"},
        {arcCosinus, "OPP(INV(SQRT(-(1,SQR(x)))))"},
        {CosHyper, "SH(x)"},
        {sinHyper, "CH(x)"},
        {tanHyper, "INV(SQR(CH(x)))"},
        {ArgTanHyper, "INV(-(1,SQR(x)))"},
        {errorFunction, "*(1.1283791670955126,EXP(OPP(SQR(x))))"},
        {oppose, "OPP(1)"},
        // flat, or without a derivative in the library (GAMMA, FACT)
        {signe, "0"}, {echelon, "0"}, {entierSup, "0"}, {entierInf, "0"}, {arrondi, "0"},
        {aleatoire, "0"}, {CodeGamma, "0"}, {CodeFact, "0"}, {NotFunction, "0"},
        {derSinCardinal, "0"}, {derBesselCardinal, "0"},
    };
    // The logdec factor is 1/ln 10 and the erf factor 2/√π, both folded into numbers.
    for (const Cas &c : cas)
        EXPECT_EQ(D(Fn(c.code, G(x)), x), c.attendu) << nomFonction[static_cast<int>(c.code)].toString().toStdString();
    // The chain rule, and nothing built for a constant argument
    EXPECT_EQ(D(Fn(sinus, Op('*', G(a), G(x))), x), "*(a,COS(*(a,x)))");
    // An argument free of x yields the zero node with no tree around it.
    EXPECT_EQ(D(Fn(sinus, G(a)), x), "0");
}

TEST_F(Derivation, DegreeModeScalesAngleFunctions)
{
    AngleEnDegre = true;
    // In degrees SIN(x) means sin(x·π/180), so the angle functions gain a factor from the unit,
    // while EXP is left as in radians.
    EXPECT_EQ(D(Fn(sinus, G(x)), x), "/(COS(x),(1))");
    EXPECT_EQ(D(Fn(sinusCardinal, G(x)), x), "/(SC1(x),(1))");
    EXPECT_EQ(D(Fn(ArcSinus, G(x)), x), "*(INV(SQRT(-(1,SQR(x)))),(1))");
    EXPECT_EQ(D(Fn(exponentielle, G(x)), x), "EXP(x)");
    // The angle of a point takes 180/π in double precision
    Pelement f = Op('&', G(x), G(a));
    Pelement d = DeriveeElement(f, x);
    EXPECT_EQ(TexteArbre(d), "*(*(57.29577951308232,a),INV(+(SQR(x),SQR(a))))");
    // The factor 180/π must be exactly that double, compared with ==, not a rounded literal.
    EXPECT_EQ(d->OperG->OperG->Valeur, 180 / std::numbers::pi);
    LibereArbre(d);
    LibereArbre(f);
}

TEST_F(Derivation, GaussAndPoissonByTheirMeanAndDeviation)
{
    auto gauss = [&] {
        return CreeFonctionGlb(CodeGlb::Gauss, G(a), G(b), nullptr, t, nullptr);
    };
    // The derivative with respect to the mean or the deviation becomes its own global-function
    // node with the dGaussMean or dGaussSigma code, built on copies of the operands.
    for (auto [parametre, attendu] : {std::pair{a, CodeGlb::dGaussMean}, std::pair{b, CodeGlb::dGaussSigma}}) {
        Pelement f = gauss();
        Pelement d = DeriveeElement(f, parametre);
        ASSERT_EQ(d->TypeElement, FonctionGlb);
        EXPECT_EQ(d->CodeFglb, attendu);
        EXPECT_EQ(TexteArbre(d), "(x=t,a,D=b)");
        EXPECT_NE(d->OperandGlb, f->OperandGlb); // copies
        LibereArbre(d);
        LibereArbre(f);
    }
    EXPECT_EQ(D(gauss(), x), "0");
    auto poisson = [&] { return CreeFonctionGlb(CodeGlb::Poisson, G(a), nullptr, nullptr, t, nullptr); };
    // For P = λ^t·e^(-λ)/t!, dP/dλ is P·(t/λ - 1), the form expected here.
    EXPECT_EQ(D(poisson(), a), "*(POISSON(x=t,a),-(/(t,a),1))");
    EXPECT_EQ(D(poisson(), x), "0");
    // SOLVE and the differential equations differentiate their equation, INTG gives its
    // integrand, the statistics are constants
    EXPECT_EQ(D(CreeFonctionGlb(CodeGlb::Solve, Op('*', G(x), G(x)), nullptr, nullptr, nullptr, x), x),
              "+(x,x)");
    EXPECT_EQ(D(CreeFonctionGlb(CodeGlb::Integrale, Op('*', G(a), G(x)), nullptr, nullptr, x, nullptr), a),
              "*(a,x)");
    EXPECT_EQ(D(CreeFonctionGlb(CodeGlb::Moyenne, G(x), nullptr, nullptr, nullptr, nullptr), x), "0");
}

TEST_F(Derivation, IndexedReferencesAndLeaves)
{
    // x[i-1] differentiates to 1 with respect to x, while a fixed row, the Euler form, an
    // uncertainty, j and a null tree give 0.
    EXPECT_EQ(D(CreeGrandeurIndicee(x, Op('-', G(grandeurs[cIndice]), ElementUn), 0), x), "1");
    EXPECT_EQ(D(CreeGrandeurIndicee(x, nullptr, 3), x), "0");
    EXPECT_EQ(D(CreeGrandeurEuler(x, nullptr), x), "0");
    EXPECT_EQ(D(CreeIncert(x), x), "0");
    EXPECT_EQ(D(ElementJ, x), "0");
    EXPECT_EQ(D(nullptr, x), "0");
}

TEST_F(Derivation, FormulaDerivativeAndItsDependencies)
{
    Tfonction f;
    f.calcul = Op('+', Op('*', G(a), Op('^', G(x), CreeNombre(3))), G(b));
    Pelement d = CreeGrandeur(t); // replaced
    TsetGrandeur s;
    s.set(5);
    // s is overwritten, not added to: the bit 5 set beforehand is gone and only x (0) and a (1),
    // on which 3·a·x² depends, remain. The old tree in d is replaced.
    DeriveeFonction(f, x, d, s);
    EXPECT_EQ(TexteArbre(d), "*(a,*(3,^(x,2)))");
    TsetGrandeur attendu;
    attendu.set(0).set(1);
    EXPECT_EQ(s, attendu);
    Tfonction vide;
    // An empty formula leaves d null and the set empty.
    DeriveeFonction(vide, x, d, s);
    EXPECT_EQ(d, nullptr);
    EXPECT_TRUE(s.none());
}

TEST_F(Derivation, SensitivityAndImplicitModels)
{
    // y' = k·y: ∂f/∂y = k and ∂f/∂k = y
    Tgrandeur *k = grandeurs[NouvelleGrandeur("k", Constante)];
    Tgrandeur *y = grandeurs[NouvelleGrandeur("y")];
    // The names of parameter slot 2 are set so the sensitivities print as Sk and Sk'.
    ParametresDiff1[2]->nom = "Sk";
    ParametresDiff2[2]->nom = "Sk'";
    Pelement dfdy = G(k);
    Pelement e = G(y);
    // e enters as ∂f/∂k and comes back as the sensitivity equation S' = ∂f/∂y·S + ∂f/∂k, here k·Sk
    // + y.
    DeriveeParamEquaDiff1(dfdy, e, 2);
    EXPECT_EQ(TexteArbre(e), "EQUADIFF1(+(*(k,Sk),y))");
    EXPECT_EQ(e->varx, nullptr);
    EXPECT_EQ(e->vary, nullptr);
    // LibereElement rather than LibereArbre: dfdy inside this equation is still used by the calls
    // below.
    LibereElement(e);
    Pelement dfdyp = G(t);
    e = G(y);
    // At second order ∂f/∂y', here t, multiplies the derivative of the sensitivity, Sk'.
    DeriveeParamEquaDiff2(dfdy, dfdyp, e, 2);
    EXPECT_EQ(TexteArbre(e), "EQUADIFF2(+(+(*(k,Sk),*(t,Sk')),y))");
    LibereElement(e);
    // F = k*y - x: dy/dk = -(y)/(k)
    e = G(y);
    // e enters as ∂F/∂k and leaves as -(∂F/∂k)/(∂F/∂y).
    DeriveeParamEquation(dfdy, e);
    EXPECT_EQ(TexteArbre(e), "OPP(/(y,k))");
    for (Pelement p : {e, dfdy, dfdyp})
        LibereArbre(p);
}

} // namespace

// --- the derivatives checked against central differences

namespace {

// |symbolic − numeric| within 1e-6 (relative above 1) at each point.
class DerivationNumerique : public Derivation
{
protected:
    // Sets x and evaluates; the tree reads x through its current value.
    double valeur(Pelement t, double v)
    {
        x->valCourante = v;
        return Evalue(t);
    }
    void verifie(Pelement f, std::initializer_list<double> points, const char *quoi)
    {
        Pelement d = DeriveeElement(f, x);
        for (double v : points) {
            // A central difference whose step follows the size of v: at v = 2.5, h = 2.5e-5, while
            // below 1 it stays 1e-5.
            const double h = 1e-5 * std::max(1.0, std::abs(v));
            const double numerique = (valeur(f, v + h) - valeur(f, v - h)) / (2 * h);
            const double symbolique = valeur(d, v);
            EXPECT_NEAR(symbolique, numerique, 1e-6 * std::max(1.0, std::abs(numerique)))
                << quoi << " at " << v << (AngleEnDegre ? " (degrees)" : "");
        }
        // f is freed here, so every call must get a newly built tree.
        LibereArbre(d);
        LibereArbre(f);
    }
};

TEST_F(DerivationNumerique, EveryDifferentiableFunction)
{
    // INT and DEGDEC are given the derivative 1 on purpose; GAMMA, FACT (no digamma
    // function), SC1 and J1C1 (derivatives of derivatives) keep 0: they are left out.
    const CodeFonction codes[] = {
        absolue, signe, echelon, oppose, inverse, ArcTangente, entierSup, entierInf,
        fractionnaire, arrondi, Carre, racine, exponentielle, lognep, logdec, sinus, cosinus,
        tangente, sinusCardinal, BesselCardinal, errorFunction, ArcSinus,
        arcCosinus, CosHyper, sinHyper, tanHyper, NotFunction, ArgTanHyper};
    // Every function is checked in radians and in degrees; TearDown restores radians afterwards.
    for (bool degre : {false, true}) {
        AngleEnDegre = degre;
        for (CodeFonction code : codes) {
            // inside every domain, away from the steps, and through a chain a*x + b
            const Pelement arg = Op('+', Op('*', CreeNombre(1.3), G(x)), CreeNombre(0.1));
            verifie(Fn(code, arg), {0.15, 0.35, 0.6}, nomFonction[static_cast<int>(code)].toString().toStdString().c_str());
        }
    }
}

TEST_F(DerivationNumerique, OperatorsAndCompositions)
{
    // a is the base of a^SIN(x) and a coefficient in the angle cases.
    a->valCourante = 1.7;
    for (bool degre : {false, true}) {
        AngleEnDegre = degre;
        verifie(Op('^', G(x), G(x)), {0.5, 1.2, 2.5}, "x^x");
        verifie(Op('^', G(a), Fn(sinus, G(x))), {0.5, 1.2, 2.5}, "a^SIN(x)");
        verifie(Op('/', Fn(exponentielle, G(x)), Op('+', ElementUn, Fn(Carre, G(x)))), {-1, 0.2, 3}, "EXP(x)/(1+x²)");
        verifie(Op('&', Fn(sinus, G(x)), Op('*', G(a), G(x))), {0.4, 1.1, 2}, "angle of (a·x, SIN(x))");
        verifie(Op('#', Op('*', CreeNombre(100), G(x)), G(a)), {0.4, 1.1, 2}, "100x # a");
        verifie(Op('@', G(x), Op('*', CreeNombre(50), G(x))), {0.4, 1.1, 2}, "x @ 50x");
    }
}

// d/dx sin(x°) at 60 is cos(60°)·π/180 = 0.5·π/180, about 0.0087.
TEST_F(DerivationNumerique, SineInDegreesAtSixty)
{
    AngleEnDegre = true;
    Pelement f = Fn(sinus, G(x));
    Pelement d = DeriveeElement(f, x);
    x->valCourante = 60;
    EXPECT_NEAR(Evalue(d), std::cos(std::numbers::pi / 3) * std::numbers::pi / 180, 1e-15);
    LibereArbre(d);
    LibereArbre(f);
}

TEST_F(DerivationNumerique, GaussAndPoissonLaws)
{
    t->valCourante = 1.3;
    b->valCourante = 0.8;
    for (double moyenne : {0.5, 1.2, 2.0}) {
        // d/dm GAUSS(t, m, s), with x standing for m
        a->valCourante = moyenne;
        // x takes the place of the mean, with b = 0.8 as deviation, and then of the deviation,
        // with b as mean; each is checked at the value of moyenne.
        verifie(CreeFonctionGlb(CodeGlb::Gauss, G(x), G(b), nullptr, t, nullptr), {moyenne}, "GAUSS / m");
        verifie(CreeFonctionGlb(CodeGlb::Gauss, G(b), G(x), nullptr, t, nullptr), {moyenne}, "GAUSS / s");
    }
    t->valCourante = 3;
    // With t = 3 the Poisson law is checked at λ = 0.7, 2.5 and 4.
    verifie(CreeFonctionGlb(CodeGlb::Poisson, G(x), nullptr, nullptr, t, nullptr), {0.7, 2.5, 4}, "POISSON / λ");
}

} // namespace
