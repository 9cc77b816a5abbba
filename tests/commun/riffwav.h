#pragma once
// A small RIFF/WAVE writer for the tests of every folder that read sound files: the header,
// the fmt chunk, chunks placed before the data, the data chunk; sizes and format fields can
// be made wrong on purpose.
#include <QByteArray>
#include <QFile>
#include <QString>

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
};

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
    corps += QByteArray(static_cast<int>(w.tailleFmt) - 16, '\0');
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
