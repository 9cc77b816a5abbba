/*
 * Shared behaviour of the windows that read points off a still picture. Prepare builds the canvas
 * and connects the form's widgets to the handlers. The mouse handlers move a reference point or
 * the measuring point through the derived class's DeplacePoint, and record measured points into
 * XY, of which only the first NmesVideo count. Almost every change ends in MajEcran, which maps
 * PointRepere to control pixels in e_PointRepere before repainting. MajBoutons derives the
 * buttons' states from NmesVideo and the measure mode.
 */
#include "acquisition/pointsImageForm.h"

#include "acquisition/imageCanvas.h"
#include "acquisition/imageOutils.h"
#include "acquisition/transfertAcquisition.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/protege.h"
#include "platform/boutonCouleur.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPainter>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace {

constexpr TAlphaColor Rouge = 0xFFFF0000;
constexpr TAlphaColor Bleu = 0xFF0000FF;

} // namespace

// Qt::Window makes the form a top-level window even when it has a parent.
TPointsImageForm::TPointsImageForm(QWidget *parent) : QWidget(parent, Qt::Window) {}

void TPointsImageForm::Prepare(const Tcommandes &c)
{
    c_ = c;
    // Every handler dereferences ImgPreview and c_, so Prepare must run before any of them.
    ImgPreview = new ImageCanvas(c.panneau);
    ImgPreview->setDessus([this](QPainter &p) { Dessine(p); });
    c.couleurPoint->setCouleur(Rouge);
    c.couleurAxe->setCouleur(Bleu);
    // Given both captions, since MajBoutons switches the measure button between them.
    LargeurCommune(c.mesure, {QStringLiteral("Mesurer"), QStringLiteral("Stop")});
    connect(c.ouvre, &QToolButton::clicked, this, Commande([this] { OpenButtonClick(); }));
    connect(c.mesure, &QToolButton::clicked, this, Commande([this] { MesureBtnClick(); }));
    connect(c.raz, &QToolButton::clicked, this, Commande([this] { RazBtnClick(); }));
    connect(c.defait, &QToolButton::clicked, this, Commande([this] { UndoBtnClick(); }));
    connect(c.traite, &QToolButton::clicked, this, Commande([this] { MesurielBtnClick(); }));
    for (QCheckBox *cb : {c.tracePoints, c.traceEchelle})
        connect(cb, &QCheckBox::toggled, this, Commande([this] { MajBoutons(); ImgPreview->update(); }));
    for (TboutonCouleur *b : {c.couleurPoint, c.couleurAxe})
        connect(b, &TboutonCouleur::couleurChoisie, this, Commande([this] { ImgPreview->update(); }));
    connect(ImgPreview, &ImageCanvas::appui, this,
            Commande([this](QPointF p, Qt::MouseButton b) { FormMouseDown(p, b); }));
    connect(ImgPreview, &ImageCanvas::deplacement, this, Commande([this](QPointF p, Qt::MouseButtons) { FormMouseMove(p); }));
    connect(ImgPreview, &ImageCanvas::relache, this,
            Commande([this](QPointF p, Qt::MouseButton b) { FormMouseUp(p, b); }));
    connect(ImgPreview, &ImageCanvas::zoomChange, this, Commande([this] { MajEcran(); }));
}

// --- image

void TPointsImageForm::OpenButtonClick()
{
    const QString nom = ChoisitImage();
    if (!nom.isEmpty())
        OuvreImage(nom);
}

void TPointsImageForm::OuvreImage(const QString &nom)
{
    // The image is loaded before any member changes, so nomFichier and the points are touched only
    // once loading has returned.
    const QImage image = ChargeImage(nom);
    nomFichier = nom;
    // Zeroing the count forgets the points; the old entries of XY stay but are never read.
    NmesVideo = 0;
    setBorneSelect(TstyleDragPoints::Aucun);
    setWindowTitle(TitreLecture(nom));
    ImgPreview->setImage(image);
    // Placed before MajEcran so the control positions are computed from the new picture's
    // reference points.
    PlaceReperes(image.width(), image.height());
    MajEcran();
    MajBoutons();
}

