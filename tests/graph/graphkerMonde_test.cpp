// Axis worlds: ranges from data, tick steps, labels, user ranges; vector worlds.
#include "graph/graphkerMonde.h"
#include "numerics/uniteker.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

Tmonde mondeSur(std::vector<double> v, bool zeroInclus, Tgraduation g = gLin)
{
    Tmonde m;
    m.Graduation = g;
    m.zeroInclus = zeroInclus;
    m.reset(false);
    m.Trouve(v, 0, int(v.size()) - 1);
    return m;
}

TEST(Monde, CreateAndReset)
{
    Tmonde m;
    EXPECT_EQ(m.MinidB, 1e-6);
    EXPECT_TRUE(m.zeroInclus);
    EXPECT_EQ(m.minDefaut, 0);
    EXPECT_EQ(m.maxDefaut, 1);
    EXPECT_EQ(m.mini, 0);
    EXPECT_EQ(m.maxi, 0);
    m.Graduation = gLog;
    m.reset(false);
    EXPECT_FALSE(m.zeroInclus);
    EXPECT_TRUE(std::isnan(m.mini) && std::isnan(m.maxi));
    Tgrandeur date;
    date.FormatU = fDate;
    Tmonde d;
    d.Axe = &date;
    d.reset(true); // polar asks for zero, a date axis refuses it
    EXPECT_FALSE(d.zeroInclus);
}

TEST(Monde, LinearRangeGetsAMarginThatNeverCrossesZero)
{
    const struct { std::vector<double> v; bool zero; double mini, maxi; } cas[] = {
        {{0, 10}, true, 0, 10.4},
        {{2, 5, 10}, true, 0, 10.4},
        {{2, 10}, false, 1.68, 10.32},
        {{-10, -2}, false, -10.32, -1.68},
        {{-10, -0.1}, false, -10.396, 0},
    };
    for (const auto &c : cas) {
        const Tmonde m = mondeSur(c.v, c.zero);
        EXPECT_NEAR(m.mini, c.mini, 1e-12) << c.v[0];
        EXPECT_NEAR(m.maxi, c.maxi, 1e-12) << c.v[0];
    }
}

TEST(Monde, MissingAndInfiniteValuesAreSkipped)
{
    const double inf = INFINITY;
    Tmonde m = mondeSur({NAN, inf, 2, -inf, 10, NAN}, false);
    EXPECT_NEAR(m.mini, 1.68, 1e-12);
    EXPECT_NEAR(m.maxi, 10.32, 1e-12);
    Tmonde vide = mondeSur({NAN, inf}, false);
    EXPECT_TRUE(std::isnan(vide.mini));
    vide.setDefaut();
    EXPECT_EQ(vide.mini, 1);
    EXPECT_EQ(vide.maxi, 2);
    vide.setDelta(true);
    EXPECT_TRUE(std::isfinite(vide.deltaAxe) && vide.deltaAxe > 0);
    // Ranges grow, never shrink, over several curves; indexes beyond the column are ignored.
    m.Trouve(std::vector<double>{20, 1}, 0, 5);
    EXPECT_NEAR(m.maxi, 20 + (20 - 1) / 25.0, 1e-9);
}

TEST(Monde, LogAndDecibelRanges)
{
    const Tmonde l = mondeSur({1, 10, 1000}, true, gLog);
    EXPECT_NEAR(l.mini, -0.05, 1e-12);
    EXPECT_NEAR(l.maxi, 3.05, 1e-12);
    const Tmonde d = mondeSur({1e-5, 1, 1e5}, true, gdB); // 200 dB of data
    EXPECT_NEAR(d.maxi, 100, 1e-9);
    EXPECT_NEAR(d.mini, -20, 1e-9);
    AxeLogImpossible = false;
    const Tmonde z = mondeSur({0, 1, 2}, true, gLog);
    EXPECT_EQ(z.Graduation, gLin);
    EXPECT_TRUE(AxeLogImpossible);
}

