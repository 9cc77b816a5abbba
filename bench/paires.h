// Ratios that hold still: our routine and its anchor timed alternately on the same data.
//
// A pair is one Google Benchmark (--benchmark_filter selects it by its name) run once. It
// times R rounds; a round is a batch of k calls of ours and a batch of k' calls of the anchor,
// the order alternating from one round to the next, k and k' set once so that a batch lasts
// about ten milliseconds. The pair's ratio is the median of the rounds' ratios of the time per
// call: a load that comes and goes strikes both batches of a round alike, or a few rounds the
// median leaves out; run one whole benchmark after the other and it strikes one side only.
//
// The ratio is that of the CPU time of the process: every thread of it (a video decoder's
// workers), and the system's work on its behalf (copies to and from the file cache), but not
// the time slices that other programs take from the core, which the wall clock counts on
// whichever side they fall, nor the wait for a disk that other programs keep busy (a save
// syncs its file, which no anchor does). The same median on the wall clock is shown beside
// (counter "murale"): on a quiet machine it tells what the user waits for, disk included.
//
// Google Benchmark prints the median CPU time per call of ours as the pair's time, the
// anchor's as the counter "ancre"; its CPU column is that of the whole measurement.
#pragma once

#include "rapport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One side of a pair, its setup made: what one call does, timed, and what a batch needs first,
// untimed (a side whose document another side replaces builds its own again there).
struct Tcote
{
    std::function<void()> appel;
    std::function<void()> preparation = {};
    // Figures shown beside the pair's times (a count of points, of iterations...).
    std::map<std::string, double> compteurs = {};
};

// Builds a side; called once per measurement of the pair, so that its setup lasts as long.
using Tfabrique = std::function<Tcote()>;

class Tpaire
{
public:
    // The text of the summary line, its goal (NaN: a figure without a goal), and a factor
    // applied to the ratio of times (a cost per row compares two sizes of the same work).
    std::string travail;
    double but = NAN, facteur = 1;
    // After the run: the ratio, the same on the wall clock, and each side's CPU time per call
    // in seconds (NaN when the pair did not run or a side failed).
    double ratio = NAN, ratioMural = NAN, tempsNous = NAN, tempsAncre = NAN;

    Tpaire(const std::string &nom, Tfabrique nous, Tfabrique ancre, std::string travail_, double but_)
        : travail(std::move(travail_)), but(but_), fabriqueNous(std::move(nous)), fabriqueAncre(std::move(ancre))
    {
        benchmark_ = benchmark::RegisterBenchmark(nom.c_str(), [this](benchmark::State &s) { Mesure(s); });
        benchmark_->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    Tpaire(const Tpaire &) = delete;
    Tpaire &operator=(const Tpaire &) = delete;

    Tpaire &Unite(benchmark::TimeUnit u)
    {
        benchmark_->Unit(u);
        return *this;
    }
    Tpaire &Facteur(double f)
    {
        facteur = f;
        return *this;
    }
    // At least n rounds, whatever the calls last (a long call makes rounds fewer).
    Tpaire &ToursMin(int n)
    {
        toursMin = n;
        return *this;
    }

    // About the time a batch lasts, the time all rounds of a pair may last, and their bounds.
    static constexpr double dureeLot = 0.01, dureePaire = 2.5;
    static constexpr int toursMax = 31;

private:
    Tfabrique fabriqueNous, fabriqueAncre;
    benchmark::internal::Benchmark *benchmark_ = nullptr;
    int toursMin = 7;

    // Seconds of both clocks.
    struct Temps
    {
        double cpu, mur;
    };
    static Temps Maintenant()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return {double(t.tv_sec) + 1e-9 * double(t.tv_nsec),
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count()};
    }

    // Seconds per call of a batch of k calls.
    static Temps Lot(const Tcote &c, long long k)
    {
        if (c.preparation)
            c.preparation();
        const Temps debut = Maintenant();
        for (long long i = 0; i < k; ++i)
            c.appel();
        const Temps fin = Maintenant();
        return {(fin.cpu - debut.cpu) / double(k), (fin.mur - debut.mur) / double(k)};
    }

