// The Arduino oscilloscope on a serial device: a simulated board on a pseudo-terminal that
// records the commands and answers "Start" with a block.
#include "oscillo_fixture.h"

#include "acquisition/arduinoOscilloDlg.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <map>
#include <random>
#include <string>

namespace {

class OscilloVoie : public SurCarteSimulee<OscilloDemarre>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SurCarteSimulee::SetUp());
        f = &montreOscillo();
        ASSERT_TRUE(f->VoieSerie->Active());
        ASSERT_TRUE(f->startBtn->isEnabled());
    }
    // The commands received since the last call, once the board has read n of them (or
    // given up on more, for fewer than expected) and every byte the window wrote.
    QStringList nouvellesCommandes(int n)
    {
        (void)QTest::qWaitFor([&] { return board.commandes.size() >= vues_ + n; }, 30000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return board.ToutLu(); }, 30000));
        const QStringList c = board.commandes.mid(vues_);
        vues_ = int(board.commandes.size());
        return c;
    }

    // The shipped sketch: from "Start" until "Stop", sample k of a sweep at 500 k µs, channel
    // 1 = k, channel 2 = the number of the sweep. Its 64-byte buffer reaches the computer a
    // few milliseconds late, so that what it sent before a command arrives after it. Another
    // board's sweep may start at a time that is not 0.
    void esquisse(int origine = 0)
    {
        origine_ = origine;
        board.capacite = 64;
        board.latenceMs = 4;
        board.Flux(2, [this, origine](int k) {
            return QByteArray::number(origine + 500 * k) + ',' + QByteArray::number(k % 1024) + ','
                   + QByteArray::number(board.departs) + '\n';
        });
        for (int c = 2; c <= 3; ++c)
            f->grid->item(2, c)->setText(QString()); // raw counts
    }
    // The page made by "Traitements" holds one sweep of the board, row by row as sent (after
    // a row 0 at time 0 with the first sample's counts when the sweep does not start at 0).
    void pageDUnBalayage(int n)
    {
        f->mesurielBtn->click();
        ASSERT_EQ(pages[pageCourante]->nmes(), n);
        const TVecteur &t = colonne(QStringLiteral("t")), &x = colonne(QStringLiteral("X")),
                       &y = colonne(QStringLiteral("Y"));
        const int decalage = origine_ != 0 ? 1 : 0;
        for (int j = 0; j < n; ++j) {
            const int k = std::max(j - decalage, 0);
            EXPECT_EQ(t[j], j < decalage ? 0 : (origine_ + 500.0 * k) / 1e6) << "row " << j;
            EXPECT_EQ(x[j], k) << "row " << j;
            EXPECT_EQ(y[j], y[0]) << "row " << j;
        }
        EXPECT_EQ(board.perdus, 0);
    }
    static const TVecteur &colonne(const QString &nom) { return *pages[pageCourante]->ValeurVar[IndexNom(nom)]; }

    void balayagesDUneHorlogeQuiCourt(int decalage);

    TArduinoOscilloForm *f = nullptr;

private:
    int vues_ = 0;
    int origine_ = 0;
};

