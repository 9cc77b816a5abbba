// The chronophotography window: scale and time step, one position per press, the transfer
// of t, x and y, and its refusals.
#include "image_fixture.h"

#include "acquisition/chronoBitmap.h"
#include "acquisition/imageCanvas.h"
#include "files/reponseNomFichier.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"

#include <QApplication>

namespace {

// Each test starts from this fixture; ouvre hands back a window with an image loaded and its three
// reference points placed, ready for Mesurer.
class Chronophotographie : public FenetreImage
{
protected:
    // File > Nouveau > chronophotography, a stroboscopic series of discs at zoom 1.
    TChronoBitmapForm &ouvre()
    {
        fenetre->ChronoPhotoMenu->trigger();
        TChronoBitmapForm &f = *ChronoBitmapForm;
        // The panel is made the image's size, so the image shows at zoom 1 and click positions are
        // image pixels.
        panneau(f.PanelPreview, 640, 480);
        // The name is queued before OpenBtn is clicked, since the file dialog takes its answer
        // from this list. For k = 0 to 4, the disc centres are (100,400), (200,345), (300,300),
        // (400,265) and (500,240), which are the points the later tests click.
        dialogues->noms = {image(QStringLiteral("strobo.png"), 640, 480, [](QPainter &p) {
            p.setBrush(Qt::black);
            for (int k = 0; k < 5; ++k)
                p.drawEllipse(QPointF(100 + 100 * k, 400 - 60 * k + 5 * k * k), 6, 6);
        })};
        f.OpenBtn->click();
        // Origin (100, 400), scale ends 200 pixels apart.
        f.PointRepere[TstyleDragPoints::Origine] = {100, 400};
        f.PointRepere[TstyleDragPoints::EchelleX] = {100, 450};
        f.PointRepere[TstyleDragPoints::EchelleY] = {300, 450};
        f.MajEcran();
        return f;
    }
};

TEST_F(Chronophotographie, OpeningPlacesTheOriginAndTheScale)
{
    fenetre->ChronoPhotoMenu->trigger();
    TChronoBitmapForm &f = *ChronoBitmapForm;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Lecture de bitmap"));
    EXPECT_EQ(f.EchelleEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(f.DeltatEdit->text(), QStringLiteral("0.04"));
    EXPECT_FALSE(f.MesureBtn->isEnabled());
    // No name is queued, so the dialog is cancelled and no image is loaded.
    f.OpenBtn->click(); // cancelled
    EXPECT_FALSE(f.ImgPreview->aImage());
    // For a 320 by 240 image, opening puts the origin at (width/3, 2·height/3) = (106.67, 160) and
    // the scale ends at y = 3·240/4 = 180. These are image pixels; e_PointRepere holds them at
    // zoom 2, so (240,180) shows as (480,360).
    panneau(f.PanelPreview, 1000, 700);
    dialogues->noms = {image(QStringLiteral("petite.png"), 320, 240)};
    f.OpenBtn->click();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Lecture de petite.png"));
    EXPECT_DOUBLE_EQ(f.ImgPreview->pasZoom(), 2);
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::Origine], QPointF(320.0 / 3, 160));
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::EchelleX], QPointF(80, 180));
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::EchelleY], QPointF(240, 180));
    EXPECT_EQ(f.e_PointRepere[TstyleDragPoints::EchelleY], QPointF(480, 360));
    EXPECT_TRUE(f.MesureBtn->isEnabled());
}

TEST_F(Chronophotographie, OnePositionPerPressAndTraiterFromTheThird)
{
    TChronoBitmapForm &f = ouvre();
    f.MesureBtn->click();
    // A double click as the system sends it: press, release, double click, release.
    clic(f.ImgPreview, {100, 400});
    QTest::mouseDClick(f.ImgPreview, Qt::LeftButton, {}, QPoint(100, 400));
    QTest::mouseRelease(f.ImgPreview, Qt::LeftButton, {}, QPoint(100, 400));
    EXPECT_EQ(f.NmesVideo, 1);
    clic(f.ImgPreview, {200, 345});
    // Two positions are not enough; Traiter is enabled only from the third.
    EXPECT_FALSE(f.MesurielBtn->isEnabled());
    clic(f.ImgPreview, {300, 300});
    EXPECT_EQ(f.NmesVideo, 3);
    EXPECT_TRUE(f.MesurielBtn->isEnabled());
    // XY is indexed from 0, so XY[1] is the second click, on the disc at (200,345).
    EXPECT_EQ(f.XY[1], QPointF(200, 345));
    capture(&f, QStringLiteral("chronoBitmap"));
}

TEST_F(Chronophotographie, MesurerKeepsItsWidthAsStop)
{
    TChronoBitmapForm &f = ouvre();
    // The layout is settled first, so the recorded geometries are the ones actually shown.
    QApplication::processEvents();
    const QRect mesure = f.MesureBtn->geometry(), defait = f.UndoBtn->geometry();
    f.MesureBtn->click();
    ASSERT_EQ(f.MesureBtn->text(), QStringLiteral("Stop"));
    QApplication::processEvents();
    EXPECT_EQ(f.MesureBtn->geometry(), mesure);
    EXPECT_EQ(f.UndoBtn->geometry(), defait);
    capture(&f, QStringLiteral("chronoBitmap_stop"));
}

