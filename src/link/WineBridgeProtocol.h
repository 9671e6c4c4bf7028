// The frames between the link on Linux and orvo-winebridge.exe running under
// Wine, over the bridge's standard input and output. Each frame is a 9-byte
// header of little-endian fields (body length u32, kind u8, value i32) and
// the body. The link sends Open (value: mutex time-out in ms, body: the reply
// limit in ms as a u32, 0 for none, then the game name), Transact (body: the command) and Cancel;
// the bridge answers Opened, Reply (value: result code, body: reply text) or Error (value: a
// TBridgeError). The end of its input ends the bridge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace WineBridge {

enum class TFrameKind : uint8_t {
    Open = 'G',
    Transact = 'T',
    Cancel = 'K',
    Opened = 'O',
    Reply = 'R',
    Error = 'E',
};

// The failures the bridge reports, each shown as one fixed text of the link.
enum class TBridgeError : int32_t {
    Generic = 1,
    BufferTooSmall,
    BadMagic,
    Mutex,
    Wait,
    ReplyTooLarge,
    NoSuchGame,    // Open: the game's objects do not exist in the prefix
    ObjectsFailed, // Open: they exist but cannot be used
    BadReplySize,
};

inline constexpr size_t kHeaderSize = 9;
// A reply of the link's largest size and a little more.
size_t MaxBodySize();

struct TFrame {
    TFrameKind kind = TFrameKind::Error;
    int32_t value = 0;
    std::string body;
};

std::string EncodeFrame(TFrameKind kind, int32_t value, const std::string& body = "");

std::string OpenBody(uint32_t replyLimitMs, const std::string& game);
// False when the body is too short to hold the limit.
bool ParseOpenBody(const std::string& body, uint32_t& replyLimitMs, std::string& game);

// The link's text for a transaction error; nullptr for an unknown code and
// for the two errors of Open.
const char* ErrorText(int32_t code);
// The error whose text the transport gave; Generic for any other text.
TBridgeError ErrorOfText(const std::string& text);

// Reads frames from bytes as they arrive, in pieces of any size. Each body is
// copied once, from the input into the frame.
class TFrameReader {
public:
    enum class TState { NeedMore, Ready, Garbage };

    // Takes bytes until a frame is complete; returns how many were taken.
    // Garbage (an unknown kind, a body beyond MaxBodySize) is final.
    size_t Feed(const char* data, size_t size);
    TState State() const { return state_; }
    // The complete frame; reading goes on with the next one.
    TFrame Take();

private:
    TState state_ = TState::NeedMore;
    char header_[kHeaderSize] = {};
    size_t headerFill_ = 0;
    size_t bodySize_ = 0;
    TFrame frame_;
};

} // namespace WineBridge
