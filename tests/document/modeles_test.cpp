// Models: compilation of a model line, tabulation of curves (on trees built by hand),
// parametric curves, residuals, start values of the parameters, the uncertainties a chi²
// test needs and the crossing of two curves.
#include "document/formules/evalue.h"
#include "document/modele/modeles.h"
#include "document/modele/sauvegarde.h"
#include "document/reglagesAjustement.h"
#include "document_fixture.h"
#include "formule_outils.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/statcalc.h"

#include <array>
#include <functional>
#include <numbers>
#include <string_view>

using namespace formule;

namespace {

Pelement G(CodeGrandeur c) { return CreeGrandeur(grandeurs[c]); }
Pelement F(CodeFonction f, Pelement a) { return CreeFonction(f, a); }
Pelement N(double x) { return CreeNombre(x); }

class Modele : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        x = NouvelleGrandeur("x");
        y = NouvelleGrandeur("y");
        p = &NouvellePageTest();
        M = Modeles[1];
    }
    // Model 1: y(x) = f.
    void Definit(Pelement f, CodeGrandeur abscisse = 0)
    {
        M->indexX = abscisse;
        M->indexY = y;
        M->addrY = grandeurs[y];
        LibereElement(M->calcul);
        M->calcul = f;
        M->depend.reset();
        CollecteDependances(f, M->depend);
    }
    void Charge()
    {
        p->affecteConstParam();
        p->affecteVariableP(false);
    }
    TVecteur X = TVecteur(1024), Y = TVecteur(1024);
    int fin = 0;
    CodeGrandeur x = grandeurInconnue, y = grandeurInconnue;
    Tpage *p = nullptr;
    Tmodele *M = nullptr;
};

TEST_F(Modele, SmoothCurveHas193PointsInOrder)
{
    Definit(F(CodeFonction::Carre, G(x)));
    M->GenereM(X, Y, 0, 10, false, fin);
    ASSERT_EQ(fin, 192);
    for (int j = 0; j <= 192; ++j) {
        EXPECT_NEAR(X[j], j * 10.0 / 192, 1e-12);
        EXPECT_NEAR(Y[j], X[j] * X[j], 1e-9);
    }
    M->GenereM(X, Y, 1, 1000, true, fin); // geometric steps
    ASSERT_EQ(fin, 192);
    EXPECT_NEAR(X[96], std::sqrt(1000.0), 1e-9);
    EXPECT_NEAR(X[192], 1000, 1e-9);
    M->GenereM(X, Y, 0, 1000, true, fin); // no geometric steps from 0
    EXPECT_EQ(fin, -1);
}

// |x - 5| bends at row 96 only: k = (2·1024 - 386) div 192 = 8 points are added after
// X[95] by fine steps of 10/(96·8 + 192), and the whole is sorted.
TEST_F(Modele, ABendIsRefinedAndSorted)
{
    Definit(F(CodeFonction::absolue, Op(u'-', G(x), N(5))));
    M->GenereM(X, Y, 0, 10, false, fin);
    ASSERT_EQ(fin, 192 + 8);
    for (int j = 1; j <= fin; ++j)
        EXPECT_LE(X[j - 1], X[j]) << j;
    const double fin95 = 95 * 10.0 / 192;
    for (int j = 1; j <= 8; ++j) { // X[95] + j·fine step, placed in order
        const double attendu = fin95 + j * 10.0 / 960;
        const int k = int(std::lower_bound(X.begin(), X.begin() + fin + 1, attendu - 1e-9) - X.begin());
        EXPECT_NEAR(X[k], attendu, 1e-12) << j;
        EXPECT_NEAR(Y[k], std::abs(attendu - 5), 1e-12) << j;
    }
    EXPECT_NEAR(Y[fin], 5, 1e-12);
}

