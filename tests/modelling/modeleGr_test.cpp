// The predefined shapes: their parameter names and lines, and the starting values they read
// from noise-free samples of each shape, which the fit then brings to the generating values.
#include "modelisation_fixture.h"
#include "modelling/modeleGr.h"

#include <cstdio>
#include <functional>
#include <numbers>
#include "commun/nombres.h"

namespace {

// Fixture for the predefined shapes, with t as abscissa and u as ordinate. Every slot of
// ModeleGraphique is reset to a default TmodeleGr so that no shape from an earlier test carries
// over.
class ModeleGr : public Modelisation
{
protected:
    void SetUp() override
    {
        Modelisation::SetUp();
        t = Variable("t");
        u = Variable("u");
        hote.coordonnees = {{"t", "u"}};
        for (TmodeleGr &m : ModeleGraphique)
            m = TmodeleGr{};
    }
    // n rows t = x(i), u = f(t).
    void Donnees(int n, const std::function<double(int)> &x, const std::function<double(double)> &f)
    {
        Page(n);
        Colonne(t, x);
        // The ordinate is f applied to the same abscissa function, so u(i) = f(x(i)) row by row.
        Colonne(u, [&](int i) { return f(x(i)); });
    }
    void Donnees(int n, double t0, double pas, const std::function<double(double)> &f)
    {
        // Evenly spaced rows: Donnees(21, 0, 0.2, f) gives t = 0, 0.2, … 4.
        Donnees(n, [=](int i) { return t0 + i * pas; }, f);
    }
    // The shape in slot 1 over the whole page, estimated.
    TmodeleGr &Estime(TgenreModeleGr genre, bool changeDebut = true)
    {
        // Always slot 1, as model number 1. debut and fin are fixture fields covering rows 0..n-1,
        // so tests can read where the estimate moved the start.
        TmodeleGr &m = ModeleGraphique[1];
        m.Init(genre, hote, 1);
        debut = 0;
        fin = P().nmes() - 1;
        // With changeDebut false, the estimate must leave debut where it is.
        // RiseStartingLateMovesTheStart checks this.
        m.InitialiseParametre(debut, fin, changeDebut);
        return m;
    }
    // The shape's lines compiled and built, its estimate in the page's parameters, fitted.
    void Ajuste(TmodeleGr &m)
    {
        ASSERT_TRUE(Compile(m.Expression)) << m.Expression.join(u'\n').toStdString();
        moteur.ConstruitModele();
        // The fit interval of model 1 is reset before the estimate is copied by name into the
        // page's parameter values.
        P().ResetDebutFin(1);
        m.GetParametres(P().ValeurParam);
        moteur.EffectueModele(true, true);
    }
    TmodeleGr &Lignes(TgenreModeleGr genre, int slot = 1)
    {
        // The object is always ModeleGraphique[1]. The slot argument only reaches Init, where it
        // sets the numbering of names and numeroModele.
        TmodeleGr &m = ModeleGraphique[1];
        m.Init(genre, hote, slot);
        return m;
    }
    CodeGrandeur t = 0, u = 0;
    int debut = 0, fin = 0;
};

// --- names and lines

TEST_F(ModeleGr, ParameterCountsFollowTheKinds)
{
    // One count per kind, indexed by the kind's value, for 21 kinds numbered 0..20. mgManuel (8)
    // has none.
    const std::array<int, 21> attendus = {2, 3, 4, 5, 2, 2, 5, 2, 0, 5, 2, 2, 3, 3, 3, 2, 1, 4, 3, 3, 4};
    EXPECT_EQ(NbreParamModeleGr, attendus);
    EXPECT_EQ(int(mgLorentz), 19);
    EXPECT_EQ(int(mgManuel), 8);
    EXPECT_TRUE(GenreModeleGrValide(20));
    EXPECT_FALSE(GenreModeleGrValide(21));
    EXPECT_FALSE(GenreModeleGrValide(-1));
}

TEST_F(ModeleGr, NamesTakenByTheDocumentGetTheSlotNumber)
{
    Page(3);
    // The compiled model already holds a and b, so the shape's names take the slot number as a
    // suffix.
    ASSERT_TRUE(Compile({"u=a*t+b"})); // the model about to be replaced holds a and b
    EXPECT_EQ(Lignes(mgAffine, 1).Expression, QStringList{"u=a1*t+b1"});
    EXPECT_EQ(Lignes(mgAffine, 2).Expression, QStringList{"u=a2*t+b2"});
    // Slots 0 and 5 fall back to model 1 and its suffix 1, while slot 4 below keeps its number.
    for (int slot : {0, 5}) {
        TmodeleGr &m = Lignes(mgAffine, slot);
        EXPECT_EQ(m.numeroModele, 1) << slot;
        EXPECT_EQ(m.Expression, QStringList{"u=a1*t+b1"}) << slot;
    }
    Variable("a2");
    // Once a2 is a quantity of the document, slot 2 writes a22 for a, and b2 is unchanged.
    EXPECT_EQ(Lignes(mgAffine, 2).Expression, QStringList{"u=a22*t+b2"});
    EXPECT_EQ(Lignes(mgAffine, 4).numeroModele, 4);
    // Names not made unique are written whatever the document holds.
    Variable("Vm");
    Variable("KM");
    EXPECT_EQ(Lignes(mgHyperbolique).Expression, QStringList{"u=Vm*t/(KM+t)"});
    EXPECT_EQ(Lignes(mgManuel).Expression, QStringList{QString()});
}

TEST_F(ModeleGr, EveryKindWritesItsLines)
{
    struct Cas
    {
        TgenreModeleGr genre;
        QStringList lignes;
    };
    // Default options: cosine form, radians, quality factor Q and linear gain.
    // OptionsChangeTheWrittenForms varies each of these.
    const Cas cas[] = {
        {mgAffine, {"u=a*t+b"}},
        {mgParabolique, {"u=a+b*t+c*t^2"}},
        {mgSinus, {"u=a+b*cos(2*π*t/T+φ)"}},
        {mgSinusAmorti, {"u=a+b*cos(2*π*t/T+φ)*exp(-t/τ)", "u(t):=a+b*exp(-t/τ)", "u(t):=a-b*exp(-t/τ)"}},
        {mgEchelon1, {"u=a*(1-exp(-t/τ))", "u(t):=a", "u(t):=a*t/τ"}},
        {mgPuissance, {"u=a*t^b"}},
        {mgSinusDiverge, {"u=a+b*cos(2*π*t/T+φ)*exp(t/τ)", "u(t):=a+b*exp(t/τ)", "u(t):=a-b*exp(t/τ)"}},
        {mgRadio, {"u=a*exp(-t/τ)", "u(t):=a*(1-t/τ)"}},
        {mgQualite,
         {"u=a+b*cos(ω0*t*sqrt(1-λ^2)+φ)*exp(-λ*ω0*t)", "u(t):=a+b*exp(-λ*ω0*t)", "u(t):=a-b*exp(-λ*ω0*t)"}},
        {mgPasseBas1, {"u=G0/abs(1+j*t/t0)", "u(t):=G0", "u(t):=G0*t0/t"}},
        {mgPasseHaut1, {"u=G0*t/t0/abs(1+j*t/t0)", "u(t):=G0", "u(t):=G0*t/t0"}},
        {mgPasseBande, {"u=G0/abs(1+j*(t/t0-t0/t)*Q)", "'u(t):=G0*t0/t/Q", "'u(t):=G0*t/t0/Q"}},
        {mgPasseBas2, {"u=G0/abs(1+j*t/t0/Q-(t/t0)^2)", "u(t):=G0", "u(t):=G0*(t0/t)^2"}},
        {mgPasseHaut2, {"u=G0*(t/t0)^2/abs(1+j*t/t0/Q-(t/t0)^2)", "u(t):=G0", "u(t):=G0*(t/t0)^2"}},
        {mgHyperbolique, {"u=Vm*t/(KM+t)"}},
        {mgLineaire, {"u=a*t"}},
        {mgSigmoide, {"u=umin+(umax-umin)/(1+(t/t0)^b)"}},
        {mgGauss, {"u=A*exp(-((t-t0)/σ)^2/2)"}},
        {mgLorentz, {"u=A/((t-t0)^2+(Γ/2)^2)"}},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(Lignes(c.genre).Expression, c.lignes) << int(c.genre);
    EXPECT_EQ(hote.demandesRadian, 1); // the damped oscillation by its pulsation
}

TEST_F(ModeleGr, OptionsChangeTheWrittenForms)
{
    struct Cas
    {
        TgenreModeleGr genre;
        bool cosinus, degres, qualite, decibel;
        QStringList lignes;
    };
    // ModeleCosinus false gives sin, and degrees give 360*t/T. Without the quality factor, the
    // damping m replaces Q, and decibels turn gains into 20·log sums.
    const Cas cas[] = {
        {mgSinus, false, true, true, false, {"u=a+b*sin(360*t/T+φ)"}},
        {mgPasseBas1, true, false, true, true, {"u=G0-20*log(abs(1+j*t/t0))", "u(t):=G0", "u(t):=G0-20*log(t/t0)"}},
        {mgPasseHaut1,
         true, false, true, true,
         {"u=G0+20*log(t/t0)-20*log(abs(1+j*t/t0))", "u(t):=G0", "u(t):=G0+20*log(t/t0)"}},
        {mgPasseBande,
         true, false, true, true,
         {"u=G0-20*log(abs(1+j*(t/t0-t0/t)*Q))", "'u(t):=G0-20*log(t/t0*Q)", "'u(t):=G0+20*log(t/t0/Q)"}},
        {mgPasseBande, true, false, false, false, {"u=G0/abs(1+j*(t/t0-t0/t)/2/m)", "'u(t):=G0*t0/t/m", "'u(t):=G0*t/t0/m"}},
        {mgPasseBas2,
         true, false, false, true,
         {"u=G0-20*log(abs(1+2*j*m*t/t0-(t/t0)^2))", "u(t):=G0", "u(t):=G0-40*log(t/t0)"}},
        {mgPasseHaut2,
         true, false, false, true,
         {"u=G0+40*log(t/t0)-20*log(abs(1+2*j*m*t/t0-(t/t0)^2))", "u(t):=G0", "u(t):=G0+40*log(t/t0)"}},
    };
    for (const Cas &c : cas) {
        ReglagesAjustement.ModeleCosinus = c.cosinus;
        AngleEnDegre = c.degres;
        ReglagesAjustement.FacteurQualite = c.qualite;
        ReglagesAjustement.GainDecibel = c.decibel;
        EXPECT_EQ(Lignes(c.genre).Expression, c.lignes) << int(c.genre);
    }
}

TEST_F(ModeleGr, EveryKindsTextCompiles)
{
    Page(5);
    for (bool decibel : {false, true})
        for (bool qualite : {false, true})
            for (int g = 0; g < NbreGenresModeleGr; ++g) {
                // mgManuel writes an empty line and mgAffineDouble is left out. Every other kind
                // must compile under all four gain and quality settings, with as many parameters
                // as the table gives.
                if (g == mgManuel || g == mgAffineDouble)
                    continue;
                ReglagesAjustement.GainDecibel = decibel;
                ReglagesAjustement.FacteurQualite = qualite;
                TmodeleGr &m = Lignes(TgenreModeleGr(g));
                EXPECT_TRUE(Compile(m.Expression)) << m.Expression.join(u'\n').toStdString();
                EXPECT_EQ(NbreModele, 1);
                EXPECT_EQ(NbreParam, NbreParamModeleGr[g]) << g;
            }
}

TEST_F(ModeleGr, ParametersGoToTheDocumentsParametersOfTheirNames)
{
    Page(3);
    TmodeleGr &m = Lignes(mgParabolique);
    // Compiled in a different order from the shape's, so mapping by name is what puts
    // parametreGr[1..3] (a, b, c) into the right numbers.
    ASSERT_TRUE(Compile({"u=b*t+c+a*t^2"})); // numbers b 1, c 2, a 3
    m.parametreGr = {0, 1.5, 2.5, 3.5, 0, 0};
    TableauParam p{};
    m.GetParametres(p);
    EXPECT_EQ(p[NumeroNom("a")], 1.5);
    EXPECT_EQ(p[NumeroNom("b")], 2.5);
    EXPECT_EQ(p[NumeroNom("c")], 3.5);
    TmodeleGr copie = m;
    copie.parametreGr = {};
    // SetParametres reads back by the same names, so the round trip restores parametreGr, index 0
    // included.
    copie.SetParametres(p);
    EXPECT_EQ(copie.parametreGr, m.parametreGr);
    // A name that is a quantity and not a parameter is skipped.
    Variable("KM");
    TmodeleGr &h = Lignes(mgHyperbolique);
    ASSERT_TRUE(Compile({"u=Vm*t/(K+t)"}));
    h.parametreGr = {0, 7, 8, 0, 0, 0};
    TableauParam q{};
    h.GetParametres(q);
    EXPECT_EQ(q[NumeroNom("Vm")], 7);
    EXPECT_EQ(std::count(q.begin(), q.end(), 8.0), 0);
}

// --- estimates

struct CasEstimation
{
    TgenreModeleGr genre;
    int n;
    std::function<double(int)> x;
    std::function<double(double)> f;
    std::vector<std::pair<QString, double>> vrais;
};

std::function<double(int)> Pas(double t0, double pas)
{
    // Rows evenly spaced from t0, as in the second Donnees overload.
    return [=](int i) { return t0 + i * pas; };
}

std::function<double(int)> Decades(double f0, int parDecade)
{
    // Logarithmic rows: Decades(1, 20) puts 20 rows in each decade, so row 20 is at 10 and row 80
    // at 1e4.
    return [=](int i) { return f0 * std::pow(10.0, double(i) / parDecade); };
}

double Module(double re, double im)
{
    return std::hypot(re, im);
}

TEST_F(ModeleGr, EstimateThenFitReachesTheGeneratingParameters)
{
    // For the filters, the ratio in Module sets Q: f/100/3 means Q = 3, and 2·(f/1000 - 1000/f)
    // means Q = 2.
    const double w = 2 * pi;
    const CasEstimation cas[] = {
        {mgAffine, 11, Pas(0, 1), [](double x) { return 2 * x - 1; }, {{"a", 2}, {"b", -1}}},
        {mgParabolique, 21, Pas(-2, 0.25), [](double x) { return 1 + 2 * x - 0.5 * x * x; }, {{"a", 1}, {"b", 2}, {"c", -0.5}}},
        {mgLineaire, 11, Pas(0, 0.5), [](double x) { return 3 * x; }, {{"a", 3}}},
        {mgPuissance, 21, Pas(0.2, 0.2), [](double x) { return 2 * std::pow(x, 1.5); }, {{"a", 2}, {"b", 1.5}}},
        {mgHyperbolique, 21, Pas(0, 0.5), [](double x) { return 4 * x / (2 + x); }, {{"Vm", 4}, {"KM", 2}}},
        {mgSinus, 201, Pas(0, 0.01), [=](double x) { return 1 + 2 * std::cos(w * x / 0.5 + 0.3); },
         {{"a", 1}, {"b", 2}, {"T", 0.5}, {"φ", 0.3}}},
        {mgSinusAmorti, 301, Pas(0, 0.02), [=](double x) { return 0.5 + 3 * std::cos(w * x + 0.4) * std::exp(-x / 2); },
         {{"a", 0.5}, {"b", 3}, {"T", 1}, {"φ", 0.4}, {"τ", 2}}},
        {mgQualite, 301, Pas(0, 0.02),
         [=](double x) { return 0.5 + 3 * std::cos(w * x * std::sqrt(1 - 0.01) + 0.4) * std::exp(-0.1 * w * x); },
         {{"a", 0.5}, {"b", 3}, {"ω0", w}, {"λ", 0.1}, {"φ", 0.4}}},
        {mgSinusDiverge, 301, Pas(0, 0.02), [=](double x) { return 0.2 + 0.5 * std::cos(w * x + 0.3) * std::exp(x / 3); },
         {{"a", 0.2}, {"b", 0.5}, {"T", 1}, {"φ", 0.3}, {"τ", 3}}},
        // twelve rows a period: period and phase refined by the spectrum
        {mgSinusDiverge, 73, Pas(0, 1.0 / 12), [=](double x) { return 0.2 + 0.5 * std::cos(w * x + 0.3) * std::exp(x / 3); },
         {{"a", 0.2}, {"b", 0.5}, {"T", 1}, {"φ", 0.3}, {"τ", 3}}},
        {mgEchelon1, 81, Pas(0, 0.05), [](double x) { return 4 * (1 - std::exp(-x / 0.5)); }, {{"a", 4}, {"τ", 0.5}}},
        {mgRadio, 81, Pas(0, 0.05), [](double x) { return 5 * std::exp(-x / 0.8); }, {{"a", 5}, {"τ", 0.8}}},
        {mgPasseBas1, 81, Decades(1, 20), [](double f) { return 2 / Module(1, f / 100); }, {{"G0", 2}, {"t0", 100}}},
        {mgPasseHaut1, 81, Decades(1, 20), [](double f) { return 2 * f / 100 / Module(1, f / 100); },
         {{"G0", 2}, {"t0", 100}}},
        {mgPasseBande, 81, Decades(10, 20), [](double f) { return 3 / Module(1, 2 * (f / 1000 - 1000 / f)); },
         {{"G0", 3}, {"t0", 1000}, {"Q", 2}}},
        {mgPasseBas2, 81, Decades(1, 20), [](double f) { return 2 / Module(1 - f * f / 1e4, f / 100 / 3); },
         {{"G0", 2}, {"t0", 100}, {"Q", 3}}},
        {mgPasseHaut2, 81, Decades(1, 20), [](double f) { return 2 * f * f / 1e4 / Module(1 - f * f / 1e4, f / 100 / 2); },
         {{"G0", 2}, {"t0", 100}, {"Q", 2}}},
        {mgSigmoide, 60, Pas(0.1, 0.1), [](double x) { return 1 + 4 / (1 + std::pow(x / 3, -4)); },
         {{"umin", 1}, {"umax", 5}, {"t0", 3}, {"b", -4}}},
        {mgGauss, 81, Pas(0, 0.05), [](double x) { return 3 * std::exp(-std::pow((x - 2) / 0.5, 2) / 2); },
         {{"A", 3}, {"t0", 2}, {"σ", 0.5}}},
        {mgLorentz, 81, Pas(0, 0.05), [](double x) { return 1 / (std::pow(x - 2, 2) + 0.16); },
         {{"A", 1}, {"t0", 2}, {"Γ", 0.8}}},
    };
    for (const CasEstimation &c : cas) {
        SCOPED_TRACE(int(c.genre));
        // The document is restarted for each case, so t and u must be created again before the
        // data.
        FinDocument();
        DebutDocument();
        t = Variable("t");
        u = Variable("u");
        Donnees(c.n, c.x, c.f);
        TmodeleGr &m = Estime(c.genre);
        ASSERT_TRUE(m.modeleOK);
        Ajuste(m);
        EXPECT_TRUE(P().ParamAjustes);
        for (const auto &[nom, vrai] : c.vrais)
            EXPECT_NEAR(Param(nom), vrai, 2e-3 * std::max(1.0, std::abs(vrai))) << nom.toStdString();
        // Derivatives are freed before the next case restarts the document.
        moteur.LibereDerivees();
    }
}

TEST_F(ModeleGr, DataThroughTheOriginAreEstimated)
{
    // The row at x = 0 has no ratio and no logarithm: the others give the exact values.
    Donnees(21, 0, 0.2, [](double x) { return 3 * x; });
    TmodeleGr &lineaire = Estime(mgLineaire);
    ASSERT_TRUE(lineaire.modeleOK);
    EXPECT_NEAR(lineaire.parametreGr[1], 3, 1e-12);
    Colonne(u, [](int i) { return 2 * std::pow(i * 0.2, 1.5); });
    TmodeleGr &puissance = Estime(mgPuissance);
    ASSERT_TRUE(puissance.modeleOK);
    EXPECT_NEAR(puissance.parametreGr[1], 2, 1e-12);
    EXPECT_NEAR(puissance.parametreGr[2], 1.5, 1e-12);
    Colonne(u, [](int i) { return 4 * i * 0.2 / (2 + i * 0.2); });
    TmodeleGr &michaelis = Estime(mgHyperbolique);
    ASSERT_TRUE(michaelis.modeleOK);
    EXPECT_NEAR(michaelis.parametreGr[1], 4, 1e-9);
    EXPECT_NEAR(michaelis.parametreGr[2], 2, 1e-9);
}

TEST_F(ModeleGr, SinusoidCrossingRules)
{
    // Row 0 above the level, then `calmes` rows on it, then two rows below, two above...:
    // the crossing leaves the level at row `calmes`, which must lie five rows before the end.
    for (auto [calmes, accepte] : {std::pair{14, true}, std::pair{15, false}}) {
        FinDocument();
        DebutDocument();
        t = Variable("t");
        u = Variable("u");
        Page(20);
        Colonne(t, [](int i) { return double(i); });
        // Row 0 is 1, rows 1..calmes-1 are 0, then pairs of -1 and 1. With 20 rows, calmes = 14
        // leaves rows 15..19 after the crossing and is accepted; 15 leaves four and is refused.
        Colonne(u, [&](int i) { return i == 0 ? 1.0 : i <= calmes - 1 ? 0.0 : ((i - calmes) / 2) % 2 == 0 ? -1.0 : 1.0; });
        EXPECT_EQ(Estime(mgSinus).modeleOK, accepte) << calmes;
    }
    // A first crossing after the middle: a long plateau, then one period.
    FinDocument();
    DebutDocument();
    t = Variable("t");
    u = Variable("u");
    // A flat 1 over rows 0..199, then one period over rows 200..300: the first crossing falls past
    // the middle and the estimate is refused.
    Donnees(301, 0, 0.01, [](double x) { return x < 2 ? 1 : std::cos(2 * pi * (x - 2)); });
    EXPECT_FALSE(Estime(mgSinus).modeleOK);
}

TEST_F(ModeleGr, PhaseOfACosineOrASineFromTheOrigin)
{
    Donnees(201, 0, 0.01, [](double x) { return std::cos(2 * pi * x / 0.5); });
    // parametreGr[4] is the phase and [3] the period. A pure cosine from t = 0 gives a phase near
    // 0.
    EXPECT_NEAR(Estime(mgSinus).parametreGr[4], 0, 0.15);
    // In sine form, a pure sine from the origin must likewise read a phase near 0, and the written
    // line switches to sin.
    ReglagesAjustement.ModeleCosinus = false;
    Colonne(u, [](int i) { return std::sin(2 * pi * i * 0.01 / 0.5); });
    TmodeleGr &m = Estime(mgSinus);
    EXPECT_NEAR(m.parametreGr[4], 0, 0.15);
    EXPECT_NEAR(m.parametreGr[3], 0.5, 0.05); // from crossings read to the row
    EXPECT_EQ(m.Expression.at(0), "u=a+b*sin(2*π*t/T+φ)");
}

// A 20 ms signal with a strong third harmonic crosses its level between the fundamental's
// crossings: the period starts from the fundamental, and the fit of the sinusoid converges
// near it.
TEST_F(ModeleGr, SinusoidPeriodFromTheFundamental)
{
    // 2·sin(ωt) written as a cosine: φ = -π/2. The crossings alone read T near 16 ms.
    const double phi = -pi / 2;
    const auto signal = [=](double x) {
        return 1 + 2 * std::cos(2 * pi * x / 0.02 + phi) + std::sin(6 * pi * x / 0.02 + 3.0);
    };
    // 1000 rows at 0.1 ms cover 0.1 s, which is five periods of 20 ms.
    Donnees(1000, 0, 1e-4, signal); // five periods
    TmodeleGr &m = Estime(mgSinus);
    ASSERT_TRUE(m.modeleOK);
    // The estimate must be within 1 % of the fundamental's period, before any fit.
    EXPECT_NEAR(m.parametreGr[3], 0.02, 2e-4);
    EXPECT_NEAR(m.parametreGr[4], phi, 0.1);
    Ajuste(m);
    EXPECT_TRUE(dialogues.vus.empty()) << dialogues.vus.at(0).message.toStdString();
    EXPECT_TRUE(P().ParamAjustes);
    // The harmonic pulls the least-squares period a little off 20 ms (t·sin 3ωt·cos ωt has
    // no zero mean): the fit stays on the fundamental, far from the 16 ms of the crossings.
    EXPECT_LT(moteur.NbreIterations, 10);
    EXPECT_NEAR(Param("T"), 0.02, 2e-4);
    EXPECT_NEAR(Param("b"), 2, 0.02);
    EXPECT_NEAR(Param("φ"), phi, 0.1);
    // Printed for inspection; nothing is checked on this output.
    std::printf("estimate T = %.6f s, phi = %.4f; fit T = %.7f s, b = %.5f, phi = %.5f, %d iterations\n",
                m.parametreGr[3], m.parametreGr[4], Param("T"), Param("b"), Param("φ"), moteur.NbreIterations);
}

TEST_F(ModeleGr, RiseStartingLateMovesTheStart)
{
    Donnees(101, 0, 0.05, [](double x) { return x < 1 ? 0 : 4 * (1 - std::exp(-(x - 1) / 0.5)); });
    const TVecteur &y = *P().ValeurVar[u];
    // The threshold is one hundredth of the total rise: 4(1 - e^-8)/100 ≈ 0.04. The first row at
    // or above it is row 21 (t = 1.05), since row 20 at t = 1 is still 0.
    const double pas = std::abs(y[100] - y[0]) / 100;
    int premier = 0;
    while (std::abs(y[premier]) < pas)
        ++premier;
    TmodeleGr &m = Estime(mgEchelon1);
    ASSERT_TRUE(m.modeleOK);
    // The estimate moves the start to the row before the rise, row 20.
    EXPECT_EQ(debut, premier - 1);
    // The asymptote a is read as the last row's value exactly.
    EXPECT_NEAR(m.parametreGr[1], y[100], 1e-12);
    // Without leave to move, the start stays.
    Estime(mgEchelon1, false);
    EXPECT_EQ(debut, 0);
}

TEST_F(ModeleGr, DecayStartingLateMovesTheTimeOrigin)
{
    auto decroissance = [](double x) { return x < 1 ? 0 : 5 * std::exp(-(x - 1) / 0.8); };
    Donnees(401, 0, 0.01, decroissance);
    TmodeleGr &m = Estime(mgRadio);
    ASSERT_TRUE(m.modeleOK);
    // The decay begins at row 100 (t = 1). The estimate moves both debut and Debut[1] there and
    // shifts t so that row 100 reads 0 and row 0 reads -1.
    EXPECT_EQ(debut, 100);
    EXPECT_EQ(P().Debut[1], 100);
    EXPECT_NEAR((*P().ValeurVar[t])[100], 0, 1e-12);
    EXPECT_NEAR((*P().ValeurVar[t])[0], -1, 1e-12);
    EXPECT_NEAR(m.parametreGr[1], 5, 1e-12);
    // τ is read to about 1 % of 0.8, and the fit refines it.
    EXPECT_NEAR(m.parametreGr[2], 0.8, 0.011);
    // A decay that the shifted exponential misses by 5 % or more moves nothing.
    Colonne(t, [](int i) { return i * 0.01; });
    Colonne(u, [&](int i) { return decroissance(i * 0.01) * (1 + 0.4 * std::sin(30.0 * i * 0.01)); });
    // The abscissas and the start are restored first, so that any move by this second estimate
    // would show.
    P().Debut[1] = 0;
    Estime(mgRadio);
    EXPECT_EQ(debut, 0);
    EXPECT_EQ(P().Debut[1], 0);
    EXPECT_EQ((*P().ValeurVar[t])[0], 0);
}

TEST_F(ModeleGr, SecondOrderLowPassWithoutResonanceCutsAtThePlateauOverRootTwo)
{
    for (bool decibel : {false, true}) {
        ReglagesAjustement.GainDecibel = decibel;
        // Q = 0.5 gives no resonance peak. The gain falls through the plateau/√2 level (or -3 dB)
        // only once.
        auto gain = [](double f) { return 2 / Module(1 - f * f / 1e4, f / 100 / 0.5); };
        Donnees(81, Decades(1, 20), [&](double f) { return decibel ? 20 * std::log10(gain(f)) : gain(f); });
        const TVecteur &x = *P().ValeurVar[t], &y = *P().ValeurVar[u];
        double plateau = 0;
        // Rows 0..4 span one decade's first quarter, from 1 Hz up to 10^0.2.
        for (int i = 0; i <= 4; ++i) // n = 80 div 20 rows after the first
            plateau += y[i] / 5;
        const double niveau = decibel ? plateau - 3 : plateau / std::sqrt(2.0);
        int i = 0;
        while (!(y[i] < niveau))
            ++i;
        TmodeleGr &m = Estime(mgPasseBas2);
        ASSERT_TRUE(m.modeleOK);
        // The cutoff estimate is exactly the frequency of the first row below the level, and G0 is
        // the plateau mean.
        EXPECT_EQ(m.parametreGr[2], x[i]) << decibel;
        EXPECT_NEAR(m.parametreGr[1], plateau, 1e-12);
    }
}

TEST_F(ModeleGr, ShortBandPassUsesFourRowsPerAsymptote)
{
    // 30 rows at ten per decade, from 100 Hz to about 79 kHz: four rows per asymptote at each end.
    Donnees(30, Decades(100, 10), [](double f) { return 3 / Module(1, 2 * (f / 1000 - 1000 / f)); });
    const TVecteur &x = *P().ValeurVar[t], &y = *P().ValeurVar[u];
    // Straight lines of ln y on ln x through rows 0..3 and 26..29, computed here.
    auto droite = [&](int de, double &pente, double &ordonnee) {
        double su = 0, sv = 0, suu = 0, suv = 0;
        for (int i = de; i < de + 4; ++i) {
            const double a = std::log(x[i]), b = std::log(y[i]);
            su += a, sv += b, suu += a * a, suv += a * b;
        }
        // Least squares over four points: slope (4Σuv - ΣuΣv)/(4Σu² - (Σu)²).
        pente = (4 * suv - su * sv) / (4 * suu - su * su);
        ordonnee = (sv - pente * su) / 4;
    };
    double s1, o1, s2, o2;
    droite(0, s1, o1);
    droite(26, s2, o2);
    // L is ln y where the two asymptotes cross: equating o1 + s1·u with o2 + s2·u gives (s2·o1 -
    // s1·o2)/(s2 - s1).
    const double L = (s2 * o1 - s1 * o2) / (s2 - s1);
    TmodeleGr &m = Estime(mgPasseBande);
    ASSERT_TRUE(m.modeleOK);
    // Q is read as the plateau 3 over the asymptotes' crossing value, exp(L).
    EXPECT_NEAR(m.parametreGr[3], 3 / std::exp(L), 1e-9);
}

TEST_F(ModeleGr, DataThatDoNotFitTheShapeAreRefused)
{
    struct Cas
    {
        const char *quoi;
        TgenreModeleGr genre;
        std::function<double(double)> f;
        std::function<double(int)> x = Pas(0, 0.05);
    };
    // By default 41 rows at a step of 0.05 span t = 0..2, and each case must be refused.
    const Cas cas[] = {
        {"power law on negative data", mgPuissance, [](double x) { return -1 - x; }},
        {"Michaelis on zeros", mgHyperbolique, [](double) { return 0.0; }},
        {"every row missing", mgAffine, [](double) { return NaN; }},
        {"every row missing, sinusoid", mgSinus, [](double) { return NaN; }},
        {"no ratio at x = 0 only", mgLineaire, [](double) { return 1.0; }, [](int) { return 0.0; }},
        {"rise that falls", mgEchelon1, [](double x) { return 5 - x; }},
        {"decay that grows", mgRadio, [](double x) { return 1 + x; }},
        // a triangle wave of period 20 rows, extrema -5 and 5 around a mean of 0
        {"damped with equal extrema", mgSinusAmorti,
         [](double x) { return std::abs((std::lround(x * 20) + 5) % 20 - 10) - 5.0; }},
        {"diverging record shorter than half a period", mgSinusDiverge, [](double x) { return std::cos(2 * pi * x / 40); }},
    };
    for (const Cas &c : cas) {
        FinDocument();
        DebutDocument();
        t = Variable("t");
        u = Variable("u");
        // The document is restarted per case, so each refusal rests on its own data alone.
        Donnees(41, c.x, c.f);
        EXPECT_FALSE(Estime(c.genre).modeleOK) << c.quoi;
    }
}

} // namespace