void TPointsImageForm::MajEcran()
{
    // Also run on every zoom change, since ChercheRepere compares control positions and needs them
    // current.
    e_PointRepere = PointRepere.transforme([this](QPointF p) { return ImgPreview->versControle(p); });
    ImgPreview->update();
}

void TPointsImageForm::setBorneSelect(TstyleDragPoints mode)
{
    BorneSelect = mode;
    // The crosshair while measuring, the plain cursor when nothing is held, and the move cursor
    // while a reference point is dragged.
    ImgPreview->setCurseur(mode == TstyleDragPoints::Mesure  ? ImageCanvas::Croix
                           : mode == TstyleDragPoints::Aucun ? ImageCanvas::Defaut
                                                             : ImageCanvas::Deplacement);
}

// --- mouse

TstyleDragPoints TPointsImageForm::ChercheRepere(QPointF controle) const
{
    // Only these three are searched, so the measuring point can never be grabbed. The order must
    // match the enum: k = 1 gives Origine + 1, that is EchelleX. A negative k reads as nothing in
    // reach.
    const QPointF points[] = {e_PointRepere[TstyleDragPoints::Origine], e_PointRepere[TstyleDragPoints::EchelleX],
                              e_PointRepere[TstyleDragPoints::EchelleY]};
    const int k = ImageCanvas::pointProche(controle, points, RayonSelection);
    return k < 0 ? TstyleDragPoints::Aucun : TstyleDragPoints(int(TstyleDragPoints::Origine) + k);
}

void TPointsImageForm::FormMouseDown(QPointF pos, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !ImgPreview->aImage() || !ImgPreview->dedans(pos))
        return;
    // While measuring, BorneSelect is Mesure, so a press never grabs a reference point. With
    // nothing in reach it stays Aucun and DeplacePoint is still called in that mode.
    if (BorneSelect == TstyleDragPoints::Aucun)
        if (const TstyleDragPoints repere = ChercheRepere(pos); repere != TstyleDragPoints::Aucun)
            setBorneSelect(repere);
    DeplacePoint(pos);
    // Marks that a press happened, so the release can tell a fresh press from a repeated release.
    nouveauPoint = true;
    MajEcran();
}

void TPointsImageForm::FormMouseMove(QPointF pos)
{
    if (!ImgPreview->aImage())
        return;
    if (!ImgPreview->dedans(pos)) {
        ImgPreview->setCurseur(ImageCanvas::Defaut);
        return;
    }
    if (BorneSelect == TstyleDragPoints::Aucun) {
        const bool sur = ChercheRepere(pos) != TstyleDragPoints::Aucun;
        ImgPreview->setCurseur(sur ? ImageCanvas::Deplacement : ImageCanvas::Defaut);
        return;
    }
    // The outside branch above set the plain cursor; this restores the cursor of the mode being
    // dragged.
    setBorneSelect(BorneSelect); // the mode's cursor again after leaving the picture
    DeplacePoint(pos);
    // While measuring, a move only moves the point; the screen is refreshed at the release.
    if (BorneSelect != TstyleDragPoints::Mesure)
        MajEcran();
}

void TPointsImageForm::FormMouseUp(QPointF pos, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton || !ImgPreview->aImage())
        return;
    const bool dedans = ImgPreview->dedans(pos);
    if (dedans)
        DeplacePoint(pos);
    // Reads and clears the flag in one step. With unPointParAppui set, a press followed by two
    // releases records one point, because the second release finds false.
    const bool nouveau = std::exchange(nouveauPoint, false);
    if (BorneSelect == TstyleDragPoints::Mesure) {
        // A release outside the picture records nothing and leaves measuring on.
        if (dedans && (nouveau || !unPointParAppui))
            EnregistrePoint();
    } else if (BorneSelect != TstyleDragPoints::Aucun)
        setBorneSelect(TstyleDragPoints::Aucun);
    MajEcran();
}

