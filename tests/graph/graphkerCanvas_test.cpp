// Drawing primitives, colour routines and the two canvas back ends.
#include "graph/graphkerCanvas.h"
#include "graph/graphkerDefs.h"
#include "graph/graphkerEnregistreur.h"
#include "graph/graphkerPaintBox.h"
#include "graph/graphkerPainter.h"
#include "numerics/dialogueScripte.h"
#include "numerics/exceptions.h"

#include <QCoreApplication>
#include <QPixmap>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Fixture whose recorder, built with 8 and 16, gives a string a box 8 pixels wide per character
// and 16 high: "abcd" is 32 x 16 and "xyz" 24 x 16.
struct CanvasTest : ::testing::Test
{
    TcanvasEnregistreur rec{8, 16};
    TcanvasGraphe g;
    // gtest builds a fresh fixture for each test, so every primitive the graph emits lands in an
    // empty rec.primitives.
    void SetUp() override { g.canvas = &rec; }
};

TEST_F(CanvasTest, FontSizeIsEvenRoundedHalfToEvenAndClamped)
{
    // The requested size is halved, rounded half to even, doubled, then clamped to 10..20: 13 →
    // 6.5 → 6 → 12, 15 → 7.5 → 8 → 16, 9 → 4.5 → 4 → 8 → 10, 31 → 20.
    const struct { float demande, obtenu; } cas[] = {
        {13, 12}, {15, 16}, {7, 10}, {31, 20}, {11, 12}, {17, 16}, {20, 20}, {9, 10}};
    for (auto c : cas) {
        g.setFontSize(c.demande);
        EXPECT_EQ(g.fontSize, c.obtenu) << c.demande;
        // Each call must also record a Police primitive carrying the rounded size; ASSERT stops
        // the loop before back() is read as the wrong kind.
        ASSERT_EQ(rec.primitives.back().genre, Tprimitive::Police);
        EXPECT_EQ(rec.primitives.back().taille, c.obtenu);
    }
    // NaN gets no rounding; it comes out at the lower bound 10.
    g.setFontSize(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(g.fontSize, 10);
}

TEST(Couleurs, EclaircitCouleur)
{
    // Each colour byte gets 0x60 added, capped at 0xFF: 0x80 (128) becomes 0xE0 (224), 0xA0 (160 +
    // 96 = 256) becomes 0xFF, and 0x00 becomes 0x60.
    EXPECT_EQ(EclaircitCouleur(0xFF808080), 0xFFE0E0E0u);
    EXPECT_EQ(EclaircitCouleur(0xFFFF0000), 0xFFFF6060u);
    EXPECT_EQ(EclaircitCouleur(0xFFA0A0A0), 0xFFFFFFFFu);
    EXPECT_EQ(EclaircitCouleur(0x009E9F00), 0xFFFEFF60u); // 158 is lightened, 159 saturates; alpha opaque
}

TEST(Couleurs, FausseCouleur)
{
    // The false-colour scale runs blue → cyan → green → yellow → red over 0..1, one step every
    // quarter; values outside 0..1 take the end colour.
    EXPECT_EQ(FausseCouleur(0), 0xFF0000FFu);
    EXPECT_EQ(FausseCouleur(0.25), 0xFF00FFFFu);
    EXPECT_EQ(FausseCouleur(0.5), 0xFF00FF00u);
    EXPECT_EQ(FausseCouleur(0.75), 0xFFFFFF00u);
    EXPECT_EQ(FausseCouleur(1), 0xFFFF0000u);
    EXPECT_EQ(FausseCouleur(-3), 0xFF0000FFu);
    EXPECT_EQ(FausseCouleur(7), 0xFFFF0000u);
    // 0.6: red byte(0.4) = 102, green byte(1.6) = 255, blue byte(-0.4) = 0
    EXPECT_EQ(FausseCouleur(0.6), 0xFF66FF00u);
    // OctetCouleur scales by 255 and rounds half to even, so 0.5 gives 0 and 1.5 gives 2.
    EXPECT_EQ(OctetCouleur(0.5 / 255), 0); // half to even
    EXPECT_EQ(OctetCouleur(1.5 / 255), 2);
}

TEST_F(CanvasTest, MyDrawTextPlacesTheBoxByItsAlignment)
{
    using enum TTextAlign;
    // The text colour comes from the global settings at draw time, not from a pen or brush.
    ReglagesGraphe.CouleurTexte = 0xFF112233;
    const QString s = QStringLiteral("abcd"); // 32 x 16
    const QPointF P(100, 50);
    // Horizontally, Center moves the box left by half its width (100 − 16 = 84) and Trailing by
    // all of it (68). Vertically, Center moves it up by half the height (42) and Trailing by all
    // of it (34).
    const struct { TTextAlign h, v; double left, top; } cas[] = {
        {Center, Leading, 84, 50},   {Leading, Leading, 100, 50}, {Trailing, Leading, 68, 50},
        {Center, Center, 84, 42},    {Leading, Trailing, 100, 34}, {Trailing, Center, 68, 42}};
    for (auto c : cas) {
        g.SetTextAlign(c.h, c.v);
        g.MyDrawText(P, s);
        // Each MyDrawText adds exactly one primitive, so the last one is the text just drawn.
        const Tprimitive &t = rec.primitives.back();
        ASSERT_EQ(t.genre, Tprimitive::Texte);
        EXPECT_EQ(t.rect, QRectF(c.left, c.top, 32, 16)) << int(c.h) << int(c.v);
        EXPECT_EQ(t.ancre, P);
        EXPECT_EQ(t.alH, c.h);
        EXPECT_EQ(t.alV, c.v);
        EXPECT_EQ(t.couleur, 0xFF112233u);
        EXPECT_EQ(t.texte, s);
    }
}

TEST_F(CanvasTest, MyFillTextFillsUnderTheTextThenClearsTheFill)
{
    ReglagesGraphe.CouleurTexte = 0xFF0000FF;
    g.SetTextAlign(TTextAlign::Trailing, TTextAlign::Trailing); // ignored here
    // MyFillText brackets the text with a solid fill: fill on, a filled rectangle under the text,
    // fill off, then the text. The point is taken as the top-left corner, whatever the alignment.
    g.MyFillText(QPointF(10, 20), QStringLiteral("xyz"), 0xFFF5F5DC);
    ASSERT_EQ(rec.primitives.size(), 4u);
    EXPECT_EQ(rec.primitives[0].genre, Tprimitive::Remplissage);
    EXPECT_TRUE(rec.primitives[0].solide);
    EXPECT_EQ(rec.primitives[1].genre, Tprimitive::RectanglePlein);
    // The box is 3 characters × 8 = 24 wide and 16 high, in the fill colour passed in.
    EXPECT_EQ(rec.primitives[1].rect, QRectF(10, 20, 24, 16));
    EXPECT_EQ(rec.primitives[1].couleur, 0xFFF5F5DCu);
    EXPECT_EQ(rec.primitives[2].genre, Tprimitive::Remplissage);
    EXPECT_FALSE(rec.primitives[2].solide);
    // The text primitive reuses the same box but takes the settings' text colour.
    EXPECT_EQ(rec.primitives[3].rect, QRectF(10, 20, 24, 16));
    EXPECT_EQ(rec.primitives[3].couleur, 0xFF0000FFu);
}

TEST_F(CanvasTest, ShapesUseTheCurrentStrokeAndFill)
{
    // One pen set here applies to the segment, rectangle and ellipse drawn after it; the brush set
    // later only reaches the fill.
    g.CreatePen(TStrokeDash::Dot, 2, 0xFFFF0000);
    g.SegmentXY(1, 2, 3, 4);
    g.MyDrawRectXY(30, 40, 10, 20);
    g.MyDrawEllipse(0, 0, 8, 6);
    g.CreateSolidBrush(0xFF00FF00);
    g.MyFillRectXY(5, 5, 15, 25);
    const auto lignes = rec.deGenre(Tprimitive::Ligne);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].p1, QPointF(1, 2));
    EXPECT_EQ(lignes[0].p2, QPointF(3, 4));
    EXPECT_EQ(lignes[0].dash, TStrokeDash::Dot);
    EXPECT_EQ(lignes[0].epaisseur, 2);
    EXPECT_EQ(lignes[0].couleur, 0xFFFF0000u);
    // MyDrawRectXY takes two corners in either order: (30, 40) and (10, 20) give the rectangle at
    // (10, 20), 20 by 20.
    EXPECT_EQ(rec.deGenre(Tprimitive::Rectangle)[0].rect, QRectF(10, 20, 20, 20));
    EXPECT_EQ(rec.deGenre(Tprimitive::Ellipse)[0].rect, QRectF(0, 0, 8, 6));
    const auto plein = rec.deGenre(Tprimitive::RectanglePlein)[0];
    // The corners (5, 5) and (15, 25) give a width of 10 and a height of 20.
    EXPECT_EQ(plein.rect, QRectF(5, 5, 10, 20));
    EXPECT_EQ(plein.couleur, 0xFF00FF00u);
}

