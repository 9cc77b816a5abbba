// The Arduino window on a serial device: a simulated board on a pseudo-terminal.
#include "acquisition_fixture.h"
#include "fakeBoard.h"

#include "acquisition/arduinoDlg.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/dialogueScripte.h"
#include "numerics/saisienombre.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class ArduinoVoie : public AcquisitionDemarree
{
protected:
    ArduinoVoie()
    {
        iniAvant = "[Arduino]\nCom=" + board.nom.toUtf8() + "\nBaud=18\n";
    }
    void SetUp() override
    {
        ASSERT_TRUE(board.ok());
        AcquisitionDemarree::SetUp();
        SerialLink::DevicesAjoutes = {board.nom};
        demarre();
    }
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
    static const TVecteur &colonne(const QString &nom) { return *pages[pageCourante]->ValeurVar[IndexNom(nom)]; }
    // "Traitements", once the live graph has drawn both channels.
    static void traitements(TArduinoForm &f)
    {
        f.PaintBox->update();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->mondeMax == 2; }, 5000));
        f.MesurielBtn->click();
    }

    FakeBoard board;
};

TEST_F(ArduinoVoie, PointModeEndToEnd)
{
    TArduinoForm &f = ouvre();
    ASSERT_TRUE(f.StartBtn->isEnabled());
    board.Cadence(10, [](int k) { return QByteArray::number(k % 50) + ",2.5\r\n"; });
    for (int k = 0; k < 4; ++k) {
        const int avant = board.envoyees;
        ASSERT_TRUE(QTest::qWaitFor([&] { return board.envoyees > avant + 1; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.NbreColonnes == 2; }, 10000));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.recu == QByteArray("Set\r\n"); }, 10000));
    EXPECT_EQ(board.commandes, QStringList{QStringLiteral("Set\r")});

    f.pointparpoint = false;
    f.startCommand = QStringLiteral("S");
    f.AppliqueMode();
    f.OuvreVoie();
    f.StartBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.recu == QByteArray("Set\r\nS"); }, 10000));
}

TEST_F(ArduinoVoie, FreeRunningSendsTheStartCommandAtEachSweep)
{
    TArduinoForm &f = ouvre();
    f.pointparpoint = false;
    f.modeTemps = mRelaxe;
    f.dureeMax = 0.3;
    f.startCommand = QStringLiteral("S");
    f.AppliqueMode();
    f.OuvreVoie();
    board.Cadence(10, [](int k) { return QByteArray::number(k) + "\n"; });
    f.StartBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.recu.count('S') >= 3; }, 10000));
    EXPECT_GT(f.grapheA->NbrePoints(), 9);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.NbreColonnes == 2; }, 10000));
    f.StartBtnClick();
    f.StartBtnClick();
    board.FermeMaitre();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().empty(); }, 10000));
    QTest::qWait(200);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->monde[0]->valeurC > 2.6; }, 20000));
    f.StopBtn->click();
    capture(&f, QStringLiteral("arduinoRouleau"));
    const double dernier = f.grapheA->monde[1]->valeurC;
    const double origine = f.tempsZero;
    traitements(f);
    const int N = pages[pageCourante]->nmes();
    ASSERT_GT(N, 50);
    const TVecteur &t = colonne(QStringLiteral("temps")), &x = colonne(QStringLiteral("X")),
                   &y = colonne(QStringLiteral("Y"));
    EXPECT_EQ(x[N - 1], dernier);
    // Every line in the order sent, each at the board's time minus one origin.
    const auto tempsPage = [&](double n) { return ChaineVersReel(QString::fromLatin1(temps(int(n)))) - origine; };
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

// The sketch without commands, dated by the computer; the board's timing drifts after a
// while, so that a later second holds more lines than the first.
TEST_F(ArduinoVoie, RollingOnTheComputersClockDropsNoLine)
{
    TArduinoForm &f = ouvre();
    options(f, [](TArduinoDlg &dlg) {
        dlg.ExTempsBtn->click();
        dlg.DureeMaxSE->setValue(1);
    });
    ASSERT_EQ(f.modeTemps, mRoll);
    ASSERT_FALSE(f.tempsArduino);
    fluxSimple(10);
    f.StartBtn->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.lignes.size() >= 130; }, 20000));
    board.PeriodeFlux(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.lignes.size() >= 330; }, 20000));
    board.ArreteFlux();
    QTest::qWait(200); // every line read
    f.StopBtn->click();
    traitements(f);
    const int N = pages[pageCourante]->nmes();
    ASSERT_GT(N, 50);
    const TVecteur &t = colonne(QStringLiteral("temps")), &x = colonne(QStringLiteral("X")),
                   &y = colonne(QStringLiteral("Y"));
    EXPECT_EQ(x[N - 1], double(board.lignes.size() - 1));
    for (int j = 0; j < N; ++j) {
        EXPECT_EQ(x[j], x[0] + j) << "row " << j;
        EXPECT_EQ(y[j], 2 * x[j]) << "row " << j;
        if (j > 0) {
            EXPECT_GE(t[j], t[j - 1]) << "row " << j;
        }
    }
    EXPECT_LE(t[N - 1] - t[0], 1.0);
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.grapheA->NbrePoints() > 10; }, 10000));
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return board.lignes.size() > avant + 1; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return g.grapheA->monde[1]->valeurC >= double(avant); }, 5000));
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
    h.StartBtn->click(); // a point not transferred
    options(h, rouleau);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_FALSE(h.pointparpoint);
    EXPECT_EQ(h.grapheA->NbrePoints(), 0);
    EXPECT_EQ(h.indiceCourant, 0);
    EXPECT_FALSE(h.MesurielBtn->isEnabled());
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
