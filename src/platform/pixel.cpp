/*
 * Sets one bitmap pixel from an alpha colour, skipping coordinates outside it.
 */
#include "platform/pixel.h"

#include <QColor>
#include <QImage>

void DessinePixel(QImage &bitmap, int x, int y, TAlphaColor couleur)
{
    if (bitmap.valid(x, y))
        bitmap.setPixelColor(x, y, QColor::fromRgba(couleur));
}
