// Start-up of orvo-cli: whole processes of "orvo-cli help" against a C++
// program that links only the C++ runtime and zlib, started the same way;
// and of a command that reads no pictures against one that does.
#include "support/RatioReporter.h"

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Runs the program to its end with stdout and stderr going nowhere.
void RunProcess(benchmark::State& state, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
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
