#pragma once
// What the windows that read points off a still picture share: the picture, the reference
// points the user drags (an origin and two scale ends), the measured points with their
// buttons (measure, undo, reset), and the closing that leaves a document behind.
#include "acquisition/pointsRepere.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <array>

class ImageCanvas;
class QCheckBox;
class QPainter;
class QToolButton;
class TboutonCouleur;

// What a press on the picture moves.
enum class TstyleDragPoints { Aucun, Mesure, Origine, EchelleX, EchelleY };

class TPointsImageForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int NbreMaxPoints = 1025;
    static constexpr double RayonSelection = 16; // control pixels

    explicit TPointsImageForm(QWidget *parent = nullptr);

    // --- handlers
    void OpenButtonClick();
    void FormMouseDown(QPointF pos, Qt::MouseButton bouton);
    void FormMouseMove(QPointF pos);
    void FormMouseUp(QPointF pos, Qt::MouseButton bouton);
    void MesureBtnClick();
    void RazBtnClick();
    void UndoBtnClick();
    virtual void MesurielBtnClick() = 0;
    virtual void FormClose();

    // --- routines
    // Opens the image file: points forgotten, reference points placed, zoom applied.
    void OuvreImage(const QString &nom);
    void setBorneSelect(TstyleDragPoints mode);
    // The reference point of the current mode moves to control position pos.
    virtual void DeplacePoint(QPointF pos) = 0;
    void EnregistrePoint();
    void MajBoutons();
    void MajEcran(); // control positions of the reference points, then a repaint
    // The reference point within reach of control position controle, or Aucun.
    TstyleDragPoints ChercheRepere(QPointF controle) const;

    ImageCanvas *ImgPreview = nullptr;
    std::array<QPointF, NbreMaxPoints> XY{};
    TpointsRepere<TstyleDragPoints, 5> PointRepere{}, e_PointRepere{};
    TstyleDragPoints BorneSelect = TstyleDragPoints::Aucun;
    int NmesVideo = 0;
    bool mesureEnCours = false;
    QString nomFichier;
    double deltat = 0.04;

protected:
    // The widgets of the window's form that the shared handlers use.
    struct Tcommandes {
        QWidget *panneau;
        QToolButton *ouvre, *mesure, *defait, *raz, *traite;
        QCheckBox *tracePoints, *traceEchelle;
        TboutonCouleur *couleurPoint, *couleurAxe;
    };
    // Builds the picture in the form's panel and connects the shared handlers.
    void Prepare(const Tcommandes &c);
    // The reference points' places on a new picture of l × h pixels.
    virtual void PlaceReperes(double l, double h) = 0;
    // The axes or the scale, in image pixels, with the pen already set.
    virtual void DessineEchelle(QPainter &p) const = 0;
    void closeEvent(QCloseEvent *event) override;

    // One press records one position at the most, however many releases follow it.
    bool unPointParAppui = false;

private:
    void Dessine(QPainter &p) const;

    Tcommandes c_{};
    bool nouveauPoint = false;
};