TEST_F(OscilloVoie, TheFirstAcquisitionSendsEveryCommandTheNextOnlyStart)
{
    board.reponses["Start"] = bloc(256);
    f->startBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->mesurielBtn->isEnabled(); }, 30000));
    // The board is stopped once the single shot is complete.
    EXPECT_EQ(nouvellesCommandes(5), QStringList({"T500", "C2", "H0", "Start", "Stop"}));
    EXPECT_EQ(f->grapheA->NbrePoints(), 256);
    EXPECT_EQ(f->grapheA->mondeMax, 2);
    EXPECT_EQ(f->grapheA->monde[2]->Valeur[255], 1023 - 255);
    EXPECT_TRUE(f->startBtn->isEnabled());
    EXPECT_FALSE(f->StopBtn->isEnabled());
    capture(f, QStringLiteral("oscilloArduino"));

    f->startBtn->click();
    EXPECT_EQ(nouvellesCommandes(2), QStringList({"Start", "Stop"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->startBtn->isEnabled(); }, 30000));

    f->OuvreVoie(); // reopening marks every command as not sent
    for (const auto &[frequence, ordre, nombre] : {std::tuple{"10 kHz", "T100", 5}, {"500 Hz", "T2000", 3}}) {
        f->FechList->setCurrentText(QString::fromUtf8(frequence));
        f->startBtn->click();
        const QStringList c = nouvellesCommandes(nombre);
        EXPECT_EQ(c.size(), nombre);
        ASSERT_FALSE(c.isEmpty());
        EXPECT_EQ(c.first(), QString::fromUtf8(ordre));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->startBtn->isEnabled(); }, 30000));
    }
    EXPECT_EQ(board.recu.right(11), QByteArray("Start\nStop\n"));
    for (const QString &c : board.commandes)
        EXPECT_FALSE(c.startsWith(u'G')) << c.toStdString(); // free-running
    EXPECT_TRUE(messages().empty());
}

TEST_F(OscilloVoie, ChangingTheTriggerDuringABlockStopsSendsAndStartsAgain)
{
    f->triggerTB->setValue(300);
    f->startBtn->click(); // the board sends nothing: the block runs
    nouvellesCommandes(4);
    ASSERT_TRUE(f->StopBtn->isEnabled());
    EXPECT_FALSE(f->triggerTB->isVisibleTo(f));
    f->synchroCB->setCurrentText(QStringLiteral("Seuil montant"));
    EXPECT_EQ(nouvellesCommandes(4), QStringList({"Stop", "H1", "G723", "Start"}));
    EXPECT_TRUE(f->triggerTB->isVisibleTo(f));
    f->triggerTB->setValue(0); // the bar's top: the full scale
    EXPECT_EQ(nouvellesCommandes(3), QStringList({"Stop", "G1023", "Start"}));
    f->StopBtn->click();
    EXPECT_EQ(nouvellesCommandes(1), QStringList{"Stop"});
    EXPECT_FALSE(f->TimerAcq->isActive());
}

TEST_F(OscilloVoie, RepeatedBlocksStartAgainAndDropTheRestOfTheirRead)
{
    f->singleCB->setChecked(false);
    // Lines after the block in the same read belong to the old block.
    board.reponses["Start"] = bloc(256) + "0,999,999\r\n40,999,999\r\n";
    f->startBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.commandes.count(QStringLiteral("Start")) >= 3; }, 60000));
    f->StopBtn->click();
    EXPECT_TRUE(f->mesurielBtn->isEnabled());
    const auto &v = f->grapheA->monde[1]->Valeur;
    EXPECT_EQ(std::count(v.begin(), v.begin() + 256, 999.0), 0);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[255], 255);
}

TEST_F(OscilloVoie, ASecondSingleShotHoldsOnlyItsOwnSweep)
{
    esquisse();
    f->singleCB->setChecked(true);
    for (int essai = 1; essai <= 2; ++essai) {
        f->startBtn->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->NbrePointsCourant >= 256 && f->startBtn->isEnabled(); }, 60000));
        // The complete block stopped the board, and what it had sent before is all out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return board.arrets == essai && board.Vide(); }, 30000)) << essai;
        EXPECT_FALSE(board.EnFlux());
    }
    pageDUnBalayage(256);
    EXPECT_EQ(colonne(QStringLiteral("Y"))[0], 2);
}

TEST_F(OscilloVoie, RepeatedBlocksDropWhatTheBoardSentBeforeTheirStart)
{
    esquisse();
    f->singleCB->setChecked(false);
    f->startBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.departs >= 4; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->NbrePointsCourant >= 100; }, 30000)); // within a block
    f->StopBtn->click();
    pageDUnBalayage(256);
}

