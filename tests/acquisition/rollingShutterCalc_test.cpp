// The rolling-shutter correction and the page it writes: times per point, positions in
// metres in the user's axes, parabolic interpolation of the other points, and the
// refusals that leave the document as it was.
#include "acquisition_fixture.h"

#include "acquisition/rollingShutterCalc.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <numbers>

namespace {

class CorrectionVideo : public AcquisitionDemarree
{
protected:
    void SetUp() override
    {
        AcquisitionDemarree::SetUp();
        demarre();
        ASSERT_TRUE(fenetre->VerifSauve()); // an empty document, as the video window starts
        c = TCorrectionRS();
        c.FHauteur = 480;
        c.FEchelle = 0.001;
        c.x0 = 100;
        c.y0 = 200;
    }
    // n images at 25 frames per second.
    void images(int n, int points = 1)
    {
        c.FNbre = n;
        c.FNbrePoints = points;
        for (int k = 0; k < n; ++k)
            c.Temps[k] = k * 0.04;
    }
    static const TVecteur &colonne(const QString &nom) { return *pages[pageCourante]->ValeurVar[IndexNom(nom)]; }
    static const TVecteur &incertitude(const QString &nom) { return *pages[pageCourante]->IncertVar[IndexNom(nom)]; }
    static QString sens(const QString &nom) { return grandeurs[IndexNom(nom)]->fonct.expression; }

