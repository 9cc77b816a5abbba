/*
 * Lets the rest of the program ask which acquisition windows exist and show one. The Arduino,
 * oscilloscope and video windows are made on first request, parented to the main window and kept
 * in globals, so later requests reuse them; image windows go to MontreFenetreImage.
 * InstalleAcquisition registers the single service.
 */
#include "acquisition/acquisition.h"

#include "acquisition/arduino.h"
#include "acquisition/arduinoOscillo.h"
#include "acquisition/fenetresImage.h"
#include "acquisition/ffmpegU.h"
#include "app/mesMain.h"
#include "platform/fiche.h"

// True for the Arduino, oscilloscope and video windows and for any window EstFenetreImage accepts,
// the same set Montre handles.
bool TserviceAcquisitionFenetres::Disponible(TfenetreAcquisition fenetre) const
{
    return fenetre == TfenetreAcquisition::Arduino || fenetre == TfenetreAcquisition::OscilloArduino
           || fenetre == TfenetreAcquisition::Video || EstFenetreImage(fenetre);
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
    if (fenetre == TfenetreAcquisition::Video) {
        if (ffmpegForm == nullptr)
            ffmpegForm = new TffmpegForm(FMesurielMain); // kept, freed with the main window
        ffmpegForm->showMaximized();
        ffmpegForm->raise();
        ffmpegForm->activateWindow();
        return;
    }
    if (EstFenetreImage(fenetre)) {
        MontreFenetreImage(fenetre);
        return;
    }
    if (fenetre == TfenetreAcquisition::OscilloArduino) {
        montreOscilloArduino();
        return;
    }
    // Any other window ends here, silently and without showing anything.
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
    // Static, so the pointer given to InstalleServiceAcquisition stays valid for the whole run.
    static TserviceAcquisitionFenetres service;
    InstalleServiceAcquisition(&service);
}
