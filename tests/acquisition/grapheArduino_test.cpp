// The live graph: ranges, graduations, titles, oversampling and what it draws.
#include "acquisition/grapheArduino.h"
#include "graph/graphkerEnregistreur.h"
#include "numerics/affichenombre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// One case for GetMinMax: the typed Mini and Maxi cells as text, the stored values, and the range
// the channel should end up with.
struct CasPlage
{
    const char *mini, *maxi;
    std::vector<double> valeurs;
    double attenduMini, attenduMaxi;
};

class GrapheArduino : public ::testing::Test
{
protected:
    // The expected labels below, such as "0.5", are written with a point, so the decimal separator
    // is set to it before every test.
    void SetUp() override { SeparateurDecimal = u'.'; }
    // Channel k over the values, time t = j.
    void remplit(int k, const std::vector<double> &v)
    {
        // Channel 0 gets time j and channel k the values, then the point count is set; the other
        // channels keep whatever they held.
        for (std::size_t j = 0; j < v.size(); ++j) {
            g.monde[0]->Valeur[j] = double(j);
            g.monde[std::size_t(k)]->Valeur[j] = v[j];
        }
        g.setNbrePoints(int(v.size()));
    }
    std::vector<QString> textes() const
    {
        std::vector<QString> t;
        // The text of each Texte primitive the canvas recorded, in the order it was drawn.
        for (const Tprimitive &p : canvas.deGenre(Tprimitive::Texte))
            t.push_back(p.texte);
        return t;
    }
    void dessine()
    {
        // The plot is fixed at 800 x 400 before DrawG, so the drawn positions do not depend on any
        // widget.
        g.limiteCourbe = QRectF(0, 0, 800, 400);
        g.DrawG(canvas);
    }
    static bool contient(const std::vector<QString> &v, const QString &s)
    {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    TgrapheArduino g;
    // The canvas records primitives instead of painting; a test that draws twice clears its list
    // in between.
    TcanvasEnregistreur canvas;
};

TEST_F(GrapheArduino, RangesAreAutomaticWithAMarginOrTypedAsAMinimumExtent)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Worked cases: {2, 5, 10} spans 8 and the larger margin is 12/16 = 0.75, giving 1.25 and
    // 10.75. For {0.5, 3, 10} the lower end is expected at 0, not below it. The empty world gives
    // 0 and 1 + 1/16.
    const CasPlage cas[] = {
        {"", "", {}, 0, 1.0625},                   // the empty world
        {"", "", {2, 5, 10}, 1.25, 10.75},         // margin max(8/16, 12/16)
        {"", "", {0.5, 3, 10}, 0, 10.65625},       // the lower end falls below the margin
        {"0", "1023", {0, 512, 1023}, 0, 1023},    // typed: no margin
        {"0", "1023", {0, 1100, 1023}, 0, 1100},   // a typed range is not a clip
        {"0", "1", {90, 10, 20, 30}, 0, 90},       // ... for the first point either
        {"0", "1", {-5, 0.5}, -5, 1},
        {"", "", {2, nan, 10, inf}, 1.25, 10.75},  // values that are not finite are left out
        {"abc", "", {2, 10}, 1.25, 10.75},         // a cell that is not a number is automatic
    };
    // Each case starts from a new TmondeArduino, so no range carries over from the case before.
    for (const CasPlage &c : cas) {
        TmondeArduino m;
        m.FminiStr = QString::fromUtf8(c.mini);
        m.FmaxiStr = QString::fromUtf8(c.maxi);
        for (std::size_t j = 0; j < c.valeurs.size(); ++j)
            m.Valeur[j] = c.valeurs[j];
        // The second argument is 0 here, so only the stored values count; the next test passes 4
        // with ValeurNew filled.
        m.GetMinMax(int(c.valeurs.size()), 0, false);
        // Tags a failure with the number of values in the case.
        SCOPED_TRACE(c.valeurs.size());
        EXPECT_DOUBLE_EQ(m.mini, c.attenduMini);
        EXPECT_DOUBLE_EQ(m.maxi, c.attenduMaxi);
    }
}

// A sweep in progress and the oscilloscope's block being received: their first value counts too.
TEST_F(GrapheArduino, TheNewPointsFromTheFirstOneWidenATypedRange)
{
    TmondeArduino m;
    m.FminiStr = QStringLiteral("0");
    m.FmaxiStr = QStringLiteral("1023");
    const double nouveaux[] = {1500, 10, 20, 30};
    for (std::size_t j = 0; j < 4; ++j)
        m.ValeurNew[j] = nouveaux[j];
    // The stored -7 is below the typed Mini of 0 and the new 1500 is above the typed Maxi of 1023;
    // both ends widen.
    m.Valeur[0] = -7;
    m.GetMinMax(1, 4, false);
    EXPECT_DOUBLE_EQ(m.mini, -7);
    EXPECT_DOUBLE_EQ(m.maxi, 1500);
}

