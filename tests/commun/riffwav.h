#pragma once
// A small RIFF/WAVE writer for the tests of every folder that read sound files: the header,
// the fmt chunk (plain, or extensible with its sub-format), chunks placed before the data,
// the data chunk; sizes and format fields can be made wrong on purpose.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>

// A RIFF/WAVE file: header, fmt chunk, optional chunks, then the data chunk.
struct Wav
{
    uint16_t code = 1;
    uint16_t canaux = 1;
    uint32_t freq = 44100;
    uint16_t bits = 16;
    uint32_t tailleFmt = 16;
    QByteArray avantData;             // whole chunks placed before "data"
    QByteArray donnees;               // raw sample bytes
    std::optional<uint32_t> tailleRiff; // the RIFF size written, when not the true one
    bool avecData = true;
    // The extension of WAVE_FORMAT_EXTENSIBLE, written when a sub-format is given: its size
    // (22), the valid bits, the channel mask and the sub-format GUID, whose last 14 bytes
    // are the standard ones unless guidStandard is false.
    std::optional<uint16_t> sousFormat;
    uint16_t bitsValides = 0; // 0: bits
    bool guidStandard = true;
};

// The same file in the extensible format (code 0xFFFE, fmt chunk of 40 bytes).
inline Wav Extensible(Wav w, uint16_t sousFormat)
{
    w.code = 0xFFFE;
    w.tailleFmt = 40;
    w.sousFormat = sousFormat;
    return w;
}

inline void Ajoute32(QByteArray &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void Ajoute16(QByteArray &b, uint16_t v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}

inline QByteArray Octets(std::initializer_list<int> v)
{
    QByteArray b;
    for (int o : v)
        b.append(static_cast<char>(o));
    return b;
}

// The bytes of the whole file.
inline QByteArray OctetsWav(const Wav &w)
{
    QByteArray corps = "WAVE";
    corps += "fmt ";
    Ajoute32(corps, w.tailleFmt);
    Ajoute16(corps, w.code);
    Ajoute16(corps, w.canaux);
    Ajoute32(corps, w.freq);
    Ajoute32(corps, w.freq * w.canaux * (w.bits / 8));
    Ajoute16(corps, static_cast<uint16_t>(w.canaux * (w.bits / 8)));
    Ajoute16(corps, w.bits);
    QByteArray extension;
    if (w.sousFormat) {
        Ajoute16(extension, 22);
        Ajoute16(extension, w.bitsValides != 0 ? w.bitsValides : w.bits);
        Ajoute32(extension, w.canaux == 2 ? 3 : 4);
        Ajoute16(extension, *w.sousFormat);
        extension += w.guidStandard ? Octets({0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71})
                                    : QByteArray(14, '\x55');
    }
    const int reste = static_cast<int>(w.tailleFmt) - 16;
    corps += extension.left(reste);
    corps += QByteArray(std::max<qsizetype>(0, reste - extension.size()), '\0');
    corps += w.avantData;
    if (w.avecData) {
        corps += "data";
        Ajoute32(corps, static_cast<uint32_t>(w.donnees.size()));
        corps += w.donnees;
    }
    QByteArray fichier = "RIFF";
    Ajoute32(fichier, w.tailleRiff.value_or(static_cast<uint32_t>(corps.size())));
    fichier += corps;
    return fichier;
}

// Writes the file nom; false when it could not be written.
inline bool EcritWav(const QString &nom, const Wav &w)
{
    QFile f(nom);
    return f.open(QIODevice::WriteOnly) && f.write(OctetsWav(w)) >= 0;
}
