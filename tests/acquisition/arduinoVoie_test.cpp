// The Arduino window on a serial device: a simulated board on a pseudo-terminal.
#include "acquisition_fixture.h"

#include "acquisition/arduinoDlg.h"
#include "acquisition/arduinoOscillo.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogueScripte.h"
#include "numerics/saisienombre.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

namespace {

class ArduinoVoie : public SurCarteSimulee<AcquisitionDemarree>
{
protected:
    // The window shown on the board, its port open.
    TArduinoForm &ouvre()
    {
        TArduinoForm &f = montreArduino();
        EXPECT_TRUE(f.VoieSerie->Active());
        return f;
    }

    // The options dialog as the user fills it, then "OK".
    static void options(TArduinoForm &f, const std::function<void(TArduinoDlg &)> &regle)
    {
        QTimer::singleShot(0, [regle] {
            auto *dlg = qobject_cast<TArduinoDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            regle(*dlg);
            dlg->OKbtn->click();
        });
        f.ToolsBtn->click();
    }
    // The sketch of the temporal example: "n,2n" every periodeMs from its start.
    void fluxSimple(int periodeMs)
    {
        board.Flux(periodeMs, [](int k) { return QByteArray::number(k) + ',' + QByteArray::number(2 * k) + "\r\n"; });
        board.DemarreFlux();
    }
    // The window's clock is the board's: a line "n,..." is read at the instant the board
    // sent its line n, as the board's log has it, however late the computer reads it.
    void horlogeDeLaCarte(TArduinoForm &f)
    {
        f.Horloge = [this, &f] {
            bool ok = false;
            const int n = f.liste.isEmpty() ? -1 : f.liste[0].toInt(&ok);
            if (!ok || n < 0 || board.debutFlux + std::size_t(n) >= board.dates.size())
                return qint64(0);
            return board.dates[board.debutFlux + std::size_t(n)] * 1'000'000;
        };
    }
    static const TVecteur &colonne(const QString &nom) { return *pages[pageCourante]->ValeurVar[IndexNom(nom)]; }
    // "Traitements", once the live graph has drawn both channels.
    static void traitements(TArduinoForm &f)
    {
        f.PaintBox->update();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->mondeMax == 2; }, 30000));
        f.MesurielBtn->click();
    }
};

TEST_F(ArduinoVoie, PointModeEndToEnd)
{
    TArduinoForm &f = ouvre();
    ASSERT_TRUE(f.StartBtn->isEnabled());
    board.Cadence(10, [](int k) { return QByteArray::number(k % 50) + ",2.5\r\n"; });
    for (int k = 0; k < 4; ++k) {
        const int avant = board.envoyees;
        ASSERT_TRUE(QTest::qWaitFor([&] { return board.envoyees > avant + 1; }, 30000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.NbreColonnes == 2; }, 30000));
        f.StartBtn->click();
    }
    EXPECT_EQ(f.grapheA->NbrePoints(), 4);
    EXPECT_EQ(f.grapheA->monde[2]->Valeur[3], 2.5);
    f.TimerGrapheTimer();
    EXPECT_EQ(f.labelVoie[0]->text(), QStringLiteral("index=4"));
    EXPECT_TRUE(f.labelVoie[2]->text().startsWith(QStringLiteral("Y=2.5")));
    f.MesurielBtn->click();
    ASSERT_GE(NbrePages, 1);
    EXPECT_EQ(pages[pageCourante]->nmes(), 4);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ArduinoVoie, CommandsCarryTheirTerminatorButTheStartCommandNone)
{
    TArduinoForm &f = ouvre();
    f.terminateur = tCRLF;
    f.CommandEdit->setText(QStringLiteral("Set"));
    ASSERT_TRUE(f.SendBtn[0]->isEnabled());
    f.SendBtn[0]->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.recu == QByteArray("Set\r\n"); }, 30000));
    EXPECT_EQ(board.commandes, QStringList{QStringLiteral("Set\r")});

    f.pointparpoint = false;
    f.startCommand = QStringLiteral("S");
    f.AppliqueMode();
    f.OuvreVoie();
    f.StartBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.recu == QByteArray("Set\r\nS"); }, 30000));
}

// The board streams "n,2n" every 10 ms and the window reads each line at the board's instant:
// line 0 sets the origin, each sweep ends at its first line past 0.3 s (line 31, then 62)
// and sends "S" again; the graph shows the last complete sweep.
TEST_F(ArduinoVoie, FreeRunningSendsTheStartCommandAtEachSweep)
{
    TArduinoForm &f = ouvre();
    f.pointparpoint = false;
    f.modeTemps = mRelaxe;
    f.dureeMax = 0.3;
    f.startCommand = QStringLiteral("S");
    f.AppliqueMode();
    f.OuvreVoie();
    horlogeDeLaCarte(f);
    fluxSimple(10);
    board.retenue = [&] { return board.recu.count('S') >= 3; }; // two sweeps are over
    f.StartBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.recu.count('S') >= 3; }, 60000));
    f.StopBtnClick();
    EXPECT_EQ(board.recu, QByteArray("SSS"));
    ASSERT_EQ(f.grapheA->NbrePoints(), 31);
    for (int j = 0; j < 31; ++j) {
        EXPECT_EQ(f.grapheA->monde[1]->Valeur[std::size_t(j)], 32 + j) << "point " << j;
        EXPECT_DOUBLE_EQ(f.grapheA->monde[0]->Valeur[std::size_t(j)], 0.01 * (j + 1)) << "point " << j;
    }
    capture(&f, QStringLiteral("arduinoBalayage"));
}

