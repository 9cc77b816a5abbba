/*
 * Reads the points clicked on a picture of a graph and turns them into columns of values.
 * DeplacePoint keeps the three reference points (origin, horizontal end, vertical end) on lines
 * parallel to the image's edges. CalculPente turns their pixel distances and the axes' values, set
 * in the axes dialog, into slopes. Conversion maps each clicked pixel through those slopes
 * according to each axis's kind, and MesurielBtnClick builds the columns from it and hands them to
 * the transfer. CalculPente must run before Conversion, or the slopes of an earlier image are
 * used. The settings are read at construction and written back at close.
 */
#include "acquisition/bitmapForm.h"

#include "acquisition/echelleBitmapDlg.h"
#include "acquisition/imageCanvas.h"
#include "acquisition/imageOutils.h"
#include "acquisition/reglagesAcquisition.h"
#include "acquisition/transfertAcquisition.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierIni.h"
#include "numerics/protege.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// 180 divided by pi: multiplying an angle in radians by it gives degrees.
constexpr double RadianEnDegre = 57.29577951308232;

} // namespace

TBitmapForm::TBitmapForm(QWidget *parent) : TPointsImageForm(parent)
{
    setupUi(this);
    Prepare({PanelPreview, OpenBtn, MesureBtn, UndoBtn, RazBtn, MesurielBtn, TracePointsCB, TraceEchCB,
             CouleurPointCB, CouleurAxeCB});
    connect(EchelleBtn, &QToolButton::clicked, this, Commande([this] { EchelleBtnClick(); }));
    LitReglages();
    UndoBtn->setEnabled(false);
    MajBoutons();
}

TBitmapForm::~TBitmapForm()
{
    if (BitmapForm == this)
        BitmapForm = nullptr;
}

// --- settings

void TBitmapForm::LitReglages()
{
    TreglagesBitmap &r = ReglagesAcquisition.Bitmap;
    r.Lit(TfichierIni(NomFichierIni));
    nomX = r.nomX;
    nomY = r.nomY;
    nomT = r.nomT;
    uniteX = r.uniteX;
    uniteY = r.uniteY;
    uniteT = r.uniteT;
    avecT = r.avecT;
    // Polar wins over the logarithmic flags: with it, both axes are polar whatever logX and logY
    // hold.
    echelleX = r.polaire ? Techelle::Polaire : r.logX ? Techelle::Logarithmique : Techelle::Lineaire;
    echelleY = r.polaire ? Techelle::Polaire : r.logY ? Techelle::Logarithmique : Techelle::Lineaire;
}

void TBitmapForm::EcritReglages() const
{
    TreglagesBitmap &r = ReglagesAcquisition.Bitmap;
    r.nomX = nomX;
    r.nomY = nomY;
    r.nomT = nomT;
    r.uniteX = uniteX;
    r.uniteY = uniteY;
    r.uniteT = uniteT;
    // Polar is stored from the abscissa alone, because the dialog always makes both axes polar
    // together and LitReglages restores both from this one flag.
    r.polaire = echelleX == Techelle::Polaire;
    r.avecT = avecT;
    r.logX = echelleX == Techelle::Logarithmique;
    r.logY = echelleY == Techelle::Logarithmique;
    TfichierIni ini(NomFichierIni);
    r.Ecrit(ini);
    ini.Enregistre();
}

// --- image

void TBitmapForm::PlaceReperes(double l, double h)
{
    // The default frame for an image of l by h pixels, e.g. 300 by 300: origin (100, 200),
    // horizontal end (200, 200), vertical end (100, 100), so both axes are 100 pixels long. Each
    // new image also resets the time increment to 0.04.
    PointRepere[TstyleDragPoints::Origine] = {l / 3, 2 * h / 3};
    PointRepere[TstyleDragPoints::EchelleX] = {2 * l / 3, 2 * h / 3};
    PointRepere[TstyleDragPoints::EchelleY] = {l / 3, h / 3};
    deltat = 0.04;
}

// --- mouse

// The scale kinds are left as the axes dialog set them: a drag keeps a logarithmic or
// polar axis.
void TBitmapForm::DeplacePoint(QPointF pos)
{
    const QPointF p = ImgPreview->versImage(pos);
    QPointF &o = PointRepere[TstyleDragPoints::Origine];
    QPointF &x = PointRepere[TstyleDragPoints::EchelleX];
    QPointF &y = PointRepere[TstyleDragPoints::EchelleY];
    // The dragged point goes where the mouse is, and the other two follow so that the axes stay
    // parallel to the edges. For example, with the origin at (100, 200), dragging the horizontal
    // end to (250, 190) moves the origin to (100, 190). With orthonorme, the vertical end moves to
    // ordinate 190 - 150 = 40, the same length above the origin, since image ordinates grow
    // downward.
    PointRepere[BorneSelect] = p;
    switch (BorneSelect) {
    case TstyleDragPoints::Origine:
        x.setY(o.y());
        y.setX(o.x());
        break;
    case TstyleDragPoints::EchelleX:
        o.setY(x.y());
        if (orthonorme)
            y.setY(o.y() - std::abs(x.x() - o.x()));
        break;
    case TstyleDragPoints::EchelleY:
        o.setX(y.x());
        if (orthonorme)
            x.setX(o.x() + std::abs(y.y() - o.y()));
        break;
    default:
        break;
    }
}

