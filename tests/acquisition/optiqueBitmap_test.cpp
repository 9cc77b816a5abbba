// The interference profile window: kinds of line, scale modes, the averaged profile and its
// edges, gamma and normalisation, the plot under the image, the transfer and the "Optique"
// settings.
#include "image_fixture.h"

#include "acquisition/imageCanvas.h"
#include "acquisition/optiqueBitmap.h"
#include "acquisition/reglagesAcquisition.h"
#include "graph/graphker.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/fichierIni.h"

#include <QButtonGroup>
#include <QToolTip>

#include <cmath>
#include <ios>

namespace {

// Fixture for the interference profile window: a picture is opened through the menu with fixed
// settings, so that the zoom, the pixel step and the default line are known. A test can then move
// the line's two points and have the profile computed again.
class Profil : public FenetreImage
{
protected:
    // File > Nouveau > interference, the image w x h in a panel of twice its size (zoom 2),
    // scale mode and smoothing given.
    TOptiqueBitmapForm &ouvre(const QString &chemin, TmodeEchelle mode = TmodeEchelle::Pixel, int lissage = 1)
    {
        // The window is reached through OptiqueBitmapForm once the menu action has run. Every
        // setting is given before OpenBtn is clicked, so the profile computed on opening already
        // uses it.
        fenetre->OptiqueItem->trigger();
        TOptiqueBitmapForm &f = *OptiqueBitmapForm;
        f.EchelleRG->button(int(mode))->setChecked(true);
        f.MoyenneSE->setValue(lissage);
        f.GammaSE->setValue(1);
        // With index 2 and a dimension of 5, one index step along a horizontal line is 5e-6, the
        // value the tests below multiply by.
        f.UniteCB->setCurrentIndex(2); // μm
        f.EchelleEdit->setText(QStringLiteral("5"));
        const QImage lu(chemin);
        // The panel is twice the picture's size, so pasZoom is 2 and a point on the image widget
        // sits at twice its picture coordinates: picture (100, 50) is shown at (200, 100).
        panneau(f.PanelPreview, 2 * lu.width(), 2 * lu.height());
        // The scripted dialog service hands back this path when OpenBtn asks for a file.
        dialogues->noms = {chemin};
        f.OpenBtn->click();
        return f;
    }
    // The line through o and d, the profile computed again.
    static void ligne(TOptiqueBitmapForm &f, QPointF o, QPointF d)
    {
        // Writing PointRepere directly bypasses the mouse. The two calls that follow recompute the
        // display and the profile from the new points, which the tests read straight after.
        f.PointRepere[TstyleDragOptique::Origine] = o;
        f.PointRepere[TstyleDragOptique::Direction] = d;
        f.MajEcran();
        f.CalculIntensite();
    }
    // Vertical fringes of period p pixels, cos² of the abscissa, on a picture 200 x 100.
    QString franges(int periode)
    {
        return image(QStringLiteral("franges.png"), 200, 100, [periode](QPainter &p) {
            for (int x = 0; x < 200; ++x) {
                // cos² of π x / p has period p. With p = 20, x = 0 gives 255, x = 10 gives 0 and x
                // = 20 gives 255 again.
                const double c = std::cos(M_PI * x / periode);
                const int v = int(std::lround(255 * c * c));
                p.setPen(QColor(v, v, v));
                p.drawLine(x, 0, x, 99);
            }
        });
    }
    // A uniform picture: every pixel of every line reads the same level, 128 by default, which the
    // transfer test finds again as 128 / 255.
    QString gris(int niveau = 128) { return image(QStringLiteral("gris.png"), 200, 100, {}, QColor(niveau, niveau, niveau)); }
};

// On a 200 x 100 picture the default line is horizontal through (100, 50). Index i is column 100 +
// i, so indexes -99..99 cover columns 1..199.
TEST_F(Profil, AHorizontalLineInPixelsSitsUnderTheImage)
{
    TOptiqueBitmapForm &f = ouvre(gris());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Lecture de gris.png"));
    EXPECT_DOUBLE_EQ(f.Image->pasZoom(), 2);
    EXPECT_DOUBLE_EQ(f.magnetInterf, 8);
    EXPECT_EQ(f.PointRepere[TstyleDragOptique::Origine], QPointF(100, 50));
    EXPECT_EQ(f.axeI, TaxeOptique::Horizontal);
    // An invCosa of 1 means one index step is exactly one pixel along the line.
    EXPECT_DOUBLE_EQ(f.invCosa, 1);
    EXPECT_EQ(f.LongueurLabel->text(), QStringLiteral("Dimension d'un pixel"));
    // Without smoothing, only the index of column 0 is dropped at the left, while columns 1..199
    // keep indexes -99..99.
    EXPECT_EQ(f.debut, -99);
    EXPECT_EQ(f.fin, 99);
    for (int i : {-99, -1, 0, 40, 99})
        EXPECT_NEAR(f.grapheO->valeurX[i], 5e-6 * i, 1e-18) << i;
    EXPECT_DOUBLE_EQ(f.posDebut, 1);
    EXPECT_DOUBLE_EQ(f.posFin, 199);
    f.IntensitePB->repaint();
    // The curve's limits are the positions 1 and 199 multiplied by the zoom of 2.
    EXPECT_DOUBLE_EQ(f.grapheO->LimiteCourbe.left(), 2);
    EXPECT_DOUBLE_EQ(f.grapheO->LimiteCourbe.right(), 398);
}

// The program writes its numbers with a point here (as under LANG=C) in a French interface:
// the gamma box writes its value the same way.
TEST_F(Profil, GammaIsWrittenWithTheProgramsDecimalSeparator)
{
    // The expected text "1.4" holds only with a point as separator, so the test stops here
    // otherwise.
    ASSERT_EQ(SeparateurDecimal, u'.');
    fenetre->OptiqueItem->trigger();
    TOptiqueBitmapForm &f = *OptiqueBitmapForm;
    f.GammaSE->setValue(1.4);
    EXPECT_EQ(f.GammaSE->text(), QStringLiteral("1.4"));
}

TEST_F(Profil, KindsOfLineAndTheirStep)
{
    TOptiqueBitmapForm &f = ouvre(gris());
    struct Cas
    {
        QPointF d;
        TaxeOptique axe;
        double pente, invCosa;
    };
    // Each direction is taken from the origin (100, 50). (100, 10) points straight up; (150, 50)
    // is level; (150, 100) climbs 50 over 50, slope 1, step √(1+1). (110, 70) climbs 20 over 10,
    // so it is read along y with slope 2, and one step there is √(1 + 1/4) = √1.25 pixels.
    const Cas cas[] = {{{100, 10}, TaxeOptique::Vertical, 0, 1},
                       {{150, 50}, TaxeOptique::Horizontal, 0, 1},
                       {{150, 100}, TaxeOptique::ObliqueX, 1, std::sqrt(2.0)},
                       {{110, 70}, TaxeOptique::ObliqueY, 2, std::sqrt(1.25)}};
    for (const Cas &c : cas) {
        ligne(f, {100, 50}, c.d);
        EXPECT_EQ(f.axeI, c.axe);
        EXPECT_DOUBLE_EQ(f.Pente, c.pente);
        EXPECT_DOUBLE_EQ(f.invCosa, c.invCosa);
        // The physical step is the pixel dimension times the length of one index step along the
        // line.
        EXPECT_NEAR(f.grapheO->dimPix, 5e-6 * c.invCosa, 1e-18);
    }
}

// Smoothing n averages 2n+1 parallel lines and gives up n indexes at each end. With n = 3, 99 - 3
// = 97.
TEST_F(Profil, SmoothingAveragesTwoNPlusOneLinesAndDropsNIndexesAtEachEnd)
{
    // One red row, 3 rows below the line.
    const QString chemin = image(QStringLiteral("raie.png"), 200, 100, [](QPainter &p) {
        p.setPen(Qt::red);
        p.drawLine(0, 53, 199, 53);
    }, Qt::black);
    // The red row at y = 53 is 3 rows below the line at y = 50.
    TOptiqueBitmapForm &f = ouvre(chemin, TmodeEchelle::Pixel, 3);
    EXPECT_EQ(f.debut, -97);
    EXPECT_EQ(f.fin, 97);
    // With n = 3 the seven lines read rows 47..53, and only the outermost one meets the red row,
    // giving 1/7.
    EXPECT_NEAR(f.grapheO->rouge[0], 1.0 / 7, 1e-12);
    f.MoyenneSE->setValue(2);
    // With n = 2 the five lines read rows 48..52, so the red row is missed entirely.
    EXPECT_EQ(f.grapheO->rouge[0], 0);
}

TEST_F(Profil, AnObliqueLineOnUniformGreyReadsOneWhereverItIsKept)
{
    TOptiqueBitmapForm &f = ouvre(gris(), TmodeEchelle::Pixel, 3);
    ligne(f, {100, 50}, {150, 100}); // 45°: line k reads row 50 + i + k
    // The indexes kept are those where all 7 lines stay inside rows 0..99.
    EXPECT_EQ(f.debut, -47);
    EXPECT_EQ(f.fin, 46);
    for (int i = f.debut; i <= f.fin; ++i)
        ASSERT_NEAR(f.grapheO->Intensite[i], 1, 1e-12) << i;
    // An index just outside the kept range is left at zero.
    EXPECT_EQ(f.grapheO->Intensite[-48], 0);
}

// Column x is grey level x, so the brightest kept column, 199, is normalised to 1 and every other
// column to x / 199.
TEST_F(Profil, GammaOneNormalisesToOneAndAnAllBlackImageGivesNoNaN)
{
    const QString chemin = image(QStringLiteral("degrade.png"), 200, 100, [](QPainter &p) {
        for (int x = 0; x < 200; ++x) {
            p.setPen(QColor(x, x, x));
            p.drawLine(x, 0, x, 99);
        }
    });
    TOptiqueBitmapForm &f = ouvre(chemin);
    double plusGrand = 0;
    for (int i = f.debut; i <= f.fin; ++i)
        plusGrand = std::max(plusGrand, f.grapheO->Intensite[i]);
    EXPECT_DOUBLE_EQ(plusGrand, 1);
    EXPECT_NEAR(f.grapheO->Intensite[0], 100.0 / 199, 1e-9); // x = 100 against x = 199

    // A second OpenBtn click on the same window replaces the picture. With an all-black picture
    // the brightest value is 0, and normalising must still not produce NaN.
    dialogues->noms = {image(QStringLiteral("noir.png"), 200, 100, {}, Qt::black)};
    f.OpenBtn->click();
    for (int i = f.debut; i <= f.fin; ++i) {
        ASSERT_FALSE(std::isnan(f.grapheO->Intensite[i])) << i;
        ASSERT_FALSE(std::isnan(f.grapheO->rouge[i])) << i;
    }
}

TEST_F(Profil, FringesOfPeriodPGiveMaximaPTimesTheStepApart)
{
    // Fringes 20 pixels apart at 5e-6 per pixel put maxima 1e-4 apart. The fringes are vertical,
    // so smoothing over rows changes nothing.
    constexpr int P = 20;
    const QString chemin = franges(P);
    TOptiqueBitmapForm &f = ouvre(chemin, TmodeEchelle::Pixel, 2);
    capture(&f, QStringLiteral("optiqueBitmap"));
    const TgrapheOptique &g = *f.grapheO;
    std::vector<double> maxima;
    // A strict rise followed by a non-strict fall counts a flat top of two equal samples only
    // once.
    for (int i = f.debut + 1; i < f.fin; ++i)
        if (g.Intensite[i] > g.Intensite[i - 1] && g.Intensite[i] >= g.Intensite[i + 1])
            maxima.push_back(g.valeurX[i]);
    // Columns 2..198 are kept with n = 2, and they hold the maxima at x = 20, 40, …, 180.
    ASSERT_GE(maxima.size(), 8U);
    for (std::size_t k = 1; k < maxima.size(); ++k)
        EXPECT_NEAR(maxima[k] - maxima[k - 1], P * 5e-6, 1e-15);
}

// The dimension of a pixel is taken however its field is left: Tab or a click on another
// control, as Return; the fringes' spacing follows it. A text that does not read is refused,
// named, and the profile keeps the dimension it had.
TEST_F(Profil, TheDimensionIsTakenWhenItsFieldIsLeft)
{
    constexpr int P = 20;
    const QString chemin = franges(P);
    TOptiqueBitmapForm &f = ouvre(chemin, TmodeEchelle::Pixel, 2); // 5 µm
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The spacing of the profile's maxima.
    const auto espacement = [&f] {
        const TgrapheOptique &g = *f.grapheO;
        std::vector<double> maxima;
        for (int i = f.debut + 1; i < f.fin; ++i)
            if (g.Intensite[i] > g.Intensite[i - 1] && g.Intensite[i] >= g.Intensite[i + 1])
                maxima.push_back(g.valeurX[i]);
        // The mean gap is the span divided by the number of gaps. With fewer than two maxima it is
        // NaN, so the EXPECT_NEAR fails.
        return maxima.size() < 2 ? NAN : (maxima.back() - maxima.front()) / double(maxima.size() - 1);
    };
    EXPECT_NEAR(espacement(), P * 5e-6, 1e-12);
    // Focus is waited for before selectAll, so the typed text replaces the whole field.
    const auto tape = [&f](const QString &texte) {
        f.EchelleEdit->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&f] { return f.EchelleEdit->hasFocus(); }));
        f.EchelleEdit->selectAll();
        QTest::keyClicks(f.EchelleEdit, texte);
    };
    tape(QStringLiteral("10"));
    // Tab leaves the field and the value is taken: 10 μm doubles the spacing to 2e-4.
    QTest::keyClick(f.EchelleEdit, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.EchelleEdit->hasFocus(); }));
    EXPECT_NEAR(espacement(), P * 10e-6, 1e-12);
    // A comma is read as the decimal separator, giving 2.5 μm. Leaving the field by a click is
    // enough for the value to be taken.
    tape(QStringLiteral("2,5"));
    QTest::mouseClick(f.MoyenneSE, Qt::LeftButton); // a click on another control
    EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.EchelleEdit->hasFocus(); }));
    EXPECT_NEAR(espacement(), P * 2.5e-6, 1e-12);
    // The x is refused as it is typed, so the field keeps "4" and a tooltip names the refused key.
    tape(QStringLiteral("4x"));
    EXPECT_EQ(f.EchelleEdit->text(), u"4");
    EXPECT_EQ(QToolTip::text(), constmes::erToucheRefusee.arg(QChar(u'x'))); // the key refused aloud
    // Each key of "4**" is accepted, but the whole text does not read. On leaving, one error is
    // shown and the 2.5 μm spacing stays.
    tape(QStringLiteral("4**"));
    QTest::keyClick(f.EchelleEdit, Qt::Key_Tab);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_EQ(dialogues->vus[0].message, constmes::erSaisieRefusee.arg(QStringLiteral("4**"), constmes::erParentheseOuvrante));
    EXPECT_NEAR(espacement(), P * 2.5e-6, 1e-12);
    // Gamma, a spin box of decimals, refuses aloud what it cannot read.
    QToolTip::hideText();
    QTest::keyClicks(f.GammaSE, QStringLiteral("k"));
    EXPECT_EQ(QToolTip::text(), constmes::erToucheRefusee.arg(QChar(u'k')));
    EXPECT_FALSE(f.GammaSE->text().contains(u'k'));
}

