#include "link/WineBridgeProtocol.h"

#include "link/CreatureLabsCommLink.h"

#include "base/ByteStream.h"

#include <algorithm>

namespace WineBridge {

namespace {

struct TErrorText {
    TBridgeError error;
    const char* text;
};

constexpr TErrorText kErrorTexts[] = {
    {TBridgeError::Generic, kLinkErrorGeneric},
    {TBridgeError::BufferTooSmall, kLinkErrorBufferTooSmall},
    {TBridgeError::BadMagic, kLinkErrorBadMagic},
    {TBridgeError::Mutex, kLinkErrorMutex},
    {TBridgeError::Wait, kLinkErrorWait},
    {TBridgeError::ReplyTooLarge, kLinkErrorReplyTooLarge},
    {TBridgeError::BadReplySize, kLinkErrorBadReplySize},
};

bool KnownKind(uint8_t kind) {
    for (TFrameKind k : {TFrameKind::Open, TFrameKind::Transact, TFrameKind::Cancel,
                         TFrameKind::Opened, TFrameKind::Reply, TFrameKind::Error})
        if (kind == uint8_t(k))
            return true;
    return false;
}

} // namespace

size_t MaxBodySize() {
    return kMaxReplyBytes + 1024;
}

std::string EncodeFrame(TFrameKind kind, int32_t value, const std::string& body) {
    TByteWriter out;
    out.Reserve(kHeaderSize + body.size());
    out.U32(uint32_t(body.size()));
    out.U8(uint8_t(kind));
    out.I32(value);
    out.Bytes(body);
    return out.Take();
}

std::string OpenBody(uint32_t replyLimitMs, const std::string& game) {
    TByteWriter out;
    out.U32(replyLimitMs);
    out.Bytes(game);
    return out.Take();
}

bool ParseOpenBody(const std::string& body, uint32_t& replyLimitMs, std::string& game) {
    TByteReader in(body);
    replyLimitMs = in.U32();
    if (!in.Ok())
        return false;
    game = body.substr(4);
    return true;
}

const char* ErrorText(int32_t code) {
    for (const TErrorText& e : kErrorTexts)
        if (int32_t(e.error) == code)
            return e.text;
    return nullptr;
}

TBridgeError ErrorOfText(const std::string& text) {
    for (const TErrorText& e : kErrorTexts)
        if (text == e.text)
            return e.error;
    return TBridgeError::Generic;
}

size_t TFrameReader::Feed(const char* data, size_t size) {
    size_t taken = 0;
    while (state_ == TState::NeedMore && taken < size) {
        if (headerFill_ < kHeaderSize) {
            size_t n = std::min(kHeaderSize - headerFill_, size - taken);
            std::copy(data + taken, data + taken + n, header_ + headerFill_);
            headerFill_ += n;
            taken += n;
            if (headerFill_ < kHeaderSize)
                break;
            TByteReader header(header_, kHeaderSize);
            bodySize_ = header.U32();
            uint8_t kind = header.U8();
            frame_.value = header.I32();
            if (!KnownKind(kind) || bodySize_ > MaxBodySize()) {
                state_ = TState::Garbage;
                break;
            }
            frame_.kind = TFrameKind(kind);
            frame_.body.clear();
            frame_.body.reserve(bodySize_);
        }
        size_t n = std::min(bodySize_ - frame_.body.size(), size - taken);
        frame_.body.append(data + taken, n);
        taken += n;
        if (frame_.body.size() == bodySize_)
            state_ = TState::Ready;
    }
    return taken;
}

TFrame TFrameReader::Take() {
    TFrame frame = std::move(frame_);
    frame_ = TFrame();
    headerFill_ = 0;
    bodySize_ = 0;
    state_ = TState::NeedMore;
    return frame;
}

} // namespace WineBridge
