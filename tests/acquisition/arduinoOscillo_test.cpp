// The Arduino oscilloscope without a board: its periods and block duration, the lines of a
// block, the conversion of the channels, its preferences and its transfer to the document.
#include "oscillo_fixture.h"

#include "acquisition/reglagesAcquisition.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierIni.h"
#include "numerics/servicesPrincipal.h"

#include <QTimer>

#include <cmath>

namespace {

// Fixture for each oscilloscope test: it starts the application and keeps f pointing at the
// oscilloscope window that montreOscillo shows.
class Oscillo : public OscilloDemarre
{
protected:
    // The base SetUp runs before demarre, and the window is taken only once both have run.
    void SetUp() override
    {
        OscilloDemarre::SetUp();
        demarre();
        f = &montreOscillo();
    }
    // The window opened from the menu instead.
    void SetUpParLeMenu()
    {
        OscilloDemarre::SetUp();
        demarre();
        fenetre->OscilloArduinoItem->trigger();
        f = ArduinoOscilloForm;
    }
    // Reads the incoming block buffer ValeurNew, not the shown Valeur; neither index is checked,
    // so monde must stay within mondeMax and j within the buffer.
    double nouvelle(int monde, int j) const { return f->grapheA->monde[std::size_t(monde)]->ValeurNew[std::size_t(j)]; }
    // Channel values of the graph: raw counts at the given times (µs).
    void graphe(const std::vector<double> &temps, const std::vector<double> &c1, const std::vector<double> &c2)
    {
        // Two channels, so ConvertitVoies converts worlds 1 and 2 besides time.
        f->grapheA->mondeMax = 2;
        for (std::size_t j = 0; j < temps.size(); ++j) {
            f->grapheA->monde[0]->Valeur[j] = temps[j];
            f->grapheA->monde[1]->Valeur[j] = c1[j];
            f->grapheA->monde[2]->Valeur[j] = c2[j];
        }
        // The point count is set last, after every world holds its values.
        f->grapheA->setNbrePoints(int(temps.size()));
    }