TEST(CanvasPainter, SegmentAndFilledRectangleLandOnTheirPixels)
{
    // Same calls through the QPainter back end, on a white image so that every untouched pixel
    // reads 0xFFFFFFFF.
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        TcanvasPainter c(p);
        TcanvasGraphe g;
        g.canvas = &c;
        g.CreatePen(TStrokeDash::Solid, 1, 0xFFFF0000);
        // Half-pixel coordinates centre a 1-pixel line on row 10, so rows 9 and 11 stay white; x
        // from 5.5 to 30.5 covers columns 7 and 20 but not 33.
        g.SegmentXY(5.5, 10.5, 30.5, 10.5);
        g.CreateSolidBrush(0xFF0000FF);
        g.MyFillRectXY(2, 20, 6, 24);
    }
    EXPECT_EQ(image.pixel(7, 10), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(33, 10), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(20, 10), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(20, 9), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(20, 11), 0xFFFFFFFFu);
    // (3, 21) lies inside the fill from (2, 20) to (6, 24); (7, 21) lies past its right edge.
    EXPECT_EQ(image.pixel(3, 21), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(7, 21), 0xFFFFFFFFu);
}

} // namespace

namespace {

TEST(PaintBox, PaintsThroughTheCanvasAndShowsMessagesAfterThePaint)
{
    TPaintBox boite;
    boite.resize(40, 30);
    QStringList montres;
    bool pendantPeinture = false;
    // The guard installs this display hook for its lifetime; a message shown while painting would
    // get a trailing "!", and the expected list has none.
    const TgardeAfficheMessageDiffere affiche([&](const QString &m) { montres << m + (pendantPeinture ? "!" : ""); });
    boite.OnPaint = [&](Tcanvas &c) {
        pendantPeinture = true;
        TcanvasGraphe g;
        g.canvas = &c;
        g.CreatePen(TStrokeDash::Solid, 1, 0xFFFF0000);
        g.SegmentXY(0.5, 10.5, 39.5, 10.5);
        // Messages raised during painting are only queued here.
        DiffereMessage(QStringLiteral("un"));
        DiffereMessage(QStringLiteral("un")); // once is enough
        pendantPeinture = false;
        // The exception's text is queued after "un" and shown with it.
        throw EMesuriel(QStringLiteral("deux")); // never leaves the paint event
    };
    // grab() renders the widget off screen, which runs OnPaint on a real canvas.
    const QImage image = boite.grab().toImage();
    EXPECT_EQ(image.pixel(20, 10), 0xFFFF0000u);
    // Nothing is shown until the event loop runs; processEvents delivers the queue, with the
    // duplicate "un" kept once.
    EXPECT_TRUE(montres.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(montres, (QStringList{QStringLiteral("un"), QStringLiteral("deux")}));
}

TEST(PaintBox, WithoutAHookQueuedMessagesReachTheErrorBox)
{
    // The scripted dialogue service records each dialogue in vus; with no display hook, queued
    // messages go to it as an error.
    TServiceDialogueScripte dialogues;
    DiffereMessage(QStringLiteral("trois"));
    AfficheMessagesDifferes();
    ASSERT_EQ(dialogues.vus.size(), 1u);
    EXPECT_EQ(dialogues.vus[0].genre, TServiceDialogueScripte::Erreur_);
    EXPECT_EQ(dialogues.vus[0].message, QStringLiteral("trois"));
}

} // namespace

namespace {

TEST(CanvasPainter, FillsStrokesTurnedTextOpacityAndFrames)
{
    QImage image(120, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QRect encre; // where the turned text left ink
    {
        QPainter p(&image);
        TcanvasPainter c(p);
        // setFill(true, colour) turns the fill on for the following fillPolygon, fillEllipse and
        // fillRect.
        c.setFill(true, 0xFF0000FF);
        const QPointF triangle[3] = {{5, 5}, {25, 5}, {5, 25}};
        // Right-angled triangle with its corner at (5, 5); (22, 22) has x + y = 44 > 30, beyond
        // the long side.
        c.fillPolygon(triangle);
        c.fillEllipse(QRectF(30, 5, 20, 20));
        c.setStroke(TStrokeDash::Solid, 1, 0xFFFF0000);
        // The .5 abscissas centre each line on columns 60 and 65.
        const QLineF traits[2] = {QLineF(60.5, 5, 60.5, 25), QLineF(65.5, 5, 65.5, 25)};
        c.drawLines(traits);
        // At opacity 0.5, black over white leaves red at 128, which the test checks at (75, 10).
        c.setOpacity(0.5);
        c.setFill(true, 0xFF000000);
        c.fillRect(QRectF(70, 5, 10, 10));
        c.setOpacity(1);
        // After setRepere, x runs down column 100. The segment at y = 0.5 falls half a pixel left
        // of it, on column 99, from row 5 to row 25.
        c.setRepere(QPointF(100, 0), 90); // x runs down the screen from (100, 0)
        c.drawLine(QPointF(5, 0.5), QPointF(25, 0.5));
        // The frame is reset before the text, so only drawTextVertical turns the text.
        c.setRepere(QPointF(), 0);
        c.setFontSize(16);
        c.drawTextVertical(QPointF(10, 75), QStringLiteral("HHH"), 0xFF008000);
    }
    EXPECT_EQ(image.pixel(8, 8), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(22, 22), 0xFFFFFFFFu); // beyond the triangle's long side
    EXPECT_EQ(image.pixel(40, 15), 0xFF0000FFu);
    EXPECT_EQ(image.pixel(60, 15), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(65, 15), 0xFFFF0000u);
    EXPECT_EQ(qRed(image.pixel(75, 10)), 127 + 1); // half of white over black
    EXPECT_EQ(image.pixel(99, 15), 0xFFFF0000u);  // the turned line, left of x = 100
    // Green ink is found as pixels with some green and little red or blue; the blue shapes, red
    // lines and white background fail this test, and only columns 0..59 are scanned.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 60; ++x)
            if (qGreen(image.pixel(x, y)) > 0 && qRed(image.pixel(x, y)) < 100 && qBlue(image.pixel(x, y)) < 100)
                encre |= QRect(x, y, 1, 1);
    ASSERT_FALSE(encre.isEmpty());
    // Right of its corner and above it, taller than wide: it reads upwards.
    EXPECT_GE(encre.left(), 10);
    // Ink that stays at or above the anchor's y = 75 shows that the text rises from its corner.
    EXPECT_LE(encre.bottom(), 75);
    EXPECT_GT(encre.height(), encre.width());
}

} // namespace