    // The calls of a batch and the time per call: the first call (caches and tables made) is
    // left out unless it lasts long, then batches grow until one lasts long enough to tell the
    // time per call.
    struct Calibrage
    {
        long long k;
        double duree; // of a batch
    };
    static Calibrage Calibre(const Tcote &c)
    {
        double t = Lot(c, 1).cpu;
        if (t < dureePaire / 10)
            t = Lot(c, 1).cpu; // the first call may have made what the others find made
        for (long long k = 1; t * double(k) < dureeLot / 4 && k < (1LL << 40); k *= 8)
            t = Lot(c, k).cpu;
        const long long k = std::max(1LL, std::llround(dureeLot / std::max(t, 1e-12)));
        return {k, t * double(k)};
    }

    static double Mediane(std::vector<double> v)
    {
        if (v.empty())
            return NAN;
        const std::size_t m = v.size() / 2;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(m), v.end());
        const double haut = v[m];
        if (v.size() % 2 == 1)
            return haut;
        return (*std::max_element(v.begin(), v.begin() + std::ptrdiff_t(m)) + haut) / 2;
    }

    void Mesure(benchmark::State &state)
    {
        ratio = ratioMural = tempsNous = tempsAncre = NAN;
        for (auto _ : state) {
            try {
                Tours(state);
            } catch (const std::exception &e) {
                state.SkipWithError(e.what());
            }
        }
    }

    void Tours(benchmark::State &state)
    {
        const Tcote nous = fabriqueNous(), ancre = fabriqueAncre();
        const Calibrage cNous = Calibre(nous), cAncre = Calibre(ancre);
        const long long kNous = cNous.k, kAncre = cAncre.k;
        const int tours = std::clamp(int(dureePaire / (cNous.duree + cAncre.duree)), toursMin, std::max(toursMin, toursMax));
        std::vector<double> ratios, muraux, tN, tA;
        for (int r = 0; r < tours; ++r) {
            Temps a{}, b{};
            if (r % 2 == 0) {
                a = Lot(nous, kNous);
                b = Lot(ancre, kAncre);
            } else {
                b = Lot(ancre, kAncre);
                a = Lot(nous, kNous);
            }
            tN.push_back(a.cpu);
            tA.push_back(b.cpu);
            ratios.push_back(a.cpu / b.cpu);
            muraux.push_back(a.mur / b.mur);
        }
        ratio = Mediane(ratios) * facteur;
        ratioMural = Mediane(muraux) * facteur;
        tempsNous = Mediane(tN);
        tempsAncre = Mediane(tA);
        state.SetIterationTime(tempsNous);
        state.counters["ancre"] = benchmark::Counter(tempsAncre);
        state.counters["ratio"] = benchmark::Counter(ratio);
        state.counters["murale"] = benchmark::Counter(ratioMural);
        state.counters["tours"] = benchmark::Counter(tours);
        for (const Tcote *c : {&nous, &ancre})
            for (const auto &[nom, valeur] : c->compteurs)
                state.counters[nom] = benchmark::Counter(valeur);
    }
};

// The pairs of the program, in the order they were made.
inline std::deque<Tpaire> &Paires()
{
    static std::deque<Tpaire> paires;
    return paires;
}

// A new pair, registered with Google Benchmark as `nom`; kept for the summary.
inline Tpaire &Paire(const std::string &nom, Tfabrique nous, Tfabrique ancre, const std::string &travail,
                     double but = NAN)
{
    return Paires().emplace_back(nom, std::move(nous), std::move(ancre), travail, but);
}

// The summary line of a pair.
inline void LigneRatio(const Tpaire &p)
{
    if (std::isnan(p.but))
        LigneRatio(p.travail, p.ratio);
    else
        LigneRatio(p.travail, p.ratio, p.but);
}

// The summary lines of every pair, in order.
inline void LignesPaires()
{
    for (const Tpaire &p : Paires())
        LigneRatio(p);
}
