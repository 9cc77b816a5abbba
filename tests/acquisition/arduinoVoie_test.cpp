// The Arduino window on a serial device: a simulated board on a pseudo-terminal.
#include "acquisition_fixture.h"
#include "fakeBoard.h"

#include "acquisition/arduinoDlg.h"
#include "document/modele/pages.h"
#include "numerics/constmes.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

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

    FakeBoard board;
};

TEST_F(ArduinoVoie, PointModeEndToEnd)
{
    TArduinoForm &f = ouvre();
    ASSERT_TRUE(f.StartBtn->isEnabled());
    board.Cadence(10, [](int k) { return QByteArray::number(k % 50) + ",2.5\r\n"; });
    for (int k = 0; k < 4; ++k) {
        const int avant = board.envoyees;
        QTRY_VERIFY(board.envoyees > avant + 1);
        QTRY_COMPARE(f.NbreColonnes, 2);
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
    QTRY_COMPARE(board.recu, QByteArray("Set\r\n"));
    EXPECT_EQ(board.commandes, QStringList{QStringLiteral("Set\r")});

    f.pointparpoint = false;
    f.startCommand = QStringLiteral("S");
    f.AppliqueMode();
    f.OuvreVoie();
    f.StartBtnClick();
    QTRY_COMPARE(board.recu, QByteArray("Set\r\nS"));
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
    QTRY_VERIFY_WITH_TIMEOUT(board.recu.count('S') >= 3, 10000);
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
    QTRY_COMPARE(f.NbreColonnes, 2);
    f.StartBtnClick();
    f.StartBtnClick();
    board.FermeMaitre();
    QTRY_VERIFY(!messages().empty());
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