TEST_F(ArduinoVoie, ASecondOpeningOfTheDeviceIsAProblem)
{
    SerialLink autre;
    autre.DeviceName = board.nom;
    ASSERT_TRUE(autre.Ouvre());
    TArduinoForm &f = montreArduino();
    EXPECT_FALSE(f.VoieSerie->Active());
    EXPECT_EQ(messages(), std::vector<QString>{constmes::ProblemeVoieSerie});
    EXPECT_FALSE(f.StartBtn->isEnabled());
}

TEST_F(ArduinoVoie, AnUnpluggedBoardGivesOneMessageAndKeepsThePoints)
{
    TArduinoForm &f = ouvre();
    board.Cadence(10, [](int) { return QByteArray("1,2\n"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.NbreColonnes == 2; }, 30000));
    f.StartBtnClick();
    f.StartBtnClick();
    board.FermeMaitre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().empty(); }, 30000));
    EXPECT_FALSE(f.TimerAcq->isActive()); // reading is over: no second message can come
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::VerifierVoieSerie});
    EXPECT_FALSE(f.VoieSerie->Active());
    EXPECT_FALSE(f.StartBtn->isEnabled());
    EXPECT_TRUE(f.ToolsBtn->isEnabled());
    EXPECT_EQ(f.grapheA->NbrePoints(), 2);
}

TEST_F(ArduinoVoie, AbandonInTheOptionsChangesNothingAndReopensThePort)
{
    TArduinoForm &f = ouvre();
    f.dureeMax = 7;
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TArduinoDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->TempsRB->setChecked(true);
        dlg->DureeMaxSE->setValue(99);
        dlg->EscapeBtn->click();
    });
    f.ToolsBtn->click();
    EXPECT_TRUE(f.pointparpoint);
    EXPECT_EQ(f.dureeMax, 7);
    EXPECT_TRUE(f.VoieSerie->Active());
    EXPECT_TRUE(f.StartBtn->isEnabled());

    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TArduinoDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->TempsRB->setChecked(true);
        dlg->DureeMaxSE->setValue(99);
        dlg->OKbtn->click();
    });
    f.ToolsBtn->click();
    EXPECT_FALSE(f.pointparpoint);
    EXPECT_EQ(f.dureeMax, 99);
    EXPECT_TRUE(f.VoieSerie->Active());
}

// The sketch with the board's clock: after "S", "t,n,2n" every 10 ms with t = n / 100 s.
TEST_F(ArduinoVoie, RollingOnTheBoardsClockKeepsTheLastDurationInOrder)
{
    TArduinoForm &f = ouvre();
    options(f, [](TArduinoDlg &dlg) {
        dlg.ExTempsArduinoBtn->click();
        dlg.DureeMaxSE->setValue(1);
    });
    ASSERT_EQ(f.modeTemps, mRoll);
    ASSERT_TRUE(f.tempsArduino);
    const auto temps = [](int n) { return QByteArray::number(n / 100.0, 'f', 2); };
    board.Flux(10, [temps](int k) {
        const int n = 10000 + k;
        return temps(n) + ',' + QByteArray::number(n) + ',' + QByteArray::number(2 * n) + "\r\n";
    }, "S");
    f.StartBtn->click();
    // More than two durations on the board's clock.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->monde[0]->valeurC > 2.6; }, 60000));
    f.StopBtn->click();
    capture(&f, QStringLiteral("arduinoRouleau"));
    const double dernier = f.grapheA->monde[1]->valeurC;
    const long long origine = std::llround(f.tempsZero * 100); // in the board's hundredths
    traitements(f);
    const int N = pages[pageCourante]->nmes();
    ASSERT_GT(N, 50);
    const TVecteur &t = colonne(QStringLiteral("temps")), &x = colonne(QStringLiteral("X")),
                   &y = colonne(QStringLiteral("Y"));
    EXPECT_EQ(x[N - 1], dernier);
    // Every line in the order sent, each at the board's time minus one origin, exact to the
    // board's hundredth: the difference of the counts, divided once.
    const auto tempsPage = [&](double n) {
        return double(std::llround(ChaineVersReel(QString::fromLatin1(temps(int(n)))) * 100) - origine) / 100;
    };
    for (int j = 0; j < N; ++j) {
        const double n = x[0] + j;
        EXPECT_EQ(x[j], n) << "row " << j;
        EXPECT_EQ(y[j], 2 * n) << "row " << j;
        EXPECT_EQ(t[j], tempsPage(n)) << "row " << j;
    }
    // The last second, no more: the line before the first lies further back.
    EXPECT_LE(t[N - 1] - t[0], 1.0);
    EXPECT_GT(t[N - 1] - tempsPage(x[0] - 1), 1.0);
    EXPECT_EQ(f.grapheA->monde[0]->nom, QStringLiteral("temps")); // the live graph's axis too
}