void TBitmapForm::EchelleBtnClick()
{
    // The dialog is made once and kept for later calls.
    if (EchelleBitmapDlg == nullptr)
        EchelleBitmapDlg = new TEchelleBitmapDlg(this);
    if (EchelleBitmapDlg->exec() != QDialog::Accepted)
        return;
    setBorneSelect(TstyleDragPoints::Aucun);
    // The slopes are computed only when there is an image to measure on.
    if (ImgPreview->aImage())
        CalculPente();
}

// --- scales

void TBitmapForm::CalculPente()
{
    QPointF &o = PointRepere[TstyleDragPoints::Origine];
    QPointF &x = PointRepere[TstyleDragPoints::EchelleX];
    QPointF &y = PointRepere[TstyleDragPoints::EchelleY];
    // Each axis end is pulled back inside the image before the distances are taken.
    y.setY(std::clamp(y.y(), 0.0, double(ImgPreview->hauteur())));
    x.setX(std::clamp(x.x(), 0.0, double(ImgPreview->largeur())));
    const double dX = Distance(x, o), dY = Distance(y, o);
    // A zero distance would divide by zero in the slopes.
    if (dX == 0 || dY == 0)
        throw EMesuriel(constmes::erAxesConfondus);
    // The slope is in axis units per pixel, or decades per pixel on a log axis. For example, MiniX
    // 1, MaxiX 100 and dX 200 give log10(100) / 200 = 0.01 decade per pixel.
    PenteX = echelleX == Techelle::Logarithmique ? std::log10(MaxiX / MiniX) / dX : (MaxiX - MiniX) / dX;
    PenteY = echelleY == Techelle::Logarithmique ? std::log10(MaxiY / MiniY) / dY : (MaxiY - MiniY) / dY;
    // One slope is used for both axes, so the horizontal end's values no longer matter.
    if (orthonorme)
        PenteX = PenteY;
}

QPointF TBitmapForm::Conversion(int i) const
{
    if (i < 0 || i >= NmesVideo)
        return {0, 0};
    const QPointF &o = PointRepere[TstyleDragPoints::Origine];
    const QPointF &p = XY[std::size_t(i)];
    // u and v are the offsets from the origin in axis units, each counted positive to the right
    // and upward.
    const double u = (p.x() - o.x()) * PenteX;
    const double v = -(p.y() - o.y()) * PenteY; // image ordinates grow downward
    double abscisse = 0, ordonnee = 0;
    switch (echelleX) {
    case Techelle::Lineaire: abscisse = MiniX + u; break;
    // At 0.01 decade per pixel, a point 100 pixels right of the origin gives MiniX times 10.
    case Techelle::Logarithmique: abscisse = MiniX * std::pow(10.0, u); break;
    case Techelle::Polaire:
        // In polar mode the origin is the pole: the angle comes from atan2 in radians, converted
        // to degrees only for the unit "°". The radius ignores MiniY.
        abscisse = std::atan2(v, u);
        if (uniteX == QStringLiteral("°"))
            abscisse *= RadianEnDegre;
        break;
    }
    switch (echelleY) {
    case Techelle::Lineaire: ordonnee = MiniY + v; break;
    case Techelle::Logarithmique: ordonnee = MiniY * std::pow(10.0, v); break;
    case Techelle::Polaire: ordonnee = std::hypot(u, v); break;
    }
    return {abscisse, ordonnee};
}

// --- transfer

void TBitmapForm::MesurielBtnClick()
{
    // The slopes come first: if CalculPente raises, the measure stays on and nothing is
    // transferred.
    CalculPente();
    mesureEnCours = false;
    setBorneSelect(TstyleDragPoints::Aucun);
    AcquisitionTransfer transfert(AcqCourbes);
    const std::size_t n = std::size_t(NmesVideo);
    TcolonneAcquisition t{nomT, uniteT, std::vector<double>(n), signifT};
    TcolonneAcquisition x{nomX, uniteX, std::vector<double>(n), signifX};
    TcolonneAcquisition y{nomY, uniteY, std::vector<double>(n), signifY};
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF c = Conversion(int(i));
        // The times are the point's index times the increment, e.g. 0, 0.04, 0.08.
        t.valeurs[i] = double(i) * deltat;
        x.valeurs[i] = c.x();
        y.valeurs[i] = c.y();
    }
    // The time column is added only when it was asked for. The x and y columns always follow.
    if (avecT)
        transfert.colonnes.push_back(std::move(t));
    transfert.colonnes.push_back(std::move(x));
    transfert.colonnes.push_back(std::move(y));
    transfert.coordonnee.nomX = nomX;
    transfert.coordonnee.nomY = nomY;
    transfert.orthonorme = orthonorme;
    MajBoutons();
    transfert.Execute();
    close();
}

// --- window

void TBitmapForm::FormClose()
{
    TPointsImageForm::FormClose();
    // The settings are saved each time the window closes.
    EcritReglages();
}

// --- drawing, in image pixels

void TBitmapForm::DessineEchelle(QPainter &p) const
{
    const QPointF o = PointRepere[TstyleDragPoints::Origine], x = PointRepere[TstyleDragPoints::EchelleX],
                  y = PointRepere[TstyleDragPoints::EchelleY];
    p.drawLine(o, x);
    p.drawLine(o, y);
    // The arrowheads measure a 25th of the image's smaller side. Each one points outward along its
    // axis, toward the axis end.
    const double L = std::min(ImgPreview->largeur(), ImgPreview->hauteur()) / 25.0;
    DessineFleche(p, x, x - QPointF(L, 0), L / 3);
    DessineFleche(p, y, y + QPointF(0, L), L / 3);
}