// A coloured picture read along steep and shallow oblique lines, in each scale mode, averaged
// over five lines, with a gamma: the profile as the window has always computed it, to the bit
// (its ends, positions, step, and the sums of its four curves).
TEST_F(Profil, ColouredObliqueProfilesKeepTheirValuesToTheBit)
{
    // The picture has bands three rows high, and each channel follows its own formula of x and y,
    // so every line reads values that change in all three channels.
    const QString chemin = image(QStringLiteral("couleurs.png"), 160, 120, [](QPainter &p) {
        for (int x = 0; x < 160; ++x)
            for (int y = 0; y < 120; y += 3) {
                p.setPen(QColor((7 * x + 3 * y) % 256, (x * y) % 256, (5 * y + x / 2) % 256));
                p.drawLine(x, y, x, y + 2);
            }
    });
    struct Cas
    {
        TmodeEchelle mode;
        QPointF origine, direction;
        int debut, fin;
        double posDebut, posFin, dimPix, intensite, rouge, vert, bleu;
    };
    // The expected values are written as hexadecimal floats so that EXPECT_EQ compares them
    // exactly.
    const Cas cas[] = {
        {TmodeEchelle::Pixel, {80, 60}, {120, 75}, -78, 78, 0x1p+1, 0x1.3cp+7, 0x1.665c8aaa1290ep-18,
         0x1.4c99f252b2629p+16, 0x1.06d55b3411e59p+16, 0x1.0541a06c053f6p+16, 0x1.3508104798cc7p+16},
        {TmodeEchelle::Echelle, {80, 60}, {95, 110}, -14, 102, 0x1.f666666666666p+5, 0x1.8666666666666p+6,
         0x1.4e3930fb8b46bp-25, 0x1.3ccfe42f416eep+16, 0x1.b852a7834fa57p+15, 0x1.8a6cb74c63d1ep+15,
         0x1.8a00496c27d08p+15},
        {TmodeEchelle::Index, {30, 100}, {70, 10}, -98, 18, 0x1.2638e38e38e39p+6, 0x1.6p+4, 0x1.182531a1f693bp+0,
         0x1.20c05612bf4fep+16, 0x1.6cc18ccffb07p+15, 0x1.6e8353038e778p+15, 0x1.77eadddd47efcp+15},
    };
    for (const Cas &c : cas) {
        TOptiqueBitmapForm &f = ouvre(chemin, c.mode, 2);
        f.GammaSE->setValue(1.3);
        f.PointRepere[TstyleDragOptique::Echelle1] = {20, 30};
        f.PointRepere[TstyleDragOptique::Echelle2] = {140, 90};
        ligne(f, c.origine, c.direction);
        const TgrapheOptique &g = *f.grapheO;
        // Each sample is weighted by i + 1000, so a value moved to another index changes the sum
        // even when the set of values is unchanged.
        double intensite = 0, rouge = 0, vert = 0, bleu = 0;
        for (int i = f.debut; i <= f.fin; ++i) {
            intensite += g.Intensite[i] * (i + 1000);
            rouge += g.rouge[i] * (i + 1000);
            vert += g.vert[i] * (i + 1000);
            bleu += g.bleu[i] * (i + 1000);
        }
        // On a failure, the values as they can be written back into the table.
        const auto voir = ::testing::Message() << "mode " << int(c.mode) << std::hexfloat << " : " << f.posDebut
                                               << ", " << f.posFin << ", " << g.dimPix << ", " << intensite << ", "
                                               << rouge << ", " << vert << ", " << bleu;
        // voir prints in hexfloat, so a failing run's numbers can be copied straight into the
        // table.
        EXPECT_EQ(f.debut, c.debut) << voir;
        EXPECT_EQ(f.fin, c.fin) << voir;
        EXPECT_EQ(f.posDebut, c.posDebut) << voir;
        EXPECT_EQ(f.posFin, c.posFin) << voir;
        EXPECT_EQ(g.dimPix, c.dimPix) << voir;
        EXPECT_EQ(intensite, c.intensite) << voir;
        EXPECT_EQ(rouge, c.rouge) << voir;
        EXPECT_EQ(vert, c.vert) << voir;
        EXPECT_EQ(bleu, c.bleu) << voir;
    }
}

