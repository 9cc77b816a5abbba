// Units of formulas: forward inference from the quantities.
#include "document/formules/compileUnite.h"
#include "document/formules/fonction.h"
#include "formule_outils.h"
#include "unites_fixture.h"
using namespace formule;

namespace {

using enum CodeFonction;
using CodeGlb = CodeFonctionGlb;

// The cases read x as metres, t as seconds, v as m/s, V as a cubic length and U as volts. "erreur"
// marks a unit conflict and an empty string a plain number. For example, V^(1/3) folds its
// exponent to 0.333..., and three cubed metres times 0.333... gives m. x^1.5 has no whole power of
// m, so it fails.
TEST_F(Unites, OfOperatorsAndFunctions)
{
    struct Cas {
        Pelement arbre;
        const char *attendu;
    };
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
    // On failure, the formula text names which case broke.
    for (const Cas &c : cas) {
        const QString formule = TexteArbre(c.arbre);
        EXPECT_EQ(Texte(c.arbre), QString(c.attendu)) << formule.toStdString();
    }
}

TEST_F(Unites, AnglesFollowTheDocumentsUnit)
{
    // The arc tangent of a plain number is a plain number marked as radians.
    TuniteCalc u = Unite(Fn(ArcTangente, G("n")));
    EXPECT_EQ(u.nomUnite(), "rad");
    EXPECT_EQ(u.sansDim, tuRadian);
    // With the document in degrees, the arc functions and the '&' operator give degrees. '&'
    // expects both operands in one unit.
    AngleEnDegre = true;
    EXPECT_EQ(Unite(Fn(ArcSinus, G("n"))).nomUnite(), "°");
    EXPECT_EQ(Unite(Op('&', G("x"), G("x"))).nomUnite(), "°");
    EXPECT_FALSE(Unite(Op('&', G("x"), G("t"))).Correct);
}

TEST_F(Unites, OfColumnWideFunctions)
{
    // These quantities are passed as the column arguments of the global functions, not as trees.
    Tgrandeur *t = grandeurs[IndexNom("t")];
    Tgrandeur *x = grandeurs[IndexNom("x")];
    Tgrandeur *v = grandeurs[IndexNom("v")];
    Tgrandeur *U = grandeurs[IndexNom("U")];
    struct Cas {
        Pelement arbre;
        const char *attendu;
    };
    // Slopes and integrals combine the units of their two columns. Pente of x over t gives m/s.
    // Integrale of v in t gives m/s·s = m. Aire of v over x gives m·m/s = m².s⁻¹. Frequence gives
    // Hz whatever the column's unit.
    const Cas cas[] = {
        {CreeFonctionGlb(CodeGlb::Moyenne, G("x"), nullptr, nullptr, nullptr, nullptr), "m"},
        {CreeFonctionGlb(CodeGlb::Frequence, nullptr, nullptr, nullptr, U, nullptr), "Hz"},
        {CreeFonctionGlb(CodeGlb::Integrale, G("v"), nullptr, nullptr, t, nullptr), "m"},
        {CreeFonctionGlb(CodeGlb::Origine, nullptr, nullptr, nullptr, t, U), "V"},
        {CreeFonctionGlb(CodeGlb::Pente, nullptr, nullptr, nullptr, t, x), "m/s"},
        {CreeFonctionGlb(CodeGlb::DeriveeSeconde, nullptr, nullptr, nullptr, t, x), "m/s²"},
        {CreeFonctionGlb(CodeGlb::Aire, nullptr, nullptr, nullptr, x, v), "m².s⁻¹"},
        {CreeFonctionGlb(CodeGlb::EquaDiff1, G("v"), nullptr, nullptr, nullptr, nullptr), "m"},
        {CreeFonctionGlb(CodeGlb::Gauss, G("x"), G("x"), nullptr, x, nullptr), ""},
        {CreeFonctionGlb(CodeGlb::Correlation, nullptr, nullptr, nullptr, x, t), ""},
        {CreeFonctionGlb(CodeGlb::Lisse, nullptr, nullptr, nullptr, U, nullptr), "V"},
    };
    for (const Cas &c : cas) {
        // The function code identifies the failing case.
        const int code = static_cast<int>(c.arbre->CodeFglb);
        EXPECT_EQ(Texte(c.arbre), QString(c.attendu)) << code;
    }
    // Bruit of a plain number gives a unit flagged as adaptable rather than a fixed one.
    TuniteCalc bruit = Unite(CreeFonctionGlb(CodeGlb::Bruit, CreeNombre(0.1), nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(bruit.Adaptable);
    AngleEnDegre = true;
    EXPECT_EQ(Unite(CreeFonctionGlb(CodeGlb::Phase, nullptr, nullptr, nullptr, x, U)).nomUnite(), "°");
}

TEST_F(Unites, ConflictsNeverRaise)
{
    // A null tree leaves the unit correct. A conflict such as sqrt(m) times (m + s) only clears
    // Correct and never throws.
    TuniteCalc u;
    EXPECT_NO_THROW(u.CalcUnite(nullptr));
    EXPECT_TRUE(u.Correct);
    Pelement t = Op('*', Fn(racine, G("x")), Op('+', G("x"), G("t")));
    EXPECT_NO_THROW(u.CalcUnite(t));
    EXPECT_FALSE(u.Correct);
    LibereArbre(t);
    Tunite unite;
    // UniteArbre returns false on a null tree. On success it fills the dimension: m/s puts 1 in
    // the first entry and -1 in the third.
    EXPECT_FALSE(UniteArbre(nullptr, unite));
    t = Op('/', G("x"), G("t"));
    EXPECT_TRUE(UniteArbre(t, unite));
    EXPECT_EQ(unite.Dimension, (TdimensionBase{1, 0, -1, 0, 0, 0, 0}));
    LibereArbre(t);
}

} // namespace