TEST_F(Modele, PointsWithoutValueAreDropped)
{
    Definit(F(CodeFonction::racine, Op(u'-', G(x), N(5)))); // NaN below 5
    M->GenereM(X, Y, 0, 10, false, fin);
    ASSERT_GE(fin, 0);
    EXPECT_NEAR(X[0], 5, 10.0 / 192); // the first step at or past 5 (steps are summed)
    for (int j = 0; j <= fin; ++j)
        EXPECT_FALSE(std::isnan(Y[j]));
    Definit(F(CodeFonction::racine, Op(u'-', N(-1), F(CodeFonction::Carre, G(x)))));
    M->GenereM(X, Y, 0, 10, false, fin);
    EXPECT_EQ(fin, -1); // every value missing
}

// Another Variable read by the model takes the value of the row nearest to each abscissa
// when the abscissa column is monotonic; the row index follows.
TEST_F(Modele, OtherVariablesFollowTheNearestRow)
{
    const CodeGrandeur z = NouvelleGrandeur("z");
    Remplit(*p, x, {0, 1, 2, 3, 4});
    Remplit(*p, z, {0, 10, 20, 30, 40});
    Charge();
    Definit(Op(u'+', G(z), Op(u'*', N(0.001), G(cIndice))));
    M->GenereM(X, Y, 0, 4, false, fin);
    for (int j = 0; j <= fin; ++j) {
        const double r = std::nearbyint(X[j]);
        EXPECT_DOUBLE_EQ(Y[j], 10 * r + 0.001 * r) << X[j];
    }
    const CodeGrandeur w = NouvelleGrandeur("w"); // another abscissa, increasing
    Remplit(*p, w, {0, 1, 2, 3, 4});
    Charge();
    Definit(Op(u'+', G(z), Op(u'*', N(0.001), G(cIndice))), w);
    M->GenereM(X, Y, 0, 4, false, fin);
    EXPECT_DOUBLE_EQ(Y[100], 20.002);
    Remplit(*p, w, {0, 2, 1, 3, 4}); // no longer monotonic: z is not refreshed
    grandeurs[z]->valCourante = 7;
    grandeurs[cIndice]->valCourante = 3;
    M->GenereM(X, Y, 0, 4, false, fin);
    EXPECT_DOUBLE_EQ(Y[100], 7); // and the row index starts at 0
}

TEST_F(Modele, ParametersGraphModelHas257Points)
{
    Definit(Op(u'*', N(2), G(x)));
    TVecteur xs, ys; // grown to fit
    M->GenereMGlb(xs, ys, 1, 3, false, fin);
    EXPECT_EQ(fin, 256);
    ASSERT_GE(xs.size(), 257u);
    EXPECT_NEAR(xs[256], 3, 1e-12);
    EXPECT_NEAR(ys[128], 4, 1e-12);
    M->GenereMGlb(xs, ys, 1, 256, true, fin);
    EXPECT_NEAR(xs[32], 2, 1e-12);
}

// x = cos t, y = sin t over one turn: the curve starts at tmin and ends at tmax, every
// point on the circle, the added points in order of the parameter.
TEST_F(Modele, ParametricCurveRunsFromTminToTmax)
{
    Definit(F(CodeFonction::cosinus, G(x)));
    Modeles[2]->calcul = F(CodeFonction::sinus, G(x));
    TVecteur xs, ys;
    GenereModeleParametrique(xs, ys, fin, 0, 2 * std::numbers::pi);
    ASSERT_GE(fin, 200);
    EXPECT_DOUBLE_EQ(xs[0], 1);
    EXPECT_DOUBLE_EQ(ys[0], 0);
    EXPECT_NEAR(xs[fin], 1, 1e-12);
    EXPECT_NEAR(ys[fin], 0, 1e-12);
    double angle = -1;
    for (int j = 0; j <= fin; ++j) {
        EXPECT_NEAR(xs[j] * xs[j] + ys[j] * ys[j], 1, 1e-12);
        double a = std::atan2(ys[j], xs[j]);
        if (a < 0 || (j == fin && a < 1e-9))
            a += 2 * std::numbers::pi;
        EXPECT_GT(a, angle) << j;
        angle = a;
    }
    LibereElement(Modeles[2]->calcul);
}

