// The video window's frames on a generated 1080p H.264 clip (50 frames, B-frames on).
//
// Opening: the play-through that decodes every frame and keeps it in the frame cache,
// against a bare loop of decode + sws_scale + QImage::save. Stepping to a cached frame (the
// window's load and turn to 32-bit) against a bare QImage::load of the same file. One frame
// by index (a seek, then decoding up to it) against one frame of a bare sequential decode.
// One colour-tracking step against one plain pass over the frame's pixels.
#include "../tests/acquisition/videoTest.h"
#include "acquisition/cacheVideo.h"
#include "acquisition/suiviCouleur.h"
#include "acquisition/videoFrameReader.h"

#include "peinture.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr int Largeur = 1920, Hauteur = 1080, Nombre = 50;

// A red disc crossing a white frame, 20 pixels a frame.
QImage ImageDisque(int k)
{
    QImage im(Largeur, Hauteur, QImage::Format_RGB32);
    im.fill(Qt::white);
    QPainter p(&im);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(QPointF(100 + 20 * k, 540), 40, 40);
    return im;
}

const QString &Clip()
{
    static QTemporaryDir dossier;
    static const QString chemin = [] {
        const QString c = dossier.filePath(QStringLiteral("clip.mp4"));
        EcritVideo(c, {"libx264", AV_PIX_FMT_YUV420P, Largeur, Hauteur, 25, Nombre, 2}, ImageDisque);
        return c;
    }();
    return chemin;
}

Tcote Ouverture()
{
    auto dossier = std::make_shared<QTemporaryDir>();
    return {[dossier] {
        VideoFrameReader r;
        r.FileName = Clip();
        r.setActive(true);
        TcacheVideo cache;
        cache.Ouvre(dossier->path(), r.NombreImages() - 1);
        int n = 0;
        while (r.NextFrame())
            cache.Enregistre(n++, r.Image());
    }};
}