TEST_F(Chronophotographie, ScaleTimeStepAndTransfer)
{
    TChronoBitmapForm &f = ouvre();
    f.EchelleEdit->setText(QStringLiteral("0.5"));
    f.MesureBtn->click();
    for (QPoint p : {QPoint(100, 400), QPoint(100, 360), QPoint(180, 400)})
        clic(f.ImgPreview, p);
    // Pente = 0.5 m / 200 pixels = 0.0025. The second click is 40 pixels above the origin, giving
    // y = 40 × 0.0025 = 0.1, and the third is 80 pixels to its right, giving x = 0.2.
    f.CalculEchelle();
    EXPECT_DOUBLE_EQ(f.Pente, 0.0025);
    EXPECT_DOUBLE_EQ(f.Conversion(1).y(), 0.1); // 40 pixels above the origin
    EXPECT_DOUBLE_EQ(f.Conversion(2).x(), 0.2);
    f.MesurielBtn->click();
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(NbrePages, 1);
    ASSERT_EQ(pages[1]->nmes(), 3);
    const TVecteur &t = colonne(QStringLiteral("t"));
    // t starts at 0 and advances by DeltatEdit, 0.04, at each position.
    EXPECT_DOUBLE_EQ(t[0], 0);
    EXPECT_DOUBLE_EQ(t[1], 0.04);
    EXPECT_DOUBLE_EQ(t[2], 0.08);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("y"))[1], 0.1);
    const struct
    {
        const char *nom, *unite, *signif;
    } attendus[] = {{"t", "s", "temps"}, {"x", "m", "abscisse"}, {"y", "m", "ordonnée"}};
    for (const auto &a : attendus) {
        EXPECT_EQ(unite(QString::fromUtf8(a.nom)), QString::fromUtf8(a.unite));
        EXPECT_EQ(signification(QString::fromUtf8(a.nom)), QString::fromUtf8(a.signif));
    }
    const TCoordonnee &c = GrapheVariab->coordonnee[1];
    EXPECT_EQ(c.nomX, QStringLiteral("x"));
    EXPECT_EQ(c.nomY, QStringLiteral("y"));
    EXPECT_TRUE(GrapheVariab->OptionGraphe.contient(OgOrthonorme));
    EXPECT_EQ(ModeAcquisition, AcqChrono);
    EXPECT_TRUE(NomFichierDonnees.isEmpty());
}

// After "Traiter" closed the window, the name of "Exporter CSV" takes what the user types.
TEST_F(Chronophotographie, AfterTraiterTheCsvExportsNameTakesTheKeys)
{
    TChronoBitmapForm &f = ouvre();
    f.MesureBtn->click();
    for (QPoint p : {QPoint(100, 400), QPoint(100, 360), QPoint(180, 400)})
        clic(f.ImgPreview, p);
    f.MesurielBtn->click();
    ASSERT_FALSE(f.isVisible());
    ASSERT_EQ(NbrePages, 1);
    // The answer is queued before the menu item is triggered, because the save dialog asks for it
    // while the trigger runs.
    RepondNomFichier(constmes::TitreSauvegardeCSV, QStringLiteral(".csv"), QStringLiteral("chrono"));
    fenetre->SaveCSVItem->trigger();
    EXPECT_TRUE(QFile::exists(QDir(RepDocuments).filePath(QStringLiteral("chrono.csv"))));
}

TEST_F(Chronophotographie, ARefusedTransferKeepsTheWindowAndWritesNothing)
{
    TChronoBitmapForm &f = ouvre();
    f.MesureBtn->click();
    for (QPoint p : {QPoint(100, 400), QPoint(100, 360), QPoint(180, 400)})
        clic(f.ImgPreview, p);
    const std::vector<std::pair<QString, QString>> textes{{QStringLiteral("abc"), QStringLiteral("0.04")},
                                                          {QStringLiteral("1"), QStringLiteral("0.0.4")}};
    // Each unreadable field must raise exactly one dialog, keep the window open and leave no page
    // behind.
    for (const auto &[echelle, dt] : textes) {
        dialogues->vus.clear();
        f.EchelleEdit->setText(echelle);
        f.DeltatEdit->setText(dt);
        f.MesurielBtn->click();
        EXPECT_EQ(dialogues->vus.size(), 1U) << echelle.toStdString();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(NbrePages, 0);
    }
    f.EchelleEdit->setText(QStringLiteral("1"));
    f.DeltatEdit->setText(QStringLiteral("0.04"));
    // The two scale ends now coincide, so the scale has zero length.
    f.PointRepere[TstyleDragPoints::EchelleY] = f.PointRepere[TstyleDragPoints::EchelleX];
    dialogues->vus.clear();
    f.MesurielBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erEchelleConfondue});
    f.PointRepere[TstyleDragPoints::EchelleY] = {300, 450};
    AjouteExperimentale(QStringLiteral("q"), Variable);
    // With the pages full, the transfer must stop at the page-limit message before it adds any
    // quantity, so NbreGrandeurs stays the same.
    remplitPages();
    const int grandeursAvant = NbreGrandeurs;
    dialogues->vus.clear();
    f.MesurielBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erMaxPagesAcquisition});
    EXPECT_EQ(NbreGrandeurs, grandeursAvant);
    EXPECT_TRUE(f.isVisible());
}

TEST_F(Chronophotographie, ReferencePointsMoveFreelyAndClosingOnAnEmptyPageMakesTheDefaultDocument)
{
    TChronoBitmapForm &f = ouvre();
    // (290,455) is about 11 pixels from EchelleY at (300,450), so the drag takes that point and
    // moves it, leaving the origin in place. On release, no point stays selected.
    glisse(f.ImgPreview, {290, 455}, {320, 420}); // the second scale end, within 16 pixels
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::EchelleY], QPointF(320, 420));
    EXPECT_EQ(f.PointRepere[TstyleDragPoints::Origine], QPointF(100, 400));
    EXPECT_EQ(f.BorneSelect, TstyleDragPoints::Aucun);
    // Closing with no transfer made still produces one page, in simulation mode.
    f.close();
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
}

} // namespace
