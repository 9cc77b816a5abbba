#pragma once
// The live graph of the Arduino windows: its own sample arrays, one axis world per channel
// (world 0 the index or time, worlds 1..6 the channels), automatic ranges, graduated axes,
// drawn on a canvas of the graph library. Also the windowed-sinc oversampling of the
// oscilloscope.
#include "graph/graphkerCanvas.h"
#include "numerics/mesutil.h"

#include <QRectF>
#include <QString>

#include <array>
#include <memory>

inline constexpr int NbreMaxPointsArduino = 8192;
using TvaleursArduino = std::array<double, NbreMaxPointsArduino + 1>; // 0..8192

// Colours of worlds 0..6, also those of the windows' grids and labels.
inline constexpr std::array<TAlphaColor, 7> couleurVoie{0xFF000000, 0xFF0000FF, 0xFFFF0000, 0xFF800080,
                                                        0xFF008000, 0xFF008080, 0xFFFF00FF};
inline constexpr TAlphaColor couleurBalayageEnCours = 0xFFD3D3D3;
// Marker size: the screen's width / 256, at least 5.
int taillePoint();

class TmondeArduino
{
public:
    QString FminiStr, FmaxiStr; // as typed; empty or not a number: automatic
    double mini = 0, maxi = 0;
    TvaleursArduino Valeur{};
    TvaleursArduino ValeurNew{};
    TvaleursArduino ValeurSinc{};
    double a = 1, b = 0; // pixel = a × value + b
    QString nom, unite;
    double deltaAxe = 1;
    int NbreChiffres = 3;
    double exposant = 1;
    double PointDebut = 0;
    double valeurC = 0;
    CoefUnite c = CoefUnite::nulle;

    // The range of count points (and of nouveaux points of ValeurNew when at least 4, and of
    // valeurC with avecCourant). A typed range is a minimum extent; values that are not
    // finite are left out.
    void GetMinMax(int count, int nouveaux, bool avecCourant);
    void setDelta();
    QString formatMonde(double x) const;
    double RealToWindow(double x) const { return a * x + b; }
    QString getTitre() const;
    QString getTitreOscillo() const;
};

class TgrapheArduino
{
public:
    TgrapheArduino();
    ~TgrapheArduino();
    TgrapheArduino(const TgrapheArduino &) = delete;
    TgrapheArduino &operator=(const TgrapheArduino &) = delete;

    int NbrePoints() const { return FNbrePoints; }
    // n = 0 also empties every world's range and the roll position.
    void setNbrePoints(int n);
    int NbreSinc() const { return FNbreSinc; }
    // Draws on the canvas into limiteCourbe.
    void DrawG(Tcanvas &canvas);
    // Oversamples channel i and the time world by ordreSinc, each new point between two
    // samples at its share of their own interval; switches itself off when the factor comes
    // down to 1, and makes no point (NbreSinc 0) when the steps are not even.
    void InterpoleSinc(int i);
    // The samples' steps from point 1 on are even (within a quarter of their median): the
    // interpolation, which weighs samples by their index, then holds.
    bool PasReguliers() const;

    std::array<std::unique_ptr<TmondeArduino>, 7> monde;
    int mondeMax = 1;
    int NbrePointsNew = 0;
    QRectF limiteCourbe;
    int indexRoll = 0;
    bool modePoint = false;
    double deltatRoll = 0;
    int ordreSinc = 1;
    bool avecSinc = false;
    bool isOscillo = false;

private:
    void DrawAxis(Tcanvas &canvas, int w, bool horizontal);
    void DrawText(Tcanvas &canvas, QPointF p, const QString &s);
    void DrawPolyline(Tcanvas &canvas, int x, int y, int debut, int nombre, TvaleursArduino TmondeArduino::*serie);
    void DrawRoll(Tcanvas &canvas, int i);
    void DrawPoints(Tcanvas &canvas);

    int FNbrePoints = 0;
    int FNbreSinc = 0;
};
