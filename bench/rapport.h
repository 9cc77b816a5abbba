// Console reporter that also keeps the mean real time of each benchmark by name, so that a
// program can print the ratio of ours to its reference after the runs.
#pragma once

#include <benchmark/benchmark.h>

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
            if (r.iterations > 0)
                temps[r.benchmark_name()] = r.real_accumulated_time / r.iterations;
        ConsoleReporter::ReportRuns(runs);
    }
};
