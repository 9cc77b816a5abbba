/*
 * Measures motion in a video clip. OuvreVideo installs a frame reader, sizes the slider and opens
 * a frame cache. Slider moves and timer steps go through AfficheImage to montreImage, which
 * caches, turns and displays each frame and, while tracking, runs one EtapeChrono. BorneSelect
 * holds the mouse mode: dragging the origin and scale marks, clicking points frame by frame, or
 * choosing a target to track into a chronophotograph. MesurielBtnClick converts the marks into
 * scale, origin and rotation, stores everything in CorrectionRS and closes the window. Settings
 * are read at construction and saved by FormClose.
 */
#include "acquisition/ffmpegU.h"

#include "acquisition/cacheVideo.h"
#include "acquisition/chronoViewU.h"
#include "acquisition/imageCanvas.h"
#include "acquisition/imageOutils.h"
#include "acquisition/reglagesAcquisition.h"
#include "acquisition/rollingShutterCalc.h"
#include "acquisition/suiviCouleur.h"
#include "acquisition/transfertAcquisition.h"
#include "acquisition/videoFrameReader.h"
#include "app/mesMain.h"
#include "document/modele/pages.h"
#include "files/saveasU.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/entiers.h"
#include "numerics/exceptions.h"
#include "numerics/fichierIni.h"
#include "numerics/mesutil.h"
#include "numerics/protege.h"
#include "numerics/saisienombre.h"
#include "platform/champNombre.h"
#include "platform/fiche.h"
#include "platform/imageFichier.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Grab radius for the origin and scale marks, compared with the marks' zoomed positions in the
// canvas coordinates that mouse events use.
constexpr double RayonRepere = 8; // control pixels around a reference point

// A 16×16 square filled with the colour, used as the icon of the two colour buttons.
QIcon pastille(const QColor &c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return QIcon(p);
}

// Each coordinate goes to the nearest integer, halves away from zero: (2.5, -1.5) gives (3, -2).
QPoint arrondi(QPointF p) { return QPoint(int(std::lround(p.x())), int(std::lround(p.y()))); }

} // namespace

TffmpegForm::TffmpegForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
    // The reader, cache and tracker exist before LitReglages or MajBoutons reads them, so every
    // later call can dereference them.
    FProbe = std::make_unique<VideoFrameReader>();
    cache = std::make_unique<TcacheVideo>();
    suivi = std::make_unique<TsuiviCouleur>();
    ImgPreview = new ImageCanvas(PanelPreview);
    ImgPreview->setDessus([this](QPainter &p) { DessineDessus(p); });
    TimerPlay = new QTimer(this);
    // The timer is stopped and restarted around each step in acNextExecute, so play-through waits
    // 10 ms after each shown frame rather than following the clip's frame rate.
    TimerPlay->setInterval(10);
    LitReglages();
    // All point colours start red. Points are numbered from 1, so pointCourant starts at 1 and
    // slot 0 of couleurPoint is never drawn.
    couleurPoint.fill(QColor(255, 0, 0));
    couleurAxe = QColor(0, 0, 255);
    CouleurPointCB->setIcon(pastille(couleurPoint[1]));
    CouleurAxeCB->setIcon(pastille(couleurAxe));
    pointCourant = 1;
    setBorneSelect(TstyleDragVideo::Aucun);
    LargeurCommune(MesureBtn, {QStringLiteral("Mesurer"), QStringLiteral("Stop")});
    LargeurCommune(ChronoBtn, {QStringLiteral("ChronoPhoto"), QStringLiteral("Stop chrono")});
    LargeurCommune(PlayBtn, {QStringLiteral("Play"), QStringLiteral("Pause")});

    connect(OpenBtn, &QToolButton::clicked, this, Commande([this] { OpenButtonClick(); }));
    connect(MesureBtn, &QToolButton::clicked, this, Commande([this] { MesureBtnClick(); }));
    connect(ChronoBtn, &QToolButton::clicked, this, Commande([this] { ChronoBtnClick(); }));
    connect(RazBtn, &QToolButton::clicked, this, Commande([this] { RazBtnClick(); }));
    connect(MesurielBtn, &QToolButton::clicked, this, Commande([this] { MesurielBtnClick(); }));
    connect(NextBtn, &QToolButton::clicked, this, Commande([this] { acNextExecute(); }));
    connect(PreviousBtn, &QToolButton::clicked, this, Commande([this] { acPreviousExecute(); }));
    connect(DebutBtn, &QToolButton::clicked, this, Commande([this] { DebutBtnClick(); }));
    connect(PlayBtn, &QToolButton::clicked, this, Commande([this] { PlayBtnClick(); }));
    connect(DroiteBtn, &QToolButton::clicked, this, Commande([this] { DroiteBtnClick(true); }));
    connect(GaucheBtn, &QToolButton::clicked, this, Commande([this] { DroiteBtnClick(false); }));
    connect(TrackBar, &QSlider::valueChanged, this, Commande([this] { TrackBarChange(); }));
    connect(TimerPlay, &QTimer::timeout, this, Commande([this] { TimerPlayTimer(); }));
    connect(trigoCB, &QCheckBox::toggled, this, Commande([this] { trigoCBChange(); }));
    connect(TraceEchCB, &QCheckBox::toggled, this, Commande([this] { TraceEchCBChange(); }));
    connect(TracePointsCB, &QCheckBox::toggled, this, Commande([this] { TracePointsCBChange(); }));
    connect(NbrePointsSB, &QSpinBox::valueChanged, this, Commande([this] { NbrePointsSBChange(); }));
    // The picker opens on the colour of the point to be clicked next; a cancelled dialog returns
    // an invalid colour and changes nothing.
    connect(CouleurPointCB, &QToolButton::clicked, this, Commande([this] {
                const QColor c = QColorDialog::getColor(couleurPoint[std::size_t(pointCourant)], this);
                if (c.isValid())
                    CouleurPointCBColorSelected(c);
            }));
    connect(CouleurAxeCB, &QToolButton::clicked, this, Commande([this] {
                const QColor c = QColorDialog::getColor(couleurAxe, this);
                if (c.isValid())
                    CouleurAxeCBColorSelected(c);
            }));
    connect(ImgPreview, &ImageCanvas::appui, this,
            Commande([this](QPointF pos, Qt::MouseButton b) { VideoMouseDown(pos, b); }));
    connect(ImgPreview, &ImageCanvas::deplacement, this, Commande([this](QPointF pos, Qt::MouseButtons) { VideoMouseMove(pos); }));
    connect(ImgPreview, &ImageCanvas::relache, this,
            Commande([this](QPointF pos, Qt::MouseButton b) { VideoMouseUp(pos, b); }));
    connect(ImgPreview, &ImageCanvas::zoomChange, this, Commande([this] { PanelPreviewResize(); }));
    FiltreChampNombre(EchelleEdit);
    // Space pressed in the hidden edit or in the preview panel reaches eventFilter. MesureBtnClick
    // and AjoutePoint give the edit focus so the key arrives during measuring.
    EditBidon->installEventFilter(this);
    PanelPreview->installEventFilter(this);
    MajBoutons();
}

