// The Arduino oscilloscope under load.
//
// A block of 8,192 points on two channels sent by a simulated board on a pseudo-terminal
// at the pace of a 115200-baud line (11,520 bytes per second), from "Acquisition" (the
// "Start" command and its 25 ms pause) until "Traitements" is enabled with every line
// stored: the figure is that time over the transmission time of the block's bytes (1 when
// nothing is lost to the reading), and the share of lines stored.
// The conversion of an oversampled block for the transfer (512 points, factor 16, two
// channels: 8,192 rows each, windowed-sinc interpolation then one muparser formula per
// channel) is compared with the same formulas evaluated by muparser over as many values in
// a bare loop.
#include "../tests/acquisition/fakeBoard.h"
#include "acquisition/arduinoOscillo.h"

#include "peinture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int PointsBloc = 8192;
constexpr int OctetsParSeconde = 115200 / 10; // 8 data bits, a start and a stop bit
constexpr int AttenteMaxMs = 60000;

struct Reception
{
    double duree = NAN, transmission = NAN, stockees = NAN;
};
Reception reception;

QByteArray blocDeuxVoies(int n)
{
    QByteArray octets;
    for (int k = 0; k < n; ++k)
        octets += QByteArray::number(40 * k) + ',' + QByteArray::number(k % 1024) + ','
                  + QByteArray::number(1023 - k % 1024) + "\r\n";
    return octets;
}

void BlocRecu(benchmark::State &state)
{
    for (auto _ : state) {
        FakeBoard board;
        board.octetsParSeconde = OctetsParSeconde;
        const QByteArray bloc = blocDeuxVoies(PointsBloc);
        board.reponses["Start"] = bloc;
        TArduinoOscilloForm f;
        f.VoieSerie->DeviceName = board.nom;
        f.VoieSerie->Vitesse = 18; // 115200 baud
        f.OuvreVoie();
        f.singleCB->setChecked(true);
        f.NbrePointsArduino = PointsBloc;
        // The settings already sent: "Acquisition" sends only "Start".
        f.NbreVoies = 2;
        f.grapheA->mondeMax = 2;
        f.FechOK = f.NbreVoiesOK = f.synchroOK = f.seuilOK = true;
        QElapsedTimer horloge;
        horloge.start();
        f.startBtnClick();
        while (!f.mesurielBtn->isEnabled() && horloge.elapsed() < AttenteMaxMs)
            QCoreApplication::processEvents();
        reception = {horloge.elapsed() / 1000.0, double(bloc.size()) / OctetsParSeconde,
                     double(f.NbrePointsCourant) / PointsBloc};
    }
}

// A block of 512 points on two channels, oversampled 16 times, in the window.
void RemplitBloc(TArduinoOscilloForm &f)
{
    TgrapheArduino &g = *f.grapheA;
    g.mondeMax = 2;
    for (int j = 0; j < 512; ++j) {
        g.monde[0]->Valeur[std::size_t(j)] = 40.0 * j;
        g.monde[1]->Valeur[std::size_t(j)] = std::nearbyint(512 + 400 * std::sin(j * 0.05));
        g.monde[2]->Valeur[std::size_t(j)] = std::nearbyint(512 + 300 * std::cos(j * 0.03));
    }
    g.setNbrePoints(512);
    g.ordreSinc = 16;
    g.avecSinc = true;
}

Tcote ConversionSinc()
{
    auto f = std::make_shared<TArduinoOscilloForm>();
    RemplitBloc(*f);
    return {[f] {
        const int n = f->ConvertitVoiesSinc();
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(f->ValeurReal[2][8191]);
    }};
}

Tcote AncreMuparser()
{
    auto f = std::make_shared<TArduinoOscilloForm>();
    RemplitBloc(*f);
    const QString formules[2] = {f->grid->item(2, 2)->text(), f->grid->item(2, 3)->text()};
    return {[f, formules, sortie = std::vector<double>(PointsBloc)]() mutable {
        for (int i = 0; i < 2; ++i) {
            double V = 0;
            mu::Parser p;
            p.DefineVar("V", &V);
            p.SetExpr(formules[i].toStdString());
            const TvaleursArduino &brut = f->grapheA->monde[std::size_t(i + 1)]->Valeur;
            for (int j = 0; j < PointsBloc; ++j) {
                V = brut[std::size_t(j % 512)];
                sortie[std::size_t(j)] = p.Eval();
            }
        }
        benchmark::DoNotOptimize(sortie.data());
    }};
}

BENCHMARK(BlocRecu)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    const Tpaire &conversion = Paire("ConversionSinc vs AncreMuparser", ConversionSinc, AncreMuparser,
                                     "oversampled conversion x16 of 512 points / muparser loop")
                                   .Unite(benchmark::kMillisecond);
    MesureHorsEcran(argc, argv);
    std::printf("\nA block of 8192 points, two channels, at 115200 baud: %.2f s received, %.2f s of bytes\n",
                reception.duree, reception.transmission);
    LigneRatio("oscilloscope block received / its transmission time", reception.duree / reception.transmission);
    LigneRatio("oscilloscope block lines stored / sent", reception.stockees);
    LigneRatio(conversion);
    return 0;
}
