// Compiled formulas: the genre decision, recurrences, dependency sets, substitution, the
// code lookups and the name check.
#include "formule_outils.h"

#include "document/formules/evalue.h"
#include "numerics/constmes.h"
#include "numerics/mesutil.h"

#include <cmath>
using namespace formule;

using namespace constmes;

namespace {

class FormulesCompilees : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        for (const char *n : {"t", "x", "v"})
            NouvelleGrandeur(n);
        NouvelleGrandeur("C", Constante);
        NouvelleGrandeur("G", ConstanteGlb);
        NouvelleGrandeur("y", Variable, g_fonction); // the quantity being defined
    }
    void TearDown() override { ModeAcquisition = AcqClavier; }
    Tgrandeur *g(const char *nom) { return grandeurs[IndexNomGrandeur(nom)]; }

    struct Genre {
        TgenreGrandeur gf;
        TgenreCalcul calcul;
        bool systeme;
        bool calculGlb;
    };
    // Compiles texte as the definition of y (every quantity allowed), then decides its genre.
    Genre genre(const QString &texte, bool ajuste = false)
    {
        f = std::make_unique<Tfonction>();
        f->addrY = g("y");
        f->depend = ToutesGrandeurs();
        const Compilation c = Compile(texte, *f, ajuste);
        EXPECT_TRUE(c.ok) << texte.toStdString() << ": " << c.message.toStdString();
        Genre r{};
        f->genreFonction(r.gf);
        r.calcul = f->genreC;
        r.systeme = f->isSysteme;
        r.calculGlb = f->ContientCalculGlb;
        return r;
    }
    std::unique_ptr<Tfonction> f;
};

TEST_F(FormulesCompilees, GenreFromTheTree)
{
    struct Cas {
        const char *texte;
        TgenreGrandeur gf;
        TgenreCalcul calcul;
        bool calculGlb;
    };
    const Cas cas[] = {
        {"MOY(x)", Constante, g_fonction, false},
        {"MOY(C)", ConstanteGlb, g_fonction, false},
        {"MOY(G)+1", ConstanteGlb, g_fonction, false},
        {"2*pi", ConstanteGlb, g_fonction, false},
        {"x*C", Variable, g_fonction, false},
        {"C*G", Constante, g_fonction, false},
        {"SIN(C)+x[2]", Constante, g_fonction, false},
        {"C[2]*G", ConstanteGlb, g_fonction, false},
        {"IF(C>0, G, x)", Variable, g_fonction, false},
        {"PIECEWISE(C<0, G, C)", Variable, g_fonction, false},
        {"x-MOY(x)", Variable, g_fonction, false},
        {"EFF(x)", Constante, g_fonction, true},
        {"POS(C, G)", ConstanteGlb, g_fonction, true},
        {"INTGD(s, 0, 1, s*s)", Constante, g_fonction, false},
        {"GAUSS(x, 1, 2)*2", Variable, g_fonction, true},
        {"u(x)*2", Variable, g_fonction, false}, // an uncertainty varies as its quantity
        {"INTG(v, t)", Variable, g_integrale, true},
        {"INTG(v, t, 0, 1)", Constante, g_integrale, true},
        {"DIFF(x, t)", Variable, g_derivee, true},
        {"LISSE(x)", Variable, g_lissage, true},
        {"FILTRE(x, 1/(1+j*f/100))", Variable, g_filtrage, true},
    };
    for (const Cas &c : cas) {
        const Genre r = genre(c.texte);
        EXPECT_EQ(r.gf, c.gf) << c.texte;
        EXPECT_EQ(r.calcul, c.calcul) << c.texte;
        EXPECT_EQ(r.calculGlb, c.calculGlb) << c.texte;
        EXPECT_FALSE(r.systeme) << c.texte;
    }
    // the column statistics keep the kind of their argument
    genre("MOY(x)");
    EXPECT_EQ(f->calcul->typeGlb, Variable);
    genre("SOMME(C)");
    EXPECT_EQ(f->calcul->typeGlb, Constante);
}

