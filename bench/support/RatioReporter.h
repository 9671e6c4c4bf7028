// A console reporter that also remembers each benchmark's time per iteration,
// so a benchmark program can print the ratios it is judged by.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
                counters_[run.benchmark_name()] = run.counters;
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "label: a / b = ratio" for two benchmark names; false if either
    // did not run (filtered out). A size of a that many times b's compares
    // their costs per item: the ratio is divided by it.
    bool PrintRatio(const char* label, const std::string& a, const std::string& b,
                    double sizeRatio = 1) const {
        auto ia = seconds_.find(a), ib = seconds_.find(b);
        if (ia == seconds_.end() || ib == seconds_.end() || ib->second == 0)
            return false;
        if (sizeRatio == 1)
            std::printf("%s: %s / %s = %.3f\n", label, a.c_str(), b.c_str(),
                        ia->second / ib->second);
        else
            std::printf("%s: (%s / %s) / %g = %.3f\n", label, a.c_str(), b.c_str(), sizeRatio,
                        ia->second / ib->second / sizeRatio);
        return true;
    }

    // Prints "label: benchmark counter = value" for a counter a benchmark
    // reported, such as a ratio it timed itself; false if it did not run.
    bool PrintCounter(const char* label, const std::string& name,
                      const std::string& counter) const {
        auto run = counters_.find(name);
        if (run == counters_.end() || run->second.count(counter) == 0)
            return false;
        std::printf("%s: %s %s = %.3f\n", label, name.c_str(), counter.c_str(),
                    double(run->second.at(counter)));
        return true;
    }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, benchmark::UserCounters> counters_;
};

// The middle value (the mean of the two middle ones for an even count), so
// that one run slowed by another program does not decide a figure.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs the registered benchmarks with the reporter and returns it for ratios.
inline void RunWithRatios(int argc, char** argv, TRatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
