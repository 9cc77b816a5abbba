// Units of formulas: forward inference from the quantities, backward inference of the
// units of the model parameters.
#include "formule_outils.h"
#include "document/formules/compileUnite.h"
#include "document/formules/fonction.h"
#include "document_fixture.h"
using namespace formule;

namespace {

using enum CodeFonction;
using Glb = CodeFonctionGlb;


// u is the unit written as texte (same power of ten, exponents and kind).
testing::AssertionResult Vaut(const Tunite &u, const char *texte)
{
    // The written unit is parsed into a Tunite and compared field by field, not as text, so "°/s"
    // matches a unit displayed as "°.s⁻¹"; a unit that is not Correct never matches.
    Tunite attendu;
    attendu.setNomUnite(texte);
    if (u.Correct && u.puissance == attendu.puissance && u.Dimension == attendu.Dimension
        && u.sansDim == attendu.sansDim)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "unit " << u.nomUnite().toStdString() << " is not " << texte;
}

// Fixture giving the document six quantities with units, built anew for each test by SetUp.
class Unites : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // "n" has an empty unit name, so it stands for a quantity without unit in the cases below.
        const std::pair<const char *, const char *> definitions[] = {
            {"t", "s"}, {"x", "m"}, {"v", "m/s"}, {"V", "m³"}, {"U", "V"}, {"n", ""}};
        for (auto [nom, unite] : definitions)
            grandeurs[NouvelleGrandeur(nom)]->setNomUnite(unite);
    }
    // Tests switch AngleEnDegre to degrees; resetting it here keeps later tests in radians.
    void TearDown() override { AngleEnDegre = false; }
    // Builds a new leaf for the named quantity, so each call gives a node the caller must free or
    // hand over to a tree.
    Pelement G(const char *nom) { return CreeGrandeur(grandeurs[IndexNom(nom)]); }
    // The unit of the tree, which is freed.
    TuniteCalc Unite(Pelement arbre)
    {
        // The unit is computed before the tree is freed; the returned TuniteCalc no longer refers
        // to the tree.
        TuniteCalc u;
        u.CalcUnite(arbre);
        LibereArbre(arbre);
        return u;
    }
    QString Texte(Pelement arbre)
    {
        TuniteCalc u = Unite(arbre);
        // A failed inference is turned into the text "erreur", so the tables can expect failures
        // and units in one column.
        return u.Correct ? u.NomAff(0) : QStringLiteral("erreur");
    }
};

TEST_F(Unites, OfOperatorsAndFunctions)
{
    struct Cas {
        Pelement arbre;
        const char *attendu;
    };
    // Each tree built here is freed by Texte inside the loop, so every case is used once.
    const Cas cas[] = {
        {Op('/', G("x"), G("t")), "m/s"},
        {Op('*', G("v"), G("t")), "m"},
        {Op('+', G("x"), G("t")), "erreur"},
        {Op('-', G("x"), Op('*', G("v"), G("t"))), "m"},
        {Fn(racine, Op('*', G("x"), G("x"))), "m"},
        {Fn(racine, G("x")), "erreur"},
        {Fn(Carre, G("t")), "s²"},
        {Fn(inverse, G("t")), "Hz"},
        {Op('^', G("V"), Op('/', CreeNombre(1), CreeNombre(3))), "m"}, // folded to 0.333...
        {Op('^', G("x"), CreeNombre(-2)), "m⁻²"},
        {Op('^', G("x"), G("t")), "erreur"},
        {Op('^', G("x"), CreeNombre(1.5)), "erreur"},
        // a plain number raised to a plain number stays a plain number
        {Op('^', CreeNombre(10), Op('/', G("n"), CreeNombre(10))), ""},
        {Op('+', G("x"), CreeNombre(1)), "erreur"},
        {Op('*', CreeNombre(2), G("x")), "m"},
        {Fn(sinus, G("x")), ""},
        {Fn(exponentielle, Op('+', G("x"), G("t"))), "erreur"},
        {Fn(absolue, Fn(oppose, G("U"))), "V"},
        {Fn(arrondi, G("U")), "V"},
        {Fn(aleatoire, G("t")), "s"},
        {CreeIncert(grandeurs[IndexNom("x")]), "m"},
        {CreeIfThenElse(Op('>', G("x"), ElementZero), G("x"), Fn(oppose, G("x"))), "m"},
        {CreeIfThenElse(Op('>', G("x"), ElementZero), G("x"), G("t")), "erreur"},
        {CreePieceWise(Op('<', G("t"), ElementZero), G("U"), CreePieceWise(nullptr, nullptr, G("U"))), "V"},
        {CreePieceWise(Op('<', G("t"), ElementZero), G("U"), CreePieceWise(nullptr, nullptr, G("t"))), "erreur"},
    };
    for (const Cas &c : cas) {
        // The formula's text is taken first because Texte frees the tree.
        const QString formule = TexteArbre(c.arbre);
        EXPECT_EQ(Texte(c.arbre), QString(c.attendu)) << formule.toStdString();
    }
}

