// The oscilloscope's options dialog: the oversampling factor's bounds, the board presets and
// their example programs, the transfers both ways.
#include "oscillo_fixture.h"

#include "acquisition/arduinoOscilloDlg.h"
#include "numerics/constmes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Before each test, the program is started, the oscilloscope window is shown and a fresh options
// dialog is built on that window.
class OscilloOptions : public OscilloDemarre
{
protected:
    void SetUp() override
    {
        OscilloDemarre::SetUp();
        demarre();
        f = &montreOscillo();
        dlg = std::make_unique<TArduinoOscilloDlg>(f);
    }
    void TearDown() override
    {
        // The dialog is released before the inherited teardown takes down the window it was built
        // on.
        dlg.reset();
        OscilloDemarre::TearDown();
    }
    TArduinoOscilloForm *f = nullptr;
    std::unique_ptr<TArduinoOscilloDlg> dlg;
};

TEST_F(OscilloOptions, TheOversamplingFactorStaysWithinTheLargestBlock)
{
    // Each case gives the point count, whether the oversampling box, spin box and label stay shown
    // (and the box checked), and the spin box's maximum. Points times maximum never exceeds 8192:
    // for example 1024 × 8 and 4096 × 2.
    struct Cas
    {
        const char *points;
        bool caseVisible;
        int maxi;
    };
    const Cas cas[] = {{"256", true, 16}, {"512", true, 16}, {"1024", true, 8}, {"4096", true, 2}, {"8192", false, 2}};
    for (const Cas &c : cas) {
        // The box is checked again before each choice, so the unchecking at 8192 points is seen to
        // come from the point count.
        dlg->SincCB->setChecked(true);
        dlg->NbreCB->setCurrentText(QString::fromUtf8(c.points));
        EXPECT_EQ(!dlg->SincCB->isHidden(), c.caseVisible) << c.points;
        EXPECT_EQ(dlg->SincCB->isChecked(), c.caseVisible) << c.points;
        EXPECT_EQ(dlg->sincSB->maximum(), c.maxi) << c.points;
        EXPECT_EQ(!dlg->sincSB->isHidden(), c.caseVisible) << c.points;
        EXPECT_EQ(!dlg->LabelSinc->isHidden(), c.caseVisible) << c.points;
    }
    // Unchecking the box hides the spin box and its label, while the box itself stays.
    dlg->NbreCB->setCurrentText(QStringLiteral("256"));
    dlg->SincCB->setChecked(false);
    EXPECT_TRUE(dlg->sincSB->isHidden());
    EXPECT_TRUE(dlg->LabelSinc->isHidden());
}

TEST_F(OscilloOptions, PresetsShowWhenTheirProgramExistsAndOpenIt)
{
    // Only the Uno and Curie sketches exist, so the Due button stays hidden.
    QTemporaryDir rep;
    RepArduino = rep.path() + u'/';
    for (const char *ino : {"oscillo/oscillo.ino", "oscilloCurie101/oscilloCurie101.ino"}) {
        const QString chemin = RepArduino + QString::fromUtf8(ino);
        QDir().mkpath(QFileInfo(chemin).path());
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    }
    dlg->show();
    EXPECT_TRUE(dlg->UnoBtn->isVisible());
    EXPECT_TRUE(dlg->CurieBtn->isVisible());
    EXPECT_FALSE(dlg->DueBtn->isVisible());
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Options oscillo Arduino"));

    struct Cas
    {
        QPushButton *bouton;
        const char *resolution, *points, *vitesse, *programme;
    };
    // Each preset button sets its resolution, point count and baud rate, and opens its sketch
    // under RepArduino.
    const Cas cas[] = {{dlg->UnoBtn, "10 bits (usuel)", "1024", "115200", "oscillo/oscillo.ino"},
                       {dlg->CurieBtn, "10 bits (usuel)", "512", "57600", "oscilloCurie101/oscilloCurie101.ino"},
                       {dlg->DueBtn, "12 bits (Due)", "256", "115200", "oscilloDue/oscilloDue.ino"}};
    for (const Cas &c : cas) {
        // Before each click, all three lists are moved to other entries and the desktop's record
        // is cleared, so each expectation shows only what that preset set. The hidden Due button
        // still applies its preset when clicked.
        dlg->ResolutionCB->setCurrentIndex(3);
        dlg->NbreCB->setCurrentIndex(5);
        dlg->BaudCB->setCurrentIndex(0);
        bureau->fichiers.clear();
        c.bouton->click();
        EXPECT_EQ(dlg->ResolutionCB->currentText(), QString::fromUtf8(c.resolution));
        EXPECT_EQ(dlg->NbreCB->currentText(), QString::fromUtf8(c.points));
        EXPECT_EQ(dlg->BaudCB->currentText(), QString::fromUtf8(c.vitesse));
        EXPECT_EQ(bureau->fichiers, QStringList{RepArduino + QString::fromUtf8(c.programme)});
    }
    // While the desktop accepts every opening, no message is shown.
    EXPECT_TRUE(messages().empty());
    // Once the desktop refuses, the Uno preset reports ImpossibleTrouver with a carriage return
    // and the sketch's path.
    bureau->accepte = false;
    dlg->UnoBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::ImpossibleTrouver + u'\r' + RepArduino
                                               + QStringLiteral("oscillo/oscillo.ino")});
    dlg->SincCB->setChecked(true);
    capture(dlg.get(), QStringLiteral("oscilloArduinoDlg"));
}

