// One step of the colour tracking on drawn frames: the changed pixels first, the colour
// alone when the object is back over its first place, nothing in column 0 or far away.
#include "videoTest.h"

#include "acquisition/suiviCouleur.h"

#include <gtest/gtest.h>

namespace {

TEST(SuiviCouleur, TheTargetIsTheMeanOfTheNinePixelsAroundTheClick)
{
    QImage im = ImageCarre(0);
    TsuiviCouleur s;
    s.Cible(im, QPoint(14, 54));
    EXPECT_EQ(s.rouge, 255);
    EXPECT_EQ(s.vert, 0);
    EXPECT_EQ(s.bleu, 0);
    s.Cible(im, QPoint(10, 54)); // three of nine pixels white
    EXPECT_EQ(s.vert, 3 * 255 / 9);
}

TEST(SuiviCouleur, StepsFindTheSquareByChangeThenByColourAndLoseItFarAway)
{
    const QImage initiale = ImageCarre(0);
    TsuiviCouleur s;
    s.Cible(initiale, QPoint(14, 54));
    struct Cas
    {
        int image;             // square of frame k (left edge 10 + 4k)
        QPoint precedent, attendu;
        bool trouve;
        QPoint position;       // the centre of the changed pixels in the pasting box
    };
    const Cas cas[] = {
        {5, {28, 53}, {32, 53}, true, {32, 53}},   // away from its first place: its changed pixels
        {0, {16, 53}, {12, 53}, true, {10, 50}},   // back on its first place: by colour alone
        {30, {60, 53}, {64, 53}, false, {}},       // too far from where it was expected
    };
    for (const Cas &c : cas) {
        QImage chrono = initiale.copy();
        QPoint p;
        EXPECT_EQ(s.Etape(ImageCarre(c.image), initiale, chrono, c.precedent, c.attendu, p), c.trouve) << c.image;
        if (c.trouve) {
            EXPECT_EQ(p, c.position) << c.image;
            EXPECT_EQ(chrono.pixel(10 + 4 * c.image, 50), qRgb(255, 0, 0)) << c.image; // pasted
        }
    }
    // An object whose best pixel lies in column 0 is never found.
    QImage bord(160, 120, QImage::Format_RGB32);
    bord.fill(Qt::white);
    bord.setPixel(0, 40, qRgb(255, 0, 0));
    QImage chrono = bord.copy();
    QPoint p;
    EXPECT_FALSE(s.Etape(bord, ImageCarre(20), chrono, QPoint(2, 40), QPoint(2, 40), p));
}

} // namespace
