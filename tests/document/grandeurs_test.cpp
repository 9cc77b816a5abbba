// Quantities: lookups, index lists, units, compilation, value texts and remembered quantities.
#include "document/formules/affichage.h"
#include "document/modele/sauvegarde.h"
#include "document_fixture.h"

namespace {

using Grandeurs = DocumentTest;

TEST_F(Grandeurs, NameLookups)
{
    EXPECT_EQ(IndexNomGrandeur("i"), cIndice); // the row index, not the dummy variable
    EXPECT_EQ(IndexNomGrandeur(QStringLiteral("Δt")), cDeltaT);
    EXPECT_EQ(IndexNomGrandeur(""), grandeurInconnue);
    EXPECT_EQ(IndexNomGrandeur("t"), grandeurInconnue);
    const CodeGrandeur t = NouvelleGrandeur("t");
    const CodeGrandeur i = NouvelleGrandeur("i");
    EXPECT_EQ(IndexNomGrandeur("t"), t);
    EXPECT_EQ(IndexNomGrandeur("i"), i);
    EXPECT_EQ(IndexNomGrandeur("T"), grandeurInconnue); // names are compared with case

    Parametres[2]->nom = "tau";
    NbreParam = 2;
    EXPECT_EQ(IndexNomGrandeur("tau"), grandeurInconnue);
    EXPECT_EQ(IndexNom("tau"), 102);
    EXPECT_EQ(grandeurs[102], Parametres[2]);
    EXPECT_EQ(NumeroParam(102), 2);
    EXPECT_EQ(NumeroParam(111), grandeurInconnue);
    EXPECT_EQ(IndexParamGlb(3), 114);
    EXPECT_EQ(grandeurs[114], ParametresGlb[3]);
    EXPECT_EQ(NumeroParamGlb(114), 3);
    EXPECT_EQ(NumeroParamGlb(110), grandeurInconnue);

    const CodeGrandeur t0 = NouvelleGrandeur("t0", Constante);
    EXPECT_EQ(IndexValeurInitiale(*grandeurs[t]), t0);
    const CodeGrandeur tCrochet = NouvelleGrandeur("t[0]", Constante);
    EXPECT_EQ(IndexValeurInitiale(*grandeurs[t]), tCrochet);
    EXPECT_EQ(IndexValeurInitiale(*grandeurs[i]), grandeurInconnue);
}

TEST_F(Grandeurs, InitialValueTakesTheUnitOfItsQuantity)
{
    const CodeGrandeur x = NouvelleGrandeur("x");
    grandeurs[x]->setNomUnite("m");
    const CodeGrandeur x0 = NouvelleGrandeur("x0", Constante);
    grandeurs[x0]->SetUnite();
    EXPECT_EQ(grandeurs[x0]->nomUnite(), QStringLiteral("m"));
    EXPECT_TRUE(grandeurs[x0]->UniteEgale(*grandeurs[x]));

    const CodeGrandeur zero = NouvelleGrandeur("0");
    grandeurs[zero]->SetUnite();
    EXPECT_TRUE(grandeurs[zero]->nomUnite().isEmpty());
}

TEST_F(Grandeurs, ValueTextFollowsItsUncertainty)
{
    Tgrandeur &g = *grandeurs[NouvelleGrandeur("g", Constante)];
    g.valCourante = 1234.5;
    g.IncertCourante = 2;
    EXPECT_EQ(g.ValeurNum(false), QStringLiteral("1,23·10³"));
    EXPECT_EQ(g.ValeurNum(true), QStringLiteral("1.23*10^(3)"));
    g.IncertCourante = NaN;
    EXPECT_EQ(g.ValeurNum(false), QStringLiteral("1,234500·10³"));
    g.valCourante = -123456;
    g.IncertCourante = 0.5;
    EXPECT_EQ(g.ValeurNum(true), QStringLiteral("-123.456*10^(3)")); // decimals from |w|
    g.valCourante = 0; // no logarithm of 0: exponent 0 and 7 digits
    EXPECT_EQ(g.ValeurNum(true), QStringLiteral("0.000000"));
    g.valCourante = NaN;
    EXPECT_NO_THROW(g.ValeurNum(false));
}

// One rule gives the digits of a value known to ±u, with its bounds: u/10 < |v| < u·10⁸,
// else 7 digits; at least 3. A quantity's value and a fitted parameter are written alike.
TEST_F(Grandeurs, TheDigitsOfAValueWithItsUncertainty)
{
    struct Cas {
        double v, u;
        int chiffres, exposant;
        const char16_t *texte;
    };
    const Cas cas[] = {
        {1234.5, 2, 3, 3, u"1,23·10³"},
        {1234.5, NaN, 7, 3, u"1,234500·10³"},
        {1234.5, 0, 7, 3, u"1,234500·10³"},
        {0.11, 1, 3, -3, u"110·10⁻³"},      // above a tenth of u: usable, at least 3 digits
        {0.1, 1, 7, -3, u"100,0000·10⁻³"},  // a tenth of u: not usable
        {4e7, 0.5, 8, 6, u"40,000000·10⁶"}, // below u·10⁸
        {5e7, 0.5, 7, 6, u"50,00000·10⁶"},  // u·10⁸: not usable
        {-0.012345, 0.0002, 3, -3, u"-12,3·10⁻³"},
    };
    NbreParam = 1;
    Parametres[1]->nom = "a";
    Tpage &p = NouvellePageTest();
    p.ParamAjustes = true;
    Tgrandeur &g = *grandeurs[NouvelleGrandeur("g", Constante)];
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.v);
        SCOPED_TRACE(c.u);
        const EcritureSignif e = EcritureIncertaine(c.v, c.u);
        EXPECT_EQ(e.chiffres, c.chiffres);
        EXPECT_EQ(e.exposant, c.exposant);
        g.valCourante = p.ValeurParam[1] = c.v;
        g.IncertCourante = p.incertParam[1] = c.u;
        EXPECT_EQ(g.ValeurNum(false), QString::fromUtf16(c.texte));
        EXPECT_EQ(p.ParamNum(1), QString::fromUtf16(c.texte));
    }
}