// An implicit model drawn for the axes (x, v): 341 points over the range of x on the page,
// v = y + 1 computed from the model's y at each point.
TEST_F(Modele, EquationModelForTheGraphAxes)
{
    const CodeGrandeur v = NouvelleGrandeur("v", Variable, g_fonction);
    grandeurs[v]->fonct.calcul = Op(u'+', G(y), N(1));
    CollecteDependances(grandeurs[v]->fonct.calcul, grandeurs[v]->fonct.depend);
    Remplit(*p, x, {3.41, NaN, 0, 1});
    Charge();
    Definit(Op(u'*', N(2), G(x)));
    TVecteur xs, ys;
    M->GenereEquation(xs, ys, x, v, 1, fin);
    EXPECT_EQ(fin, 340);
    for (int j : {0, 1, 200, 340}) {
        EXPECT_NEAR(xs[j], j * 0.01, 1e-12);
        EXPECT_NEAR(ys[j], 2 * xs[j] + 1, 1e-12);
    }
}

TEST_F(Modele, ResidualsUpTo1024Points)
{
    p->SetNmes(1100);
    for (int i = 0; i < 1100; ++i) {
        (*p->ValeurVar[y])[i] = i;
        p->Theorique(1)[i] = i + (i % 2 == 0 ? 0.5 : -0.5);
    }
    Definit(G(x));
    M->NbreParamModele = 2;
    p->Debut[1] = 10;
    p->Fin[1] = 19;
    M->CalculResidu(1, 0);
    ASSERT_EQ(M->ResiduStat->FNbre, 10);
    EXPECT_EQ(M->ResiduStat->FNbreParam, 2);
    EXPECT_EQ(M->ResiduStat->Residus[0], -0.5);
    EXPECT_EQ(M->ResiduStat->Residus[1], 0.5);
    EXPECT_TRUE(M->ResiduStat->StatOK);
    p->Debut[1] = 0;
    p->Fin[1] = 1024; // 1,025 points
    M->CalculResidu(1, 0);
    EXPECT_EQ(M->ResiduStat->FNbre, 0);
    EXPECT_FALSE(M->ResiduStat->StatOK);
    EXPECT_TRUE(M->ResiduStat->Residus.empty());
}

TEST_F(Modele, StartValuesOfParameters)
{
    NbreParam = 3;
    for (int i = 1; i <= 3; ++i)
        Parametres[i]->init(QString(QChar(char16_t(u'a' + i))), QString(), QString(), ParamNormal);
    Parametres[3]->setNomUnite("m"); // the order of magnitude of x, in metres
    grandeurs[x]->setNomUnite("m");
    Tpage &p2 = NouvellePageTest();
    Tpage &p3 = NouvellePageTest();
    Remplit(p3, x, {-2, 4});
    p->ValeurParam[1] = 1;
    p->ValeurParam[2] = 2;
    p2.ValeurParam[2] = 20;
    p3.ValeurParam[1] = 300;
    InitialiseParametresPage(); // page 3
    EXPECT_EQ(p3.ValeurParam[1], 300);
    EXPECT_EQ(p3.ValeurParam[2], 20); // the previous page
    EXPECT_EQ(p3.ValeurParam[3], 3);  // mean of |x| on the page
    pageCourante = 2;
    InitialiseParametresPage();
    EXPECT_EQ(p2.ValeurParam[1], 1); // page 1 when the previous page has none
}

TEST_F(Modele, AssignCopiesAllButTheFormula)
{
    Definit(G(x));
    M->Implicite = M->Ajuste = M->IsSinusoide = true;
    M->Phase = 2;
    M->enTete = "y(x)";
    M->couleurM = 0xFF00FF00;
    M->LigneMemo = 3;
    Tmodele &copie = *FonctionsSuperposees[1];
    copie.Assign(*M);
    EXPECT_EQ(copie.indexX, x);
    EXPECT_EQ(copie.indexY, y);
    EXPECT_TRUE(copie.Implicite && copie.Ajuste && copie.IsSinusoide);
    EXPECT_EQ(copie.Phase, 2);
    EXPECT_EQ(copie.enTete, "y(x)");
    EXPECT_EQ(copie.couleurM, 0xFF00FF00);
    EXPECT_EQ(copie.LigneMemo, 3);
    EXPECT_EQ(copie.calcul, nullptr);
}

