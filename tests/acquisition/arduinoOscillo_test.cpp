// The Arduino oscilloscope without a board: its periods and block duration, the lines of a
// block, the conversion of the channels, its preferences and its transfer to the document.
#include "oscillo_fixture.h"

#include "acquisition/reglagesAcquisition.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierIni.h"
#include "numerics/servicesPrincipal.h"

#include <QTimer>

#include <cmath>
#include <map>
#include <random>

namespace {

class Oscillo : public OscilloDemarre
{
protected:
    void SetUp() override
    {
        OscilloDemarre::SetUp();
        demarre();
        f = &montreOscillo();
    }
    // The window opened from the menu instead.
    void SetUpParLeMenu()
    {
        OscilloDemarre::SetUp();
        demarre();
        fenetre->OscilloArduinoItem->trigger();
        f = ArduinoOscilloForm;
    }
    double nouvelle(int monde, int j) const { return f->grapheA->monde[std::size_t(monde)]->ValeurNew[std::size_t(j)]; }
    // Channel values of the graph: raw counts at the given times (µs).
    void graphe(const std::vector<double> &temps, const std::vector<double> &c1, const std::vector<double> &c2)
    {
        f->grapheA->mondeMax = 2;
        for (std::size_t j = 0; j < temps.size(); ++j) {
            f->grapheA->monde[0]->Valeur[j] = temps[j];
            f->grapheA->monde[1]->Valeur[j] = c1[j];
            f->grapheA->monde[2]->Valeur[j] = c2[j];
        }
        f->grapheA->setNbrePoints(int(temps.size()));
    }