TEST_F(GrapheArduino, ChannelTicksAreInThousandsInOscilloscopeStyle)
{
    g.isOscillo = true;
    TmondeArduino &m = *g.monde[1];
    m.nom = QStringLiteral("EA0");
    m.mini = 0;
    m.maxi = 1023;
    // Over 0..1023 in oscilloscope style, setDelta gives ticks every 500. The labels are then in
    // thousands: 500 reads "0.5" and the title carries "/1000".
    m.setDelta();
    EXPECT_DOUBLE_EQ(m.deltaAxe, 500);
    EXPECT_EQ(m.formatMonde(500), QStringLiteral("0.5"));
    EXPECT_EQ(m.formatMonde(1000), QStringLiteral("1"));
    EXPECT_EQ(m.getTitreOscillo(), QStringLiteral("EA0/1000"));
}

TEST_F(GrapheArduino, TimeInMicrosecondsIsLabelledInMilliseconds)
{
    g.isOscillo = true;
    g.monde[0]->nom = QStringLiteral("t");
    g.monde[0]->unite = QStringLiteral("s");
    g.monde[0]->FminiStr = QStringLiteral("0");
    g.monde[0]->FmaxiStr = QStringLiteral("51200");
    g.monde[1]->FminiStr = QStringLiteral("0");
    g.monde[1]->FmaxiStr = QStringLiteral("1023");
    // Sixteen points of 100 at t = 0..15, with time typed from 0 to 51200.
    remplit(1, std::vector<double>(16, 100));
    dessine();
    // Time ticks every 20000 are labelled "20", "40" and so on under the title "t/ms".
    EXPECT_DOUBLE_EQ(g.monde[0]->deltaAxe, 20000);
    const auto t = textes();
    EXPECT_TRUE(contient(t, QStringLiteral("20")));
    EXPECT_TRUE(contient(t, QStringLiteral("40")));
    EXPECT_TRUE(contient(t, QStringLiteral("t/ms")));
    // No label reading "0" is drawn at the origin tick.
    EXPECT_FALSE(contient(t, QStringLiteral("0"))); // the tick at 0 carries no label

    // Without a prefix left, no blank stands in for it.
    TmondeArduino m;
    m.nom = QStringLiteral("t");
    m.unite = QStringLiteral("s");
    // With the mega coefficient the title is expected as "t/s", with no blank before the unit.
    m.c = CoefUnite::mega;
    EXPECT_EQ(m.getTitreOscillo(), QStringLiteral("t/s"));
}

TEST_F(GrapheArduino, TitlesCarryThePrefixOfTheGraduation)
{
    TmondeArduino m;
    m.nom = QStringLiteral("U");
    // Without a unit the title is the name alone.
    EXPECT_EQ(m.getTitre(), QStringLiteral("U"));
    m.unite = QStringLiteral("V");
    m.mini = 0;
    m.maxi = 5000;
    // A range of 0..5000 puts the kilo prefix on the unit: "U/kV".
    m.setDelta();
    EXPECT_EQ(m.getTitre(), QStringLiteral("U/kV"));
    m.unite = QStringLiteral("m/s");
    m.maxi = 5;
    m.setDelta();
    // A compound unit such as "m/s" follows the name after a blank, never after a slash.
    EXPECT_EQ(m.getTitre(), QStringLiteral("U m/s"));
}

TEST_F(GrapheArduino, OversamplingPassesThroughTheSamples)
{
    // 256 samples: a sine plus a small period-7 ramp.
    std::vector<double> v(256);
    for (std::size_t k = 0; k < v.size(); ++k)
        v[k] = std::sin(0.1 * double(k)) + 0.01 * double(k % 7);
    remplit(1, v);
    // Order 16 over 256 samples gives 256 x 16 = 4096 oversampled points.
    g.ordreSinc = 16;
    g.avecSinc = true;
    g.InterpoleSinc(1);
    EXPECT_TRUE(g.avecSinc);
    ASSERT_EQ(g.NbreSinc(), 4096);
    for (int k = 0; k < 256; ++k) {
        // Every 16th oversampled value must equal its sample exactly, not merely closely; time at
        // index 8 lies halfway between t = 0 and t = 1.
        EXPECT_EQ(g.monde[1]->ValeurSinc[std::size_t(k * 16)], v[std::size_t(k)]) << k;
        EXPECT_DOUBLE_EQ(g.monde[0]->ValeurSinc[std::size_t(k * 16)], double(k));
    }
    EXPECT_DOUBLE_EQ(g.monde[0]->ValeurSinc[8], 0.5);

    // At 8192 samples InterpoleSinc turns avecSinc off.
    remplit(1, std::vector<double>(8192, 1.0));
    g.InterpoleSinc(1);
    EXPECT_FALSE(g.avecSinc);
}

