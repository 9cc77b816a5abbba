/*
 * Checks that DessinePixel colours one point of a QImage and leaves the image untouched for points
 * past its edges.
 */
#include "platform/pixel.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(DessinePixel, SetsOnePixelAndIgnoresPointsOutside)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(0u);
    DessinePixel(image, 1, 2, 0xFF112233);
    // x = 4 equals the width, one past the last column 3.
    DessinePixel(image, 4, 0, 0xFFFFFFFF);
    DessinePixel(image, -1, 0, 0xFFFFFFFF);
    EXPECT_EQ(image.pixel(1, 2), 0xFF112233u);
    int allumes = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            allumes += image.pixel(x, y) != 0;
    EXPECT_EQ(allumes, 1);
}