TEST_F(Grandeurs, TitlesAndAxes)
{
    Tgrandeur &g = *grandeurs[NouvelleGrandeur("t")];
    g.fonct.expression = "Temps";
    g.setNomUnite("s");
    EXPECT_EQ(g.TitreAff(), QStringLiteral("t"));
    EXPECT_EQ(g.axe(false, false, 1), QStringLiteral("t/s"));
    g.AffSignif = true;
    EXPECT_EQ(g.TitreAff(), QStringLiteral("Temps"));
    EXPECT_EQ(g.axe(true, true, 1), QStringLiteral("ΔTemps/dB"));
    g.fonct.genreC = g_fonction; // a formula's text is no title for the axis
    EXPECT_EQ(g.axe(false, true, 1), QStringLiteral("t/dB"));
}

TEST_F(Grandeurs, CompiledUnitIsWrittenAfterTheFormula)
{
    NouvelleGrandeur("x", ConstanteGlb); // so a formula of x is a global constant
    Tgrandeur &g = *grandeurs[NouvelleGrandeur("v")];
    struct Cas {
        const char *formule;
        const char *unite;
        bool donnee;
    };
    for (const Cas &c : {Cas{"2*x_m/s", "m/s", true}, Cas{"2*x_m'", "m", true},
                         Cas{"2*x_m;s", "m", true}, Cas{"2*x", "m", false}}) {
        g.fonct.expression = c.formule;
        int pos = 0;
        int longueur = 0;
        ASSERT_TRUE(g.CompileG(pos, longueur, 0));
        EXPECT_EQ(g.nomUnite(), QString::fromUtf8(c.unite)) << c.formule;
        EXPECT_EQ(g.UniteDonnee, c.donnee) << c.formule;
        EXPECT_EQ(g.genreG, ConstanteGlb);
    }
    EXPECT_TRUE(g.fonct.depend.test(0));
    EXPECT_FALSE(g.fonct.depend.test(1));
    g.fonct.expression = "2*x_zz"; // an unreadable unit does not undo the formula
    int pos = 0;
    int longueur = 0;
    EXPECT_TRUE(g.CompileG(pos, longueur, 0));
    EXPECT_FALSE(g.Correct);
}

TEST_F(Grandeurs, FailedCompilationKeepsTheQuantity)
{
    Tgrandeur &g = *grandeurs[NouvelleGrandeur("v")];
    g.fonct.expression = "2*x_m";
    int pos = 0;
    int longueur = 0;
    EXPECT_FALSE(g.CompileG(pos, longueur, 0)); // x names nothing
    EXPECT_EQ(g.genreG, Variable);
    EXPECT_TRUE(g.nomUnite().isEmpty());
    EXPECT_FALSE(g.CompileIncertitude()); // empty formula
}

