// Fuzz target of the Arduino oscilloscope's block assembler and of its conversion formulas.
// When the input has more than two lines, its first two are the conversion formulas of
// channels 1 and 2 (read by muparser); the rest is what the board sends. Its first byte
// chooses one or two channels and whether the live graph oversamples. The bytes come in reads that
// end after each byte below 8, which also moves the clock on by that many times 10 ms (a
// window held up, a board that stalls); a read with the byte 7 is followed by a clear of the
// input with nothing in it. A block completed makes the rest of its read the clear's, and the
// next block begins, as the window does. Checked after every read: each line ended is stored,
// left out, of the old sweep's tail or still awaiting its place; a block never holds more
// points than its size, and its times go up. Each completed block is then converted.
#include "acquisition/arduinoOscillo.h"
#include "acquisition/assembleurOscillo.h"
#include "acquisition/grapheArduino.h"
#include "acquisition/parserConversion.h"

#include "cibles.h"
#include "essai.h"

#include <QTableWidget>

#include <algorithm>

namespace {

void VerifieBloc(const TassembleurOscillo &a, int points)
{
    Exige(a.LignesVues() == a.LignesStockees() + a.LignesIgnorees() + a.LignesSuite() + a.LignesEnAttente(),
          "une ligne de l'oscilloscope n'est ni stockée, ni ignorée, ni de la suite, ni en attente");
    const std::vector<TpointOscillo> &p = a.Points();
    Exige(int(p.size()) <= points && (!a.Complet() || int(p.size()) == points), "un bloc n'a pas sa taille");
    for (std::size_t j = 1; j < p.size(); ++j)
        Exige(p[j][0] > p[j - 1][0], "les temps d'un bloc ne croissent pas");
}

// The completed block converted by the window's formulas.
void Convertit(TArduinoOscilloForm &f, const TassembleurOscillo &a)
{
    const std::vector<TpointOscillo> &p = a.Points();
    for (std::size_t j = 0; j < p.size(); ++j)
        for (std::size_t k = 0; k < 3; ++k)
            f.grapheA->monde[k]->Valeur[j] = p[j][k];
    f.grapheA->setNbrePoints(int(p.size()));
    try {
        f.ConvertitVoies();
        f.ConvertitVoiesSinc();
    } catch (const Exception &) {
        // a formula muparser cannot read, shown with its channel; a block with uneven steps
    } catch (...) {
        Exige(false, "une exception étrangère sort de la conversion");
    }
}

} // namespace

int EssaiOscillo(const uint8_t *donnees, size_t taille)
{
    static TArduinoOscilloForm *fenetre = new TArduinoOscilloForm; // made once, as the program keeps it
    if (taille == 0 || !PrepareEssai(FichierEssai("oscillo"), donnees, 0))
        return 0;
    TArduinoOscilloForm &f = *fenetre;
    QByteArray octets(reinterpret_cast<const char *>(donnees) + 1, qsizetype(taille - 1));
    const QList<QByteArray> formules = octets.split('\n');
    const int voies = 1 + donnees[0] % 2;
    f.grapheA->mondeMax = voies;
    f.grapheA->ordreSinc = 2;
    f.grapheA->avecSinc = (donnees[0] & 2) != 0;
    const bool avecFormules = formules.size() > 2; // else the whole input is the board's
    for (int i = 0; i < 2; ++i)
        f.grid->item(2, i + 2)->setText(avecFormules ? QString::fromUtf8(formules[i]) : QString());
    if (avecFormules)
        octets = octets.mid(formules[0].size() + formules[1].size() + 2);
    const TreglagesOscillo reglages{voies, 16, 500, 115200};
    TassembleurOscillo a;
    qint64 date = 1'000'000;
    a.Commence(reglages);
    a.Jette({}, date);
    for (qsizetype debut = 0; debut < octets.size();) {
        qsizetype fin = debut;
        while (fin < octets.size() && static_cast<unsigned char>(octets[fin]) >= 8)
            ++fin;
        fin = std::min(fin + 1, octets.size());
        const QByteArrayView lecture = QByteArrayView(octets).sliced(debut, fin - debut);
        const auto dernier = static_cast<unsigned char>(lecture.back());
        date += 1000 + (dernier < 8 ? 10'000 * dernier : 0);
        const qsizetype pris = a.Recoit(lecture, date);
        VerifieBloc(a, reglages.points);
        if (a.Complet()) {
            Convertit(f, a);
            a.Commence(reglages);
            a.Jette(lecture.sliced(pris), date);
        } else if (dernier == 7) {
            a.Recoit({}, date);
            a.Jette({}, date);
        }
        debut = fin;
    }
    VerifieBloc(a, reglages.points);
    f.AfficheDuree();
    return 0;
}

CIBLE_FUZZ(EssaiOscillo)
