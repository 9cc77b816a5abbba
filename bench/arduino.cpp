// The Arduino line acquisition under load, and the painting of its live graph.
//
// A simulated board on a pseudo-terminal sends "k,512,1023" lines at 500, 1,000 and 2,000
// lines per second for 10 s (at most 8,000 lines, one sweep) into a temporal sweep of the
// window: the figures are the lines stored over the lines sent (1 when none is lost) and the
// store lag, the time from the last line sent until it is stored. The anchor is a raw
// QSerialPort readAll loop on the same kind of device counting the lines it receives.
// The live graph's painting of six channels of 8,192 points (and of 1,024, a classroom
// acquisition) into an image is compared with six QPainter::drawPolyline of the same points.
#include "../tests/acquisition/fakeBoard.h"
#include "acquisition/arduino.h"
#include "graph/graphkerPainter.h"

#include "peinture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int DureeEnvoiMs = 10000;
constexpr int LignesMax = 8000;

struct Flux
{
    double stockees = 0, envoyees = 0, retardMs = 0;
};
std::map<int, Flux> mesures, ancres;

// Sends lines at `cadence` per second for the duration (or LignesMax lines), while `compte`
// says how many arrived; then waits until all arrived (at most 2 s more). Sent lines and the
// lag after the last one.
Flux Envoie(FakeBoard &board, int cadence, const std::function<int()> &compte)
{
    const int total = std::min(LignesMax, cadence * DureeEnvoiMs / 1000);
    int envoyees = 0;
    QElapsedTimer horloge;
    horloge.start();
    QTimer emetteur;
    emetteur.setTimerType(Qt::PreciseTimer);
    QObject::connect(&emetteur, &QTimer::timeout, [&] {
        const int dues = std::min(total, int(horloge.elapsed() * cadence / 1000));
        QByteArray paquet;
        for (; envoyees < dues; ++envoyees)
            paquet += QByteArray::number(envoyees) + ",512,1023\r\n";
        board.Ecrit(paquet);
    });
    emetteur.start(1);
    QEventLoop boucle;
    QTimer surveille;
    qint64 finEnvoi = -1, arrivee = -1;
    QObject::connect(&surveille, &QTimer::timeout, [&] {
        if (envoyees >= total && finEnvoi < 0) {
            emetteur.stop();
            finEnvoi = horloge.elapsed();
        }
        if (finEnvoi >= 0 && (compte() >= total || horloge.elapsed() > finEnvoi + 2000)) {
            arrivee = horloge.elapsed();
            boucle.quit();
        }
    });
    surveille.start(1);
    boucle.exec();
    return {double(compte()), double(total), double(arrivee - finEnvoi)};
}

void Acquisition(benchmark::State &state)
{
    const int cadence = int(state.range(0));
    for (auto _ : state) {
        FakeBoard board;
        TArduinoForm f;
        f.VoieSerie->DeviceName = board.nom;
        f.VoieSerie->Vitesse = 18; // 115200 baud
        f.pointparpoint = false;
        f.modeTemps = mDeclenche;
        f.trigger = tClavier;
        f.dureeMax = 3600;
        f.AppliqueMode();
        f.OuvreVoie();
        f.StartBtnClick();
        board.Ecrit("0,0,0\r\n"); // the line that sets the time origin
        QElapsedTimer attente;
        attente.start();
        while (f.premiereLigne && attente.elapsed() < 1000)
            QCoreApplication::processEvents();
        mesures[cadence] = Envoie(board, cadence, [&] { return f.grapheA->NbrePoints(); });
    }
}

void AncreLecture(benchmark::State &state)
{
    const int cadence = int(state.range(0));
    for (auto _ : state) {
        FakeBoard board;
        QSerialPort port(board.nom);
        port.setBaudRate(115200);
        port.open(QIODevice::ReadWrite);
        int lignes = 0;
        QTimer lecture;
        QObject::connect(&lecture, &QTimer::timeout, [&] { lignes += int(port.readAll().count('\n')); });
        lecture.start(2);
        ancres[cadence] = Envoie(board, cadence, [&] { return lignes; });
    }
}

// Six channels of n points of the live graph.
void RemplitGraphe(TgrapheArduino &g, int n)
{
    g.mondeMax = 6;
    for (int j = 0; j < n; ++j) {
        g.monde[0]->Valeur[std::size_t(j)] = j * 1e-3;
        for (int k = 1; k <= 6; ++k)
            g.monde[std::size_t(k)]->Valeur[std::size_t(j)] = 512 + 400 * std::sin(j * 1e-2 * k);
    }
    g.setNbrePoints(n);
}

Tcote DessinGraphe(int n)
{
    auto g = std::make_shared<TgrapheArduino>();
    RemplitGraphe(*g, n);
    auto image = std::make_shared<QImage>(ImageBlanche(800, 600));
    return {[g, image] {
        QPainter painter(image.get());
        TcanvasPainter canvas(painter);
        g->limiteCourbe = QRectF(0, 0, 800, 600);
        g->DrawG(canvas);
    }};
}

Tcote AncreDessin(int n)
{
    auto g = std::make_shared<TgrapheArduino>();
    RemplitGraphe(*g, n);
    const double pas = 0.09 * NbreMaxPointsArduino / n; // the same width
    auto image = std::make_shared<QImage>(ImageBlanche(800, 600));
    return {[g, n, pas, image, points = std::vector<QPointF>(static_cast<std::size_t>(n))]() mutable {
        QPainter painter(image.get());
        for (int k = 1; k <= 6; ++k) {
            painter.setPen(QColor::fromRgba(couleurVoie[std::size_t(k)]));
            for (int j = 0; j < n; ++j)
                points[std::size_t(j)] = QPointF(48 + j * pas, 576 - g->monde[std::size_t(k)]->Valeur[std::size_t(j)] * 0.55);
            painter.drawPolyline(points.data(), n);
        }
    }};
}

BENCHMARK(Acquisition)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(AncreLecture)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    for (const int n : {NbreMaxPointsArduino, 1024}) {
        const std::string N = Argument(n);
        Paire("DessinGraphe" + N + " vs AncreDessin" + N, [n] { return DessinGraphe(n); }, [n] { return AncreDessin(n); },
              "painting six channels x " + std::to_string(n) + " points / QPainter polylines")
            .Unite(benchmark::kMillisecond);
    }
    MesureHorsEcran(argc, argv);
    std::printf("\nLines of a board on a pseudo-terminal at 115200 baud: stored / sent, and the lag (ms)\n");
    for (const auto &[cadence, m] : mesures) {
        const Flux &a = ancres[cadence];
        const std::string nom = std::to_string(cadence) + " lines/s";
        LigneRatio("lines stored / sent, " + nom, m.stockees / m.envoyees);
        LigneRatio("lines read raw / sent, " + nom, a.stockees / a.envoyees);
        LigneRatio("store lag ms, " + nom, m.retardMs);
        LigneRatio("raw read lag ms, " + nom, a.retardMs);
    }
    LignesPaires();
    return 0;
}
