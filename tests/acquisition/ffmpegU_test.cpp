// The video window on videos made by the test: the frame cache in a folder of its own, the
// play-through on opening, reference points and measuring with the mouse, rotation, the
// transfer to a page, its settings, and the colour tracking with its chronophotograph.
#include "acquisition_fixture.h"
#include "videoTest.h"

#include "acquisition/cacheVideo.h"
#include "acquisition/chronoViewU.h"
#include "acquisition/ffmpegU.h"
#include "acquisition/imageCanvas.h"
#include "acquisition/rollingShutterCalc.h"
#include "acquisition/suiviCouleur.h"
#include "acquisition/videoFrameReader.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "files/reponseNomFichier.h"
#include "files/saveasU.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "platform/dialoguesQt.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <optional>

namespace {

class FenetreVideo : public AcquisitionDemarree
{
protected:
    void SetUp() override
    {
        AcquisitionDemarree::SetUp();
        demarre();
        fenetre->VideoItem->trigger(); // File > Nouveau > Vidéo
        ASSERT_NE(ffmpegForm, nullptr);
        f = ffmpegForm;
        // A panel of known size: 160 x 120 frames are shown at zoom 3.
        f->PanelPreview->setFixedSize(480, 360);
        QApplication::processEvents();
    }
    // A clip of the red square (carre.avi: FFV1, 160 x 120, 25 frames at 25 per second).
    QString clip(const QString &nom = QStringLiteral("carre.avi"), TvideoTest v = {})
    {
        const QString chemin = QDir(home.path()).filePath(nom);
        EcritVideo(chemin, v, [&](int k) { return ImageCarre(k, v.largeur, v.hauteur); });
        return chemin;
    }
    // Opened through the file choice; the play-through runs to its end.
    void ouvre(const QString &chemin)
    {
        dialogues->noms = {chemin};
        f->OpenButtonClick();
        joue();
    }
    // The playback timer's ticks, until it stops.
    void joue(int maxi = 2000)
    {
        for (int k = 0; k < maxi && f->TimerPlay->isActive(); ++k)
            f->TimerPlayTimer();
    }
    // A left click on the picture at image pixel p.
    void clique(QPointF p)
    {
        const QPoint c = (p * f->pasZoom).toPoint();
        QTest::mousePress(f->ImgPreview, Qt::LeftButton, {}, c);
        QTest::mouseRelease(f->ImgPreview, Qt::LeftButton, {}, c);
    }
    QStringList fichiersBmp() const
    {
        return QDir(RepIni).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    }
    double centreAffiche() const { return CentreRouge(f->bitmapCourant).x(); }

