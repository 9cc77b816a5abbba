// Tree evaluator: operators and comparisons, functions and missing values, IF and
// PIECEWISE, indexed values by genre, the row loading, the complex evaluator, and formulas
// as the user types them, compiled and evaluated row by row.
#include "document/formules/evalue.h"
#include "document_fixture.h"
#include "formule_outils.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <numbers>

using namespace formule;

namespace {

using enum CodeFonction;

// Fixture with a test page holding the quantities x and y and the constant C. Column 0 is filled
// with the x values and column 1 with the y values, then loaded, so evaluating against a row reads
// them.
class Evaluation : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        p = &NouvellePageTest();
        x = grandeurs[NouvelleGrandeur("x")];
        y = grandeurs[NouvelleGrandeur("y")];
        C = grandeurs[NouvelleGrandeur("C", Constante)];
        Remplit(*p, 0, {1, 2, 3, 2});
        Remplit(*p, 1, {5, 2, 1, 4});
        // Values reach the quantities only through this load. Tests that change page values
        // afterwards call Charge again, as IndexedValuesByGenre does after setting ValeurConst.
        Charge(*p);
    }
    static void Charge(Tpage &page)
    {
        page.affecteVariableP(false);
        page.affecteConstParam();
    }
    // Each call creates a new leaf, so every tree built from X() or Y() owns its own nodes.
    Pelement X() const { return CreeGrandeur(x); }
    Pelement Y() const { return CreeGrandeur(y); }
    // The tree's value on every row of the page.
    std::vector<double> Lignes(Pelement t) const
    {
        std::vector<double> v;
        // Runs the rows in order, setting the current row before each Evalue. Trees that read the
        // row index, such as x[i-1], see it change from one row to the next.
        for (int i = 0; i < NmesCourant; ++i) {
            affecteLigne(i);
            v.push_back(Evalue(t));
        }
        return v;
    }
    Tpage *p = nullptr;
    Tgrandeur *x = nullptr, *y = nullptr, *C = nullptr;
};

TEST_F(Evaluation, ComparisonsAreOneOrZeroAndCombineWithAndOrNot)
{
    using V = std::vector<double>;
    // x = 1 2 3 2, y = 5 2 1 4
    Arbre egal(CreeIfThenElse(Op('=', X(), Nb(2)), Nb(1), Nb(0)));
    // x equals 2 on rows 1 and 3, which gives 0 1 0 1.
    EXPECT_EQ(Lignes(egal.t), (V{0, 1, 0, 1}));
    Arbre et(CreeIfThenElse(Op('A', Op('=', X(), Nb(2)), Op('<', Y(), Nb(3))), Nb(1), Nb(0)));
    // Row 1 has x=2 and y=2<3, so it is true. Row 3 has x=2 but y=4, so it is false.
    EXPECT_EQ(Lignes(et.t), (V{0, 1, 0, 0}));
    // Row 1 passes on y=2 ≤ 2. Row 2 passes on x=3 ≥ 3.
    Arbre ou(CreeIfThenElse(Op('O', Op(u'\u2265', X(), Nb(3)), Op(u'\u2264', Y(), Nb(2))), Nb(1), Nb(0)));
    EXPECT_EQ(Lignes(ou.t), (V{0, 1, 1, 0}));
    Arbre non(Fn(NotFunction, Op('=', X(), Nb(2))));
    EXPECT_EQ(Lignes(non.t), (V{1, 0, 1, 0}));
    Arbre sup(Op('>', X(), Y()));
    EXPECT_EQ(Lignes(sup.t), (V{0, 0, 1, 0}));

    // Values beyond any integer compare as doubles.
    C->valCourante = 1e24;
    // 1e24 lies beyond the 64-bit integer range, yet it still compares above 1e23. Once C becomes
    // -INFINITY, the test fails and the IF takes its else branch.
    Arbre grand(CreeIfThenElse(Op('>', CreeGrandeur(C), Nb(1e23)), Nb(1), Nb(0)));
    EXPECT_EQ(Evalue(grand.t), 1);
    C->valCourante = -INFINITY;
    EXPECT_EQ(Evalue(grand.t), 0);
}