// What a decibel world does with each kind of data: zeros and tiny values lie on the floor
// and the axis stays in dB; a negative value turns it linear, reported as a log axis is.
TEST(Monde, DecibelWorldByKindOfData)
{
    const double inf = INFINITY;
    const struct
    {
        const char *genre;
        std::vector<double> v;
        Tgraduation graduation;
        double mini, maxi;
    } cas[] = {
        {"negative", {-1, -4, -10}, gLin, -10.36, -0.64},
        {"zero", {0, 1, 10}, gdB, -100, 20},
        {"negative zero", {-0.0, 1, 10}, gdB, -100, 20},
        {"tiny", {1e-20, 1e-300, 1e-3, 1}, gdB, -120, 0},
        {"all on the floor", {0, 1e-20}, gdB, -120, -80},
        {"mixed", {-1, 0, 1}, gLin, -1.08, 1.08},
        {"mixed, huge", {3.77e71, -3.77e71}, gLin, -3.77e71 * 1.08, 3.77e71 * 1.08},
        {"missing values", {NAN, 1, -inf, 100}, gdB, 0, 40},
    };
    for (const auto &c : cas) {
        AxeLogImpossible = false;
        const Tmonde m = mondeSur(c.v, false, gdB);
        EXPECT_EQ(m.Graduation, c.graduation) << c.genre;
        EXPECT_EQ(AxeLogImpossible, c.graduation == gLin) << c.genre;
        EXPECT_NEAR(m.mini, c.mini, std::fabs(c.mini) * 1e-12 + 1e-12) << c.genre;
        EXPECT_NEAR(m.maxi, c.maxi, std::fabs(c.maxi) * 1e-12 + 1e-12) << c.genre;
    }
    AxeLogImpossible = false;
}

// A floor that is not a positive value (a figure in dB stored as the value, a file's
// zero) gives the default floor, never a range of NaN.
TEST(Monde, DecibelFloorNotPositiveIsTheDefault)
{
    for (const double plancher : {-60.0, 0.0, double(NAN)}) {
        Tmonde m;
        m.Graduation = gdB;
        m.MinidB = plancher;
        m.reset(false);
        m.Trouve(std::vector<double>{0, 1, 10}, 0, 2);
        EXPECT_EQ(m.mini, -100) << plancher;
        EXPECT_EQ(m.maxi, 20) << plancher;
        EXPECT_EQ(m.versMonde(0), -120) << plancher;
    }
    const struct { double plancher; int dB; } figures[] = {
        {1e-6, -120}, {1e-3, -60}, {1, 0}, {2e-6, -114}, {0, -120}, {-60, -120}, {NAN, -120}, {INFINITY, -120}};
    for (const auto &f : figures)
        EXPECT_EQ(PlancherEnDecibels(f.plancher), f.dB) << f.plancher;
    for (const int dB : {-300, -120, -60, 0, 10})
        EXPECT_EQ(PlancherEnDecibels(PlancherDeDecibels(dB)), dB) << dB;
}

TEST(Monde, SetDefautGivesAUsableRange)
{
    const struct { Tgraduation g; double mini, maxi, attendu; } cas[] = {
        {gLin, 3, 3, 4}, {gLog, 1, 1.05, 2}, {gdB, -20, -19.5, 0}, {gLin, 3, 5, 5}};
    for (auto c : cas) {
        Tmonde m;
        m.Graduation = c.g;
        m.mini = c.mini;
        m.maxi = c.maxi;
        m.setDefaut();
        EXPECT_EQ(m.maxi, c.attendu);
    }
}

struct Pas
{
    double mini, maxi;
    bool grandAxe;
    double delta; // minor step
    int nticks;
    double exposant;
};

TEST(Monde, AutomaticTickSteps)
{
    const Pas cas[] = {
        {0, 10.4, true, 0.5, 4, 1},
        {0, 10.4, false, 1, 5, 1},
        {0, 1, true, 0.1 / 5, 5, 1},  // a range of exactly 1: step 0.1 on a long axis
        {0, 1, false, 0.2 / 4, 4, 1}, // and 0.2 on a short one
        {0, 0.5, true, 0.1 / 5, 5, 1},
        {0, 0.005, true, 0.001 / 5, 5, 1e-3},
        {0, 0.0005, true, 0.0001 / 5, 5, 1e-6}, // k = -4: floor division gives 10^-6
        {0, 25000, true, 5000 / 5.0, 5, 1e3},
    };
    for (const Pas &c : cas) {
        Tmonde m;
        m.mini = c.mini;
        m.maxi = c.maxi;
        m.setDelta(c.grandAxe);
        EXPECT_NEAR(m.deltaAxe, c.delta, c.delta * 1e-12) << c.maxi << " " << c.grandAxe;
        EXPECT_EQ(m.Nticks, c.nticks) << c.maxi;
        EXPECT_DOUBLE_EQ(m.exposant, c.exposant) << c.maxi;
    }
}

