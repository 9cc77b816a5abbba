#pragma once
// The Arduino oscilloscope in the started program, and blocks of samples fed to it as the
// board sends them.
#include "acquisition_fixture.h"

#include "acquisition/arduinoOscillo.h"

#include <QByteArray>

class OscilloDemarre : public AcquisitionDemarree
{
protected:
    // The oscilloscope as File > Nouveau > "Oscillo Arduino" shows it.
    TArduinoOscilloForm &montreOscillo()
    {
        acquisition.Montre(TfenetreAcquisition::OscilloArduino);
        return *ArduinoOscilloForm;
    }
    // The lines of a block of n points: t = 40 k µs, channel 1 = k mod 1024, channel 2 = 1023 - that.
    static QByteArray bloc(int n, int voies = 2)
    {
        QByteArray octets;
        for (int k = 0; k < n; ++k) {
            octets += QByteArray::number(40 * k) + ',' + QByteArray::number(k % 1024);
            if (voies == 2)
                octets += ',' + QByteArray::number(1023 - k % 1024);
            octets += "\r\n";
        }
        return octets;
    }
    // A block of n points on that many channels begins, every command already sent.
    static void commence(TArduinoOscilloForm &f, int n, int voies = 2)
    {
        f.NbrePointsArduino = n;
        f.NbreVoies = voies;
        f.grapheA->mondeMax = voies;
        f.assembleur.Commence({voies, n, f.PeriodeEchantillonnage(), BaudDeVitesse(f.VoieSerie->Vitesse)});
    }
    // One line and its end, a read of the port made now, handed to the window as its reading
    // does; false when it completed the block (or the block was complete).
    static bool recoitLigne(TArduinoOscilloForm &f, const QByteArray &ligne)
    {
        return !f.assembleur.Complet() && !f.LitOctets(ligne + '\n', f.horloge());
    }
    // The lines, one read each.
    static void recoit(TArduinoOscilloForm &f, const QByteArray &octets)
    {
        for (const QByteArray &ligne : octets.split('\n')) {
            const QByteArray l = ligne.trimmed();
            if (!l.isEmpty())
                recoitLigne(f, l);
        }
    }
    // A block of n points on two channels received by the window without a board.
    static void blocRecu(TArduinoOscilloForm &f, int n)
    {
        commence(f, n);
        recoit(f, bloc(n));
    }
};