TEST_F(Evaluation, MissingOperandOfAComparisonRaisesButEqualityIsFalse)
{
    // With x missing, an ordering comparison raises erOperationInvalide. Equality gives 0 instead,
    // even when x is compared with itself.
    x->valCourante = NaN;
    Arbre inf(Op('<', X(), Nb(3)));
    EXPECT_EQ(MessageErreur(inf.t), constmes::erOperationInvalide);
    Arbre egal(Op('=', X(), X()));
    EXPECT_EQ(Evalue(egal.t), 0);
    // An IF whose test is NaN takes the else branch.
    Arbre si(CreeIfThenElse(X(), Nb(1), Nb(2)));
    EXPECT_EQ(Evalue(si.t), 2);
}

TEST_F(Evaluation, BitwiseOperatorsRoundTo32BitIntegers)
{
    struct Cas
    {
        char16_t op;
        double a, b, attendu;
    };
    // Worked cases: 5 AND 3 = 1, and 5 XOR 3 = 6. 5.6 rounds to 6 before OR. 6.5 gives 6, then 6
    // AND 7 = 6. -1 OR 0 stays -1 as a signed value.
    const Cas cas[] = {{'A', 5, 3, 1}, {'O', 5.6, 0, 6}, {'X', 5, 3, 6}, {'A', 6.5, 7, 6}, {'O', -1, 0, -1}};
    for (const Cas &c : cas) {
        Arbre t(Op(c.op, Nb(c.a), Nb(c.b)));
        EXPECT_EQ(Evalue(t.t), c.attendu) << char(c.op) << ' ' << c.a << ' ' << c.b;
    }
    // Operands that have no 32-bit integer form raise an error: NaN, 3e9 (above 2147483647) and
    // infinity.
    for (double hors : {NaN, 3e9, double(INFINITY)}) {
        Arbre t(Op('A', Nb(hors), Nb(1)));
        EXPECT_EQ(MessageErreur(t.t), constmes::erOperationInvalide) << hors;
    }
}

TEST_F(Evaluation, ArithmeticFollowsIeeeAndMissingValuesSkipTheRoutine)
{
    // Division by zero and the square root of a negative follow IEEE and raise nothing. The
    // results are infinity or NaN.
    EXPECT_EQ(Evalue(Arbre(Op('/', Nb(1), Nb(0))).t), INFINITY);
    EXPECT_TRUE(std::isnan(Evalue(Arbre(Op('/', Nb(0), Nb(0))).t)));
    EXPECT_TRUE(std::isnan(Evalue(Arbre(Fn(racine, Nb(-1))).t)));
    EXPECT_EQ(Evalue(Arbre(Op('^', Nb(2), Nb(10))).t), 1024);
    EXPECT_EQ(Evalue(Arbre(Op('-', Nb(2), Nb(10))).t), -8);

    // The counter is static because the lambda assigned to AdresseF captures nothing.
    static int appels = 0;
    Arbre ln(Fn(lognep, X()));
    ln.t->AdresseF = [](double a) {
        ++appels;
        return std::log(a);
    };
    // A NaN argument returns NaN without calling the routine, so the count stays 0. A valid
    // argument calls it once.
    x->valCourante = NaN;
    EXPECT_TRUE(std::isnan(Evalue(ln.t)));
    EXPECT_EQ(appels, 0);
    x->valCourante = std::numbers::e;
    EXPECT_DOUBLE_EQ(Evalue(ln.t), 1);
    EXPECT_EQ(appels, 1);
}

