// Start-up of orvo-cli: whole processes of "orvo-cli help" against a C++
// program that links only the C++ runtime and zlib, started the same way;
// and of a command that reads no pictures against one that does.
#include "support/Process.h"
#include "support/RatioReporter.h"

#include <string>
#include <vector>

namespace {

void RunProcess(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state)
        if (RunToEnd(args) < 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
}

void BM_OrvoCliHelp(benchmark::State& state) {
    RunProcess(state, {ORVO_CLI_PATH, "help"});
}
void BM_FloorProgram(benchmark::State& state) {
    RunProcess(state, {ORVO_FLOOR_PATH});
}
// Qt Gui loads for the picture commands only: s16 info of a missing file.
void BM_OrvoCliPictureCommand(benchmark::State& state) {
    RunProcess(state, {ORVO_CLI_PATH, "s16", "info", "/nonexistent.s16"});
}

} // namespace

BENCHMARK(BM_OrvoCliHelp)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FloorProgram)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OrvoCliPictureCommand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    TRatioReporter reporter;
    RunWithRatios(argc, argv, reporter);
    // Target: at most 1.5.
    const std::string at = "/min_time:2.000";
    reporter.PrintRatio("orvo-cli help start-up", "BM_OrvoCliHelp" + at, "BM_FloorProgram" + at);
    reporter.PrintRatio("picture command start-up", "BM_OrvoCliPictureCommand" + at,
                        "BM_OrvoCliHelp" + at);
    return 0;
}
