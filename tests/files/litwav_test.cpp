// A WAV sound file as a page: the decimation step, the time and channel columns, the
// comment with the page's rate, the refusals, and the merge into an open document.
#include "documentFichier.h"

#include "commun/riffwav.h"
#include "numerics/constmes.h"

namespace {

class LitWav : public FichierTest
{
protected:
    // A mono 16-bit file of n samples, sample i being (i mod 2000) - 1000.
    QString Mono(int n, uint32_t freq = 44100)
    {
        // Samples are little-endian 16-bit bytes in donnees, so n samples take 2·n bytes.
        Wav w;
        w.freq = freq;
        w.donnees.reserve(2 * n);
        for (int i = 0; i < n; ++i)
            Ajoute16(w.donnees, static_cast<uint16_t>(static_cast<int16_t>(i % 2000 - 1000)));
        return Ecrit(w);
    }
    QString Ecrit(const Wav &w)
    {
        // Each call numbers a new file (son1.wav, son2.wav, …), so files written in one test never
        // overwrite each other.
        const QString nom = chemin(QStringLiteral("son%1.wav").arg(++fichiers_));
        EXPECT_TRUE(EcritWav(nom, w));
        return nom;
    }
    // Expected page value of 16-bit sample i, scaled by 1/32768: sample 0 gives -1000/32768, about
    // -0.0305.
    static double Echantillon(int i) { return (i % 2000 - 1000) / 32768.0; }
    // Column of quantity c in the current page, the one the last read created or filled.
    static const TVecteur &Col(CodeGrandeur c) { return *pages[pageCourante]->ValeurVar[c]; }

private:
    int fichiers_ = 0;
};

struct CasDecimation
{
    int echantillons;
    uint32_t freq;
    int k;
    int lignes;
    const char *commentaire;
};

TEST_F(LitWav, DecimationKeepsThePageWithinItsRows)
{
    // With the last sample dropped, 44100 samples at step 1 give 44099 rows and 131073 at step 2
    // give 65536. 1152000 samples at step 8 would give 144000 rows but stop at 131071. Each
    // comment shows freq/k as the rate.
    for (const CasDecimation &c : {CasDecimation{44100, 44100, 1, 44099, "Acquisition à fech=44100 Hz"},
                                   CasDecimation{131073, 44100, 2, 65536, "Acquisition à fech=22050 Hz"},
                                   CasDecimation{12 * 96000, 96000, 8, 131071, "Acquisition à fech=12000 Hz"}}) {
        ResetDocument();
        ModeAcquisition = AcqClavier;
        ASSERT_TRUE(FichierMesuriel.LitWav(Mono(c.echantillons, c.freq))) << ErreurFichier.toStdString();
        ASSERT_EQ(NbreGrandeurs, 2);
        EXPECT_EQ(grandeurs[0]->nom, u"t"_s);
        EXPECT_EQ(grandeurs[0]->nomUnite(), u"s"_s);
        EXPECT_EQ(grandeurs[1]->nom, u"s"_s);
        EXPECT_EQ(grandeurs[1]->nomUnite(), QString());
        ASSERT_EQ(NbrePages, 1);
        const Tpage &p = *pages[1];
        ASSERT_EQ(p.nmes(), c.lignes) << c.echantillons;
        EXPECT_EQ(p.CommentaireP, QString::fromUtf8(c.commentaire));
        // Time step of the decimated page, for example 2/44100 = 1/22050 s in the second case.
        const double dt = double(c.k) / c.freq;
        for (int i : {0, 1, 777, c.lignes - 1}) {
            EXPECT_DOUBLE_EQ(Col(0)[i], i * dt) << i;
            // Row i holds original sample i·k, compared in float precision.
            EXPECT_FLOAT_EQ(float(Col(1)[i]), float(Echantillon(i * c.k))) << i;
        }
        // A successful read switches the acquisition mode to sound.
        EXPECT_EQ(ModeAcquisition, AcqSon);
        EXPECT_FALSE(LectureEnCours || AjoutEnCours);
    }
}

TEST_F(LitWav, StereoGivesTheRightChannelFirst)
{
    Wav w;
    w.canaux = 2;
    w.bits = 8;
    for (int i = 0; i < 10; ++i)
        w.donnees += ::Octets({128 + i, 128 - i});
    ASSERT_TRUE(FichierMesuriel.LitWav(Ecrit(w)));
    ASSERT_EQ(NbreGrandeurs, 3);
    EXPECT_EQ(grandeurs[1]->nom, u"sD"_s);
    EXPECT_EQ(grandeurs[2]->nom, u"sG"_s);
    ASSERT_EQ(pages[1]->nmes(), 9); // the last sample is not kept
    EXPECT_DOUBLE_EQ(Col(1)[3], 3 / 128.0);
    EXPECT_DOUBLE_EQ(Col(2)[3], -3 / 128.0);
}

TEST_F(LitWav, RefusedFileGivesItsMessageAndCreatesNothing)
{
    Wav adpcm;
    adpcm.code = 2;
    adpcm.donnees = QByteArray(100, '\0');
    Wav vide; // no sample
    Wav sansFrequence;
    sansFrequence.freq = 0;
    sansFrequence.donnees = QByteArray(100, '\0');
    struct Cas
    {
        QString fichier;
        QString message;
    };
    ModeAcquisition = AcqClavier; // what a refused file leaves as it found it
    // A non-PCM code gives the linear-PCM message; no data or a zero rate give the generic data
    // error; a missing file gives its path in the message.
    for (const Cas &c : {Cas{Ecrit(adpcm), constmes::erWavPCMLineaire}, Cas{Ecrit(vide), constmes::erDonneesFichier},
                         Cas{Ecrit(sansFrequence), constmes::erDonneesFichier},
                         Cas{chemin("absent.wav"), constmes::erWavInexistant.arg(chemin("absent.wav"))}}) {
        EXPECT_FALSE(FichierMesuriel.LitWav(c.fichier));
        EXPECT_EQ(ErreurFichier, c.message);
        EXPECT_EQ(NbreGrandeurs, 0);
        EXPECT_EQ(NbrePages, 0);
        EXPECT_EQ(ModeAcquisition, AcqClavier);
        EXPECT_FALSE(LectureEnCours);
    }
}

TEST_F(LitWav, MergeAppendsAPageToExperimentalVariables)
{
    const CodeGrandeur t = Exp("t", Variable, "s");
    const CodeGrandeur x = Exp("x");
    const CodeGrandeur y = Exp("y");
    Page({t, x, y}, {{0, 1, 2}});
    const QString son = Mono(100);
    // ChoixAjout must route a .wav file to LitWav for the merge to go through this reader.
    const TchoixFichier choix = ChoixAjout(son);
    ASSERT_EQ(choix.methode, TmethodeFichier::LitWav);
    // Cleared so the check below can only pass if the merge marks the document modified.
    ModifFichier = false;
    ASSERT_TRUE(FichierMesuriel.LitWav(choix.nom));
    ASSERT_EQ(NbrePages, 2);
    // The new page takes the 100 samples less the last one; the sound fills t and x, and y, which
    // the file lacks, is NaN.
    EXPECT_EQ(pages[2]->nmes(), 99);
    EXPECT_EQ(NbreGrandeurs, 3);
    EXPECT_FLOAT_EQ(float(Col(x)[5]), float(Echantillon(5)));
    EXPECT_TRUE(std::isnan(Col(y)[5]));
    // Exact comparison: row 1's time is 1/44100 s with no decimation.
    EXPECT_EQ(Col(t)[1], 1 / 44100.0);
    EXPECT_TRUE(ModifFichier);
    EXPECT_FALSE(AjoutEnCours || LectureEnCours);
}

TEST_F(LitWav, MergeIsRefusedWhenTheFirstQuantitiesAreNoExperimentalVariables)
{
    const CodeGrandeur t = Exp("t", Variable, "s");
    // The constant as second quantity is what makes the merge refused, leaving pages and
    // quantities as they were.
    Exp("k", Constante);
    Page({t}, {{0}});
    EXPECT_FALSE(FichierMesuriel.LitWav(Mono(100)));
    EXPECT_EQ(ErreurFichier, constmes::erDonneesFichier);
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(NbreGrandeurs, 2);
    EXPECT_FALSE(AjoutEnCours || LectureEnCours);
}

} // namespace
