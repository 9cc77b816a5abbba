// Expression trees: constructors, simplifications, copy and free, walks, LaTeX writer.
#include "document_fixture.h"

namespace {

using enum CodeFonction;

// The fixture adds x and y to the document, so they hold codes 0 and 1. Setting indexX to 0 makes
// x the abscissa of model 1, which the LaTeX writer reads.
class Arbres : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        x = grandeurs[NouvelleGrandeur("x")];
        y = grandeurs[NouvelleGrandeur("y")];
        Modeles[1]->indexX = 0;
    }
    Tgrandeur *x = nullptr;
    Tgrandeur *y = nullptr;
};


// CreeNombre returns the shared nodes for 0, 1 and 2, with -0.0 mapped to ElementZero. Every other
// value gets a fresh node.
TEST_F(Arbres, SharedNumbersAreReturnedByIdentity)
{
    EXPECT_EQ(CreeNombre(2), ElementDeux);
    EXPECT_EQ(CreeNombre(2), CreeNombre(2));
    EXPECT_EQ(CreeNombre(-0.0), ElementZero);
    EXPECT_EQ(CreeNombre(1), ElementUn);
    Pelement a = CreeNombre(2.5);
    Pelement b = CreeNombre(2.5);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->TypeElement, Nombre);
    EXPECT_EQ(a->Valeur, 2.5);
    LibereArbre(a);
    LibereArbre(b);
    // Freeing a shared node does nothing, so ElementDeux stays usable afterwards.
    LibereArbre(ElementDeux); // never freed by a tree
    EXPECT_EQ(ElementDeux->Valeur, 2);
    EXPECT_EQ(ElementPi->Valeur, 3.141592653589793);
}

// Op folds a constant right operand before building. An exponent of exactly 0.5 becomes a square
// root.
TEST_F(Arbres, ConstantRightOperandIsFolded)
{
    // x^(1/2) becomes SQRT(x)
    Pelement t = Op('^', CreeGrandeur(x), Op('/', CreeNombre(1), CreeNombre(2)));
    ASSERT_EQ(t->TypeElement, Fonction);
    EXPECT_EQ(t->CodeF, racine);
    EXPECT_EQ(t->Operand->Pvar, x);
    LibereArbre(t);

    // x^(1/3) keeps a power with the folded exponent
    t = Op('^', CreeGrandeur(x), Op('/', CreeNombre(1), CreeNombre(3)));
    ASSERT_EQ(t->TypeElement, Operateur);
    EXPECT_EQ(t->CodeOp, u'^');
    EXPECT_EQ(t->OperD->Valeur, 0.3333333333333333);
    LibereArbre(t);

    // (1/2)^x is not folded: only the right operand is
    t = Op('^', Op('/', CreeNombre(1), CreeNombre(2)), CreeGrandeur(x));
    ASSERT_EQ(t->OperG->TypeElement, Operateur);
    EXPECT_EQ(t->OperG->CodeOp, u'/');
    LibereArbre(t);

    // x*(2*3) gives x*6, and a folded 2 is the shared node
    t = Op('*', CreeGrandeur(x), Op('*', CreeNombre(2), CreeNombre(3)));
    EXPECT_EQ(t->OperD->Valeur, 6);
    LibereArbre(t);
    // 5-3 folds to 2, and the folded 2 is replaced by the shared ElementDeux.
    t = Op('*', CreeGrandeur(x), Op('-', CreeNombre(5), CreeNombre(3)));
    EXPECT_EQ(t->OperD, ElementDeux);
    LibereArbre(t);
}