// The let-go at a compile reaches a model that reads a set-aside quantity in any node of its
// tree: a column-wide function's quantities, an uncertainty, a row index, a bound, SOLVE's
// derivative. The let-go as a quantity is freed sees the same nodes.
TEST_F(Modele, AModelLetsGoOfAQuantityReadInAnyNode)
{
    using Glb = CodeFonctionGlb;
    const CodeGrandeur w = NouvelleGrandeur("w");
    Tgrandeur *gw = grandeurs[w];
    Tgrandeur *gx = grandeurs[x];
    const std::pair<const char *, std::function<Pelement()>> cas[] = {
        {"varx", [&] { return CreeFonctionGlb(Glb::Moyenne, nullptr, nullptr, nullptr, gw, nullptr); }},
        {"vary", [&] { return CreeFonctionGlb(Glb::Pente, nullptr, nullptr, nullptr, gx, gw); }},
        {"Pvar of an uncertainty", [&] { return CreeIncert(gw); }},
        {"OperandDer",
         [&] {
             Pelement t = CreeFonctionGlb(Glb::Solve, G(x), nullptr, nullptr, nullptr, gx);
             t->OperandDer = G(w);
             return t;
         }},
        {"OperandDebut", [&] { return CreeFonctionGlb(Glb::Moyenne, G(x), G(w), nullptr, nullptr, nullptr); }},
        {"OperandFin", [&] { return CreeFonctionGlb(Glb::Moyenne, G(x), nullptr, G(w), nullptr, nullptr); }},
        {"IndexLigne", [&] { return CreeGrandeurIndicee(gx, G(w), 0); }},
        {"IndexLigneE",
         [&] {
             Pelement indicee = CreeGrandeurIndicee(gx, G(w), 0);
             Pelement incert = CreeIncertIndicee(indicee);
             LibereArbre(indicee);
             return incert;
         }},
    };
    TsetGrandeur retiree;
    retiree.set(std::size_t(w));
    for (const auto &[noeud, arbre] : cas) {
        SCOPED_TRACE(noeud);
        Definit(Op(u'+', G(x), arbre()));
        EXPECT_TRUE(M->depend.test(std::size_t(w)));
        EXPECT_TRUE(LitGrandeur(M->calcul, gw));
        OublieModelesLisant(retiree);
        EXPECT_EQ(M->calcul, nullptr);
        EXPECT_EQ(M->indexY, grandeurInconnue);
    }
}

// A copy of a model's codes (Assign) holds them without a tree: it lets go of them with its
// source when the quantity is set aside.
TEST_F(Modele, ACopyLetsGoOfItsCodesWithItsSource)
{
    Definit(G(x));
    Tmodele &copie = *FonctionsSuperposees[1];
    copie.Assign(*M);
    ASSERT_EQ(copie.indexY, y);
    TsetGrandeur retiree;
    retiree.set(std::size_t(y));
    OublieModelesLisant(retiree);
    EXPECT_EQ(M->indexY, grandeurInconnue);
    EXPECT_EQ(copie.indexY, grandeurInconnue);
    EXPECT_EQ(copie.indexX, grandeurInconnue);
}

// Trees kept beside the models (the fit engine's derivatives) go with them: those that read
// a quantity being freed or set aside, and every one when the document is emptied.
TEST_F(Modele, TreesKeptBesideTheModelsAreLetGoOfWithThem)
{
    const CodeGrandeur w = NouvelleGrandeur("w");
    std::array<std::array<Pelement, 2>, 2> arbres{};
    TarbresSuivis suivis;
    suivis.suit(arbres);
    TsetGrandeur retiree;
    retiree.set(std::size_t(w));
    const std::pair<const char *, std::function<void()>> oublis[] = {
        {"freed", [&] { OublieModelesLisant(grandeurs[w]); }},
        {"set aside", [&] { OublieModelesLisant(retiree); }},
        {"all", [] { OublieModeles(); }},
    };
    for (const auto &[oubli, lance] : oublis) {
        SCOPED_TRACE(oubli);
        arbres = {{{G(w), G(x)}, {Op(u'*', N(3), CreeIncert(grandeurs[w])), N(2)}}};
        lance();
        const bool tous = oubli == std::string_view("all");
        EXPECT_EQ(arbres[0][0], nullptr);
        EXPECT_EQ(arbres[1][0], nullptr);
        EXPECT_EQ(arbres[0][1] == nullptr, tous);
        EXPECT_EQ(arbres[1][1] == nullptr, tous);
        for (auto &ligne : arbres)
            for (Pelement &t : ligne)
                LibereElement(t);
    }
}