TEST(Monde, LabelDigitsFirstTickAndPolarStart)
{
    Tmonde m;
    m.mini = -3.3;
    m.maxi = 10.4;
    m.setDelta(true); // step 2, 4 minor ticks of 0.5
    EXPECT_EQ(m.deltaAxe, 0.5);
    EXPECT_EQ(m.pointDebut, -2);
    EXPECT_EQ(m.NbreChiffres, 3);
    EXPECT_EQ(m.TickDebut, 0);
    m.Polaire = true;
    m.setDelta(true);
    EXPECT_EQ(m.pointDebut, 0.5);
    EXPECT_EQ(m.TickDebut, 1);
    Tmonde l;
    l.Graduation = gLog;
    l.autoTick = false;
    l.mini = -0.05;
    l.maxi = 3.05;
    l.setDelta(true);
    EXPECT_TRUE(l.autoTick);
    EXPECT_EQ(l.NbreChiffres, 5);
    EXPECT_EQ(l.exposant, 1);
}

TEST(Monde, ManualTickStep)
{
    Tmonde m;
    m.mini = 0;
    m.maxi = 10;
    m.autoTick = false;
    m.deltaAxe = -0.25; // taken as its absolute value: 40 ticks
    m.setDelta(true);
    EXPECT_FALSE(m.autoTick);
    EXPECT_EQ(m.deltaAxe, 0.25);
    EXPECT_EQ(m.Nticks, 2); // 10/0.25 meets 20 on the step 5·10^-1: labelled every 0.5
    EXPECT_TRUE(MessagesDifferes.isEmpty());

    // 1000 ticks: the message waits for the end of the painting, ticks become automatic.
    m.mini = 0;
    m.maxi = 1;
    m.deltaAxe = 0.001;
    m.setDelta(true);
    EXPECT_TRUE(m.autoTick);
    EXPECT_NEAR(m.deltaAxe, 0.02, 1e-15);
    ASSERT_EQ(MessagesDifferes.size(), 1);
    EXPECT_EQ(MessagesDifferes[0], constmes::erNombreGraduations);
    QStringList vus;
    const TgardeAfficheMessageDiffere affiche([&vus](const QString &s) { vus << s; });
    AfficheMessagesDifferes();
    EXPECT_EQ(vus, QStringList{constmes::erNombreGraduations});
    EXPECT_TRUE(MessagesDifferes.isEmpty());
}

// The step alone, before the axis takes it: typed, refused, automatic on a long or short axis.
TEST(Monde, TickStepAsAPureFunction)
{
    struct Cas {
        double etendue, pasManuel;
        bool manuel, grandAxe;
        TstatutPas statut;
        double pas;
        int nticks, puissance;
    };
    const Cas cas[] = {
        {10, 0.25, true, true, TstatutPas::Manuel, 0.25, 2, -1},
        {1, 0.001, true, true, TstatutPas::Refuse, 0.1, 5, 0}, // 1000 ticks: automatic
        {1, 0, false, true, TstatutPas::Automatique, 0.1, 5, 0},
        {1, 0, false, false, TstatutPas::Automatique, 0.2, 4, 0},
        {25000, 0, false, true, TstatutPas::Automatique, 5000, 5, 4},
    };
    for (const Cas &c : cas) {
        const TpasGraduation r = PasGraduation(c.etendue, c.pasManuel, c.manuel, c.etendue, c.grandAxe);
        EXPECT_EQ(r.statut, c.statut) << c.etendue << ' ' << c.pasManuel;
        EXPECT_DOUBLE_EQ(r.pas, c.pas) << c.etendue << ' ' << c.pasManuel;
        EXPECT_EQ(r.nticks, c.nticks) << c.etendue << ' ' << c.pasManuel;
        EXPECT_EQ(r.puissance, c.puissance) << c.etendue << ' ' << c.pasManuel;
    }
}