// A board that, told "Stop", drops what it had not yet sent may leave a line unfinished on the
// link (its lines go out in halves). The single shot after it keeps its sweep's first line:
// every row at its own time.
TEST_F(OscilloVoie, ASingleShotAfterALineTheBoardNeverFinishedKeepsItsFirstSample)
{
    esquisse();
    board.parMoities = true;
    board.jetteAuStop = true;
    f->singleCB->setChecked(true);
    const auto unCoup = [&] {
        const int arrets = board.arrets;
        f->startBtn->click();
        return QTest::qWaitFor(
            [&] { return f->NbrePointsCourant >= 256 && f->startBtn->isEnabled() && board.arrets > arrets; }, 60000);
    };
    for (int essai = 0; essai < 30 && board.lignesCoupees == 0; ++essai)
        ASSERT_TRUE(unCoup()) << essai;
    ASSERT_GT(board.lignesCoupees, 0) << "no Stop left a line unfinished";
    ASSERT_TRUE(unCoup());
    pageDUnBalayage(256);
}

// A board whose sweeps start 1 ms after their origin: each repeated block is its own sweep.
TEST_F(OscilloVoie, RepeatedSweepsThatDoNotStartAtZeroEachMakeTheirBlock)
{
    esquisse(1000);
    f->singleCB->setChecked(false);
    f->startBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.departs >= 4; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->NbrePointsCourant >= 100; }, 30000)); // within a block
    f->StopBtn->click();
    EXPECT_TRUE(messages().empty());
    pageDUnBalayage(256);
}

// A board whose clock runs on across "Start" (its times never start again): each repeated
// block is one run of samples in step, every one at its own time, and no sample of the new
// sweep is lost. The new sweep starts decalage µs after the step of the old one's last line:
// off the step, the old tail gives way to it; in step, nothing tells the tail from the new
// sweep, and the tail may begin the block. The window reads its own clock, as in use.
void OscilloVoie::balayagesDUneHorlogeQuiCourt(int decalage)
{
    board.capacite = 64;
    board.latenceMs = 4;
    board.Flux(1, [this, decalage](int k) {
        return QByteArray::number(500 * qint64(board.lignes.size()) + decalage * board.departs) + ','
               + QByteArray::number(k % 1024) + ',' + QByteArray::number(board.departs) + '\n';
    });

    for (int c = 2; c <= 3; ++c)
        f->grid->item(2, c)->setText(QString()); // raw counts
    f->singleCB->setChecked(false);
    f->startBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.departs >= 3; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->NbrePointsCourant >= 100; }, 30000)); // within a block
    f->StopBtn->click();
    EXPECT_TRUE(messages().empty());
    f->mesurielBtn->click();
    ASSERT_EQ(pages[pageCourante]->nmes(), 256);
    const TVecteur &t = colonne(QStringLiteral("t")), &x = colonne(QStringLiteral("X")),
                   &y = colonne(QStringLiteral("Y"));
    EXPECT_EQ(t[0], 0); // the origin made up with the first sample's counts
    EXPECT_EQ(x[0], x[1]);
    EXPECT_GT(t[1], 0);
    int nouveauBalayage = 0;
    for (int j = 2; j < 256; ++j) {
        EXPECT_NEAR(t[j] - t[j - 1], 500e-6, 1e-12) << "row " << j;
        if (y[j] == y[j - 1] + 1 && x[j] == 0)
            ++nouveauBalayage; // the new sweep from its first sample, after the old one's tail
        else {
            EXPECT_EQ(y[j], y[j - 1]) << "row " << j;
            EXPECT_EQ(x[j], x[j - 1] + 1) << "row " << j;
        }
    }
    EXPECT_LE(nouveauBalayage, decalage == 0 ? 1 : 0);
    // The block's own sweep from its first sample: none of its lines taken for the old tail.
    int premiere = 1;
    while (premiere < 255 && y[premiere] != y[255])
        ++premiere;
    EXPECT_EQ(x[premiere], 0) << "row " << premiere;
    EXPECT_EQ(board.perdus, 0);
}

TEST_F(OscilloVoie, RepeatedSweepsOfABoardWhoseClockRunsOnEachMakeTheirBlock)
{
    balayagesDUneHorlogeQuiCourt(137);
}