    // Not owned: the window belongs to the running application.
    TArduinoOscilloForm *f = nullptr;
};

// 1e6 divided by the frequency, e.g. 2 kHz gives 500 µs; the count check first makes sure the
// table covers the whole list.
TEST_F(Oscillo, EachFrequencyGivesItsPeriodInMicroseconds)
{
    const std::pair<const char *, int> cas[] = {{"100 kHz", 10},  {"50 kHz", 20},  {"20 kHz", 50},  {"10 kHz", 100},
                                                {"5 kHz", 200},   {"2 kHz", 500},  {"1 kHz", 1000}, {"500 Hz", 2000},
                                                {"200 Hz", 5000}, {"100 Hz", 10000}};
    ASSERT_EQ(f->FechList->count(), 10);
    for (const auto &[texte, periode] : cas) {
        f->FechList->setCurrentText(QString::fromUtf8(texte));
        EXPECT_EQ(f->FechList->currentText(), QString::fromUtf8(texte));
        EXPECT_EQ(f->PeriodeEchantillonnage(), periode) << texte;
    }
}

// 1024 points × 500 µs = 512000 µs, so the label shows 0.512 s while the time axis keeps its
// maximum in µs.
TEST_F(Oscillo, TheBlockDurationShowsInSeconds)
{
    f->NbrePointsArduino = 1024;
    f->FechList->setCurrentText(QStringLiteral("2 kHz")); // 500 µs
    f->AfficheDuree();
    Tunite s;
    s.setNomUnite(QStringLiteral("s"));
    EXPECT_EQ(f->DureeLabel->text(), QStringLiteral("  Durée = ") + s.formatValeurEtUnite(0.512));
    EXPECT_TRUE(f->DureeLabel->text().contains(QStringLiteral("512"))) << f->DureeLabel->text().toStdString();
    EXPECT_EQ(f->grapheA->monde[0]->FmaxiStr, QStringLiteral("512000.0"));
}

// The first line of a block, followed by samples in step with it (each k periods after it, with
// counts k): the points of the block that begins.
TEST_F(Oscillo, TheFirstLineOfABlockIsPointZero)
{
    struct Cas
    {
        const char *premiere;
        double temps;                             // of the first line; its followers from there
        std::vector<std::array<double, 3>> points; // before the followers
    };
    // A first line with a time other than 0 also gives a point zero at time 0 with its counts; a
    // one-field line fills the last channel and leaves 512 in the other; a blank line gives 512 in
    // both.
    const Cas cas[] = {
        {"0,512,600", 0, {{0, 512, 600}}},
        {"40,512,600", 40, {{0, 512, 600}, {40, 512, 600}}},
        {"700", 0, {{0, 512, 700}}}, // a short line: the last channel
        {"40 abc 600", 40, {{0, 512, 600}, {40, 512, 600}}},
        {" ", 0, {{0, 512, 512}}},
    };
    f->singleCB->setChecked(true);
    for (const Cas &c : cas) {
        // Each case starts a fresh 8-point block, so no points carry over from the case before.
        commence(*f, 8);
        recoitLigne(*f, c.premiere);
        std::vector<std::array<double, 3>> attendus = c.points;
        for (int k = 1; k <= 3; ++k) {
            // The followers are 500 µs apart, the period of 2 kHz; e.g. with time 40 and k = 2 the
            // line is "1040,2,2".
            const double t = c.temps + 500 * k;
            recoitLigne(*f, QByteArray::number(t) + ',' + QByteArray::number(k) + ',' + QByteArray::number(k));
            attendus.push_back({t, double(k), double(k)});
        }
        // Points expected plus followers, e.g. "40,512,600" gives 2 + 3 = 5.
        ASSERT_EQ(f->NbrePointsCourant, int(attendus.size())) << c.premiere;
        for (std::size_t j = 0; j < attendus.size(); ++j)
            EXPECT_EQ(f->assembleur.Points()[j], attendus[j]) << c.premiere << " point " << j;
    }
}

TEST_F(Oscillo, ACompleteSingleShotBlockIsShownAndCanBeTransferred)
{
    f->singleCB->setChecked(true);
    // The timer is started and Stop enabled by hand, so the checks below show that the end of the
    // block stops both.
    f->TimerAcq->start();
    f->StopBtn->setEnabled(true);
    ASSERT_FALSE(f->mesurielBtn->isEnabled());
    blocRecu(*f, 256);
    EXPECT_TRUE(f->mesurielBtn->isEnabled());
    EXPECT_EQ(f->grapheA->NbrePoints(), 256);
    EXPECT_EQ(f->ProgressBar->value(), f->ProgressBar->maximum());
    // At the end of the block the shown values are those of the received buffer, checked at the
    // first, second and last points.
    for (int k = 0; k < 3; ++k)
        for (int j : {0, 1, 255})
            EXPECT_EQ(f->grapheA->monde[std::size_t(k)]->Valeur[std::size_t(j)], nouvelle(k, j));
    // blocRecu's samples are 40 µs apart and channel 2 counts down from 1023, so point 255 is at
    // 10200 µs with count 768.
    EXPECT_EQ(f->grapheA->monde[0]->Valeur[255], 40 * 255);
    EXPECT_EQ(f->grapheA->monde[2]->Valeur[255], 1023 - 255);
    EXPECT_FALSE(f->TimerAcq->isActive());
    EXPECT_FALSE(f->StopBtn->isEnabled());
    EXPECT_TRUE(f->startBtn->isEnabled());
}

TEST_F(Oscillo, LinesAfterAComplete8192PointBlockStoreNothing)
{
    f->singleCB->setChecked(true);
    auto &tempsNouveau = f->grapheA->monde[0]->ValeurNew;
    // Sentinel: if a line after the full block were stored, it would overwrite this -1.
    tempsNouveau[NbreMaxPointsArduino] = -1;
    blocRecu(*f, 8192);
    EXPECT_EQ(f->NbrePointsCourant, 8192);
    EXPECT_EQ(f->grapheA->NbrePoints(), 8192);
    // These lines carry on the 40 µs step: 40 × 8192 = 327680.
    recoit(*f, "327680,1,2\n327720,3,4\n");
    EXPECT_EQ(f->NbrePointsCourant, 8192);
    EXPECT_EQ(tempsNouveau[NbreMaxPointsArduino], -1);
    EXPECT_EQ(tempsNouveau[8191], 40 * 8191);
}

// Oversampled, a block from a board whose sweep does not start at time 0 keeps the step of its
// samples and each of them at its own time.
TEST_F(Oscillo, OversamplingKeepsTheStepOfTheSamplesReceived)
{
    f->singleCB->setChecked(true);
    // An empty conversion cell keeps channel 1 in raw counts, so the samples' counts k can be
    // compared directly.
    f->grid->item(2, 2)->setText(QString()); // raw counts
    for (const int origine : {1000, 40}) {
        commence(*f, 256);
        // recoitLigne returns false once the block is complete, which ends the empty loop before
        // its 300 lines.
        for (int k = 0; k < 300 && recoitLigne(*f, QByteArray::number(origine + 500 * k) + ',' + QByteArray::number(k)
                                                 + ",0");
             ++k) {
        }
        ASSERT_EQ(f->grapheA->NbrePoints(), 256) << origine;
        f->grapheA->ordreSinc = 4;
        f->grapheA->avecSinc = true;
        // Order 4 over 256 points gives 256 × 4 = 1024 rows.
        ASSERT_EQ(f->ConvertitVoiesSinc(), 1024) << origine;
        for (int k = 0; k < 255; ++k) { // sample k is point k + 1
            // Sample k lands on row 4k + 4; e.g. with origin 1000, sample 0 is row 4 at 0.001 s.
            const std::size_t j = std::size_t(4 * k + 4);
            EXPECT_DOUBLE_EQ(f->ValeurReal[0][j], (origine + 500 * k) / 1e6) << origine << " " << k;
            EXPECT_NEAR(f->ValeurReal[1][j], k, 1e-9) << origine << " " << k;
        }
        // Between samples the rows are spaced 500 / 4 = 125 µs.
        EXPECT_DOUBLE_EQ(f->ValeurReal[0][5] - f->ValeurReal[0][4], 125e-6) << origine;
        // Row 1023 is row 1020 of sample 254 plus three steps: (origine + 127000 + 375) µs.
        EXPECT_DOUBLE_EQ(f->ValeurReal[0][1023], (origine + 254 * 500 + 3 * 125) / 1e6) << origine;
    }
}

// Oversampling on, a block with a sample lost cannot be oversampled: it is said as the single
// shot ends, not only at "Traitements", and the transfer is refused with the same words.
TEST_F(Oscillo, ARefusedOversamplingIsToldWhenTheAcquisitionEnds)
{
    f->singleCB->setChecked(true);
    f->grapheA->ordreSinc = 4;
    f->grapheA->avecSinc = true;
    for (const bool perdu : {false, true}) {
        dialogues->vus.clear();
        commence(*f, 256);
        for (int k = 0; k < 300; ++k)
            if (!(perdu && k == 100) && !recoitLigne(*f, QByteArray::number(500 * k) + ",1,2"))
                break;
        ASSERT_EQ(f->grapheA->NbrePoints(), 256);
        // Only the block with the lost sample gives the oversampling error, and it does so while
        // the block is received.
        EXPECT_EQ(messages(), perdu ? std::vector<QString>{constmes::erSurechantillonnage} : std::vector<QString>{})
            << perdu;
    }
    // The block kept is the last one, with the lost sample, so the transfer refuses it with the
    // same message.
    dialogues->vus.clear();
    f->mesurielBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::erSurechantillonnage});
}