TEST_F(Arbres, SimplifiedOperatorsFollowTheirRules)
{
    Pelement t = CreeGrandeur(x);
    // Multiplying by zero returns ElementZero and frees the other operand. A power of zero returns
    // ElementUn.
    EXPECT_EQ(CreeOperateurSimplifie(u'*', ElementZero, t), ElementZero); // t freed
    t = CreeGrandeur(x);
    EXPECT_EQ(CreeOperateurSimplifie(u'^', t, ElementZero), ElementUn); // t freed
    t = CreeGrandeur(x);
    // 0 - t reuses t under an oppose function instead of copying it.
    Pelement r = CreeOperateurSimplifie(u'-', ElementZero, t);
    ASSERT_EQ(r->TypeElement, Fonction);
    EXPECT_EQ(r->CodeF, oppose);
    EXPECT_EQ(r->Operand, t);
    LibereArbre(r);

    struct Cas {
        char16_t op;
        bool gaucheZero, gaucheUn, droiteZero, droiteUn;
        int attendu; // 0 the left operand, 1 the right one, 2 ElementZero, 3 ElementUn
    };
    // Each row reads: 0+y gives y, x-0 gives x, 1*y gives y, x/1 gives x, 0/y gives zero, x^1
    // gives x and 1^y gives 1.
    const Cas cas[] = {
        {u'+', true, false, false, false, 1}, {u'@', false, false, true, false, 0},
        {u'-', false, false, true, false, 0}, {u'#', true, false, true, false, 2},
        {u'*', false, true, false, false, 1}, {u'*', false, false, false, true, 0},
        {u'/', false, false, false, true, 0}, {u'/', true, false, false, false, 2},
        {u'^', false, false, false, true, 0}, {u'^', false, true, false, false, 3},
    };
    for (const Cas &c : cas) {
        // Zero and one are the shared nodes; other operands are fresh leaves, so freeing them is
        // checked by the sanitizer.
        Pelement g = c.gaucheZero ? ElementZero : c.gaucheUn ? ElementUn : CreeGrandeur(x);
        Pelement d = c.droiteZero ? ElementZero : c.droiteUn ? ElementUn : CreeGrandeur(y);
        Pelement res = CreeOperateurSimplifie(QChar(c.op), g, d);
        const Pelement attendu[] = {g, d, ElementZero, ElementUn};
        EXPECT_EQ(res, attendu[c.attendu]) << char(c.op);
        // the operand left out was freed, unless the result is an operand
        if (c.attendu == 0) LibereArbre(d);
        if (c.attendu == 1) LibereArbre(g);
        // When res is ElementZero or ElementUn, freeing it does nothing.
        LibereArbre(res);
    }
}

TEST_F(Arbres, SimplifiedFunctions)
{
    Pelement gx = CreeGrandeur(x);
    // SQR(SQRT(x)) returns the inner operand itself.
    EXPECT_EQ(CreeFonctionSimplifiee(Carre, CreeFonction(racine, gx)), gx);
    LibereArbre(gx);

    Pelement sqr = CreeFonction(Carre, CreeGrandeur(x));
    // SQRT(SQR(x)) rewrites the same node into ABS, updating both its code and its routine.
    Pelement abs = CreeFonctionSimplifiee(racine, sqr);
    EXPECT_EQ(abs, sqr);
    EXPECT_EQ(abs->CodeF, absolue);
    EXPECT_EQ(abs->AdresseF, RoutineFonction(absolue));
    LibereArbre(abs);

    EXPECT_EQ(CreeFonctionSimplifiee(exponentielle, ElementZero), ElementUn);
    EXPECT_EQ(CreeFonctionSimplifiee(sinus, ElementZero), ElementZero);
    EXPECT_EQ(CreeFonctionSimplifiee(racine, ElementUn), ElementUn);
    // The inverse of zero is not folded: the function node is kept.
    Pelement inv = CreeFonctionSimplifiee(inverse, ElementZero);
    ASSERT_EQ(inv->TypeElement, Fonction);
    EXPECT_EQ(inv->CodeF, inverse);
    LibereArbre(inv);
}

