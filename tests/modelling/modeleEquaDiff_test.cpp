// Differential models in the fit: sensitivities, the fitted or measured origin, and models
// integrated together as one system.
#include "modelisation_fixture.h"
#include "document/modele/uniteParametres.h"
#include "numerics/constmes.h"

#include <functional>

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

// With the χ² and an uncertainty on t, each point weighs 1/(u(y)² + (dy/dt·u(t))²) whatever
// the form the law is written in: dy/dt is the right-hand side on the integrated solution
// for a first-order model, the integrated y' for a second-order one. The differential and
// explicit forms of one law, with the same parameters, give the same fit: values,
// deviations and χ². Decay: one step of 0.2 on τ = 2 keeps the integration within about
// 1e-6; a parabola is integrated exactly.
TEST_F(EquaDiffFit, AnUncertaintyOnTheAbscissaWeighsBothFormsAlike)
{
    struct Cas
    {
        const char *differentielle;
        const char *explicite;
        std::function<double(double)> loi;
        struct Tparametre
        {
            const char *differentielle, *explicite;
            double depart;
        };
        std::vector<Tparametre> parametres;
        double precision;
    };
    const Cas cas[] = {
        {"y'=-y/tau", "y=y0*exp(-t/tau)", [](double x) { return 3 * std::exp(-x / 2); },
         {{"tau", "tau", 1}, {"y0", "y0", 1}}, 1e-5},
        {"y''=g", "y=y0+v0*t+g*t^2/2", [](double x) { return 0.5 + 1.5 * x - 0.3 * x * x; },
         {{"g", "g", -0.5}, {"y0", "y0", 0.4}, {"y'0", "v0", 1}}, 1e-9},
    };
    ReglagesAjustement.TraceEllipse = true;
    ReglagesAjustement.AjusteOrigine = true; // the same parameters in both forms
    Incertitude(t, [](int) { return 0.01; });
    Incertitude(y, [](int) { return 0.02; });
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.differentielle);
        Colonne(y, [&c](int i) { return c.loi(0.2 * i) + 0.02 * std::sin(7.0 * i); });
        struct Tajuste
        {
            std::vector<double> valeurs, ecarts;
            double chi2 = NaN;
        };
        const auto ajuste = [&](const char *ligne, int colonne) {
            Tajuste r;
            EXPECT_TRUE(Prepare({QString::fromUtf8(ligne)}, {}));
            for (const auto &q : c.parametres)
                Param(QString::fromUtf8(colonne == 0 ? q.differentielle : q.explicite)) = q.depart;
            moteur.EffectueModele(true, true);
            EXPECT_TRUE(P().ParamAjustes && P().chi2Actif) << ligne;
            for (const auto &q : c.parametres) {
                const QString nom = QString::fromUtf8(colonne == 0 ? q.differentielle : q.explicite);
                r.valeurs.push_back(Param(nom));
                r.ecarts.push_back(Ecart(nom));
            }
            r.chi2 = Modeles[1]->chi2Relatif;
            moteur.LibereDerivees();
            return r;
        };
        const Tajuste d = ajuste(c.differentielle, 0);
        const Tajuste e = ajuste(c.explicite, 1);
        for (std::size_t j = 0; j < c.parametres.size(); ++j) {
            SCOPED_TRACE(c.parametres[j].differentielle);
            EXPECT_NEAR(d.valeurs[j], e.valeurs[j], c.precision * std::abs(e.valeurs[j]));
            EXPECT_NEAR(d.ecarts[j], e.ecarts[j], c.precision * e.ecarts[j]);
        }
        EXPECT_NEAR(d.chi2, e.chi2, c.precision * e.chi2);
        EXPECT_GT(e.chi2, 0.1); // the points are off the law: the weights tell
        EXPECT_TRUE(dialogues.vus.empty());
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
