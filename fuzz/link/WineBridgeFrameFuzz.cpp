// The bridge's output as the link reads it: any bytes, fed in pieces whose
// sizes come from the input too. Every frame read must encode back to the
// bytes it was read from, and garbage must stop the reader for good.
#include "link/WineBridgeProtocol.h"

#include <cstdint>
#include <string>

using namespace WineBridge;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    size_t piece = size_t(data[0] % 16) + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1, frameStart = 0, at = 0;
    TFrameReader reader;
    while (at < left && reader.State() != TFrameReader::TState::Garbage) {
        size_t n = std::min(piece, left - at);
        size_t taken = reader.Feed(bytes + at, n);
        if (taken > n)
            __builtin_trap();
        at += taken;
        if (reader.State() != TFrameReader::TState::Ready)
            continue;
        TFrame frame = reader.Take();
        if (frame.body.size() > MaxBodySize() ||
            EncodeFrame(frame.kind, frame.value, frame.body) !=
                std::string(bytes + frameStart, at - frameStart))
            __builtin_trap();
        frameStart = at;
    }
    if (reader.State() == TFrameReader::TState::Garbage && reader.Feed(bytes, left) != 0)
        __builtin_trap();
    return 0;
}
