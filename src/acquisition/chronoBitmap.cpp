/*
 * Reads the successive positions of a moving object on a stroboscopic picture. The user places an
 * origin and the two ends of a scale segment. CalculEchelle reads the segment's real length and
 * the flash interval from the edits and turns them into metres per pixel. Conversion maps each
 * clicked pixel from the origin through that factor, and MesurielBtnClick writes the t, x and y
 * columns through the transfer and closes the window.
 */
#include "acquisition/chronoBitmap.h"

#include "acquisition/imageCanvas.h"
#include "acquisition/imageOutils.h"
#include "acquisition/transfertAcquisition.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/saisienombre.h"

#include <QPainter>

#include <algorithm>

TChronoBitmapForm::TChronoBitmapForm(QWidget *parent) : TPointsImageForm(parent)
{
    setupUi(this);
    Prepare({PanelPreview, OpenBtn, MesureBtn, UndoBtn, RazBtn, MesurielBtn, TracePointsCB, TraceEchCB,
             CouleurPointCB, CouleurAxeCB});
    unPointParAppui = true;
    FiltreNombre(EchelleEdit);
    FiltreNombre(DeltatEdit);
    UndoBtn->setEnabled(false);
    MajBoutons();
}

TChronoBitmapForm::~TChronoBitmapForm()
{
    if (ChronoBitmapForm == this)
        ChronoBitmapForm = nullptr;
}

// --- image

void TChronoBitmapForm::PlaceReperes(double l, double h)
{
    // The default frame: the origin at a third of the width and two thirds of the height, and the
    // scale segment level across the lower quarter.
    PointRepere[TstyleDragPoints::Origine] = {l / 3, 2 * h / 3};
    PointRepere[TstyleDragPoints::EchelleX] = {l / 4, 3 * h / 4};
    PointRepere[TstyleDragPoints::EchelleY] = {3 * l / 4, 3 * h / 4};
}

void TChronoBitmapForm::DeplacePoint(QPointF pos)
{
    // Unlike the digitising window, each point moves alone: no axis has to stay aligned.
    PointRepere[BorneSelect] = ImgPreview->versImage(pos);
}

// --- scale and transfer

void TChronoBitmapForm::CalculEchelle()
{
    QPointF &e1 = PointRepere[TstyleDragPoints::EchelleX];
    QPointF &e2 = PointRepere[TstyleDragPoints::EchelleY];
    // The scale ends are pulled back inside the image before the distance is taken.
    e2.setY(std::clamp(e2.y(), 0.0, double(ImgPreview->hauteur())));
    e1.setX(std::clamp(e1.x(), 0.0, double(ImgPreview->largeur())));
    // Both texts are read before anything is assigned, so a text that is not a number leaves Pente
    // and deltat unchanged.
    const double L = LitSaisie(EchelleEdit->text());
    const double dt = LitSaisie(DeltatEdit->text());
    const double d = Distance(e1, e2);
    if (d == 0)
        throw EMesuriel(constmes::erEchelleConfondue);
    deltat = dt;
    // The scale factor in metres per pixel: 0.5 m over a 250-pixel segment gives 0.002.
    Pente = L / d;
}

QPointF TChronoBitmapForm::Conversion(int i) const
{
    if (i < 0 || i >= NmesVideo)
        return {0, 0};
    const QPointF &o = PointRepere[TstyleDragPoints::Origine];
    const QPointF &p = XY[std::size_t(i)];
    // Because signeY is -1, a point 50 pixels above the origin gives y = +0.1 m at 0.002 m per
    // pixel.
    return {(p.x() - o.x()) * Pente, (p.y() - o.y()) * signeY * Pente};
}

void TChronoBitmapForm::MesurielBtnClick()
{
    // If the scale cannot be computed, the measure stays on and nothing is transferred.
    CalculEchelle();
    mesureEnCours = false;
    setBorneSelect(TstyleDragPoints::Aucun);
    MajBoutons();
    AcquisitionTransfer transfert(AcqChrono);
    const std::size_t n = std::size_t(NmesVideo);
    TcolonneAcquisition t{QStringLiteral("t"), QStringLiteral("s"), std::vector<double>(n), QStringLiteral("temps")};
    TcolonneAcquisition x{QStringLiteral("x"), QStringLiteral("m"), std::vector<double>(n), QStringLiteral("abscisse")};
    TcolonneAcquisition y{QStringLiteral("y"), QStringLiteral("m"), std::vector<double>(n), QStringLiteral("ordonnée")};
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF c = Conversion(int(i));
        // The time of position i is i times the flash interval.
        t.valeurs[i] = double(i) * deltat;
        x.valeurs[i] = c.x();
        y.valeurs[i] = c.y();
    }
    transfert.colonnes = {std::move(t), std::move(x), std::move(y)};
    transfert.coordonnee.nomX = QStringLiteral("x");
    transfert.coordonnee.nomY = QStringLiteral("y");
    transfert.orthonorme = true;
    transfert.Execute();
    close();
}

// --- drawing, in image pixels

void TChronoBitmapForm::DessineEchelle(QPainter &p) const
{
    const QPointF o = PointRepere[TstyleDragPoints::Origine];
    // The axes are drawn a third of the image's smaller side long, with heads a tenth of that.
    // They are drawn apart from the scale segment, which has a cross at each end.
    const double L = std::min(ImgPreview->largeur(), ImgPreview->hauteur()) / 3.0;
    const QPointF finY = o + QPointF(0, -L), finX = o + QPointF(L, 0);
    p.drawLine(o, finY);
    p.drawLine(o, finX);
    DessineFleche(p, finY, finY + QPointF(0, L / 10), L / 30);
    DessineFleche(p, finX, finX - QPointF(L / 10, 0), L / 30);
    p.drawLine(PointRepere[TstyleDragPoints::EchelleX], PointRepere[TstyleDragPoints::EchelleY]);
    DessineCroix(p, PointRepere[TstyleDragPoints::EchelleX]);
    DessineCroix(p, PointRepere[TstyleDragPoints::EchelleY]);
}