// The board's-clock sketch goes on sending after "Stop" (it has no stop command): those lines
// are read, but the page holds the sweep's time and channels, and no quantity more.
TEST_F(ArduinoVoie, LinesAfterStopAddNoChannelToThePage)
{
    TArduinoForm &f = ouvre();
    options(f, [](TArduinoDlg &dlg) { dlg.ExTempsArduinoBtn->click(); });
    ASSERT_TRUE(f.tempsArduino);
    board.Flux(10, [](int k) {
        return QByteArray::number(k / 100.0, 'f', 2) + ',' + QByteArray::number(k) + ',' + QByteArray::number(2 * k)
               + "\r\n";
    }, "S");
    f.StartBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->NbrePoints() > 20; }, 60000));
    f.StopBtn->click();
    const int avantArret = int(board.lignes.size() - board.debutFlux);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.liste.size() == 3 && f.liste[1].toInt() > avantArret + 2; }, 30000));
    EXPECT_EQ(f.NbreColonnes, 2);
    const int N = f.grapheA->NbrePoints();
    f.MesurielBtn->click();
    ASSERT_EQ(pages[pageCourante]->nmes(), N);
    EXPECT_EQ(IndexNom(QStringLiteral("Z")), grandeurInconnue);
    const TVecteur &x = colonne(QStringLiteral("X")), &y = colonne(QStringLiteral("Y"));
    for (int j = 0; j < N; ++j)
        EXPECT_EQ(y[j], 2 * x[j]) << "row " << j;
}

// The sketch without commands, dated by the computer, which reads each line at the instant
// the board sent it; the board's timing drifts after a while, so that a later second holds
// more lines than the first.
TEST_F(ArduinoVoie, RollingOnTheComputersClockDropsNoLine)
{
    TArduinoForm &f = ouvre();
    options(f, [](TArduinoDlg &dlg) {
        dlg.ExTempsBtn->click();
        dlg.DureeMaxSE->setValue(1);
    });
    ASSERT_EQ(f.modeTemps, mRoll);
    ASSERT_FALSE(f.tempsArduino);
    horlogeDeLaCarte(f);
    fluxSimple(10);
    f.StartBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.lignes.size() >= 130; }, 60000));
    board.PeriodeFlux(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.lignes.size() >= 330; }, 60000));
    board.ArreteFlux();
    const double derniere = double(board.lignes.size() - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->monde[1]->valeurC == derniere; }, 30000)); // every line read
    f.StopBtn->click();
    traitements(f);
    const int N = pages[pageCourante]->nmes();
    ASSERT_GT(N, 110); // more than the first second's 100 lines
    const TVecteur &t = colonne(QStringLiteral("temps")), &x = colonne(QStringLiteral("X")),
                   &y = colonne(QStringLiteral("Y"));
    EXPECT_EQ(x[N - 1], derniere);
    ASSERT_GE(x[0], 1);
    // The lines of the last second on the board's clock, none missing, each at its time.
    const auto date = [&](double n) { return board.dates.at(std::size_t(n)); };
    for (int j = 0; j < N; ++j) {
        EXPECT_EQ(x[j], x[0] + j) << "row " << j;
        EXPECT_EQ(y[j], 2 * x[j]) << "row " << j;
        EXPECT_NEAR(t[j] - t[0], double(date(x[j]) - date(x[0])) / 1000, 1e-9) << "row " << j;
        EXPECT_LE(date(derniere) - date(x[j]), 1000) << "row " << j;
        if (j > 0) {
            EXPECT_GT(t[j], t[j - 1]) << "row " << j;
        }
    }
    EXPECT_GE(date(derniere) - date(x[0] - 1), 1000); // the line before is older
}