// Ticks counted from an index, v = pointDebut + k·deltaAxe below fin: at least one, at most
// TicksMax, and a minor step lost in the rounding of the values is known.
TEST(Monde, TickCountFromAnIndex)
{
    const double inf = INFINITY;
    const struct { double debut, pas, fin; int n; bool avance; } cas[] = {
        {0, 0.5, 10.4, 21, true},
        {0, 1, 10, 10, true},    // fin itself is not a tick
        {5, 1, 2, 1, true},      // at least one
        {0, 0, 1, 1, false},     // no step
        {0, NAN, 1, 1, false},
        {0, 1e-300, 1, TicksMax, false}, // lost at 1
        {1e18, 50, 1e18 + 1024, 20, false}, // 50 is below half the gap between doubles there
        {-1.6e308, 5e306, 1.08e308, 54, true}, // a span beyond the largest double
        {0, 1, inf, TicksMax, false},
    };
    for (const auto &c : cas) {
        Tmonde m;
        m.pointDebut = c.debut;
        m.deltaAxe = c.pas;
        EXPECT_EQ(m.nombreTicks(c.fin), c.n) << c.debut << ' ' << c.pas;
        EXPECT_EQ(m.pasMineurAvance(c.fin), c.avance) << c.debut << ' ' << c.pas;
    }
}

TEST(Monde, DurationAndDateTicks)
{
    Tgrandeur duree;
    duree.FormatU = fLongueDuree;
    const struct { double maxi, pas; const char *format; } cas[] = {
        {36000, 3600, "dd\"j \"hh"},
        {172800, 8 * 3600, "dd\"j \"hh"},
        {216000, 12 * 3600, "dd\"j \"hh"},
        {10 * 86400, 2 * 86400, "dd\"j\""},
        {3000, 540, "hh:mm"},
        {7200, 1800, "hh:mm"},
    };
    for (auto c : cas) {
        Tmonde m;
        m.Axe = &duree;
        m.mini = 0;
        m.maxi = c.maxi;
        m.setDelta(true);
        EXPECT_EQ(m.deltaAxe, c.pas) << c.maxi;
        EXPECT_EQ(m.formatDuree, QString::fromUtf8(c.format));
        EXPECT_EQ(m.NbreChiffres, m.formatDuree.size());
        EXPECT_EQ(m.Nticks, 1);
    }
    Tgrandeur date;
    date.FormatU = fDateTime;
    Tmonde d;
    d.Axe = &date;
    d.mini = 45000.3;
    d.maxi = 45010;
    d.setDelta(true);
    EXPECT_EQ(d.deltaAxe, 2);
    EXPECT_EQ(d.formatDuree, QStringLiteral("dd\"j\" hh"));
    EXPECT_EQ(d.Arrondi, 1.0 / 24);
    EXPECT_EQ(d.pointDebut, 45000);
    d.maxi = 45000.5; // 0.2 day: quarter hours
    d.setDelta(true);
    EXPECT_NEAR(d.deltaAxe, 1.0 / 24, 1e-15);
    EXPECT_EQ(d.formatDuree, QStringLiteral("hh:mm"));
    // Label of a date: rounded to its unit, written in its format.
    d.Arrondi = 1.0 / 1440;
    EXPECT_EQ(d.FormatMonde(45000 + 13.5 / 24 + 0.2 / 1440), QStringLiteral("13:30"));
}

TEST(Monde, PiAndDegreeTicks)
{
    ReglagesGraphe.GraduationPi = true;
    Tgrandeur rad, deg;
    rad.imposeNomUnite(QStringLiteral("rad"));
    deg.imposeNomUnite(QStringLiteral("°"));
    Tmonde m;
    m.Axe = &rad;
    m.mini = 0;
    m.maxi = 6.3;
    m.setDelta(true);
    EXPECT_TRUE(m.graduationPiActive);
    EXPECT_DOUBLE_EQ(m.deltaAxe, M_PI / 4);
    m.maxi = 14; // s = 14/9, 12s/π = 5.94: 6 twelfths, not 5
    m.setDelta(true);
    EXPECT_DOUBLE_EQ(m.deltaAxe, M_PI / 2);
    m.Axe = &deg;
    m.mini = -180;
    m.maxi = 180;
    m.setDelta(true);
    EXPECT_FALSE(m.graduationPiActive);
    EXPECT_EQ(m.deltaAxe, 45);
    EXPECT_EQ(m.pointDebut, -180);
    m.mini = 0;
    m.maxi = 600; // 75 becomes 90
    m.setDelta(true);
    EXPECT_EQ(m.deltaAxe, 90);
    ReglagesGraphe.GraduationPi = false;
    m.setDelta(true);
    EXPECT_EQ(m.Nticks * m.deltaAxe, 100);
}

