// The frame reader on videos made by the test: rate and count, frames in sequence and by
// seek, the decoder drained at the end, and files that are not videos.
#include "videoTest.h"

#include "acquisition/videoFrameReader.h"
#include "numerics/exceptions.h"

#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

class LecteurVideo : public ::testing::Test
{
protected:
    QString video(const QString &nom, const TvideoTest &v)
    {
        const QString chemin = dossier.filePath(nom);
        EcritVideo(chemin, v, [](int k) { return ImageCarre(k); });
        return chemin;
    }
    static double centre(const VideoFrameReader &r) { return CentreRouge(r.Image()).x(); }
    void ouvre(VideoFrameReader &r, const QString &chemin)
    {
        r.FileName = chemin;
        r.setActive(true);
        ASSERT_TRUE(r.Active());
    }

    QTemporaryDir dossier;
};

TEST_F(LecteurVideo, AClipsDisplayRotationTurnsItsFramesUpright)
{
    // Frame k as coded: the square's centre at (14.5 + 4k, 54.5) in 160 x 120.
    struct Cas
    {
        int etiquette; // the tag, anticlockwise: a phone held upright writes -90
        int largeur, hauteur;
        std::function<QPointF(int)> centre;
    };
    const Cas cas[] = {
        {-90, 120, 160, [](int k) { return QPointF(119 - 54.5, 14.5 + 4 * k); }},
        {90, 120, 160, [](int k) { return QPointF(54.5, 159 - 14.5 - 4 * k); }},
        {180, 160, 120, [](int k) { return QPointF(159 - 14.5 - 4 * k, 119 - 54.5); }},
        {0, 160, 120, [](int k) { return QPointF(14.5 + 4 * k, 54.5); }},
    };
    for (const Cas &c : cas) {
        TvideoTest v;
        v.nombre = 6;
        v.rotation = c.etiquette;
        VideoFrameReader r;
        ouvre(r, video(QStringLiteral("tel%1.mov").arg(c.etiquette + 180), v));
        EXPECT_EQ(r.Largeur(), c.largeur) << c.etiquette;
        EXPECT_EQ(r.Hauteur(), c.hauteur) << c.etiquette;
        for (const int k : {0, 5}) {
            ASSERT_TRUE(r.LitImage(k)) << c.etiquette;
            EXPECT_EQ(r.Image().size(), QSize(c.largeur, c.hauteur)) << c.etiquette;
            EXPECT_EQ(CentreRouge(r.Image()), c.centre(k)) << c.etiquette << " frame " << k;
        }
    }
}

