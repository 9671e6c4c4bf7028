#include "link/NamedObjects.h"
#include "link/SharedMemoryTransport.h"
#include "testgame/TestGameEvaluator.h"
#include "testgame/TestGameServers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace GameBuffer;

namespace {

// How often the idle game looks at its stop flag.
constexpr int kIdleWaitMs = 200;

void WriteHeader(uint8_t* view, const TTestGameOptions& options) {
    std::memcpy(view, options.badMagic ? "c2e!" : kMagic, 4);
    Store(view, kProcessId, CurrentProcessId());
    Store(view, kResultCode, 0);
    Store(view, kDataSize, 1);
    Store(view, kCapacity, options.capacity);
    Store(view, 20, 0);
    view[kHeaderSize] = 0;
}

void WriteReply(uint8_t* view, const TTestGameOptions& options, const TTestGameReply& reply) {
    size_t length = std::min<size_t>(reply.text.size(), options.capacity - 1);
    std::memcpy(view + kHeaderSize, reply.text.data(), length);
    view[kHeaderSize + length] = 0;
    Store(view, kResultCode, uint32_t(reply.resultCode));
    Store(view, kDataSize, options.replySize.value_or(uint32_t(length + 1)));
}

} // namespace

int ServeSharedMemory(const TTestGameOptions& options, const volatile std::sig_atomic_t& stop) {
    TGameObjectNames names(options.game);
    TNamedMapping mapping;
    TNamedEvent request, result;
    TNamedMutex mutex;
    // The mutex comes last: a link that opens it finds the header written.
    if (!mapping.Create(names.mapping, kHeaderSize + options.capacity)) {
        std::fprintf(stderr, "orvo-testgame: cannot create %s\n", names.mapping.c_str());
        return 1;
    }
    WriteHeader(mapping.View(), options);
    if (!request.Create(names.request) || !result.Create(names.result) ||
        !mutex.Create(names.mutex)) {
        std::fprintf(stderr, "orvo-testgame: cannot create the objects of %s\n",
                     options.game.c_str());
        return 1;
    }
    if (options.holdMutex)
        mutex.Obtain(-1);
    std::printf("orvo-testgame: serving \"%s\"\n", options.game.c_str());
    std::fflush(stdout);
    MarkReady(options.readyFile);
    uint8_t* view = mapping.View();
    while (!stop) {
        if (!request.Wait(kIdleWaitMs))
            continue;
        std::string text = DataText(view, mapping.Size());
        LogRequest(options.logFile, Load(view, kDataSize), text);
        if (options.dieOnRequest)
            std::_Exit(3);
        if (options.stall)
            continue;
        WriteReply(view, options, AnswerRequest(text));
        result.Set();
    }
    return 0;
}