TEST(Monde, AffecteKeepsDoublePrecisionAndItsLimits)
{
    Tmonde m;
    m.mini = 45000;
    m.maxi = 45000 + 1.0 / 24; // one hour of a date axis over 600 pixels
    m.a = 600 / (m.maxi - m.mini);
    m.b = 50 - m.mini * m.a;
    m.minInt = 0;
    m.maxInt = 700;
    EXPECT_NEAR(m.affecte(45000 + 1.0 / 48), 350, 1e-3);
    EXPECT_EQ(m.affecte(NAN), -1);
    EXPECT_EQ(m.affecte(45000 + 0.1), -1); // beyond maxInt
    EXPECT_EQ(m.affecte(45000 - 0.1), -1);
    EXPECT_EQ(m.affecte(INFINITY), -1);
}

TEST(Monde, UserRange)
{
    Tmonde m;
    m.SetMinMaxDefaut(5, -3);
    EXPECT_EQ(m.minDefaut, -3);
    EXPECT_EQ(m.maxDefaut, 5);
    EXPECT_EQ(m.mini, -3);
    EXPECT_TRUE(m.zeroInclus);
    m.SetMinMaxDefaut(2, 5);
    EXPECT_FALSE(m.zeroInclus);
    m.Graduation = gLog;
    m.SetMinMaxDefaut(0, 10);
    EXPECT_EQ(m.minDefaut, 1);
    EXPECT_EQ(m.mini, 0);
    EXPECT_EQ(m.maxi, 1);
    m.SetMinMaxDefaut(1e300, INFINITY);
    EXPECT_EQ(m.minDefaut, 1);
    EXPECT_EQ(m.maxDefaut, 100);
    EXPECT_EQ(m.maxi, 2);
    m.Graduation = gdB;
    m.SetMinMaxDefaut(0.01, 10);
    EXPECT_NEAR(m.mini, -40, 1e-12);
    EXPECT_NEAR(m.maxi, 20, 1e-12);
    m.mini = -20;
    m.maxi = 40;
    m.GetMinMaxDefaut();
    EXPECT_NEAR(m.minDefaut, 0.1, 1e-15);
    EXPECT_NEAR(m.maxDefaut, 100, 1e-12);
    m.maxi = 1e6; // 10^50000: the power overflows
    m.GetMinMaxDefaut();
    EXPECT_EQ(m.minDefaut, 1);
    EXPECT_EQ(m.maxDefaut, 100);
    EXPECT_EQ(m.mini, 0);
    EXPECT_EQ(m.maxi, 40);
}

TEST(Monde, LabelTexts)
{
    Tmonde l;
    l.Graduation = gLog;
    const struct { double x; const char *texte; } log[] = {
        {1, "1"}, {20, "20"}, {1000, "1·10³"}, {3e6, "3·10⁶"}, {2e-6, "2·10⁻⁶"}, {0, ""}, {1e60, ""}};
    for (auto c : log)
        EXPECT_EQ(l.FormatMonde(c.x), QString::fromUtf8(c.texte)) << c.x;
    SeparateurDecimal = QLatin1Char(',');
    EXPECT_EQ(l.FormatMonde(0.002), QStringLiteral("0,002"));
    EXPECT_EQ(l.FormatMonde(0.5), QStringLiteral("0,5"));

    Tmonde m;
    m.mini = 0;
    m.maxi = 25000;
    m.setDelta(true);
    EXPECT_EQ(m.FormatMonde(20000), QStringLiteral("20"));
    EXPECT_EQ(m.FormatMonde(12500), QStringLiteral("12,5"));
    Tgrandeur g;
    m.Axe = &g;
    EXPECT_EQ(m.FormatMonde(1e-12), QStringLiteral("0"));
    Tgrandeur duree;
    duree.FormatU = fLongueDuree;
    m.Axe = &duree;
    EXPECT_EQ(m.FormatMonde(90061), QStringLiteral("1j1h"));
}

