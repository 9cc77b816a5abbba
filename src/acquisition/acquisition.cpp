#include "acquisition/acquisition.h"

#include "acquisition/arduino.h"
#include "acquisition/arduinoOscillo.h"
#include "app/mesMain.h"
#include "platform/fiche.h"

bool TserviceAcquisitionFenetres::Disponible(TfenetreAcquisition fenetre) const
{
    if (fenetre == TfenetreAcquisition::OscilloArduino)
        return true;
    return fenetre == TfenetreAcquisition::Arduino;
}

// The Arduino oscilloscope, made on first use and kept like the other windows.
static void montreOscilloArduino()
{
    if (ArduinoOscilloForm == nullptr) {
        ArduinoOscilloForm = new TArduinoOscilloForm(FMesurielMain); // freed with the main window
        CentreFiche(ArduinoOscilloForm);
    }
    ArduinoOscilloForm->show();
    ArduinoOscilloForm->raise();
    ArduinoOscilloForm->activateWindow();
}

void TserviceAcquisitionFenetres::Montre(TfenetreAcquisition fenetre)
{
    if (fenetre == TfenetreAcquisition::OscilloArduino) {
        montreOscilloArduino();
        return;
    }
    if (fenetre != TfenetreAcquisition::Arduino)
        return;
    if (ArduinoForm == nullptr) {
        ArduinoForm = new TArduinoForm(FMesurielMain); // kept, freed with the main window
        CentreFiche(ArduinoForm);
    }
    ArduinoForm->show();
    ArduinoForm->raise();
    ArduinoForm->activateWindow();
}

void InstalleAcquisition()
{
    static TserviceAcquisitionFenetres service;
    InstalleServiceAcquisition(&service);
}