// The global is cleared only while it still points here, so a different window stored there is
// left alone.
TffmpegForm::~TffmpegForm()
{
    if (ffmpegForm == this)
        ffmpegForm = nullptr;
}

// --- settings

void TffmpegForm::LitReglages()
{
    TreglagesVideo &r = ReglagesAcquisition.Video;
    r.Lit(TfichierIni(NomFichierIni));
    EchelleEdit->setText(r.Echelle);
    TracePointsCB->setChecked(r.TracePoints);
    TraceEchCB->setChecked(r.TraceEch);
    incertSB->setValue(r.IncertXY);
    trigoCB->setChecked(r.Trigo);
    NbrePointsSB->setValue(r.NbrePoints);
    RollingShutterSB->setValue(r.RollingShutter);
    try {
        // A scale length that does not parse must not stop the window from opening, so 1 stands in
        // until the transfer reads it again.
        LongueurEchelle = LitSaisie(EchelleEdit->text());
    } catch (const Exception &) {
        LongueurEchelle = 1; // read again, with its message, at the transfer
    }
    // With trigo checked, signeY is -1 and the y arrow points up the picture, against the downward
    // image rows; FSigneY passes the same sign to the transfer.
    signeY = trigoCB->isChecked() ? -1 : 1;
    NbrePoints = NbrePointsSB->value();
    CouleurAxeCB->setEnabled(TraceEchCB->isChecked());
    CouleurPointCB->setEnabled(TracePointsCB->isChecked());
}

void TffmpegForm::EcritReglages() const
{
    // Controls are copied into the shared settings and saved to the ini file at once; FormClose
    // calls this before anything else.
    TreglagesVideo &r = ReglagesAcquisition.Video;
    r.Echelle = EchelleEdit->text();
    r.TracePoints = TracePointsCB->isChecked();
    r.TraceEch = TraceEchCB->isChecked();
    r.IncertXY = incertSB->value();
    r.Trigo = trigoCB->isChecked();
    r.NbrePoints = NbrePointsSB->value();
    r.RollingShutter = RollingShutterSB->value();
    TfichierIni ini(NomFichierIni);
    r.Ecrit(ini);
    ini.Enregistre();
}

// --- window

void TffmpegForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Protege([this] { FormActivate(); });
}

void TffmpegForm::closeEvent(QCloseEvent *event)
{
    // The event is accepted after FormClose has run, so the window always closes.
    Protege([this] { FormClose(); });
    event->accept();
}