    TCorrectionRS c;
};

TEST_F(CorrectionVideo, WithoutDelayThePageHoldsTheRawPositionsInMetres)
{
    images(4);
    c.FincertXY = 2;
    for (int k = 0; k < 4; ++k)
        c.XY[1][k] = QPointF(100 + 10 * k, 200 - 5 * k); // rising on the screen
    c.SauveData();
    ASSERT_EQ(pages[pageCourante]->nmes(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(colonne("t")[k], k * 0.04) << k;
        EXPECT_NEAR(colonne("x")[k], 0.010 * k, 1e-15) << k;
        EXPECT_NEAR(colonne("y")[k], 0.005 * k, 1e-15) << k; // above the origin: positive
        EXPECT_DOUBLE_EQ(incertitude("t")[k], 0.04 / 100);
        EXPECT_DOUBLE_EQ(incertitude("x")[k], 0.002);
        EXPECT_DOUBLE_EQ(incertitude("y")[k], 0.002);
    }
    EXPECT_EQ(sens("t"), QStringLiteral("Temps"));
    EXPECT_EQ(sens("x"), QStringLiteral("Abscisse"));
    EXPECT_EQ(sens("y"), QStringLiteral("Ordonnée"));
    EXPECT_EQ(grandeurs[IndexNom("t")]->nomUnite(), QStringLiteral("s"));
    EXPECT_EQ(grandeurs[IndexNom("y")]->nomUnite(), QStringLiteral("m"));
    EXPECT_EQ(ModeAcquisition, AcqVideo);
    EXPECT_EQ(GrapheVariab->coordonnee[1].nomX, QStringLiteral("x"));
    EXPECT_EQ(GrapheVariab->coordonnee[1].nomY, QStringLiteral("y"));
    EXPECT_TRUE(GrapheVariab->OptionGraphe.contient(OgOrthonorme));
    EXPECT_TRUE(GrapheVariab->configCharge);
    EXPECT_FALSE(GrapheVariab->useDefaut);
}

TEST_F(CorrectionVideo, APointIsTimedByItsRowAndThePageNamesEveryPoint)
{
    images(4, 3);
    c.setRSvalue(20);
    EXPECT_DOUBLE_EQ(c.FRSValue, 0.020);
    EXPECT_DOUBLE_EQ(c.RSvalue(), 20);
    for (int k = 0; k < 4; ++k)
        for (int j = 1; j <= 3; ++j)
            c.XY[j][k] = QPointF(50 * j + k, 240);
    EXPECT_NEAR(c.valeurTc(1, 3), 0.13, 1e-15);
    // With the frames turned a quarter, the row is the column of the turned frame.
    c.Frotation = 1;
    c.XY[1][3] = QPointF(120, 10);
    EXPECT_NEAR(c.valeurTc(1, 3), 0.12 + 0.020 * 0.75, 1e-15);
    c.Frotation = -1;
    EXPECT_NEAR(c.valeurTc(1, 3), 0.12 + 0.020 * 0.25, 1e-15);
    c.Frotation = 0;
    c.XY[1][3] = QPointF(53, 240);
    c.SauveData();
    for (const char *nom : {"t", "x1", "y1", "x2", "y2", "x3", "y3"})
        EXPECT_NE(IndexNom(QString::fromLatin1(nom)), grandeurInconnue) << nom;
    EXPECT_EQ(IndexNom("x"), grandeurInconnue);
    EXPECT_EQ(sens("x3"), QStringLiteral("Abscisse"));
    EXPECT_EQ(sens("y2"), QStringLiteral("Ordonnée"));
    EXPECT_NEAR(colonne("t")[3], 0.13, 1e-15);
    EXPECT_EQ(GrapheVariab->coordonnee[1].nomX, QStringLiteral("x1"));
    EXPECT_EQ(GrapheVariab->coordonnee[1].nomY, QStringLiteral("y1"));
}

// The raw readings: the user's axes applied to XY as filled, and the time from the first
// image, whatever the correction put in XYc.
TEST_F(CorrectionVideo, RawPositionsAndTimesInTheUsersAxes)
{
    c.XY[2][1] = QPointF(150, 180); // 50 px right of the origin, 20 px above it
    c.XYc[2][1] = QPointF(0, 0);
    c.Temps[0] = 1.5;
    c.Temps[2] = 1.58;
    struct Cas { double angle, x, y; };
    for (const Cas &k : {Cas{0, 0.050, 0.020}, Cas{std::numbers::pi / 2, -0.020, 0.050}}) {
        c.FangleX = k.angle;
        EXPECT_NEAR(c.valeurX(2, 1), k.x, 1e-15) << k.angle;
        EXPECT_NEAR(c.valeurY(2, 1), k.y, 1e-15) << k.angle;
        EXPECT_NE(c.valeurXc(2, 1), c.valeurX(2, 1));
    }
    EXPECT_NEAR(c.valeurT(2), 0.08, 1e-15);
    EXPECT_EQ(c.valeurT(0), 0);
}

// Point 2 moves on a parabola in time, and is seen at its own row's instant: brought to the
// instant of point 1, it lands exactly on its track.
TEST_F(CorrectionVideo, AnotherPointOnAParabolicTrackIsBroughtExactlyToPointOnesInstant)
{
    const int n = 6;
    images(n, 2);
    c.setRSvalue(30);
    const double H = c.FHauteur, RS = c.FRSValue;
    const auto X2 = [](double t) { return 100 + 500 * t - 900 * t * t; };
    const auto Y2 = [](double t) { return 300 - 400 * t; };
    for (int k = 0; k < n; ++k) {
        c.XY[1][k] = QPointF(20 + k, 50 + 60 * k);
        // Seen when the shutter reaches its row: tau = T + RS (300 - 400 tau) / H.
        const double tau = (c.Temps[k] + RS * 300 / H) / (1 + RS * 400 / H);
        c.XY[2][k] = QPointF(X2(tau), Y2(tau));
    }
    c.CalculRollingShutter();
    for (int k = 0; k < n; ++k) {
        const double t1 = c.Temps[k] + RS * c.XY[1][k].y() / H;
        EXPECT_NEAR(c.TempsRS[1][k], t1, 1e-15);
        EXPECT_NEAR(c.XYc[2][k].x(), X2(t1), 1e-9) << k;
        EXPECT_NEAR(c.XYc[2][k].y(), Y2(t1), 1e-9) << k;
        EXPECT_EQ(c.XYc[1][k], c.XY[1][k]);
    }
}

TEST_F(CorrectionVideo, AnExistingAbscissaInCentimetresKeepsItsUnitAndReceivesMetres)
{
    const CodeGrandeur x = AjouteExperimentale(QStringLiteral("x"), Variable);
    grandeurs[x]->setNomUnite(QStringLiteral("cm"));
    images(3);
    for (int k = 0; k < 3; ++k)
        c.XY[1][k] = QPointF(100 + 20 * k, 200);
    c.SauveData();
    EXPECT_EQ(IndexNom("x"), x);
    EXPECT_EQ(grandeurs[x]->nomUnite(), QStringLiteral("cm"));
    EXPECT_NEAR(colonne("x")[2], 0.04, 1e-15);
}

TEST_F(CorrectionVideo, RefusedCorrectionsAndNamesWriteNothing)
{
    images(3, 2);
    for (int k = 0; k < 3; ++k)
        c.XY[1][k] = c.XY[2][k] = QPointF(10, 100);
    // Point 2 on row 480 of image 0 and row 0 of image 1: one corrected time.
    c.setRSvalue(40);
    c.XY[2][0] = QPointF(10, 480);
    c.XY[2][1] = QPointF(10, 0);
    const int pagesAvant = NbrePages, grandeursAvant = NbreGrandeurs;
    try {
        c.SauveData();
        ADD_FAILURE();
    } catch (const EsystemeLineaireError &e) {
        EXPECT_EQ(e.Message, QStringLiteral("Erreur résolution système linéaire"));
    }
    EXPECT_EQ(NbrePages, pagesAvant);
    EXPECT_EQ(NbreGrandeurs, grandeursAvant);
    // A quantity y that is not an experimental Variable: its reason, nothing written.
    c.setRSvalue(0);
    c.FNbrePoints = 1;
    ASSERT_NE(AjouteExperimentale(QStringLiteral("y"), Constante), grandeurInconnue);
    const int avecY = NbreGrandeurs;
    try {
        c.SauveData();
        ADD_FAILURE();
    } catch (const EMesuriel &e) {
        EXPECT_EQ(e.Message, constmes::erNomNonExperimental + "y");
    }
    EXPECT_EQ(NbrePages, pagesAvant);
    EXPECT_EQ(NbreGrandeurs, avecY);
    EXPECT_FALSE(GrapheVariab->OptionGraphe.contient(OgOrthonorme));
}

} // namespace