    TffmpegForm *f = nullptr;
};

TEST_F(FenetreVideo, OpeningCachesEveryFrameInAFolderOfItsOwnAndClosingRemovesOnlyIt)
{
    for (const char *nom : {"keep.bmp", "test  3.bmp"}) {
        QFile g(QDir(RepIni).filePath(QString::fromLatin1(nom)));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("BM");
    }
    const QString chemin = clip(QStringLiteral("long.avi"), {"ffv1", AV_PIX_FMT_BGR0, 160, 120, 25, 250, 0});
    ouvre(chemin);
    ASSERT_EQ(dialogues->demandes.size(), 1u);
    EXPECT_EQ(dialogues->demandes[0].fichier.filtres, QStringList{constmes::FiltreVideo});
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Acquisition video [long.avi]"));
    EXPECT_EQ(f->TrackBar->minimum(), 0);
    EXPECT_EQ(f->TrackBar->maximum(), 249);
    EXPECT_EQ(f->TrackBar->value(), 0); // back to the start after the play-through
    EXPECT_EQ(f->PlayBtn->text(), QStringLiteral("Play"));
    EXPECT_DOUBLE_EQ(f->DureeImage, 0.04);
    EXPECT_EQ(f->TempsImage(7), 280000);
    EXPECT_TRUE(f->cache->Nom(7).endsWith(QStringLiteral("/test  7.bmp")));
    EXPECT_TRUE(f->cache->Nom(123).endsWith(QStringLiteral("/test123.bmp")));
    EXPECT_TRUE(f->cache->Nom(250).isEmpty());
    for (int k = 0; k < 250; ++k)
        ASSERT_TRUE(f->cache->Contient(k)) << k;
    const QString dossierCache = QFileInfo(f->cache->Nom(0)).absolutePath();
    EXPECT_EQ(QFileInfo(dossierCache).absoluteDir(), QDir(RepIni));
    EXPECT_EQ(fichiersBmp(), (QStringList{"keep.bmp", "test  3.bmp"}));
    // A second opening empties the cache; the user's files stay.
    ouvre(chemin);
    EXPECT_FALSE(QFileInfo::exists(dossierCache));
    const QString secondCache = QFileInfo(f->cache->Nom(0)).absolutePath();
    EXPECT_TRUE(QFileInfo::exists(secondCache));
    f->close();
    EXPECT_FALSE(QFileInfo::exists(secondCache));
    EXPECT_EQ(fichiersBmp(), (QStringList{"keep.bmp", "test  3.bmp"}));
    EXPECT_FALSE(f->FProbe->Active());
    EXPECT_EQ(QDir(RepIni).entryList({QStringLiteral("video-*")}, QDir::Dirs).size(), 0);
}

TEST_F(FenetreVideo, FramesAreShownFromTheCacheOrDecodedByIndexPastTheBudget)
{
    dialogues->noms = {clip()};
    f->OpenButtonClick();
    f->cache->budget = f->cache->utilise; // nothing more fits
    joue();
    EXPECT_TRUE(f->cache->Contient(0));
    EXPECT_FALSE(f->cache->Contient(5));
    for (int k : {20, 7, 8, 13, 24}) {
        f->TrackBar->setValue(k);
        EXPECT_DOUBLE_EQ(centreAffiche(), 14.5 + 4 * k) << k;
    }
    EXPECT_FALSE(f->NextBtn->isEnabled());
    f->acPreviousExecute();
    EXPECT_EQ(f->TrackBar->value(), 23);
    EXPECT_DOUBLE_EQ(centreAffiche(), 14.5 + 4 * 23);
    f->DebutBtnClick();
    EXPECT_DOUBLE_EQ(centreAffiche(), 14.5);
}

TEST_F(FenetreVideo, ACancelledOrUnreadableChoiceLeavesTheWindowAsItWas)
{
    f->OpenButtonClick(); // no name queued: cancelled
    EXPECT_FALSE(f->FProbe->Active());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Acquisition video"));
    EXPECT_FALSE(f->MesureBtn->isEnabled());
    ouvre(clip());
    const QString texte = QDir(home.path()).filePath(QStringLiteral("notes.avi"));
    QFile g(texte);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("pas une vidéo\n");
    g.close();
    dialogues->vus.clear();
    dialogues->noms = {texte};
    f->OpenBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erVideoIllisible + "notes.avi"});
    EXPECT_TRUE(f->FProbe->Active());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Acquisition video [carre.avi]"));
    EXPECT_TRUE(f->cache->Contient(24));
}

// A header that promises frames the stream does not give, or fewer than it gives: the
// play-through ends on "Play" when no frame comes, the slider grows when more frames come
// than the header said, and every frame of the file is reached.
TEST_F(FenetreVideo, PlayStopsWhenNoFrameComesAndTheSliderReachesEveryFrame)
{
    // The frames cut away after the header: Play returns to its idle state.
    const QString vide = clip(QStringLiteral("vide.avi"));
    {
        QFile g(vide);
        ASSERT_TRUE(g.open(QIODevice::ReadWrite));
        const qsizetype movi = g.readAll().indexOf("movi");
        ASSERT_GT(movi, 0);
        ASSERT_TRUE(g.resize(movi + 4));
    }
    dialogues->noms = {vide};
    f->OpenButtonClick();
    joue(100);
    EXPECT_FALSE(f->TimerPlay->isActive());
    EXPECT_EQ(f->PlayBtn->text(), u"Play");
    EXPECT_EQ(f->TrackBar->value(), 0);

    const struct {
        const char *nom;
        quint32 nombre; // the header's frame count
    } cas[] = {{"cinq.avi", 5}, {"moinsun.avi", 0xFFFFFFFFu}, {"2p31.avi", 0x80000000u}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = clip(QString::fromLatin1(c.nom));
        ChangeNombreAvi(chemin, c.nombre);
        ouvre(chemin);
        EXPECT_FALSE(f->TimerPlay->isActive());
        EXPECT_EQ(f->PlayBtn->text(), u"Play");
        EXPECT_EQ(f->TrackBar->maximum(), 24);
        for (int k : {24, 5, 6, 0, 19}) {
            f->TrackBar->setValue(k);
            EXPECT_DOUBLE_EQ(centreAffiche(), 14.5 + 4 * k) << k;
        }
    }
}

