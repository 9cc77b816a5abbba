#pragma once
// The curve digitising window: reads points off a picture of a curve (a scanned graph). The
// user places the origin and the ends of both axes on the image, states in the axes dialog
// their names, units, values and kinds (linear, logarithmic, polar), clicks points, and
// "Traiter" turns them into a new page. Made on first use and kept.
#include "ui_bitmapForm.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <array>

class ImageCanvas;
class TEchelleBitmapDlg;

namespace bitmapU2 {
// What a press on the picture moves.
enum TstyleDrag { bsNone, bsMesure, bsOrigine, bsEchelleX, bsEchelleY };
enum Techelle { eLin, eLog, ePolaire };
using TarrayPoint = std::array<QPointF, 5>;
} // namespace bitmapU2

class TBitmapForm : public QWidget, public Ui::TBitmapForm
{
    Q_OBJECT
public:
    static constexpr int NbreMaxPoints = 1025;
    static constexpr double RayonSelection = 16; // control pixels

    explicit TBitmapForm(QWidget *parent = nullptr);
    ~TBitmapForm() override;

    // --- handlers
    void OpenButtonClick();
    void FormMouseDown(QPointF pos, Qt::MouseButton bouton);
    void FormMouseMove(QPointF pos);
    void FormMouseUp(QPointF pos, Qt::MouseButton bouton);
    void MesureBtnClick();
    void MesurielBtnClick();
    void RazBtnClick();
    void UndoBtnClick();
    void EchelleBtnClick();
    void FormClose();

    // --- routines
    // Opens the image file: points forgotten, reference points placed, zoom applied.
    void OuvreImage(const QString &nom);
    void setBorneSelect(bitmapU2::TstyleDrag mode);
    // The point of the current mode at control position pos, the axes kept parallel to the
    // image's edges.
    void DeplacePoint(QPointF pos);
    void EnregistrePoint();
    // The slopes from the reference points and the axes' values; raises EMesuriel when an
    // axis end lies on the origin.
    void CalculPente();
    // The abscissa and ordinate of point i (0, 0 outside the points).
    QPointF Conversion(int i) const;
    void MajBoutons();
    void MajEcran(); // control positions of the reference points, then a repaint

    ImageCanvas *ImgPreview = nullptr;
    TEchelleBitmapDlg *EchelleDlg = nullptr;
    std::array<QPointF, NbreMaxPoints> XY{};
    bitmapU2::TarrayPoint PointRepere{}, e_PointRepere{};
    bitmapU2::TstyleDrag BorneSelect = bitmapU2::bsNone;
    int NmesVideo = 0;
    bool mesureEnCours = false;
    QString nomFichier;
    double PenteX = 1, PenteY = 1;
    bitmapU2::Techelle echelleX = bitmapU2::eLin, echelleY = bitmapU2::eLin;
    double MiniX = 0, MaxiX = 1, MiniY = 0, MaxiY = 1;
    double deltat = 0.04;
    QString nomT, nomX, nomY, uniteT, uniteX, uniteY, signifT, signifX, signifY;
    bool avecT = true;
    bool orthonorme = true;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Dessine(QPainter &p) const;
    void LitReglages();
    void EcritReglages() const;
};

inline TBitmapForm *BitmapForm = nullptr;