    TArduinoOscilloForm *f = nullptr;
};

TEST_F(Oscillo, EachFrequencyGivesItsPeriodInMicroseconds)
{
    const std::pair<const char *, int> cas[] = {{"100 kHz", 10},  {"50 kHz", 20},  {"20 kHz", 50},  {"10 kHz", 100},
                                                {"5 kHz", 200},   {"2 kHz", 500},  {"1 kHz", 1000}, {"500 Hz", 2000},
                                                {"200 Hz", 5000}, {"100 Hz", 10000}};
    ASSERT_EQ(f->FechList->count(), 10);
    for (const auto &[texte, periode] : cas) {
        f->FechList->setCurrentText(QString::fromUtf8(texte));
        EXPECT_EQ(f->FechList->currentText(), QString::fromUtf8(texte));
        EXPECT_EQ(f->PeriodeEchantillonnage(), periode) << texte;
    }
}

TEST_F(Oscillo, TheBlockDurationShowsInSeconds)
{
    f->NbrePointsArduino = 1024;
    f->FechList->setCurrentText(QStringLiteral("2 kHz")); // 500 µs
    f->AfficheDuree();
    Tunite s;
    s.setNomUnite(QStringLiteral("s"));
    EXPECT_EQ(f->DureeLabel->text(), QStringLiteral("  Durée = ") + s.formatValeurEtUnite(0.512));
    EXPECT_TRUE(f->DureeLabel->text().contains(QStringLiteral("512"))) << f->DureeLabel->text().toStdString();
    EXPECT_EQ(f->grapheA->monde[0]->FmaxiStr, QStringLiteral("512000.0"));
}

TEST_F(Oscillo, TheFirstLineOfABlockIsPointZero)
{
    struct Cas
    {
        const char *premiere;
        std::vector<std::array<double, 3>> points;
    };
    const Cas cas[] = {
        {"0,512,600", {{0, 512, 600}}},
        {"40,512,600", {{0, 512, 600}, {40, 512, 600}}},
        {"700", {{0, 512, 700}}},      // a short line: the last channel
        {"40 abc 600", {{0, 512, 600}, {40, 512, 600}}},
        {"", {{0, 512, 512}}},
    };
    f->NbreVoies = 2;
    for (const Cas &c : cas) {
        f->NbrePointsCourant = 0;
        f->TraiteBloc(c.premiere);
        ASSERT_EQ(f->NbrePointsCourant, int(c.points.size())) << c.premiere;
        for (std::size_t j = 0; j < c.points.size(); ++j)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(nouvelle(k, int(j)), c.points[j][std::size_t(k)]) << c.premiere << " point " << j;
    }
}

TEST_F(Oscillo, FieldsThatAreNotIntegersAndLinesOfOtherLengths)
{
    f->NbreVoies = 2;
    f->FechList->setCurrentText(QStringLiteral("10 kHz"));
    f->NbrePointsCourant = 0;
    f->TraiteBloc("0,1,2");
    f->TraiteBloc("40,abc,600");
    EXPECT_EQ(nouvelle(1, 1), 512);
    EXPECT_EQ(nouvelle(2, 1), 600);
    // Among lines that carry their time, one whose time cannot be read is a damaged line.
    f->TraiteBloc("4.5,7,8");
    EXPECT_EQ(f->NbrePointsCourant, 2);
    f->TraiteBloc("1,2");
    f->TraiteBloc("1,2,3,4");
    EXPECT_EQ(f->NbrePointsCourant, 2);
    EXPECT_EQ(f->liste, QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(f->lignesIgnorees, 3);
    // A board that sends no time: each sample at its index times the period, after the
    // origin made up with the first one's counts.
    f->NbrePointsCourant = 0;
    f->TraiteBloc("x,1,2");
    f->TraiteBloc(",3,4");
    ASSERT_EQ(f->NbrePointsCourant, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ((std::array{nouvelle(0, k), nouvelle(1, k), nouvelle(2, k)}),
                  (std::array<double, 3>{100.0 * k, k < 2 ? 1.0 : 3.0, k < 2 ? 2.0 : 4.0}))
            << k;
}

TEST_F(Oscillo, ACompleteSingleShotBlockIsShownAndCanBeTransferred)
{
    f->singleCB->setChecked(true);
    f->TimerAcq->start();
    f->StopBtn->setEnabled(true);
    ASSERT_FALSE(f->mesurielBtn->isEnabled());
    blocRecu(*f, 256);
    EXPECT_TRUE(f->mesurielBtn->isEnabled());
    EXPECT_EQ(f->grapheA->NbrePoints(), 256);
    EXPECT_EQ(f->ProgressBar->value(), f->ProgressBar->maximum());
    for (int k = 0; k < 3; ++k)
        for (int j : {0, 1, 255})
            EXPECT_EQ(f->grapheA->monde[std::size_t(k)]->Valeur[std::size_t(j)], nouvelle(k, j));
    EXPECT_EQ(f->grapheA->monde[0]->Valeur[255], 40 * 255);
    EXPECT_EQ(f->grapheA->monde[2]->Valeur[255], 1023 - 255);
    EXPECT_FALSE(f->TimerAcq->isActive());
    EXPECT_FALSE(f->StopBtn->isEnabled());
    EXPECT_TRUE(f->startBtn->isEnabled());
}

TEST_F(Oscillo, LinesAfterAComplete8192PointBlockStoreNothing)
{
    f->singleCB->setChecked(true);
    auto &tempsNouveau = f->grapheA->monde[0]->ValeurNew;
    tempsNouveau[NbreMaxPointsArduino] = -1;
    blocRecu(*f, 8192);
    EXPECT_EQ(f->NbrePointsCourant, 8192);
    EXPECT_EQ(f->grapheA->NbrePoints(), 8192);
    recoit(*f, "327680,1,2\n327720,3,4\n");
    EXPECT_EQ(f->NbrePointsCourant, 8192);
    EXPECT_EQ(tempsNouveau[NbreMaxPointsArduino], -1);
    EXPECT_EQ(tempsNouveau[8191], 40 * 8191);
}

// --- blocks as a board sends them

// Line k of sweep s of a board sampling at 2 kHz from its origin (µs): channel 1 = k,
// channel 2 = s.
QByteArray ligneBalayage(int s, int origine, int k)
{
    return QByteArray::number(origine + 500 * k) + ',' + QByteArray::number(k) + ',' + QByteArray::number(s) + '\n';
}

// Lines debut..fin - 1 of a sweep, some of them replaced by what comes on the way.
QByteArray balayage(int s, int origine, int debut, int fin, const std::map<int, QByteArray> &abimees = {})
{
    QByteArray octets;
    for (int k = debut; k < fin; ++k) {
        const auto a = abimees.find(k);
        octets += a != abimees.end() ? a->second : ligneBalayage(s, origine, k);
    }
    return octets;
}

using Point = std::array<double, 3>;

// The block made of samples ks of sweep s; a sweep that does not start at time 0 gives
// first a point 0 at time 0 with its first sample's counts.
std::vector<Point> blocDe(int s, int origine, const std::vector<std::pair<int, int>> &plages)
{
    std::vector<Point> points;
    for (const auto &[debut, fin] : plages)
        for (int k = debut; k < fin; ++k) {
            if (points.empty() && origine != 0)
                points.push_back({0, double(k), double(s)});
            points.push_back({double(origine + 500 * k), double(k), double(s)});
        }
    return points;
}

// One read of the port: its bytes, then, when a block ended in it, what the port also held
// when the window discarded its input; the clock has moved on by ms before it.
struct Lecture
{
    QByteArray octets;
    QByteArray jetes = {};
    qint64 ms = 1;
};

class OscilloBlocs : public Oscillo
{
protected:
    void SetUp() override
    {
        Oscillo::SetUp();
        f->horloge = [this] { return maintenant; };
    }
    // A block begins as "Acquisition" starts it, every command already sent.
    void commence(bool monocoup, int points = 256, int voies = 2)
    {
        f->singleCB->setChecked(monocoup);
        f->NbrePointsArduino = points;
        f->FechOK = f->NbreVoiesOK = f->synchroOK = f->seuilOK = true;
        f->NbreVoies = voies;
        f->grapheA->mondeMax = voies;
        dialogues->vus.clear();
        f->startBtnClick(); // no board: "Start" is not sent, the block begins
        f->OctetsJetes("\n"); // each case's board had ended its line
    }
    std::vector<Point> blocAffiche() const
    {
        std::vector<Point> b;
        for (std::size_t j = 0; j < std::size_t(f->grapheA->NbrePoints()); ++j)
            b.push_back({f->grapheA->monde[0]->Valeur[j], f->grapheA->monde[1]->Valeur[j],
                         f->grapheA->monde[2]->Valeur[j]});
        return b;
    }
    // The reads handed to the window's reading as its tick does; every block completed,
    // point by point.
    std::vector<std::vector<Point>> lit(const std::vector<Lecture> &lectures)
    {
        std::vector<std::vector<Point>> blocs;
        for (const Lecture &l : lectures) {
            maintenant += l.ms;
            const qsizetype coupure = f->LitOctets(l.octets);
            if (coupure >= 0)
                blocs.push_back(blocAffiche());
            if (!l.jetes.isEmpty()) {
                EXPECT_GE(coupure, 0) << "nothing discarded the input";
                f->OctetsJetes(l.jetes);
            }
        }
        return blocs;
    }
    std::vector<std::vector<Point>> lit(const std::vector<QByteArray> &lectures)
    {
        std::vector<Lecture> l;
        for (const QByteArray &o : lectures)
            l.push_back({o});
        return lit(l);
    }

    qint64 maintenant = 1000;
};

// Two channels at 2 kHz, 256 points. Every good sample is stored at its own time in the block
// of its own sweep; the bad lines are left out and told once the acquisition ends.
TEST_F(OscilloBlocs, EveryGoodSampleInItsOwnBlockAndTheBadLinesTold)
{
    struct Cas
    {
        const char *nom;
        bool monocoup;
        std::vector<QByteArray> lectures;
        std::vector<std::vector<Point>> blocs;
        int ignorees;
    };
    // A sweep streamed until the next "Start", whose tail comes in the read after the block.
    const auto repetes = [](int origine) {
        return std::vector<QByteArray>{balayage(0, origine, 0, 258),
                                       balayage(0, origine, 258, 262) + balayage(1, origine, 0, 258),
                                       balayage(1, origine, 258, 263) + balayage(2, origine, 0, 258)};
    };
    const Cas cas[] = {
        {"a stray 0 before sample 148",
         true,
         {balayage(0, 0, 0, 148) + "0,909,221\n" + balayage(0, 0, 148, 300)},
         {blocDe(0, 0, {{0, 256}})},
         1},
        {"1275000 as the last sample",
         true,
         {balayage(0, 0, 0, 300, {{255, "1275000,1,1\n"}})},
         {blocDe(0, 0, {{0, 255}, {256, 257}})},
         1},
        {"a digit too many at samples 100 and 101",
         true,
         {balayage(0, 0, 0, 300, {{100, "500000,1,1\n"}, {101, "505000,1,1\n"}})},
         {blocDe(0, 0, {{0, 100}, {102, 258}})},
         2},
        {"a first time 0.0", true, {balayage(0, 0, 0, 300, {{0, "0.0,0,0\n"}})}, {blocDe(0, 0, {{0, 256}})}, 0},
        {"a first time 0e0", true, {balayage(0, 0, 0, 300, {{0, "0e0,0,0\n"}})}, {blocDe(0, 0, {{0, 256}})}, 0},
        {"repeated sweeps from 1 ms",
         false,
         repetes(1000),
         {blocDe(0, 1000, {{0, 255}}), blocDe(1, 1000, {{0, 255}}), blocDe(2, 1000, {{0, 255}})},
         0},
        {"repeated sweeps from 40 µs",
         false,
         repetes(40),
         {blocDe(0, 40, {{0, 255}}), blocDe(1, 40, {{0, 255}}), blocDe(2, 40, {{0, 255}})},
         0},
        {"a stray 0 in the second of repeated sweeps from 0",
         false,
         {balayage(0, 0, 0, 258),
          balayage(0, 0, 258, 262) + balayage(1, 0, 0, 100) + "0,909,221\n" + balayage(1, 0, 100, 258)},
         {blocDe(0, 0, {{0, 256}}), blocDe(1, 0, {{0, 256}})},
         1},
    };
    ASSERT_EQ(f->PeriodeEchantillonnage(), 500);
    f->NbrePointsArduino = 256;
    for (const Cas &c : cas) {
        commence(c.monocoup);
        const std::vector<std::vector<Point>> blocs = lit(c.lectures);
        if (!c.monocoup)
            f->StopBtnClick();
        EXPECT_EQ(blocs.size(), c.blocs.size()) << c.nom;
        for (std::size_t b = 0; b < std::min(blocs.size(), c.blocs.size()); ++b) {
            ASSERT_EQ(blocs[b].size(), 256u) << c.nom;
            for (std::size_t j = 0; j < 256; ++j)
                EXPECT_EQ(blocs[b][j], c.blocs[b][j]) << c.nom << ", block " << b << ", point " << j;
        }
        std::vector<QString> attendus;
        if (c.ignorees > 0)
            attendus.push_back(constmes::LignesIgnoreesOscillo.arg(c.ignorees));
        EXPECT_EQ(messages(), attendus) << c.nom;
    }
}

// Repeated sweeps from the origin, the board's clock starting again at each "Start": each
// read holds what came after the clear (the rest of the line it cut after `coupe` bytes,
// then `queue` more lines of the old sweep), then the next sweep up to two lines past its
// block, the second of them cut. With `suite`, the clock runs on across "Start" instead:
// the sweep after the clear reads on from the old one, and its first `avance` lines come
// before the old tail is given up (the clock is well past it at the next read).
std::vector<Lecture> repetes(int origine, int queue, int coupe, bool suite = false, int avance = 0)
{
    std::vector<Lecture> lectures;
    int base = origine, envoyees = 0;
    for (int s = 0; s < 3; ++s) {
        QByteArray avant;
        if (s > 0) {
            avant = ligneBalayage(s - 1, base, envoyees - 1).mid(coupe)
                    + balayage(s - 1, base, envoyees, envoyees + queue);
            if (suite)
                base += 500 * (envoyees + queue);
        }
        const int debut = s > 0 && suite ? avance : 0;
        if (debut > 0) {
            lectures.push_back({avant + balayage(s, base, 0, debut)});
            avant.clear();
        }
        envoyees = debut + 258;
        const QByteArray octets = avant + balayage(s, base, debut, envoyees);
        const qsizetype derniere = ligneBalayage(s, base, envoyees - 1).size();
        lectures.push_back({octets.left(octets.size() - derniere + coupe), {}, debut > 0 ? 1000 : 1});
    }
    return lectures;
}

// The faults the board's lines met on the way, each found when it was made: every block
// holds its own sweep only, sample by sample at its own time, and every line left out is told.
TEST_F(OscilloBlocs, WhateverComesDownTheLineEachBlockIsItsSweep)
{
    struct Cas
    {
        const char *nom;
        bool monocoup;
        int points;
        std::vector<Lecture> lectures;
        std::vector<std::vector<Point>> blocs;
        int ignorees;
    };
    const auto trois = [](int origine) {
        const int fin = origine == 0 ? 256 : 255;
        return std::vector<std::vector<Point>>{blocDe(0, origine, {{0, fin}}), blocDe(1, origine, {{0, fin}}),
                                               blocDe(2, origine, {{0, fin}})};
    };
    // The clock running on: sweep s begins where the old one and its tail ended.
    const auto suite = [](int queue, int avance) {
        std::vector<std::vector<Point>> b{blocDe(0, 0, {{0, 256}})};
        int base = 0, envoyees = 258;
        for (int s = 1; s < 3; ++s) {
            base += 500 * (envoyees + queue);
            envoyees = avance + 258;
            b.push_back(blocDe(s, base, {{avance, avance + 255}}));
        }
        return b;
    };
    const QByteArray illisible = "abc,100,200\n";
    const Cas cas[] = {
        {"a line cut by the clear at each Start", false, 256, repetes(0, 4, 2), trois(0), 0},
        {"a tail of 12 lines", false, 256, repetes(0, 12, 3), trois(0), 0},
        {"a tail of 30 lines", false, 256, repetes(0, 30, 4), trois(0), 0},
        {"a tail of 12 lines, sweeps from 1 ms", false, 256, repetes(1000, 12, 2), trois(1000), 0},
        {"a clock that runs on across Start", false, 256, repetes(0, 4, 2, true, 10), suite(4, 10), 0},
        {"an unreadable time before sample 60",
         true,
         256,
         {{balayage(0, 0, 0, 60) + illisible + balayage(0, 0, 60, 300)}},
         {blocDe(0, 0, {{0, 256}})},
         1},
        {"an unreadable time as the first line",
         true,
         256,
         {{illisible + balayage(0, 0, 0, 300)}},
         {blocDe(0, 0, {{0, 256}})},
         1},
        {"an unreadable time as the last line",
         true,
         256,
         {{balayage(0, 0, 0, 255) + illisible + balayage(0, 0, 255, 300)}},
         {blocDe(0, 0, {{0, 256}})},
         1},
        {"an unreadable time in an 8192-point block",
         true,
         8192,
         {{balayage(0, 0, 0, 60) + illisible + balayage(0, 0, 60, 8200)}},
         {blocDe(0, 0, {{0, 8192}})},
         1},
        {"an unreadable time, sweeps from 1 ms",
         true,
         256,
         {{balayage(0, 1000, 0, 60) + illisible + balayage(0, 1000, 60, 300)}},
         {blocDe(0, 1000, {{0, 255}})},
         1},
        {"a stray line far ahead before the first sample",
         true,
         256,
         {{"99999,1,1\n" + balayage(0, 0, 0, 300)}},
         {blocDe(0, 0, {{0, 256}})},
         1},
    };
    ASSERT_EQ(f->PeriodeEchantillonnage(), 500);
    for (const Cas &c : cas) {
        commence(c.monocoup, c.points);
        const std::vector<std::vector<Point>> blocs = lit(c.lectures);
        if (!c.monocoup)
            f->StopBtnClick();
        EXPECT_EQ(blocs.size(), c.blocs.size()) << c.nom;
        for (std::size_t b = 0; b < std::min(blocs.size(), c.blocs.size()); ++b) {
            ASSERT_EQ(blocs[b].size(), std::size_t(c.points)) << c.nom;
            int faux = 0;
            for (std::size_t j = 0; j < blocs[b].size(); ++j)
                if (blocs[b][j] != c.blocs[b][j] && ++faux <= 3)
                    ADD_FAILURE() << c.nom << ", block " << b << ", point " << j << ": " << blocs[b][j][0] << ","
                                  << blocs[b][j][1] << "," << blocs[b][j][2] << " instead of " << c.blocs[b][j][0]
                                  << "," << c.blocs[b][j][1] << "," << c.blocs[b][j][2];
        }
        std::vector<QString> attendus;
        if (c.ignorees > 0)
            attendus.push_back(constmes::LignesIgnoreesOscillo.arg(c.ignorees));
        EXPECT_EQ(messages(), attendus) << c.nom;
    }
}

// --- sweeps of a generated board

// A board that streams sweeps of samples with faults on the way. Sample k of sweep s is at
// time base + k x period with counts (k mod 1000, s mod 1000), or (s mod 1000) alone on one
// channel; a stray line has counts 1023, which no sample has. Every line sent is kept with
// where its bytes lie in the stream.
class CarteGeneree
{
public:
    struct Ligne
    {
        qsizetype debut = 0, finTexte = 0; // its bytes; its line end starts at finTexte
        int balayage = 0;                  // the sweep it was sent in
        int k = -1;                        // the sample it carries whole, or -1
        bool abimee = false;               // a sample with a field lost or a time unreadable
    };

    CarteGeneree(std::mt19937 &alea, int voies, int periode, double taux)
        : alea_(alea), voies_(voies), periode_(periode), taux_(taux)
    {
    }
    // The next sweep, the board's clock starting again or running on.
    void balayageSuivant(bool horlogeContinue)
    {
        ++s;
        if (horlogeContinue && s > 0)
            base_ += double(periode_) * k_;
        else
            base_ = std::array<double, 5>{0, 0, 0, 40, 1000}[tirage(5)];
        k_ = 0;
        echange_ = false;
        sain_ = 3;
    }
    double temps(int k) const { return base_ + double(periode_) * k; }
    std::array<double, 3> point(int k) const
    {
        return voies_ == 2 ? std::array<double, 3>{temps(k), double(k % 1000), double(s % 1000)}
                           : std::array<double, 3>{temps(k), double(s % 1000), 0};
    }
    // Sends the next line of the sweep, or what the line made of it on the way.
    void envoie()
    {
        if (echange_) { // the line that came before its elder
            echange_ = false;
            ajoute(texte(k_ - 2), k_ - 2, false);
            return;
        }
        const int k = k_++;
        if (sain_ > 0 || !chance(taux_)) {
            --sain_;
            ajoute(texte(k), k, false);
            return;
        }
        sain_ = 3; // faults come apart
        QByteArray t = texte(k);
        switch (tirage(7)) {
        case 0: // garbage
            ajoute(std::array<QByteArray, 4>{"ERR", "#?!", "abc def", "x,y,z,w,v"}[tirage(4)], -1, false);
            ajoute(t, k, false);
            break;
        case 1: { // a field lost
            QList<QByteArray> champs = t.split(',');
            champs.removeAt(tirage(int(champs.size())));
            ajoute(champs.join(','), -1, true);
            break;
        }
        case 2: // a time that cannot be read
            ajoute(std::array<QByteArray, 3>{"abc", "4.5", "x1"}[tirage(3)] + t.mid(t.indexOf(',')), -1, true);
            break;
        case 3: { // a stray line far ahead, then the sample
            const double loin = temps(k) * 10 + 40.0 * periode_ + tirage(10);
            ajoute(QByteArray::number(qint64(loin)) + (voies_ == 2 ? ",1023,1023" : ",1023"), -1, false);
            ajoute(t, k, false);
            break;
        }
        case 4: // a digit lost from its time
            ajoute(QByteArray::number(qint64(temps(k)) / 10) + (voies_ == 2 ? ",1023,1023" : ",1023"), -1, false);
            break;
        case 5: // sent twice
            ajoute(t, k, false);
            ajoute(t, k, false);
            break;
        default: // the next line comes first
            ++k_;
            echange_ = true;
            ajoute(texte(k + 1), k + 1, false);
            break;
        }
    }

    QByteArray flux;
    std::vector<Ligne> lignes;
    int s = -1;

private:
    QByteArray texte(int k) const
    {
        const std::array<double, 3> p = point(k);
        QByteArray t = QByteArray::number(qint64(p[0])) + ',' + QByteArray::number(int(p[1]));
        if (voies_ == 2)
            t += ',' + QByteArray::number(int(p[2]));
        return t;
    }
    void ajoute(const QByteArray &texte, int k, bool abimee)
    {
        Ligne l{flux.size(), flux.size() + texte.size(), s, k, abimee};
        flux += texte + (chance(0.5) ? "\r\n" : "\n");
        lignes.push_back(l);
    }
    int tirage(int n) { return std::uniform_int_distribution<int>(0, n - 1)(alea_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(alea_); }

    std::mt19937 &alea_;
    int voies_, periode_;
    double taux_;
    double base_ = 0;
    int k_ = 0;
    bool echange_ = false;
    int sain_ = 3;
};

// Marks of the samples of a sweep, by index.
bool marque(std::vector<char> &marques, int k)
{
    if (k < 0 || k > 1'000'000)
        return false;
    if (std::size_t(k) >= marques.size())
        marques.resize(std::size_t(k) + 1);
    marques[std::size_t(k)] = 1;
    return true;
}
bool marquee(const std::vector<char> &marques, int k)
{
    return k >= 0 && std::size_t(k) < marques.size() && marques[std::size_t(k)] != 0;
}

// Runs of a board whose sweeps are read by the window's own reading in reads of any size,
// with the clear at each "Start" cutting the input anywhere: sweep counts, block sizes,
// channels, periods, origins, clocks that start again or run on, faults of every kind. Every
// block is checked against what was sent: each point a sample of one sweep at its own time
// (the origin made up only when the sweep gave no sample at time 0 first), each block a sweep
// after the one before, every line received accounted for, and every sample of the sweep
// left out after the block's first told.
TEST_F(OscilloBlocs, GeneratedSweepsComeOutAsTheyWereSent)
{
    std::mt19937 alea(20261217);
    const auto tirage = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(alea); };
    int blocsVus = 0;
    for (int essai = 0; essai < 240; ++essai) {
        const int voies = 1 + tirage(2);
        f->FechList->setCurrentIndex(tirage(10));
        const int periode = f->PeriodeEchantillonnage();
        const int points = std::array{16, 16, 16, 32, 64, 256}[std::size_t(tirage(6))];
        f->VoieSerie->Vitesse = std::array{14, 15, 17, 18}[std::size_t(tirage(4))]; // 9600 to 115200 baud
        const double octetsParMs = BaudDeVitesse(f->VoieSerie->Vitesse) / 10000.0;
        const bool monocoup = tirage(3) == 0;
        const bool horlogeContinue = tirage(4) == 0;
        const int nbBlocs = 2 + tirage(5);
        const double taux = std::array{0.0, 0.03, 0.1}[std::size_t(tirage(3))];
        const std::string cas = "run " + std::to_string(essai);
        commence(monocoup, points, voies);
        CarteGeneree carte(alea, voies, periode, taux);
        carte.balayageSuivant(false);
        qsizetype lu = 0, debutBloc = 0;
        std::size_t premiereLigne = 0;
        double ms = double(maintenant);
        int suiteAvant = f->lignesSuite, balayagePrecedent = -1, dernieresIgnorees = 0;
        for (int bloc = 0; bloc < nbBlocs;) {
            ASSERT_LT(lu, 2'000'000) << cas << ": no block ends";
            // A read every tick, or after the window was held up to 100 ms.
            const qsizetype taille = 1 + tirage(tirage(8) == 0 ? int(100 * octetsParMs) : 40);
            while (carte.flux.size() < lu + taille)
                carte.envoie();
            ms += double(taille) / octetsParMs;
            maintenant = qint64(ms);
            const qsizetype coupure = f->LitOctets(carte.flux.mid(lu, taille));
            if (coupure < 0) {
                lu += taille;
                continue;
            }
            // --- the block that ended, against the lines read whole since the last clear
            const std::string ici = cas + ", block " + std::to_string(bloc);
            const qsizetype finBloc = lu + coupure;
            std::vector<std::size_t> recues;
            std::vector<char> recusEntiers; // the samples of the sweep received whole
            while (premiereLigne < carte.lignes.size() && carte.lignes[premiereLigne].debut < debutBloc)
                ++premiereLigne;
            for (std::size_t i = premiereLigne; i < carte.lignes.size() && carte.lignes[i].finTexte < finBloc; ++i) {
                recues.push_back(i);
                if (carte.lignes[i].balayage == carte.s && carte.lignes[i].k >= 0)
                    marque(recusEntiers, carte.lignes[i].k);
            }
            const auto texteRecu = [&] {
                std::string d;
                for (std::size_t x = recues.size() > 60 ? recues.size() - 60 : 0; x < recues.size(); ++x) {
                    const CarteGeneree::Ligne &l = carte.lignes[recues[x]];
                    d += carte.flux.mid(l.debut, l.finTexte - l.debut).toStdString() + " | ";
                }
                return d;
            };
            const std::vector<Point> b = blocAffiche();
            ASSERT_EQ(b.size(), std::size_t(points)) << ici;
            // Each point a sample of the sweep under way at its own time, in order; point 0
            // may be the origin made up at time 0.
            const int r0 = f->pointZero == TArduinoOscilloForm::TpointZero::lu ? 0 : 1;
            const int s = carte.s;
            std::vector<char> stockes;
            int nbStockes = 0, premierStocke = -1;
            for (int j = r0; j < points; ++j) {
                Point p = b[std::size_t(j)];
                if (voies == 1)
                    p[2] = 0;
                const int k = int(std::lround((p[0] - carte.temps(0)) / periode));
                ASSERT_TRUE(k > premierStocke + nbStockes - 1 && p == carte.point(k) && marquee(recusEntiers, k))
                    << ici << ", point " << j << ": " << p[0] << "," << p[1] << "," << p[2] << " from "
                    << texteRecu();
                marque(stockes, k);
                ++nbStockes;
                if (premierStocke < 0)
                    premierStocke = k;
            }
            if (r0 == 1) {
                EXPECT_EQ(b[0][0], 0) << ici;
            }
            EXPECT_GT(s, balayagePrecedent) << ici; // no sweep in two blocks
            balayagePrecedent = s;
            // When the first line that carried a sample of the sweep whole is the one at time 0,
            // it is point 0; after the line of the block's first sample comes its sweep.
            std::size_t premier = recues.size(), apres = recues.size();
            for (std::size_t x = 0; x < recues.size(); ++x) {
                const CarteGeneree::Ligne &l = carte.lignes[recues[x]];
                if (premier == recues.size() && l.balayage == s && l.k >= 0)
                    premier = x;
                if (l.balayage == s && l.k == premierStocke)
                    apres = x; // its last copy: a line sent twice may have been passed over first
            }
            if (premier < recues.size() && carte.lignes[recues[premier]].k == 0 && carte.temps(0) == 0) {
                EXPECT_EQ(r0, 0) << ici << ": the sample at time 0 is not point 0, from " << texteRecu();
            }
            // Every line received is stored, told, or the old sweep's tail; every sample of the
            // sweep after the block's first is stored or told; only what came before it, or
            // what is no sample of the sweep, is taken as the old sweep's tail.
            int ignorees = f->lignesIgnoreesAffichees;
            if (monocoup) { // told as the block ended
                const std::vector<QString> m = messages();
                ASSERT_LE(m.size(), 1u) << ici;
                ignorees = m.empty() ? 0 : m[0].section(u' ', -1).toInt();
                if (!m.empty()) {
                    EXPECT_EQ(m[0], constmes::LignesIgnoreesOscillo.arg(ignorees)) << ici;
                }
                dialogues->vus.clear();
            }
            const int suite = f->lignesSuite - suiteAvant;
            const int lignesStockees =
                nbStockes + (f->pointZero == TArduinoOscilloForm::TpointZero::ligneCourte ? 1 : 0);
            EXPECT_EQ(ignorees + suite, int(recues.size()) - lignesStockees) << ici << " from " << texteRecu();
            int aDire = 0, horsBalayage = 0;
            std::vector<char> vus;
            for (std::size_t x = apres + 1; x < recues.size(); ++x) {
                const CarteGeneree::Ligne &l = carte.lignes[recues[x]];
                if (l.balayage != s || (l.k < 0 && !l.abimee))
                    ++horsBalayage;
                else if (l.abimee || !marquee(stockes, l.k) || marquee(vus, l.k) || !marque(vus, l.k))
                    ++aDire;
            }
            EXPECT_GE(ignorees, aDire) << ici << " from " << texteRecu();
            EXPECT_LE(suite, int(apres) + horsBalayage) << ici << " from " << texteRecu();
            dernieresIgnorees = ignorees;
            suiteAvant = f->lignesSuite;
            ++bloc;
            ++blocsVus;
            // --- the next "Start"
            lu += taille;
            if (monocoup) {
                // The board was stopped: what it had on the way is gone at the next clear.
                f->startBtnClick();
                f->OctetsJetes(carte.flux.mid(lu));
                lu = carte.flux.size();
            } else {
                // The clear takes what the port held, cut anywhere; the board sends its old
                // sweep on until it reads "Start".
                for (int r = tirage(4); r > 0; --r)
                    carte.envoie();
                const qsizetype jusqua = lu + tirage(int(carte.flux.size() - lu) + 1);
                f->OctetsJetes(carte.flux.mid(lu, jusqua - lu));
                lu = jusqua;
                for (int q = tirage(4) == 0 ? tirage(31) : tirage(4); q > 0; --q)
                    carte.envoie();
            }
            debutBloc = lu;
            carte.balayageSuivant(horlogeContinue);
        }
        if (!monocoup) {
            f->StopBtnClick();
            std::vector<QString> attendus;
            if (dernieresIgnorees > 0)
                attendus.push_back(constmes::LignesIgnoreesOscillo.arg(dernieresIgnorees));
            EXPECT_EQ(messages(), attendus) << cas;
        }
    }
    EXPECT_GT(blocsVus, 800);
}

// Oversampled, a block from a board whose sweep does not start at time 0 keeps the step of its
// samples and each of them at its own time.
TEST_F(OscilloBlocs, OversamplingKeepsTheStepOfTheSamplesReceived)
{
    f->singleCB->setChecked(true);
    f->grid->item(2, 2)->setText(QString()); // raw counts
    f->NbrePointsArduino = 256;
    for (const int origine : {1000, 40}) {
        commence(true);
        ASSERT_EQ(lit({balayage(0, origine, 0, 300)}).size(), 1u) << origine;
        f->grapheA->ordreSinc = 4;
        f->grapheA->avecSinc = true;
        ASSERT_EQ(f->ConvertitVoiesSinc(), 1024) << origine;
        for (int k = 0; k < 255; ++k) { // sample k is point k + 1
            const std::size_t j = std::size_t(4 * k + 4);
            EXPECT_DOUBLE_EQ(f->ValeurReal[0][j], (origine + 500 * k) / 1e6) << origine << " " << k;
            EXPECT_NEAR(f->ValeurReal[1][j], k, 1e-9) << origine << " " << k;
        }
        EXPECT_DOUBLE_EQ(f->ValeurReal[0][5] - f->ValeurReal[0][4], 125e-6) << origine;
        EXPECT_DOUBLE_EQ(f->ValeurReal[0][1023], (origine + 254 * 500 + 3 * 125) / 1e6) << origine;
    }
}

// --- conversion

TEST_F(Oscillo, EachChannelIsConvertedByItsFormula)
{
    struct Cas
    {
        const char *formule;
        double attendu;
    };
    const Cas cas[] = {{"V*5.0/1024", 2.5}, {"V*5,0/1024", 2.5}, {"", 512}, {"  ", 512}};
    graphe({0, 40}, {512, 512}, {1, 2});
    for (const Cas &c : cas) {
        f->grid->item(2, 2)->setText(QString::fromUtf8(c.formule));
        f->grid->item(2, 3)->setText(QString());
        ASSERT_EQ(f->ConvertitVoies(), 2);
        EXPECT_DOUBLE_EQ(f->ValeurReal[1][1], c.attendu) << c.formule;
        EXPECT_EQ(f->ValeurReal[2][1], 2); // raw counts
        EXPECT_DOUBLE_EQ(f->ValeurReal[0][1], 4e-5);
    }
    // Functions take their arguments separated by ';'.
    f->grid->item(2, 3)->setText(QStringLiteral("min(V;1,5)"));
    f->ConvertitVoies();
    EXPECT_EQ(f->ValeurReal[2][1], 1.5);
}

TEST_F(Oscillo, AFormulaThatCannotBeReadNamesItsChannel)
{
    graphe({0, 40}, {512, 512}, {1, 2});
    for (const auto &[voie, formule] : {std::pair{1, "V*"}, {2, "W+1"}}) {
        f->grid->item(2, 2)->setText(voie == 1 ? QString::fromUtf8(formule) : QStringLiteral("V"));
        f->grid->item(2, 3)->setText(voie == 2 ? QString::fromUtf8(formule) : QStringLiteral("V"));
        try {
            f->ConvertitVoies();
            ADD_FAILURE() << formule;
        } catch (const EMesuriel &e) {
            EXPECT_EQ(e.Message, constmes::erConversionVoie + QString::number(voie) + QStringLiteral(" : ")
                                     + QString::fromUtf8(formule));
        }
    }
}

TEST_F(Oscillo, OversamplingSixteenTimesGivesSixteenTimesTheRows)
{
    f->singleCB->setChecked(true);
    blocRecu(*f, 256);
    f->grapheA->ordreSinc = 16;
    f->grapheA->avecSinc = true;
    f->grid->item(2, 2)->setText(QString());
    ASSERT_EQ(f->ConvertitVoiesSinc(), 4096);
    EXPECT_DOUBLE_EQ(f->ValeurReal[0][16], 40e-6);
    EXPECT_NEAR(f->ValeurReal[1][160], 10, 1e-9); // a sample kept where it was
    EXPECT_DOUBLE_EQ(f->ValeurReal[0][1], 2.5e-6);
}

// --- preferences

TEST_F(Oscillo, AnEmptySectionGivesTheDefaults)
{
    TreglagesOscilloArduino r;
    r.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(r.Baud, 17);
    EXPECT_EQ(r.NbreOscillo, 256);
    EXPECT_EQ(r.Fech, 5);
    EXPECT_EQ(r.Resolution, 1);
    EXPECT_EQ(r.OrdreSinc, 2);
    EXPECT_FALSE(r.Sinc);
    EXPECT_EQ(r.NVoies, 2);
    EXPECT_TRUE(r.Monocoup);
    EXPECT_EQ(f->VoieSerie->Vitesse, 17);
    EXPECT_EQ(f->NbrePointsArduino, 256);
    EXPECT_EQ(f->FechList->currentText(), QStringLiteral("2 kHz"));
    EXPECT_EQ(f->resolution, r10bits);
    EXPECT_EQ(f->grapheA->ordreSinc, 2);
    EXPECT_EQ(f->NbreVoiesSE->value(), 2);
    const QString cellules[3][3] = {{"nom", "t", "X"}, {"Unité", "s", "V"}, {"conversion", "", "V*5.0/1024"}};
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(f->grid->item(l, c)->text(), cellules[l][c]) << l << "," << c;
    EXPECT_EQ(f->grid->item(2, 3)->text(), QStringLiteral("V*5.0/1024"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Oscilloscope Arduino"));
}

TEST_F(Oscillo, SettingsRoundTripAndShareTheirKeysWithTheLineWindow)
{
    f->VoieSerie->Vitesse = 18;
    f->NbrePointsArduino = 2048;
    f->FechList->setCurrentIndex(3);
    f->resolution = r12bits;
    f->synchroCB->setCurrentIndex(2);
    f->singleCB->setChecked(false);
    f->grapheA->ordreSinc = 4;
    f->grapheA->avecSinc = true;
    f->grid->item(0, 2)->setText(QStringLiteral("U"));
    f->grid->item(1, 2)->setText(QStringLiteral("mV"));
    f->grid->item(2, 3)->setText(QString()); // not written: the default comes back
    f->NbreVoiesSE->setValue(1);
    f->close();
    TreglagesOscilloArduino r;
    r.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(r.Baud, 18);
    EXPECT_EQ(r.NbreOscillo, 2048);
    EXPECT_EQ(r.Fech, 3);
    EXPECT_EQ(r.Resolution, 2);
    EXPECT_EQ(r.Synchro, 2);
    EXPECT_FALSE(r.Monocoup);
    EXPECT_EQ(r.OrdreSinc, 4);
    EXPECT_TRUE(r.Sinc);
    EXPECT_EQ(r.Nom[1], QStringLiteral("U"));
    EXPECT_EQ(r.Unite[1], QStringLiteral("mV"));
    EXPECT_EQ(r.Convert[2], QStringLiteral("V*5.0/1024"));
    EXPECT_EQ(r.NVoies, 1);
    EXPECT_EQ(TfichierIni(NomFichierIni).LitChaine("Arduino", "Convert2", QStringLiteral("absente")), u"absente");

    TreglagesArduino ligne; // the line window's reading of the same keys
    ligne.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(ligne.Baud, 18);
    EXPECT_FALSE(ligne.Monocoup);
    EXPECT_EQ(ligne.Nom[1], QStringLiteral("U"));
    EXPECT_EQ(ligne.Unite[1], QStringLiteral("mV"));
    EXPECT_EQ(ligne.Com, r.Com);
}

TEST_F(Oscillo, ValuesOutOfRangeReadTheirDefaults)
{
    ecritIni("[Arduino]\nOrdreSinc=17\nNbreOscillo=300\nFech=10\nResolution=4\nSynchro=3\nNVoies=3\nBaud=20\n");
    TreglagesOscilloArduino r;
    r.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(r.OrdreSinc, 2);
    EXPECT_EQ(r.NbreOscillo, 256);
    EXPECT_EQ(r.Fech, 5);
    EXPECT_EQ(r.Resolution, 1);
    EXPECT_EQ(r.Synchro, 0);
    EXPECT_EQ(r.NVoies, 2);
    EXPECT_EQ(r.Baud, 17);
    ecritIni("[Arduino]\nOrdreSinc=0\nNbreOscillo=8192\n");
    r.Lit(TfichierIni(NomFichierIni));
    EXPECT_EQ(r.OrdreSinc, 2);
    EXPECT_EQ(r.NbreOscillo, 8192);
}

// --- transfer

class OscilloTransfert : public Oscillo
{
protected:
    // As File > Nouveau > "Oscillo Arduino".
    void SetUp() override
    {
        SetUpParLeMenu();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->isVisible());
        f->singleCB->setChecked(true);
        blocRecu(*f, 256);
        pagesAvant = NbrePages;
        ModifFichier = false;
        NomFichierDonnees = QStringLiteral("/tmp/ancien.rw3");
        espion = std::make_unique<TgardeMajGenerale>([this](TtypeMaj c) { codes.push_back(c); });
    }
    void TearDown() override
    {
        espion.reset();
        Oscillo::TearDown();
    }
    static const TVecteur &colonne(const QString &nom) { return *pages[pageCourante]->ValeurVar[IndexNom(nom)]; }

    int pagesAvant = 0;
    std::vector<TtypeMaj> codes;
    std::unique_ptr<TgardeMajGenerale> espion;
};

TEST_F(OscilloTransfert, TheBlockBecomesANewPageInSecondsAndVolts)
{
    ASSERT_TRUE(fenetre->OscilloArduinoItem->isEnabled());
    f->mesurielBtn->click();
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(NbrePages, pagesAvant + 1);
    EXPECT_EQ(pages[pageCourante]->nmes(), 256);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("t"))[1], 4e-5);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("X"))[100], 100 * 5.0 / 1024);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("Y"))[0], 1023 * 5.0 / 1024);
    EXPECT_EQ(grandeurs[IndexNom(QStringLiteral("t"))]->nomUnite(), QStringLiteral("s"));
    EXPECT_EQ(grandeurs[IndexNom(QStringLiteral("X"))]->nomUnite(), QStringLiteral("V"));
    EXPECT_EQ(ModeAcquisition, AcqOscilloArduino);
    EXPECT_TRUE(ModifFichier);
    EXPECT_TRUE(NomFichierDonnees.isEmpty());
    EXPECT_NE(std::find(codes.begin(), codes.end(), TtypeMaj::NouvellesDonnees), codes.end());
    const TCoordonnee &c = GrapheVariab->coordonnee[1];
    EXPECT_EQ(c.nomX, QStringLiteral("t"));
    EXPECT_EQ(c.nomY, QStringLiteral("X"));
    EXPECT_TRUE(c.Trace.contient(trLigne));
    EXPECT_EQ(fenetre->WindowTab->currentWidget(), fenetre->GrapheTab);
}