// A frame beyond 8K is refused with its size and the window stays as it was; a frame that
// Qt's image reader would not read back is never written to the cache, and is decoded again.
TEST_F(FenetreVideo, OversizedFramesAreRefusedAndTheCacheKeepsOnlyWhatItReadsBack)
{
    ouvre(clip());
    const QString grand = clip(QStringLiteral("grand.avi"));
    for (const char *balise : {"avih", "strf"}) {
        const int decalage = QByteArray(balise) == "avih" ? 32 : 4;
        ChangeChampAvi(grand, balise, decalage, 10000);
        ChangeChampAvi(grand, balise, decalage + 4, 10000);
    }
    dialogues->vus.clear();
    dialogues->noms = {grand};
    f->OpenBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{QStringLiteral("Images trop grandes (10000 × 10000 pixels, au plus 7680 × 4320) : grand.avi")});
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Acquisition video [carre.avi]"));
    EXPECT_FALSE(f->TimerPlay->isActive());
    EXPECT_EQ(f->PlayBtn->text(), u"Play");

    const int limite = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // MiB: a 640 x 480 frame takes 1.2 as 32-bit pixels
    const QString vga = clip(QStringLiteral("vga.avi"), {"ffv1", AV_PIX_FMT_BGR0, 640, 480, 25, 10, 0});
    ouvre(vga);
    QImageReader::setAllocationLimit(limite);
    EXPECT_EQ(f->cache->utilise, 0);
    EXPECT_FALSE(f->cache->Contient(0));
    for (int k : {9, 2, 3}) {
        f->TrackBar->setValue(k);
        EXPECT_DOUBLE_EQ(centreAffiche(), 14.5 + 4 * k) << k;
    }
}

TEST_F(FenetreVideo, ThePressNearTheOriginAndAScalePointTakesTheOrigin)
{
    ouvre(clip());
    ASSERT_DOUBLE_EQ(f->pasZoom, 3);
    f->PointRepere[TstyleDragVideo::Origine] = QPointF(50, 50);
    f->PointRepere[TstyleDragVideo::Echelle1] = QPointF(52, 50);
    f->PanelPreviewResize();
    const QPoint c(153, 150); // 3 and 6 control pixels away
    QTest::mousePress(f->ImgPreview, Qt::LeftButton, {}, c);
    EXPECT_EQ(f->BorneSelect, TstyleDragVideo::Origine);
    QTest::mouseMove(f->ImgPreview, QPoint(180, 90));
    QTest::mouseRelease(f->ImgPreview, Qt::LeftButton, {}, QPoint(180, 90));
    EXPECT_EQ(f->BorneSelect, TstyleDragVideo::Aucun);
    EXPECT_EQ(f->PointRepere[TstyleDragVideo::Origine], QPointF(60, 30));
    EXPECT_EQ(f->PointRepere[TstyleDragVideo::Echelle1], QPointF(52, 50));
}

TEST_F(FenetreVideo, TwoPointsPerImageAlternateThenTheWindowStepsAndTraiterComesWithTheThirdImage)
{
    ouvre(clip());
    f->NbrePointsSB->setValue(2);
    f->MesureBtn->click();
    EXPECT_EQ(f->MesureBtn->text(), QStringLiteral("Stop"));
    EXPECT_EQ(f->BorneSelect, TstyleDragVideo::Mesure);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(f->TrackBar->value(), k);
        EXPECT_FALSE(f->MesurielBtn->isEnabled()) << k;
        clique(QPointF(14 + 4 * k, 54));
        EXPECT_EQ(f->pointCourant, 2);
        EXPECT_EQ(f->TrackBar->value(), k);
        clique(QPointF(100, 20 + k));
        EXPECT_EQ(f->pointCourant, 1);
        EXPECT_EQ(f->NmesVideo, k + 1);
    }
    EXPECT_TRUE(f->MesurielBtn->isEnabled());
    EXPECT_EQ(f->TrackBar->value(), 3);
    EXPECT_EQ(CorrectionRS.XY[1][2], QPointF(22, 54));
    EXPECT_EQ(CorrectionRS.XY[2][2], QPointF(100, 22));
    EXPECT_DOUBLE_EQ(CorrectionRS.Temps[2], 0.08);
    capture(f, QStringLiteral("video_mesures"));
}