TEST_F(ArduinoVoie, AChangeOfModeStartsANewAcquisition)
{
    TArduinoForm &f = ouvre();
    fluxSimple(10);
    options(f, [](TArduinoDlg &dlg) {
        dlg.ExTempsBtn->click();
        dlg.DureeMaxSE->setValue(1);
    });
    f.StartBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->NbrePoints() > 10; }, 30000));
    f.StopBtn->click();
    const int temporels = f.grapheA->NbrePoints();
    ASSERT_GT(temporels, 10);
    traitements(f);
    EXPECT_EQ(pages[pageCourante]->nmes(), temporels);

    // Transferred: nothing is lost, no question; point mode starts from index 0.
    TArduinoForm &g = ouvre();
    options(g, [](TArduinoDlg &dlg) { dlg.PointRB->setChecked(true); });
    EXPECT_TRUE(messages().empty());
    ASSERT_TRUE(g.pointparpoint);
    std::vector<double> lus;
    for (int k = 0; k < 4; ++k) {
        const std::size_t avant = board.lignes.size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return board.lignes.size() > avant + 1; }, 30000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return g.grapheA->monde[1]->valeurC >= double(avant); }, 30000));
        lus.push_back(g.grapheA->monde[1]->valeurC);
        g.StartBtn->click();
    }
    g.TimerGrapheTimer();
    EXPECT_EQ(g.labelVoie[0]->text(), QStringLiteral("index=4"));

    // Not transferred: the user is asked; "Non" keeps the mode and the points.
    dialogues->reponses = {TreponseDialogue::Non, TreponseDialogue::Oui};
    const auto rouleau = [](TArduinoDlg &dlg) { dlg.ExTempsBtn->click(); };
    options(g, rouleau);
    EXPECT_EQ(messages(), std::vector<QString>{constmes::PointsNonTransferesPerdus});
    EXPECT_TRUE(g.pointparpoint);
    EXPECT_EQ(g.grapheA->NbrePoints(), 4);
    traitements(g);
    ASSERT_EQ(pages[pageCourante]->nmes(), 4);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(colonne(QStringLiteral("index"))[j], j);
        EXPECT_EQ(colonne(QStringLiteral("X"))[j], lus[std::size_t(j)]);
        EXPECT_EQ(colonne(QStringLiteral("Y"))[j], 2 * lus[std::size_t(j)]);
    }

    // "Oui": the new mode starts from empty counters.
    TArduinoForm &h = ouvre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.NbreColonnes == 2; }, 30000)); // a line of the port opened again
    h.StartBtn->click(); // a point not transferred
    options(h, rouleau);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_FALSE(h.pointparpoint);
    EXPECT_EQ(h.grapheA->NbrePoints(), 0);
    EXPECT_EQ(h.indiceCourant, 0);
    EXPECT_FALSE(h.MesurielBtn->isEnabled());
}

// A board reset or a cut cable: some lines lose their last field. The missing channel is a
// missing value, on the live graph and on the page, never a value of the sweep before; and
// the page keeps both channels whatever the last line held.
TEST_F(ArduinoVoie, AMissingFieldIsAMissingValueNeverAnOlderOne)
{
    TArduinoForm &f = ouvre();
    options(f, [](TArduinoDlg &dlg) {
        dlg.TempsRB->setChecked(true);
        dlg.tempsCB->setCurrentIndex(mDeclenche);
        dlg.TriggerCB->setCurrentIndex(tClavier);
        dlg.DureeMaxSE->setValue(1);
    });
    horlogeDeLaCarte(f);
    bool coupees = false; // from the second sweep on, one line in five loses its second field
    board.Flux(10, [&coupees](int k) {
        QByteArray l = QByteArray::number(k);
        if (!coupees)
            l += ",5000";
        else if (k % 5 != 3)
            l += ',' + QByteArray::number(2 * k);
        return l + "\r\n";
    });
    board.DemarreFlux();
    for (bool coupe : {false, true}) {
        coupees = coupe;
        f.StartBtn->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.StartBtn->isEnabled(); }, 60000)); // the sweep is over
    }
    f.PaintBox->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->monde[2]->maxi > 0; }, 30000));
    EXPECT_LT(f.grapheA->monde[2]->maxi, 5000); // no spike on the live graph
    capture(&f, QStringLiteral("arduinoChampManquant"));
    ASSERT_NO_FATAL_FAILURE(traitements(f));
    const int N = pages[pageCourante]->nmes();
    ASSERT_GT(N, 50);
    const TVecteur &x = colonne(QStringLiteral("X")), &y = colonne(QStringLiteral("Y"));
    int manquants = 0;
    for (int j = 0; j < N; ++j) {
        const QList<QByteArray> champs = board.lignes.at(std::size_t(x[j])).trimmed().split(',');
        if (champs.size() == 2) {
            EXPECT_EQ(y[j], champs[1].toDouble()) << "row " << j;
        } else {
            ++manquants;
            EXPECT_TRUE(std::isnan(y[j])) << "row " << j << ": " << y[j];
        }
    }
    EXPECT_GT(manquants, 5);
}

// In point mode the point of a short line has no value for the missing channel, rather
// than the value of the line before.
TEST_F(ArduinoVoie, APointOfAShortLineLacksTheMissingChannel)
{
    TArduinoForm &f = ouvre();
    board.Cadence(10, [](int k) {
        return k % 2 == 0 ? QByteArray::number(k) + ",7\r\n" : QByteArray::number(k) + "\r\n";
    });
    for (int colonnes : {2, 1, 2, 1}) {
        const int avant = board.envoyees;
        ASSERT_TRUE(QTest::qWaitFor([&] { return board.envoyees > avant + 1; }, 30000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.NbreColonnes == colonnes; }, 30000));
        f.StartBtn->click();
    }
    ASSERT_NO_FATAL_FAILURE(traitements(f));
    ASSERT_EQ(pages[pageCourante]->nmes(), 4);
    const TVecteur &y = colonne(QStringLiteral("Y"));
    EXPECT_EQ(y[0], 7);
    EXPECT_TRUE(std::isnan(y[1])) << y[1];
    EXPECT_EQ(y[2], 7);
    EXPECT_TRUE(std::isnan(y[3])) << y[3];
}