TEST_F(Unites, AnglesFollowTheDocumentsUnit)
{
    TuniteCalc u = Unite(Fn(ArcTangente, G("n")));
    EXPECT_EQ(u.nomUnite(), "rad");
    EXPECT_EQ(u.sansDim, tuRadian);
    // From here angles are in degrees, for both the arc functions and the '&' operator.
    AngleEnDegre = true;
    EXPECT_EQ(Unite(Fn(ArcSinus, G("n"))).nomUnite(), "°");
    // '&' of two lengths gives an angle; with m and s its units disagree and the result is not
    // Correct.
    EXPECT_EQ(Unite(Op('&', G("x"), G("x"))).nomUnite(), "°");
    EXPECT_FALSE(Unite(Op('&', G("x"), G("t"))).Correct);
}

TEST_F(Unites, OfColumnWideFunctions)
{
    // The column arguments of CreeFonctionGlb are quantities, not trees, so they are passed as
    // Tgrandeur pointers.
    Tgrandeur *t = grandeurs[IndexNom("t")];
    Tgrandeur *x = grandeurs[IndexNom("x")];
    Tgrandeur *v = grandeurs[IndexNom("v")];
    Tgrandeur *U = grandeurs[IndexNom("U")];
    struct Cas {
        Pelement arbre;
        const char *attendu;
    };
    const Cas cas[] = {
        {CreeFonctionGlb(Glb::Moyenne, G("x"), nullptr, nullptr, nullptr, nullptr), "m"},
        {CreeFonctionGlb(Glb::Frequence, nullptr, nullptr, nullptr, U, nullptr), "Hz"},
        {CreeFonctionGlb(Glb::Integrale, G("v"), nullptr, nullptr, t, nullptr), "m"},
        {CreeFonctionGlb(Glb::Origine, nullptr, nullptr, nullptr, t, U), "V"},
        {CreeFonctionGlb(Glb::Pente, nullptr, nullptr, nullptr, t, x), "m/s"},
        {CreeFonctionGlb(Glb::DeriveeSeconde, nullptr, nullptr, nullptr, t, x), "m/s²"},
        {CreeFonctionGlb(Glb::Aire, nullptr, nullptr, nullptr, x, v), "m².s⁻¹"},
        {CreeFonctionGlb(Glb::EquaDiff1, G("v"), nullptr, nullptr, nullptr, nullptr), "m"},
        {CreeFonctionGlb(Glb::Gauss, G("x"), G("x"), nullptr, x, nullptr), ""},
        {CreeFonctionGlb(Glb::Correlation, nullptr, nullptr, nullptr, x, t), ""},
        {CreeFonctionGlb(Glb::Lisse, nullptr, nullptr, nullptr, U, nullptr), "V"},
    };
    for (const Cas &c : cas) {
        // The function code is read before Texte frees the tree, to name the failing case.
        const int code = static_cast<int>(c.arbre->CodeFglb);
        EXPECT_EQ(Texte(c.arbre), QString(c.attendu)) << code;
    }
    // Noise of a plain number has no fixed unit: its result is marked Adaptable instead.
    TuniteCalc bruit = Unite(CreeFonctionGlb(Glb::Bruit, CreeNombre(0.1), nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(bruit.Adaptable);
    AngleEnDegre = true;
    EXPECT_EQ(Unite(CreeFonctionGlb(Glb::Phase, nullptr, nullptr, nullptr, x, U)).nomUnite(), "°");
}

TEST_F(Unites, ConflictsNeverRaise)
{
    TuniteCalc u;
    // An empty tree is no error: the unit stays Correct.
    EXPECT_NO_THROW(u.CalcUnite(nullptr));
    EXPECT_TRUE(u.Correct);
    // Both sqrt(m) and m+s are conflicts; CalcUnite reports them through Correct, not by throwing.
    Pelement t = Op('*', Fn(racine, G("x")), Op('+', G("x"), G("t")));
    EXPECT_NO_THROW(u.CalcUnite(t));
    EXPECT_FALSE(u.Correct);
    LibereArbre(t);
    Tunite hook;
    // UniteArbre returns false on a null tree and true when a unit is found, writing it into hook.
    EXPECT_FALSE(UniteArbre(nullptr, hook));
    t = Op('/', G("x"), G("t"));
    EXPECT_TRUE(UniteArbre(t, hook));
    // m/s gives exponent 1 in the first slot and -1 in the third, 0 elsewhere.
    EXPECT_EQ(hook.Dimension, (TdimensionBase{1, 0, -1, 0, 0, 0, 0}));
    LibereArbre(t);
}

// Backward inference: model lines built by hand on the abscissa t (s) and ordinate U (V).
class UnitesParametres : public Unites
{
protected:
    void SetUp() override
    {
        Unites::SetUp();
        // No parameter is fitted through its inverse unless a test sets its slot in ParamInverse.
        ParamInverse.fill(false);
    }
    void TearDown() override
    {
        // Every model tree built with Modele is freed here, before the base fixture resets the
        // angle unit.
        for (int m = 1; m <= NbreModele; ++m)
            LibereElement(Modeles[m]->calcul);
        Unites::TearDown();
    }
    Pelement P(const char *nom)
    {
        // A name already used takes its slot again, so P("b") in two models refers to one
        // parameter; a new name takes the next slot, counting from 1.
        for (int i = 1; i <= NbreParam; ++i)
            if (Parametres[i]->nom == nom)
                return CreeGrandeur(Parametres[i]);
        Parametres[++NbreParam]->nom = nom;
        return CreeGrandeur(Parametres[NbreParam]);
    }
    // Parameter slots follow the order in which P was called, which the evaluation of
    // arguments leaves open: parameters are found by name.
    Tgrandeur &param(const char *nom)
    {
        for (int i = 1; i <= NbreParam; ++i)
            if (Parametres[i]->nom == nom)
                return *Parametres[i];
        // A missing name fails the test, and the last slot is returned so the caller still gets a
        // reference.
        ADD_FAILURE() << "no parameter " << nom;
        return *Parametres[MaxParametres];
    }
    QString unite(const char *nom) { return param(nom).nomUnite(); }
    void Modele(Pelement arbre)
    {
        // Each model is appended with t as abscissa and U as ordinate; its dependency set is
        // cleared and then filled from the tree.
        Tmodele &m = *Modeles[++NbreModele];
        m.calcul = arbre;
        m.indexX = IndexNom("t");
        m.indexY = IndexNom("U");
        m.depend.reset();
        CollecteDependances(arbre, m.depend);
    }
};

TEST_F(UnitesParametres, LineAndExponential)
{
    Modele(Op('+', Op('*', P("a"), G("t")), P("b")));
    // U = a*t + b: a*t must be in V, so a is V/s, and b alone is V.
    UniteParametres();
    EXPECT_EQ(unite("a"), "V/s");
    EXPECT_EQ(unite("b"), "V");
    EXPECT_FALSE(param("a").Adaptable);
}

TEST_F(UnitesParametres, ArgumentsOfFunctions)
{
    // The argument of exp must have no unit, so t/tau gives tau in s, and a takes the ordinate's
    // V.
    Modele(Op('*', P("a"), Fn(exponentielle, Fn(oppose, Op('/', G("t"), P("tau"))))));
    UniteParametres();
    EXPECT_EQ(unite("a"), "V");
    EXPECT_EQ(unite("tau"), "s");

    // The model and parameter counts are reset so the next model starts again at slot 1.
    LibereElement(Modeles[1]->calcul);
    NbreModele = 0;
    NbreParam = 0;
    // k*t inside ln must have no unit, so k is 1/s, displayed as Hz.
    Modele(Op('*', P("a"), Fn(lognep, Op('*', P("k"), G("t")))));
    UniteParametres();
    EXPECT_EQ(unite("k"), "Hz");
}

TEST_F(UnitesParametres, AngularFrequency)
{
    for (bool degre : {false, true}) {
        AngleEnDegre = degre;
        // Frees the model of the previous pass before the counts are cleared.
        for (int m = 1; m <= NbreModele; ++m)
            LibereElement(Modeles[m]->calcul);
        NbreModele = 0;
        NbreParam = 0;
        Modele(Op('*', P("a"), Fn(sinus, Op('*', P("w"), G("t")))));
        UniteParametres();
        // Vaut checks the dimensions while the next line checks the displayed text.
        EXPECT_TRUE(Vaut(param("w"), degre ? "°/s" : "rad/s"));
        EXPECT_EQ(unite("w"), degre ? "°.s⁻¹" : "rad.s⁻¹");
        EXPECT_EQ(unite("a"), "V");
    }
}

TEST_F(UnitesParametres, TwoAdaptableFactorsStayWithoutUnit)
{
    // Slots 1 to 3 start with kg, so the test shows that an undetermined unit is cleared, not
    // kept.
    for (int i = 1; i <= 3; ++i)
        Parametres[i]->setNomUnite("kg"); // left from an earlier fit
    Modele(Op('+', Op('*', P("a"), G("t")), Op('*', P("b"), P("c"))));
    // b*c must be in V, but the split between b and c is open, so both end without unit and
    // Adaptable.
    UniteParametres();
    EXPECT_EQ(unite("a"), "V/s");
    EXPECT_EQ(unite("b"), "");
    EXPECT_EQ(unite("c"), "");
    EXPECT_TRUE(param("b").Adaptable);
}

TEST_F(UnitesParametres, PowersAndInverseParameters)
{
    // U = a*t^2 + b^(1/2): a in V/s², b in V²
    Modele(Op('+', Op('*', P("a"), Fn(Carre, G("t"))), Op('^', P("b"), Op('/', CreeNombre(1), CreeNombre(2)))));
    // Op has already turned b^(1/2) into a function node, the square root.
    ASSERT_EQ(Modeles[1]->calcul->OperD->TypeElement, Fonction); // b^(1/2) is SQRT(b)
    UniteParametres();
    EXPECT_EQ(unite("a"), "V/s²");
    // sqrt(b) is in V, so b is V².
    EXPECT_TRUE(Vaut(param("b"), "V²"));

    LibereElement(Modeles[1]->calcul);
    NbreModele = 0;
    NbreParam = 0;
    // U = c^3 + d^(1/3) with the exponents as numbers
    Modele(Op('+', Op('^', P("c"), CreeNombre(3)), Op('^', P("d"), Op('/', CreeNombre(1), CreeNombre(3)))));
    UniteParametres();
    // c^3 in V would need c in the cube root of V, which no unit has, so c is marked not Correct.
    EXPECT_FALSE(param("c").Correct); // V has no cube root
    EXPECT_TRUE(Vaut(param("d"), "V³"));

    LibereElement(Modeles[1]->calcul);
    NbreModele = 0;
    NbreParam = 0;
    // U = t*r with r fitted through its inverse: r is shown as 1/r, in s/V
    Modele(Op('*', G("t"), P("r")));
    // r is the only parameter, so it is slot 1; t*r in V gives V/s, shown inverted as s/V.
    ParamInverse[1] = true;
    UniteParametres();
    EXPECT_TRUE(Vaut(param("r"), "s/V"));
}

TEST_F(UnitesParametres, SecondPassUsesUnitsFoundInTheFirst)
{
    // U = b*c + a*t and, second model, U = b*t: b gets V/s from the second model, so the
    // first model's c gets s in the second pass.
    Modele(Op('+', Op('*', P("b"), P("c")), Op('*', P("a"), G("t"))));
    Modele(Op('*', P("b"), G("t")));
    // The first pass cannot split b*c; b gets V/s from the second model, and the second pass then
    // gives c V/(V/s) = s.
    UniteParametres();
    EXPECT_EQ(unite("b"), "V/s");
    EXPECT_EQ(unite("c"), "s");
}

TEST_F(UnitesParametres, ModelsOfTheParametersGraph)
{
    // The parameters graph has its own parameter and model arrays, filled here by hand.
    ParametresGlb[1]->nom = "p";
    NbreParamGlb = 1;
    Tmodele &m = *ModelesGlb[1];
    NbreModeleGlb = 1;
    // x = p*t, so p is m/s.
    m.calcul = Op('*', CreeGrandeur(ParametresGlb[1]), G("t"));
    m.indexX = IndexNom("t");
    m.indexY = IndexNom("x");
    UniteParametresGlb();
    EXPECT_EQ(ParametresGlb[1]->nomUnite(), "m/s");
    // This fixture's TearDown frees only Modeles, so this model tree is freed and its count reset
    // here.
    LibereElement(m.calcul);
    NbreModeleGlb = 0;
}

} // namespace