// The buttons whose caption changes keep their width: the rows never shift under the mouse.
TEST_F(FenetreVideo, ButtonsKeepTheirWidthWhateverTheirCaption)
{
    ouvre(clip());
    const auto geometries = [&] {
        QApplication::processEvents(); // the layouts applied
        std::vector<QRect> g;
        const QWidget *const suivis[] = {f->MesureBtn, f->ChronoBtn, f->RazBtn, f->MesurielBtn,
                                         f->TraceEchCB, f->PlayBtn, f->NextBtn, f->TrackBar};
        for (const QWidget *w : suivis)
            g.push_back(w->geometry());
        return g;
    };
    const std::vector<QRect> avant = geometries();
    f->MesureBtn->click();
    ASSERT_EQ(f->MesureBtn->text(), QStringLiteral("Stop"));
    f->PlayBtn->click();
    ASSERT_EQ(f->PlayBtn->text(), QStringLiteral("Pause"));
    EXPECT_EQ(geometries(), avant);
    capture(f, QStringLiteral("video_stop"));
    f->PlayBtn->click();
    f->MesureBtn->click();
    ASSERT_EQ(f->MesureBtn->text(), QStringLiteral("Mesurer"));
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget()))
            d->CancelBtn->click();
    });
    f->ChronoBtn->click(); // the name dialog cancelled
    EXPECT_EQ(geometries(), avant);
    for (QToolButton *b : {f->MesureBtn, f->ChronoBtn, f->PlayBtn})
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString(); // nothing cut
}

TEST_F(FenetreVideo, TraiterNeedsAnOpenClipWithItsPoints)
{
    ouvre(clip());
    f->MesureBtnClick();
    for (int k = 0; k < 3; ++k)
        clique(QPointF(14 + 4 * k, 54));
    ASSERT_TRUE(f->MesurielBtn->isEnabled());
    f->close();
    fenetre->VideoItem->trigger(); // opened again, without a video
    ASSERT_EQ(ffmpegForm, f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->FProbe->Active());
    EXPECT_FALSE(f->MesurielBtn->isEnabled());
}

// After "Traiter" the window closes with its clip; shown again, it is empty and says so,
// rather than showing the old clip's name and frame with every control disabled.
TEST_F(FenetreVideo, ReopenedAfterATransferTheWindowIsEmpty)
{
    ouvre(clip());
    f->MesureBtn->click();
    for (int k = 0; k < 3; ++k)
        clique(QPointF(14 + 4 * k, 54));
    f->MesurielBtn->click();
    ASSERT_FALSE(f->isVisible());
    fenetre->VideoItem->trigger();
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Acquisition video"));
    EXPECT_FALSE(f->ImgPreview->aImage());
    EXPECT_EQ(f->TrackBar->maximum(), 0);
    EXPECT_TRUE(f->OpenBtn->isEnabled());
    EXPECT_FALSE(f->MesureBtn->isEnabled());
    capture(f, QStringLiteral("video_rouverte"));
    EXPECT_TRUE(std::isnan(CentreRouge(f->ImgPreview->grab().toImage()).x())); // no frame of the old clip
    // A clip opened then is measured as usual.
    ouvre(clip());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Acquisition video [carre.avi]"));
    EXPECT_DOUBLE_EQ(centreAffiche(), 14.5);
    EXPECT_TRUE(f->MesureBtn->isEnabled());
}

TEST_F(FenetreVideo, APhoneClipIsShownUprightAndCanStillBeTurned)
{
    TvideoTest v;
    v.nombre = 5;
    v.rotation = -90; // held upright: the frames are stored lying on their side
    ouvre(clip(QStringLiteral("telephone.mov"), v));
    EXPECT_EQ(f->largeur, 120);
    EXPECT_EQ(f->hauteur, 160);
    f->TrackBar->setValue(2);
    EXPECT_EQ(f->bitmapCourant.size(), QSize(120, 160));
    EXPECT_EQ(CentreRouge(f->bitmapCourant), QPointF(119 - 54.5, 14.5 + 4 * 2));
    capture(f, QStringLiteral("video_telephone"));
    EXPECT_TRUE(f->DroiteBtn->isEnabled());
    f->DroiteBtn->click();
    EXPECT_EQ(f->bitmapCourant.size(), QSize(160, 120));
}

