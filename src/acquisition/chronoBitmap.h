#pragma once
// The chronophotography window: reads the successive positions of a moving object on one
// stroboscopic picture. The user places an origin and a scale segment, types its real length
// and the time between two flashes, clicks the positions in order, and "Traiter" writes a
// page of t, x and y. Made on first use and kept.
#include "acquisition/pointsImageForm.h"
#include "ui_chronoBitmap.h"

// Here TstyleDragPoints::EchelleX and EchelleY are the two ends of the scale segment.
class TChronoBitmapForm : public TPointsImageForm, public Ui::TChronoBitmapForm
{
    Q_OBJECT
public:
    explicit TChronoBitmapForm(QWidget *parent = nullptr);
    ~TChronoBitmapForm() override;

    void MesurielBtnClick() override;
    void DeplacePoint(QPointF pos) override;
    // Pente and deltat from the edits and the scale ends; raises EMesuriel when a text is not
    // a number or the scale ends coincide.
    void CalculEchelle();
    QPointF Conversion(int i) const; // metres; 0, 0 outside the positions

    int signeY = -1; // ordinates grow upward
    double Pente = 1;

protected:
    void PlaceReperes(double l, double h) override;
    void DessineEchelle(QPainter &p) const override;
};

inline TChronoBitmapForm *ChronoBitmapForm = nullptr;
