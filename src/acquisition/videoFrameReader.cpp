#include "acquisition/videoFrameReader.h"

#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "numerics/exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

struct VideoFrameReader::Prive
{
    AVFormatContext *format = nullptr;
    AVCodecContext *codec = nullptr;
    AVFrame *trame = nullptr;
    AVPacket *paquet = nullptr;
    SwsContext *conversion = nullptr;
    int flux = -1;
    double base = 0;     // seconds per tick of the stream's time base
    int64_t debut = 0;   // the stream's start time, in ticks
    double cadence = 0;  // frames per second
    double duree = 0;    // seconds
    int nombre = 0;      // frames
    int largeur = 0, hauteur = 0; // as shown, after the display rotation
    int quarts = 0;              // quarter turns clockwise that show a frame upright
    QImage brute;                // a frame as coded, before its rotation
    int index = -1;          // frame held by image
    bool enSequence = false; // the decoder stands right after frame index
    bool vidange = false;    // the end of the stream was sent to the decoder
    QImage image;

    ~Prive() { ferme(); }

    void ferme()
    {
        sws_freeContext(conversion);
        conversion = nullptr;
        av_packet_free(&paquet);
        av_frame_free(&trame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        flux = -1;
        quarts = 0;
        index = -1;
        enSequence = false;
        vidange = false;
    }

    void ouvre(const QString &nom);
    bool decode();
    bool cherche(double secondes);
    void convertit();
    // The index of the frame shown at a time of the stream; the successor of the held frame
    // when the time is missing or gives no index.
    int indexDe(int64_t temps) const
    {
        if (temps == AV_NOPTS_VALUE)
            return index + 1;
        return ArrondiEntier((double(temps) - double(debut)) * base * cadence).value_or(index + 1);
    }
    int comptePaquets(const QByteArray &chemin) const;
};

namespace {

// The widest and the tallest of the frames decoded: what 8K video needs, either way up.
constexpr int CoteMaxVideo = 7680, CoteMinVideo = 4320;

bool tailleAdmise(int largeur, int hauteur)
{
    return std::max(largeur, hauteur) <= CoteMaxVideo && std::min(largeur, hauteur) <= CoteMinVideo;
}

} // namespace

// The packets of the video stream, read (not decoded) from a context of their own: the
// frame count when the header's cannot be trusted. 0 when the file cannot be read again.
int VideoFrameReader::Prive::comptePaquets(const QByteArray &chemin) const
{
    AVFormatContext *f = nullptr;
    if (avformat_open_input(&f, chemin.constData(), nullptr, nullptr) < 0)
        return 0;
    int n = 0;
    if (avformat_find_stream_info(f, nullptr) >= 0 && flux < int(f->nb_streams)) {
        AVPacket *p = av_packet_alloc();
        while (p != nullptr && av_read_frame(f, p) >= 0) {
            if (p->stream_index == flux && n < std::numeric_limits<int>::max())
                ++n;
            av_packet_unref(p);
        }
        av_packet_free(&p);
    }
    avformat_close_input(&f);
    return n;
}

void VideoFrameReader::Prive::ouvre(const QString &nom)
{
    const auto refuse = [&](const QString &message) {
        ferme();
        throw EMesuriel(message + QFileInfo(nom).fileName());
    };
    const QByteArray chemin = QFile::encodeName(nom);
    if (avformat_open_input(&format, chemin.constData(), nullptr, nullptr) < 0)
        refuse(constmes::erVideoIllisible);
    if (avformat_find_stream_info(format, nullptr) < 0)
        refuse(constmes::erVideoIllisible);
    const AVCodec *decodeur = nullptr;
    flux = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decodeur, 0);
    if (flux < 0 || decodeur == nullptr)
        refuse(constmes::erVideoIllisible);
    AVStream *st = format->streams[flux];
    codec = avcodec_alloc_context3(decodeur);
    if (codec == nullptr || avcodec_parameters_to_context(codec, st->codecpar) < 0)
        refuse(constmes::erVideoIllisible);
    codec->thread_count = 0; // as many threads as the machine has
    if (avcodec_open2(codec, decodeur, nullptr) < 0 || codec->width <= 0 || codec->height <= 0)
        refuse(constmes::erVideoIllisible);
    if (!tailleAdmise(codec->width, codec->height)) {
        const QString message = constmes::erTailleVideo.arg(codec->width).arg(codec->height);
        refuse(message);
    }
    // A frame of the stream larger than its header says is refused by the decoder itself.
    codec->max_pixels = int64_t(CoteMaxVideo) * CoteMinVideo;
    const AVRational r = av_guess_frame_rate(format, st, nullptr);
    if (r.num <= 0 || r.den <= 0)
        refuse(constmes::erCadenceVideo);
    cadence = av_q2d(r);
    base = av_q2d(st->time_base);
    if (!(base > 0) || !std::isfinite(base))
        refuse(constmes::erVideoIllisible);
    debut = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
    // The header's count and duration are only hints: a count is an int of at most one frame
    // per byte of the file, a duration is finite and positive and gives such a count. When
    // neither holds, the frames are counted by reading the stream's packets.
    const double octets = double(QFileInfo(nom).size());
    const auto compteAdmis = [&](double n) {
        return n >= 1 && n <= double(std::numeric_limits<int>::max()) && n <= octets;
    };
    duree = 0;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        duree = double(st->duration) * base;
    else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        duree = double(format->duration) / AV_TIME_BASE;
    const bool dureeAdmise = std::isfinite(duree) && duree > 0 && compteAdmis(std::nearbyint(duree * cadence));
    if (compteAdmis(double(st->nb_frames)))
        nombre = int(st->nb_frames);
    else if (dureeAdmise)
        nombre = ArrondiEntier(duree * cadence).value_or(0);
    else
        nombre = comptePaquets(chemin);
    if (!dureeAdmise)
        duree = nombre / cadence;
    // Phones store their clips as the sensor saw them, with a tag saying how to turn them.
    if (const uint8_t *matrice = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        const double angle = -av_display_rotation_get(reinterpret_cast<const int32_t *>(matrice));
        if (std::isfinite(angle))
            quarts = int(std::lround(angle / 90)) % 4;
        if (quarts < 0)
            quarts += 4;
    }
    largeur = quarts % 2 == 0 ? codec->width : codec->height;
    hauteur = quarts % 2 == 0 ? codec->height : codec->width;
    trame = av_frame_alloc();
    paquet = av_packet_alloc();
    if (trame == nullptr || paquet == nullptr)
        refuse(constmes::erVideoIllisible);
    image = QImage(largeur, hauteur, QImage::Format_RGB32);
    image.fill(Qt::black);
}

