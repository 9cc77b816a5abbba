// Fuzz target of the Arduino oscilloscope's block decoder and its conversion formulas: the
// first two lines of the input are the conversion formulas of channels 1 and 2 (read by
// muparser), the rest the bytes of a block as the board sends them, read as the reading
// tick reads them. The first byte chooses one or two channels. The block's counts
// are then converted; a formula muparser cannot read raises the program's error.
#include "acquisition/arduinoOscillo.h"
#include "acquisition/grapheArduino.h"
#include "acquisition/parserConversion.h"

#include "cibles.h"
#include "essai.h"

#include <QTableWidget>

int EssaiOscillo(const uint8_t *donnees, size_t taille)
{
    static TArduinoOscilloForm *fenetre = new TArduinoOscilloForm; // made once, as the program keeps it
    if (taille == 0 || !PrepareEssai(FichierEssai("oscillo"), donnees, 0))
        return 0;
    TArduinoOscilloForm &f = *fenetre;
    QByteArray octets(reinterpret_cast<const char *>(donnees) + 1, qsizetype(taille - 1));
    const QList<QByteArray> formules = octets.split('\n');
    f.NbreVoies = 1 + donnees[0] % 2;
    f.grapheA->mondeMax = f.NbreVoies;
    f.NbrePointsArduino = 256;
    f.NbrePointsCourant = 0;
    f.finBlocPrecedent.reset();
    f.chaineLue.clear();
    f.sauteLigne = false;
    const bool avecFormules = formules.size() > 2; // else the whole input is the block
    for (int i = 0; i < 2; ++i)
        f.grid->item(2, i + 2)->setText(avecFormules ? QString::fromUtf8(formules[i]) : QString());
    if (avecFormules)
        octets = octets.mid(formules[0].size() + formules[1].size() + 2);
    f.LitOctets(octets);
    try {
        f.ConvertitVoies();
        f.ConvertitVoiesSinc();
        f.AfficheDuree();
    } catch (const Exception &) {
        // a formula muparser cannot read, shown with its channel
    } catch (...) {
        Exige(false, "une exception étrangère sort de la conversion");
    }
    return 0;
}

CIBLE_FUZZ(EssaiOscillo)