bool TffmpegForm::eventFilter(QObject *objet, QEvent *event)
{
    // Only Space on these two widgets is consumed; other keys and other objects get the base
    // handling.
    if (event->type() == QEvent::KeyPress && (objet == EditBidon || objet == PanelPreview)) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        if (touche == Qt::Key_Space) {
            Protege([&] { PanelPreviewKeyDown(touche); });
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

void TffmpegForm::FormActivate() { MajBoutons(); }

void TffmpegForm::FormClose()
{
    // Settings and the document are dealt with first, while the clip is still open; then the
    // reader and cache are closed, the chronophotograph window is deleted and both modes are
    // reset, so a reopened window starts clean.
    EcritReglages();
    DocumentApresAcquisition();
    FProbe->setActive(false);
    cache->Ferme();
    delete ChronoForm;
    ChronoForm = nullptr;
    ChronoPhotoEnCours = false;
    mesureEnCours = false;
    setBorneSelect(TstyleDragVideo::Aucun);
    TimerPlay->stop();
    PlayBtn->setText(QStringLiteral("Play"));
    // The clip is closed: shown again, the window is empty until another one is opened.
    setWindowTitle(constmes::CaptionVideo);
    bitmapCourant = QImage();
    ImgPreview->setImage(QImage());
    {
        // Blocking keeps the new range from firing TrackBarChange, which would try to show a frame
        // of the closed clip.
        const QSignalBlocker bloque(TrackBar);
        TrackBar->setRange(0, 0);
    }
    MajBoutons();
}

// --- opening

void TffmpegForm::OpenButtonClick()
{
    const QString nom =
        NomFichierOuvrir(TdemandeFichier{constmes::TitreOuvrirVideo, RepDocuments, QString(), {constmes::FiltreVideo}});
    if (!nom.isEmpty())
        OuvreVideo(nom);
}

void TffmpegForm::OuvreVideo(const QString &nom)
{
    // A file that cannot be read leaves the window as it was.
    auto lecteur = std::make_unique<VideoFrameReader>();
    lecteur->FileName = nom;
    lecteur->setActive(true);
    TimerPlay->stop();
    FProbe = std::move(lecteur);
    unsetCursor();
    // A new clip drops earlier points and modes: it starts unmeasured, unturned and at zoom 1.
    NmesVideo = 0;
    pointCourant = 1;
    mesureEnCours = false;
    ChronoPhotoEnCours = false;
    pasZoom = 1;
    rotation = 0;
    setBorneSelect(TstyleDragVideo::Aucun);
    setWindowTitle(constmes::CaptionVideo + QStringLiteral(" [") + QFileInfo(nom).fileName() + u']');
    // Last index from the header's frame count, never below 0: 250 frames give the range 0..249,
    // and a count of 0 still gives 0..0.
    const int dernier = std::max(FProbe->NombreImages() - 1, 0);
    // The cache is opened up to the same last index; finLecture and acNextExecute later move
    // cache->maxi together with the slider's maximum.
    cache->Ouvre(RepIni, dernier);
    {
        const QSignalBlocker bloque(TrackBar);
        TrackBar->setRange(0, dernier);
        TrackBar->setValue(0);
    }
    largeur = FProbe->Largeur();
    hauteur = FProbe->Hauteur();
    // Default marks: origin at the centre, scale ends a quarter and three quarters across, on the
    // row three quarters down. For 640×480 these are (320,240), (160,360) and (480,360).
    PointRepere[TstyleDragVideo::Origine] = QPointF(largeur / 2.0, hauteur / 2.0);
    PointRepere[TstyleDragVideo::Echelle1] = QPointF(largeur / 4.0, 3 * hauteur / 4.0);
    PointRepere[TstyleDragVideo::Echelle2] = QPointF(3 * largeur / 4.0, 3 * hauteur / 4.0);
    ImgPreview->setTailleImage(QSize(largeur, hauteur));
    AppliqueZoom();
    // Seconds per frame: 0.04 at 25 frames/s. Frame times are built from it by multiplication.
    DureeImage = 1 / FProbe->FrameRate();
    MajBoutons();
    if (FProbe->NextFrame())
        montreImage(0, FProbe->Image());
    PlayBtnClick(); // the play-through fills the cache
}

// --- frames

void TffmpegForm::AfficheImage(int n)
{
    if (!FProbe->Active())
        return;
    // A cached file is tried first. If it is missing or does not load, the frame is decoded: by
    // reading on when Suit(n) holds, otherwise by seeking to TempsImage(n).
    QImage image;
    if (cache->Contient(n))
        image.load(cache->Nom(n));
    if (image.isNull()) {
        const bool enSequence = FProbe->Suit(n);
        // A failed sequential read means the stream has ended, so the slider is cut back to the
        // reader's last index; a failed seek shows nothing and leaves the range as it is.
        if (!(enSequence ? FProbe->NextFrame() : FProbe->setTimeStamp(TempsImage(n)))) {
            if (enSequence)
                finLecture(FProbe->IndexImage());
            return;
        }
        image = FProbe->Image();
    }
    montreImage(n, image);
}

qint64 TffmpegForm::TempsImage(int n) const
{
    // Microseconds from the frame index: frame 50 at 0.04 s gives 2 000 000.
    return ArrondiEntier<qint64>(n * DureeImage * 1000000).value_or(-1); // -1: no frame there
}

// The frame kept when new, then shown turned, tracked or overlaid as the mode asks.
void TffmpegForm::montreImage(int n, const QImage &image)
{
    // The frame goes to the cache before it is turned, so a frame loaded from the cache is turned
    // again just like a fresh decode.
    cache->Enregistre(n, image);
    {
        // Blocked so the move does not fire TrackBarChange and call AfficheImage again.
        const QSignalBlocker bloque(TrackBar);
        TrackBar->setValue(n);
    }
    // The displayed and tracked picture is RGB32 whatever format the decoder gave.
    bitmapCourant = image.convertToFormat(QImage::Format_RGB32);
    if (rotation != 0)
        bitmapCourant = bitmapCourant.transformed(QTransform().rotate(90.0 * rotation));
    ImgPreview->setImage(bitmapCourant);
    // While tracking, every frame shown feeds one tracking step, and that step restarts the timer
    // itself.
    if (BorneSelect == TstyleDragVideo::Chrono)
        EtapeChrono();
    NextBtn->setEnabled(FProbe->Active() && TrackBar->value() < TrackBar->maximum());
    PreviousBtn->setEnabled(FProbe->Active() && TrackBar->value() > 0);
}

// The stream ended before the count the container gave: its last frame is the last one.
void TffmpegForm::finLecture(int dernier)
{
    // If the header gave 300 frames but reading fails after index 287, the slider and the cache
    // both stop at 287.
    const QSignalBlocker bloque(TrackBar);
    TrackBar->setMaximum(dernier);
    cache->maxi = dernier;
}

// The window moves the slider with its signals blocked: a change here is the user's.
void TffmpegForm::TrackBarChange() { AfficheImage(TrackBar->value()); }

void TffmpegForm::acNextExecute()
{
    // The timer is stopped before the step, so a slow decode cannot queue another one. It is
    // restarted at the end only for a play-through.
    const bool jouait = TimerPlay->isActive();
    const bool chrono = BorneSelect == TstyleDragVideo::Chrono;
    TimerPlay->stop();
    const int n = TrackBar->value() + 1;
    bool montre = false;
    if (FProbe->Active() && TrackBar->value() < TrackBar->maximum()) {
        // A cached frame is shown through the slider, whose signal calls AfficheImage; otherwise
        // AfficheImage is called directly and montreImage moves the slider.
        if (cache->Contient(n))
            TrackBar->setValue(n);
        else
            AfficheImage(n);
        // True only if the slider reached n, that is, if a frame was actually shown.
        montre = TrackBar->value() == n;
    } else if (jouait && FProbe->Active() && FProbe->Suit(n) && FProbe->NextFrame()) {
        // The stream goes on past the count its header gave: the slider grows with it.
        {
            const QSignalBlocker bloque(TrackBar);
            TrackBar->setMaximum(n);
        }
        cache->maxi = std::max(cache->maxi, n);
        montreImage(n, FProbe->Image());
        montre = true;
    }
    // A chronophotograph runs the timer from its tracking steps.
    if (!jouait || chrono || BorneSelect == TstyleDragVideo::Chrono || ChronoPhotoEnCours)
        return;
    if (montre)
        TimerPlay->start();
    else { // no frame came: the play-through is over
        PlayBtn->setText(QStringLiteral("Play"));
        // The slider's signal shows frame 0 again, ready for the next play.
        TrackBar->setValue(0);
    }
}

void TffmpegForm::acPreviousExecute()
{
    if (FProbe->Active() && TrackBar->value() > 0)
        TrackBar->setValue(TrackBar->value() - 1);
}

void TffmpegForm::DebutBtnClick() { TrackBar->setValue(0); }

void TffmpegForm::PlayBtnClick()
{
    // A single button toggles play and pause; with no active reader it stays on Play.
    if (TimerPlay->isActive())
        TimerPlay->stop();
    else if (FProbe->Active())
        TimerPlay->start();
    PlayBtn->setText(TimerPlay->isActive() ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void TffmpegForm::TimerPlayTimer() { acNextExecute(); }

// --- zoom and mouse

void TffmpegForm::AppliqueZoom()
{
    // The size is set again here because a quarter turn swaps largeur and hauteur before this is
    // called.
    ImgPreview->setTailleImage(QSize(largeur, hauteur));
    ImgPreview->appliqueZoom(PanelPreview->size());
    PanelPreviewResize();
}

// Reads the zoom the canvas chose and moves the marks' control positions with it: at zoom 0.5 the
// image point (320,240) is matched at (160,120). Without this call after a zoom or size change,
// clicks would be matched against old positions.
void TffmpegForm::PanelPreviewResize()
{
    pasZoom = ImgPreview->pasZoom();
    LargeurAff = ImgPreview->largeurAff();
    HauteurAff = ImgPreview->hauteurAff();
    e_PointRepere = PointRepere.transforme([this](QPointF p) { return p * pasZoom; });
}

void TffmpegForm::setBorneSelect(TstyleDragVideo mode)
{
    BorneSelect = mode;
    // Crosshair for placing points, a move cursor while a mark is dragged, and the default cursor
    // otherwise.
    switch (mode) {
    case TstyleDragVideo::Mesure:
    case TstyleDragVideo::ChronoInit:
        ImgPreview->setCurseur(ImageCanvas::Croix);
        break;
    case TstyleDragVideo::Origine:
    case TstyleDragVideo::Echelle1:
    case TstyleDragVideo::Echelle2:
        ImgPreview->setCurseur(ImageCanvas::Deplacement);
        break;
    default:
        ImgPreview->setCurseur(ImageCanvas::Defaut);
    }
}

TstyleDragVideo TffmpegForm::ChercheRepere(QPointF controle) const
{
    const QPointF points[] = {e_PointRepere[TstyleDragVideo::Origine], e_PointRepere[TstyleDragVideo::Echelle1],
                              e_PointRepere[TstyleDragVideo::Echelle2]};
    const int k = ImageCanvas::pointProche(controle, points, RayonRepere);
    // The nearest mark's index is added to Origine, so the three marks must stay consecutive in
    // TstyleDragVideo in this order; -1 means no mark is in reach.
    return k < 0 ? TstyleDragVideo::Aucun : TstyleDragVideo(int(TstyleDragVideo::Origine) + k);
}

void TffmpegForm::VideoMouseDown(QPointF pos, Qt::MouseButton bouton)
{
    sourisControle = pos;
    // The position is kept for every button, so the space bar can later act at the last known
    // mouse place.
    if (bouton != Qt::LeftButton || !ImgPreview->dedans(pos))
        return;
    // With no mode, the press picks the mark under the mouse, or none. The selected slot then
    // takes the position in both canvas and image coordinates, even when that slot is Aucun or
    // Mesure.
    if (BorneSelect == TstyleDragVideo::Aucun)
        setBorneSelect(ChercheRepere(pos));
    e_PointRepere[BorneSelect] = pos;
    PointRepere[BorneSelect] = ImgPreview->versImage(pos);
}

void TffmpegForm::VideoMouseMove(QPointF pos)
{
    sourisControle = pos;
    if (!ImgPreview->dedans(pos))
        return;
    // With no mode the mouse only changes the cursor to show whether a mark can be grabbed.
    if (BorneSelect == TstyleDragVideo::Aucun) {
        ImgPreview->setCurseur(ChercheRepere(pos) == TstyleDragVideo::Aucun ? ImageCanvas::Defaut
                                                                             : ImageCanvas::Deplacement);
        return;
    }
    e_PointRepere[BorneSelect] = pos;
    PointRepere[BorneSelect] = ImgPreview->versImage(pos);
    // Only the three marks are drawn in the overlay, so only they need a repaint while dragged.
    if (BorneSelect == TstyleDragVideo::Origine || BorneSelect == TstyleDragVideo::Echelle1 ||
        BorneSelect == TstyleDragVideo::Echelle2)
        ImgPreview->update(); // the overlay follows
}

void TffmpegForm::VideoMouseUp(QPointF pos, Qt::MouseButton bouton)
{
    sourisControle = pos;
    if (bouton != Qt::LeftButton || !ImgPreview->dedans(pos))
        return;
    // The release fixes the final position before the mode decides what it means.
    e_PointRepere[BorneSelect] = pos;
    PointRepere[BorneSelect] = ImgPreview->versImage(pos);
    switch (BorneSelect) {
    case TstyleDragVideo::Mesure:
        AjoutePoint(PointRepere[TstyleDragVideo::Mesure]);
        break;
    case TstyleDragVideo::Origine:
    case TstyleDragVideo::Echelle1:
    case TstyleDragVideo::Echelle2:
        // A dropped mark ends the drag, so the next press searches for a mark again.
        setBorneSelect(TstyleDragVideo::Aucun);
        ImgPreview->update();
        break;
    case TstyleDragVideo::ChronoInit:
        DebutChrono(PointRepere[TstyleDragVideo::ChronoInit]);
        break;
    default:
        break;
    }
}

// The space bar records the point under the mouse, as a release there would.
void TffmpegForm::PanelPreviewKeyDown(int touche)
{
    if (touche == Qt::Key_Space && BorneSelect == TstyleDragVideo::Mesure && ImgPreview->dedans(sourisControle))
        VideoMouseUp(sourisControle, Qt::LeftButton);
}

// --- measuring

void TffmpegForm::MesureBtnClick()
{
    // Starting a measurement discards earlier points: the frame count and the point number both
    // restart.
    mesureEnCours = !mesureEnCours;
    if (mesureEnCours) {
        setBorneSelect(TstyleDragVideo::Mesure);
        NmesVideo = 0;
        pointCourant = 1;
        EditBidon->setFocus();
    } else
        setBorneSelect(TstyleDragVideo::Aucun);
    MajBoutons();
    ImgPreview->update();
}

// Points fill one frame at a time: pointCourant runs from 1 to NbrePoints, then NmesVideo
// advances. With two points, clicks go to XY[1][0], XY[2][0], XY[1][1], and so on.
void TffmpegForm::AjoutePoint(QPointF image)
{
    if (NmesVideo >= MaxImagesVideo)
        return;
    CorrectionRS.XY[std::size_t(pointCourant)][std::size_t(NmesVideo)] = image;
    // Time counts measured frames from 0, not the clip's frame index: the third measured frame
    // gets 2 × DureeImage, whichever frame was on screen.
    CorrectionRS.Temps[std::size_t(NmesVideo)] = NmesVideo * DureeImage;
    ++pointCourant;
    if (pointCourant > NbrePoints) {
        ++NmesVideo;
        pointCourant = 1;
    }
    MesurielBtn->setEnabled(FProbe->Active() && NmesVideo > 2); // points of an open clip only
    ImgPreview->update();
    // The clip advances, or measuring stops, only after the last point of a frame.
    if (pointCourant != 1)
        return;
    if (NmesVideo >= MaxImagesVideo) { // the arrays are full: measuring stops
        mesureEnCours = false;
        setBorneSelect(TstyleDragVideo::Aucun);
        MajBoutons();
        AfficheErreur(constmes::erMaxImagesVideo);
    } else if (TrackBar->value() < TrackBar->maximum()) {
        // After stepping to the next frame, the last mouse position is replayed for the cursor and
        // focus goes back to the hidden edit, so the space bar works again.
        acNextExecute();
        VideoMouseMove(sourisControle);
        EditBidon->setFocus();
    } else {
        // The last frame has been measured, so measuring ends by itself.
        mesureEnCours = false;
        setBorneSelect(TstyleDragVideo::Aucun);
        MajBoutons();
    }
}

void TffmpegForm::RazBtnClick()
{
    if (!OKMes(constmes::SuppressionDonnees))
        return;
    NmesVideo = 0;
    pointCourant = 1;
    Reaffiche();
    MajBoutons();
}

void TffmpegForm::DroiteBtnClick(bool droite)
{
    if (!FProbe->Active())
        return;
    // A turn of the display swaps the frame's sides. Marks keep their image coordinates and are
    // only pulled back when they fall outside: an origin past the middle is moved to the middle.
    rotation += droite ? 1 : -1;
    std::swap(largeur, hauteur);
    AppliqueZoom();
    QPointF &o = PointRepere[TstyleDragVideo::Origine], &e1 = PointRepere[TstyleDragVideo::Echelle1],
            &e2 = PointRepere[TstyleDragVideo::Echelle2];
    // Example: turning 640×480 into 480×640 moves the origin (320,240) to (240,240), since 320 >
    // 240 while 240 ≤ 320.
    if (o.x() > largeur / 2.0)
        o.setX(largeur / 2.0);
    if (o.y() > hauteur / 2.0)
        o.setY(hauteur / 2.0);
    if (e1.x() > largeur)
        e1.setX(largeur / 4.0);
    if (e1.y() > hauteur)
        e1.setY(3 * hauteur / 4.0);
    if (e2.x() > largeur)
        e2.setX(3 * largeur / 4.0);
    if (e2.y() > hauteur)
        e2.setY(3 * hauteur / 4.0);
    PanelPreviewResize();
    MajBoutons();
    Reaffiche();
}

void TffmpegForm::trigoCBChange()
{
    signeY = trigoCB->isChecked() ? -1 : 1;
    ImgPreview->update();
}

void TffmpegForm::NbrePointsSBChange() { NbrePoints = NbrePointsSB->value(); }

void TffmpegForm::TraceEchCBChange()
{
    CouleurAxeCB->setEnabled(TraceEchCB->isChecked());
    Reaffiche();
}

void TffmpegForm::TracePointsCBChange()
{
    CouleurPointCB->setEnabled(TracePointsCB->isChecked());
    Reaffiche();
}

void TffmpegForm::CouleurPointCBColorSelected(const QColor &c)
{
    // Only the point number to be clicked next gets the new colour; the others keep theirs.
    couleurPoint[std::size_t(pointCourant)] = c;
    CouleurPointCB->setIcon(pastille(c));
    ImgPreview->update();
}

void TffmpegForm::CouleurAxeCBColorSelected(const QColor &c)
{
    couleurAxe = c;
    CouleurAxeCB->setIcon(pastille(c));
    ImgPreview->update();
}

// --- overlay, in image pixels, one screen pixel wide

void TffmpegForm::DessineDessus(QPainter &p) const
{
    // Shapes are drawn in image pixels with cosmetic pens, so lines stay one screen pixel wide at
    // any zoom. Nothing is drawn while choosing or tracking a target.
    if (!FProbe->Active() || BorneSelect == TstyleDragVideo::Chrono || BorneSelect == TstyleDragVideo::ChronoInit)
        return;
    const auto crayon = [&](const QColor &c) {
        QPen stylo(c, 1);
        stylo.setCosmetic(true);
        p.setPen(stylo);
    };
    const auto croix = [&](QPointF c) {
        p.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
        p.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
    };
    if (TraceEchCB->isChecked()) {
        crayon(couleurAxe);
        // Arrows are a third of the shorter side long; the heads are a tenth of that deep and a
        // fifteenth across. For 640×480: 160 px arrows with 16 px heads 10.7 px wide.
        const double L = std::min(largeur, hauteur) / 3.0;
        const QPointF o = PointRepere[TstyleDragVideo::Origine];
        const auto fleche = [&](QPointF d) {
            // n is d turned a quarter, so the two base corners lie on either side of the shaft.
            const QPointF e = o + L * d, base = e - (L / 10) * d, n(-d.y(), d.x());
            p.drawLine(o, e);
            const QPointF triangle[] = {e, base + (L / 30) * n, base - (L / 30) * n};
            p.setBrush(couleurAxe);
            p.drawPolygon(triangle, 3);
        };
        fleche(QPointF(0, signeY));
        fleche(QPointF(1, 0));
        p.drawLine(PointRepere[TstyleDragVideo::Echelle1], PointRepere[TstyleDragVideo::Echelle2]);
        croix(PointRepere[TstyleDragVideo::Echelle1]);
        croix(PointRepere[TstyleDragVideo::Echelle2]);
    }
    if (TracePointsCB->isChecked())
        for (int k = 0; k < NmesVideo && k < MaxImagesVideo; ++k)
            for (int j = 1; j <= NbrePoints; ++j) {
                crayon(couleurPoint[std::size_t(j)]);
                croix(CorrectionRS.XY[std::size_t(j)][std::size_t(k)]);
            }
}

// --- transfer

void TffmpegForm::MesurielBtnClick()
{
    if (!FProbe->Active())
        return;
    // The scale text is read again here, so an entry that does not parse stops the transfer with
    // its message.
    LongueurEchelle = LitSaisie(EchelleEdit->text());
    const double distance = Distance(PointRepere[TstyleDragVideo::Echelle1], PointRepere[TstyleDragVideo::Echelle2]);
    if (distance == 0)
        throw EMesuriel(constmes::erEchelleNulle);
    // Units per image pixel: 0.5 between marks 200 px apart gives 0.0025.
    echelle = LongueurEchelle / distance;
    mesureEnCours = false;
    setBorneSelect(TstyleDragVideo::Aucun);
    TCorrectionRS &c = CorrectionRS;
    c.x0 = PointRepere[TstyleDragVideo::Origine].x();
    c.y0 = PointRepere[TstyleDragVideo::Origine].y();
    c.setRSvalue(RollingShutterSB->value());
    c.FNbre = NmesVideo;
    c.FNbrePoints = NbrePoints;
    // The sensor reads the rows of the frame as coded: the clip's own rotation tag and the
    // window's turns together say where they lie on the picture shown.
    int tours = ((FProbe->QuartsDeTour() + rotation) % 4 + 4) % 4;
    if (tours == 3)
        tours = -1;
    // After an odd number of turns the displayed width is the stored frame's height.
    c.FHauteur = tours % 2 == 0 ? hauteur : largeur; // the frame as stored
    c.Frotation = tours;
    c.FEchelle = echelle;
    c.FangleX = 0;
    c.FSigneY = signeY;
    c.FincertXY = incertSB->value();
    c.SauveData();
    NomFichierDonnees = FProbe->FileName;
    ModifFichier = true;
    if (GrapheVariab != nullptr)
        GrapheVariab->modif.inclut(gmXY);
    // Closing runs FormClose, which saves the settings and updates the document.
    close();
}

void TffmpegForm::MajBoutons()
{
    const bool actif = FProbe->Active();
    EchelleEdit->setEnabled(actif);
    PlayBtn->setEnabled(actif);
    TrackBar->setEnabled(actif);
    DebutBtn->setEnabled(actif);
    MesureBtn->setEnabled(actif);
    ChronoBtn->setEnabled(actif);
    // Transfer and reset need more than two measured frames.
    MesurielBtn->setEnabled(FProbe->Active() && NmesVideo > 2); // points of an open clip only
    NextBtn->setEnabled(actif && TrackBar->value() < TrackBar->maximum());
    PreviousBtn->setEnabled(actif && TrackBar->value() > TrackBar->minimum());
    RazBtn->setEnabled(actif && !mesureEnCours && NmesVideo > 2);
    // Together these keep rotation within -1..1: right is offered only below 1, left only from 0
    // upward.
    DroiteBtn->setEnabled(actif && rotation < 1);
    GaucheBtn->setEnabled(actif && rotation >= 0);
    MesureBtn->setText(mesureEnCours ? QStringLiteral("Stop") : QStringLiteral("Mesurer"));
    ChronoBtn->setText(ChronoPhotoEnCours ? QStringLiteral("Stop chrono") : QStringLiteral("ChronoPhoto"));
    if (BorneSelect == TstyleDragVideo::Aucun || BorneSelect == TstyleDragVideo::Chrono)
        ImgPreview->setCurseur(ImageCanvas::Defaut);
}

// --- chronophotograph

void TffmpegForm::ChronoBtnClick()
{
    if (ChronoPhotoEnCours) {
        // Stopping writes the picture only while tracking runs and the slider is past frame 10;
        // otherwise nothing is saved.
        if (BorneSelect == TstyleDragVideo::Chrono && TrackBar->value() > 10)
            FinChrono();
        setBorneSelect(TstyleDragVideo::Aucun);
        TimerPlay->stop();
        ChronoPhotoEnCours = false;
        MajBoutons();
        ImgPreview->update();
        return;
    }
    // The picture is named after the clip it comes from.
    const QString propose = QFileInfo(FProbe->FileName).completeBaseName() + QStringLiteral(".png");
    QString nom;
    if (DemandeNomFichier(this, constmes::SauvegardeChrono, QStringLiteral(".png"), nom, propose)) {
        nomFichierChrono = nom;
        // Tracking follows one target, so the point count is forced to 1.
        if (NbrePoints > 1) {
            ServiceDialogue().Information(constmes::UnSeulMobile);
            NbrePointsSB->setValue(1);
            NbrePoints = 1;
        }
        ServiceDialogue().Information(constmes::CliquerCible);
        setBorneSelect(TstyleDragVideo::ChronoInit);
    } else
        setBorneSelect(TstyleDragVideo::Aucun);
    TimerPlay->stop();
    // The mode is on only if a file name was chosen.
    ChronoPhotoEnCours = BorneSelect == TstyleDragVideo::ChronoInit;
    MajBoutons();
    ImgPreview->update();
    // The user clicks the target on this picture next: nothing may stay over it.
    raise();
    activateWindow();
}

void TffmpegForm::DebutChrono(QPointF image)
{
    // Both pictures start as copies of the clicked frame. bitmapFin, passed to each tracking step,
    // is the picture FinChrono saves.
    bitmapInit = bitmapCourant.copy();
    bitmapFin = bitmapCourant.copy();
    setBorneSelect(TstyleDragVideo::Chrono);
    pointCourant = 1;
    // Here time comes from the slider's frame index, unlike AjoutePoint, which counts measured
    // frames.
    CorrectionRS.Temps[0] = TrackBar->value() * DureeImage;
    CorrectionRS.XY[1][0] = image;
    NmesVideo = 1;
    suivi->Cible(bitmapCourant, arrondi(image));
    MajBoutons();
    ImgPreview->update();
    TimerPlay->start();
}

void TffmpegForm::EtapeChrono()
{
    TimerPlay->stop();
    // A turn during tracking changes the frame size, and the tracker cannot go on with it.
    if (bitmapCourant.size() != bitmapInit.size()) { // the frames were turned meanwhile
        FinChrono();
        return;
    }
    const QPoint precedent = arrondi(CorrectionRS.XY[1][std::size_t(NmesVideo - 1)]);
    // Expected position assumes constant speed: previous (110,50) after (100,50) gives (120,50);
    // with only one point, the previous position itself.
    const QPoint attendu =
        NmesVideo < 2 ? precedent : 2 * precedent - arrondi(CorrectionRS.XY[1][std::size_t(NmesVideo - 2)]);
    QPoint trouve;
    // A step that loses the target ends the run and saves what has been built.
    if (!suivi->Etape(bitmapCourant, bitmapInit, bitmapFin, precedent, attendu, trouve)) {
        FinChrono();
        return;
    }
    // A frame with no tracked point does not restart the timer, so tracking stops at the slider's
    // last frame.
    CorrectionRS.XY[1][std::size_t(NmesVideo)] = trouve;
    CorrectionRS.Temps[std::size_t(NmesVideo)] = TrackBar->value() * DureeImage;
    ++NmesVideo;
    if (NmesVideo >= MaxImagesVideo) { // the arrays are full
        FinChrono();
        return;
    }
    MesurielBtn->setEnabled(FProbe->Active() && NmesVideo > 2); // points of an open clip only
    if (TrackBar->value() < TrackBar->maximum())
        TimerPlay->start();
}

void TffmpegForm::FinChrono()
{
    // The mode is reset first, so repaints and shown frames no longer run tracking steps.
    setBorneSelect(TstyleDragVideo::Aucun);
    // Written whole or not at all, through the temporaries the program alone makes and removes.
    QString erreur;
    try {
        EnregistreImagePng(bitmapFin, nomFichierChrono);
    } catch (const Exception &e) {
        erreur = e.Message;
    }
    const QImage chrono = bitmapFin;
    bitmapFin = QImage();
    bitmapInit = QImage();
    TimerPlay->stop();
    ChronoPhotoEnCours = false;
    MajBoutons();
    ImgPreview->update();
    if (!erreur.isEmpty()) {
        AfficheErreur(erreur);
        return;
    }
    // The picture window is made once and kept; it is centred again when new or when the picture
    // gave it another size.
    const bool nouvelle = ChronoForm == nullptr;
    if (nouvelle)
        ChronoForm = new TChronoForm(this);
    const QSize avant = ChronoForm->size();
    ChronoForm->MontreImage(QImage(nomFichierChrono));
    if (nouvelle || ChronoForm->size() != avant) // a picture turned another way
        CentreFiche(ChronoForm);
    if (!ChronoForm->isVisible())
        ChronoForm->show();
}
