#pragma once
// The positions clicked or tracked in the video window, corrected for the camera's rolling
// shutter, converted to metres in the user's axes and written as a new page. A rolling
// shutter exposes the rows one after the other: a point seen on row y of a frame was seen
// RS x y / H after the frame's start. Each point gets its own time, and the points of an
// image are brought to the instant of point 1 by a parabola through three images.
#include <QPointF>

#include <array>

// Images 0..1024 of a video measure.
inline constexpr int MaxImagesVideo = 1025;

class TCorrectionRS
{
public:
    using TpositionsImages = std::array<std::array<QPointF, MaxImagesVideo>, 4>; // [point 1..3][image]
    using TtempsImages = std::array<std::array<double, MaxImagesVideo>, 4>;

    // The delay between the first and the last row, in milliseconds.
    double RSvalue() const { return FRSValue * 1000; }
    void setRSvalue(double millisecondes) { FRSValue = millisecondes / 1000; }

    // Fills TempsRS and XYc from XY, Temps and the settings; raises EsystemeLineaireError
    // when two of three neighbouring images have one corrected time.
    void CalculRollingShutter();
    // Corrected position of point index on image j0, from the parabolas through images
    // jdebut..jfin.
    void Interpole(int jdebut, int jfin, int j0, int index);

    // Abscissa and ordinate in metres of point j on image i, and its time in seconds from
    // the first image: from the corrected positions (…c) or from the raw ones.
    double valeurXc(int j, int i) const { return abscisse(XYc[j][i]); }
    double valeurYc(int j, int i) const { return ordonnee(XYc[j][i]); }
    double valeurTc(int j, int i) const;
    double valeurX(int j, int i) const { return abscisse(XY[j][i]); }
    double valeurY(int j, int i) const { return ordonnee(XY[j][i]); }
    double valeurT(int i) const { return Temps[i] - Temps[0]; }

    // The correction, then a page with t and x, y (or x1, y1 .. x3, y3) in metres, the
    // main graph showing the first ordinate against the first abscissa. Raises the reason
    // of a refused transfer (or of a singular correction) before anything is written.
    void SauveData();

    double FRSValue = 0;   // RS in seconds
    int FNbre = 0;         // images
    int FNbrePoints = 1;   // points per image, 1..3
    int FHauteur = 0;      // height H of the frame as the file stores it, in pixels
    // Quarter turns the positions were taken in: with ±1 a point's row in the stored
    // frame is its column in the turned one, counted from the right for +1.
    int Frotation = 0;
    double FangleX = 0;    // angle of the abscissa axis, radians
    double FEchelle = 1;   // metres per pixel
    double FSigneY = -1;   // sign of the ordinate
    int FincertXY = 1;     // position uncertainty, pixels
    double x0 = 0, y0 = 0; // origin, image pixels

    TpositionsImages XY{};  // raw positions, image pixels (y downward)
    TpositionsImages XYc{}; // corrected positions
    std::array<double, MaxImagesVideo> Temps{}; // time of image k, seconds
    TtempsImages TempsRS{};                     // time of point j on image k after correction

private:
    double abscisse(const QPointF &p) const;
    double ordonnee(const QPointF &p) const;
    // The fraction of the frame's exposure at which the point was seen (row / H).
    double fractionLigne(const QPointF &p) const;
};

inline TCorrectionRS CorrectionRS;
