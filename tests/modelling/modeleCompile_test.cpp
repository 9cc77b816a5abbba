// The model text: line kinds, limits, the model state, dependencies, systems, intervals,
// error positions, and the derivative trees built for the fit.
#include "document/formules/evalue.h"
#include "modelisation_fixture.h"
#include "numerics/constmes.h"

namespace {

class CompileModele : public Modelisation
{
protected:
    void SetUp() override
    {
        Modelisation::SetUp();
        t = Variable("t");
        y = Variable("y");
        z = Variable("z");
        Page(5);
        Colonne(t, [](int i) { return i; });
        Colonne(y, [](int i) { return 2 * i + 1; });
        Colonne(z, [](int i) { return 3 * i; });
    }
    bool Etat(TetatModeleHote e) const { return hote.etat.contient(e); }
    CodeGrandeur t = 0, y = 0, z = 0;
};

TEST_F(CompileModele, FifthModelIsRefused)
{
    EXPECT_FALSE(Compile({"y=a*t", "y=b*t", "y=c*t", "y=d*t", "y=e*t"}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::erMaxModeles);
    EXPECT_FALSE(Etat(TetatModeleHote::ModeleDefini));
    EXPECT_FALSE(Etat(TetatModeleHote::PasDeModele));
}

TEST_F(CompileModele, LineKinds)
{
    // A superposed function only (of an existing constant: it creates no parameter).
    AjouteExperimentale("a", Constante);
    MajIndexGrandeurs();
    EXPECT_TRUE(Compile({"y:=a*t"}));
    EXPECT_TRUE(Etat(TetatModeleHote::SimulationDefinie));
    EXPECT_TRUE(Etat(TetatModeleHote::PasDeModele));
    EXPECT_FALSE(Etat(TetatModeleHote::ModeleDefini));
    EXPECT_EQ(NbreFonctionSuperposee, 1);
    RetireGrandeur(IndexNom("a"));
    // A parameter line after the model that creates the parameter is kept, not compiled.
    EXPECT_TRUE(Compile({"y=a*t+b", "a=2"}));
    EXPECT_EQ(NbreModele, 1);
    EXPECT_EQ(TexteModele, QStringList({"y=a*t+b", "a=2"}));
    // Before it, it is a model line handed to the line compiler (a is no quantity).
    EXPECT_FALSE(Compile({"a=2", "y=a*t+b"}));
    EXPECT_EQ(NbreModele, 1);
    EXPECT_EQ(TexteModele, QStringList({"y=a*t+b", "a=2"})); // the last text compiled
    // Comments only.
    EXPECT_TRUE(Compile({"' a comment", "  ; another", "", "   "}));
    EXPECT_TRUE(Etat(TetatModeleHote::PasDeModele));
    EXPECT_EQ(NbreModele, 0);
}

TEST_F(CompileModele, ModelsSharingAQuantityAreDependent)
{
    EXPECT_TRUE(Compile({"y=a*t+b", "z=c*t"}));
    EXPECT_TRUE(moteur.modeleDependant);
    EXPECT_TRUE(moteur.IsModeleSysteme);
    EXPECT_TRUE(Compile({"y=a*t", "z(y)=b*y"})); // nothing in common
    EXPECT_FALSE(moteur.modeleDependant);
}

TEST_F(CompileModele, ModelsOfDifferentOrdersAreNoSystem)
{
    const CodeGrandeur x = Variable("x");
    const CodeGrandeur v = Variable("v");
    Colonne(x, [](int i) { return std::cos(i); });
    Colonne(v, [](int i) { return std::exp(-i); });
    EXPECT_TRUE(Compile({"x''=-k*x", "v'=-v/tau"}));
    EXPECT_EQ(NbreModele, 2);
    EXPECT_FALSE(moteur.IsModeleSysteme);
    EXPECT_TRUE(Compile({"x'=-k*x", "v'=-v/tau"}));
    EXPECT_TRUE(moteur.IsModeleSysteme);
}

TEST_F(CompileModele, MissingEndValuesLeaveTheInterval)
{
    (*P().ValeurVar[y])[0] = NaN;
    (*P().ValeurVar[y])[4] = NaN;
    EXPECT_TRUE(Compile({"y=a*t+b"}));
    EXPECT_EQ(P().Debut[1], 1);
    EXPECT_EQ(P().Fin[1], 3);
}

// The position maps the blank-free text back onto the memo, blanks and earlier lines
// included, so that the selection covers the faulty characters.
TEST_F(CompileModele, ErrorSelectsTheFaultyText)
{
    const QStringList memo{"' data", "y = a * t + b", "  w = 2*t"};
    EXPECT_FALSE(Compile(memo));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::erVariableNonReconnue.arg(u"w"));
    EXPECT_EQ(memo.join(u'\n').mid(pos - 1, lon), "w");
    EXPECT_FALSE(Compile({"y=a*t", "y a t"}));
    EXPECT_EQ(MessageErreurCompile, constmes::erSyntaxeModele);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(lon, 5);
    EXPECT_FALSE(Compile({"y = a * t + #b"}));
    EXPECT_EQ(MessageErreurCompile, constmes::erCaractereInterdit);
    EXPECT_EQ(pos, 13);
    EXPECT_EQ(lon, 1);
}

TEST_F(CompileModele, PiAsksForRadians)
{
    AngleEnDegre = true;
    EXPECT_TRUE(Compile({"y=a*sin(2*pi*t/T+phi)"}));
    EXPECT_EQ(hote.demandesRadian, 1);
    EXPECT_TRUE(Compile({"y=a*sin(ω*t+phi)", "z=b*t"}));
    EXPECT_EQ(hote.demandesRadian, 2);
    EXPECT_TRUE(Compile({"y=a*t"}));
    EXPECT_EQ(hote.demandesRadian, 2);
}

// Division by a parameter is fitted through its inverse; a later use of it elsewhere undoes
// that and compiles the text again.
TEST_F(CompileModele, InversionUndoneRestartsTheText)
{
    EXPECT_TRUE(Compile({"y=a/tau"}));
    EXPECT_TRUE(ParamInverse[NumeroNom("tau")]);
    EXPECT_TRUE(Compile({"y=a/tau", "z=tau*t"}));
    EXPECT_FALSE(ParamInverse[NumeroNom("tau")]);
    EXPECT_EQ(NbreModele, 2);
    EXPECT_EQ(NbreParam, 2);
}

TEST_F(CompileModele, LinearityAndParameterDerivatives)
{
    ASSERT_TRUE(Prepare({"y=a*t+b"}, {{"a", 2}, {"b", 1}}));
    EXPECT_TRUE(Modeles[1]->Lineaire);
    EXPECT_TRUE(Modeles[1]->LineaireVar);
    EXPECT_TRUE(Etat(TetatModeleHote::ModeleLineaire));
    EXPECT_TRUE(Etat(TetatModeleHote::ModeleConstruit));
    EXPECT_TRUE(Etat(TetatModeleHote::UniteParamDefinie));

    ASSERT_TRUE(Prepare({"y=a*exp(-k*t)"}, {{"a", 3}, {"k", 0.5}}));
    EXPECT_FALSE(Modeles[1]->Lineaire);
    EXPECT_FALSE(Etat(TetatModeleHote::ModeleLineaire));
    P().affecteConstParam();
    grandeurs[t]->valCourante = 1.5;
    // ∂/∂k of a·e^(-k·t) = -a·t·e^(-k·t)
    EXPECT_NEAR(Evalue(moteur.derf[1][NumeroNom("k")]), -3 * 1.5 * std::exp(-0.75), 1e-12);
    EXPECT_NEAR(Evalue(moteur.derf[1][NumeroNom("a")]), std::exp(-0.75), 1e-12);
}

TEST_F(CompileModele, GraphCheckAsksAndSetsTheCoordinates)
{
    hote.coordonnees = {{"t", "z"}};
    dialogues.reponses = {TreponseDialogue::Oui};
    ASSERT_TRUE(Prepare({"y=a*t+b", "z=c*t"}, {}));
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].message, constmes::ModificationGraphe);
    EXPECT_EQ(hote.coordonnees, (std::vector<TcoordonneeModele>{{"t", "y"}, {"t", "z"}}));
    // Once it agrees, or after verifGraphe was cleared, nothing is asked.
    moteur.ConstruitModele();
    hote.coordonnees = {{"t", "z"}};
    moteur.verifGraphe = false;
    moteur.ConstruitModele();
    EXPECT_EQ(dialogues.vus.size(), 1u);
    EXPECT_TRUE(moteur.verifGraphe);
    // A parametric pair agrees.
    hote.coordonnees = {{"y", "z"}};
    moteur.ConstruitModele();
    EXPECT_EQ(dialogues.vus.size(), 1u);
}

TEST_F(CompileModele, AbscissaWorldMarksTheModels)
{
    hote.abscisse = t;
    hote.coordonnees = {{"t", "y"}};
    ASSERT_TRUE(Prepare({"y=a*t+b", "t(z)=c*z"}, {}));
    EXPECT_TRUE(Modeles[1]->VariableEgalAbscisse);
    EXPECT_FALSE(Modeles[2]->VariableEgalAbscisse);
}

} // namespace
