/*
 * Checks how TvecteurSon::lit turns WAV files into float samples. valeur holds the left or only
 * channel and valeurBis the right one, and integer samples are scaled so the most negative value
 * gives −1. Each test describes a file in a Wav, writes it with Ecrit, reads it back and checks
 * the samples, format, rate and FNbrePoints. FNbrePoints is the last sample index kept, capped by
 * the rate. Refused files are judged by the EWavError message that Erreur returns.
 */
#include "numerics/vecteurson.h"

#include "commun/riffwav.h"
#include "numerics/exceptions.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class WavTest : public ::testing::Test
{
protected:
    // Ecrit always uses the name son.wav, so each write in a test replaces the previous file.
    QTemporaryDir dossier;

    // A failed write counts as a test failure, but the path is still returned so the read that
    // follows reports its own error.
    QString Ecrit(const Wav &w)
    {
        const QString nom = dossier.filePath(QStringLiteral("son.wav"));
        EXPECT_TRUE(EcritWav(nom, w));
        return nom;
    }

    // Returns an empty string when lit does not throw, so the caller's comparison with the
    // expected message fails. Only EWavError is caught.
    QString Erreur(const QString &nom)
    {
        TvecteurSon son;
        try {
            son.lit(nom);
        } catch (const EWavError &e) {
            // A refused file must leave no points behind.
            EXPECT_LE(son.FNbrePoints, 0);
            return e.Message;
        }
        return {};
    }
};

} // namespace

TEST_F(WavTest, EightBitSamplesAreCentredOn128)
{
    Wav w;
    w.bits = 8;
    w.freq = 8000;
    // 8-bit samples are unsigned, read as (b − 128) / 128: 0 gives −1, 128 gives 0 and 255 gives
    // 127/128 = 0.9921875.
    w.donnees = Octets({0, 128, 255});
    TvecteurSon son;
    son.lit(Ecrit(w));
    // Three samples give 2, the index of the last one.
    EXPECT_EQ(son.FNbrePoints, 2);
    ASSERT_EQ(son.valeur.size(), 3u);
    EXPECT_EQ(son.valeur[0], -1.0f);
    EXPECT_EQ(son.valeur[1], 0.0f);
    EXPECT_EQ(son.valeur[2], 0.9921875f);
    EXPECT_EQ(son.freqAudio, 8000u);
    EXPECT_EQ(son.formatWave, TformatWave::f8);
    EXPECT_EQ(son.GetNbit(), 8);
    EXPECT_FALSE(son.stereo);
}

TEST_F(WavTest, SixteenBitMonoSecond)
{
    Wav w;
    // The default Wav gives 16-bit mono: 2 × 44100 bytes is one second of 44100 samples.
    w.donnees = QByteArray(2 * 44100, '\0');
    w.donnees[0] = '\x00';
    // Little-endian: bytes 00 80 form 0x8000 = −32768, which gives −1, and 00 40 form 16384, which
    // divided by 32768 gives 0.5.
    w.donnees[1] = '\x80'; // -32768
    w.donnees[2] = '\x00';
    w.donnees[3] = '\x40'; // 16384
    TvecteurSon son;
    son.lit(Ecrit(w));
    EXPECT_EQ(son.FNbrePoints, 44099);
    EXPECT_EQ(son.valeur.size(), 44100u);
    EXPECT_EQ(son.valeur[0], -1.0f);
    EXPECT_EQ(son.valeur[1], 0.5f);
    EXPECT_EQ(son.formatWave, TformatWave::f16);
    EXPECT_EQ(son.GetNbit(), 16);
    EXPECT_FALSE(son.stereo);
    EXPECT_TRUE(son.valeurBis.empty());
}