// --- conversion

TEST_F(Oscillo, EachChannelIsConvertedByItsFormula)
{
    struct Cas
    {
        const char *formule;
        double attendu;
    };
    // A comma is accepted as the decimal separator; an empty or blank formula leaves the raw count
    // 512.
    const Cas cas[] = {{"V*5.0/1024", 2.5}, {"V*5,0/1024", 2.5}, {"", 512}, {"  ", 512}};
    // The second point is at 40 µs, so its time row reads 4e-5 s.
    graphe({0, 40}, {512, 512}, {1, 2});
    for (const Cas &c : cas) {
        f->grid->item(2, 2)->setText(QString::fromUtf8(c.formule));
        // Channel 2 has no formula, so its row keeps count 2.
        f->grid->item(2, 3)->setText(QString());
        ASSERT_EQ(f->ConvertitVoies(), 2);
        EXPECT_DOUBLE_EQ(f->ValeurReal[1][1], c.attendu) << c.formule;
        EXPECT_EQ(f->ValeurReal[2][1], 2); // raw counts
        EXPECT_DOUBLE_EQ(f->ValeurReal[0][1], 4e-5);
    }
    // Functions take their arguments separated by ';'.
    f->grid->item(2, 3)->setText(QStringLiteral("min(V;1,5)"));
    // With V = 2, min(2; 1.5) gives 1.5.
    f->ConvertitVoies();
    EXPECT_EQ(f->ValeurReal[2][1], 1.5);
}

