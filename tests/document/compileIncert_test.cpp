// Uncertainty propagation: the records of the partial derivatives and the tree of u(y).
#include "document/formules/compileIncert.h"
#include "document/formules/evalue.h"
#include "document/formules/fonction.h"
#include "document_fixture.h"
#include "formule_outils.h"

#include <cmath>
#include <random>
#include <set>
#include <vector>
using namespace formule;

namespace {

using enum CodeFonction;


class Incertitude : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        for (const char *nom : {"x", "a", "b"})
            NouvelleGrandeur(nom);
        x = grandeurs[0];
        a = grandeurs[1];
        b = grandeurs[2];
    }
    void TearDown() override { AngleEnDegre = false; }
    Pelement G(Tgrandeur *g) { return CreeGrandeur(g); }
    // u(y) of the formula whose tree is `arbre`, written as text.
    QString U(Pelement arbre)
    {
        Tfonction f;
        f.calcul = arbre;
        CollecteDependances(arbre, f.depend);
        Pelement u = nullptr;
        CalculeIncertitude(f, u);
        const QString texte = TexteArbre(u);
        LibereArbre(u);
        return texte;
    }
    Tgrandeur *x = nullptr;
    Tgrandeur *a = nullptr;
    Tgrandeur *b = nullptr;
};

TEST_F(Incertitude, FormsOfTheFirstOrderLaw)
{
    EXPECT_EQ(U(Op('*', G(a), G(b))), "SQRT(+(SQR(*(u(a),b)),SQR(*(u(b),a))))");
    EXPECT_EQ(U(Op('+', G(a), G(b))), "SQRT(+(SQR(u(a)),SQR(u(b))))");
    EXPECT_EQ(U(Op('/', G(a), G(b))),
              "SQRT(+(SQR(*(u(a),/(b,SQR(b)))),SQR(*(u(b),/(OPP(a),SQR(b))))))");
    // one variable: SQRT(SQR(...)) is the absolute value
    EXPECT_EQ(U(Op('*', G(x), G(x))), "ABS(*(u(x),+(x,x)))");
    EXPECT_EQ(U(CreeFonction(ArcSinus, G(x))), "ABS(*(u(x),INV(SQRT(-(1,SQR(x))))))");
    EXPECT_EQ(U(Op('+', Op('*', G(a), G(x)), G(b))), "SQRT(+(+(SQR(*(u(a),x)),SQR(*(u(x),a))),SQR(u(b))))");
}

TEST_F(Incertitude, FormulasWithoutUncertainty)
{
    Tfonction f;
    f.calcul = CreeNombre(3);
    Pelement u = CreeGrandeur(x); // replaced
    CalculeIncertitude(f, u);
    EXPECT_EQ(u, nullptr);
    // IF contributes nothing: the shared zero
    EXPECT_EQ(U(CreeIfThenElse(Op('>', G(x), ElementZero), G(x), ElementZero)), "0");
    EXPECT_EQ(U(CreeFonction(entierSup, G(x))), "0");
}

TEST_F(Incertitude, OneRecordPerVariableAndPerIndexedReference)
{
    Pelement i = CreeGrandeur(grandeurs[cIndice]);
    Pelement t = Op('+', CreeGrandeurIndicee(x, Op('-', i, ElementUn), 0), G(x));
    TlisteDerivees liste = ListeDerivees(t);
    ASSERT_EQ(liste.size(), 2u);
    ASSERT_EQ(liste[0].incertX->TypeElement, IncertIndicee);
    EXPECT_EQ(liste[0].incertX->Pvar, x);
    EXPECT_EQ(TexteArbre(liste[0].incertX->IndexLigneE), "-(i,1)");
    EXPECT_EQ(liste[0].deriveX, ElementUn);
    EXPECT_EQ(TexteArbre(liste[1].incertX), "u(x)");
    EXPECT_EQ(liste[1].deriveX, ElementUn);
    LibereDerivees(liste);
    LibereArbre(t);

    // x*x*a: x merged once, a after it, whatever the order of the operands
    t = Op('*', Op('*', G(x), G(a)), G(x));
    liste = ListeDerivees(t);
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(TexteArbre(liste[0].incertX), "u(x)");
    EXPECT_EQ(TexteArbre(liste[0].deriveX), "+(*(x,a),*(x,a))");
    EXPECT_EQ(TexteArbre(liste[1].incertX), "u(a)");
    EXPECT_EQ(TexteArbre(liste[1].deriveX), "*(x,x)");
    LibereDerivees(liste);
    LibereArbre(t);
}

