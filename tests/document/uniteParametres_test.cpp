// Units of the model parameters, inferred backwards from the units of each model's ordinate
// and abscissa.
#include "document/modele/modeles.h"
#include "document/modele/uniteParametres.h"
#include "formule_outils.h"
#include "unites_fixture.h"

using namespace formule;

namespace {

using enum CodeFonction;

// Backward inference: model lines built by hand on the abscissa t (s) and ordinate U (V).
class UnitesParametres : public Unites
{
protected:
    void SetUp() override
    {
        Unites::SetUp();
        ParamInverse.fill(false);
    }
    void TearDown() override
    {
        for (int m = 1; m <= NbreModele; ++m)
            LibereElement(Modeles[m]->calcul);
        Unites::TearDown();
    }
    Pelement P(const char *nom)
    {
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
        ADD_FAILURE() << "no parameter " << nom;
        return *Parametres[MaxParametres];
    }
    QString unite(const char *nom) { return param(nom).nomUnite(); }
    void Modele(Pelement arbre)
    {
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
    UniteParametres();
    EXPECT_EQ(unite("a"), "V/s");
    EXPECT_EQ(unite("b"), "V");
    EXPECT_FALSE(param("a").Adaptable);
}

TEST_F(UnitesParametres, ArgumentsOfFunctions)
{
    Modele(Op('*', P("a"), Fn(exponentielle, Fn(oppose, Op('/', G("t"), P("tau"))))));
    UniteParametres();
    EXPECT_EQ(unite("a"), "V");
    EXPECT_EQ(unite("tau"), "s");

    LibereElement(Modeles[1]->calcul);
    NbreModele = 0;
    NbreParam = 0;
    Modele(Op('*', P("a"), Fn(lognep, Op('*', P("k"), G("t")))));
    UniteParametres();
    EXPECT_EQ(unite("k"), "Hz");
}

TEST_F(UnitesParametres, AngularFrequency)
{
    for (bool degre : {false, true}) {
        AngleEnDegre = degre;
        for (int m = 1; m <= NbreModele; ++m)
            LibereElement(Modeles[m]->calcul);
        NbreModele = 0;
        NbreParam = 0;
        Modele(Op('*', P("a"), Fn(sinus, Op('*', P("w"), G("t")))));
        UniteParametres();
        EXPECT_TRUE(Vaut(param("w"), degre ? "°/s" : "rad/s"));
        EXPECT_EQ(unite("w"), degre ? "°.s⁻¹" : "rad.s⁻¹");
        EXPECT_EQ(unite("a"), "V");
    }
}

TEST_F(UnitesParametres, TwoAdaptableFactorsStayWithoutUnit)
{
    for (int i = 1; i <= 3; ++i)
        Parametres[i]->setNomUnite("kg"); // left from an earlier fit
    Modele(Op('+', Op('*', P("a"), G("t")), Op('*', P("b"), P("c"))));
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
    ASSERT_EQ(Modeles[1]->calcul->OperD->TypeElement, Fonction); // b^(1/2) is SQRT(b)
    UniteParametres();
    EXPECT_EQ(unite("a"), "V/s²");
    EXPECT_TRUE(Vaut(param("b"), "V²"));

    LibereElement(Modeles[1]->calcul);
    NbreModele = 0;
    NbreParam = 0;
    // U = c^3 + d^(1/3) with the exponents as numbers
    Modele(Op('+', Op('^', P("c"), CreeNombre(3)), Op('^', P("d"), Op('/', CreeNombre(1), CreeNombre(3)))));
    UniteParametres();
    EXPECT_FALSE(param("c").Correct); // V has no cube root
    EXPECT_TRUE(Vaut(param("d"), "V³"));

    LibereElement(Modeles[1]->calcul);
    NbreModele = 0;
    NbreParam = 0;
    // U = t*r with r fitted through its inverse: r is shown as 1/r, in s/V
    Modele(Op('*', G("t"), P("r")));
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
    UniteParametres();
    EXPECT_EQ(unite("b"), "V/s");
    EXPECT_EQ(unite("c"), "s");
}

// A factor before a root whose unit can only be written once the parameter inside has its
// own: the parameter inside still gets it; a root of a known unit that has none (√s) gives
// none to the factor beside it.
TEST_F(UnitesParametres, FactorBeforeTheRootOfAParameter)
{
    // U = 2*sqrt(t/k): k in s/V²
    Modele(Op('*', CreeNombre(2), Fn(racine, Op('/', G("t"), P("k")))));
    UniteParametres();
    EXPECT_TRUE(Vaut(param("k"), "s/V²"));

    LibereElement(Modeles[1]->calcul);
    NbreModele = 0;
    NbreParam = 0;
    // U = a*sqrt(t)
    Modele(Op('*', P("a"), Fn(racine, G("t"))));
    UniteParametres();
    EXPECT_EQ(unite("a"), "");
    EXPECT_TRUE(param("a").Adaptable);
}

TEST_F(UnitesParametres, ModelsOfTheParametersGraph)
{
    ParametresGlb[1]->nom = "p";
    NbreParamGlb = 1;
    Tmodele &m = *ModelesGlb[1];
    NbreModeleGlb = 1;
    m.calcul = Op('*', CreeGrandeur(ParametresGlb[1]), G("t"));
    m.indexX = IndexNom("t");
    m.indexY = IndexNom("x");
    UniteParametresGlb();
    EXPECT_EQ(ParametresGlb[1]->nomUnite(), "m/s");
    LibereElement(m.calcul);
    NbreModeleGlb = 0;
}

} // namespace

namespace {

// Against a time in minutes or hours (read from a file as "min", "h") and a temperature in
// °C, the parameters have the units of the data: min, °C/min, °C/h, never none nor kelvins.
TEST_F(UnitesParametres, MinutesHoursAndCelsius)
{
    grandeurs[IndexNom("U")]->setNomUnite(QStringLiteral("°C"));
    for (const char *temps : {"min", "h"}) {
        SCOPED_TRACE(temps);
        grandeurs[IndexNom("t")]->setNomUnite(QString::fromUtf8(temps));
        Modele(Op('+', Op('*', P("a"), G("t")), P("b")));
        Modele(Op('*', P("c"), Fn(exponentielle, Fn(oppose, Op('/', G("t"), P("tau"))))));
        UniteParametres();
        EXPECT_EQ(unite("a"), QStringLiteral("°C/") + QString::fromUtf8(temps));
        EXPECT_EQ(unite("b"), QStringLiteral("°C"));
        EXPECT_EQ(unite("tau"), QString::fromUtf8(temps));
        EXPECT_EQ(param("tau").NomAff(0), QString::fromUtf8(temps));
        for (int m = 1; m <= NbreModele; ++m)
            LibereElement(Modeles[m]->calcul);
        NbreModele = 0;
    }
}

} // namespace
