// The image windows' picture control: zoom rule, coordinates, inside and hit tests, cursors,
// painting at the zoom and the mouse signals.
#include "acquisition/imageCanvas.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One zoom case: image size, panel size, expected zoom and expected displayed size.
struct CasZoom
{
    QSize image, panneau;
    double pasZoom;
    QSize affiche;
};

TEST(ImageCanvas, ZoomRuleFloorsEnlargementsOnlyAndSizesTheControl)
{
    // 1000/320 = 3.125 and 700/240 ≈ 2.92, so the smaller ratio floors to 2 and 640 x 480 is
    // shown. For 300 x 200 in 200 x 400, 2/3 is kept and 200 x 133.3 is shown as 200 x 133.
    const std::vector<CasZoom> cas{
        {{320, 240}, {1000, 700}, 2, {640, 480}},   // min(3.125, 2.92) → 2
        {{1280, 960}, {640, 480}, 0.5, {640, 480}}, // reductions are kept as they are
        {{100, 100}, {150, 400}, 1, {100, 100}},    // 1.5 → 1
        {{300, 200}, {200, 400}, 2.0 / 3, {200, 133}},
    };
    for (const CasZoom &c : cas) {
        EXPECT_DOUBLE_EQ(ImageCanvas::zoom(c.image, c.panneau), c.pasZoom) << c.image.width();
        QWidget panneau;
        panneau.resize(c.panneau);
        // A new panel and canvas for each case; the canvas sits at the panel's corner, sized to
        // the displayed picture.
        ImageCanvas canvas(&panneau);
        QImage image(c.image, QImage::Format_RGB32);
        image.fill(Qt::white);
        canvas.setImage(image);
        EXPECT_DOUBLE_EQ(canvas.pasZoom(), c.pasZoom);
        EXPECT_EQ(QSize(canvas.largeurAff(), canvas.hauteurAff()), c.affiche);
        EXPECT_EQ(canvas.size(), c.affiche);
        EXPECT_EQ(canvas.pos(), QPoint(0, 0));
    }
}

TEST(ImageCanvas, ResizingThePanelReappliesTheZoomOnlyWithAnImage)
{
    QWidget panneau;
    panneau.resize(1000, 700);
    ImageCanvas canvas(&panneau);
    // The panel is shown first, or the resizes below would not reach the canvas.
    panneau.show(); // a hidden widget gets its resize events when shown
    QSignalSpy zoomChange(&canvas, &ImageCanvas::zoomChange);
    panneau.resize(500, 500);
    // Without an image a resize leaves the zoom at 1 and emits no zoomChange.
    EXPECT_DOUBLE_EQ(canvas.pasZoom(), 1); // 640 x 480 and no image: nothing moves
    EXPECT_EQ(zoomChange.count(), 0);

    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    // setImage emits zoomChange once. In 500 x 500, 320 x 240 fits at 1.5, which floors to 1.
    canvas.setImage(image);
    EXPECT_DOUBLE_EQ(canvas.pasZoom(), 1);
    EXPECT_EQ(zoomChange.count(), 1); // 320 x 240 shown
    panneau.resize(1000, 700);
    EXPECT_DOUBLE_EQ(canvas.pasZoom(), 2);
    EXPECT_EQ(canvas.size(), QSize(640, 480));
    EXPECT_EQ(zoomChange.count(), 2);
}

TEST(ImageCanvas, CoordinatesInsideTestAndHitTest)
{
    QWidget panneau;
    panneau.resize(1000, 700);
    ImageCanvas canvas(&panneau);
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    canvas.setImage(image);
    // At zoom 2, control (300, 100) is image (150, 50), and the reverse holds.
    EXPECT_EQ(canvas.versImage(QPointF(300, 100)), QPointF(150, 50));
    EXPECT_EQ(canvas.versControle(QPointF(150, 50)), QPointF(300, 100));

    // Strictly inside the displayed 640 x 480 picture.
    EXPECT_FALSE(canvas.dedans(QPointF(0, 100)));
    EXPECT_FALSE(canvas.dedans(QPointF(100, 0)));
    EXPECT_FALSE(canvas.dedans(QPointF(640, 100)));
    EXPECT_FALSE(canvas.dedans(QPointF(100, 480)));
    EXPECT_TRUE(canvas.dedans(QPointF(1, 1)));
    EXPECT_TRUE(canvas.dedans(QPointF(639.5, 479.5)));

    // The first point in the given order within the radius, distance strictly below it.
    const std::vector<QPointF> points{{100, 100}, {110, 100}, {300, 300}};
    // Radius 8: (106, 100) is 6 from the first point, so 0. (109, 100) is 9 from it and 1 from the
    // second, so 1. At radius 16, (115, 100) gives 0 because the first point in order wins, though
    // both are near.
    EXPECT_EQ(ImageCanvas::pointProche(QPointF(106, 100), points, 8), 0);
    EXPECT_EQ(ImageCanvas::pointProche(QPointF(109, 100), points, 8), 1);
    EXPECT_EQ(ImageCanvas::pointProche(QPointF(115, 100), points, 16), 0);
    EXPECT_EQ(ImageCanvas::pointProche(QPointF(116, 100), points, 16), 1); // exactly 16 from the first
    EXPECT_EQ(ImageCanvas::pointProche(QPointF(126, 100), points, 16), -1); // exactly 16 from (110, 100)
    EXPECT_EQ(ImageCanvas::pointProche(QPointF(312, 309), points, 16), 2);  // 15 away
    EXPECT_EQ(ImageCanvas::pointProche(QPointF(200, 200), points, 16), -1);
}

