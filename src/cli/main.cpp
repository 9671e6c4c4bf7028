// orvo-cli: Orvo's jobs without windows, for scripts and quick checks.
#include "base/FileIO.h"
#include "base/ProductInfo.h"
#include "base/unitErrorHandler.h"
#include "cli/CliCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// What a command printed may be what the caller keeps (pray show > ball.ps):
// output the system would not take, a full disk say, fails the command.
int Finished(int exitCode) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return exitCode;
    std::fprintf(stderr, "orvo-cli: cannot write the output: %s\n",
                 errno ? std::strerror(errno) : "a write failed");
    return exitCode == kExitOk ? kExitReported : exitCode;
}

int PrintHelp(FILE* out) {
    std::fprintf(out, "usage: orvo-cli COMMAND [ARGS]\n");
    for (const TCliCommand& command : CliCommands())
        std::fprintf(out, "%s\n", command.usage.c_str());
    return out == stdout ? kExitOk : kExitUsage;
}

int Run(int argc, char** argv) {
    if (argc < 2)
        return PrintHelp(stderr);
    if (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0)
        return PrintHelp(stdout);
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("orvo-cli %s\n", kOrvoVersion);
        return kExitOk;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const TCliCommand& command : CliCommands())
        if (command.name == argv[1])
            return command.run(args);
    UsageError(std::string("unknown command ") + argv[1]);
    return PrintHelp(stderr);
}

} // namespace

int main(int argc, char** argv) {
    RemoveTemporariesWhenStopped();
    return Finished(Run(argc, argv));
}