// --- compilation of a model line

struct Resultat {
    bool ok = false;
    QString message;
    int pos = -1;
    int lon = -1;
};

class LigneModele : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        for (const char16_t *n : {u"t", u"y", u"u"})
            NouvelleGrandeur(QString::fromUtf16(n));
        NouvellePageTest();
        ParamInversable.fill(true); // as the modelling panel starts a compilation
        ParamInverse.fill(false);
        ParamInverseModifie = false;
        M = Modeles[1];
    }
    Resultat compile(const QString &ligne)
    {
        Resultat r;
        try {
            r.ok = M->compileM(ligne, r.pos, r.lon);
            if (!r.ok)
                r.message = MessageErreurCompile;
        } catch (const ECompile &e) {
            r.message = e.Message;
        }
        return r;
    }
    int parametre(const QString &nom) const { return NumeroParam(IndexNom(nom)); }
    Tmodele *M = nullptr;
};

TEST_F(LigneModele, FittedOrDrawnAndTheAbscissa)
{
    Resultat r = compile("y(u)=a*u");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(M->Ajuste);
    EXPECT_EQ(M->expression, "a*u");
    EXPECT_EQ(M->enTete, "y(u)");
    EXPECT_EQ(M->genreC, g_fonction);
    EXPECT_EQ(M->indexY, 1);
    EXPECT_EQ(M->indexX, 2);
    EXPECT_EQ(NbreParam, 1);
    r = compile("y(u):=a*u");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(M->Ajuste);
    EXPECT_EQ(M->expression, "a*u");
    EXPECT_TRUE(M->Implicite); // reads u alone, its parameter apart
    r = compile("y=a*u*t");    // the abscissa is the first Variable read other than y
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(M->indexX, 0);
    EXPECT_FALSE(M->Implicite);
    r = compile("y=a*u");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(M->indexX, 2);
    r = compile("y=a"); // none read: the first Variable of the table other than y
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(M->indexX, 0);
}

// A quantity freed at once (a computed one deleted): the model that reads it lets go of its
// tree, its codes and dependencies, and keeps its line; a model that does not read it keeps
// its tree.
TEST_F(LigneModele, AModelLetsGoOfAQuantityAsItIsFreed)
{
    const TgardeAvantLiberation liberation(OublieModelesLisant); // as DebutDocument installs it
    for (const bool lit : {true, false}) {
        SCOPED_TRACE(lit);
        ASSERT_TRUE(compile(lit ? "y=a*u" : "y=a*t").ok);
        ASSERT_NE(M->calcul, nullptr);
        ASSERT_TRUE(M->depend.any());
        const CodeGrandeur u = IndexNom(QStringLiteral("u"));
        grandeurs[u]->fonct.genreC = g_fonction; // computed: no undo record keeps it
        SupprimeGrandeur(u);
        EXPECT_EQ(M->calcul == nullptr, lit);
        EXPECT_EQ(M->addrY == nullptr, lit);
        EXPECT_EQ(M->indexY == grandeurInconnue, lit);
        EXPECT_EQ(M->indexX == grandeurInconnue, lit);
        EXPECT_EQ(M->depend.none(), lit);
        EXPECT_EQ(M->expression, lit ? "a*u" : "a*t");
        NouvelleGrandeur(QStringLiteral("u"));
    }
}

