// orvo-testgame: a stand-in for a running game, for the link's tests and for
// trying the program without a game.
#include "testgame/TestGameOptions.h"
#include "testgame/TestGameServers.h"

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t gStop = 0;

void RequestStop(int) {
    gStop = 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--help") {
        std::printf("%s", kTestGameUsage);
        return 0;
    }
    TTestGameOptions options;
    std::string problem;
    if (!ParseTestGameOptions(args, options, problem)) {
        std::fprintf(stderr, "orvo-testgame: %s\n%s", problem.c_str(), kTestGameUsage);
        return 2;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    return options.tcpPort ? ServeTcp(options, gStop) : ServeSharedMemory(options, gStop);
}
