// The oscilloscope's block assembler without a window: the reads of the port as the window
// hands them over, the clears it makes at each "Start" and "Stop", and the blocks that come out.
#include "acquisition/assembleurOscillo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Point = TpointOscillo;

// Line k of sweep s of a board sampling at 2 kHz from its origin (µs): channel 1 = k,
// channel 2 = s.
QByteArray ligneBalayage(int s, double origine, int k)
{
    return QByteArray::number(qint64(origine) + 500 * k) + ',' + QByteArray::number(k) + ','
           + QByteArray::number(s) + '\n';
}

// Lines debut..fin - 1 of a sweep, some of them replaced by what came on the way.
QByteArray balayage(int s, double origine, int debut, int fin, const std::map<int, QByteArray> &abimees = {})
{
    QByteArray octets;
    for (int k = debut; k < fin; ++k) {
        const auto a = abimees.find(k);
        octets += a != abimees.end() ? a->second : ligneBalayage(s, origine, k);
    }
    return octets;
}

// The block made of samples ks of sweep s; a sweep whose first sample is not at time 0 gives
// first a point 0 at time 0 with that sample's counts.
std::vector<Point> blocDe(int s, double origine, const std::vector<std::pair<int, int>> &plages)
{
    std::vector<Point> points;
    for (const auto &[debut, fin] : plages)
        for (int k = debut; k < fin; ++k) {
            const double t = origine + 500 * k;
            if (points.empty() && t != 0)
                points.push_back({0, double(k), double(s)});
            points.push_back({t, double(k), double(s)});
        }
    return points;
}

// One read of the port, us after the one before. Before it, with acquisition, the user
// pressed "Acquisition" (a single shot), and the clear found jetes. When a block ended in
// it, the clear after it found the rest of the read, then apresFin; for a single shot, the
// clear after "Stop" then found apresStop.
struct Lecture
{
    QByteArray octets;
    qint64 us = 1000;
    bool acquisition = false;
    QByteArray jetes = {}, apresFin = {}, apresStop = {};
};

struct Scenario
{
    const char *nom;
    bool monocoup;
    std::vector<Lecture> lectures;
    std::vector<std::vector<Point>> blocs;
    std::vector<int> ignorees; // of each block
    int baud = 115200;
};

// The window's part around the assembler: "Start" and its clear, each read, and at the end
// of a block the clear, then "Stop" and its clear or the next "Start".
class Assembleur : public ::testing::Test
{
protected:
    void commence(const QByteArray &jetes)
    {
        a.Commence(reglages);
        a.Jette(jetes, date);
    }
    void joue(const Scenario &c)
    {
        a = TassembleurOscillo(); // a board of its own, its pace measured anew
        reglages.baud = c.baud;
        blocs.clear();
        ignorees.clear();
        suites.clear();
        commence({});
        for (const Lecture &l : c.lectures) {
            if (l.acquisition)
                commence(l.jetes);
            date += l.us;
            const qsizetype pris = a.Recoit(l.octets, date);
            if (!a.Complet())
                continue;
            blocs.push_back(a.Points());
            ignorees.push_back(a.LignesIgnorees());
            suites.push_back(a.LignesSuite());
            const QByteArray reste = l.octets.mid(pris) + l.apresFin;
            if (c.monocoup) {
                a.Jette(reste, date);
                date += 25'000;
                a.Jette(l.apresStop, date);
            } else
                commence(reste);
        }
    }
    void verifie(const Scenario &c)
    {
        joue(c);
        ASSERT_EQ(blocs.size(), c.blocs.size()) << c.nom;
        for (std::size_t b = 0; b < blocs.size(); ++b) {
            int faux = 0;
            ASSERT_EQ(blocs[b].size(), c.blocs[b].size()) << c.nom << ", block " << b;
            for (std::size_t j = 0; j < blocs[b].size(); ++j)
                if (blocs[b][j] != c.blocs[b][j] && ++faux <= 3)
                    ADD_FAILURE() << c.nom << ", block " << b << ", point " << j << ": " << blocs[b][j][0] << ","
                                  << blocs[b][j][1] << "," << blocs[b][j][2] << " instead of " << c.blocs[b][j][0]
                                  << "," << c.blocs[b][j][1] << "," << c.blocs[b][j][2];
        }
        EXPECT_EQ(ignorees, c.ignorees) << c.nom;
    }