TEST_F(Grandeurs, RememberedQuantityGivesBackItsSettings)
{
    const CodeGrandeur v = NouvelleGrandeur("v", Variable, g_fonction);
    grandeurs[v]->IncertCalc.expression = "0.1*v";
    grandeurs[v]->GenreMecanique = gm_vitesse;
    grandeurs[v]->nomVarPosition = "x";
    grandeurs[v]->setNomUnite("m");
    auto *ancienne = new Tgrandeur; // an older one of the same name is replaced
    ancienne->nom = "v";
    ListeGrandeursSauvees.emplace_back(ancienne);
    RetireGrandeur(v);
    RetireGrandeur(AjouteExperimentale("w", Variable)); // remembered, and out of the table
    ASSERT_EQ(ListeGrandeursSauvees.size(), 2u);

    Tgrandeur &nouvelle = *grandeurs[NouvelleGrandeur("v", Variable, g_fonction)];
    nouvelle.fonct.expression = "2";
    int pos = 0;
    int longueur = 0;
    ASSERT_TRUE(nouvelle.CompileG(pos, longueur, 0));
    EXPECT_EQ(nouvelle.IncertCalc.expression, QStringLiteral("0.1*v"));
    EXPECT_EQ(nouvelle.GenreMecanique, gm_vitesse);
    EXPECT_EQ(nouvelle.nomVarPosition, QStringLiteral("x"));
    EXPECT_EQ(nouvelle.nomUnite(), QStringLiteral("m"));
    EXPECT_EQ(ListeGrandeursSauvees.size(), 1u);
}

// A link gives its quantity while the quantity is in the table. Set aside by a compilation
// (its line removed) or kept for undo, it is no longer given: the link gives the quantity of
// that name in the table, or none, and says that its own was replaced. Reads never rebind it.
TEST_F(Grandeurs, ALinkGivesItsQuantityOnlyWhileInTheTable)
{
    const CodeGrandeur v = NouvelleGrandeur("v", Variable, g_fonction);
    const TlienGrandeur lien(grandeurs[v]);
    ASSERT_EQ(lien.get(), grandeurs[v]);
    EXPECT_FALSE(lien.Remplacee());
    RetireGrandeur(v); // a line that no longer compiles: remembered, out of the table
    ASSERT_EQ(ListeGrandeursSauvees.size(), 1u);
    EXPECT_TRUE(lien.Remplacee());
    EXPECT_EQ(lien.get(), nullptr);
    EXPECT_FALSE(lien);
    const CodeGrandeur v2 = NouvelleGrandeur("v", Variable, g_fonction); // compiled again
    EXPECT_EQ(lien.get(), grandeurs[v2]);
    EXPECT_TRUE(lien.Remplacee());
    RetireGrandeur(v2);
    EXPECT_EQ(lien.get(), nullptr); // not the second one kept: the link was never rebound

    const CodeGrandeur x = NouvelleGrandeur("x"); // experimental: deleted with an undo record
    TlienGrandeur lienX(grandeurs[x]);
    Tgrandeur *gx = grandeurs[x];
    SupprimeGrandeur(x);
    ASSERT_EQ(PileSauvegarde.size(), 1u);
    EXPECT_TRUE(lienX.Remplacee());
    EXPECT_EQ(lienX.get(), nullptr);
    Tundo genre{};
    ASSERT_TRUE(AnnuleSuppression(genre));
    EXPECT_EQ(lienX.get(), gx); // back in the table, found by its name
    lienX = gx;
    EXPECT_FALSE(lienX.Remplacee());
}

} // namespace

namespace {

// What formulas make of a temperature in °C keeps °C (never kelvins), as its derivative and
// the fitted parameters do: products, quotients, inverses, powers, sums.
TEST_F(Grandeurs, WhatIsMadeOfCelsiusKeepsCelsius)
{
    grandeurs[NouvelleGrandeur("T")]->setNomUnite(QStringLiteral("°C"));
    grandeurs[NouvelleGrandeur("t")]->setNomUnite(QStringLiteral("s"));
    grandeurs[NouvelleGrandeur("tm")]->setNomUnite(QStringLiteral("min"));
    const struct
    {
        const char *formule, *unite;
    } cas[] = {
        {"T*t", "s.°C"}, {"T/t", "°C/s"}, {"1/T", "°C⁻¹"}, {"T-T", "°C"},
        {"2*T", "°C"},   {"T^2", "°C²"},  {"T/tm", "°C/min"}, {"t/T", "s.°C⁻¹"},
    };
    for (const auto &c : cas) {
        Tgrandeur &y = *grandeurs[NouvelleGrandeur("y", Variable, g_fonction)];
        y.fonct.expression = QString::fromUtf8(c.formule);
        int pos = 0;
        int longueur = 0;
        ASSERT_TRUE(y.CompileG(pos, longueur, 0)) << c.formule;
        y.SetUnite();
        EXPECT_EQ(y.nomUnite(), QString::fromUtf8(c.unite)) << c.formule;
        EXPECT_EQ(y.NomAff(0), QString::fromUtf8(c.unite)) << c.formule;
        EXPECT_EQ(y.axe(false, false, 1), QStringLiteral("y/") + QString::fromUtf8(c.unite)) << c.formule;
        SupprimeGrandeur(IndexNom("y"), false);
    }
}

} // namespace
