#include "link/SharedMemoryTransport.h"

#include "base/ByteStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace GameBuffer {

uint32_t Load(const uint8_t* view, size_t offset) {
    return TByteReader(view + offset, 4).U32();
}

void Store(uint8_t* view, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        view[offset + i] = uint8_t(value >> (8 * i));
}

bool HasMagic(const uint8_t* view) {
    return std::memcmp(view, kMagic, 4) == 0;
}

size_t UsableCapacity(const uint8_t* view, size_t viewSize) {
    return std::min<size_t>(Load(view, kCapacity), viewSize - kHeaderSize);
}

std::string DataText(const uint8_t* view, size_t viewSize) {
    size_t size = std::min<size_t>(Load(view, kDataSize), UsableCapacity(view, viewSize));
    return std::string(reinterpret_cast<const char*>(view + kHeaderSize), size > 0 ? size - 1 : 0);
}

} // namespace GameBuffer

using namespace GameBuffer;

#ifndef _WIN32
void RemoveGameObjects(const TGameObjectNames& names) {
    for (const std::string* name : {&names.mutex, &names.request, &names.result})
        RemoveLeftoverSync(*name);
    RemoveLeftoverMapping(names.mapping);
}
#endif

TOpenResult TSharedMemoryTransport::Open(const std::string& gameName,
                                         const TCommLinkSettings& settings) {
    Close();
    problem_ = "no game objects of \"" + gameName + "\" on this machine";
    TGameObjectNames names(gameName);
    TNamedOpen first = mutex_.Open(names.mutex);
    if (first != TNamedOpen::Ok)
        return first == TNamedOpen::Missing ? TOpenResult::Missing : TOpenResult::Failed;
    bool opened = request_.Open(names.request) == TNamedOpen::Ok &&
                  result_.Open(names.result) == TNamedOpen::Ok &&
                  mapping_.Open(names.mapping) == TNamedOpen::Ok && mapping_.Size() >= kHeaderSize;
#ifndef _WIN32
    // Our stand-in objects outlive a game that crashed; Windows removes a
    // name with its last handle.
    if (opened && !ProcessRunning(Load(mapping_.View(), kProcessId))) {
        Close();
        RemoveGameObjects(names);
        problem_ += " (only the objects of a game that has ended)";
        return TOpenResult::Missing;
    }
#endif
    if (!opened || !HasMagic(mapping_.View())) {
        problem_ = "the game objects of \"" + gameName + "\" cannot be used";
        Close();
        return TOpenResult::Failed;
    }
    data_ = mapping_.View() + kHeaderSize;
    mutexTimeoutMs_ = settings.mutexTimeoutMs;
    replyTimeoutMs_ =
        settings.sharedMemoryReplyTimeoutMs > 0 ? settings.sharedMemoryReplyTimeoutMs : -1;
    problem_.clear();
    return TOpenResult::Opened;
}

TWaitOutcome TSharedMemoryTransport::AwaitReply(TProcessWatch& game) {
    using TClock = std::chrono::steady_clock;
    auto deadline = TClock::now() + std::chrono::milliseconds(std::max(replyTimeoutMs_, 0));
    for (;;) {
        TWaitOutcome outcome = result_.WaitOrProcessEnd(game, kCancelCheckMs);
        if (outcome != TWaitOutcome::TimedOut || Cancelled() ||
            (replyTimeoutMs_ >= 0 && TClock::now() >= deadline))
            return outcome;
    }
}

bool TSharedMemoryTransport::TakeReply(std::string& results, int32_t& returnCode) {
    const uint8_t* view = mapping_.View();
    size_t size = Load(view, kDataSize);
    if (size > UsableCapacity(view, mapping_.Size())) {
        results = kLinkErrorBadReplySize;
        return false;
    }
    if (size > kMaxReplyBytes) {
        results = kLinkErrorReplyTooLarge;
        return false;
    }
    results.assign(reinterpret_cast<const char*>(data_), size > 0 ? size - 1 : 0);
    returnCode = int32_t(Load(view, kResultCode));
    return true;
}

void TSharedMemoryTransport::Close() {
    data_ = nullptr;
    mapping_.Close();
    result_.Close();
    request_.Close();
    mutex_.Close();
}

bool TSharedMemoryTransport::Transact(const std::string& command, std::string& results,
                                      int32_t& returnCode) {
    results = kLinkErrorGeneric;
    // A game that shrank its buffer under the view would have the reads
    // below end Orvo, with every unsaved document.
    if (!mapping_.Whole()) {
        results = kLinkErrorBadMagic;
        return false;
    }
    uint8_t* view = mapping_.View();
    std::string request = kRequestPrefix + command;
    request.push_back('\0');
    if (request.size() > UsableCapacity(view, mapping_.Size())) {
        results = kLinkErrorBufferTooSmall;
        return false;
    }
    if (!HasMagic(view)) {
        results = kLinkErrorBadMagic;
        return false;
    }
    if (!mutex_.Obtain(mutexTimeoutMs_)) {
        results = kLinkErrorMutex;
        return false;
    }
    std::memcpy(data_, request.data(), request.size());
    Store(view, kDataSize, uint32_t(request.size()));
    result_.Reset();
    request_.Set();

    TProcessWatch game;
    game.Open(Load(view, kProcessId));
    TWaitOutcome outcome = AwaitReply(game);
    game.Close();
    if (outcome != TWaitOutcome::EventSet || !mapping_.Whole()) {
        mutex_.Release();
        results = kLinkErrorWait;
        return false;
    }
    bool taken = TakeReply(results, returnCode);
    data_[0] = 0;
    Store(view, kDataSize, 1);
    mutex_.Release();
    return taken;
}