// The scale points are 100 pixels apart for 5 μm, which gives 5e-8 per pixel, and the 45° line
// adds a factor of √2.
TEST_F(Profil, InScaleModeTheZeroIsTheFootOfThePerpendicularFromTheFirstEnd)
{
    TOptiqueBitmapForm &f = ouvre(gris(), TmodeEchelle::Echelle);
    EXPECT_EQ(f.LongueurLabel->text(), QStringLiteral("Longueur de l'échelle"));
    f.PointRepere[TstyleDragOptique::Echelle1] = {50, 80};
    f.PointRepere[TstyleDragOptique::Echelle2] = {150, 80}; // 100 pixels for 5 μm
    ligne(f, {100, 50}, {150, 100});
    EXPECT_EQ(f.axeI, TaxeOptique::ObliqueX);
    // The perpendicular from Echelle1 (50, 80) to the line through (100, 50) with direction (1, 1)
    // meets it at (90, 40).
    EXPECT_DOUBLE_EQ(f.posDebut - f.debut, 90); // foot at (90, 40)
    EXPECT_NEAR(f.grapheO->dimPix, 5e-8 * std::sqrt(2.0), 1e-20);
    ligne(f, {100, 50}, {150, 50});
    // On the level line y = 50, the foot of the perpendicular from (50, 80) is (50, 50).
    EXPECT_DOUBLE_EQ(f.posDebut - f.debut, 50);

    // Two scale points at the same place give no length.
    f.PointRepere[TstyleDragOptique::Echelle2] = f.PointRepere[TstyleDragOptique::Echelle1];
    const int debut = f.debut;
    dialogues->vus.clear();
    // Changing the smoothing recomputes the profile, which reports erEchelleConfondue and keeps
    // the previous ends.
    f.MoyenneSE->setValue(2);
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erEchelleConfondue});
    EXPECT_EQ(f.debut, debut);
}

