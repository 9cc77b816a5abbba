// Uncertainty propagation: the records of the partial derivatives and the tree of u(y).
#include "arbre_texte.h"
#include "document/compileIncert.h"
#include "document/fonction.h"
#include "document_fixture.h"

namespace {

using enum CodeFonction;

// Builds an operator node from a character literal, so the tests can write '*' or '+' directly.
Pelement Op(char16_t op, Pelement g, Pelement d) { return CreeOperateur(QChar(op), g, d); }

class Incertitude : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Expects a table empty of user quantities, so x, a and b take entries 0, 1 and 2 in this
        // order.
        for (const char *nom : {"x", "a", "b"})
            NouvelleGrandeur(nom);
        x = grandeurs[0];
        a = grandeurs[1];
        b = grandeurs[2];
    }
    // Resets the global angle setting so no test inherits degrees from another.
    void TearDown() override { AngleEnDegre = false; }
    Pelement G(Tgrandeur *g) { return CreeGrandeur(g); }
    // u(y) of the formula whose tree is `arbre`, written as text.
    QString U(Pelement arbre)
    {
        Tfonction f;
        f.calcul = arbre;
        // The dependencies tell CalculeIncertitude which quantities may carry an uncertainty.
        CollecteDependances(arbre, f.depend);
        // Starts at null so the result is the tree built by the call; a constant formula gives
        // null back.
        Pelement u = nullptr;
        CalculeIncertitude(f, u);
        // The text is read before the tree is freed; the caller keeps only the text.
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
    // For a·b, ∂/∂a is b and ∂/∂b is a, giving the terms u(a)·b and u(b)·a under the square root.
    EXPECT_EQ(U(Op('*', G(a), G(b))), "SQRT((SQR((u(a)*b))+SQR((u(b)*a))))");
    EXPECT_EQ(U(Op('+', G(a), G(b))), "SQRT((SQR(u(a))+SQR(u(b))))");
    EXPECT_EQ(U(Op('/', G(a), G(b))),
              "SQRT((SQR((u(a)*(b/SQR(b))))+SQR((u(b)*(OPP(a)/SQR(b))))))");
    // one variable: SQRT(SQR(...)) is the absolute value
    EXPECT_EQ(U(Op('*', G(x), G(x))), "ABS((u(x)*(x+x)))");
    EXPECT_EQ(U(CreeFonction(ArcSinus, G(x))), "ABS((u(x)*INV(SQRT((1-SQR(x))))))");
    EXPECT_EQ(U(Op('+', Op('*', G(a), G(x)), G(b))), "SQRT(((SQR((u(a)*x))+SQR((u(x)*a)))+SQR(u(b))))");
}

TEST_F(Incertitude, FormulasWithoutUncertainty)
{
    Tfonction f;
    f.calcul = CreeNombre(3);
    // A tree passed in is not kept: a constant formula sets u to null.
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
    // x[i-1] and x are distinct references, so each gets its own record, both with derivative one.
    Pelement t = Op('+', CreeGrandeurIndicee(x, Op('-', i, ElementUn), 0), G(x));
    TlisteDerivees liste = ListeDerivees(t);
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(TexteArbre(liste[0].incertX), "u(x[(i-1)])");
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
    EXPECT_EQ(TexteArbre(liste[0].deriveX), "((x*a)+(x*a))");
    EXPECT_EQ(TexteArbre(liste[1].incertX), "u(a)");
    EXPECT_EQ(TexteArbre(liste[1].deriveX), "(x*x)");
    LibereDerivees(liste);
    LibereArbre(t);
}

} // namespace
