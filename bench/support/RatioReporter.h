// A console reporter that also remembers each benchmark's time per iteration,
// so a benchmark program can print the ratios it is judged by.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "label: a / b = ratio" for two benchmark names; false if either
    // did not run (filtered out).
    bool PrintRatio(const char* label, const std::string& a, const std::string& b) const {
        auto ia = seconds_.find(a), ib = seconds_.find(b);
        if (ia == seconds_.end() || ib == seconds_.end() || ib->second == 0)
            return false;
        std::printf("%s: %s / %s = %.3f\n", label, a.c_str(), b.c_str(), ia->second / ib->second);
        return true;
    }

private:
    std::map<std::string, double> seconds_;
};

// Runs the registered benchmarks with the reporter and returns it for ratios.
inline void RunWithRatios(int argc, char** argv, TRatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
