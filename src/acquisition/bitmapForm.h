#pragma once
// The curve digitising window: reads points off a picture of a curve (a scanned graph). The
// user places the origin and the ends of both axes on the image, states in the axes dialog
// their names, units, values and kinds (linear, logarithmic, polar), clicks points, and
// "Traiter" turns them into a new page. Made on first use and kept.
#include "acquisition/pointsImageForm.h"
#include "ui_bitmapForm.h"

class TEchelleBitmapDlg;

// How an axis's values follow the image: linear, logarithmic, or the polar angle and radius.
enum class Techelle { Lineaire, Logarithmique, Polaire };

class TBitmapForm : public TPointsImageForm, public Ui::TBitmapForm
{
    Q_OBJECT
public:
    explicit TBitmapForm(QWidget *parent = nullptr);
    ~TBitmapForm() override;

    // --- handlers
    void MesurielBtnClick() override;
    void EchelleBtnClick();
    void FormClose() override;

    // --- routines
    // The point of the current mode at control position pos, the axes kept parallel to the
    // image's edges.
    void DeplacePoint(QPointF pos) override;
    // The slopes from the reference points and the axes' values; raises EMesuriel when an
    // axis end lies on the origin.
    void CalculPente();
    // The abscissa and ordinate of point i (0, 0 outside the points).
    QPointF Conversion(int i) const;

    TEchelleBitmapDlg *EchelleDlg = nullptr;
    double PenteX = 1, PenteY = 1;
    Techelle echelleX = Techelle::Lineaire, echelleY = Techelle::Lineaire;
    double MiniX = 0, MaxiX = 1, MiniY = 0, MaxiY = 1;
    QString nomT, nomX, nomY, uniteT, uniteX, uniteY, signifT, signifX, signifY;
    bool avecT = true;
    bool orthonorme = true;

protected:
    void PlaceReperes(double l, double h) override;
    void DessineEchelle(QPainter &p) const override;

private:
    void LitReglages();
    void EcritReglages() const;
};

inline TBitmapForm *BitmapForm = nullptr;
