/*
 * Tracks a coloured object across 32-bit frames; Cible must run first, since Etape reads rouge,
 * vert and bleu. Each Etape looks for the pixel nearest the target in summed channel difference
 * among pixels that changed since the first frame, near both the previous and the expected
 * positions. It widens the tolerance step by step, and falls back to colour alone around the
 * previous position. It then pastes near-coloured pixels into the chronophotograph and returns the
 * centre of the bounding box of the changed pixels that match.
 */
#include "acquisition/suiviCouleur.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace {

// Both thresholds compare sums of three channel differences, which range over 0..765.
constexpr int SeuilChangement = 192; // a pixel changed since the first frame beyond this
constexpr int SeuilCollage = 191;    // a pixel this near the target is pasted
// Tried in turn; a search stops at the first tolerance that yields a match, and a pixel must lie
// strictly below it.
constexpr int Tolerances[] = {32, 48, 64, 80, 96};

// Reads the row as 32-bit pixels; the row index must lie within the image.
inline const QRgb *ligne(const QImage &im, int i) { return reinterpret_cast<const QRgb *>(im.constScanLine(i)); }

inline int ecart(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

} // namespace

int TsuiviCouleur::distance(unsigned pixel) const
{
    return std::abs(qRed(pixel) - rouge) + std::abs(qGreen(pixel) - vert) + std::abs(qBlue(pixel) - bleu);
}

void TsuiviCouleur::Cible(const QImage &image, QPoint p)
{
    int r = 0, g = 0, b = 0;
    for (int i = p.y() - 1; i <= p.y() + 1; ++i)
        for (int j = p.x() - 1; j <= p.x() + 1; ++j)
            if (image.valid(j, i)) {
                const QRgb c = ligne(image, i)[j];
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
            }
    // Always divided by 9, so pixels outside the frame count as black: a click in a corner
    // averages 4 pixels over 9.
    rouge = r / 9;
    vert = g / 9;
    bleu = b / 9;
}

bool TsuiviCouleur::Etape(const QImage &courante, const QImage &initiale, QImage &chrono, QPoint precedent,
                          QPoint attendu, QPoint &trouve)
{
    const int largeur = courante.width(), hauteur = courante.height();
    // Example: a 640 x 480 frame gives boxes of half-sizes 40 and 30.
    const int w16 = largeur / 16, h16 = hauteur / 16;
    const int xp = precedent.x(), yp = precedent.y(), xe = attendu.x(), ye = attendu.y();
    int xf = 0, yf = 0, meilleur = 0;
    // Among the changed pixels of the two boxes (strictly within w16, h16 of the expected
    // and of the previous position), scanned row by row over the rectangle that holds both.
    const auto dansBoites = [&](int j, int i) {
        return (std::abs(i - ye) < h16 && std::abs(j - xe) < w16) || (std::abs(i - yp) < h16 && std::abs(j - xp) < w16);
    };
    // Clamped to the frame; each bound steps in by one because the box test is strict.
    const int i0 = std::max(0, std::min(ye, yp) - h16 + 1), i1 = std::min(hauteur - 1, std::max(ye, yp) + h16 - 1);
    const int j0 = std::max(0, std::min(xe, xp) - w16 + 1), j1 = std::min(largeur - 1, std::max(xe, xp) + w16 - 1);
    bool trouvee = false;
    for (int t : Tolerances) {
        meilleur = t;
        for (int i = i0; i <= i1; ++i) {
            const QRgb *c = ligne(courante, i), *c0 = ligne(initiale, i);
            for (int j = j0; j <= j1; ++j)
                if (dansBoites(j, i) && ecart(c[j], c0[j]) > SeuilChangement) {
                    const int d = distance(c[j]);
                    if (d < meilleur) {
                        meilleur = d;
                        xf = j;
                        yf = i;
                    }
                }
        }
        // xf and yf stay 0 until a pixel beats the tolerance, so both being positive is taken as a
        // match.
        if ((trouvee = xf > 0 && yf > 0))
            break;
    }
    // The object back over its first place has not changed: by colour alone around the
    // previous position.
    if (!trouvee) {
        const int a0 = std::max(0, xp - w16), a1 = std::min(largeur - 1, xp + w16);
        const int b0 = std::max(0, yp - h16), b1 = std::min(hauteur - 1, yp + h16);
        for (int t : Tolerances) {
            meilleur = t;
            for (int i = b0; i <= b1; ++i) {
                const QRgb *c = ligne(courante, i);
                for (int j = a0; j <= a1; ++j)
                    if (const int d = distance(c[j]); d < meilleur) {
                        meilleur = d;
                        xf = j;
                        yf = i;
                    }
            }
            if ((trouvee = xf > 0 && yf > 0))
                break;
        }
    }
    if (!trouvee)
        return false;
    // Kept for the next step, and below it limits the changed pixels that count toward the
    // object's box.
    tolerance = meilleur + 16;
    // The pasting box takes its horizontal half-size from the height and its vertical one
    // from the width.
    const int dx = hauteur / 24, dy = largeur / 24;
    const int c0 = std::max(0, xf - dx), c1 = std::min(largeur - 1, xf + dx);
    const int l0 = std::max(0, yf - dy), l1 = std::min(hauteur - 1, yf + dy);
    int xmin = largeur, xmax = -1, ymin = hauteur, ymax = -1;
    for (int i = l0; i <= l1; ++i) {
        const QRgb *c = ligne(courante, i), *ci = ligne(initiale, i);
        QRgb *f = reinterpret_cast<QRgb *>(chrono.scanLine(i));
        for (int j = c0; j <= c1; ++j) {
            const int d = distance(c[j]);
            // Pasting goes by colour alone, whether or not the pixel changed.
            if (d <= SeuilCollage)
                f[j] = c[j];
            if (ecart(c[j], ci[j]) > SeuilChangement && d < tolerance) {
                xmin = std::min(xmin, j);
                xmax = std::max(xmax, j);
                ymin = std::min(ymin, i);
                ymax = std::max(ymax, i);
            }
        }
    }
    // When no changed pixel lies near enough in colour, the best pixel itself is returned.
    trouve = xmax < 0 ? QPoint(xf, yf) : QPoint((xmin + xmax) / 2, (ymin + ymax) / 2);
    return true;
}
