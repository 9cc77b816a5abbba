#include "numerics/vecteurson.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <QFile>
#include <QFileInfo>

#include <QUuid>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr uint16_t formatExtensible = 0xFFFE;

uint32_t Mot32(const QByteArray &b, int position)
{
    const auto *o = reinterpret_cast<const uint8_t *>(b.constData()) + position;
    return o[0] | (o[1] << 8) | (o[2] << 16) | (static_cast<uint32_t>(o[3]) << 24);
}

uint16_t Mot16(const QByteArray &b, int position)
{
    const auto *o = reinterpret_cast<const uint8_t *>(b.constData()) + position;
    return static_cast<uint16_t>(o[0] | (o[1] << 8));
}

[[noreturn]] void Erreur(QFile &fichier, const QString &message)
{
    fichier.close();
    throw EWavError(message);
}

// Finds the "data" chunk with a sliding window of four bytes that starts at the end of the
// fmt chunk and may not go past the end of the RIFF chunk nor past the end of the file. On
// return the file stands after the "data" tag.
bool ChercheData(QFile &fichier, QByteArray fenetre, int64_t position, int64_t limite)
{
    char c;
    while (fenetre != "data" && position < limite) {
        if (!fichier.getChar(&c))
            return false;
        fenetre = fenetre.mid(1) + c;
        ++position;
    }
    return fenetre == "data";
}

// Samples scaled to -1..1, channels interleaved left then right.
float Echantillon(const uint8_t *o, TformatWave format, bool entier32)
{
    switch (format) {
    case TformatWave::f8:
        return (o[0] - 128) / 128.0f;
    case TformatWave::f16:
        return static_cast<int16_t>(o[0] | (o[1] << 8)) / 32768.0f;
    case TformatWave::f24: {
        int32_t v = o[0] | (o[1] << 8) | (o[2] << 16);
        if (v >= 8388608)
            v -= 16777216;
        return static_cast<float>(v / 8388608.0);
    }
    case TformatWave::f32: {
        const uint32_t u = o[0] | (o[1] << 8) | (o[2] << 16) | (static_cast<uint32_t>(o[3]) << 24);
        if (entier32) // integer PCM of 32 bits, as the WAVE format defines it
            return static_cast<float>(static_cast<int32_t>(u) / 2147483648.0);
        return std::bit_cast<float>(u);
    }
    }
    return 0;
}

// The sub-format GUIDs of the WAVE formats: the format code, then these 14 bytes.
bool GuidWave(const QByteArray &guid)
{
    static const uint8_t suffixe[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    return std::memcmp(guid.constData() + 2, suffixe, sizeof suffixe) == 0;
}

// The format an extensible file names, for the message that refuses it.
QString NomSousFormat(uint16_t code, const QByteArray &guid)
{
    if (!GuidWave(guid)) {
        const auto *o = reinterpret_cast<const uint8_t *>(guid.constData());
        return QUuid(Mot32(guid, 0), Mot16(guid, 4), Mot16(guid, 6), o[8], o[9], o[10], o[11], o[12], o[13],
                     o[14], o[15])
            .toString(QUuid::WithBraces);
    }
    static const std::pair<uint16_t, const char *> noms[] = {
        {0x0002, "ADPCM"}, {0x0006, "A-law"}, {0x0007, "µ-law"}, {0x0011, "IMA ADPCM"}, {0x0050, "MPEG"},
        {0x0055, "MP3"}};
    const QString hexa = QStringLiteral("0x") + QString::number(code, 16).toUpper().rightJustified(4, u'0');
    for (const auto &[c, nom] : noms)
        if (c == code)
            return QString::fromUtf8(nom) + QStringLiteral(" (") + hexa + u')';
    return hexa;
}

// The samples kept per channel are capped by the sampling rate.
int64_t PlafondEchantillons(uint32_t freq)
{
    if (freq >= 50001)
        return 1048576;
    if (freq >= 35001)
        return 524288;
    if (freq >= 20001)
        return 262144;
    return 131072;
}

} // namespace

int TvecteurSon::GetNbit() const
{
    switch (formatWave) {
    case TformatWave::f16:
        return 16;
    case TformatWave::f24:
        return 24;
    case TformatWave::f32:
        return 32;
    case TformatWave::f8:
        break;
    }
    return 8;
}