TEST_F(Oscillo, AFormulaThatCannotBeReadNamesItsChannel)
{
    graphe({0, 40}, {512, 512}, {1, 2});
    // Only one channel's formula is bad in each case; the other gets "V", so the error must name
    // the right channel.
    for (const auto &[voie, formule] : {std::pair{1, "V*"}, {2, "W+1"}}) {
        f->grid->item(2, 2)->setText(voie == 1 ? QString::fromUtf8(formule) : QStringLiteral("V"));
        f->grid->item(2, 3)->setText(voie == 2 ? QString::fromUtf8(formule) : QStringLiteral("V"));
        try {
            f->ConvertitVoies();
            // Reached only if no exception was thrown.
            ADD_FAILURE() << formule;
        } catch (const EMesuriel &e) {
            EXPECT_EQ(e.Message, constmes::erConversionVoie + QString::number(voie) + QStringLiteral(" : ")
                                     + QString::fromUtf8(formule));
        }
    }
}

TEST_F(Oscillo, OversamplingSixteenTimesGivesSixteenTimesTheRows)
{
    f->singleCB->setChecked(true);
    blocRecu(*f, 256);
    f->grapheA->ordreSinc = 16;
    f->grapheA->avecSinc = true;
    f->grid->item(2, 2)->setText(QString());
    // 256 × 16 = 4096 rows; sample 1 sits on row 16 at 40 µs, sample 10 on row 160, and rows are
    // 40 / 16 = 2.5 µs apart.
    ASSERT_EQ(f->ConvertitVoiesSinc(), 4096);
    EXPECT_DOUBLE_EQ(f->ValeurReal[0][16], 40e-6);
    EXPECT_NEAR(f->ValeurReal[1][160], 10, 1e-9); // a sample kept where it was
    EXPECT_DOUBLE_EQ(f->ValeurReal[0][1], 2.5e-6);
}

// --- preferences