TEST_F(Evaluation, NilTreeAndTextNodes)
{
    // A nil tree and a nil operand inside a tree both raise erFonctionNonInitialisee.
    EXPECT_EQ(MessageErreur(nullptr), constmes::erFonctionNonInitialisee);
    Arbre somme(Op('+', Nb(1), nullptr));
    EXPECT_EQ(MessageErreur(somme.t), constmes::erFonctionNonInitialisee);
    Telement texte;
    // A text node has no numeric value and evaluates to NaN.
    texte.TypeElement = Texte;
    EXPECT_TRUE(std::isnan(Evalue(&texte)));
    EXPECT_EQ(Evalue(ElementJ), 0); // j alone is 0 in a real tree
    EXPECT_EQ(Evalue(ElementPi), std::numbers::pi);
}

TEST_F(Evaluation, PieceWiseTakesTheFirstTrueTest)
{
    // PIECEWISE(x<2, 10, x<3, 20, 30)
    Arbre t(CreePieceWise(Op('<', X(), Nb(2)), Nb(10),
                          CreePieceWise(Op('<', X(), Nb(3)), Nb(20), CreePieceWise(nullptr, nullptr, Nb(30)))));
    // The last piece has no test and acts as the default. x = 1 gives 10, x = 2 gives 20, and x =
    // 3 falls through to 30.
    EXPECT_EQ(Lignes(t.t), (std::vector<double>{10, 20, 30, 20}));
}

TEST_F(Evaluation, AngleOperatorsReduceToOneTurn)
{
    AngleEnDegre = true;
    // 20 is 10 − 350 = −340 brought back into one turn. 10 is 270 + 100 = 370 less 360. 135 is the
    // direction of the point x = −1, y = 1.
    EXPECT_DOUBLE_EQ(Evalue(Arbre(Op('#', Nb(10), Nb(350))).t), 20);
    EXPECT_DOUBLE_EQ(Evalue(Arbre(Op('@', Nb(270), Nb(100))).t), 10);
    EXPECT_DOUBLE_EQ(Evalue(Arbre(Op('&', Nb(1), Nb(-1))).t), 135); // point (x = -1, y = 1)
    EXPECT_EQ(ModuloTour(180), 180);  // ties to even: 180/360 = 0.5 rounds to 0
    EXPECT_EQ(ModuloTour(540), -180); // 1.5 rounds to 2: 540 - 720
    AngleEnDegre = false;
    // In radians, 7 falls nearer to one turn, so the result is 7 − 2π ≈ 0.717.
    EXPECT_NEAR(ModuloTour(7), 7 - 2 * std::numbers::pi, 1e-15);
}

TEST_F(Evaluation, UncertaintiesAndTheRowIndex)
{
    (*p->IncertVar[0])[2] = 0.25;
    // The uncertainty of x is set on row 2 only. After affecteLigne(2), x holds its row value 3,
    // and the row index quantity reads 2 with no uncertainty.
    Arbre u(CreeIncert(x));
    Arbre i(CreeGrandeur(grandeurs[cIndice]));
    affecteLigne(2);
    EXPECT_EQ(Evalue(u.t), 0.25);
    EXPECT_EQ(Evalue(i.t), 2);
    EXPECT_EQ(x->valCourante, 3);
    EXPECT_EQ(grandeurs[cIndice]->IncertCourante, 0);
}