// Every leaf of every compile asks for its quantity's uncertainty node: one node per
// quantity, so that compiling a formula again and again leaves nothing behind.
TEST_F(Incertitude, OneUncertaintyNodePerQuantity)
{
    Pelement t = Op('*', Op('*', G(x), G(a)), G(x));
    TlisteDerivees premiere = ListeDerivees(t);
    TlisteDerivees seconde = ListeDerivees(t);
    ASSERT_EQ(premiere.size(), 2u);
    ASSERT_EQ(seconde.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_EQ(premiere[k].incertX, seconde[k].incertX);
    EXPECT_NE(premiere[0].incertX, premiere[1].incertX);
    EXPECT_EQ(CreeIncert(x), premiere[0].incertX);
    LibereDerivees(premiere);
    LibereDerivees(seconde);
    LibereArbre(t);
}

TEST_F(Incertitude, AgreesWithMonteCarlo)
{
    // y = a*b/x + SQR(a) with small relative uncertainties
    Pelement y = Op('+', Op('/', Op('*', G(a), G(b)), G(x)), CreeFonction(Carre, G(a)));
    Tfonction f;
    f.calcul = y;
    CollecteDependances(y, f.depend);
    Pelement u = nullptr;
    CalculeIncertitude(f, u);
    const double valeurs[] = {1.5, 2.0, 3.0};    // x, a, b
    const double incertitudes[] = {0.01, 0.02, 0.05};
    for (int k = 0; k < 3; ++k) {
        grandeurs[k]->valCourante = valeurs[k];
        grandeurs[k]->IncertCourante = incertitudes[k];
    }
    const double propagee = Evalue(u);

    std::mt19937_64 alea(12345);
    std::vector<double> tirages(200000);
    for (double &v : tirages) {
        for (int k = 0; k < 3; ++k)
            grandeurs[k]->valCourante = std::normal_distribution<double>(valeurs[k], incertitudes[k])(alea);
        v = Evalue(y);
    }
    double moyenne = 0;
    for (double v : tirages)
        moyenne += v / tirages.size();
    double variance = 0;
    for (double v : tirages)
        variance += (v - moyenne) * (v - moyenne) / (tirages.size() - 1);
    EXPECT_NEAR(propagee, std::sqrt(variance), 0.02 * propagee);
    // first-order law written out: ∂y/∂x = -ab/x², ∂y/∂a = b/x + 2a, ∂y/∂b = a/x
    const double attendu = std::hypot(2.0 * 3.0 / (1.5 * 1.5) * 0.01, (3.0 / 1.5 + 4.0) * 0.02, 2.0 / 1.5 * 0.05);
    EXPECT_NEAR(propagee, attendu, 1e-12);
    LibereArbre(u);
}

// The uncertainty of x*x*...*x holds its formula's operators instead of copying them at
// every level: its distinct nodes grow with the formula (copies grew with its square).
TEST_F(Incertitude, LongChainSharesItsFormula)
{
    constexpr int n = 2000;
    Pelement chaine = G(x);
    for (int k = 1; k < n; ++k)
        chaine = Op('*', chaine, G(x));
    Tfonction f;
    f.calcul = chaine;
    CollecteDependances(chaine, f.depend);
    Pelement u = nullptr;
    CalculeIncertitude(f, u);
    std::set<Pelement> vus;
    std::vector<Pelement> aVoir{u};
    while (!aVoir.empty()) {
        Pelement t = aVoir.back();
        aVoir.pop_back();
        if (t == nullptr || !vus.insert(t).second)
            continue;
        for (Pelement e : {t->OperG, t->OperD, t->Operand})
            aVoir.push_back(e);
    }
    EXPECT_LT(vus.size(), 5u * n);
    x->valCourante = 1;
    x->IncertCourante = 1e-3;
    EXPECT_NEAR(Evalue(u), n * 1e-3, 1e-12); // d(x^n)/dx = n at 1
    LibereArbre(u);
}

TEST_F(Incertitude, MissingUncertaintyGivesNaN)
{
    Pelement y = Op('*', G(a), G(b));
    Tfonction f;
    f.calcul = y;
    CollecteDependances(y, f.depend);
    Pelement u = nullptr;
    CalculeIncertitude(f, u);
    a->valCourante = 2;
    b->valCourante = 3;
    a->IncertCourante = 0.1;
    b->IncertCourante = 0;
    EXPECT_DOUBLE_EQ(Evalue(u), 0.3);
    b->IncertCourante = NaN;
    EXPECT_TRUE(std::isnan(Evalue(u)));
    LibereArbre(u);
}

} // namespace