TEST_F(Oscillo, AnEmptySectionGivesTheDefaults)
{
    // No [Arduino] section in the file: the settings read take their defaults, and the window
    // shows the same ones.
    TreglagesOscilloArduino r;
    r.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(r.Baud, 17);
    EXPECT_EQ(r.NbreOscillo, 256);
    EXPECT_EQ(r.Fech, 5);
    EXPECT_EQ(r.Resolution, 1);
    EXPECT_EQ(r.OrdreSinc, 2);
    EXPECT_FALSE(r.Sinc);
    EXPECT_EQ(r.NVoies, 2);
    EXPECT_TRUE(r.Monocoup);
    EXPECT_EQ(f->VoieSerie->Vitesse, 17);
    EXPECT_EQ(f->NbrePointsArduino, 256);
    // Fech 5 is the sixth entry of the frequency list, "2 kHz".
    EXPECT_EQ(f->FechList->currentText(), QStringLiteral("2 kHz"));
    EXPECT_EQ(f->resolution, r10bits);
    EXPECT_EQ(f->grapheA->ordreSinc, 2);
    EXPECT_EQ(f->NbreVoiesSE->value(), 2);
    // Rows are name, unit and conversion; column 2 is channel 1, column 3 channel 2.
    const QString cellules[3][3] = {{"nom", "t", "X"}, {"Unité", "s", "V"}, {"conversion", "", "V*5.0/1024"}};
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(f->grid->item(l, c)->text(), cellules[l][c]) << l << "," << c;
    EXPECT_EQ(f->grid->item(2, 3)->text(), QStringLiteral("V*5.0/1024"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Oscilloscope Arduino"));
}

TEST_F(Oscillo, SettingsRoundTripAndShareTheirKeysWithTheLineWindow)
{
    f->VoieSerie->Vitesse = 18;
    f->NbrePointsArduino = 2048;
    // Index 3 of the list is read back as Fech 3.
    f->FechList->setCurrentIndex(3);
    f->resolution = r12bits;
    f->synchroCB->setCurrentIndex(2);
    f->singleCB->setChecked(false);
    f->grapheA->ordreSinc = 4;
    f->grapheA->avecSinc = true;
    f->grid->item(0, 2)->setText(QStringLiteral("U"));
    f->grid->item(1, 2)->setText(QStringLiteral("mV"));
    // An empty formula is not written, so the key is missing and reading gives the default formula
    // back.
    f->grid->item(2, 3)->setText(QString()); // not written: the default comes back
    f->NbreVoiesSE->setValue(1);
    f->close();
    TreglagesOscilloArduino r;
    r.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(r.Baud, 18);
    EXPECT_EQ(r.NbreOscillo, 2048);
    EXPECT_EQ(r.Fech, 3);
    EXPECT_EQ(r.Resolution, 2);
    EXPECT_EQ(r.Synchro, 2);
    EXPECT_FALSE(r.Monocoup);
    EXPECT_EQ(r.OrdreSinc, 4);
    EXPECT_TRUE(r.Sinc);
    EXPECT_EQ(r.Nom[1], QStringLiteral("U"));
    EXPECT_EQ(r.Unite[1], QStringLiteral("mV"));
    EXPECT_EQ(r.Convert[2], QStringLiteral("V*5.0/1024"));
    EXPECT_EQ(r.NVoies, 1);
    // The "absente" fallback comes back only because no Convert2 key was written.
    EXPECT_EQ(TfichierIni(NomFichierIni).LitChaine("Arduino", "Convert2", QStringLiteral("absente")), u"absente");

    // The line window's settings read the same [Arduino] section, so the values written here show
    // there too.
    TreglagesArduino ligne; // the line window's reading of the same keys
    ligne.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(ligne.Baud, 18);
    EXPECT_FALSE(ligne.Monocoup);
    EXPECT_EQ(ligne.Nom[1], QStringLiteral("U"));
    EXPECT_EQ(ligne.Unite[1], QStringLiteral("mV"));
    EXPECT_EQ(ligne.Com, r.Com);
}

TEST_F(Oscillo, ValuesOutOfRangeReadTheirDefaults)
{
    // Each key is just past its range; each one read gives its default.
    ecritIni("[Arduino]\nOrdreSinc=17\nNbreOscillo=300\nFech=10\nResolution=4\nSynchro=3\nNVoies=3\nBaud=20\n");
    TreglagesOscilloArduino r;
    r.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(r.OrdreSinc, 2);
    EXPECT_EQ(r.NbreOscillo, 256);
    EXPECT_EQ(r.Fech, 5);
    EXPECT_EQ(r.Resolution, 1);
    EXPECT_EQ(r.Synchro, 0);
    EXPECT_EQ(r.NVoies, 2);
    EXPECT_EQ(r.Baud, 17);
    // OrdreSinc 0 is refused as well, while NbreOscillo 8192 is kept as a valid size.
    ecritIni("[Arduino]\nOrdreSinc=0\nNbreOscillo=8192\n");
    r.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(r.OrdreSinc, 2);
    EXPECT_EQ(r.NbreOscillo, 8192);
}

// --- transfer

class OscilloTransfert : public Oscillo
{
protected:
    // As File > Nouveau > "Oscillo Arduino".
    void SetUp() override
    {
        // Every transfer test starts from a window opened by the menu holding a received 256-point
        // block.
        SetUpParLeMenu();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->isVisible());
        f->singleCB->setChecked(true);
        blocRecu(*f, 256);
        // The document state is noted so that a refused transfer can be checked to leave the page
        // count, the changed flag and the file name as they were.
        pagesAvant = NbrePages;
        ModifFichier = false;
        NomFichierDonnees = QStringLiteral("/tmp/ancien.rw3");
        // Records every update code sent while it lives.
        espion = std::make_unique<TgardeMajGenerale>([this](TtypeMaj c) { codes.push_back(c); });
    }
    void TearDown() override
    {
        // Released before the base TearDown, the reverse of the order in SetUp.
        espion.reset();
        Oscillo::TearDown();
    }
    // The current page's column for a quantity; the name must exist, since IndexNom's result is
    // used unchecked.
    static const TVecteur &colonne(const QString &nom) { return *pages[pageCourante]->ValeurVar[IndexNom(nom)]; }

    int pagesAvant = 0;
    std::vector<TtypeMaj> codes;
    std::unique_ptr<TgardeMajGenerale> espion;
};

TEST_F(OscilloTransfert, TheBlockBecomesANewPageInSecondsAndVolts)
{
    ASSERT_TRUE(fenetre->OscilloArduinoItem->isEnabled());
    f->mesurielBtn->click();
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(NbrePages, pagesAvant + 1);
    EXPECT_EQ(pages[pageCourante]->nmes(), 256);
    // Point 1 at 40 µs gives 4e-5 s; X[100] is count 100 × 5/1024 and Y[0] is count 1023 × 5/1024.
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("t"))[1], 4e-5);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("X"))[100], 100 * 5.0 / 1024);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("Y"))[0], 1023 * 5.0 / 1024);
    EXPECT_EQ(grandeurs[IndexNom(QStringLiteral("t"))]->nomUnite(), QStringLiteral("s"));
    EXPECT_EQ(grandeurs[IndexNom(QStringLiteral("X"))]->nomUnite(), QStringLiteral("V"));
    EXPECT_EQ(ModeAcquisition, AcqOscilloArduino);
    EXPECT_TRUE(ModifFichier);
    // The transfer clears the data file name of the previous document.
    EXPECT_TRUE(NomFichierDonnees.isEmpty());
    EXPECT_NE(std::find(codes.begin(), codes.end(), TtypeMaj::NouvellesDonnees), codes.end());
    const TCoordonnee &c = GrapheVariab->coordonnee[1];
    EXPECT_EQ(c.nomX, QStringLiteral("t"));
    EXPECT_EQ(c.nomY, QStringLiteral("X"));
    EXPECT_TRUE(c.Trace.contient(trLigne));
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->GrapheTab);
}

