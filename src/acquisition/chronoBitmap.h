#pragma once
// The chronophotography window: reads the successive positions of a moving object on one
// stroboscopic picture. The user places an origin and a scale segment, types its real length
// and the time between two flashes, clicks the positions in order, and "Traiter" writes a
// page of t, x and y. Made on first use and kept.
#include "ui_chronoBitmap.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <array>

class ImageCanvas;

namespace chronoBitmap2 {
// What a press on the picture moves; here bsEchelleX and bsEchelleY are the two ends of the
// scale segment.
enum TstyleDrag { bsNone, bsMesure, bsOrigine, bsEchelleX, bsEchelleY };
using TarrayPoint = std::array<QPointF, 5>;
} // namespace chronoBitmap2

class TChronoBitmapForm : public QWidget, public Ui::TChronoBitmapForm
{
    Q_OBJECT
public:
    static constexpr int NbreMaxPoints = 1025;
    static constexpr double RayonSelection = 16; // control pixels

    explicit TChronoBitmapForm(QWidget *parent = nullptr);
    ~TChronoBitmapForm() override;

    // --- handlers
    void OpenButtonClick();
    void FormMouseDown(QPointF pos, Qt::MouseButton bouton);
    void FormMouseMove(QPointF pos);
    void FormMouseUp(QPointF pos, Qt::MouseButton bouton);
    void MesureBtnClick();
    void MesurielBtnClick();
    void RazBtnClick();
    void UndoBtnClick();
    void FormClose();

    // --- routines
    void OuvreImage(const QString &nom);
    void setBorneSelect(chronoBitmap2::TstyleDrag mode);
    void EnregistrePoint();
    // Pente and deltat from the edits and the scale ends; raises EMesuriel when a text is not
    // a number or the scale ends coincide.
    void CalculEchelle();
    QPointF Conversion(int i) const; // metres; 0, 0 outside the positions
    void MajBoutons();
    void MajEcran();

    ImageCanvas *ImgPreview = nullptr;
    std::array<QPointF, NbreMaxPoints> XY{};
    int signeY = -1; // ordinates grow upward
    chronoBitmap2::TarrayPoint PointRepere{}, e_PointRepere{};
    chronoBitmap2::TstyleDrag BorneSelect = chronoBitmap2::bsNone;
    int NmesVideo = 0;
    bool mesureEnCours = false;
    QString nomFichier;
    double Pente = 1;
    double deltat = 0.04;
    bool nouveauPoint = false;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Dessine(QPainter &p) const;
};

inline TChronoBitmapForm *ChronoBitmapForm = nullptr;