TEST_F(LigneModele, DifferentialModels)
{
    Resultat r = compile("y'=-k*y");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(M->genreC, g_diff1);
    EXPECT_EQ(M->indexX, 0);
    EXPECT_TRUE(M->Implicite);
    EXPECT_EQ(M->calcul->CodeFglb, CodeFonctionGlb::EquaDiff1);
    r = compile("y''=-k*y-f*y'");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(M->genreC, g_diff2);
    EXPECT_EQ(M->indexYp, IndexNom("y'"));
    EXPECT_TRUE(M->Implicite);
    r = compile("y\"=-k*y"); // a double quote is two primes
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(M->genreC, g_diff2);
    r = compile("y'(t)=-k*y"); // t is the first column
    EXPECT_TRUE(r.ok);
    r = compile("y'=-k*y*u"); // reads another Variable
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(M->Implicite);
}

TEST_F(LigneModele, ErrorsOfTheHeadWithTheirPlace)
{
    struct Cas {
        const char *ligne;
        QString message;
        int pos, lon;
    };
    const Cas cas[] = {
        {"y(t)", constmes::erSyntaxeModele, 0, 0},
        {"z(t)=a*t", constmes::erVariableNonReconnue.arg(u"z"), 1, 1},
        {"y(v)=a*v", constmes::erVariableNonReconnue.arg(u"v"), 3, 1},
        {"y'''=-k*y", constmes::erOrdreEquaDiff, 0, 5},
        {"y\"'=-k*y", constmes::erOrdreEquaDiff, 0, 4},
        {"y'(u)=-k*y", constmes::erAbscisseEquaDiff, 1, 5},
        {"t'=-k*t", constmes::erAbscisseEquaDiff, 1, 2},
        {"y(t)=", constmes::erExpressionVide, 5, 1},
        {"y(t):=", constmes::erExpressionVide, 6, 1},
    };
    for (const Cas &c : cas) {
        const Resultat r = compile(c.ligne);
        EXPECT_FALSE(r.ok) << c.ligne;
        EXPECT_EQ(r.message, c.message) << c.ligne;
        EXPECT_EQ(r.pos, c.pos) << c.ligne;
        EXPECT_EQ(r.lon, c.lon) << c.ligne;
    }
}

// An error of the expression points into the line; the panel's form answers false with
// the message and clears the head.
TEST_F(LigneModele, ErrorsOfTheExpressionPointIntoTheLine)
{
    Resultat r = compile("y(t):=a*t");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, constmes::erVariableNonReconnue.arg(u"a"));
    EXPECT_EQ(r.pos, 7); // a, after ":="
    EXPECT_EQ(r.lon, 1);
    M->enTete = "ancien";
    int pos = 0, lon = 0;
    EXPECT_FALSE(M->compileModele("y(t)=(a*t", pos, lon));
    EXPECT_EQ(MessageErreurCompile, constmes::erManqueParFermante);
    EXPECT_GT(pos, 5);
    EXPECT_TRUE(M->enTete.isEmpty());
    EXPECT_FALSE(M->compileModele("y'''=-k*y", pos, lon));
    EXPECT_EQ(MessageErreurCompile, constmes::erOrdreEquaDiff);
    EXPECT_EQ(lon, 5);
    EXPECT_TRUE(M->compileModele("y(t)=a*t", pos, lon));
    EXPECT_EQ(M->enTete, "y(t)");
}

// A divisor parameter is fitted through its inverse (the tree multiplies); one seen
// elsewhere is not.
TEST_F(LigneModele, InvertedParameters)
{
    ASSERT_TRUE(compile("y=t/tau").ok);
    const int tau = parametre("tau");
    EXPECT_TRUE(ParamInverse[tau]);
    EXPECT_EQ(M->calcul->CodeOp, u'*');
    EXPECT_FALSE(ParamInverseModifie);

    ParamInversable.fill(true);
    ParamInverse.fill(false);
    ASSERT_TRUE(compile("y=t/tau+tau").ok);
    EXPECT_FALSE(ParamInverse[tau]);
    EXPECT_FALSE(ParamInversable[tau]);
    EXPECT_EQ(M->calcul->OperG->CodeOp, u'/');

    ParamInversable.fill(true);
    ParamInverse.fill(false);
    ASSERT_TRUE(compile("y=tau+t/tau").ok); // inverted, then seen: to be compiled again
    EXPECT_FALSE(ParamInverse[tau]);
    EXPECT_TRUE(ParamInverseModifie);
}