// The texts of the labelled ticks of a linear world below maxi, each value once (where the
// step is lost in the rounding, neighbouring ticks fall on one double).
QStringList etiquettes(const Tmonde &m)
{
    QStringList r;
    const int n = m.nombreTicks(m.maxi);
    double dernier = -INFINITY;
    for (int k = 0; k < n; ++k)
        if ((m.TickDebut + k) % m.Nticks == 0 && m.tick(k) > dernier) {
            dernier = m.tick(k);
            r << m.FormatMonde(dernier);
        }
    return r;
}

// A range narrow beside its values (a quantity nearly constant far from zero): each label
// keeps the digits that tell it from its neighbours, up to all the digits of a double.
TEST(Monde, NarrowRangeFarFromZeroLabelsDiffer)
{
    SeparateurDecimal = u'.';
    Tmonde m;
    m.mini = 1.2345e17;
    m.maxi = 1.23454e17;
    m.setDelta(true); // labelled every 5·10¹¹, shown in 10¹²
    EXPECT_EQ(m.exposant, 1e12);
    EXPECT_EQ(etiquettes(m), QString("123450 123450.5 123451 123451.5 123452 123452.5 123453 123453.5")
                                 .split(' '));

    const struct { double mini, maxi; bool grandAxe; } cas[] = {
        {1.7e17, 1.7e17 + 3e10, false}, {-2.5e17 - 4e12, -2.5e17, true}, {1e17, 1e17 + 6400, true},
        {1.7e9, 1.7e9 + 1e-4, true},    {4.2e-17, 4.2e-17 + 1e-27, true}};
    for (const auto &c : cas) {
        Tmonde w;
        w.mini = c.mini;
        w.maxi = c.maxi;
        w.setDelta(c.grandAxe);
        const QStringList t = etiquettes(w);
        ASSERT_GE(t.size(), 2) << c.mini;
        for (qsizetype i = 1; i < t.size(); ++i)
            EXPECT_NE(t[i], t[i - 1]) << c.mini << ' ' << i;
        EXPECT_LE(w.NbreChiffres, 17) << c.mini;
    }
}

TEST(MondeVecteur, ScaleAndPixels)
{
    TmondeVecteur v;
    EXPECT_TRUE(v.vitesse);
    EXPECT_EQ(v.MondeOrd, 1);
    const struct { double maxi, echelle; } cas[] = {{3.7, 2}, {0.07, 0.05}, {10, 10}, {999, 500}, {1.5, 1}};
    for (auto c : cas) {
        v.Reset();
        const TVecteur x{0, c.maxi / 2, NAN, -c.maxi}, y{0, 0, 1e9, c.maxi / 10};
        v.Trouve(&x, &y, 4);
        EXPECT_TRUE(v.defini);
        EXPECT_EQ(v.maxi, c.maxi);
        EXPECT_NEAR(v.echelle, c.echelle, 1e-12) << c.maxi;
    }
    v.Reset();
    const TVecteur x{1, 2, 3};
    v.Trouve(&x, nullptr, 3);
    EXPECT_FALSE(v.defini);
    v.ax = 2;
    v.ay = -3;
    QPointF P;
    v.GetEntier(1.25, NAN, P);
    EXPECT_EQ(P, QPointF(2, -1)); // 2.5 rounds to 2
    v.GetEntier(1e300, 1, P);
    EXPECT_EQ(P, QPointF(-1, -3));
}

TEST(MondeVecteur, PolarComponents)
{
    TmondeVecteur v;
    double x, y;
    v.GetPolaire(2, M_PI / 2, 1, 3, 0, 0, x, y); // R = 1, T = 6
    EXPECT_NEAR(x, -6, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    v.vitesse = false;
    v.GetPolaire(2, 0, 1, 3, 5, 7, x, y); // R = 5 - 18, T = 14 + 6
    EXPECT_NEAR(x, -13, 1e-12);
    EXPECT_NEAR(y, 20, 1e-12);
}

} // namespace