// Closing the window with its title bar's button during a sweep ends the sweep as "Stop"
// does (the board gets the stop command); opened again from the menu, the window offers
// "Acquisition" only, and a new sweep runs as before.
TEST_F(ArduinoVoie, ClosingDuringASweepEndsIt)
{
    TArduinoForm &f = ouvre();
    options(f, [](TArduinoDlg &dlg) {
        dlg.ExTempsBtn->click();
        dlg.DureeMaxSE->setValue(1);
        dlg.stopEdit->setText(QStringLiteral("T"));
    });
    fluxSimple(10);
    f.StartBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->NbrePoints() > 5; }, 30000));
    ASSERT_TRUE(f.StopBtn->isEnabled());
    f.close();
    EXPECT_FALSE(f.tempsActif);
    EXPECT_FALSE(f.VoieSerie->Active());

    fenetre->ArduinoItem->trigger();
    ASSERT_EQ(ArduinoForm, &f);
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(f.StartBtn->isEnabled());
    EXPECT_FALSE(f.StopBtn->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.recu == QByteArray("T"); }, 30000));
    f.StartBtn->click();
    EXPECT_FALSE(f.StartBtn->isEnabled());
    EXPECT_TRUE(f.StopBtn->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->NbrePoints() > 5; }, 30000));
    f.StopBtn->click();
    EXPECT_TRUE(f.StartBtn->isEnabled());
    EXPECT_FALSE(f.StopBtn->isEnabled());
}

// Three transfers into one document, the second and third through Pages > "Nouvelle": the
// graph, in front all along, draws each new page at once, with its own range, and the
// quantity the values window defines is computed on it.
TEST_F(ArduinoVoie, EveryTransferIsDrawnAtOnceOnTheGraphInFront)
{
    board.Cadence(10, [](int k) { return QByteArray::number(k) + ',' + QByteArray::number(k % 10) + "\r\n"; });
    fenetre->ArduinoItem->trigger();
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        TArduinoForm &f = *ArduinoForm;
        ASSERT_TRUE(f.isVisible());
        for (int k = 0; k < 4; ++k) {
            const int avant = board.envoyees;
            ASSERT_TRUE(QTest::qWaitFor([&] { return board.envoyees > avant + 1; }, 30000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->monde[1]->valeurC >= avant; }, 30000));
            f.StartBtn->click();
        }
        f.MesurielBtn->click();
        ASSERT_NO_FATAL_FAILURE(transfertFait(page, QStringLiteral("Z"), QStringLiteral("X")));
    }
    capture(fenetre.get(), QStringLiteral("arduinoTroisTransferts"));
}

// The window used (last line "77,88"), closed, and its port held by the oscilloscope: shown
// again it says so and offers no "Acquisition"; nothing of the last line is shown or stored.
// Its port back, it records only what a line read since has brought, and says when none has.
TEST_F(ArduinoVoie, AWindowWhosePortIsHeldElsewhereRecordsNoValueOfItsLastLine)
{
    TArduinoForm &f = ouvre();
    QByteArray ligne = "77,88\r\n";
    board.Cadence(10, [&ligne](int) { return ligne; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.NbreColonnes == 2 && f.grapheA->monde[2]->valeurC == 88; }, 30000));
    f.close();
    fenetre->OscilloArduinoItem->trigger();
    ASSERT_NE(ArduinoOscilloForm, nullptr);
    ASSERT_TRUE(ArduinoOscilloForm->VoieSerie->Active());
    ligne = "5,6\r\n";
    fenetre->ArduinoItem->trigger();
    ASSERT_TRUE(f.isVisible());
    EXPECT_FALSE(f.VoieSerie->Active());
    EXPECT_EQ(messages(), std::vector<QString>{constmes::ProblemeVoieSerie});
    EXPECT_FALSE(f.StartBtn->isEnabled());
    f.StartBtn->click();
    EXPECT_EQ(f.grapheA->NbrePoints(), 0);
    EXPECT_EQ(f.labelVoie[1]->text(), QString());
    EXPECT_EQ(f.labelVoie[2]->text(), QString());
    capture(&f, QStringLiteral("arduinoVoieOccupee"));

    // The oscilloscope closed, the window shown again opens its port; no line yet.
    board.ArreteCadence();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.Vide(); }, 30000));
    ArduinoOscilloForm->close();
    f.close();
    dialogues->vus.clear();
    fenetre->ArduinoItem->trigger();
    ASSERT_TRUE(f.VoieSerie->Active());
    EXPECT_TRUE(f.StartBtn->isEnabled());
    f.StartBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::AucuneLigneRecue});
    EXPECT_EQ(f.grapheA->NbrePoints(), 0);
    board.Cadence(10, [&ligne](int) { return ligne; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.NbreColonnes == 2 && f.grapheA->monde[2]->valeurC == 6; }, 30000));
    f.StartBtn->click();
    ASSERT_EQ(f.grapheA->NbrePoints(), 1);
    EXPECT_EQ(f.grapheA->monde[1]->Valeur[0], 5);
    EXPECT_EQ(f.grapheA->monde[2]->Valeur[0], 6);
}