void TvecteurSon::lit(const QString &nomFichier)
{
    FNbrePoints = 0;
    if (!QFileInfo::exists(nomFichier))
        throw EWavError(constmes::erWavInexistant.arg(nomFichier));
    QFile fichier(nomFichier);
    if (!fichier.open(QIODevice::ReadOnly))
        throw EWavError(constmes::erWavOuverture);

    // Canonical layout: a "fmt " chunk of 16 bytes right after the 12-byte RIFF header; or
    // the extensible one, whose 40 bytes end with the sub-format, the code of the samples.
    const QByteArray entete = fichier.read(40);
    if (entete.size() < 40)
        Erreur(fichier, constmes::erWavLecture);
    const uint32_t tailleFmt = Mot32(entete, 16);
    uint16_t code = Mot16(entete, 20);
    int64_t finFmt = 36;
    if (tailleFmt != 16) {
        if (code != formatExtensible || tailleFmt < 40 || Mot16(entete, 36) < 22)
            Erreur(fichier, constmes::erWavPCM);
        const QByteArray extension = fichier.read(20);
        if (extension.size() < 20)
            Erreur(fichier, constmes::erWavLecture);
        const QByteArray guid = extension.mid(4, 16);
        code = Mot16(guid, 0);
        if ((code != 1 && code != 3) || !GuidWave(guid))
            Erreur(fichier, constmes::erWavSousFormat.arg(NomSousFormat(code, guid)));
        finFmt = 20 + int64_t{tailleFmt} + (tailleFmt & 1); // chunks are padded to an even size
    } else if (code != 1 && code != 3) {
        Erreur(fichier, constmes::erWavPCMLineaire);
    }
    const uint16_t canaux = Mot16(entete, 22);
    if (canaux != 1 && canaux != 2)
        Erreur(fichier, constmes::erWavCanaux);
    const uint16_t bits = Mot16(entete, 34);
    switch (bits) {
    case 8: formatWave = TformatWave::f8; break;
    case 16: formatWave = TformatWave::f16; break;
    case 24: formatWave = TformatWave::f24; break;
    case 32: formatWave = TformatWave::f32; break;
    default: Erreur(fichier, constmes::erWavBits);
    }
    stereo = canaux == 2;
    freqAudio = Mot32(entete, 24);

    // The RIFF size counts from offset 8.
    const int64_t limite = std::min<int64_t>(int64_t{Mot32(entete, 4)} + 8, fichier.size());
    QByteArray fenetre = entete.mid(36, 4);
    if (finFmt != 36) {
        if (!fichier.seek(finFmt))
            Erreur(fichier, constmes::erWavLecture);
        fenetre = fichier.read(4);
        if (fenetre.size() < 4)
            Erreur(fichier, constmes::erWavLecture);
    }
    if (!ChercheData(fichier, fenetre, finFmt + 4, limite))
        Erreur(fichier, constmes::erWavLecture);
    const QByteArray taille = fichier.read(4);
    if (taille.size() < 4)
        Erreur(fichier, constmes::erWavLecture);
    FNbrePoints = Mot32(taille, 0);

    // At most 60 s at 44,100 Hz.
    const int octets = bits / 8;
    const int64_t maxOctets = int64_t{2646000} * octets * (stereo ? 2 : 1);
    const QByteArray brut = fichier.read(std::min(FNbrePoints, maxOctets));
    fichier.close();

    FNbrePoints = brut.size() / octets;
    if (stereo)
        FNbrePoints /= 2;
    valeur.assign(static_cast<size_t>(FNbrePoints), 0.0f);
    valeurBis.assign(stereo ? static_cast<size_t>(FNbrePoints) : 0, 0.0f);
    const auto *o = reinterpret_cast<const uint8_t *>(brut.constData());
    const bool entier32 = code == 1;
    for (int64_t i = 0; i < FNbrePoints; ++i) {
        valeur[i] = Echantillon(o, formatWave, entier32);
        o += octets;
        if (stereo) {
            valeurBis[i] = Echantillon(o, formatWave, entier32);
            o += octets;
        }
    }
    FNbrePoints = std::min(FNbrePoints, PlafondEchantillons(freqAudio)) - 1;
}
