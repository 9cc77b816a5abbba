// Console reporter that also keeps the mean real time of each benchmark by name, so that a
// program can print the ratio of ours to its reference after the runs.
//
// Every program ends its output with one line per figure, in one form that a script can
// collect from all of them:
//     ratio <work>: <value> (goal <= <g>)
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class Rapport : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> temps;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.iterations > 0 && (r.aggregate_name.empty() || r.aggregate_name == "median"))
                temps[r.run_name.str()] = r.real_accumulated_time / r.iterations;
        ConsoleReporter::ReportRuns(runs);
    }
    // Mean time of one iteration of the benchmark so named (NaN when it did not run).
    double Temps(const std::string &nom) const
    {
        const auto i = temps.find(nom);
        return i == temps.end() ? NAN : i->second;
    }
    // Ratio of two benchmarks' times (NaN when one did not run).
    double Ratio(const std::string &nous, const std::string &ancre) const { return Temps(nous) / Temps(ancre); }
};

// "/n", the argument part of a benchmark's name. Appended to a string that holds the slash:
// g++ 12 warns falsely (-Wrestrict) on a literal added to a temporary string.
inline std::string Argument(long long n)
{
    std::string s = "/";
    s += std::to_string(n);
    return s;
}

// One line of the closing summary; a figure that could not be measured prints as nan.
inline void LigneRatio(const std::string &travail, double valeur, double but)
{
    std::printf("ratio %s: %.2f (goal <= %g)\n", travail.c_str(), valeur, but);
}
// The same for a figure measured without a goal.
inline void LigneRatio(const std::string &travail, double valeur)
{
    std::printf("ratio %s: %.2f\n", travail.c_str(), valeur);
}