// Point by point after the board's clock was chosen: that temporal option, hidden in point
// mode, does not act; each field shows under its channel, as it is recorded.
TEST_F(ArduinoVoie, PointByPointShowsEachFieldAsRecordedWhateverTheHiddenClockOption)
{
    TArduinoForm &f = ouvre();
    options(f, [](TArduinoDlg &dlg) { dlg.ExTempsArduinoBtn->click(); });
    options(f, [](TArduinoDlg &dlg) { dlg.PointRB->setChecked(true); });
    ASSERT_TRUE(f.pointparpoint);
    ASSERT_TRUE(f.tempsArduino);
    board.Cadence(10, [](int) { return QByteArray("77,88\r\n"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.NbreColonnes == 2 && f.grapheA->monde[2]->valeurC == 88; }, 30000));
    f.StartBtn->click();
    f.TimerGrapheTimer();
    EXPECT_EQ(f.labelVoie[1]->text(), QStringLiteral("X=77 "));
    EXPECT_EQ(f.labelVoie[2]->text(), QStringLiteral("Y=88 "));
    EXPECT_EQ(f.grapheA->monde[1]->Valeur[0], 77);
    EXPECT_EQ(f.grapheA->monde[2]->Valeur[0], 88);
    capture(&f, QStringLiteral("arduinoPointApresTempsCarte"));
}

// A first window's options show its defaults: point by point, and, once "Temporel" is
// chosen, the triggered mode on a rising threshold, single shot.
TEST_F(ArduinoVoie, AFreshWindowsOptionsShowItsDefaults)
{
    TArduinoForm &f = ouvre();
    ASSERT_EQ(f.modeTemps, mDeclenche);
    QString mode, declenchement;
    bool point = false, monocoup = false;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TArduinoDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        point = dlg->PointRB->isChecked();
        dlg->TempsRB->setChecked(true);
        mode = dlg->tempsCB->currentText();
        declenchement = dlg->TriggerCB->currentText();
        monocoup = dlg->MonocoupCB->isChecked();
        capture(dlg, QStringLiteral("arduinoDlgDefaut"));
        dlg->EscapeBtn->click();
    });
    f.ToolsBtn->click();
    EXPECT_TRUE(point);
    EXPECT_EQ(mode, QStringLiteral("Déclenché"));
    EXPECT_EQ(declenchement, QStringLiteral("seuil montant"));
    EXPECT_TRUE(monocoup);
}

// The example sketches run at the speed their settings give the window: a window at its
// default speed, or at the speed an oscilloscope preset left (115200), on each example of
// the options, reads its sketch at the sketch's speed.
class ArduinoVoieVitesseDefaut : public ArduinoVoie
{
protected:
    ArduinoVoieVitesseDefaut() { iniAvant = "[Arduino]\nCom=" + board.nom.toUtf8() + '\n'; }
};

TEST_F(ArduinoVoieVitesseDefaut, EachExampleSketchRunsAtTheSpeedOfItsSettings)
{
    TArduinoForm &f = ouvre();
    ASSERT_EQ(BaudDeVitesse(f.VoieSerie->Vitesse), 9600);
    const QRegularExpression debut(QStringLiteral("Serial\\.begin\\((\\d+)\\)"));
    for (int avant : {14, 18}) {
        for (const char *nom : {"ExPointBtn", "ExEtalonBtn", "ExTempsBtn", "ExTempsArduinoBtn"}) {
            SCOPED_TRACE(std::string(nom) + " from " + std::to_string(BaudDeVitesse(avant)));
            f.VoieSerie->Vitesse = avant;
            bureau->fichiers.clear();
            options(f, [nom](TArduinoDlg &dlg) {
                auto *bouton = dlg.findChild<QPushButton *>(QString::fromLatin1(nom));
                ASSERT_NE(bouton, nullptr);
                ASSERT_TRUE(bouton->isVisible()); // its sketch is installed
                bouton->click();
            });
            ASSERT_EQ(bureau->fichiers.size(), 1);
            const QString croquis = QString::fromUtf8(contenu(bureau->fichiers[0]));
            const QRegularExpressionMatch m = debut.match(croquis);
            ASSERT_TRUE(m.hasMatch()) << bureau->fichiers[0].toStdString();
            EXPECT_EQ(m.captured(1).toInt(), BaudDeVitesse(f.VoieSerie->Vitesse));
        }
    }
    EXPECT_TRUE(messages().empty());
}

// --- threshold trigger