// In index mode the abscissa is the index itself, with no unit, and the dimension field is
// disabled.
TEST_F(Profil, IndexModeHasNoUnitAndPlainLabels)
{
    TOptiqueBitmapForm &f = ouvre(gris(), TmodeEchelle::Index);
    EXPECT_FALSE(f.EchelleEdit->isEnabled());
    EXPECT_DOUBLE_EQ(f.grapheO->valeurX[7], 7);
    EXPECT_TRUE(f.axeDesX.nomUnite().isEmpty());
    EXPECT_TRUE(f.LabelX1->text().startsWith(QStringLiteral("1 : ")));
    EXPECT_FALSE(f.LabelX1->text().contains(QStringLiteral("m")));
    // The transfer writes x as plain indexes, starting at -99.
    f.MesurielBtn->click();
    EXPECT_EQ(signification(QStringLiteral("x")), QStringLiteral("Numéro pixel"));
    EXPECT_TRUE(unite(QStringLiteral("x")).isEmpty());
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("x"))[0], -99);
}

// Only red stays checked, so the transfer creates the x and R columns but not I, G or B.
TEST_F(Profil, TheTransferWritesPositionsAndThePressedProfiles)
{
    TOptiqueBitmapForm &f = ouvre(gris());
    f.GreenBtn->setChecked(false);
    f.BlueBtn->setChecked(false);
    f.LumBtn->setChecked(false);
    const QString nom = f.nomFichier;
    f.MesurielBtn->click();
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(NbrePages, 1);
    // The new page holds 199 rows, one for each index from -99 to 99.
    EXPECT_EQ(pages[1]->nmes(), 199);
    EXPECT_NEAR(colonne(QStringLiteral("x"))[0], -99 * 5e-6, 1e-18);
    EXPECT_EQ(unite(QStringLiteral("x")), QStringLiteral("m"));
    EXPECT_EQ(signification(QStringLiteral("x")), QStringLiteral("Distance"));
    // A grey level of 128 is read as 128 / 255 in each channel.
    EXPECT_NEAR(colonne(QStringLiteral("R"))[5], 128.0 / 255, 1e-12);
    EXPECT_EQ(signification(QStringLiteral("R")), QStringLiteral("intensité rouge"));
    for (const char *absent : {"I", "G", "B"})
        EXPECT_EQ(IndexNom(QString::fromUtf8(absent)), grandeurInconnue) << absent;
    const TCoordonnee &c = GrapheVariab->coordonnee[1];
    EXPECT_EQ(c.nomX, QStringLiteral("x"));
    EXPECT_EQ(c.nomY, QStringLiteral("I"));
    EXPECT_TRUE(c.Trace.contient(trLigne));
    EXPECT_EQ(c.Ligne, LiDroite);
    EXPECT_EQ(ModeAcquisition, AcqBitMap);
    EXPECT_EQ(NomFichierDonnees, nom);
}