// Copy then free in either order: LeakSanitizer reports any node freed twice or never.
// Derivative and uncertainty trees hold the operators of their formula instead of copies;
// a holder about to change a node gets one of its own. Freed in any order: LeakSanitizer
// reports a node freed twice or never.
TEST_F(Arbres, SharedNodesHaveHoldersAndAreMadeUniqueBeforeAChange)
{
    Pelement somme = Op('+', CreeGrandeur(x), CreeNombre(2.5));
    Pelement produit = Op('*', somme, CreeGrandeur(y));
    // Sharing an operator node returns the same pointer and adds a holder. Sharing a leaf copies
    // it, and sharing a shared constant returns it unchanged.
    Pelement autre = PartageElement(produit);
    EXPECT_EQ(autre, produit);
    EXPECT_EQ(produit->detenteurs, 2);
    Pelement feuille = PartageElement(somme->OperG); // a leaf is copied
    EXPECT_NE(feuille, somme->OperG);
    EXPECT_EQ(feuille->Pvar, x);
    EXPECT_EQ(PartageElement(ElementPi), ElementPi);

    // With two holders, RendUnique swaps the pointer for a copy and drops the original's count to
    // 1. The copy's children stay shared one level down.
    RendUnique(autre);
    EXPECT_NE(autre, produit);
    EXPECT_EQ(produit->detenteurs, 1);
    EXPECT_EQ(autre->OperG, somme); // its operator child still shared
    EXPECT_EQ(somme->detenteurs, 2);
    // The child must be made unique before its operator changes; otherwise produit's sum would
    // turn into a difference too.
    RendUnique(autre->OperG);
    autre->OperG->CodeOp = u'-';
    EXPECT_EQ(somme->CodeOp, u'+');
    Pelement unique = produit;
    RendUnique(unique); // one holder: nothing to do
    EXPECT_EQ(unique, produit);

    // Freeing produit first leaves autre's nodes alive through the holder counts.
    LibereArbre(produit);
    EXPECT_EQ(autre->OperG->OperD->Valeur, 2.5);
    LibereArbre(feuille);
    LibereArbre(autre);
}

TEST_F(Arbres, CopyKeepsKindsAndSharesUncertaintyNodes)
{
    // The tree mixes every node kind: an uncertainty, an indexed quantity and its uncertainty, a
    // piecewise chain ending in an else with a null test, a conditional and a Position function
    // with a cached value.
    Pelement incert = CreeIncert(x);
    Pelement indicee = CreeGrandeurIndicee(y, Op('-', CreeGrandeur(grandeurs[cIndice]), ElementUn), 0);
    Pelement incertIndicee = CreeIncertIndicee(indicee);
    Pelement chaine = CreePieceWise(Op('<', CreeGrandeur(x), ElementZero), CreeGrandeur(y),
                                    CreePieceWise(nullptr, nullptr, CreeNombre(7)));
    Pelement si = CreeIfThenElse(Op('>', CreeGrandeur(x), ElementUn), chaine, incert);
    Pelement pos = CreeFonctionGlbValeur(CodeFonctionGlb::Position, CreeGrandeur(y), nullptr, nullptr,
                                         x, nullptr, 4, 0);
    pos->valeurGlb = 12.5; // a cached result
    Pelement arbre = Op('+', Op('*', si, pos), Op('+', indicee, incertIndicee));

    // The copy duplicates conditionals, piecewise links and the index tree of an indexed quantity.
    // Global functions keep their mode, their cached value and their column. Uncertainty nodes are
    // shared by pointer.
    Pelement copie = CopieElement(arbre);
    Pelement copieSi = copie->OperG->OperG;
    EXPECT_EQ(copieSi->TypeElement, IfThenElse);
    EXPECT_NE(copieSi, si);
    EXPECT_EQ(copieSi->positif->TypeElement, PieceWise);
    EXPECT_EQ(copieSi->positif->PWtestElse->TypeElement, PieceWise);
    EXPECT_EQ(copieSi->positif->PWtestElse->PWtest, nullptr);
    EXPECT_EQ(copieSi->negatif, incert);
    Pelement copiePos = copie->OperG->OperD;
    EXPECT_EQ(copiePos->CodeFglb, CodeFonctionGlb::Position);
    EXPECT_EQ(copiePos->modePos, 4);
    EXPECT_EQ(copiePos->valeurGlb, 12.5);
    EXPECT_EQ(copiePos->varx, x);
    EXPECT_EQ(copie->OperD->OperD, incertIndicee);
    EXPECT_NE(copie->OperD->OperG->IndexLigne, indicee->IndexLigne);

    // After the original is freed, the shared uncertainty nodes survive until the copy is freed.
    LibereArbre(arbre);
    EXPECT_EQ(incert->Pvar, x); // still alive for the copy
    EXPECT_EQ(incertIndicee->IndexLigneE->TypeElement, Operateur);
    LibereArbre(copie);
    Pelement vide = nullptr;
    // Freeing a null pointer and copying a null tree are both accepted.
    LibereElement(vide);
    EXPECT_EQ(CopieElement(nullptr), nullptr);
}