TEST_F(OscilloVoie, RepeatedSweepsOfABoardWhoseClockRunsOnInStepLoseNoNewSample)
{
    balayagesDUneHorlogeQuiCourt(0);
}

// The board streams a sweep at 5 kHz from time 0; a few lines are garbled on the way, each in
// place of its due line: a digit lost (the time goes back), a digit too many (it jumps
// ahead), a field lost, two in a row. Each is dropped and told; the block holds every good
// sample in order, on its own time origin and step.
TEST_F(OscilloVoie, AGarbledLineIsDroppedAndTheBlockKeepsEveryGoodSample)
{
    const std::map<int, QByteArray> abimees = {
        {122, "2440,909,221"}, {140, "2800,140,1"}, {160, "320000,160,1"},
        {180, "36000,180"},    {200, "4000,200,1"}, {201, "4020,201,1"},
    };
    board.Flux(1, [&](int k) {
        const auto a = abimees.find(k);
        return a != abimees.end() ? a->second + '\n'
                                  : QByteArray::number(200 * k) + ',' + QByteArray::number(k % 1024) + ",1\n";
    });
    f->FechList->setCurrentText(QStringLiteral("5 kHz"));
    f->singleCB->setChecked(true);
    for (int c = 2; c <= 3; ++c)
        f->grid->item(2, c)->setText(QString()); // raw counts
    f->startBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->mesurielBtn->isEnabled() && f->startBtn->isEnabled(); }, 60000));
    EXPECT_EQ(board.commandes.first(), QStringLiteral("T200"));
    std::vector<double> temps, voie1, attendusTemps, attendusVoie1;
    for (int k = 0; int(attendusTemps.size()) < 256; ++k)
        if (!abimees.contains(k)) {
            attendusTemps.push_back(200 * k);
            attendusVoie1.push_back(k);
        }
    ASSERT_EQ(f->grapheA->NbrePoints(), 256);
    for (std::size_t j = 0; j < 256; ++j) {
        temps.push_back(f->grapheA->monde[0]->Valeur[j]);
        voie1.push_back(f->grapheA->monde[1]->Valeur[j]);
    }
    EXPECT_EQ(temps, attendusTemps);
    EXPECT_EQ(voie1, attendusVoie1);
    EXPECT_EQ(messages(), std::vector<QString>{constmes::LignesIgnoreesOscillo.arg(6)});
    capture(f, QStringLiteral("oscilloLignesIgnorees"));

    // Oversampling, which weighs the samples by their index, would put every point after a
    // line left out a step early: it is refused, and the document is left as it was.
    f->grapheA->ordreSinc = 2;
    f->grapheA->avecSinc = true;
    const int pagesAvant = NbrePages;
    f->mesurielBtn->click();
    EXPECT_EQ(messages(),
              (std::vector<QString>{constmes::LignesIgnoreesOscillo.arg(6), constmes::erSurechantillonnage}));
    EXPECT_EQ(NbrePages, pagesAvant);
    EXPECT_TRUE(f->isVisible());
    // Without it, each sample at its own time.
    f->grapheA->avecSinc = false;
    f->mesurielBtn->click();
    ASSERT_EQ(pages[pageCourante]->nmes(), 256);
    const TVecteur &t = colonne(QStringLiteral("t"));
    for (std::size_t j : {std::size_t(1), std::size_t(121), std::size_t(122), std::size_t(255)})
        EXPECT_DOUBLE_EQ(t[j], attendusTemps[j] / 1e6) << j;
    EXPECT_EQ(messages().size(), 2u); // the lines left out told once
}

TEST_F(OscilloVoie, AnUnpluggedBoardGivesOneMessage)
{
    f->startBtn->click();
    ASSERT_TRUE(f->TimerAcq->isActive());
    board.FermeMaitre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().empty(); }, 30000));
    EXPECT_FALSE(f->TimerAcq->isActive()); // reading is over: no second message can come
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::VerifierVoieSerie});
    EXPECT_FALSE(f->VoieSerie->Active());
    EXPECT_FALSE(f->startBtn->isEnabled());
    EXPECT_FALSE(f->StopBtn->isEnabled());
    EXPECT_TRUE(f->toolsBtn->isEnabled());
}