TEST_F(FenetreVideo, TheSpaceBarRecordsUnderTheMouseAndMeasuringStopsWhenTheArraysAreFull)
{
    ouvre(clip());
    f->MesureBtnClick();
    QMouseEvent survol(QEvent::MouseMove, QPointF(60, 150), f->ImgPreview->mapToGlobal(QPointF(60, 150)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f->ImgPreview, &survol);
    QTest::keyClick(f->EditBidon, Qt::Key_Space);
    EXPECT_EQ(f->NmesVideo, 1);
    EXPECT_EQ(CorrectionRS.XY[1][0], QPointF(20, 50));
    EXPECT_EQ(f->TrackBar->value(), 1);
    // The 1025th image is the last one the arrays hold.
    f->NmesVideo = MaxImagesVideo - 1;
    dialogues->vus.clear();
    clique(QPointF(30, 40));
    EXPECT_EQ(f->NmesVideo, MaxImagesVideo);
    EXPECT_FALSE(f->mesureEnCours);
    EXPECT_EQ(f->BorneSelect, TstyleDragVideo::Aucun);
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erMaxImagesVideo});
    // "RàZ" forgets them once the user agrees.
    EXPECT_TRUE(f->RazBtn->isEnabled());
    dialogues->reponses = {TreponseDialogue::Oui};
    f->RazBtn->click();
    EXPECT_EQ(f->NmesVideo, 0);
    EXPECT_FALSE(f->MesurielBtn->isEnabled());
}

TEST_F(FenetreVideo, TheTransferWritesThePageAndNamesTheVideo)
{
    const QString chemin = clip();
    ouvre(chemin);
    f->PointRepere[TstyleDragVideo::Origine] = QPointF(10, 100);
    f->PointRepere[TstyleDragVideo::Echelle1] = QPointF(0, 110);
    f->PointRepere[TstyleDragVideo::Echelle2] = QPointF(100, 110);
    f->PanelPreviewResize();
    f->MesureBtnClick();
    for (int k = 0; k < 4; ++k)
        clique(QPointF(14 + 4 * k, 54));
    // A scale that is not a number: its conversion error, nothing written.
    f->EchelleEdit->setText(QStringLiteral("1m2")); // a prefix letter, then a digit
    const int pagesAvant = NbrePages;
    dialogues->vus.clear();
    f->MesurielBtn->click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(NbrePages, pagesAvant);
    EXPECT_TRUE(f->isVisible());
    // Both scale points at one place: refused as well.
    f->EchelleEdit->setText(QStringLiteral("0,5"));
    f->PointRepere[TstyleDragVideo::Echelle2] = f->PointRepere[TstyleDragVideo::Echelle1];
    dialogues->vus.clear();
    f->MesurielBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erEchelleNulle});
    EXPECT_EQ(NbrePages, pagesAvant);
    f->PointRepere[TstyleDragVideo::Echelle2] = QPointF(100, 110);
    f->MesurielBtn->click();
    EXPECT_FALSE(f->isVisible());
    const Tpage &p = *pages[pageCourante];
    ASSERT_EQ(p.nmes(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ((*p.ValeurVar[IndexNom("t")])[k], k / 25.0) << k;
        EXPECT_NEAR((*p.ValeurVar[IndexNom("x")])[k], (4 + 4 * k) * 0.005, 1e-12) << k;
        EXPECT_NEAR((*p.ValeurVar[IndexNom("y")])[k], 46 * 0.005, 1e-12) << k;
    }
    EXPECT_EQ(NomFichierDonnees, chemin);
    EXPECT_TRUE(ModifFichier);
    EXPECT_TRUE(GrapheVariab->modif.contient(gmXY));
    EXPECT_EQ(ModeAcquisition, AcqVideo);
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->GrapheTab);
}

// Three clips measured into one document, the second and third through Pages > "Nouvelle":
// the graph, in front all along, draws each new page at once, with its own range, and the
// quantity the values window defines is computed on it.
TEST_F(FenetreVideo, EveryTransferIsDrawnAtOnceOnTheGraphInFront)
{
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(f->isVisible());
        ouvre(clip());
        f->MesureBtn->click();
        for (int k = 0; k < 2 + 2 * page; ++k)
            clique(QPointF(14 + 4 * k, 54));
        f->MesurielBtn->click();
        ASSERT_FALSE(f->isVisible());
        ASSERT_NO_FATAL_FAILURE(transfertFait(page, QStringLiteral("d"), QStringLiteral("x")));
    }
    capture(fenetre.get(), QStringLiteral("videoTroisTransferts"));
}