TEST_F(Profil, DraggingTheOriginRecomputesAndThePlotCursorsReadPositions)
{
    TOptiqueBitmapForm &f = ouvre(gris());
    // The press lands 5 pixels right of the origin as shown. The release at (200, 60) maps to
    // picture (100, 30).
    glisse(f.Image, {205, 100}, {200, 60}); // the origin at (100, 50) shown at (200, 100)
    EXPECT_EQ(f.PointRepere[TstyleDragOptique::Origine], QPointF(100, 30));
    EXPECT_EQ(f.BorneSelect, TstyleDragOptique::Aucun);
    EXPECT_EQ(f.axeI, TaxeOptique::ObliqueX); // the direction point stayed at (66.7, 50)
    ligne(f, {100, 50}, {150, 50});
    f.IntensitePB->repaint();
    const double x1 = f.grapheO->e_PointX[std::size_t(TstyleDragX::X1)];
    // The cursor is grabbed by pressing 3 pixels right of its drawn position.
    QTest::mousePress(f.IntensitePB, Qt::LeftButton, {}, QPoint(int(x1) + 3, 50));
    EXPECT_EQ(f.BorneX, TstyleDragX::X1);
    // With zoom 2, x = 202 is picture column 101, which is index 1 on the line through (100, 50).
    QTest::mouseRelease(f.IntensitePB, Qt::LeftButton, {}, QPoint(202, 50)); // image x = 101
    EXPECT_EQ(f.BorneX, TstyleDragX::Aucun);
    // Index 1 at 5e-6 per pixel gives 5e-6.
    EXPECT_NEAR(f.grapheO->x1, 1 * 5e-6, 1e-12);
    EXPECT_TRUE(f.LabelX1->text().startsWith(QStringLiteral("1 : ")));
    EXPECT_TRUE(f.LabelDeltax->text().startsWith(QStringLiteral("Δ")));
}