TEST_F(OscilloOptions, TheDialogShowsAndGivesBackTheSettings)
{
    // ListeVoies fills SerialDevices from the two simulated devices, and the dialog's device list
    // holds exactly that many entries.
    SerialLink::DevicesAjoutes = {QStringLiteral("/dev/a"), QStringLiteral("/dev/b")};
    f->ListeVoies();
    f->VoieSerie->DeviceName = QStringLiteral("/dev/b");
    // Ordinal 18 is shown as "115200"; choosing "57600" below writes back ordinal 17.
    f->VoieSerie->Vitesse = 18;
    f->NbrePointsArduino = 2048;
    f->resolution = r12bits;
    f->grapheA->avecSinc = true;
    f->grapheA->ordreSinc = 3;
    f->OptionsVersDialogue(*dlg);
    EXPECT_EQ(dlg->DeviceNameCB->count(), f->SerialDevices.size());
    EXPECT_EQ(dlg->DeviceNameCB->currentText(), QStringLiteral("/dev/b"));
    EXPECT_EQ(dlg->BaudCB->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(dlg->NbreCB->currentText(), QStringLiteral("2048"));
    EXPECT_EQ(dlg->ResolutionCB->currentText(), QStringLiteral("12 bits (Due)"));
    EXPECT_TRUE(dlg->SincCB->isChecked());
    EXPECT_EQ(dlg->sincSB->value(), 3);

    dlg->DeviceNameCB->setCurrentText(QStringLiteral("/dev/a"));
    dlg->BaudCB->setCurrentText(QStringLiteral("57600"));
    dlg->NbreCB->setCurrentText(QStringLiteral("512"));
    dlg->ResolutionCB->setCurrentIndex(0);
    // 16 is allowed with 512 points, matching the maximum checked in the first test.
    dlg->sincSB->setValue(16);
    f->DialogueVersOptions(*dlg);
    EXPECT_EQ(f->VoieSerie->DeviceName, QStringLiteral("/dev/a"));
    EXPECT_EQ(f->VoieSerie->Vitesse, 17);
    EXPECT_EQ(f->NbrePointsArduino, 512);
    EXPECT_EQ(f->resolution, r8bits);
    EXPECT_EQ(f->grapheA->ordreSinc, 16);
    EXPECT_TRUE(f->grapheA->avecSinc);
    EXPECT_EQ(f->grapheA->monde[0]->FmaxiStr, QStringLiteral("256000.0")); // 512 x 500 µs

    // Unchecking the box clears avecSinc on the next transfer back.
    dlg->SincCB->setChecked(false);
    f->DialogueVersOptions(*dlg);
    EXPECT_FALSE(f->grapheA->avecSinc);
    f->NbrePointsArduino = 300; // no such entry: the list stays
    f->OptionsVersDialogue(*dlg);
    EXPECT_EQ(dlg->NbreCB->currentText(), QStringLiteral("512"));
}

TEST_F(OscilloOptions, WithoutADeviceOptionsSayThereIsNone)
{
    // The simulated devices are cleared; if the real machine still lists a device, the test cannot
    // run.
    SerialLink::DevicesAjoutes.clear();
    if (!SerialLink::EnumDevices().isEmpty())
        GTEST_SKIP() << "this machine has a board";
    // With no device, the tools button shows PasDeVoieSerie and never creates the dialog, so
    // ArduinoOscilloDlg stays null.
    f->toolsBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::PasDeVoieSerie});
    EXPECT_EQ(ArduinoOscilloDlg, nullptr);
}

} // namespace