    TreglagesOscillo reglages{2, 256, 500, 115200};
    TassembleurOscillo a;
    qint64 date = 1'000'000;
    std::vector<std::vector<Point>> blocs;
    std::vector<int> ignorees, suites;
};

// Repeated sweeps, the board's clock starting again at each "Start": what came after each
// block's end in its read (two lines, the second cut after coupe bytes), the rest of the cut
// line and queue more lines of the old sweep, then the next sweep. With decalage, the clock
// runs on instead: each sweep starts decalage µs after the last line sent of the old one.
std::vector<Lecture> repetes(double origine, int queue, int coupe, double decalage = -1, int envoyees0 = 258)
{
    // Each read of a sweep comes at the pace of a 115,200-baud line.
    std::vector<Lecture> lectures;
    double base = origine;
    int envoyees = 0;
    for (int s = 0; s < 3; ++s) {
        QByteArray avant;
        if (s > 0) {
            avant = ligneBalayage(s - 1, base, envoyees - 1).mid(coupe) + balayage(s - 1, base, envoyees, envoyees + queue);
            if (decalage >= 0)
                base += 500 * (envoyees + queue - 1) + decalage;
        }
        envoyees = envoyees0;
        const QByteArray octets = avant + balayage(s, base, 0, envoyees);
        lectures.push_back({octets.left(octets.size() - ligneBalayage(s, base, envoyees - 1).size() + coupe),
                            qint64(double(octets.size()) * 86.8)});
    }
    return lectures;
}

// The reads of a window that reads every millisecond what a board sending octetsParMs bytes
// a millisecond has sent.
std::vector<Lecture> parMilliseconde(const std::vector<Lecture> &lectures, double octetsParMs)
{
    std::vector<Lecture> lues;
    double du = 0;
    for (const Lecture &l : lectures)
        for (qsizetype i = 0; i < l.octets.size();) {
            du += octetsParMs;
            const auto n = qsizetype(du);
            du -= double(n);
            lues.push_back({l.octets.mid(i, n), 1000});
            i += n;
        }
    return lues;
}