// The values checked here are those the window shows on its first opening in the private HOME.
TEST_F(Profil, ClosingMakesTheDefaultDocumentAndTheSettingsRoundTrip)
{
    fenetre->OptiqueItem->trigger();
    TOptiqueBitmapForm &f = *OptiqueBitmapForm;
    EXPECT_EQ(f.largeurSE->value(), 2);
    EXPECT_EQ(f.EchelleEdit->text(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(f.GammaSE->value(), 1);
    EXPECT_EQ(f.UniteCB->currentIndex(), 2);
    EXPECT_EQ(f.modeEchelle(), TmodeEchelle::Echelle);
    EXPECT_EQ(f.MoyenneSE->value(), 3);
    EXPECT_FALSE(f.MesurielBtn->isEnabled());
    f.close();
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
    TreglagesOptique lu;
    // Closing the window writes the settings to the ini file, which is read back here.
    lu.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(lu.Largeur, 2);
    EXPECT_EQ(lu.Echelle, QStringLiteral("10"));
    // Gamma is stored as a hundred times its value: 1 gives 100 and 1.4 gives 140.
    EXPECT_EQ(lu.Gamma, 100);
    EXPECT_EQ(lu.Unite, 2);
    EXPECT_EQ(lu.TypeEchelle, 0);
    EXPECT_EQ(lu.Moyenne, 3);
    EXPECT_EQ(lu.FilterOpen, 0);
    // FormClose writes the changed settings again: index mode is stored as TypeEchelle 2, and
    // scale mode as 0.
    f.GammaSE->setValue(1.4);
    f.IndexRB->setChecked(true);
    f.FormClose();
    lu.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(lu.Gamma, 140);
    EXPECT_EQ(lu.TypeEchelle, 2);
}

} // namespace