TEST_F(OscilloTransfert, AnEmptyNameBecomesXAndTheChannelNumber)
{
    // The cleared cell is channel 2's name, so the column is named x2 and holds channel 2's
    // values.
    f->grid->item(0, 3)->setText(QString());
    f->mesurielBtnClick();
    EXPECT_EQ(colonne(QStringLiteral("x2"))[0], 1023 * 5.0 / 1024);
}

TEST_F(OscilloTransfert, ARefusedTransferLeavesTheDocumentAsItWas)
{
    struct Cas
    {
        int ligne, colonne;
        const char *texte;
        QString message;
    };
    // Each case sets one cell: a formula that cannot be read, a name that is refused, and the name
    // X given to both channels.
    const Cas cas[] = {
        {2, 2, "V*", constmes::erConversionVoie + QStringLiteral("1 : V*")},
        {0, 2, "i", constmes::erNomNonExperimental + QStringLiteral("i")},
        {0, 3, "X", constmes::erNomDouble + QStringLiteral("X")},
    };
    for (const Cas &c : cas) {
        const QString avant = f->grid->item(c.ligne, c.colonne)->text();
        f->grid->item(c.ligne, c.colonne)->setText(QString::fromUtf8(c.texte));
        dialogues->vus.clear();
        f->mesurielBtn->click();
        EXPECT_EQ(messages(), std::vector<QString>{c.message}) << c.texte;
        EXPECT_EQ(NbrePages, pagesAvant) << c.texte;
        EXPECT_FALSE(ModifFichier) << c.texte;
        EXPECT_EQ(NomFichierDonnees, QStringLiteral("/tmp/ancien.rw3"));
        EXPECT_TRUE(f->isVisible());
        // Restored so that the next case changes only its own cell.
        f->grid->item(c.ligne, c.colonne)->setText(avant);
    }
}

TEST_F(OscilloTransfert, OneChannelTransfersTimeAndChannelOne)
{
    // One channel with order-2 oversampling gives 256 × 2 = 512 rows, and sample 1 at 40 µs lands
    // on row 2.
    f->grapheA->mondeMax = 1;
    f->grapheA->ordreSinc = 2;
    f->grapheA->avecSinc = true;
    f->mesurielBtnClick();
    EXPECT_EQ(pages[pageCourante]->nmes(), 512);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("t"))[2], 4e-5);
}

} // namespace