// Faults on the line, each block checked point by point, and the lines left out counted.
TEST_F(Assembleur, EveryBlockIsItsSweepWhateverComesDownTheLine)
{
    const auto trois = [](double origine) {
        const int fin = origine == 0 ? 256 : 255;
        return std::vector<std::vector<Point>>{blocDe(0, origine, {{0, fin}}), blocDe(1, origine, {{0, fin}}),
                                               blocDe(2, origine, {{0, fin}})};
    };
    // The clock running on: sweep s begins 137 µs after the last line of the old one's tail.
    const auto suite = [](int queue) {
        std::vector<std::vector<Point>> b{blocDe(0, 0, {{0, 256}})};
        double base = 0;
        for (int s = 1; s < 3; ++s) {
            base += 500 * (258 + queue - 1) + 137;
            b.push_back(blocDe(s, base, {{0, 255}}));
        }
        return b;
    };
    const QByteArray illisible = "abc,100,200\n";
    const Scenario cas[] = {
        {"a stray 0 before sample 148",
         true,
         {{balayage(0, 0, 0, 148) + "0,909,221\n" + balayage(0, 0, 148, 300)}},
         {blocDe(0, 0, {{0, 256}})},
         {1}},
        {"1275000 as the last sample",
         true,
         {{balayage(0, 0, 0, 300, {{255, "1275000,1,1\n"}})}},
         {blocDe(0, 0, {{0, 255}, {256, 257}})},
         {1}},
        {"a digit too many at samples 100 and 101",
         true,
         {{balayage(0, 0, 0, 300, {{100, "500000,1,1\n"}, {101, "505000,1,1\n"}})}},
         {blocDe(0, 0, {{0, 100}, {102, 258}})},
         {2}},
        {"a first time 0.0", true, {{balayage(0, 0, 0, 300, {{0, "0.0,0,0\n"}})}}, {blocDe(0, 0, {{0, 256}})}, {0}},
        {"a first time 0e0", true, {{balayage(0, 0, 0, 300, {{0, "0e0,0,0\n"}})}}, {blocDe(0, 0, {{0, 256}})}, {0}},
        {"an unreadable time before sample 60",
         true,
         {{balayage(0, 0, 0, 60) + illisible + balayage(0, 0, 60, 300)}},
         {blocDe(0, 0, {{0, 256}})},
         {1}},
        {"an unreadable time as the first line",
         true,
         {{illisible + balayage(0, 0, 0, 300)}},
         {blocDe(0, 0, {{0, 256}})},
         {1}},
        {"an unreadable time, sweeps from 1 ms",
         true,
         {{balayage(0, 1000, 0, 60) + illisible + balayage(0, 1000, 60, 300)}},
         {blocDe(0, 1000, {{0, 255}})},
         {1}},
        {"a stray far ahead before the first sample",
         true,
         {{"99999,1,1\n" + balayage(0, 0, 0, 300)}},
         {blocDe(0, 0, {{0, 256}})},
         {1}},
        {"a stray 7 before a sweep from 1 ms",
         true,
         {{"7,1,1\n" + balayage(0, 1000, 0, 300)}},
         {blocDe(0, 1000, {{0, 255}})},
         {1}},
        {"a stray 3 before a sweep from 40 µs",
         true,
         {{"3,1,1\n" + balayage(0, 40, 0, 300)}},
         {blocDe(0, 40, {{0, 255}})},
         {1}},
        {"a stray 5 before a sweep from 0",
         true,
         {{"5,1,1\n" + balayage(0, 0, 0, 300)}},
         {blocDe(0, 0, {{0, 256}})},
         {1}},
        {"the first two samples swapped",
         true,
         {{ligneBalayage(0, 0, 1) + ligneBalayage(0, 0, 0) + balayage(0, 0, 2, 300)}},
         {blocDe(0, 0, {{0, 1}, {2, 257}})},
         {1}},
        {"a burst after sample 100, 30 ms on",
         true,
         {{balayage(0, 0, 0, 100) + balayage(0, 30'137, 100, 300)}},
         {[] {
             std::vector<Point> b = blocDe(0, 0, {{0, 100}});
             for (int k = 100; k < 256; ++k)
                 b.push_back({30'137.0 + 500 * k, double(k), 0});
             return b;
         }()},
         {0}},
        // The board reset within a line after sample 80, and began a sweep again from 0.
        {"a board that starts again",
         true,
         {{balayage(0, 0, 0, 80) + "40000,8"}, {{}, 30'000}, {balayage(1, 0, 0, 300)}},
         {blocDe(1, 0, {{0, 256}})},
         {81}},
        // The window held up within a line, and the board with it (one on the same machine
        // may be): a read past the line's time finds nothing, the next brings its rest.
        {"the rest of a line after a read held up found nothing",
         true,
         {{"0,0"},
          {{}, 30'000},
          {",0\n" + balayage(0, 0, 1, 120) + "60000,12"},
          {{}, 40'000},
          {"0,0\n" + balayage(0, 0, 121, 300)}},
         {blocDe(0, 0, {{0, 256}})},
         {0}},
        // Seen quiet past its time, the line is over: its rest, come after all, is left out.
        {"a line seen quiet past its time",
         true,
         {{balayage(0, 0, 0, 80) + "40000,8"}, {{}, 30'000}, {{}, 1000}, {"0,0\n" + balayage(0, 0, 81, 300)}},
         {blocDe(0, 0, {{0, 80}, {81, 257}})},
         {2}},
        // The board, told "Stop", dropped what it had not sent: the line the block ended in
        // never ends. The next single shot keeps its first line.
        {"two single shots after a line the board never finished",
         true,
         {{balayage(0, 0, 0, 257) + "128500,25"},
          {balayage(1, 0, 0, 300), 2'000'000, true},
          {balayage(2, 0, 0, 300), 2'000'000, true, {}, "128500,25", "12"},
          {balayage(3, 0, 0, 300), 2'000'000, true}},
         {blocDe(0, 0, {{0, 256}}), blocDe(1, 0, {{0, 256}}), blocDe(2, 0, {{0, 256}}), blocDe(3, 0, {{0, 256}})},
         {0, 0, 0, 0}},
        {"repeated sweeps, a line cut by the clear at each Start", false, repetes(0, 4, 2), trois(0), {0, 0, 0}},
        {"repeated sweeps, a tail of 30 lines", false, repetes(0, 30, 4), trois(0), {0, 0, 0}},
        {"repeated sweeps from 1 ms, a tail of 12 lines", false, repetes(1000, 12, 2), trois(1000), {0, 0, 0}},
        {"repeated sweeps from 40 µs", false, repetes(40, 4, 3), trois(40), {0, 0, 0}},
        {"a clock that runs on across Start", false, repetes(0, 4, 2, 137), suite(4), {0, 0, 0}},
        {"a clock that runs on, a tail of 20 lines", false, repetes(0, 20, 5, 137), suite(20), {0, 0, 0}},
    };
    for (const Scenario &c : cas)
        verifie(c);
}

// A board faster or slower than the speed set (a native USB port, a board set to 115,200 baud
// while the window keeps 57,600, or one set slower), its clock starting again or running on,
// read every millisecond: each repeated block is its own sweep, and the old sweep's tail of 150
// lines is told apart, never counted as lines left out, whenever it came.
TEST_F(Assembleur, TheOldSweepsTailIsToldApartWhateverThePaceOfTheBoard)
{
    for (const double vitesse : {28'800.0, 57'600.0, 115'200.0})
        for (const double decalage : {-1.0, 137.0}) {
            const std::string nom = "a board at " + std::to_string(int(vitesse)) + " baud, the window at 57600, "
                                    + (decalage < 0 ? "its clock starting again" : "its clock running on");
            std::vector<std::vector<Point>> attendus;
            double base = 0;
            for (int s = 0; s < 3; ++s) {
                if (s > 0 && decalage >= 0)
                    base += 500 * (258 + 150 - 1) + decalage;
                attendus.push_back(blocDe(s, base, {{0, base == 0 ? 256 : 255}}));
            }
            verifie({nom.c_str(), false, parMilliseconde(repetes(0, 150, 2, decalage), vitesse / 10'000), attendus,
                     {0, 0, 0}, 57600});
            // The tail, and the lines after each block's end in its read (the first may have
            // been cut by the clear).
            ASSERT_EQ(suites.size(), 3u) << nom;
            EXPECT_EQ(suites[0], 0) << nom;
            for (std::size_t b = 1; b < 3; ++b) {
                EXPECT_GE(suites[b], 151) << nom << ", block " << b;
                EXPECT_LE(suites[b], 152) << nom << ", block " << b;
            }
        }
    // A window held up: the read that completes each block holds 44 more lines of its sweep,
    // which the clear throws away; the next read comes 300 ms later, then one every
    // millisecond, with 20 lines more of the old sweep, then the new one.
    for (const double decalage : {-1.0, 137.0}) {
        const std::vector<Lecture> entieres = repetes(0, 20, 2, decalage, 300);
        std::vector<Lecture> lectures{entieres[0]};
        for (std::size_t l = 1; l < entieres.size(); ++l) {
            std::vector<Lecture> lues = parMilliseconde({entieres[l]}, 11.52);
            lues.front().us = 300'000;
            lectures.insert(lectures.end(), lues.begin(), lues.end());
        }
        std::vector<std::vector<Point>> attendus{blocDe(0, 0, {{0, 256}})};
        for (int s = 1; s < 3; ++s)
            attendus.push_back(decalage < 0 ? blocDe(s, 0, {{0, 256}})
                                            : blocDe(s, (500.0 * (300 + 20 - 1) + 137) * s, {{0, 255}}));
        verifie({decalage < 0 ? "a window held up, a clock starting again" : "a window held up, a clock running on",
                 false, lectures, attendus, {0, 0, 0}, 57600});
    }
}

// A window held up 2 s after a block reads the old sweep's long tail and the next sweep at
// once: the tail came within its time of the clear at the link's pace, and is no block.
TEST_F(Assembleur, AWindowHeldUpDoesNotMakeATailABlock)
{
    std::vector<Lecture> lectures = repetes(0, 250, 3);
    for (std::size_t l = 1; l < lectures.size(); ++l)
        lectures[l].us = 2'000'000;
    verifie({"a tail of 250 lines", false, lectures,
             {blocDe(0, 0, {{0, 256}}), blocDe(1, 0, {{0, 256}}), blocDe(2, 0, {{0, 256}})}, {0, 0, 0}, 230400});
    EXPECT_EQ(suites, (std::vector<int>{0, 250, 250}));
}

} // namespace
