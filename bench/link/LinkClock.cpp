// orvo-linkclock.exe GAME COUNT: the peer of the Wine bridge's benchmark. A
// Windows program under Wine that sends "outv 1" COUNT times straight to the
// game's shared-memory objects, as the Windows link does, and prints the mean
// nanoseconds per transaction.
#include "link/CreatureLabsCommLink.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    long count = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (count <= 0) {
        std::fprintf(stderr, "usage: orvo-linkclock GAME COUNT\n");
        return 2;
    }
    TCreatureLabsCommLink link;
    link.SetGameName(argv[1]);
    if (!link.Connect()) {
        std::fprintf(stderr, "orvo-linkclock: no game \"%s\"\n", argv[1]);
        return 1;
    }
    link.SetTransaction("outv 1"); // the first one pays for warming up
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        link.SetTransaction("outv 1");
        if (link.Results() != "1")
            return 1;
    }
    auto took = std::chrono::steady_clock::now() - start;
    std::printf("%.0f\n", std::chrono::duration<double, std::nano>(took).count() / double(count));
    return 0;
}
