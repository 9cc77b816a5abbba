// Each acquisition window left alone costs nothing: without a board, and with its picture or
// its video open, once shown and settled it paints no more.
#include "image_fixture.h"
#include "videoTest.h"

#include "acquisition/arduinoOscillo.h"
#include "acquisition/bitmapForm.h"
#include "acquisition/chronoBitmap.h"
#include "acquisition/ffmpegU.h"
#include "acquisition/grapheOptique.h"
#include "acquisition/imageCanvas.h"
#include "acquisition/optiqueBitmap.h"
#include "commun/repos.h"

#include <QDir>
#include <QTimer>

namespace {

class ReposAcquisition : public FenetreImage
{
protected:
    // The surfaces of a window that paint themselves: its pictures and plots.
    static std::vector<QWidget *> surfaces(QWidget *f)
    {
        std::vector<QWidget *> s;
        for (QWidget *w : f->findChildren<ImageCanvas *>())
            s.push_back(w);
        for (QWidget *w : f->findChildren<TpaintBoxOptique *>())
            s.push_back(w);
        for (QWidget *w : f->findChildren<TPaintBox *>())
            s.push_back(w);
        return s;
    }
    static void auRepos(QWidget *f, const std::string &etat)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f)) << etat;
        const std::vector<QWidget *> s = surfaces(f);
        ASSERT_FALSE(s.empty()) << etat;
        repos::AuRepos(f, s, etat);
    }
    // A picture of discs and a line on white, as the image windows open it.
    QString photo()
    {
        return image(QStringLiteral("photo.png"), 320, 240, [](QPainter &p) {
            p.setPen(Qt::black);
            p.drawLine(20, 200, 300, 200);
            p.setBrush(Qt::black);
            for (int k = 0; k < 5; ++k)
                p.drawEllipse(QPointF(40 + 60 * k, 180 - 30 * k), 5, 5);
        });
    }
    // The window of an image command, opened from its menu item, its picture opened with its
    // button (the window is in form once the item ran), then left.
    template <class Tfenetre>
    void imageOuverte(QAction *item, Tfenetre *const &form, const std::string &etat)
    {
        item->trigger();
        ASSERT_NE(form, nullptr);
        dialogues->noms = {photo()};
        form->OpenBtn->click();
        auRepos(form, etat);
    }
};

TEST_F(ReposAcquisition, ArduinoWindowsWithoutABoardDoNotPaint)
{
    fenetre->ArduinoItem->trigger();
    ASSERT_NE(ArduinoForm, nullptr);
    auRepos(ArduinoForm, "Arduino");
    ArduinoForm->close();
    fenetre->OscilloArduinoItem->trigger();
    ASSERT_NE(ArduinoOscilloForm, nullptr);
    auRepos(ArduinoOscilloForm, "oscilloscope Arduino");
}

TEST_F(ReposAcquisition, VideoWindowEmptyAndWithItsVideoDoesNotPaint)
{
    fenetre->VideoItem->trigger();
    ASSERT_NE(ffmpegForm, nullptr);
    auRepos(ffmpegForm, "vidéo sans film");
    const QString chemin = QDir(home.path()).filePath(QStringLiteral("carre.avi"));
    EcritVideo(chemin, {}, [](int k) { return ImageCarre(k, 160, 120); });
    dialogues->noms = {chemin};
    ffmpegForm->OpenButtonClick();
    ASSERT_TRUE(QTest::qWaitFor([] { return !ffmpegForm->TimerPlay->isActive(); }, 20000)); // played through
    auRepos(ffmpegForm, "vidéo ouverte");
}

TEST_F(ReposAcquisition, ImageWindowsWithTheirPictureDoNotPaint)
{
    ASSERT_NO_FATAL_FAILURE(imageOuverte(fenetre->ImageItem, BitmapForm, "digitalisation"));
    BitmapForm->close();
    ASSERT_NO_FATAL_FAILURE(imageOuverte(fenetre->ChronoPhotoMenu, ChronoBitmapForm, "chronophotographie"));
    ChronoBitmapForm->close();
    ASSERT_NO_FATAL_FAILURE(imageOuverte(fenetre->OptiqueItem, OptiqueBitmapForm, "profil d'interférences"));
}

} // namespace
