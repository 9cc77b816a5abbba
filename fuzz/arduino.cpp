// Fuzz target of the Arduino line decoder: any bytes received from the board, decoded by
// the reading ticks in the mode the first byte chooses (point by point or temporal, the
// board's time or the computer's, the sweep and its trigger), the channels' labels then
// shown. A line the window cannot read raises one of the program's errors, which the tick
// shows; nothing else may leave the decoder.
#include "acquisition/arduino.h"

#include "cibles.h"
#include "essai.h"

int EssaiArduino(const uint8_t *donnees, size_t taille)
{
    static TArduinoForm *fenetre = new TArduinoForm; // made once, as the program keeps it
    static qint64 horloge = 0;
    if (taille == 0 || !PrepareEssai(FichierEssai("arduino"), donnees, 0))
        return 0;
    TArduinoForm &f = *fenetre;
    const uint8_t mode = donnees[0];
    f.Horloge = [] { return horloge += 10; };
    f.pointparpoint = (mode & 1) != 0;
    f.tempsArduino = (mode & 2) != 0;
    f.modeTemps = TModeTemporel((mode >> 2) % 3);
    f.trigger = TTrigger((mode >> 4) % 3);
    f.seuilTrigger = 1;
    f.RazBtnClick();
    f.liste.clear();
    f.NbreColonnes = -1;
    f.AppliqueMode();
    if (!f.pointparpoint)
        f.StartBtnClick();
    try {
        f.DecodeOctets(QByteArray(reinterpret_cast<const char *>(donnees) + 1, qsizetype(taille - 1)));
        for (int tick = 0; tick < 64; ++tick)
            f.DecodeOctets({});
    } catch (const Exception &) {
        // shown by the tick, which drops what was waiting
    } catch (...) {
        Exige(false, "une exception étrangère sort du décodeur");
    }
    f.TimerGrapheTimer();
    f.StopBtnClick();
    return 0;
}

CIBLE_FUZZ(EssaiArduino)
