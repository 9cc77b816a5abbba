// The options dialog of the Arduino window: its transfers both ways, what it shows, the
// example programs it opens.
#include "acquisition_fixture.h"

#include "acquisition/arduinoDlg.h"
#include "numerics/constmes.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Before each test, the program is started, the Arduino window is shown and a fresh options dialog
// is built on that window.
class ArduinoOptions : public AcquisitionDemarree
{
protected:
    void SetUp() override
    {
        AcquisitionDemarree::SetUp();
        // The program starts only after the inherited setup has installed the views' and
        // acquisition's services and the scripted desktop, so the dialog's file openings reach
        // that desktop.
        demarre();
        f = &montreArduino();
        dlg = std::make_unique<TArduinoDlg>(f);
        dialogues->vus.clear(); // "Pas de voie série": this machine has no board
    }
    void TearDown() override
    {
        // The dialog, built on the Arduino window, is released before the inherited teardown takes
        // the program and its services down.
        dlg.reset();
        AcquisitionDemarree::TearDown();
    }
    TArduinoForm *f = nullptr;
    std::unique_ptr<TArduinoDlg> dlg;
};

TEST_F(ArduinoOptions, OnlyTheTriggeredModeShowsTheTrigger)
{
    dlg->TempsRB->setChecked(true);
    // The dialog must be shown for isVisible to tell anything; on a dialog never shown it is false
    // for every widget.
    dlg->show();
    // Time mode 0 shows the trigger list, its label and the single-shot box; modes 1 and 2 hide
    // all three.
    for (const auto &[mode, visible] : {std::pair{0, true}, {1, false}, {2, false}}) {
        dlg->tempsCB->setCurrentIndex(mode);
        EXPECT_EQ(dlg->TriggerCB->isVisible(), visible) << mode;
        EXPECT_EQ(dlg->TriggerLabel->isVisible(), visible) << mode;
        EXPECT_EQ(dlg->MonocoupCB->isVisible(), visible) << mode;
    }
    // Point-by-point mode hides the whole time group, not just the trigger.
    dlg->PointRB->setChecked(true);
    EXPECT_FALSE(dlg->TempsGB->isVisible());
}

TEST_F(ArduinoOptions, SpeedEntryFiveIsOrdinalNineteen)
{
    // Vitesse is an ordinal, not a rate. Ordinal 19 lands on entry 5 ("230400"), and entry 2
    // writes back 16 (38400 baud), so here entry and ordinal differ by 14 both ways.
    f->VoieSerie->Vitesse = 19;
    f->OptionsVersDialogue(*dlg);
    EXPECT_EQ(dlg->BaudCB->currentIndex(), 5);
    EXPECT_EQ(dlg->BaudCB->currentText(), QStringLiteral("230400"));
    EXPECT_EQ(BaudDeVitesse(19), 230400);
    dlg->BaudCB->setCurrentIndex(2);
    f->DialogueVersOptions(*dlg);
    EXPECT_EQ(f->VoieSerie->Vitesse, 16);
    EXPECT_EQ(BaudDeVitesse(16), 38400);
}

