#pragma once
// The program as main() starts it, with the views' and acquisition's services installed
// before the main window, a desktop that opens nothing, and '.' as decimal separator; and
// that program on a simulated board.
#include "fakeBoard.h"

#include "acquisition/acquisition.h"
#include "acquisition/arduino.h"
#include "acquisition/voieSerie.h"
#include "app/programme_fixture.h"
#include "numerics/affichenombre.h"
#include "platform/bureauScripte.h"
#include "views/vues.h"

class AcquisitionDemarree : public FenetreDemarree
{
protected:
    void SetUp() override
    {
        SeparateurDecimal = u'.';
        gardeVues = std::make_unique<TgardeServiceVues>(&vues);
        gardeAcquisition = std::make_unique<TgardeServiceAcquisition>(&acquisition);
        FenetreDemarree::SetUp();
        // After the start-up, which installs the real desktop.
        bureau = std::make_unique<TServiceBureauScripte>();
    }
    void TearDown() override
    {
        bureau.reset();
        FenetreDemarree::TearDown();
        SerialLink::DevicesAjoutes.clear();
        gardeAcquisition.reset();
        gardeVues.reset();
    }

    // The Arduino window as File > Nouveau > "Arduino" shows it.
    TArduinoForm &montreArduino()
    {
        acquisition.Montre(TfenetreAcquisition::Arduino);
        return *ArduinoForm;
    }
    // The messages shown, in order.
    std::vector<QString> messages() const
    {
        std::vector<QString> m;
        for (const auto &vu : dialogues->vus)
            m.push_back(vu.message);
        return m;
    }

    TserviceVuesGraphes vues;
    TserviceAcquisitionFenetres acquisition;
    std::unique_ptr<TgardeServiceVues> gardeVues;
    std::unique_ptr<TgardeServiceAcquisition> gardeAcquisition;
    std::unique_ptr<TServiceBureauScripte> bureau;
};

// The program started on a simulated board: the Arduino settings name it as their port, and
// it is listed among the serial devices. Demarre is the started program's fixture.
template <class Demarre>
class SurCarteSimulee : public Demarre
{
protected:
    SurCarteSimulee() { this->iniAvant = "[Arduino]\nCom=" + board.nom.toUtf8() + "\nBaud=18\n"; }
    void SetUp() override
    {
        ASSERT_TRUE(board.ok());
        Demarre::SetUp();
        SerialLink::DevicesAjoutes = {board.nom};
        this->demarre();
    }

    FakeBoard board;
};