// The next frame out of the decoder into trame; at the end of the file the decoder is sent
// the end of the stream, so that the frames it still holds come out.
bool VideoFrameReader::Prive::decode()
{
    for (;;) {
        const int r = avcodec_receive_frame(codec, trame);
        if (r == 0)
            return true;
        if (r != AVERROR(EAGAIN) || vidange)
            return false;
        if (av_read_frame(format, paquet) < 0) {
            vidange = true;
            avcodec_send_packet(codec, nullptr);
            continue;
        }
        if (paquet->stream_index == flux)
            avcodec_send_packet(codec, paquet); // a damaged packet is skipped
        av_packet_unref(paquet);
    }
}

// Backward to the key frame before the time, then decoded up to the frame shown at it.
bool VideoFrameReader::Prive::cherche(double secondes)
{
    const std::optional<int64_t> tic = ArrondiEntier<int64_t>(double(debut) + secondes / base);
    if (!tic)
        return false;
    const int64_t cible = *tic;
    if (av_seek_frame(format, flux, cible, AVSEEK_FLAG_BACKWARD) < 0
        && av_seek_frame(format, flux, cible, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
        return false;
    avcodec_flush_buffers(codec);
    vidange = false;
    enSequence = false;
    const double demiImage = 0.5 / (cadence * base);
    for (;;) {
        if (!decode())
            return false;
        const int64_t t = trame->best_effort_timestamp;
        if (t == AV_NOPTS_VALUE || double(t) >= double(cible) - demiImage)
            break;
    }
    convertit();
    index = indexDe(trame->best_effort_timestamp);
    enSequence = true;
    return true;
}

void VideoFrameReader::Prive::convertit()
{
    const int l = quarts % 2 == 0 ? largeur : hauteur, h = quarts % 2 == 0 ? hauteur : largeur;
    conversion = sws_getCachedContext(conversion, trame->width, trame->height, AVPixelFormat(trame->format), l, h,
                                      AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (conversion == nullptr)
        return;
    QImage &cible = quarts == 0 ? image : brute;
    if (cible.size() != QSize(l, h))
        cible = QImage(l, h, QImage::Format_RGB32);
    uint8_t *destination[4] = {cible.bits(), nullptr, nullptr, nullptr};
    const int pas[4] = {int(cible.bytesPerLine()), 0, 0, 0};
    sws_scale(conversion, trame->data, trame->linesize, 0, trame->height, destination, pas);
    if (quarts != 0)
        image = brute.transformed(QTransform().rotate(90.0 * quarts), Qt::FastTransformation)
                    .convertToFormat(QImage::Format_RGB32);
}

VideoFrameReader::VideoFrameReader() : d_(std::make_unique<Prive>())
{
    av_log_set_level(AV_LOG_ERROR); // a file's oddities are not the user's business
}

VideoFrameReader::~VideoFrameReader() = default;

void VideoFrameReader::setActive(bool actif)
{
    d_->ferme();
    if (actif)
        d_->ouvre(FileName);
}

bool VideoFrameReader::Active() const { return d_->format != nullptr; }
int VideoFrameReader::Largeur() const { return d_->largeur; }
int VideoFrameReader::Hauteur() const { return d_->hauteur; }
double VideoFrameReader::FrameRate() const { return d_->cadence; }
int VideoFrameReader::NombreImages() const { return d_->nombre; }
int VideoFrameReader::IndexImage() const { return d_->index; }
int VideoFrameReader::QuartsDeTour() const { return d_->quarts; }
const QImage &VideoFrameReader::Image() const { return d_->image; }

bool VideoFrameReader::NextFrame()
{
    if (!Active() || !d_->decode())
        return false;
    d_->convertit();
    d_->index = d_->indexDe(d_->trame->best_effort_timestamp);
    d_->enSequence = true;
    return true;
}

bool VideoFrameReader::setTimeStamp(qint64 microsecondes)
{
    if (!Active() || microsecondes < 0 || double(microsecondes) > d_->duree * 1e6)
        return false;
    return d_->cherche(double(microsecondes) / 1e6);
}

bool VideoFrameReader::Suit(int n) const { return Active() && d_->enSequence && n == d_->index + 1; }

bool VideoFrameReader::LitImage(int n)
{
    if (!Active() || n < 0)
        return false;
    if (Suit(n))
        return NextFrame();
    if (d_->enSequence && n == d_->index)
        return true;
    const std::optional<qint64> t = ArrondiEntier<qint64>(double(n) * 1e6 / d_->cadence);
    return t && setTimeStamp(*t);
}