TEST(ImageCanvas, CursorsOfTheModes)
{
    // A canvas with no parent is enough for cursors.
    ImageCanvas canvas(nullptr);
    const std::vector<std::pair<ImageCanvas::Curseur, Qt::CursorShape>> cas{
        {ImageCanvas::Croix, Qt::CrossCursor},
        {ImageCanvas::Deplacement, Qt::SizeAllCursor},
        {ImageCanvas::Cache, Qt::BlankCursor},
        {ImageCanvas::Defaut, Qt::ArrowCursor}};
    for (const auto &[c, forme] : cas) {
        canvas.setCurseur(c);
        EXPECT_EQ(canvas.curseur(), c);
        EXPECT_EQ(canvas.cursor().shape(), forme);
    }
}

TEST(ImageCanvas, PaintsTheImageAtTheZoomAndTheMarksInImagePixels)
{
    QWidget panneau;
    panneau.resize(40, 30);
    ImageCanvas canvas(&panneau);
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(2, 3, qRgb(255, 0, 0));
    // 40/10 = 4 and 30/10 = 3, so the zoom is 3 and a 30 x 30 picture is shown.
    canvas.setImage(image); // zoom 3
    // The overlay painter works in image pixels: the 1 x 1 square at (6, 6) covers control pixels
    // 18..20.
    canvas.setDessus([](QPainter &p) { p.fillRect(QRectF(6, 6, 1, 1), Qt::blue); });
    const QImage vue = canvas.grab().toImage();
    ASSERT_EQ(vue.size(), QSize(30, 30));
    for (int dx = 0; dx < 3; ++dx)
        for (int dy = 0; dy < 3; ++dy) {
            // Image pixel (2, 3) at zoom 3 fills control x 6..8 and y 9..11.
            EXPECT_EQ(QColor(vue.pixel(6 + dx, 9 + dy)), QColor(Qt::red));
            EXPECT_EQ(QColor(vue.pixel(18 + dx, 18 + dy)), QColor(Qt::blue));
        }
    // The pixels next to each block stay white, so nothing bleeds past a zoomed pixel.
    EXPECT_EQ(QColor(vue.pixel(5, 9)), QColor(Qt::white));
    EXPECT_EQ(QColor(vue.pixel(21, 18)), QColor(Qt::white));
}

TEST(ImageCanvas, MouseSignalsCarryControlPositions)
{
    QWidget panneau;
    panneau.resize(1000, 700);
    ImageCanvas canvas(&panneau);
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    canvas.setImage(image);
    QSignalSpy appui(&canvas, &ImageCanvas::appui);
    QSignalSpy deplacement(&canvas, &ImageCanvas::deplacement);
    QSignalSpy relache(&canvas, &ImageCanvas::relache);
    QSignalSpy doubleClic(&canvas, &ImageCanvas::doubleClic);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(300, 100));
    QTest::mouseMove(&canvas, QPoint(310, 120));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(310, 120));
    QTest::mouseDClick(&canvas, Qt::LeftButton, {}, QPoint(50, 60));
    // At least one signal is checked, since a double click may also deliver press and release
    // events.
    ASSERT_GE(appui.count(), 1);
    EXPECT_EQ(appui.at(0).at(0).toPointF(), QPointF(300, 100));
    EXPECT_EQ(appui.at(0).at(1).value<Qt::MouseButton>(), Qt::LeftButton);
    ASSERT_GE(deplacement.count(), 1);
    EXPECT_EQ(deplacement.at(0).at(0).toPointF(), QPointF(310, 120));
    ASSERT_GE(relache.count(), 1);
    EXPECT_EQ(relache.at(0).at(0).toPointF(), QPointF(310, 120));
    ASSERT_EQ(doubleClic.count(), 1);
    // The double click at control (50, 60) maps to image (25, 30) at zoom 2.
    EXPECT_EQ(canvas.versImage(doubleClic.at(0).at(0).toPointF()), QPointF(25, 30));
}

} // namespace
