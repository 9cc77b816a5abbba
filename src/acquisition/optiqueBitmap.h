#pragma once
// The interference profile window: the light intensity along a straight line drawn across a
// photograph of fringes. The user places an origin and a direction point, chooses how the
// positions are scaled (a scale segment on the image, the size of one pixel, or the pixel
// index), how many parallel lines are averaged and the gamma; the window plots the profiles
// under the image with two reading cursors, and "Traiter les données" writes a page of
// positions and intensities. Made on first use and kept.
#include "acquisition/grapheOptique.h"
#include "acquisition/pointsRepere.h"
#include "numerics/mesutil.h"
#include "numerics/uniteker.h"
#include "ui_optiqueBitmap.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class ImageCanvas;
class QButtonGroup;

// What a press on the picture moves.
enum class TstyleDragOptique { Aucun, Origine, Direction, Echelle1, Echelle2 };
// The profile line: horizontal, vertical, oblique stepped along x (|slope| <= 1), oblique
// stepped along y.
enum class TaxeOptique { Horizontal, Vertical, ObliqueX, ObliqueY };
// The scale modes, in the order of their buttons (their ids in the button group).
enum class TmodeEchelle { Echelle, Pixel, Index };

class TOptiqueBitmapForm : public QWidget, public Ui::TOptiqueBitmapForm
{
    Q_OBJECT
public:
    static constexpr double RayonSelection = 16; // control pixels

    explicit TOptiqueBitmapForm(QWidget *parent = nullptr);
    ~TOptiqueBitmapForm() override;

    // --- handlers
    void OpenButtonClick();
    void FormMouseDown(QPointF pos, Qt::MouseButton bouton);
    void FormMouseMove(QPointF pos);
    void FormMouseUp(QPointF pos, Qt::MouseButton bouton);
    void ImageMouseLeave();
    void IntensitePBPaint(QPainter &p);
    void IntensitePBMouseDown(QPointF pos);
    void IntensitePBMouseMove(QPointF pos);
    void IntensitePBMouseUp(QPointF pos);
    void EchelleRGChange();
    void UniteCBChange();
    void MesurielBtnClick();
    void FormClose();

    // --- routines
    void OuvreImage(const QString &nom);
    void setBorneSelect(TstyleDragOptique mode);
    TmodeEchelle modeEchelle() const;
    // The marks the mouse can take, in the order of their drag styles from Origine on (on the
    // control): the origin and direction, and the scale's ends when the scale is in use.
    std::vector<QPointF> PointsSaisissables() const;
    void BornageEchelle(); // the scale ends brought back into the image
    void TypeAxe();        // axeI, Pente and invCosa from the origin and the direction point
    // The profiles along the line. Raises EMesuriel when the length is not a number or the
    // scale ends coincide; the profile is then left as it was.
    void CalculIntensite();
    void MajLabels();
    void MajEcran();

    ImageCanvas *Image = nullptr;
    QButtonGroup *EchelleRG = nullptr;
    double longueurRef = 1;
    double Gamma = 1;
    TpointsRepere<TstyleDragOptique, 5> PointRepere{}, e_PointRepere{};
    TstyleDragOptique BorneSelect = TstyleDragOptique::Aucun;
    TstyleDragX BorneX = TstyleDragX::Aucun;
    TAlphaColor couleurTrace = 0xFFFF0000;
    QString nomFichier;
    double coeffUnite = 1e-6;
    TaxeOptique axeI = TaxeOptique::Horizontal;
    double Pente = 0;
    double invCosa = 1;
    std::unique_ptr<TgrapheOptique> grapheO;
    int debut = 0, fin = 0;
    Tunite axeDesX;
    double magnetInterf = 16;
    double posDebut = 0, posFin = 0;
    int FilterOpen = 0; // kept for the settings, the file choice has a single filter

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Where the profile starts (x0, y0: its index 0 in the image) and its step before the
    // slant of the line, in the scale mode; raises EMesuriel when the scale ends coincide.
    struct TdebutProfil
    {
        double x0, y0, pas;
    };
    TdebutProfil DebutProfil(TmodeEchelle mode, double longueur);
    bool SelonX() const; // the line's index runs along x
    // The 2n + 1 lines about the profile's, summed; an index where one leaves the image reads 0.
    void SommeLignes(int n, double x0, double y0, double p);
    // The ends of the profile past its black edges, and their positions in the image.
    void BorneProfil(double x0, double p);
    // The mean of the lines under the gamma, the intensity brought to 1 at its maximum.
    void NormaliseProfil(int n);
    void Dessine(QPainter &p) const;
    void LitReglages();
    void EcritReglages() const;
    void RecalculeSansErreur(); // a change of setting: the error shown, the window kept
};

inline TOptiqueBitmapForm *OptiqueBitmapForm = nullptr;
