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
#include "rapport.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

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

void Ouverture(benchmark::State &state)
{
    QTemporaryDir dossier;
    for (auto _ : state) {
        VideoFrameReader r;
        r.FileName = Clip();
        r.setActive(true);
        TcacheVideo cache;
        cache.Ouvre(dossier.path(), r.NombreImages() - 1);
        int n = 0;
        while (r.NextFrame())
            cache.Enregistre(n++, r.Image());
    }
}

void AncreOuverture(benchmark::State &state)
{
    QTemporaryDir dossier;
    const QByteArray nom = QFile::encodeName(Clip());
    for (auto _ : state) {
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
                im.save(dossier.filePath(QStringLiteral("a%1.bmp").arg(n++)), "BMP");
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
    }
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

void ImageEnCache(benchmark::State &state)
{
    Cache c;
    for (auto _ : state) {
        QImage im;
        if (c.cache.Contient(0))
            im.load(c.cache.Nom(0));
        benchmark::DoNotOptimize(im.convertToFormat(QImage::Format_RGB32));
    }
}

void AncreChargement(benchmark::State &state)
{
    Cache c;
    const QString nom = c.cache.Nom(0);
    for (auto _ : state) {
        QImage im;
        im.load(nom);
        benchmark::DoNotOptimize(im);
    }
}

void ImageParIndex(benchmark::State &state)
{
    VideoFrameReader r;
    r.FileName = Clip();
    r.setActive(true);
    int k = 0;
    for (auto _ : state) {
        k = (k + 17) % Nombre; // never the next one: always a seek
        r.LitImage(k);
    }
}

void AncreSequentielle(benchmark::State &state)
{
    VideoFrameReader r;
    r.FileName = Clip();
    r.setActive(true);
    for (auto _ : state)
        if (!r.NextFrame()) {
            state.PauseTiming();
            r.setActive(true);
            state.ResumeTiming();
        }
}

struct Suivi
{
    QImage initiale = ImageDisque(0), courante = ImageDisque(10), chrono = ImageDisque(0);
    TsuiviCouleur s;
    Suivi() { s.Cible(initiale, QPoint(100, 540)); }
};

void EtapeSuivi(benchmark::State &state)
{
    Suivi v;
    QPoint trouve;
    for (auto _ : state)
        benchmark::DoNotOptimize(v.s.Etape(v.courante, v.initiale, v.chrono, QPoint(280, 540), QPoint(300, 540), trouve));
}

void AncrePassage(benchmark::State &state)
{
    Suivi v;
    for (auto _ : state) {
        unsigned somme = 0;
        for (int i = 0; i < Hauteur; ++i) {
            const QRgb *l = reinterpret_cast<const QRgb *>(v.courante.constScanLine(i));
            for (int j = 0; j < Largeur; ++j)
                somme += qRed(l[j]);
        }
        benchmark::DoNotOptimize(somme);
    }
}

BENCHMARK(Ouverture)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AncreOuverture)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImageEnCache)->Unit(benchmark::kMillisecond);
BENCHMARK(AncreChargement)->Unit(benchmark::kMillisecond);
BENCHMARK(ImageParIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(AncreSequentielle)->Unit(benchmark::kMillisecond);
BENCHMARK(EtapeSuivi)->Unit(benchmark::kMicrosecond);
BENCHMARK(AncrePassage)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    Rapport rapport;
    MesureHorsEcran(argc, argv, rapport);
    std::printf("\nVideo frames, 1080p H.264\n");
    LigneRatio("opening with the frame cache / decode + sws_scale + QImage::save", rapport.Ratio("Ouverture", "AncreOuverture"));
    LigneRatio("cached frame / QImage::load", rapport.Ratio("ImageEnCache", "AncreChargement"));
    LigneRatio("frame by index / one sequential frame", rapport.Ratio("ImageParIndex", "AncreSequentielle"));
    LigneRatio("tracking step / one pass over the pixels", rapport.Ratio("EtapeSuivi", "AncrePassage"));
    return 0;
}