TEST_F(FenetreVideo, ARotationTurnsTheFrameAndBringsTheOriginBack)
{
    ouvre(clip(QStringLiteral("grand.avi"), {"ffv1", AV_PIX_FMT_BGR0, 640, 480, 25, 3, 0}));
    f->PointRepere[TstyleDragVideo::Origine] = QPointF(600, 400);
    f->DroiteBtn->click();
    EXPECT_EQ(f->rotation, 1);
    EXPECT_EQ(f->largeur, 480);
    EXPECT_EQ(f->hauteur, 640);
    EXPECT_EQ(f->PointRepere[TstyleDragVideo::Origine], QPointF(240, 320));
    EXPECT_EQ(f->bitmapCourant.size(), QSize(480, 640));
    EXPECT_FALSE(f->DroiteBtn->isEnabled());
    EXPECT_TRUE(f->GaucheBtn->isEnabled());
    // The square's top left (10, 50) of the stored frame is now at the right, near the top.
    const QPointF c = CentreRouge(f->bitmapCourant);
    EXPECT_NEAR(c.x(), 480 - 54.5, 1);
    EXPECT_NEAR(c.y(), 14.5, 1);
}

TEST_F(FenetreVideo, ClosingOnAnEmptyDocumentMakesTheDefaultOneAndSettingsRoundTrip)
{
    ASSERT_EQ(NbrePages, 0);
    EXPECT_EQ(f->EchelleEdit->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->trigoCB->isChecked());
    EXPECT_EQ(f->NbrePointsSB->value(), 1);
    f->EchelleEdit->setText(QStringLiteral("0,25"));
    f->NbrePointsSB->setValue(3);
    f->RollingShutterSB->setValue(12);
    f->trigoCB->setChecked(false);
    f->close();
    EXPECT_GT(NbrePages, 0);
    EXPECT_EQ(ModeAcquisition, AcqSimulation);
    const QByteArray ini = litIni();
    EXPECT_TRUE(ini.contains("[Video]"));
    EXPECT_TRUE(ini.contains("Echelle=0,25"));
    EXPECT_TRUE(ini.contains("RollingShutter=12"));
    TffmpegForm g;
    EXPECT_EQ(g.EchelleEdit->text(), QStringLiteral("0,25"));
    EXPECT_EQ(g.NbrePointsSB->value(), 3);
    EXPECT_EQ(g.NbrePoints, 3);
    EXPECT_EQ(g.RollingShutterSB->value(), 12);
    EXPECT_FALSE(g.trigoCB->isChecked());
    EXPECT_EQ(g.signeY, 1);
    EXPECT_EQ(g.incertSB->value(), 1);
    EXPECT_TRUE(g.TraceEchCB->isChecked());
}

// --- colour tracking

class ChronoVideo : public FenetreVideo
{
protected:
    // "ChronoPhoto" with the name answered in the file-name dialog.
    void demarreChrono(const QString &nom)
    {
        QTimer::singleShot(0, [nom] {
            auto *d = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->NomEdit->setText(nom);
            d->OkBtnClick();
        });
        f->ChronoBtn->click();
    }
    QString png = QDir(home.path()).filePath(QStringLiteral("chrono.png"));
};

TEST_F(ChronoVideo, TheSquareIsFollowedFourPixelsAFrameUntilItLeavesAndThePictureIsShown)
{
    ouvre(clip(QStringLiteral("long.avi"), {"ffv1", AV_PIX_FMT_BGR0, 160, 120, 25, 250, 0}));
    f->NbrePointsSB->setValue(3);
    dialogues->vus.clear();
    demarreChrono(png);
    EXPECT_EQ(messages(), (std::vector<QString>{constmes::UnSeulMobile, constmes::CliquerCible}));
    EXPECT_EQ(f->NbrePointsSB->value(), 1);
    EXPECT_EQ(f->BorneSelect, TstyleDragVideo::ChronoInit);
    EXPECT_EQ(f->ChronoBtn->text(), QStringLiteral("Stop chrono"));
    clique(QPointF(14.5, 54.5));
    EXPECT_EQ(f->BorneSelect, TstyleDragVideo::Chrono);
    EXPECT_EQ(f->suivi->rouge, 255);
    EXPECT_EQ(f->suivi->vert, 0);
    joue();
    EXPECT_FALSE(f->ChronoPhotoEnCours);
    EXPECT_EQ(f->BorneSelect, TstyleDragVideo::Aucun);
    EXPECT_EQ(f->ChronoBtn->text(), QStringLiteral("ChronoPhoto"));
    // The square leaves the 160-pixel frame at frame 38: it was followed until then.
    EXPECT_GE(f->NmesVideo, 36);
    EXPECT_LE(f->NmesVideo, 38);
    for (int k = 4; k < 30; ++k)
        EXPECT_DOUBLE_EQ(CorrectionRS.XY[1][k].x() - CorrectionRS.XY[1][k - 1].x(), 4) << k;
    EXPECT_DOUBLE_EQ(CorrectionRS.Temps[10], 0.4);
    ASSERT_NE(f->ChronoForm, nullptr);
    EXPECT_TRUE(f->ChronoForm->isVisible());
    const QImage chrono(png);
    ASSERT_FALSE(chrono.isNull());
    for (int k : {0, 10, 20, 30}) // the squares pasted along the track
        EXPECT_EQ(chrono.pixel(12 + 4 * k, 52), qRgb(255, 0, 0)) << k;
    EXPECT_EQ(chrono.pixel(12, 100), qRgb(255, 255, 255));
    capture(f->ChronoForm, QStringLiteral("video_chronophotographie"));
    // The positions go to a page like clicked ones.
    f->MesurielBtn->click();
    EXPECT_EQ(pages[pageCourante]->nmes(), CorrectionRS.FNbre);
}