TEST_F(OscilloTransfert, AnEmptyNameBecomesXAndTheChannelNumber)
{
    f->grid->item(0, 3)->setText(QString());
    f->mesurielBtnClick();
    EXPECT_EQ(colonne(QStringLiteral("x2"))[0], 1023 * 5.0 / 1024);
}

TEST_F(OscilloTransfert, ARefusedTransferLeavesTheDocumentAsItWas)
{
    struct Cas
    {
        int ligne, colonne;
        const char *texte;
        QString message;
    };
    const Cas cas[] = {
        {2, 2, "V*", constmes::erConversionVoie + QStringLiteral("1 : V*")},
        {0, 2, "i", constmes::erNomNonExperimental + QStringLiteral("i")},
        {0, 3, "X", constmes::erNomDouble + QStringLiteral("X")},
    };
    for (const Cas &c : cas) {
        const QString avant = f->grid->item(c.ligne, c.colonne)->text();
        f->grid->item(c.ligne, c.colonne)->setText(QString::fromUtf8(c.texte));
        dialogues->vus.clear();
        f->mesurielBtn->click();
        EXPECT_EQ(messages(), std::vector<QString>{c.message}) << c.texte;
        EXPECT_EQ(NbrePages, pagesAvant) << c.texte;
        EXPECT_FALSE(ModifFichier) << c.texte;
        EXPECT_EQ(NomFichierDonnees, QStringLiteral("/tmp/ancien.rw3"));
        EXPECT_TRUE(f->isVisible());
        f->grid->item(c.ligne, c.colonne)->setText(avant);
    }
}

TEST_F(OscilloTransfert, OneChannelTransfersTimeAndChannelOne)
{
    f->grapheA->mondeMax = 1;
    f->grapheA->ordreSinc = 2;
    f->grapheA->avecSinc = true;
    f->mesurielBtnClick();
    EXPECT_EQ(pages[pageCourante]->nmes(), 512);
    EXPECT_DOUBLE_EQ(colonne(QStringLiteral("t"))[2], 4e-5);
}

} // namespace