// The board of the trigger tests: after "S", line k every 20 ms with channel 1 =
// 100 sin(k/10) and channel 2 = k; with the board's clock its time k × 0.02 s comes first.
// The window watches channel 1, its range -100 .. 100 typed, the bar at mid scale.
class ArduinoVoieSeuil : public ArduinoVoie
{
protected:
    struct Cas
    {
        const char *nom;
        TTrigger declenchement;
        bool tempsArduino;
    };
    static constexpr Cas cas[] = {{"rising, computer's clock", tMontant, false},
                                  {"falling, computer's clock", tDescendant, false},
                                  {"rising, board's clock", tMontant, true},
                                  {"falling, board's clock", tDescendant, true}};
    static constexpr double Seuil = -100 + 200.0 * (1023 - 512) / 1023;

    // "Options": temporal, "Déclenché", that trigger, Monocoup or not, that clock, 1 s.
    void regle(TArduinoForm &f, const Cas &c, bool monocoup)
    {
        options(f, [&](TArduinoDlg &dlg) {
            dlg.TempsRB->setChecked(true);
            dlg.tempsCB->setCurrentIndex(mDeclenche);
            dlg.TriggerCB->setCurrentIndex(c.declenchement);
            dlg.MonocoupCB->setChecked(monocoup);
            dlg.TempsArduinoCB->setChecked(c.tempsArduino);
            dlg.DureeMaxSE->setValue(1);
            dlg.StartEdit->setText(QStringLiteral("S"));
        });
        f.grid->item(2, 2)->setText(QStringLiteral("-100"));
        f.grid->item(3, 2)->setText(QStringLiteral("100"));
        f.triggerTB->setValue(512);
        const bool tempsArduino = c.tempsArduino;
        board.Flux(20, [tempsArduino](int k) {
            QByteArray l = QByteArray::number(100 * std::sin(k / 10.0)) + ',' + QByteArray::number(k) + "\r\n";
            return tempsArduino ? QByteArray::number(0.02 * k, 'f', 2) + ',' + l : l;
        }, "S");
        board.retenue = nullptr;
    }
    // "Acquisition" until the window is in that state; the board holds its lines back while
    // it is, so that the state lasts until the test looks.
    void acquiertJusqua(TArduinoForm &f, const std::function<bool()> &etat)
    {
        board.retenue = etat;
        f.StartBtn->click();
        EXPECT_DOUBLE_EQ(f.seuilTrigger, Seuil);
        ASSERT_TRUE(QTest::qWaitFor(etat, 60000));
        board.ArreteFlux();
    }
    // Field i of line k of the last start, as the board sent it.
    double envoye(int k, int i, bool tempsArduino) const
    {
        const QList<QByteArray> champs = board.lignes.at(board.debutFlux + std::size_t(k)).trimmed().split(',');
        return ChaineVersReel(QString::fromLatin1(champs.at(tempsArduino ? i : i - 1)));
    }
    bool franchit(const Cas &c, int k) const
    {
        const double avant = envoye(k - 1, 1, c.tempsArduino), v = envoye(k, 1, c.tempsArduino);
        return c.declenchement == tMontant ? avant < Seuil && v >= Seuil : avant > Seuil && v <= Seuil;
    }
    // The first crossing of a sweep: line 0 only sets the time origin and line 1 is the
    // first one watched.
    int premierFranchissement(const Cas &c) const
    {
        int k = 2;
        while (!franchit(c, k))
            ++k;
        return k;
    }
    // The page of "Traitements" holds one sweep: the lines the board sent from a crossing of
    // the threshold on, none missing, the crossing line at time 0 and time going up, on the
    // board's clock its times; a complete sweep ends with its first line past 1 s. The first
    // line of the page.
    int pageDUnBalayage(TArduinoForm &f, const Cas &c, bool complet)
    {
        traitements(f);
        const int N = pages[pageCourante]->nmes();
        EXPECT_GE(N, 2);
        if (N < 2)
            return -1;
        const TVecteur &t = colonne(QStringLiteral("temps")), &x = colonne(QStringLiteral("X")),
                       &y = colonne(QStringLiteral("Y"));
        const int k0 = int(y[0]);
        EXPECT_GE(k0, 1);
        if (k0 < 1)
            return -1;
        const int envoyees = int(board.lignes.size() - board.debutFlux);
        EXPECT_LE(k0 + N, envoyees);
        if (k0 + N > envoyees)
            return -1;
        EXPECT_TRUE(franchit(c, k0)) << "line " << k0;
        EXPECT_EQ(t[0], 0);
        for (int j = 0; j < N; ++j) {
            EXPECT_EQ(y[j], k0 + j) << "row " << j;
            EXPECT_EQ(x[j], envoye(k0 + j, 1, c.tempsArduino)) << "row " << j;
            if (j > 0) {
                EXPECT_GT(t[j], t[j - 1]) << "row " << j;
            }
            if (c.tempsArduino) { // exact to the board's hundredth, without binary noise
                const auto centiemes = [&](int k) { return std::llround(envoye(k, 0, true) * 100); };
                EXPECT_EQ(t[j], double(centiemes(k0 + j) - centiemes(k0)) / 100) << "row " << j;
            }
        }
        if (complet) {
            EXPECT_GT(t[N - 1], 1.0);
            EXPECT_LE(t[N - 2], 1.0);
        } else
            EXPECT_LE(t[N - 1], 1.0);
        return k0;
    }
};