// A phone clip held upright (stored 160 x 120, shown 120 x 160): its chronophotograph is
// shown upright with its own aspect, so that the square stays a square on the screen as it
// is in the picture saved.
TEST_F(ChronoVideo, TheChronophotographOfAnUprightClipKeepsItsAspect)
{
    TvideoTest v;
    v.nombre = 50;
    v.rotation = -90;
    ouvre(clip(QStringLiteral("telephone.mov"), v));
    ASSERT_EQ(f->bitmapCourant.size(), QSize(120, 160));
    demarreChrono(png);
    clique(CentreRouge(f->bitmapCourant));
    joue();
    ASSERT_NE(f->ChronoForm, nullptr);
    ASSERT_TRUE(f->ChronoForm->isVisible());
    EXPECT_EQ(QImage(png).size(), QSize(120, 160));
    EXPECT_EQ(f->ChronoForm->size(), QSize(480, 640));
    // The squares pasted down the track make a band 10 pixels wide in the picture: 4 times
    // that on the screen, as the picture's 160 rows fill the window's 640.
    const QImage vu = capture(f->ChronoForm, QStringLiteral("video_chronophotographie_portrait"));
    int gauche = vu.width(), droite = -1;
    for (int y = 0; y < vu.height(); ++y)
        for (int x = 0; x < vu.width(); ++x) {
            const QRgb c = vu.pixel(x, y);
            if (qRed(c) > 160 && qGreen(c) < 100 && qBlue(c) < 100) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
            }
        }
    EXPECT_NEAR(droite - gauche + 1, 40, 2);
    EXPECT_NEAR(gauche, 4 * (119 - 59), 2);

    // A clip lying down again: the window turns back to 640 x 480.
    f->DebutBtnClick();
    f->DroiteBtn->click();
    ASSERT_EQ(f->bitmapCourant.size(), QSize(160, 120));
    demarreChrono(QDir(home.path()).filePath(QStringLiteral("couche.png")));
    clique(CentreRouge(f->bitmapCourant));
    joue();
    EXPECT_EQ(f->ChronoForm->size(), QSize(640, 480));
}

// Notes, for every message, the window its box sits over, then passes the message on to the
// scripted service.
class MessagesSitues final : public TServiceDialogue
{
public:
    explicit MessagesSitues(TServiceDialogue &suite) : suite_(suite) {}
    bool Question(const QString &m, int aide) override { return suite_.Question(m, aide); }
    TreponseDialogue QuestionAnnuler(const QString &m) override { return suite_.QuestionAnnuler(m); }
    void Erreur(const QString &m, int aide) override { suite_.Erreur(m, aide); }
    void Information(const QString &m) override
    {
        dessous.push_back(FenetreDesDialogues());
        suite_.Information(m);
    }
    QString ChoixOuvrir(const TdemandeFichier &d) override { return suite_.ChoixOuvrir(d); }

    std::vector<QWidget *> dessous;

private:
    TServiceDialogue &suite_;
};

