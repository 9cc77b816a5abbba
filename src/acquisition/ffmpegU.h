#pragma once
// The video analysis window: opens a video, steps through its frames, places an origin and
// a scale segment on the picture, records the positions of up to three points per frame
// (clicked, or followed by colour for a chronophotograph) and turns them into a new page.
// Every frame shown is kept in a frame cache; later visits read the cache. Made on first
// use and kept; closing hides it.
#include "acquisition/pointsRepere.h"
#include "ui_ffmpegU.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <array>
#include <memory>

class ImageCanvas;
class QTimer;
class TcacheVideo;
class TChronoForm;
class TsuiviCouleur;
class VideoFrameReader;

// The drag styles: what the mouse moves or records. The last two have a point slot and no
// behaviour.
enum class TstyleDragVideo { Aucun, Mesure, Origine, Echelle1, Echelle2, Chrono, ChronoInit, AxeX, AxeY };
using TpointsRepereVideo = TpointsRepere<TstyleDragVideo, std::size_t(TstyleDragVideo::AxeY) + 1>;

class TffmpegForm : public QWidget, public Ui::TffmpegForm
{
    Q_OBJECT
public:
    explicit TffmpegForm(QWidget *parent = nullptr);
    ~TffmpegForm() override;

    // --- handlers
    void OpenButtonClick();
    void TrackBarChange();
    void acNextExecute();
    void acPreviousExecute();
    void DebutBtnClick();
    void PlayBtnClick();
    void TimerPlayTimer();
    void VideoMouseDown(QPointF pos, Qt::MouseButton bouton);
    void VideoMouseMove(QPointF pos);
    void VideoMouseUp(QPointF pos, Qt::MouseButton bouton);
    void PanelPreviewKeyDown(int touche);
    void MesureBtnClick();
    void RazBtnClick();
    void MesurielBtnClick();
    void ChronoBtnClick();
    void DroiteBtnClick(bool droite);
    void trigoCBChange();
    void NbrePointsSBChange();
    void TraceEchCBChange();
    void TracePointsCBChange();
    void CouleurPointCBColorSelected(const QColor &c);
    void CouleurAxeCBColorSelected(const QColor &c);
    void PanelPreviewResize();
    void FormActivate();
    void FormClose();

    // --- routines
    // Opens the video (the open dialog's choice), starts its play-through.
    void OuvreVideo(const QString &nom);
    // Frame n: from the cache, else decoded by index (and kept when the budget allows);
    // rotated, tracked in a chronophotograph, overlaid.
    void AfficheImage(int n);
    // The current frame again.
    void Reaffiche() { AfficheImage(TrackBar->value()); }
    // The seek time of frame n, in microseconds.
    qint64 TempsImage(int n) const;
    void setBorneSelect(TstyleDragVideo mode);
    void AppliqueZoom();
    void AjoutePoint(QPointF image);
    void MajBoutons();
    void EtapeChrono();
    void DebutChrono(QPointF image);
    void FinChrono();
    TstyleDragVideo ChercheRepere(QPointF controle) const;
    void DessineDessus(QPainter &p) const;

    std::unique_ptr<VideoFrameReader> FProbe;
    std::unique_ptr<TcacheVideo> cache;
    std::unique_ptr<TsuiviCouleur> suivi;
    ImageCanvas *ImgPreview = nullptr;
    QTimer *TimerPlay = nullptr;

    TpointsRepereVideo PointRepere{};
    TpointsRepereVideo e_PointRepere{};
    double LongueurEchelle = 1;
    double echelle = 1;
    TstyleDragVideo BorneSelect = TstyleDragVideo::Aucun;
    int NmesVideo = 0;
    bool mesureEnCours = false;
    int largeur = 640, hauteur = 480;
    int LargeurAff = 640, HauteurAff = 480;
    double DureeImage = 1.0 / 30;
    double pasZoom = 1;
    std::array<QColor, 4> couleurPoint; // 1..3
    QColor couleurAxe;
    int NbrePoints = 1;
    int pointCourant = 1;
    QImage bitmapCourant, bitmapInit, bitmapFin;
    QString nomFichierChrono;
    bool ChronoPhotoEnCours = false;
    int rotation = 0;
    int signeY = -1;
    QPointF sourisControle; // last mouse position on the picture, control pixels
    TChronoForm *ChronoForm = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void LitReglages();
    void EcritReglages() const;
    void montreImage(int n, const QImage &image);
    void finLecture(int dernier);
};

// The window, made on first use.
inline TffmpegForm *ffmpegForm = nullptr;