TEST_F(FormulesCompilees, ParametersAreComputedPerPage)
{
    EXPECT_EQ(genre("a*2", true).gf, Constante);
    EXPECT_EQ(genre("a*x+b", true).gf, Variable);
}

TEST_F(FormulesCompilees, NoTree)
{
    Tfonction vide;
    TgenreGrandeur gf = Variable;
    vide.genreC = g_forward; // nothing compiled
    vide.genreFonction(gf);
    EXPECT_EQ(gf, Variable);
    EXPECT_EQ(vide.genreC, g_forward);
    vide.genreC = g_derivee;
    vide.genreFonction(gf);
    EXPECT_EQ(gf, ConstanteGlb);
    EXPECT_EQ(vide.genreC, g_fonction);
}

TEST_F(FormulesCompilees, Recurrences)
{
    struct Cas {
        const char *texte;
        bool recurrence;
    };
    const Cas cas[] = {
        {"y[i-1]+1", true},
        {"x[i-1]*2", true},            // an earlier row of any quantity
        {"x[i+1]", false},             // forward in the rows
        {"x[i+1]+y[i-1]", false},      // the forward reference ends the detection
        {"y[i-1]+x[i+1]", false},      // ... and clears what was found before it
        {"x[i]", false},               // the current row of an earlier quantity
        {"v[i]*2", false},
    };
    for (const Cas &c : cas) {
        const Genre r = genre(c.texte);
        EXPECT_EQ(r.calcul == g_euler, c.recurrence) << c.texte;
        EXPECT_EQ(r.systeme, c.recurrence) << c.texte;
        EXPECT_EQ(r.gf, Variable) << c.texte;
    }
    // constant indexes are values on a row and a page
    const Genre r = genre("x[3]+y[2]");
    EXPECT_EQ(r.calcul, g_fonction);
    EXPECT_EQ(r.gf, Constante);
    // the current row of a quantity computed after this one, or from it
    auto *w = new Tgrandeur;
    w->init("w", QString(), QString(), Variable);
    w->fonct.genreC = g_fonction;
    AjouteGrandeur(w);
    EXPECT_EQ(genre("w[i]").calcul, g_euler);
    g("v")->fonct.depend.set(IndexNom("y"));
    EXPECT_EQ(genre("v[i]").calcul, g_euler);
}

TEST_F(FormulesCompilees, SolveGetsTheDerivativeOfItsEquation)
{
    const Genre r = genre("SOLVE(y*y-2, 0, 10)");
    EXPECT_EQ(r.calcul, g_equation);
    EXPECT_EQ(r.gf, Variable);
    ASSERT_NE(f->calcul->OperandDer, nullptr);
    EXPECT_EQ(TexteArbre(f->calcul->OperandDer), "+(y,y)");
    TgenreGrandeur gf = Variable;
    f->genreFonction(gf); // decided again: the derivative is replaced
    EXPECT_EQ(TexteArbre(f->calcul->OperandDer), "+(y,y)");
}

TEST_F(FormulesCompilees, DifferentialEquationsAreSystems)
{
    auto *y = g("y");
    auto *y0 = grandeurs[NouvelleGrandeur("y0", Constante)];
    f = std::make_unique<Tfonction>();
    f->addrY = y;
    f->calcul = CreeFonctionGlb(CodeFonctionGlb::EquaDiff1, CreeGrandeur(y), nullptr, nullptr, y0, nullptr);
    TgenreGrandeur gf = Constante;
    f->genreFonction(gf);
    EXPECT_EQ(gf, Variable);
    EXPECT_EQ(f->genreC, g_diff1);
    EXPECT_TRUE(f->isSysteme);
}

