#pragma once
// Test videos made at run time with libavcodec, never stored: each frame is drawn by a
// function of its index, encoded and muxed by the container the file's extension names.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

struct TvideoTest
{
    const char *codec = "ffv1";
    AVPixelFormat format = AV_PIX_FMT_BGR0;
    int largeur = 160, hauteur = 120, cadence = 25, nombre = 25;
    int imagesB = 0; // B-frames between references
    // The display rotation tag as a reader finds it, degrees anticlockwise (0: none); a phone
    // held upright records -90: its frames are to be turned a quarter clockwise.
    int rotation = 0;
};

// Writes the video to chemin (its extension names the container); image(k) draws frame k.
inline void EcritVideo(const QString &chemin, const TvideoTest &v, const std::function<QImage(int)> &image)
{
    const auto verifie = [](bool ok, const char *quoi) {
        if (!ok)
            throw std::runtime_error(quoi);
    };
    av_log_set_level(AV_LOG_ERROR);
    const QByteArray nom = QFile::encodeName(chemin);
    AVFormatContext *sortie = nullptr;
    verifie(avformat_alloc_output_context2(&sortie, nullptr, nullptr, nom.constData()) >= 0, "conteneur");
    const AVCodec *codeur = avcodec_find_encoder_by_name(v.codec);
    verifie(codeur != nullptr, "codeur");
    AVStream *flux = avformat_new_stream(sortie, nullptr);
    AVCodecContext *c = avcodec_alloc_context3(codeur);
    c->width = v.largeur;
    c->height = v.hauteur;
    c->pix_fmt = v.format;
    c->time_base = {1, v.cadence};
    c->framerate = {v.cadence, 1};
    c->gop_size = 12;
    c->max_b_frames = v.imagesB;
    c->qmin = 2;
    c->qmax = 4;
    if (QByteArray(v.codec) == "libx264") {
        av_opt_set(c->priv_data, "preset", "ultrafast", 0);
        av_opt_set(c->priv_data, "crf", "12", 0);
        c->qmin = -1;
        c->qmax = -1;
    }
    if (sortie->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    verifie(avcodec_open2(c, codeur, nullptr) >= 0, "ouverture du codeur");
    avcodec_parameters_from_context(flux->codecpar, c);
    flux->time_base = c->time_base;
    if (v.rotation != 0) {
        auto *matrice = reinterpret_cast<int32_t *>(
            av_stream_new_side_data(flux, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        verifie(matrice != nullptr, "rotation");
        // The QuickTime muxer stores the matrix the other way round from how the demuxer
        // reads it: written as the inverse rotation, it reads back as asked.
        av_display_rotation_set(matrice, -v.rotation);
    }
    verifie(avio_open(&sortie->pb, nom.constData(), AVIO_FLAG_WRITE) >= 0, "fichier");
    verifie(avformat_write_header(sortie, nullptr) >= 0, "en-tête");
    AVPacket *paquet = av_packet_alloc();
    const auto ecritPaquets = [&] {
        while (avcodec_receive_packet(c, paquet) == 0) {
            paquet->duration = 1; // one frame: the container's last sample keeps its length
            av_packet_rescale_ts(paquet, c->time_base, flux->time_base);
            paquet->stream_index = flux->index;
            av_interleaved_write_frame(sortie, paquet);
        }
    };
    AVFrame *trame = av_frame_alloc();
    trame->format = v.format;
    trame->width = v.largeur;
    trame->height = v.hauteur;
    av_frame_get_buffer(trame, 0);
    SwsContext *conversion = sws_getContext(v.largeur, v.hauteur, AV_PIX_FMT_RGB32, v.largeur, v.hauteur, v.format,
                                            SWS_BILINEAR, nullptr, nullptr, nullptr);
    for (int k = 0; k < v.nombre; ++k) {
        const QImage im = image(k).convertToFormat(QImage::Format_RGB32);
        av_frame_make_writable(trame);
        const uint8_t *source[4] = {im.constBits(), nullptr, nullptr, nullptr};
        const int pas[4] = {int(im.bytesPerLine()), 0, 0, 0};
        sws_scale(conversion, source, pas, 0, v.hauteur, trame->data, trame->linesize);
        trame->pts = k;
        verifie(avcodec_send_frame(c, trame) >= 0, "codage");
        ecritPaquets();
    }
    avcodec_send_frame(c, nullptr);
    ecritPaquets();
    av_write_trailer(sortie);
    sws_freeContext(conversion);
    av_frame_free(&trame);
    av_packet_free(&paquet);
    avcodec_free_context(&c);
    avio_closep(&sortie->pb);
    avformat_free_context(sortie);
}

// Header fields of a written file changed in place, as a damaged or forged file has them.
// AVI: the 32-bit little-endian field `decalage` bytes into the data of the first chunk
// `balise` ("avih" main header: 16 frame count, 32 width, 36 height; "strh" stream header:
// 32 frame count; "strf" picture header: 4 width, 8 height; "dmlh": 0 frame count).
inline void ChangeChampAvi(const QString &chemin, const char *balise, int decalage, quint32 valeur)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("fichier");
    QByteArray octets = f.readAll();
    const qsizetype i = octets.indexOf(balise);
    if (i < 0 || i + 8 + decalage + 4 > octets.size())
        throw std::runtime_error(balise);
    std::memcpy(octets.data() + i + 8 + decalage, &valeur, 4);
    f.seek(0);
    f.write(octets);
}

// The frame count of every header of an AVI file.
inline void ChangeNombreAvi(const QString &chemin, quint32 n)
{
    ChangeChampAvi(chemin, "avih", 16, n);
    ChangeChampAvi(chemin, "strh", 32, n);
    ChangeChampAvi(chemin, "dmlh", 0, n);
}

// Matroska: the segment's duration (element 0x4489, an 8-byte big-endian double, in
// milliseconds with the default time scale) set to `secondes`.
inline void ChangeDureeMatroska(const QString &chemin, double secondes)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("fichier");
    QByteArray octets = f.readAll();
    const qsizetype i = octets.indexOf(QByteArray("\x44\x89\x88", 3));
    if (i < 0)
        throw std::runtime_error("Duration");
    const double ms = secondes * 1000;
    char grand[8];
    std::memcpy(grand, &ms, 8);
    std::reverse(grand, grand + 8);
    std::memcpy(octets.data() + i + 3, grand, 8);
    f.seek(0);
    f.write(octets);
}

// The square of the tests: a red 10 x 10 square on white, its left edge at x = 10 + 4k on
// frame k (centre 14.5 + 4k), rows 50..59 (centre 54.5).
inline QImage ImageCarre(int k, int largeur = 160, int hauteur = 120)
{
    QImage im(largeur, hauteur, QImage::Format_RGB32);
    im.fill(Qt::white);
    QPainter p(&im);
    p.fillRect(10 + 4 * k, 50, 10, 10, QColor(255, 0, 0));
    return im;
}

// The centre of the reddish pixels of a frame (NaN, NaN when there are none).
inline QPointF CentreRouge(const QImage &im)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QRgb c = im.pixel(x, y);
            if (qRed(c) > 160 && qGreen(c) < 100 && qBlue(c) < 100) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    return n == 0 ? QPointF(qQNaN(), qQNaN()) : QPointF(sx / n, sy / n);
}