TEST_F(Evaluation, IndexedValuesByGenre)
{
    // x has 4 rows on page 1; C has a value on pages 1 and 2.
    Tpage &p2 = NouvellePageTest();
    p->ValeurConst[2] = 7;
    p->IncertConst[2] = 0.5;
    p2.ValeurConst[2] = 8;
    Charge(*p);
    struct Cas
    {
        Tgrandeur *g;
        double numero;
        double attendu;
    };
    // Rows count from 0, so x[2] is 3, x[4] lies past the four rows, and x[2.5] reads row 2. Pages
    // count from 1, so C[1] is 7, and C[0] and C[3] are missing.
    const Cas cas[] = {{x, 2, 3},  {x, 3, 2},   {x, 4, NaN}, {x, -1, NaN}, {x, 2.5, 3},
                       {C, 2, 8},  {C, 1, 7},   {C, 0, NaN}, {C, 3, NaN},  {x, NaN, NaN}};
    for (const Cas &c : cas) {
        Arbre t(CreeGrandeurIndicee(c.g, nullptr, c.numero));
        const double v = Evalue(t.t);
        EXPECT_TRUE(v == c.attendu || (std::isnan(v) && std::isnan(c.attendu))) << c.numero;
    }
    // The uncertainty of C on page 1 is the IncertConst set above.
    Arbre incert(CreeIncertIndicee(Arbre(CreeGrandeurIndicee(C, nullptr, 1)).t));
    EXPECT_EQ(Evalue(incert.t), 0.5);

    // The index expression is evaluated and kept in the node: x[i-1].
    Arbre precedent(CreeGrandeurIndicee(x, Op('-', CreeGrandeur(grandeurs[cIndice]), Nb(1)), 0));
    EXPECT_EQ(Lignes(precedent.t)[2], 2);
    EXPECT_EQ(precedent.t->Numero, 2);
    EXPECT_TRUE(std::isnan(Lignes(precedent.t)[0]));

    // Parameters by page, nothing for a ConstanteGlb.
    NbreParam = 1;
    Parametres[1]->init("a", "", "", ParamNormal);
    p2.ValeurParam[1] = 4.5;
    Arbre param(CreeGrandeurIndicee(Parametres[1], nullptr, 2));
    EXPECT_EQ(Evalue(param.t), 4.5);
    Tgrandeur *glb = grandeurs[NouvelleGrandeur("G", ConstanteGlb, g_fonction)];
    glb->valCourante = 3;
    EXPECT_TRUE(std::isnan(Evalue(Arbre(CreeGrandeurIndicee(glb, nullptr, 1)).t)));
}

// A subtree that several trees hold (a formula and its uncertainty) is computed once per
// evaluation: RAND held twice gives one draw in an evaluation, another in the next one, and
// an evaluation nested in another (a column-wide function) leaves the outer one's values.
TEST_F(Evaluation, SharedSubtreeComputedOncePerEvaluation)
{
    // A single draw is held by several trees through PartageElement. Within one evaluation both
    // operands see the same value, so the difference is 0 and the ratio is 1.
    Pelement tirage = Fn(aleatoire, Nb(1000));
    Pelement ecart = Op('-', PartageElement(tirage), PartageElement(tirage));
    Pelement rapport = Op('/', PartageElement(tirage), PartageElement(tirage));
    EXPECT_EQ(Evalue(ecart), 0);
    EXPECT_EQ(Evalue(rapport), 1);
    std::vector<double> tirages;
    // Each new evaluation draws again, so consecutive results differ.
    for (int i = 0; i < 3; ++i) {
        Pelement premier = Op('+', PartageElement(tirage), Nb(0.5));
        tirages.push_back(Evalue(premier));
        LibereArbre(premier);
    }
    EXPECT_NE(tirages[0], tirages[1]);
    EXPECT_NE(tirages[1], tirages[2]);
    // t + MOY(x) - t: the mean evaluates x on every row in evaluations of its own
    Pelement moyenne = CreeFonctionGlb(CodeFonctionGlb::Moyenne, X(), nullptr, nullptr, nullptr, nullptr);
    // MOY(x) = (1+2+3+2)/4 = 2. Its row-by-row evaluations leave the outer draw untouched, so t
    // cancels, up to rounding at t's size, which is below 1000.
    Pelement autour = Op('-', Op('+', PartageElement(tirage), moyenne), PartageElement(tirage));
    EXPECT_NEAR(Evalue(autour), 2, 1e-9); // (t + 2) - t rounds at the scale of t
    for (Pelement t : {ecart, rapport, autour})
        LibereArbre(t);
    LibereArbre(tirage);
}