TEST_F(WavTest, TwentyFourBitSamplesAreSigned)
{
    Wav w;
    w.bits = 24;
    // Three-byte little-endian samples: 00 00 80 is −2^23, FF FF 7F is 2^23 − 1, 01 00 00 is 1 and
    // FF FF FF is −1, each divided by 2^23.
    w.donnees = Octets({0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF});
    TvecteurSon son;
    son.lit(Ecrit(w));
    ASSERT_EQ(son.valeur.size(), 4u);
    EXPECT_EQ(son.valeur[0], -1.0f);
    EXPECT_EQ(son.valeur[1], 8388607.0f / 8388608.0f); // 0.99999988
    EXPECT_NEAR(son.valeur[1], 0.99999988, 1e-8);
    EXPECT_EQ(son.valeur[2], 1.0f / 8388608.0f);
    EXPECT_EQ(son.valeur[3], -1.0f / 8388608.0f);
    EXPECT_EQ(son.formatWave, TformatWave::f24);
    EXPECT_EQ(son.GetNbit(), 24);
}

TEST_F(WavTest, ThirtyTwoBitFloatReadsExactlyAndIntegerIsScaled)
{
    const float valeurs[] = {0.1f, -0.75f, 1e-3f, 1.5f};
    Wav w;
    w.bits = 32;
    // Code 3 marks float samples, which are kept as they are, so 1.5 stays above 1.
    w.code = 3;
    for (float v : valeurs)
        w.donnees.append(reinterpret_cast<const char *>(&v), 4);
    TvecteurSon son;
    son.lit(Ecrit(w));
    ASSERT_EQ(son.valeur.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(son.valeur[i], valeurs[i]);
    EXPECT_EQ(son.formatWave, TformatWave::f32);
    EXPECT_EQ(son.GetNbit(), 32);

    w.code = 1; // integer PCM: -2^31, 2^30
    // 0x80000000 = −2^31 gives −1 and 0x40000000 = 2^30 gives 0.5, dividing by 2^31.
    w.donnees = Octets({0, 0, 0, 0x80, 0, 0, 0, 0x40});
    // The same object reads a second file, whose samples replace the first ones.
    son.lit(Ecrit(w));
    ASSERT_EQ(son.valeur.size(), 2u);
    EXPECT_EQ(son.valeur[0], -1.0f);
    EXPECT_EQ(son.valeur[1], 0.5f);
}

TEST_F(WavTest, StereoChannelsAreInterleavedLeftThenRight)
{
    Wav w;
    w.canaux = 2;
    // Frames alternate left then right: 0x4000 → 0.5, 0xC000 → −0.5, then 0x2000 → 0.25, 0x8000 →
    // −1.
    w.donnees = Octets({0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0x80});
    TvecteurSon son;
    son.lit(Ecrit(w));
    EXPECT_TRUE(son.stereo);
    // Two frames give a last index of 1.
    EXPECT_EQ(son.FNbrePoints, 1);
    ASSERT_EQ(son.valeur.size(), 2u);
    ASSERT_EQ(son.valeurBis.size(), 2u);
    EXPECT_EQ(son.valeur[0], 0.5f);
    EXPECT_EQ(son.valeurBis[0], -0.5f);
    EXPECT_EQ(son.valeur[1], 0.25f);
    EXPECT_EQ(son.valeurBis[1], -1.0f);
}

TEST_F(WavTest, ChunksBeforeTheDataAreSkipped)
{
    Wav w;
    // A LIST chunk of size 10 covers exactly "INFOabcdef". The reader must step over it to reach
    // the data.
    w.avantData = QByteArray("LIST") + Octets({10, 0, 0, 0}) + QByteArray("INFOabcdef");
    w.donnees = Octets({0x00, 0x40});
    TvecteurSon son;
    son.lit(Ecrit(w));
    ASSERT_EQ(son.valeur.size(), 1u);
    EXPECT_EQ(son.valeur[0], 0.5f);
    EXPECT_EQ(son.FNbrePoints, 0);
}

// 3 min of 44.1 kHz 16-bit stereo: cut to 60 s of data, then to 524,288 samples by the rate.
TEST_F(WavTest, LongSoundIsCutToSixtySecondsThenByTheRate)
{
    Wav w;
    w.canaux = 2;
    // 180 s × 44100 frames × 4 bytes per 16-bit stereo frame.
    w.donnees = QByteArray(180 * 44100 * 4, '\0');
    // 60 s × 44100 = 2646000 frames are kept.
    const int fin = 2646000 - 1; // last sample pair kept
    // Bytes 1 and 3 are the high bytes of the left and right samples, giving 0x4000 and 0xC000.
    w.donnees[4 * fin + 1] = '\x40';
    w.donnees[4 * fin + 3] = '\xC0';
    TvecteurSon son;
    son.lit(Ecrit(w));
    // The index is capped at 2^19 − 1 at 44100 Hz, well below the 2646000 samples in valeur.
    EXPECT_EQ(son.FNbrePoints, 524287);
    ASSERT_EQ(son.valeur.size(), 2646000u);
    EXPECT_EQ(son.valeur[fin], 0.5f);
    EXPECT_EQ(son.valeurBis[fin], -0.5f);
}

TEST_F(WavTest, SampleCountIsCappedByTheSamplingRate)
{
    const struct
    {
        uint32_t freq;
        int64_t dernier;
    } cas[] = {{20000, 131071}, {20001, 262143}, {35001, 524287}, {50001, 1048575}};
    for (const auto &c : cas) {
        Wav w;
        w.bits = 8;
        w.freq = c.freq;
        w.donnees = QByteArray(1100000, '\x80');
        TvecteurSon son;
        son.lit(Ecrit(w));
        EXPECT_EQ(son.FNbrePoints, c.dernier) << c.freq;
        // Only the index is capped; all 1100000 samples, under 60 s at these rates, stay in
        // valeur.
        EXPECT_EQ(son.valeur.size(), 1100000u);
    }
}

TEST_F(WavTest, BadFilesAreRefusedWithTheirMessage)
{
    // Starts from a valid file with one 16-bit sample and changes one field of its header.
    const auto avec = [](auto modifie) {
        Wav w;
        w.donnees = Octets({0, 0});
        modifie(w);
        return w;
    };
    const struct
    {
        Wav w;
        const char *message;
    } cas[] = {
        {avec([](Wav &w) { w.tailleFmt = 18; }), "Format de fichier attendu : PCM"},
        {avec([](Wav &w) { w.code = 2; }), "Format de fichier attendu : PCM linéaire"},
        {avec([](Wav &w) { w.bits = 12; }), "Format de fichier attendu : PCM 8/16/24/32 bits"},
        {avec([](Wav &w) { w.canaux = 3; }), "Format de fichier attendu : mono ou stéréo"},
        {avec([](Wav &w) { w.avecData = false; }), "Problème de lecture du fichier .wav"},
        // A RIFF size beyond the end of the file: the search stops at the end of the file.
        {avec([](Wav &w) {
             w.avecData = false;
             w.tailleRiff = 0xFFFFFFF0u;
         }),
         "Problème de lecture du fichier .wav"},
    };
    // Each case overwrites son.wav before it is read.
    for (const auto &c : cas)
        EXPECT_EQ(Erreur(Ecrit(c.w)), QString::fromUtf8(c.message));
}

TEST_F(WavTest, MissingOrUnreadableFile)
{
    const QString absent = dossier.filePath(QStringLiteral("absent.wav"));
    // The message names the missing path.
    EXPECT_EQ(Erreur(absent), QStringLiteral("Le fichier ") + absent + QStringLiteral(" n'existe pas"));
    // The directory exists, but it cannot be opened as a file.
    EXPECT_EQ(Erreur(dossier.path()), QStringLiteral("Problème d'ouverture du fichier .wav"));

    QFile court(dossier.filePath(QStringLiteral("court.wav")));
    ASSERT_TRUE(court.open(QIODevice::WriteOnly));
    // Only the RIFF tag is written, so the header ends early.
    court.write("RIFF");
    court.close();
    EXPECT_EQ(Erreur(court.fileName()), QStringLiteral("Problème de lecture du fichier .wav"));

    // The object stays usable after a failure.
    TvecteurSon son;
    // After the throw, the same object must still read a valid file.
    EXPECT_THROW(son.lit(absent), EWavError);
    Wav w;
    w.donnees = Octets({0x00, 0x40});
    son.lit(Ecrit(w));
    EXPECT_EQ(son.valeur[0], 0.5f);
}

// Recorders write the extensible format even for plain PCM and float samples: the same
// samples as the plain file.
TEST_F(WavTest, ExtensibleFilesReadLikeTheirPlainTwins)
{
    Wav pcm24;
    pcm24.bits = 24;
    pcm24.canaux = 2;
    pcm24.freq = 48000;
    // Two 24-bit stereo frames: (−1, (2^23 − 1)/2^23) and (1/2^23, 0x400000/2^23 = 0.5).
    pcm24.donnees = Octets({0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00, 0x00, 0x00, 0x40});
    Wav flottant;
    flottant.bits = 32;
    flottant.code = 3;
    for (float v : {0.1f, -0.75f, 1e-3f})
        flottant.donnees.append(reinterpret_cast<const char *>(&v), 4);
    Wav pcm16;
    pcm16.donnees = Octets({0x00, 0x80, 0x00, 0x40});
    // A fact chunk with a 4-byte payload sits before the data and must be skipped.
    pcm16.avantData = QByteArray("fact") + Octets({4, 0, 0, 0, 2, 0, 0, 0});
    for (const Wav &simple : {pcm24, flottant, pcm16}) {
        TvecteurSon a, b;
        a.lit(Ecrit(simple));
        // Extensible rewrites the same samples under the extensible header with the given code.
        // Every result must match the plain read, and GetNbit gives the container size.
        b.lit(Ecrit(Extensible(simple, simple.code)));
        EXPECT_EQ(b.valeur, a.valeur) << simple.bits;
        EXPECT_EQ(b.valeurBis, a.valeurBis);
        EXPECT_EQ(b.stereo, a.stereo);
        EXPECT_EQ(b.FNbrePoints, a.FNbrePoints);
        EXPECT_EQ(b.freqAudio, a.freqAudio);
        EXPECT_EQ(b.formatWave, a.formatWave);
        EXPECT_EQ(b.GetNbit(), simple.bits);
    }
    TvecteurSon son;
    son.lit(Ecrit(Extensible(pcm24, 1)));
    EXPECT_EQ(son.valeur, (TVecteurSingle{-1.0f, 1.0f / 8388608.0f}));
    EXPECT_EQ(son.valeurBis, (TVecteurSingle{8388607.0f / 8388608.0f, 0.5f}));
    son.lit(Ecrit(Extensible(flottant, 3)));
    EXPECT_EQ(son.valeur, (TVecteurSingle{0.1f, -0.75f, 1e-3f}));

    // 24 valid bits in 32-bit containers: integers over 2^31.
    Wav conteneur = Extensible(pcm16, 1);
    conteneur.bits = 32;
    // Samples are scaled by their 32-bit container, not by the 24 valid bits, so 0x80000000 gives
    // −1 and 0x40000000 gives 0.5.
    conteneur.bitsValides = 24;
    conteneur.donnees = Octets({0, 0, 0, 0x80, 0, 0, 0, 0x40});
    son.lit(Ecrit(conteneur));
    EXPECT_EQ(son.valeur, (TVecteurSingle{-1.0f, 0.5f}));
}

TEST_F(WavTest, ExtensibleFilesOfOtherFormatsAreRefusedByName)
{
    Wav w;
    w.donnees = Octets({0, 0});
    Wav guid = Extensible(w, 1);
    // A non-standard subformat GUID is reported in full in the message.
    guid.guidStandard = false;
    Wav courte = Extensible(w, 1);
    // An 18-byte fmt chunk is refused with the same message as a plain file of that size.
    courte.tailleFmt = 18; // no room for the extension
    Wav sansData = Extensible(w, 1);
    sansData.avecData = false;
    const struct
    {
        Wav w;
        const char *message;
    } cas[] = {
        {Extensible(w, 2), "Format de fichier attendu : PCM linéaire (format du fichier : ADPCM (0x0002))"},
        {Extensible(w, 0x1234), "Format de fichier attendu : PCM linéaire (format du fichier : 0x1234)"},
        {guid, "Format de fichier attendu : PCM linéaire (format du fichier : {55550001-5555-5555-5555-555555555555})"},
        {courte, "Format de fichier attendu : PCM"},
        {sansData, "Problème de lecture du fichier .wav"},
    };
    for (const auto &c : cas)
        EXPECT_EQ(Erreur(Ecrit(c.w)), QString::fromUtf8(c.message));
}
