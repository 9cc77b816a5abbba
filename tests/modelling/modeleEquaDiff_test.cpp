// Differential models in the fit: sensitivities, the fitted or measured origin, and models
// integrated together as one system.
#include "modelisation_fixture.h"
#include "document/modele/uniteParametres.h"
#include "numerics/constmes.h"

namespace {

class EquaDiffFit : public Modelisation
{
protected:
    void SetUp() override
    {
        Modelisation::SetUp();
        t = Variable("t");
        y = Variable("y");
        hote.coordonnees = {{"t", "y"}};
        Page(51);
        Colonne(t, [](int i) { return 0.2 * i; });
        Colonne(y, [](int i) { return std::exp(-0.2 * i / 2); });
    }
    CodeGrandeur t = 0, y = 0;
};

TEST_F(EquaDiffFit, FirstOrderGivesTheTimeConstant)
{
    ASSERT_TRUE(Prepare({"y'=-y/tau"}, {{"tau", 1}}));
    EXPECT_EQ(NbreParam, 1); // no fitted origin: the integration starts at the measured y
    moteur.EffectueModele(true, true);
    ASSERT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("tau"), 2, 1e-4);
    EXPECT_EQ((*P().ValeurTheorique[1])[0], 1);
    EXPECT_TRUE(dialogues.vus.empty());
}

TEST_F(EquaDiffFit, ExplicitModelGivesTheSame)
{
    ASSERT_TRUE(Prepare({"y=y0*exp(-t/tau)"}, {{"y0", 0.5}, {"tau", 1}}));
    moteur.EffectueModele(true, true);
    ASSERT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("tau"), 2, 1e-4);
    EXPECT_NEAR(Param("y0"), 1, 1e-4);
}

// With the origin fitted, a parameter y0 is created and fitted; the sensitivities start at
// 1 for it and 0 for τ.
TEST_F(EquaDiffFit, FittedOriginIsAParameter)
{
    ReglagesAjustement.AjusteOrigine = true;
    Colonne(y, [](int i) { return 3 * std::exp(-0.2 * i / 2); });
    ASSERT_TRUE(Prepare({"y'=-y/tau"}, {{"tau", 1}, {"y0", 2}}));
    EXPECT_EQ(NbreParam, 2);
    moteur.EffectueModele(true, true);
    ASSERT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("tau"), 2, 1e-4);
    EXPECT_NEAR(Param("y0"), 3, 1e-4);
    const int debut = P().Debut[1];
    EXPECT_EQ(moteur.derivParam[1][NumeroNom("tau")][debut], 0);
    EXPECT_EQ(moteur.derivParam[1][NumeroNom("y0")][debut], 1);
    // ∂y/∂y0 = e^(-t/τ) further on.
    EXPECT_NEAR(moteur.derivParam[1][NumeroNom("y0")][10], std::exp(-2 / Param("tau")), 1e-6);
}

// Two models on distinct quantities integrated together: model 2 takes model 1's interval.
TEST_F(EquaDiffFit, SystemSharesModelOnesInterval)
{
    const CodeGrandeur u = Variable("u");
    Colonne(u, [](int i) { return 2 * std::exp(-0.2 * i / 4); });
    ASSERT_TRUE(Compile({"y'=-y/tau", "u'=-u/theta"}));
    EXPECT_TRUE(moteur.IsModeleSysteme);
    P().Debut[1] = 5;
    P().Fin[1] = 40;
    P().Debut[2] = 0;
    P().Fin[2] = 50;
    moteur.ConstruitModele();
    Param("tau") = 1.5;
    Param("theta") = 3;
    moteur.EffectueModele(true, true);
    ASSERT_TRUE(P().ParamAjustes);
    EXPECT_EQ(P().Debut[2], 5);
    EXPECT_EQ(P().Fin[2], 40);
    EXPECT_NEAR(Param("tau"), 2, 1e-3); // exact data: stops once within 0.1 %
    EXPECT_NEAR(Param("theta"), 4, 5e-3);
}

TEST_F(EquaDiffFit, OneModelAloneOnItsOwnInterval)
{
    const CodeGrandeur u = Variable("u");
    Colonne(u, [](int i) { return 2 * std::exp(-0.2 * i / 4); });
    ASSERT_TRUE(Compile({"y'=-y/tau", "u'=-u/theta"}));
    P().Debut[2] = 10;
    moteur.ConstruitModele();
    Param("tau") = 1.5;
    Param("theta") = 3;
    moteur.EffectueModeleMono(2);
    ASSERT_TRUE(P().ParamAjustes);
    EXPECT_EQ(P().Debut[2], 10);
    EXPECT_NEAR(Param("theta"), 4, 5e-3); // exact data: stops once within 0.1 %
    EXPECT_EQ(Param("tau"), 1.5);
}

// y'' = -k·y on samples of cos(2t): k = 4; y' starts from its own fitted origin y'0.
TEST_F(EquaDiffFit, SecondOrder)
{
    Colonne(y, [](int i) { return std::cos(2 * 0.2 * i); });
    ASSERT_TRUE(Prepare({"y''=-k*y"}, {{"k", 3}}));
    Param("y'0") = 0.1;
    moteur.EffectueModele(true, true);
    ASSERT_TRUE(P().ParamAjustes);
    EXPECT_NEAR(Param("k"), 4, 1e-3);
    EXPECT_NEAR(Param("y'0"), 0, 1e-3);
}

// The parameters of differential models get their units as those of explicit models do:
// the rate's over the abscissa, the origins the ordinate's (and its slope's).
TEST_F(EquaDiffFit, ParametersHaveTheirUnits)
{
    grandeurs[t]->setNomUnite(QStringLiteral("s"));
    grandeurs[y]->setNomUnite(QStringLiteral("V"));
    ReglagesAjustement.AjusteOrigine = true;
    struct Cas
    {
        const char *ligne;
        std::vector<std::pair<const char *, const char *>> unites;
    };
    const Cas cas[] = {
        {"y'=(E-y)/tau", {{"E", "V"}, {"tau", "s"}, {"y0", "V"}}},
        {"y''=-k*y", {{"k", "1/s²"}, {"y0", "V"}, {"y'0", "V/s"}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.ligne);
        ASSERT_TRUE(Prepare({QString::fromUtf8(c.ligne)}, {}));
        UniteParametres();
        for (const auto &[nom, unite] : c.unites) {
            Tgrandeur &p = *Parametres[NumeroNom(QString::fromUtf8(nom))];
            EXPECT_EQ(p.NomAff(0), QString::fromUtf8(unite)) << nom;
        }
        moteur.LibereDerivees();
    }
}

// A right-hand side outside its domain at a fitted row stops the fit with its message.
TEST_F(EquaDiffFit, DomainErrorWhileIntegrating)
{
    ASSERT_TRUE(Prepare({"y'=-sqrt(y-0.5)/tau"}, {{"tau", 1}}));
    moteur.EffectueModele(true, true);
    EXPECT_TRUE(P().ModeleErrone);
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_TRUE(dialogues.vus[0].message.startsWith(constmes::erDomaineDefinition + " : "));
}

} // namespace