TEST_F(OscilloVoie, ACommandThatCannotBeWrittenClosesThePort)
{
    board.FermeMaitre();
    f->startBtnClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::VerifierVoiesSerie});
    EXPECT_FALSE(f->VoieSerie->Active());
    EXPECT_FALSE(f->startBtn->isEnabled());
    EXPECT_FALSE(f->StopBtn->isEnabled());
    EXPECT_TRUE(f->toolsBtn->isEnabled());
    EXPECT_FALSE(f->TimerAcq->isActive());
    EXPECT_FALSE(f->FechOK);
}

TEST_F(OscilloVoie, TheTimerSlotReadsEverythingWaiting)
{
    f->NbrePointsArduino = 256;
    f->startBtn->click();
    f->TimerAcq->stop();
    board.Ecrit(bloc(100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->VoieSerie->InputCount() >= bloc(100).size(); }, 30000));
    f->TimerAcqTimer();
    EXPECT_EQ(f->NbrePointsCourant, 100);
    EXPECT_TRUE(f->TimerAcq->isActive());
    EXPECT_EQ(f->TimerAcq->interval(), 1);
}

TEST_F(OscilloVoie, AbandonChangesNothingAndOkAppliesTheOptions)
{
    f->VoieSerie->Vitesse = 19; // 230400, not in the list: kept until OK
    const auto repond = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto *dlg = qobject_cast<TArduinoOscilloDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->BaudCB->currentText(), QStringLiteral("9600"));
            dlg->NbreCB->setCurrentText(QStringLiteral("1024"));
            dlg->ResolutionCB->setCurrentIndex(2);
            dlg->SincCB->setChecked(true);
            dlg->sincSB->setValue(4);
            (ok ? dlg->OKbtn : dlg->EscapeBtn)->click();
        });
    };
    repond(false);
    f->toolsBtn->click();
    EXPECT_EQ(f->VoieSerie->Vitesse, 19);
    EXPECT_EQ(f->NbrePointsArduino, 256);
    EXPECT_EQ(f->resolution, r10bits);
    EXPECT_FALSE(f->grapheA->avecSinc);
    EXPECT_TRUE(f->VoieSerie->Active());
    EXPECT_TRUE(f->startBtn->isEnabled());

    repond(true);
    f->toolsBtn->click();
    EXPECT_EQ(f->VoieSerie->Vitesse, 14);
    EXPECT_EQ(f->NbrePointsArduino, 1024);
    EXPECT_EQ(f->resolution, r12bits);
    EXPECT_TRUE(f->grapheA->avecSinc);
    EXPECT_EQ(f->grapheA->ordreSinc, 4);
    EXPECT_EQ(f->triggerTB->maximum(), 4095);
    EXPECT_EQ(f->grapheA->monde[1]->FmaxiStr, QStringLiteral("4095"));
    EXPECT_EQ(f->grapheA->monde[0]->FmaxiStr, QStringLiteral("512000.0"));
    EXPECT_TRUE(f->VoieSerie->Active());
    EXPECT_TRUE(messages().empty());
}

// A board whose link runs at half, the same as or twice the speed the window sets (57,600
// baud: a board on a native USB port, or set otherwise), that reads "Start" a quarter of a
// second late (busy sampling: its old sweep goes on meanwhile, 40 to 170 lines of it), its
// clock starting again at each sweep or running on (each sweep starting a seeded number of
// µs off the old one's step). Every block of the repeated acquisition is checked as it is
// shown, then the page of the last: each row is its own sweep's sample at its time, and no
// line is told as left out (none was).
struct AllureCarte
{
    const char *nom;
    int octetsParSeconde; // the link's
    bool horlogeContinue;
};
void PrintTo(const AllureCarte &c, std::ostream *os) { *os << c.nom; }

class OscilloAllure : public OscilloVoie, public ::testing::WithParamInterface<AllureCarte>
{
};

