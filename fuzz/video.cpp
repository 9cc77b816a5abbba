// Fuzz target of the video frame reader on generated videos whose header fields the input
// changes: a small clip of the tests' red square is made once per container (AVI and
// Matroska, with libavcodec, as the tests make theirs), then each input patches it. The
// first byte chooses the container; then for AVI each 5-byte record is a field (one byte,
// taken modulo the list below) and its new 32-bit little-endian value; for Matroska 8 bytes
// are the segment's duration. The reader opens the file or raises one of the program's
// errors; an opened file gives a frame size within 8K, a frame count within int, and frames
// read in sequence and by index without anything else leaving the reader.
#include "acquisition/videoFrameReader.h"
#include "acquisition/videoTest.h"
#include "numerics/exceptions.h"

#include "cibles.h"
#include "essai.h"

#include <algorithm>
#include <cstring>

namespace {

struct Champ
{
    const char *balise;
    int decalage;
};
// The AVI fields that give the frame count, the size and the rate.
constexpr Champ champs[] = {{"avih", 0},  {"avih", 16}, {"avih", 32}, {"avih", 36}, {"strh", 20},
                            {"strh", 24}, {"strh", 28}, {"strh", 32}, {"strf", 4},  {"strf", 8},
                            {"dmlh", 0}};

// The clip of a container, made once and kept in memory.
const QByteArray &clip(const char *extension)
{
    static QByteArray avi, mkv;
    QByteArray &octets = std::strcmp(extension, "avi") == 0 ? avi : mkv;
    if (octets.isEmpty()) {
        const QString chemin = FichierEssai(extension);
        TvideoTest v;
        v.largeur = 32;
        v.hauteur = 24;
        v.nombre = 6;
        EcritVideo(chemin, v, [](int k) { return ImageCarre(k, 32, 24); });
        octets = ContenuEssai(chemin);
    }
    return octets;
}

void patche(QByteArray &octets, const char *balise, int decalage, const uint8_t *valeur, int taille)
{
    const qsizetype i = octets.indexOf(balise);
    if (i >= 0 && i + 8 + decalage + taille <= octets.size())
        std::memcpy(octets.data() + i + 8 + decalage, valeur, size_t(taille));
}

} // namespace

int EssaiVideo(const uint8_t *donnees, size_t taille)
{
    if (taille == 0)
        return 0;
    const bool avi = (donnees[0] & 1) == 0;
    const char *extension = avi ? "avi" : "mkv";
    QByteArray octets = clip(extension);
    if (avi) {
        for (size_t k = 1; k + 5 <= taille; k += 5) {
            const Champ &c = champs[donnees[k] % std::size(champs)];
            patche(octets, c.balise, c.decalage, donnees + k + 1, 4);
        }
    } else if (taille >= 9) {
        const qsizetype i = octets.indexOf(QByteArray("\x44\x89\x88", 3));
        if (i >= 0)
            std::memcpy(octets.data() + i + 3, donnees + 1, 8);
    }
    const QString chemin = FichierEssai(avi ? "essai.avi" : "essai.mkv");
    if (!EcritEssai(chemin, reinterpret_cast<const uint8_t *>(octets.constData()), size_t(octets.size())))
        return 0;
    VideoFrameReader r;
    r.FileName = chemin;
    try {
        r.setActive(true);
    } catch (const Exception &) {
        Exige(!r.Active(), "lecteur ouvert après un refus");
        return 0;
    } catch (...) {
        Exige(false, "une exception étrangère sort du lecteur");
    }
    Exige(std::max(r.Largeur(), r.Hauteur()) <= 7680 && std::min(r.Largeur(), r.Hauteur()) <= 4320,
          "image au-delà de 8K");
    Exige(r.NombreImages() >= 0, "nombre d'images négatif");
    Exige(r.FrameRate() > 0, "cadence nulle");
    int lues = 0;
    while (lues < 16 && r.NextFrame())
        ++lues;
    for (int n : {r.NombreImages() - 1, 0, 3, r.NombreImages()})
        r.LitImage(n);
    Exige(r.Image().isNull() || (r.Image().width() == r.Largeur() && r.Image().height() == r.Hauteur()),
          "image d'une autre taille que l'en-tête");
    return 0;
}

CIBLE_FUZZ(EssaiVideo)