// Several trees evaluated as one (a model and its derivatives at a row) share the draws of
// their common subtrees; evaluated apart, they draw again.
TEST_F(Evaluation, TreesEvaluatedTogetherShareTheirSubtrees)
{
    Pelement tirage = Fn(aleatoire, Nb(1000));
    const Pelement arbres[] = {Op('+', PartageElement(tirage), Nb(1)), Op('*', PartageElement(tirage), Nb(2))};
    double valeurs[2] = {};
    // Both trees use the same draw t, so valeurs[1] = 2·(valeurs[0] − 1). Evaluating arbres[1]
    // alone afterwards draws a new t.
    EvalueEnsemble(arbres, valeurs);
    EXPECT_EQ(valeurs[1], 2 * (valeurs[0] - 1));
    EXPECT_NE(Evalue(arbres[1]), valeurs[1]);
    for (Pelement t : arbres)
        LibereArbre(t);
    LibereArbre(tirage);
}

TEST_F(Evaluation, SpectrumRowsReadAmplitudesAndFrequency)
{
    // Gives quantity 0 (x) a spectrum. Loading a spectrum row then reads x's amplitude, y's plain
    // row value (2 on row 1), the frequency and the index.
    p->NewFourierP(0);
    Charge(*p);
    (*p->FFTampl[0])[1] = 0.75;
    (*grandeurs[cFrequence]->valeur)[1] = 50;
    affecteLigneFFT(1);
    EXPECT_EQ(x->valCourante, 0.75);
    EXPECT_EQ(y->valCourante, 2); // no spectrum: its row value
    EXPECT_EQ(grandeurs[cFrequence]->valCourante, 50);
    EXPECT_EQ(grandeurs[cIndice]->valCourante, 1);
}

class Complexes : public Evaluation
{
protected:
    // Wraps EvalueComplexe's output parameter so checks can read the result inline.
    Complexe Valeur(Pelement t) const
    {
        Complexe z;
        EvalueComplexe(t, z);
        return z;
    }
};

TEST_F(Complexes, TransferFunctionParts)
{
    // 1/(1+j): 0.5 - 0.5j
    Arbre h(Op('/', Nb(1), Op('+', Nb(1), ElementJ)));
    EXPECT_DOUBLE_EQ(Valeur(Arbre(Fn(imaginaire, Op('/', Nb(1), Op('+', Nb(1), ElementJ)))).t).reel, -0.5);
    const Complexe z = Valeur(h.t);
    EXPECT_DOUBLE_EQ(z.reel, 0.5);
    EXPECT_DOUBLE_EQ(z.imag, -0.5);
    for (bool degre : {false, true}) {
        AngleEnDegre = degre;
        // The argument of j is π/2 with AngleEnDegre false and with it true.
        const Complexe a = Valeur(Arbre(Fn(argument, ElementJ)).t);
        EXPECT_DOUBLE_EQ(a.reel, std::numbers::pi / 2);
        EXPECT_EQ(a.imag, 0);
    }
    // |3+4j| = 5. (1+j)² = 1 + 2j − 1 = 2j. A 0.5 power of j raises EComplexe.
    EXPECT_DOUBLE_EQ(Valeur(Arbre(Fn(absolue, Op('+', Nb(3), Op('*', Nb(4), ElementJ)))).t).reel, 5);
    const Complexe carre = Valeur(Arbre(Op('^', Op('+', Nb(1), ElementJ), Nb(2))).t);
    EXPECT_NEAR(carre.reel, 0, 1e-15);
    EXPECT_DOUBLE_EQ(carre.imag, 2);
    Arbre racine(Op('^', ElementJ, Nb(0.5)));
    EXPECT_THROW(Valeur(racine.t), EComplexe);

    // A quantity brings its imaginary part; other functions act on the real part.
    x->valCourante = 2;
    x->valCouranteIm = 3;
    const Complexe q = Valeur(Arbre(Op('*', X(), ElementJ)).t);
    EXPECT_EQ(q.reel, -3);
    EXPECT_EQ(q.imag, 2);
    const Complexe e = Valeur(Arbre(Fn(exponentielle, Op('*', Nb(std::numbers::pi), ElementJ))).t);
    EXPECT_DOUBLE_EQ(e.reel, -1);
    EXPECT_EQ(Valeur(Arbre(Fn(Carre, X())).t).imag, 12);
    EXPECT_EQ(Valeur(Arbre(Fn(entier, X())).t).imag, 0);
}

