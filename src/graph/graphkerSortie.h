#pragma once
// Output of a graph: where its bitmap goes on a printed page, and which points of a long
// curve the side file of its LaTeX picture keeps.
#include <QRectF>
#include <QSizeF>

#include <span>
#include <vector>

struct TplaceImpression
{
    QRectF cadre;              // where the bitmap is drawn, printer pixels
    bool nouvellePage = false; // a new page comes first
    float bas = 0;             // the bottom of the picture
};
// The bitmap of size image under Bas on a page of size page: a margin of page width / 21
// above it, 19/21 of the page width from the left edge, on a new page (at the margin) when
// its bottom would pass the page's. An empty bitmap takes no room.
TplaceImpression PlaceImpression(QSizeF page, QSizeF image, float Bas);

// A curve of more points than this has its side file reduced.
inline constexpr int PointsLatexMax = 257;
// The indexes written for points debut..fin of a long curve. Abscissas ascending (in the
// world's units: log10 of x when logX): bins of width largeur, each written as its first
// point, its lowest and highest points when they lie beyond both ends (in index order) and
// its last point; the last point of the curve always. Otherwise (a trajectory, missing
// abscissas) every k-th point, at most 512, the first and last kept.
std::vector<int> PointsReduitsLatex(std::span<const double> x, std::span<const double> y, int debut, int fin,
                                    double largeur, bool logX);
