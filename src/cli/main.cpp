// orvo-cli: Orvo's jobs without windows, for scripts and quick checks.
#include "base/ProductInfo.h"
#include "base/unitErrorHandler.h"
#include "cli/CliCommand.h"

#include <cstdio>
#include <cstring>

namespace {

int PrintHelp(FILE* out) {
    std::fprintf(out, "usage: orvo-cli COMMAND [ARGS]\n");
    for (const TCliCommand& command : CliCommands())
        std::fprintf(out, "%s\n", command.usage.c_str());
    return out == stdout ? kExitOk : kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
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
