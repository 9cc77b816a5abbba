/*
 * Turns tracked pixel positions of up to three points into timed columns in metres. Each point's
 * time is shifted by the rolling-shutter delay times the fraction of the frame at which it lay.
 * Points 2 and 3 are then brought to point 1's instant by a least-squares parabola through three
 * neighbouring images. SauveData runs the correction first, then hands t, x and y columns to an
 * AcquisitionTransfer; valeurXc and valeurYc read XYc, so they are valid only after
 * CalculRollingShutter.
 */
#include "acquisition/rollingShutterCalc.h"

#include "acquisition/transfertAcquisition.h"
#include "app/mesMain.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/maths.h"

#include <cmath>

double TCorrectionRS::abscisse(const QPointF &p) const
{
    const long double dx = p.x() - x0, dy = p.y() - y0;
    // Projects the offset from the origin onto an axis turned FangleX from the image's x axis,
    // computed in long double before scaling by metres per pixel.
    return double((std::cos((long double)FangleX) * dx + std::sin((long double)FangleX) * dy) * FEchelle);
}

double TCorrectionRS::ordonnee(const QPointF &p) const
{
    const long double dx = p.x() - x0, dy = p.y() - y0;
    // The perpendicular component; FSigneY flips the image's downward y, so with the default -1
    // the ordinate grows upward.
    return double((std::cos((long double)FangleX) * dy - std::sin((long double)FangleX) * dx) * FEchelle
                  * FSigneY);
}

double TCorrectionRS::fractionLigne(const QPointF &p) const
{
    // Frotation picks which coordinate is the stored frame's row: the column for a quarter turn
    // (counted from the right for +1), and the row counted from the bottom for 2. Example: H =
    // 1080, Frotation 0, y = 270 gives 0.25.
    switch (Frotation) {
    case 1:
        return 1 - p.x() / FHauteur;
    case -1:
        return p.x() / FHauteur;
    case 2: // upside down
        return 1 - p.y() / FHauteur;
    default:
        return p.y() / FHauteur;
    }
}

double TCorrectionRS::valeurTc(int j, int i) const
{
    const double t = Temps[i] - Temps[0];
    // Example: RS = 0.03 s, image i at 0.08 s after image 0 and a point at fraction 0.5 give 0.08
    // + 0.015 = 0.095 s.
    return FRSValue == 0 ? t : t + FRSValue * fractionLigne(XY[j][i]);
}

void TCorrectionRS::CalculRollingShutter()
{
    const int n = FNbre;
    // With no delay, all three point rows take the raw positions and the image times, whatever
    // FNbrePoints is.
    if (FRSValue == 0) {
        for (int j = 1; j <= 3; ++j)
            for (int i = 0; i < n; ++i) {
                XYc[j][i] = XY[j][i];
                TempsRS[j][i] = Temps[i] - Temps[0];
            }
        return;
    }
    for (int j = 1; j <= FNbrePoints; ++j)
        for (int i = 0; i < n; ++i)
            TempsRS[j][i] = valeurTc(j, i);
    // Point 1 is the reference: it keeps its raw positions, and TempsRS[1] holds the instants to
    // which the other points are brought.
    for (int i = 0; i < n; ++i)
        XYc[1][i] = XY[1][i];
    // A parabola needs three images; with fewer the other points keep their positions.
    for (int j = 2; j <= FNbrePoints && n < 3; ++j)
        for (int i = 0; i < n; ++i)
            XYc[j][i] = XY[j][i];
    // Each image k uses the window k-1..k+1, and the first and last images reuse 0..2 and
    // n-3..n-1. Example: n = 5 gives windows 0..2, 0..2, 1..3, 2..4 and 2..4 for images 0 to 4.
    for (int j = 2; j <= FNbrePoints && n >= 3; ++j) {
        Interpole(0, 2, 0, j);
        for (int k = 1; k <= n - 2; ++k)
            Interpole(k - 1, k + 1, k, j);
        Interpole(n - 3, n - 1, n - 1, j);
    }
}