TEST_F(Arbres, ImaginaryUnitAndDependencies)
{
    // ContientJ finds j through operators and functions but not inside a conditional's branches.
    // DependDeJ also looks into conditionals and into global function operands.
    Pelement direct = Op('*', CreeFonction(absolue, Op('+', CreeGrandeur(x), ElementJ)), ElementDeux);
    EXPECT_TRUE(ContientJ(direct));
    EXPECT_TRUE(DependDeJ(direct));
    Pelement dansSi = CreeIfThenElse(Op('>', CreeGrandeur(x), ElementZero), ElementJ, ElementUn);
    EXPECT_FALSE(ContientJ(dansSi));
    EXPECT_TRUE(DependDeJ(dansSi));
    Pelement glb = CreeFonctionGlb(CodeFonctionGlb::Moyenne, ElementJ, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(DependDeJ(glb));
    Pelement seul = CreeGrandeur(x);
    // Both calls must be false for the whole expression to be false.
    EXPECT_FALSE(DependDeJ(seul) || ContientJ(nullptr));
    LibereArbre(seul);

    const CodeGrandeur z = NouvelleGrandeur("z");
    const CodeGrandeur w = NouvelleGrandeur("w");
    // Dependencies are collected from an indexed quantity with no index tree, a conditional's test
    // and branches, and a global function operand. That gives x, y, z and w and nothing else. The
    // tree takes over dansSi.
    Pelement arbre = Op('+', CreeGrandeurIndicee(y, nullptr, 3),
                        CreeIfThenElse(Op('>', CreeGrandeur(grandeurs[z]), ElementZero), dansSi,
                                       CreeFonctionGlb(CodeFonctionGlb::Moyenne, CreeGrandeur(grandeurs[w]),
                                                       nullptr, nullptr, nullptr, nullptr)));
    TsetGrandeur s;
    CollecteDependances(arbre, s);
    EXPECT_TRUE(s.test(0) && s.test(1) && s.test(z) && s.test(w));
    EXPECT_EQ(s.count(), 4u);
    LibereArbre(arbre);
    LibereArbre(direct);
    LibereArbre(glb);
}

TEST_F(Arbres, LatexPlottingExpressions)
{
    // The writer targets pgfplots, which computes trigonometry in degrees. In radians, sin(x) is
    // therefore written with deg().
    AngleEnDegre = false;
    struct Cas {
        Pelement arbre;
        const char *attendu;
    };
    // A parameter is written as its current value, so a*x becomes 2.5*x.
    Parametres[1]->init("a", QString(), QString(), ParamNormal);
    Parametres[1]->valCourante = 2.5;
    // Numbers are written to 7 significant digits, and negatives are put in parentheses. Powers of
    // ten are written as *10^(n). Any node the writer cannot express, such as a global function, a
    // quantity other than the abscissa, a comparison or gamma, makes the whole result empty.
    const Cas cas[] = {
        {Op('^', CreeGrandeur(x), CreeNombre(3)), "x^(3)"},
        {CreeFonction(Carre, CreeGrandeur(x)), "(x)^2"},
        {CreeFonction(sinus, CreeGrandeur(x)), "sin(deg(x))"},
        {CreeFonction(oppose, CreeGrandeur(x)), "-(x)"},
        {CreeFonction(inverse, CreeGrandeur(x)), "1/(x)"},
        {CreeFonction(logdec, CreeGrandeur(x)), "log10(x)"},
        {Op('*', ElementPi, CreeGrandeur(x)), "pi*x"},
        {Op('*', Op('+', CreeGrandeur(x), ElementUn), CreeGrandeur(x)), "(x+1)*x"},
        {Op('+', CreeGrandeur(x), CreeNombre(-3)), "x+(-3)"},
        {Op('*', CreeGrandeur(Parametres[1]), CreeGrandeur(x)), "2.5*x"},
        // the values as fitted, to the 7 digits pgfplots computes with, whatever is shown
        {Op('^', CreeGrandeur(x), CreeNombre(1.49637281)), "x^(1.496373)"},
        {Op('*', CreeNombre(-2.5e-9), CreeGrandeur(x)), "(-2.5*10^(-9))*x"},
        {Op('/', CreeGrandeur(x), CreeNombre(3.0125e7)), "x/(3.0125*10^(7))"},
        // parentheses the written form needs to keep its meaning
        {Op('-', CreeGrandeur(x), Op('-', ElementDeux, CreeGrandeur(x))), "x-(2-x)"},
        {Op('/', CreeGrandeur(x), Op('*', ElementDeux, CreeGrandeur(x))), "x/(2*x)"},
        {Op('/', Op('+', CreeGrandeur(x), ElementUn), ElementDeux), "(x+1)/2"},
        {Op('^', CreeFonction(oppose, CreeGrandeur(x)), ElementDeux), "(-(x))^(2)"},
        // what cannot be written
        {Op('+', CreeFonctionGlb(CodeFonctionGlb::Moyenne, CreeGrandeur(x), nullptr, nullptr, nullptr,
                                 nullptr), ElementUn), ""},
        {Op('+', CreeGrandeur(y), ElementUn), ""},
        {Op('<', CreeGrandeur(x), ElementUn), ""},
        {CreeFonction(CodeGamma, CreeGrandeur(x)), ""},
    };
    for (const Cas &c : cas) {
        EXPECT_EQ(ElementLatex(c.arbre, Modeles[1]->indexX, QString()), QString::fromUtf8(c.attendu));
        LibereArbre(c.arbre);
    }
    Pelement carre = Op('*', CreeGrandeur(x), CreeGrandeur(x));
    // The last argument is appended after each occurrence of the abscissa, so x becomes x^2.
    EXPECT_EQ(ElementLatex(carre, Modeles[1]->indexX, QStringLiteral("^2")), QStringLiteral("x^2*x^2"));
    LibereArbre(carre);

    // fitted through its inverse: the tree holds 1/a, x*(1/a) is written x/a with the
    // value of a shown
    ParamInverse[1] = true;
    Pelement inv = Op('*', CreeGrandeur(x), CreeGrandeur(Parametres[1]));
    EXPECT_EQ(ElementLatex(inv, Modeles[1]->indexX, QString()), QStringLiteral("x/0.4"));
    Parametres[1]->valCourante = 1 / 1234567.8;
    Parametres[1]->IncertCourante = 1e-9; // shown as 1.23·10⁶: drawn as fitted
    EXPECT_EQ(ElementLatex(inv, Modeles[1]->indexX, QString()), QStringLiteral("x/1234568"));
    LibereArbre(inv);
    ParamInverse[1] = false;

    // inverse trigonometric functions give degrees in pgfplots
    for (CodeFonction code : {ArcTangente, ArcSinus, arcCosinus}) {
        Pelement arc = CreeFonction(code, CreeGrandeur(x));
        const QString nom = code == ArcTangente ? "atan" : code == ArcSinus ? "asin" : "acos";
        AngleEnDegre = false;
        EXPECT_EQ(ElementLatex(arc, Modeles[1]->indexX, QString()), "rad(" + nom + "(x))");
        AngleEnDegre = true;
        EXPECT_EQ(ElementLatex(arc, Modeles[1]->indexX, QString()), nom + "(x)");
        LibereArbre(arc);
    }

    AngleEnDegre = true;
    Pelement cosinusDegres = CreeFonction(cosinus, CreeGrandeur(x));
    EXPECT_EQ(ElementLatex(cosinusDegres, Modeles[1]->indexX, QString()), QStringLiteral("cos(x)"));
    LibereArbre(cosinusDegres);
}

TEST_F(Arbres, StartUpCreatesTheSpecialQuantities)
{
    // Calling InitElements again must leave the special quantities as the first call made them.
    // These include the frequency column, the index and the provisional quantity.
    InitElements(); // a second call changes nothing
    EXPECT_EQ(grandeurs[cFrequence]->nom, QStringLiteral("f"));
    EXPECT_EQ(grandeurs[cFrequence]->fonct.expression, QStringLiteral("Fréquence"));
    EXPECT_EQ(grandeurs[cFrequence]->valeur->size(), 131072u);
    EXPECT_EQ(grandeurs[cMuette]->genreG, Constante);
    EXPECT_EQ(grandeurs[cIndice]->fonct.expression, QStringLiteral("Indice de ligne"));
    EXPECT_EQ(grandeurs[cProvisoire], grandeurProvisoire);
    EXPECT_EQ(grandeurProvisoire->genreG, ConstanteGlb);
    EXPECT_EQ(grandeurs[cDeltaT]->nom, QStringLiteral("Δt"));
    EXPECT_EQ(grandeurs[cNpoints]->nom, QStringLiteral("Npoints"));
    EXPECT_EQ(ElementJ->TypeElement, RacineMoinsUn);
}

} // namespace