// Monocoup: the sweep begins at the first crossing and stops after its duration.
TEST_F(ArduinoVoieSeuil, ASingleShotSweepStartsAtItsCrossingLineAtTimeZero)
{
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        TArduinoForm &f = ouvre();
        regle(f, c, true);
        acquiertJusqua(f, [&] { return !f.tempsActif; });
        EXPECT_EQ(pageDUnBalayage(f, c, true), premierFranchissement(c));
    }
}

// Re-armed: waiting for the next crossing keeps the last sweep whole; a later sweep starts
// at its own crossing, at time 0 again.
TEST_F(ArduinoVoieSeuil, ARearmedTriggerKeepsItsLastSweepWhileWaitingAndStartsEachAtItsCrossing)
{
    for (const Cas &c : {cas[0], cas[3]}) { // each clock
        SCOPED_TRACE(c.nom);
        TArduinoForm &f = ouvre();
        regle(f, c, false);
        acquiertJusqua(f, [&] {
            const TmondeArduino &k = *f.grapheA->monde[2];
            return !f.PremierAppel && f.attenteTrigger && f.grapheA->NbrePoints() > 0
                   && k.valeurC > k.Valeur[std::size_t(f.grapheA->NbrePoints() - 1)];
        });
        f.StopBtn->click();
        pageDUnBalayage(f, c, true);

        TArduinoForm &g = ouvre();
        acquiertJusqua(g, [&] { return !g.PremierAppel && !g.attenteTrigger && g.indiceCourant >= 10; });
        g.StopBtn->click();
        EXPECT_GT(pageDUnBalayage(g, c, false), premierFranchissement(c));
        EXPECT_GE(pages[pageCourante]->nmes(), 10);
    }
}

// Waiting for the crossing: the window says so, with the watched value and the threshold, and
// no time counts however long it waits; the crossing starts the count from 0.
TEST_F(ArduinoVoieSeuil, AWaitingTriggerSaysSoAndCountsNoTime)
{
    TArduinoForm &f = ouvre();
    regle(f, cas[0], true);
    double niveau = -50;
    board.Flux(20, [&niveau](int k) { return QByteArray::number(niveau) + ',' + QByteArray::number(k) + "\r\n"; }, "S");
    f.StartBtn->click();
    // More than the sweep's duration of 1 s below the threshold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.lignes.size() > 70 && f.grapheA->monde[2]->valeurC > 60; }, 60000));
    f.TimerGrapheTimer();
    ASSERT_TRUE(f.attenteTrigger);
    EXPECT_EQ(f.labelVoie[0]->text(), QStringLiteral("Attente du déclenchement : X=-50.0 (seuil ")
                                          + FormatChiffres(Seuil, 3) + u')');
    EXPECT_EQ(f.grapheA->monde[0]->valeurC, 0);
    EXPECT_TRUE(f.PanelVoies->isVisible());
    // With a unit the whole text still shows, beside the channels' values.
    f.grid->item(1, 2)->setText(QStringLiteral("V"));
    f.TimerGrapheTimer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // laid out again
    EXPECT_EQ(f.labelVoie[0]->text(), QStringLiteral("Attente du déclenchement : X=-50.0 V (seuil ")
                                          + FormatChiffres(Seuil, 3) + QStringLiteral(" V)"));
    for (int k = 0; k <= 2; ++k)
        EXPECT_GE(f.labelVoie[std::size_t(k)]->width(), f.labelVoie[std::size_t(k)]->sizeHint().width()) << k;
    capture(&f, QStringLiteral("arduinoAttenteSeuil"));
    niveau = 50;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.attenteTrigger && f.grapheA->NbrePoints() > 3; }, 60000));
    f.TimerGrapheTimer();
    EXPECT_TRUE(f.labelVoie[0]->text().startsWith(QStringLiteral("t="))) << f.labelVoie[0]->text().toStdString();
    EXPECT_GT(f.grapheA->monde[0]->valeurC, 0);
    f.StopBtn->click();
}

class ArduinoSansVoie : public AcquisitionDemarree
{
protected:
    void SetUp() override
    {
        AcquisitionDemarree::SetUp();
        if (!SerialLink::EnumDevices().isEmpty())
            GTEST_SKIP() << "this machine has a serial device";
        demarre();
    }
};

TEST_F(ArduinoSansVoie, NoDeviceIsSaidAtCreationAndOnOptions)
{
    TArduinoForm &f = montreArduino();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.StartBtn->isEnabled());
    f.ToolsBtn->click();
    EXPECT_EQ(messages(), (std::vector<QString>{constmes::PasDeVoieSerie, constmes::PasDeVoieSerie}));
    EXPECT_EQ(ArduinoDlg, nullptr);
}

} // namespace