// Least-squares parabolas X(t) and Y(t) through the images jdebut..jfin. The times are
// taken from the middle image, which keeps the normal equations well conditioned.
void TCorrectionRS::Interpole(int jdebut, int jfin, int j0, int index)
{
    const double tm = TempsRS[index][(jdebut + jfin) / 2];
    // Two images at one time: the parabola is undefined, whatever rounding leaves.
    for (int a = jdebut; a <= jfin; ++a)
        for (int b = a + 1; b <= jfin; ++b)
            if (TempsRS[index][a] == TempsRS[index][b])
                throw EsystemeLineaireError(constmes::erSystemeLineaire);
    // S holds the sums of t^0..t^4, and SX, SY the sums of x·t^p and y·t^p for p up to 2: the
    // entries of the 3 x 3 normal equations.
    std::array<double, 5> S{};
    std::array<double, 3> SX{}, SY{};
    for (int m = jdebut; m <= jfin; ++m) {
        const double t = TempsRS[index][m] - tm;
        double tp = 1;
        for (int p = 0; p <= 4; ++p) {
            S[p] += tp;
            if (p <= 2) {
                SX[p] += XY[index][m].x() * tp;
                SY[p] += XY[index][m].y() * tp;
            }
            tp *= t;
        }
    }
    matrice mx{}, my{};
    for (int p = 0; p <= 2; ++p) {
        for (int q = 0; q <= 2; ++q)
            mx[p + 1][q + 1] = my[p + 1][q + 1] = S[p + q];
        mx[p + 1][4] = SX[p];
        my[p + 1][4] = SY[p];
    }
    matriceLigne c{}, d{};
    ResoudSysteme(mx, 3, c);
    ResoudSysteme(my, 3, d);
    // Evaluated at point 1's corrected time on image j0, relative to the same tm, giving where
    // point index was when point 1 was seen.
    const double t = TempsRS[1][j0] - tm;
    XYc[index][j0] = QPointF(c[1] + c[2] * t + c[3] * t * t, d[1] + d[2] * t + d[3] * t * t);
}

void TCorrectionRS::SauveData()
{
    CalculRollingShutter();
    const int n = FNbre;
    AcquisitionTransfer transfert(AcqVideo);
    // Each column gets n values; uncertainties, the same for every row, are written only when
    // FincertXY is positive.
    const auto colonne = [&](const QString &nom, const QString &unite, const QString &sens, auto valeur,
                             double incertitude) {
        TcolonneAcquisition c{nom, unite, {}, sens, {}};
        for (int i = 0; i < n; ++i)
            c.valeurs.push_back(valeur(i));
        if (FincertXY > 0)
            c.incertitudes.assign(std::size_t(n), incertitude);
        transfert.colonnes.push_back(std::move(c));
    };
    // A hundredth of the first frame interval, or 0 with a single image.
    const double ut = n > 1 ? (Temps[1] - Temps[0]) / 100 : 0;
    colonne(QStringLiteral("t"), QStringLiteral("s"), constmes::SensTemps, [&](int i) { return valeurTc(1, i); },
            ut);
    // Example: 1 pixel at 0.002 m per pixel gives 0.002 m.
    const double uxy = FincertXY * std::abs(FEchelle);
    for (int j = 1; j <= FNbrePoints; ++j) {
        // A single point gives x and y; several give x1, y1, x2, y2 and so on.
        const QString suffixe = FNbrePoints == 1 ? QString() : QString::number(j);
        colonne(QStringLiteral("x") + suffixe, QStringLiteral("m"), constmes::SensAbscisse,
                [&](int i) { return valeurXc(j, i); }, uxy);
        colonne(QStringLiteral("y") + suffixe, QStringLiteral("m"), constmes::SensOrdonnee,
                [&](int i) { return valeurYc(j, i); }, uxy);
    }
    TCoordonnee &coord = transfert.coordonnee;
    // Column 0 is t, so columns 1 and 2 are the first point's x and y.
    coord.nomX = transfert.colonnes[1].nom;
    coord.nomY = transfert.colonnes[2].nom;
    coord.Trace = {trPoint};
    coord.Motif = mCroix;
    // Runs before the graph option is set, so a refused transfer raises before anything changes.
    transfert.Verifie();
    if (GrapheVariab != nullptr)
        GrapheVariab->OptionGraphe.inclut(OgOrthonorme);
    transfert.Execute();
}