void TPointsImageForm::EnregistrePoint()
{
    // NbreMaxPoints is the size of XY, so checking before the write keeps the index in range. The
    // throw leaves the count unchanged.
    if (NmesVideo >= NbreMaxPoints)
        throw EMesuriel(constmes::erMaxPointsImage);
    XY[std::size_t(NmesVideo)] = PointRepere[TstyleDragPoints::Mesure];
    ++NmesVideo;
    c_.defait->setEnabled(true);
    MajBoutons();
}

// --- buttons

void TPointsImageForm::MesureBtnClick()
{
    // Starting a measure forgets earlier points; stopping keeps them for processing.
    mesureEnCours = !mesureEnCours;
    if (mesureEnCours) {
        setBorneSelect(TstyleDragPoints::Mesure);
        NmesVideo = 0;
    } else
        setBorneSelect(TstyleDragPoints::Aucun);
    c_.defait->setEnabled(NmesVideo > 0);
    MajBoutons();
    ImgPreview->update();
}

void TPointsImageForm::RazBtnClick()
{
    // If the confirmation is declined, nothing changes.
    if (!OKMes(constmes::SuppressionDonnees))
        return;
    NmesVideo = 0;
    c_.defait->setEnabled(false);
    MajBoutons();
    ImgPreview->update();
}

void TPointsImageForm::UndoBtnClick()
{
    // The count never goes below zero.
    if (NmesVideo > 0)
        --NmesVideo;
    c_.defait->setEnabled(NmesVideo > 0);
    MajBoutons();
    ImgPreview->update();
}

void TPointsImageForm::MajBoutons()
{
    const bool image = ImgPreview->aImage();
    // Processing needs at least three points; resetting needs the same, and is refused while
    // measuring.
    c_.traite->setEnabled(NmesVideo > 2);
    c_.mesure->setEnabled(image);
    c_.raz->setEnabled(image && !mesureEnCours && NmesVideo > 2);
    c_.mesure->setText(mesureEnCours ? QStringLiteral("Stop") : QStringLiteral("Mesurer"));
    c_.couleurPoint->setEnabled(c_.tracePoints->isChecked());
    c_.couleurAxe->setEnabled(c_.traceEchelle->isChecked());
    // The cursor is reset only when no drag is in progress, so a drag keeps its own cursor.
    if (BorneSelect == TstyleDragPoints::Aucun)
        ImgPreview->setCurseur(ImageCanvas::Defaut);
}

// --- window

void TPointsImageForm::closeEvent(QCloseEvent *event)
{
    // FormClose is virtual, so the derived window's own closing runs here before the close is
    // accepted.
    Protege([this] { FormClose(); });
    event->accept();
}

// Closed without a page of data, the window leaves a simulation document behind.
void TPointsImageForm::FormClose()
{
    DocumentApresAcquisition();
}

// --- drawing, in image pixels

void TPointsImageForm::Dessine(QPainter &p) const
{
    if (!ImgPreview->aImage())
        return;
    QPen stylo;
    // Drawing is in image pixels, so the width is scaled from the zoom. For example, pasZoom 0.25
    // gives 4, and any pasZoom of 1 or more gives 1.
    stylo.setWidthF(std::ceil(1 / ImgPreview->pasZoom()));
    if (c_.traceEchelle->isChecked()) {
        stylo.setColor(QColor::fromRgba(c_.couleurAxe->couleur()));
        p.setPen(stylo);
        DessineEchelle(p);
    }
    if (c_.tracePoints->isChecked()) {
        const QColor couleur = QColor::fromRgba(c_.couleurPoint->couleur());
        // Only the first NmesVideo entries are drawn, so an undone point disappears although it
        // stays in XY.
        for (int i = 0; i < NmesVideo; ++i)
            DessineMarque(p, XY[std::size_t(i)], couleur, ImgPreview->pasZoom());
    }
}