TEST_P(OscilloAllure, EveryRowIsItsSweepsSampleWhateverThePaceOfTheBoard)
{
    const AllureCarte &c = GetParam();
    f->VoieSerie->Vitesse = 17; // 57,600 baud, the window's default
    board.octetsParSeconde = c.octetsParSeconde;
    board.delaiOrdreMs = 250;
    std::mt19937 alea(20261217);
    // The board sends the lines its samples are due for, at most 60% of what its link carries.
    const double lignesParMs = 0.6 * c.octetsParSeconde / 16 / 1000;
    QElapsedTimer balayage;
    qint64 horloge = 0, envoyees = 0; // the board's clock running on (µs); lines of the sweep
    std::map<int, qint64> premiers;   // each sweep's first time
    board.Flux(1, [&](int k) {
        if (k == 0) {
            balayage.start();
            envoyees = 0;
            if (c.horlogeContinue)
                horloge += 37 + std::uniform_int_distribution<int>(0, 425)(alea); // off the old step
            else
                horloge = 0;
            premiers[board.departs] = horloge;
        }
        QByteArray lignes;
        for (; envoyees < qint64(double(balayage.elapsed() + 1) * lignesParMs); ++envoyees, horloge += 500)
            lignes += QByteArray::number(horloge) + ',' + QByteArray::number(envoyees % 1024) + ','
                      + QByteArray::number(board.departs) + '\n';
        return lignes;
    });
    for (int col = 2; col <= 3; ++col)
        f->grid->item(2, col)->setText(QString()); // raw counts
    f->singleCB->setChecked(false);
    // A block as the window shows it: one sweep's samples from its first, each at its time.
    std::string faute;
    int blocsVus = 0, dernierBalayage = -1;
    const auto verifieBloc = [&](const auto &t, const auto &x, const auto &y, double parSeconde) {
        const int s = int(y[1]);
        if (s == dernierBalayage || !premiers.contains(s))
            return;
        dernierBalayage = s;
        ++blocsVus;
        const double origine = double(premiers[s]);
        const int decalage = origine != 0 ? 1 : 0; // a row 0 at time 0 with the first sample's counts
        for (int j = 0; j < 256 && faute.empty(); ++j) {
            const int k = std::max(j - decalage, 0);
            if (t[j] != (j < decalage ? 0 : origine + 500.0 * k) / parSeconde || x[j] != k || y[j] != s)
                faute = "sweep " + std::to_string(s) + ", row " + std::to_string(j) + ": " + std::to_string(t[j]) + ","
                        + std::to_string(x[j]) + "," + std::to_string(y[j]);
        }
    };
    f->startBtn->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto &m = f->grapheA->monde;
            if (f->grapheA->NbrePoints() == 256)
                verifieBloc(m[0]->Valeur, m[1]->Valeur, m[2]->Valeur, 1);
            return board.departs >= 4 && f->NbrePointsCourant >= 100;
        },
        120000));
    f->StopBtn->click();
    EXPECT_EQ(faute, "");
    EXPECT_GE(blocsVus, 2);
    EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
    f->mesurielBtn->click();
    ASSERT_EQ(pages[pageCourante]->nmes(), 256);
    dernierBalayage = -1;
    faute.clear();
    verifieBloc(colonne(QStringLiteral("t")), colonne(QStringLiteral("X")), colonne(QStringLiteral("Y")), 1e6);
    EXPECT_EQ(faute, "");
    EXPECT_EQ(board.perdus, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Allures, OscilloAllure,
    ::testing::Values(AllureCarte{"MoitieRepart", 2880, false}, AllureCarte{"MoitieContinue", 2880, true},
                      AllureCarte{"EgaleRepart", 5760, false}, AllureCarte{"EgaleContinue", 5760, true},
                      AllureCarte{"DoubleRepart", 11520, false}, AllureCarte{"DoubleContinue", 11520, true}),
    [](const ::testing::TestParamInfo<AllureCarte> &i) { return std::string(i.param.nom); });

} // namespace
