// Models: tabulation of curves, parametric curves, residuals and start values of the
// parameters, on trees built by hand.
#include "document/evalue.h"
#include "document/modeles.h"
#include "document_fixture.h"
#include "numerics/statcalc.h"

#include <numbers>

namespace {

Pelement G(CodeGrandeur c) { return CreeGrandeur(grandeurs[c]); }
Pelement Op(char16_t op, Pelement a, Pelement b) { return CreeOperateur(QChar(op), a, b); }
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
        (*p->ValeurTheorique[1])[i] = i + (i % 2 == 0 ? 0.5 : -0.5);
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

} // namespace