TEST_F(ArduinoOptions, SettingsComeBackFromTheDialog)
{
    // Filling the dialog from the window first means every field this test leaves alone goes back
    // unchanged.
    f->OptionsVersDialogue(*dlg);
    dlg->TempsRB->setChecked(true);
    dlg->tempsCB->setCurrentIndex(1);
    dlg->TerminateurCB->setCurrentIndex(3);
    dlg->TriggerCB->setCurrentIndex(2);
    dlg->DureeMaxSE->setValue(30);
    dlg->StartEdit->setText(QStringLiteral("S"));
    dlg->stopEdit->setText(QStringLiteral("T"));
    dlg->commande1edit->setText(QStringLiteral("Set"));  // no text: the command shows
    dlg->commande2Edit->setText(QStringLiteral("Go"));
    // Edit2 is the second command's caption: SendBtn[2] shows "Départ", while SendBtn[1], with no
    // caption, shows its command "Set".
    dlg->Edit2->setText(QStringLiteral("Départ"));
    dlg->MonocoupCB->setChecked(false);
    dlg->TempsArduinoCB->setChecked(true);
    f->DialogueVersOptions(*dlg);
    EXPECT_FALSE(f->pointparpoint);
    EXPECT_EQ(f->modeTemps, mRelaxe);
    EXPECT_EQ(f->terminateur, tCRLF);
    EXPECT_EQ(f->trigger, tClavier);
    EXPECT_EQ(f->dureeMax, 30);
    EXPECT_EQ(f->startCommand, QStringLiteral("S"));
    EXPECT_EQ(f->stopCommand, QStringLiteral("T"));
    EXPECT_FALSE(f->monocoup);
    EXPECT_TRUE(f->tempsArduino);
    EXPECT_EQ(f->SendBtn[1]->text(), QStringLiteral("Set"));
    EXPECT_EQ(f->SendBtn[2]->text(), QStringLiteral("Départ"));
    EXPECT_FALSE(f->SendBtn[1]->isHidden());
    // The third command button, given nothing here, stays out of the tool bar.
    EXPECT_TRUE(f->SendBtn[3]->isHidden());
    // Time mode writes "temps" into the grid's cell at row 0, column 1.
    EXPECT_EQ(f->grid->item(0, 1)->text(), QStringLiteral("temps"));

    // The button whose command is emptied leaves the tool bar.
    f->OptionsVersDialogue(*dlg);
    // Only the first command is emptied; every other field carries what the first transfer stored.
    dlg->commande1edit->clear();
    f->DialogueVersOptions(*dlg);
    EXPECT_TRUE(f->SendBtn[1]->isHidden());
}

TEST_F(ArduinoOptions, ExamplesShowWhenTheirProgramExistsAndOpenThroughTheDesktop)
{
    // Empty sketch files are made for two of the four examples, and only those two example buttons
    // show.
    QTemporaryDir rep;
    RepArduino = rep.path() + u'/';
    for (const char *ino : {"simplePoint/simplePoint.ino", "tempsArduino/tempsArduino.ino"}) {
        const QString chemin = RepArduino + QString::fromUtf8(ino);
        QDir().mkpath(QFileInfo(chemin).path());
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    }
    dlg->show();
    EXPECT_TRUE(dlg->ExPointBtn->isVisible());
    EXPECT_TRUE(dlg->ExTempsArduinoBtn->isVisible());
    EXPECT_FALSE(dlg->ExTempsBtn->isVisible());
    EXPECT_FALSE(dlg->ExEtalonBtn->isVisible());

    dlg->PointRB->setChecked(true);
    // The click sets time mode, "Rouleau", start command "S" and board time, and has the scripted
    // desktop open the sketch, which it records.
    dlg->ExTempsArduinoBtn->click();
    EXPECT_TRUE(dlg->TempsRB->isChecked());
    EXPECT_EQ(dlg->tempsCB->currentText(), QStringLiteral("Rouleau"));
    EXPECT_EQ(dlg->StartEdit->text(), QStringLiteral("S"));
    EXPECT_TRUE(dlg->TempsArduinoCB->isChecked());
    EXPECT_EQ(bureau->fichiers, QStringList{RepArduino + QStringLiteral("tempsArduino/tempsArduino.ino")});

    // ExEtalonBtn's click still fills the dialog (command "Set", caption "Zéro", point mode) even
    // though its button is hidden.
    dlg->ExEtalonBtn->click();
    EXPECT_EQ(dlg->commande1edit->text(), QStringLiteral("Set"));
    EXPECT_EQ(dlg->Edit1->text(), QStringLiteral("Zéro"));
    EXPECT_TRUE(dlg->PointRB->isChecked());

    // With the desktop refusing, the only message is ImpossibleTrouver, a carriage return, then
    // the sketch's path.
    bureau->accepte = false;
    dlg->ExPointBtn->click();
    EXPECT_EQ(messages(), std::vector<QString>{constmes::ImpossibleTrouver + u'\r' + RepArduino
                                               + QStringLiteral("simplePoint/simplePoint.ino")});
    capture(dlg.get(), QStringLiteral("arduinoDlgPoint"));
    dlg->TempsRB->setChecked(true);
    dlg->tempsCB->setCurrentIndex(0);
    capture(dlg.get(), QStringLiteral("arduinoDlg"));
}

} // namespace