TEST_F(Complexes, WaveformsTakeAMissingDutyCycleAsOneHalf)
{
    // CRENEAU(t, f, NaN): half the period high.
    Arbre c(CreeFonctionGlb(CodeFonctionGlb::Creneau, Nb(0.4), Nb(1), Nb(NaN), nullptr, nullptr));
    EXPECT_EQ(Valeur(c.t).reel, 1);
    c.t->OperandGlb->Valeur = 0.6;
    EXPECT_EQ(Valeur(c.t).reel, -1);
    Arbre moy(CreeFonctionGlb(CodeFonctionGlb::Moyenne, X(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(Valeur(moy.t).reel, 1);
}

// Formulas as the user types them, compiled and evaluated row by row: comparisons and
// logic, indexed values, column statistics, frequency, complex parts, integrals, SOLVE.
class Formules : public DocumentTest
{
protected:
    // Creates the variables t, x, y and u, the constant N, and z as the computed quantity that
    // formulas define.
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
        // All columns share the page's row count, so a column of another length resizes the page.
        // The page is then loaded again.
        if (p->nmes() != int(v.size()))
            p->SetNmes(int(v.size()));
        std::copy(v.begin(), v.end(), p->ValeurVar[IndexNomGrandeur(QString::fromLatin1(nom))]->begin());
        p->affecteVariableP(false);
        p->affecteConstParam();
    }
    // texte compiled as the definition of `defini`; the test fails on a compile error.
    Pelement Compile(const QString &texte, const char *defini = "z")
    {
        // The Tfonction is kept in f, so the returned tree remains reachable after Compile. The
        // next call replaces it.
        f = std::make_unique<Tfonction>();
        f->addrY = G(defini);
        // Every quantity is allowed in the formula.
        f->depend = ToutesGrandeurs();
        const Compilation c = formule::Compile(texte, *f);
        EXPECT_TRUE(c.ok) << texte.toStdString() << ": " << c.message.toStdString();
        return f->calcul;
    }
    std::vector<double> Lignes(const QString &texte)
    {
        Pelement t = Compile(texte);
        std::vector<double> v;
        // A failed compile leaves t nil, and the vector is returned empty.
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
        // Evaluates at row 0 only.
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
    // Row 2 passes on y=1, and rows 1 and 3 pass on x=2.
    EXPECT_EQ(Lignes("IF((x=2) OR (y=1),1,0)"), (V{0, 1, 1, 1}));
    EXPECT_EQ(Lignes("IF(NOT((x=2)),1,0)"), (V{1, 0, 1, 0}));
    // Row 1 has x=2 not below 2 but y=2<3, giving 20. Row 2 has y=1, giving 20. Row 3 has x=2 and
    // y=4, so it falls to 30.
    EXPECT_EQ(Lignes("PIECEWISE(x<2,10,y<3,20,30)"), (V{10, 20, 20, 30}));
    G("N")->valCourante = 1e24;
    EXPECT_EQ(Valeur("IF(N>1e23,1,0)"), 1);
    // Typed AND and OR on numbers act bitwise, as in the tree tests: 5&3 = 1, and 5.6 rounds to 6.
    EXPECT_EQ(Valeur("5 AND 3"), 1);
    EXPECT_EQ(Valeur("5.6 OR 0"), 6);
}

TEST_F(Formules, IndexedRowsOutsideThePageAreMissing)
{
    Remplis("x", {4, 7});
    // With two rows, x[1] is 7 and x[2] is missing. x[i-1] is missing on row 0 and reads 4 on row
    // 1.
    EXPECT_EQ(Valeur("x[1]"), 7);
    EXPECT_TRUE(std::isnan(Valeur("x[2]")));
    const V precedent = Lignes("x[i-1]");
    EXPECT_TRUE(std::isnan(precedent[0]));
    EXPECT_EQ(precedent[1], 4);
}

TEST_F(Formules, ColumnStatisticsAndLeastSquares)
{
    // An offset of 1e9 checks that the mean and deviation stay exact on large values. With
    // deviations −1, 0, 1 and a divisor of n−1 = 2, STDEV is 1.
    for (double d : {0.0, 1e9}) {
        Remplis("x", {d + 1, d + 2, d + 3});
        EXPECT_EQ(Lignes("x-MOY(x)"), (V{-1, 0, 1})) << d;
        EXPECT_EQ(Valeur("STDEV(x)"), 1) << d;
    }
    // y = 3x + 1 exactly, so the slope is 3 and the intercept is 1.
    Remplis("x", {0, 1, 2, 3, 4});
    Remplis("y", {1, 4, 7, 10, 13});
    EXPECT_DOUBLE_EQ(Valeur("PENTE(y,x)"), 3);
    EXPECT_DOUBLE_EQ(Valeur("ORIGINE(y,x)"), 1);
}

TEST_F(Formules, FrequencyOfASine)
{
    // 2000 samples at a 1e-4 step span 0.2 s, which is ten periods of a 50 Hz sine with amplitude
    // 3 and phase 1. The tolerance is 0.1%.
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
    EXPECT_DOUBLE_EQ(Valeur("IM(1/(1+j))"), -0.5);
    EXPECT_DOUBLE_EQ(Valeur("RE(1/(1+j))"), 0.5);
    EXPECT_DOUBLE_EQ(Valeur("ABS(3+4*j)"), 5);
    // The transfer function of a filter keeps j and is evaluated in complex numbers.
    Pelement h = Compile("FILTRE(u,1/(1+j*f/100))");
    ASSERT_NE(h, nullptr);
    Tgrandeur *frequence = grandeurs[cFrequence];
    frequence->valCourante = 100;
    Complexe z;
    EvalueComplexe(h->OperandGlb, z);
    EXPECT_DOUBLE_EQ(z.reel, 0.5);
    EXPECT_DOUBLE_EQ(z.imag, -0.5);
}

TEST_F(Formules, Integrals)
{
    // t runs from 0 to 4 in steps of 0.1 with y = t². From 1 to 2 the exact integral is 7/3. The
    // trapezoid error is about 0.1²/12·2 ≈ 0.0017. Swapped bounds give exactly the negative.
    V t(41), y(41);
    for (int i = 0; i <= 40; ++i) {
        t[i] = 0.1 * i;
        y[i] = t[i] * t[i];
    }
    Remplis("t", t);
    Remplis("y", y);
    const double aller = Valeur("INTG(y,t,1,2)");
    EXPECT_NEAR(aller, 7.0 / 3, 5e-3); // trapezoids on a 0.1 step
    EXPECT_EQ(Valeur("INTG(y,t,2,1)"), -aller);
    // v is a dummy variable: the integral of v² from 0 to 1 is 1/3.
    EXPECT_NEAR(Valeur("INTGD(v,0,1,v*v)"), 1.0 / 3, 1e-3 / 3);
}

TEST_F(Formules, SolveWhateverTheScale)
{
    // x has a single missing row and is the quantity defined by SOLVE. Both the equation form and
    // a version scaled by 1e-6 give √2, and x is left at the root. x²+1 has no real root, so the
    // result is NaN.
    Remplis("x", {NaN});
    EXPECT_NEAR(Valeur("SOLVE(x*x=2,0,10)", "x"), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(Valeur("SOLVE(1e-6*(x*x-2),0,10)", "x"), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(G("x")->valCourante, std::sqrt(2.0), 1e-12);
    InitAleatoire(2024);
    EXPECT_TRUE(std::isnan(Valeur("SOLVE(x*x+1)", "x")));
}

} // namespace