TEST_F(LigneModele, SinusoidsAndTheirParameters)
{
    ASSERT_TRUE(compile("y=A*SIN(2*pi*t/T+phi)").ok);
    EXPECT_TRUE(M->IsSinusoide);
    EXPECT_FALSE(M->IsCosinus);
    EXPECT_EQ(M->Amplitude, parametre("A"));
    EXPECT_EQ(M->Phase, parametre("phi"));
    EXPECT_EQ(M->PeriodeOuFrequence, parametre("T"));
    EXPECT_FALSE(ParamInverse[parametre("T")]); // the period is fitted as it is

    ASSERT_TRUE(compile("y=B*cos(2*pi*f*t-p)+c").ok);
    EXPECT_TRUE(M->IsSinusoide);
    EXPECT_TRUE(M->IsCosinus);
    EXPECT_EQ(M->Amplitude, parametre("B"));
    EXPECT_EQ(M->Phase, parametre("p"));
    EXPECT_EQ(M->PeriodeOuFrequence, parametre("f"));

    ASSERT_TRUE(compile("y=A*SIN(w*t+phi)").ok); // the parameter multiplying t
    EXPECT_EQ(M->PeriodeOuFrequence, parametre("w"));
    NbreParam = 0; // a new model text
    ASSERT_TRUE(compile("y=A*SIN(t*w+phi)+Fo").ok); // else the first named T…, F…, ω…
    EXPECT_EQ(M->PeriodeOuFrequence, parametre("Fo"));

    ASSERT_TRUE(compile("y=A*SIN(w*t)").ok); // no phase: not the sinusoid form
    EXPECT_FALSE(M->IsSinusoide);
    EXPECT_EQ(M->Amplitude, grandeurInconnue);
    ASSERT_TRUE(compile("y=2*SIN(w*t+phi)").ok); // the amplitude must be a parameter
    EXPECT_FALSE(M->IsSinusoide);
}

// The abscissa reached through a formula quantity: u = 2*t, y(t) = a*u becomes a*(2*t).
TEST_F(LigneModele, AFormulaOfTheAbscissaIsSubstituted)
{
    Tgrandeur &u = *grandeurs[2];
    u.fonct.expression = "2*t";
    int pos = 0, lon = 0;
    ASSERT_TRUE(u.CompileG(pos, lon, 0));
    ASSERT_EQ(u.fonct.genreC, g_fonction);
    ASSERT_TRUE(compile("y(t)=a*u").ok);
    grandeurs[0]->valCourante = 3;
    grandeurs[2]->valCourante = 100; // no longer read
    Parametres[parametre("a")]->valCourante = 5;
    EXPECT_EQ(Evalue(M->calcul), 30);
}

TEST_F(LigneModele, RecurrenceModels)
{
    const Resultat r = compile("y[i]=y[i-1]*q");
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(M->calcul->TypeElement, Operateur); // compiled as a recurrence formula
    EXPECT_EQ(M->calcul->OperG->TypeElement, grandeurEuler);
    EXPECT_TRUE(M->depend.test(IndexNom("y0")));
    EXPECT_EQ(M->genreC, g_euler);
    EXPECT_FALSE(M->Implicite);
    // A reference to the previous row under an ordinary head is refused.
    const Resultat s = compile("y(t)=y[i-1]*q");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, constmes::erSuperpositionPages);
}

// chi² needs uncertainties on y and on every experimental quantity read, x excepted.
TEST_F(LigneModele, Chi2NeedsTheUncertaintiesOfWhatIsRead)
{
    Tpage &p = *pages[1];
    Remplit(p, 0, {1, 2});
    ASSERT_TRUE(compile("y(t)=a*t*u").ok);
    EXPECT_FALSE(M->chi2Permis());
    for (CodeGrandeur c : {1, 2})
        for (int i = 0; i < 2; ++i)
            (*p.IncertVar[c])[i] = 0.1;
    EXPECT_TRUE(M->chi2Permis()); // t, the abscissa, has none
    (*p.IncertVar[2])[1] = NaN;
    EXPECT_FALSE(M->chi2Permis());
    ASSERT_TRUE(compile("y(t)=t^3").ok);
    EXPECT_EQ(M->expressionLatex(QString()), QStringLiteral("x^(3)"));
}