TEST_F(GrapheArduino, FewerThanNinePointsDrawNoCurve)
{
    // mondeMax of 2 draws channels 1 and 2. Eight points give no polyline, nine give one per
    // channel in couleurVoie[1] and couleurVoie[2].
    g.mondeMax = 2;
    remplit(1, std::vector<double>(8, 1.0));
    dessine();
    EXPECT_TRUE(canvas.deGenre(Tprimitive::Polyligne).empty());

    canvas.primitives.clear();
    remplit(1, std::vector<double>(9, 1.0));
    dessine();
    const auto lignes = canvas.deGenre(Tprimitive::Polyligne);
    ASSERT_EQ(lignes.size(), 2u); // one per channel
    EXPECT_EQ(lignes[0].couleur, couleurVoie[1]);
    EXPECT_EQ(lignes[1].couleur, couleurVoie[2]);
    EXPECT_EQ(lignes[0].points.size(), 9u);
}

// Oversampling on, a block it is refused for (a sample left out) is drawn as it came, never with
// the oversampled points of the block before.
TEST_F(GrapheArduino, ABlockThatCannotBeOversampledIsDrawnAsItCame)
{
    g.ordreSinc = 4;
    g.avecSinc = true;
    std::vector<double> v(64);
    for (std::size_t j = 0; j < v.size(); ++j)
        v[j] = std::sin(0.2 * double(j));
    remplit(1, v);
    dessine();
    // Order 4 over 64 samples gives 256 drawn points.
    ASSERT_EQ(canvas.deGenre(Tprimitive::Polyligne).at(0).points.size(), 256u);
    for (std::size_t j = 0; j < v.size(); ++j) { // the next block: sample 30 left out
        // Time jumps from 29 to 31 at j = 30. avecSinc stays on, but the 64 raw points are drawn.
        g.monde[0]->Valeur[j] = double(j < 30 ? j : j + 1);
        g.monde[1]->Valeur[j] = 100 + double(j);
    }
    canvas.primitives.clear();
    dessine();
    EXPECT_TRUE(g.avecSinc);
    const auto lignes = canvas.deGenre(Tprimitive::Polyligne);
    ASSERT_EQ(lignes.size(), 1u);
    ASSERT_EQ(lignes[0].points.size(), v.size());
    const TmondeArduino &t = *g.monde[0], &y = *g.monde[1];
    for (std::size_t j = 0; j < v.size(); ++j) {
        EXPECT_DOUBLE_EQ(lignes[0].points[j].x(), t.RealToWindow(t.Valeur[j])) << j;
        EXPECT_DOUBLE_EQ(lignes[0].points[j].y(), y.RealToWindow(100 + double(j))) << j;
    }
}

TEST_F(GrapheArduino, RollingDisplayStartsAtTheOldestPoint)
{
    std::vector<double> v(20);
    for (std::size_t j = 0; j < v.size(); ++j)
        v[j] = double(j);
    remplit(1, v);
    // The roll starts at stored index 5 (value 5) at t = 0. Point 15 wraps to index (5 + 15) mod
    // 20 = 0, at t = 15 x 0.5 = 7.5.
    g.indexRoll = 5;
    g.deltatRoll = 0.5;
    dessine();
    const auto lignes = canvas.deGenre(Tprimitive::Polyligne);
    ASSERT_EQ(lignes.size(), 1u);
    const TmondeArduino &t = *g.monde[0], &y = *g.monde[1];
    ASSERT_EQ(lignes[0].points.size(), 20u);
    EXPECT_DOUBLE_EQ(lignes[0].points[0].x(), t.RealToWindow(0));
    EXPECT_DOUBLE_EQ(lignes[0].points[0].y(), y.RealToWindow(5));
    EXPECT_DOUBLE_EQ(lignes[0].points[15].x(), t.RealToWindow(7.5));
    EXPECT_DOUBLE_EQ(lignes[0].points[15].y(), y.RealToWindow(0));
}

TEST_F(GrapheArduino, PointModeDrawsStoredPointsAndTheCurrentValues)
{
    // Stored points are drawn as circles, channel 1 across and channel 2 up; the current values
    // (4, 40) are one filled circle in channel 2's colour.
    g.modePoint = true;
    g.mondeMax = 2;
    remplit(1, {1, 2, 3});
    for (int j = 0; j < 3; ++j)
        g.monde[2]->Valeur[std::size_t(j)] = 10.0 * j;
    g.monde[1]->valeurC = 4;
    g.monde[2]->valeurC = 40;
    dessine();
    const auto cercles = canvas.deGenre(Tprimitive::Ellipse);
    ASSERT_EQ(cercles.size(), 3u);
    const TmondeArduino &x = *g.monde[1], &y = *g.monde[2];
    EXPECT_DOUBLE_EQ(cercles[1].rect.center().x(), x.RealToWindow(2)); // channel 1 across
    EXPECT_DOUBLE_EQ(cercles[1].rect.center().y(), y.RealToWindow(10));
    const auto courants = canvas.deGenre(Tprimitive::EllipsePleine);
    ASSERT_EQ(courants.size(), 1u);
    EXPECT_DOUBLE_EQ(courants[0].rect.center().x(), x.RealToWindow(4));
    EXPECT_EQ(courants[0].couleur, couleurVoie[2]);
}

} // namespace