TEST_F(LecteurVideo, LosslessClipGivesRateCountAndEveryFrameInSequenceThenBySeek)
{
    VideoFrameReader r;
    ouvre(r, video(QStringLiteral("carre.avi"), {}));
    EXPECT_EQ(r.Largeur(), 160);
    EXPECT_EQ(r.Hauteur(), 120);
    EXPECT_DOUBLE_EQ(r.FrameRate(), 25);
    EXPECT_EQ(r.NombreImages(), 25);
    for (int k = 0; k < 25; ++k) {
        ASSERT_TRUE(r.NextFrame()) << k;
        EXPECT_EQ(r.IndexImage(), k);
        EXPECT_DOUBLE_EQ(centre(r), 14.5 + 4 * k) << k;
    }
    EXPECT_EQ(r.Image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_FALSE(r.NextFrame());
    EXPECT_EQ(r.IndexImage(), 24);
    EXPECT_DOUBLE_EQ(centre(r), 110.5); // kept at the end

    ASSERT_TRUE(r.LitImage(7));
    EXPECT_EQ(r.IndexImage(), 7);
    EXPECT_DOUBLE_EQ(centre(r), 42.5);
    // After a seek to 20, frame 13 by a seek back, then the next one in sequence.
    ASSERT_TRUE(r.LitImage(20));
    ASSERT_TRUE(r.LitImage(13));
    ASSERT_TRUE(r.NextFrame());
    EXPECT_EQ(r.IndexImage(), 14);
    EXPECT_DOUBLE_EQ(centre(r), 70.5);
    ASSERT_TRUE(r.setTimeStamp(280000));
    EXPECT_EQ(r.IndexImage(), 7);
}

TEST_F(LecteurVideo, SeekPastTheEndOrBeforeTheStartKeepsThePicture)
{
    VideoFrameReader r;
    ouvre(r, video(QStringLiteral("carre.avi"), {}));
    ASSERT_TRUE(r.LitImage(5));
    EXPECT_FALSE(r.LitImage(25));
    EXPECT_FALSE(r.setTimeStamp(2000000));
    EXPECT_FALSE(r.setTimeStamp(-1));
    EXPECT_EQ(r.IndexImage(), 5);
    EXPECT_DOUBLE_EQ(centre(r), 34.5);
    ASSERT_TRUE(r.LitImage(24)); // the last frame is still reached
    EXPECT_DOUBLE_EQ(centre(r), 110.5);
}

// Codecs that delay frames (B-frames) or compress with loss: every frame comes out once the
// decoder is drained, and a seek lands on the frame asked for.
TEST_F(LecteurVideo, DelayingAndLossyCodecsYieldAllFramesAndSeekExactly)
{
    struct Cas
    {
        const char *nom;
        TvideoTest v;
    };
    const Cas cas[] = {
        {"carre.mp4", {"libx264", AV_PIX_FMT_YUV420P, 160, 120, 25, 25, 2}},
        {"carre_mjpeg.avi", {"mjpeg", AV_PIX_FMT_YUVJ420P, 160, 120, 25, 25, 0}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        VideoFrameReader r;
        ouvre(r, video(QString::fromLatin1(c.nom), c.v));
        EXPECT_DOUBLE_EQ(r.FrameRate(), 25);
        EXPECT_EQ(r.NombreImages(), 25);
        int n = 0;
        while (r.NextFrame()) {
            EXPECT_EQ(r.IndexImage(), n);
            EXPECT_NEAR(centre(r), 14.5 + 4 * n, 0.5) << n;
            ++n;
        }
        EXPECT_EQ(n, 25);
        for (int k : {17, 3, 0, 24, 11}) {
            ASSERT_TRUE(r.LitImage(k)) << k;
            EXPECT_EQ(r.IndexImage(), k);
            EXPECT_NEAR(centre(r), 14.5 + 4 * k, 0.5) << k;
        }
    }
}

// Frame counts and durations of the header that no file of this size can hold, or that no
// int holds: the frames are counted from the stream, the duration follows, and every frame
// is reached in sequence and by a seek.
TEST_F(LecteurVideo, AbsurdHeaderCountsAndDurationsGiveTheFramesOfTheStream)
{
    const struct {
        const char *nom;
        std::function<void(const QString &)> change;
    } cas[] = {
        {"2p31.avi", [](const QString &c) { ChangeNombreAvi(c, 0x80000000u); }},
        {"2p32.avi", [](const QString &c) { ChangeNombreAvi(c, 0xFFFFFFFFu); }},
        {"million.avi", [](const QString &c) { ChangeNombreAvi(c, 1000000); }}, // more frames than bytes
        {"1e9s.mkv", [](const QString &c) { ChangeDureeMatroska(c, 1e9); }},
        {"infini.mkv", [](const QString &c) { ChangeDureeMatroska(c, std::numeric_limits<double>::infinity()); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = video(QString::fromLatin1(c.nom), {});
        c.change(chemin);
        VideoFrameReader r;
        ouvre(r, chemin);
        EXPECT_EQ(r.NombreImages(), 25);
        for (int k = 0; k < 25; ++k) {
            ASSERT_TRUE(r.NextFrame()) << k;
            EXPECT_EQ(r.IndexImage(), k);
        }
        EXPECT_FALSE(r.NextFrame());
        for (int k : {24, 3, 17}) {
            ASSERT_TRUE(r.LitImage(k)) << k;
            EXPECT_DOUBLE_EQ(centre(r), 14.5 + 4 * k) << k;
        }
    }
}

// A frame beyond what 8K video needs is refused at opening, with its size, before anything
// is allocated for it; 8K itself, either way up, is within the budget.
TEST_F(LecteurVideo, FramesBeyondEightKAreRefusedWithTheirSize)
{
    const struct {
        quint32 largeur, hauteur;
        bool refuse;
    } cas[] = {{10000, 10000, true}, {7681, 16, true}, {16, 7681, true}, {4321, 4321, true},
               {7680, 4320, false}, {4320, 7680, false}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.largeur);
        SCOPED_TRACE(c.hauteur);
        const QString chemin = video(QStringLiteral("taille.avi"), {});
        ChangeChampAvi(chemin, "avih", 32, c.largeur);
        ChangeChampAvi(chemin, "avih", 36, c.hauteur);
        ChangeChampAvi(chemin, "strf", 4, c.largeur);
        ChangeChampAvi(chemin, "strf", 8, c.hauteur);
        VideoFrameReader r;
        r.FileName = chemin;
        if (!c.refuse) {
            r.setActive(true);
            EXPECT_EQ(r.Largeur(), int(c.largeur));
            EXPECT_EQ(r.Hauteur(), int(c.hauteur));
            continue;
        }
        try {
            r.setActive(true);
            ADD_FAILURE() << "opened";
        } catch (const EMesuriel &e) {
            EXPECT_EQ(e.Message, QStringLiteral("Images trop grandes (%1 × %2 pixels, au plus 7680 × 4320) : taille.avi")
                                     .arg(c.largeur)
                                     .arg(c.hauteur));
        }
        EXPECT_FALSE(r.Active());
        EXPECT_FALSE(r.NextFrame());
    }
}

TEST_F(LecteurVideo, FilesThatAreNotVideosFailWithTheirNameAndLeaveTheReaderClosed)
{
    for (const char *nom : {"notes.txt", "faux.avi"}) {
        const QString chemin = dossier.filePath(QString::fromLatin1(nom));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Ceci n'est pas une vidéo.\n1;2;3\n");
        f.close();
        VideoFrameReader r;
        r.FileName = chemin;
        try {
            r.setActive(true);
            ADD_FAILURE() << nom;
        } catch (const EMesuriel &e) {
            EXPECT_TRUE(e.Message.endsWith(QString::fromLatin1(nom))) << e.Message.toStdString();
        }
        EXPECT_FALSE(r.Active());
        EXPECT_FALSE(r.NextFrame());
    }
    VideoFrameReader r;
    r.FileName = dossier.filePath(QStringLiteral("absent.mp4"));
    EXPECT_THROW(r.setActive(true), EMesuriel);
}

} // namespace