// What the models read on the pages: x and v experimental Variables, C a page constant.
class LecturesPages : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        NouvelleGrandeur("x");
        NouvelleGrandeur("v");
        NouvelleGrandeur("C", Constante);
    }
    Tgrandeur *g(const char *nom) { return grandeurs[IndexNomGrandeur(nom)]; }
};

TEST_F(LecturesPages, Chi2NeedsUncertainties)
{
    Tpage &p = NouvellePageTest();
    Tpage &p2 = NouvellePageTest();
    pageCourante = 1;
    const CodeGrandeur x = IndexNom("x");
    const CodeGrandeur C = IndexNom("C");
    p.SetNmes(3);
    for (int i = 0; i < 3; ++i)
        (*p.IncertVar[x])[i] = 0.1;
    bool ok = true;
    Chi2PermisGrandeur(ok, x);
    EXPECT_TRUE(ok);
    (*p.IncertVar[x])[2] = NaN;
    Chi2PermisGrandeur(ok, x);
    EXPECT_FALSE(ok);
    ok = true;
    g("x")->IncertCalc.expression = "0.1*x"; // an uncertainty formula stands in
    Chi2PermisGrandeur(ok, x);
    EXPECT_TRUE(ok);

    p.IncertConst[C] = 0.2;
    p2.IncertConst[C] = NaN;
    Chi2PermisGrandeur(ok, C);
    EXPECT_FALSE(ok);
    ok = true;
    p2.Active = false; // only the active pages count
    Chi2PermisGrandeur(ok, C);
    EXPECT_TRUE(ok);
    g("v")->fonct.genreC = g_fonction; // computed: left as it was
    Chi2PermisGrandeur(ok, IndexNom("v"));
    EXPECT_TRUE(ok);
}

TEST_F(LecturesPages, CrossingOfTwoCurves)
{
    NouvellePageTest();
    const CodeGrandeur x = IndexNom("x");
    Pelement carre = CreeFonction(CodeFonction::Carre, CreeGrandeur(g("x")));
    Pelement deux = CreeNombre(2);
    double cx = 0;
    double cy = 0;
    CalculIntersection(1, x, carre, deux, cx, cy, 0, 2);
    EXPECT_NEAR(cx, 1.41421356, 2.0 / 32768);
    EXPECT_NEAR(cy, cx * cx, 1e-12);
    EXPECT_EQ(g("x")->valCourante, cx);
    // an exact root at an end is that end
    CalculIntersection(1, x, carre, ElementUn, cx, cy, -3, 1);
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(cy, 1);
    CalculIntersection(1, x, carre, ElementUn, cx, cy, 1, 3);
    EXPECT_EQ(cx, 1);
    // no change of sign, or a missing value: nothing
    CalculIntersection(1, x, carre, deux, cx, cy, 2, 3);
    EXPECT_TRUE(std::isnan(cx));
    EXPECT_TRUE(std::isnan(cy));
    g("C")->valCourante = NaN;
    Pelement c = CreeGrandeur(g("C"));
    pages[1]->ValeurConst[IndexNom("C")] = NaN;
    CalculIntersection(1, x, carre, c, cx, cy, 0, 2);
    EXPECT_TRUE(std::isnan(cx));
    // the page's constants are loaded first
    pages[1]->ValeurConst[IndexNom("C")] = 4;
    CalculIntersection(1, x, carre, c, cx, cy, 0, 3);
    EXPECT_NEAR(cx, 2, 3.0 / 32768);
    for (Pelement t : {carre, c})
        LibereArbre(t);
}

} // namespace

TEST(ReglagesAjustement, StartAtTheirInitialValues)
{
    EXPECT_EQ(ReglagesAjustement.NbreMonteCarlo, 1024);
    EXPECT_TRUE(ReglagesAjustement.FacteurQualite && ReglagesAjustement.ModeleCosinus);
    EXPECT_FALSE(ReglagesAjustement.GainDecibel || ReglagesAjustement.AjusteOrigine);
    EXPECT_FALSE(ReglagesAjustement.TraceEllipse);
}