// "ChronoPhoto" on the maximised window: the name dialog, the messages and the window where
// the target is clicked next all stay over the video, never over the main window; the name
// proposed is the clip's.
TEST_F(ChronoVideo, TheVideoWindowStaysInFrontAndTheClipNamesThePicture)
{
    // The program's shared name dialog, made over the main window, as a CSV export left it.
    struct Partage
    {
        explicit Partage(QWidget *principale) : dialogue(principale) { SaveAsForm = &dialogue; }
        ~Partage() { SaveAsForm = nullptr; }
        TSaveAsForm dialogue;
    } partage(fenetre.get());
    partage.dialogue.NomEdit->setText(QStringLiteral("mesures"));
    ouvre(clip());
    f->NbrePointsSB->setValue(2);
    MessagesSitues situes(*dialogues);
    std::optional<TgardeServiceDialogue> garde(&situes);
    QWidget *parent = nullptr;
    QString propose;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        parent = d->parentWidget();
        propose = d->NomEdit->text();
        d->OkBtnClick();
    });
    f->ChronoBtn->click();
    garde.reset();
    EXPECT_EQ(parent, f);
    EXPECT_EQ(propose, QStringLiteral("carre.png"));
    EXPECT_EQ(f->nomFichierChrono, QDir(RepDocuments).filePath(QStringLiteral("carre.png")));
    EXPECT_EQ(partage.dialogue.parentWidget(), fenetre.get()); // the main window's again
    EXPECT_EQ(messages(), (std::vector<QString>{constmes::UnSeulMobile, constmes::CliquerCible}));
    EXPECT_EQ(situes.dessous, (std::vector<QWidget *>{f, f}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == f; }, 5000));
    EXPECT_EQ(f->BorneSelect, TstyleDragVideo::ChronoInit);
}

// After a chronophotograph named in the program's shared name dialog and "Traiter", the name
// of "Exporter CSV" takes what the user types.
TEST_F(ChronoVideo, AfterTraiterTheCsvExportsNameTakesTheKeys)
{
    struct Partage // the program's shared name dialog, made over the main window as main() does
    {
        explicit Partage(QWidget *principale) : dialogue(principale) { SaveAsForm = &dialogue; }
        ~Partage() { SaveAsForm = nullptr; }
        TSaveAsForm dialogue;
    } partage(fenetre.get());
    ouvre(clip(QStringLiteral("long.avi"), {"ffv1", AV_PIX_FMT_BGR0, 160, 120, 25, 250, 0}));
    demarreChrono(png);
    clique(QPointF(14.5, 54.5));
    joue();
    ASSERT_GT(f->NmesVideo, 2);
    f->MesurielBtn->click();
    ASSERT_GT(PageCourante()->nmes(), 2);
    RepondNomFichier(constmes::TitreSauvegardeCSV, QStringLiteral(".csv"), QStringLiteral("chrono"));
    fenetre->SaveCSVItem->trigger();
    EXPECT_TRUE(QFileInfo::exists(QDir(RepDocuments).filePath(QStringLiteral("chrono.csv"))));
}

TEST_F(ChronoVideo, StoppedAtFrameTenOrBeforeNothingIsSavedAndAnUnwritableFileIsReported)
{
    ouvre(clip());
    demarreChrono(png);
    clique(QPointF(14.5, 54.5));
    for (int k = 0; k < 10; ++k)
        f->TimerPlayTimer();
    ASSERT_EQ(f->TrackBar->value(), 10);
    f->ChronoBtn->click();
    EXPECT_FALSE(QFileInfo::exists(png));
    EXPECT_FALSE(f->ChronoPhotoEnCours);
    EXPECT_EQ(f->ChronoForm, nullptr);
    // Past frame 10, into a folder that does not exist.
    f->DebutBtnClick();
    demarreChrono(png);
    clique(QPointF(14.5, 54.5));
    f->nomFichierChrono = QDir(home.path()).filePath(QStringLiteral("absent/chrono.png"));
    for (int k = 0; k < 12; ++k)
        f->TimerPlayTimer();
    dialogues->vus.clear();
    f->ChronoBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::EcritureFichier(f->nomFichierChrono)});
    EXPECT_EQ(f->ChronoForm, nullptr);
}

TEST_F(ChronoVideo, WithATinyBudgetAFrameDecodedByIndexIsStillTracked)
{
    dialogues->noms = {clip()};
    f->OpenButtonClick();
    f->cache->budget = f->cache->utilise;
    joue();
    f->TrackBar->setValue(18);
    demarreChrono(png);
    clique(QPointF(10 + 4 * 18 + 4.5, 54.5));
    f->TimerPlayTimer();
    f->TimerPlayTimer();
    EXPECT_EQ(f->TrackBar->value(), 20);
    EXPECT_DOUBLE_EQ(centreAffiche(), 94.5);
    EXPECT_EQ(f->NmesVideo, 3);
    EXPECT_GT(CorrectionRS.XY[1][2].x(), CorrectionRS.XY[1][1].x());
}

} // namespace
