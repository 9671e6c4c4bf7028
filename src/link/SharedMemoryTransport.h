// The transport of Creatures 3 and later games: a request written into the
// game's named shared buffer under its named mutex, a request event raised,
// and the reply awaited on the result event or the end of the game's process.
#pragma once

#include "link/LinkTransport.h"
#include "link/NamedObjects.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The buffer: a 24-byte header of little-endian 32-bit fields, then the data
// area of the capacity given in the header.
namespace GameBuffer {
inline constexpr char kMagic[] = "c2e@";
inline constexpr size_t kProcessId = 4;
inline constexpr size_t kResultCode = 8;
inline constexpr size_t kDataSize = 12;
inline constexpr size_t kCapacity = 16;
inline constexpr size_t kHeaderSize = 24;
inline constexpr char kRequestPrefix[] = "execute\n";

uint32_t Load(const uint8_t* view, size_t offset);
void Store(uint8_t* view, size_t offset, uint32_t value);
bool HasMagic(const uint8_t* view);
// The capacity in the header, bounded by what is really mapped; the view
// holds at least the header.
size_t UsableCapacity(const uint8_t* view, size_t viewSize);
// The text in the data area: data size - 1 bytes, its last byte being the
// text's NUL. A size of 0 gives no text; a size beyond the data area is
// bounded to it rather than trusted.
std::string DataText(const uint8_t* view, size_t viewSize);
} // namespace GameBuffer

// The names of a game's objects: the exact game name and a suffix.
struct TGameObjectNames {
    explicit TGameObjectNames(const std::string& game)
        : mutex(game + "_mutex"), request(game + "_request"), result(game + "_result"),
          mapping(game + "_mem") {}
    std::string mutex, request, result, mapping;
};

#ifndef _WIN32
// Removes the names a game left behind when it ended without closing them.
void RemoveGameObjects(const TGameObjectNames& names);
#endif

class TSharedMemoryTransport : public TLinkTransport {
public:
    TOpenResult Open(const std::string& gameName, const TCommLinkSettings& settings) override;
    void Close() override;
    bool Transact(const std::string& command, std::string& results, int32_t& returnCode) override;
    bool KeepsPendingCommand() const override { return true; }

private:
    TWaitOutcome AwaitReply(TProcessWatch& game);
    // Results from the reply in the buffer, copied once; false when its size
    // does not fit the buffer or the link's limit. The request went either
    // way, so the error texts are not those of a request refused.
    bool TakeReply(std::string& results, int32_t& returnCode);

    TNamedMutex mutex_;
    TNamedEvent request_;
    TNamedEvent result_;
    TNamedMapping mapping_;
    uint8_t* data_ = nullptr;
    int mutexTimeoutMs_ = 500;
    int replyTimeoutMs_ = -1;
};
