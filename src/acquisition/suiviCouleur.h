#pragma once
// The colour tracking of one object from frame to frame: the object's colour taken around
// the click, then on each frame the pixel nearest in colour among those that changed since
// the first frame (or, failing that, by colour alone) near where the object is expected.
// Its pixels are pasted into the chronophotograph as they are found.
#include <QPoint>

class QImage;

class TsuiviCouleur
{
public:
    // The target colour: each channel's mean (integer division) over the 3 x 3 pixels
    // around p of image (the pixels outside the frame left out of the sums).
    void Cible(const QImage &image, QPoint p);

    // One step on frame courante (initiale: the frame of the click, same size, both
    // Format_RGB32): searches around the previous position and the expected one, pastes
    // the object's pixels into chrono and gives in trouve the centre of its changed pixels.
    // False when the object is lost (nothing within the widest tolerance).
    bool Etape(const QImage &courante, const QImage &initiale, QImage &chrono, QPoint precedent, QPoint attendu,
               QPoint &trouve);

    int rouge = 0, vert = 0, bleu = 0; // target colour, 0..255
    int tolerance = 0;                 // best distance of the last step, plus 16

private:
    int distance(unsigned pixel) const;
};