Tcote AncreOuverture()
{
    auto dossier = std::make_shared<QTemporaryDir>();
    const QByteArray nom = QFile::encodeName(Clip());
    return {[dossier, nom] {
        AVFormatContext *f = nullptr;
        avformat_open_input(&f, nom.constData(), nullptr, nullptr);
        avformat_find_stream_info(f, nullptr);
        const AVCodec *dec = nullptr;
        const int s = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
        AVCodecContext *c = avcodec_alloc_context3(dec);
        avcodec_parameters_to_context(c, f->streams[s]->codecpar);
        c->thread_count = 0;
        avcodec_open2(c, dec, nullptr);
        AVPacket *pkt = av_packet_alloc();
        AVFrame *fr = av_frame_alloc();
        SwsContext *sws = nullptr;
        QImage im(Largeur, Hauteur, QImage::Format_RGB32);
        int n = 0;
        const auto recoit = [&] {
            while (avcodec_receive_frame(c, fr) == 0) {
                sws = sws_getCachedContext(sws, fr->width, fr->height, AVPixelFormat(fr->format), Largeur, Hauteur,
                                           AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
                uint8_t *d[4] = {im.bits(), nullptr, nullptr, nullptr};
                const int pas[4] = {int(im.bytesPerLine()), 0, 0, 0};
                sws_scale(sws, fr->data, fr->linesize, 0, fr->height, d, pas);
                im.save(dossier->filePath(QStringLiteral("a%1.bmp").arg(n++)), "BMP");
            }
        };
        while (av_read_frame(f, pkt) >= 0) {
            if (pkt->stream_index == s)
                avcodec_send_packet(c, pkt);
            av_packet_unref(pkt);
            recoit();
        }
        avcodec_send_packet(c, nullptr);
        recoit();
        sws_freeContext(sws);
        av_frame_free(&fr);
        av_packet_free(&pkt);
        avcodec_free_context(&c);
        avformat_close_input(&f);
    }};
}

struct Cache
{
    QTemporaryDir dossier;
    TcacheVideo cache;
    Cache()
    {
        VideoFrameReader r;
        r.FileName = Clip();
        r.setActive(true);
        cache.Ouvre(dossier.path(), 2);
        r.NextFrame();
        cache.Enregistre(0, r.Image());
    }
};

Tcote ImageEnCache()
{
    auto c = std::make_shared<Cache>();
    return {[c] {
        QImage im;
        if (c->cache.Contient(0))
            im.load(c->cache.Nom(0));
        benchmark::DoNotOptimize(im.convertToFormat(QImage::Format_RGB32));
    }};
}

Tcote AncreChargement()
{
    auto c = std::make_shared<Cache>();
    return {[c, nom = c->cache.Nom(0)] {
        QImage im;
        im.load(nom);
        benchmark::DoNotOptimize(im);
    }};
}

std::unique_ptr<VideoFrameReader> Lecteur()
{
    auto r = std::make_unique<VideoFrameReader>();
    r->FileName = Clip();
    r->setActive(true);
    return r;
}

Tcote ImageParIndex()
{
    std::shared_ptr<VideoFrameReader> r = Lecteur();
    return {[r, k = 0]() mutable {
        k = (k + 17) % Nombre; // never the next one: always a seek
        r->LitImage(k);
    }};
}

// One frame of the clip read in sequence; at its end the reader opened beforehand takes
// over, and the next batch opens a spare again, untimed.
Tcote AncreSequentielle()
{
    struct Lecteurs
    {
        std::unique_ptr<VideoFrameReader> courant = Lecteur(), suivant;
    };
    auto l = std::make_shared<Lecteurs>();
    return {[l] {
                if (!l->courant->NextFrame()) {
                    std::swap(l->courant, l->suivant);
                    l->courant->NextFrame();
                }
            },
            [l] {
                if (!l->suivant || l->suivant->IndexImage() >= 0)
                    l->suivant = Lecteur();
            }};
}

struct Suivi
{
    QImage initiale = ImageDisque(0), courante = ImageDisque(10), chrono = ImageDisque(0);
    TsuiviCouleur s;
    Suivi() { s.Cible(initiale, QPoint(100, 540)); }
};

Tcote EtapeSuivi()
{
    auto v = std::make_shared<Suivi>();
    return {[v, trouve = QPoint()]() mutable {
        benchmark::DoNotOptimize(v->s.Etape(v->courante, v->initiale, v->chrono, QPoint(280, 540), QPoint(300, 540), trouve));
    }};
}

Tcote AncrePassage()
{
    auto v = std::make_shared<Suivi>();
    return {[v] {
        unsigned somme = 0;
        for (int i = 0; i < Hauteur; ++i) {
            const QRgb *l = reinterpret_cast<const QRgb *>(v->courante.constScanLine(i));
            for (int j = 0; j < Largeur; ++j)
                somme += qRed(l[j]);
        }
        benchmark::DoNotOptimize(somme);
    }};
}

void EnregistrePaires()
{
    // An opening decodes and stores 50 frames of 1080p: few rounds.
    Paire("Ouverture vs AncreOuverture", Ouverture, AncreOuverture,
          "opening with the frame cache / decode + sws_scale + QImage::save")
        .Unite(benchmark::kMillisecond)
        .ToursMin(3);
    Paire("ImageEnCache vs AncreChargement", ImageEnCache, AncreChargement, "cached frame / QImage::load")
        .Unite(benchmark::kMillisecond);
    Paire("ImageParIndex vs AncreSequentielle", ImageParIndex, AncreSequentielle, "frame by index / one sequential frame")
        .Unite(benchmark::kMillisecond);
    Paire("EtapeSuivi vs AncrePassage", EtapeSuivi, AncrePassage, "tracking step / one pass over the pixels");
}

} // namespace

int main(int argc, char **argv)
{
    EnregistrePaires();
    MesureHorsEcran(argc, argv);
    std::printf("\nVideo frames, 1080p H.264\n");
    LignesPaires();
    return 0;
}