TEST_F(FormulesCompilees, DependencySets)
{
    struct Cas {
        const char *texte;
        std::initializer_list<const char *> noms;
    };
    const Cas cas[] = {
        {"x*C+SIN(t)", {"x", "C", "t"}},
        {"IF(C>0, x, v)", {"C", "x", "v"}},
        {"PENTE(v, x)", {"x", "v"}},
        {"MOY(x)+C", {"C"}},                      // a column statistic is not a dependency
        {"CRENEAU(t, 50, C)", {"t", "C"}},
        {"BRUIT(C)+x", {"C", "x"}},
        {"GAUSS(x, C, v[2])", {"x", "C", "v"}},   // laws read their mean and deviation
        {"POISSON(x, C)", {"x", "C"}},
        {"SOLVE(y*y-C, 0, v[1])", {"y", "C"}},
    };
    for (const Cas &c : cas) {
        genre(c.texte);
        f->depend.set(100); // emptied first
        f->SetDependF();
        TsetGrandeur attendu;
        for (const char *n : c.noms)
            attendu.set(IndexNom(n));
        EXPECT_EQ(f->depend, attendu) << c.texte;
    }
    // a recurrence depends on its initial value, which its root carries
    genre("y[i-1]+x");
    auto *y0 = grandeurs[NouvelleGrandeur("y0", Constante)];
    f->calcul->varx = y0;
    f->SetDependF();
    EXPECT_TRUE(f->depend.test(IndexNom("y0")));
    EXPECT_TRUE(f->depend.test(IndexNom("x")));
    // parameters by their slot
    genre("a*x", true);
    f->SetDependF();
    EXPECT_TRUE(f->depend.test(101));
}

TEST_F(FormulesCompilees, FirstExperimentalVariableReached)
{
    // y = w + C, w = v*2 (computed), v = x[i] (computed from x)
    auto calculee = [&](const char *nom, std::initializer_list<const char *> depend) {
        Tgrandeur *q = g(nom);
        q->fonct.genreC = g_fonction;
        q->fonct.depend.reset();
        for (const char *n : depend)
            q->fonct.depend.set(IndexNom(n));
    };
    auto *w = new Tgrandeur;
    w->init("w", QString(), QString(), Variable);
    AjouteGrandeur(w);
    calculee("w", {"v"});
    calculee("v", {"x", "w"}); // a loop is walked once
    Tfonction h;
    h.depend.set(IndexNom("w")).set(IndexNom("C"));
    EXPECT_EQ(h.ChercheDebutDepend(), IndexNom("x"));
    h.depend.set(IndexNom("t"));
    EXPECT_EQ(h.ChercheDebutDepend(), IndexNom("t"));
    Tfonction rien;
    rien.depend.set(IndexNom("C"));
    EXPECT_EQ(rien.ChercheDebutDepend(), grandeurInconnue);
}

TEST_F(FormulesCompilees, SubstitutionOfAQuantityByItsDefinition)
{
    Tgrandeur *v = g("v");
    v->fonct.depend = ToutesGrandeurs();
    v->fonct.addrY = v;
    ASSERT_TRUE(Compile("x*3", v->fonct).ok);
    genre("v*2+IF(v>0, SIN(v), MOY(v))");
    f->ChangementVariable(v);
    EXPECT_EQ(TexteArbre(f->calcul), "+(*(*(x,3),2),IF(>(*(x,3),0),SIN(*(x,3)),MOY(*(x,3))))");
}

TEST_F(FormulesCompilees, CodesOfQuantityObjects)
{
    EXPECT_EQ(IndexGrandeur(g("x")), IndexNom("x"));
    Parametres[1]->nom = "a";
    Parametres[2]->nom = "b";
    NbreParam = 2;
    grandeurs[102] = nullptr;
    EXPECT_EQ(IndexGrandeur(Parametres[2]), 102);
    EXPECT_EQ(grandeurs[102], Parametres[2]); // placed in its slot
    EXPECT_EQ(IndexGrandeur(grandeurs[cFrequence]), cFrequence);
    EXPECT_EQ(IndexGrandeur(Parametres[3]), grandeurInconnue); // beyond the parameters in use
    EXPECT_EQ(IndexGrandeur(nullptr), grandeurInconnue);
    EXPECT_EQ(NumeroParam(105), 5);
    EXPECT_EQ(NumeroParam(IndexNom("b")), 2);
    EXPECT_EQ(NumeroParam(3), grandeurInconnue);
    EXPECT_EQ(IndexNom("zz"), grandeurInconnue);
}

