#pragma once
// One pixel of a bitmap.
#include "numerics/mesutil.h"

class QImage;

// Sets pixel (x, y) of the bitmap; a point outside it is ignored.
void DessinePixel(QImage &bitmap, int x, int y, TAlphaColor couleur);