TEST_F(FormulesCompilees, NameChecks)
{
    struct Cas {
        const char16_t *nom;
        const QString *message; // nil: accepted
    };
    const Cas cas[] = {
        {u"t0", nullptr},
        {u"v'", nullptr},
        {u"Ω2", nullptr},
        {u"x[0]", nullptr},                        // the final [0] is not examined
        {u"abcdefghijklmnop[0]", nullptr},         // nor counted
        {u"abcdefghijklmnopq", &erIdentificateurTropLong},
        {u"2abcdefghijklmnopq", &erIdentificateurTropLong}, // the length comes first
        {u"", &erNomVide},
        {u"2v", &erNomLettre},
        {u"_v", &erNomLettre},
        {u"pi", &erNomConstante},
        {u"π", &erNomConstante},
        {u"j", &erNomConstante},
        {u"sin", &erNomFonction},
        {u"MOY", &erNomFonction},
        {u"Filtre", &erNomFonction},
        {u"mean", &erNomFonction},                // English names of column-wide functions
        {u"Noise", &erNomFonction},
        {u"if", &erNomFonction},
        {u"SI", &erNomFonction},
        {u"PieceWise", &erNomFonction},
        {u"x", &erNomExistant},
        {u"Npoints", &erNomExistant}, // formulas take it for the number of points
        {u"i", nullptr},              // a quantity so named takes the row index's place
        {u"a b", &erCaractereNom},
        {u"a+b", &erCaractereNom},
        {u"ab[1]", &erCaractereNom},
    };
    for (const Cas &c : cas) {
        const QString nom = QString::fromUtf16(c.nom);
        MessageErreurCompile = QStringLiteral("avant");
        EXPECT_EQ(VerifNom(nom, grandeurInconnue), c.message == nullptr) << nom.toStdString();
        EXPECT_EQ(MessageErreurCompile, c.message != nullptr ? *c.message : QStringLiteral("avant"))
            << nom.toStdString();
    }
    // a quantity keeps its own name; a quantity not yet compiled leaves its name free
    EXPECT_TRUE(VerifNom("x", IndexNom("x")));
    g("v")->fonct.genreC = g_forward;
    EXPECT_TRUE(VerifNom("v", grandeurInconnue));
    // the time step of a simulation
    EXPECT_TRUE(VerifNom(grandeurs[cDeltaT]->nom, grandeurInconnue));
    ModeAcquisition = AcqSimulation;
    EXPECT_FALSE(VerifNom(grandeurs[cDeltaT]->nom, grandeurInconnue));
    EXPECT_EQ(MessageErreurCompile, erNomExistant);
    // the parser checks the name of a dummy integration variable the same way
    f = std::make_unique<Tfonction>();
    f->depend = ToutesGrandeurs();
    const Compilation c = Compile("INTGD(sin, 0, 1, 2)", *f);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.message, erNomFonction);
}

TEST_F(FormulesCompilees, QuantitiesTakeTheUnitOfTheirFormula)
{
    g("x")->setNomUnite("m");
    g("t")->setNomUnite("s");
    Tgrandeur &y = *g("y");
    y.fonct.expression = "x/t";
    int pos = 0;
    int lon = 0;
    ASSERT_TRUE(y.CompileG(pos, lon, 0));
    EXPECT_EQ(y.genreG, Variable);
    y.SetUnite();
    EXPECT_EQ(y.nomUnite(), "m/s");
    y.fonct.expression = "x+t";
    ASSERT_TRUE(y.CompileG(pos, lon, 0));
    y.SetUnite();
    EXPECT_FALSE(y.Correct);
}

} // namespace
