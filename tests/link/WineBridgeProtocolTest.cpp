// The frames between the link and the Wine bridge, read from explicit bytes.
#include "link/WineBridgeProtocol.h"
#include "link/CreatureLabsCommLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace WineBridge;

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes)
        out.push_back(char(b));
    return out;
}

// Feeds the bytes in pieces of the given size; the frames read, in order.
std::vector<TFrame> ReadAll(const std::string& bytes, size_t piece, TFrameReader& reader) {
    std::vector<TFrame> frames;
    size_t at = 0;
    while (at < bytes.size() && reader.State() != TFrameReader::TState::Garbage) {
        size_t n = std::min(piece, bytes.size() - at);
        at += reader.Feed(bytes.data() + at, n);
        if (reader.State() == TFrameReader::TState::Ready)
            frames.push_back(reader.Take());
    }
    return frames;
}

TEST(WineBridgeFrames, HeaderIsLengthKindAndValueLittleEndian) {
    EXPECT_EQ(EncodeFrame(TFrameKind::Reply, -2, "ab"),
              Bytes({2, 0, 0, 0, 'R', 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'}));
    EXPECT_EQ(EncodeFrame(TFrameKind::Cancel, 0), Bytes({0, 0, 0, 0, 'K', 0, 0, 0, 0}));
}

TEST(WineBridgeFrames, FramesSurviveAnySplitOfTheirBytes) {
    std::string body(1000, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = char(i * 7);
    struct {
        TFrameKind kind;
        int32_t value;
        std::string body;
    } frames[] = {{TFrameKind::Open, 500, "Creatures 3"},
                  {TFrameKind::Opened, 0, ""},
                  {TFrameKind::Transact, 0, "outv 1"},
                  {TFrameKind::Reply, 1, body},
                  {TFrameKind::Error, int32_t(TBridgeError::Mutex), ""},
                  {TFrameKind::Cancel, 0, ""}};
    std::string stream;
    for (const auto& f : frames)
        stream += EncodeFrame(f.kind, f.value, f.body);
    for (size_t piece : {size_t(1), size_t(2), size_t(9), size_t(10), size_t(4096)}) {
        TFrameReader reader;
        std::vector<TFrame> read = ReadAll(stream, piece, reader);
        ASSERT_EQ(read.size(), std::size(frames)) << "pieces of " << piece;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].kind, frames[i].kind) << i;
            EXPECT_EQ(read[i].value, frames[i].value) << i;
            EXPECT_EQ(read[i].body, frames[i].body) << i;
        }
        EXPECT_EQ(reader.State(), TFrameReader::TState::NeedMore);
    }
}

TEST(WineBridgeFrames, FeedStopsAtTheEndOfAFrame) {
    std::string two = EncodeFrame(TFrameKind::Opened, 0) + EncodeFrame(TFrameKind::Opened, 1);
    TFrameReader reader;
    EXPECT_EQ(reader.Feed(two.data(), two.size()), kHeaderSize);
    EXPECT_EQ(reader.State(), TFrameReader::TState::Ready);
    EXPECT_EQ(reader.Feed(two.data(), two.size()), 0u); // a ready frame is taken first
    EXPECT_EQ(reader.Take().value, 0);
    EXPECT_EQ(reader.Feed(two.data() + kHeaderSize, kHeaderSize), kHeaderSize);
    EXPECT_EQ(reader.Take().value, 1);
}

TEST(WineBridgeFrames, GarbageIsFinal) {
    uint32_t tooLong = uint32_t(MaxBodySize() + 1);
    struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"unknown kind", Bytes({0, 0, 0, 0, 'Z', 0, 0, 0, 0})},
        {"kind zero", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"body beyond the limit",
         Bytes({int(tooLong & 0xFF), int((tooLong >> 8) & 0xFF), int((tooLong >> 16) & 0xFF),
                int(tooLong >> 24), 'R', 0, 0, 0, 0})},
        {"largest length", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'R', 0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        TFrameReader reader;
        std::string bytes = c.bytes + EncodeFrame(TFrameKind::Opened, 0);
        EXPECT_TRUE(ReadAll(bytes, 1, reader).empty()) << c.name;
        EXPECT_EQ(reader.State(), TFrameReader::TState::Garbage) << c.name;
        EXPECT_EQ(reader.Feed(bytes.data(), bytes.size()), 0u) << c.name;
    }
}

TEST(WineBridgeFrames, ErrorCodesStandForTheLinksFixedTexts) {
    struct {
        TBridgeError error;
        const char* text;
    } cases[] = {{TBridgeError::Generic, "***ERROR***"},
                 {TBridgeError::BufferTooSmall, "***ERROR: buffer too small***"},
                 {TBridgeError::BadMagic, "***ERROR: majic not valid (corrupted buffer?)***"},
                 {TBridgeError::Mutex, "***ERROR: couldn't obtain mutex***"},
                 {TBridgeError::Wait, "***ERROR: couldn't wait for objects***"},
                 {TBridgeError::ReplyTooLarge, "***ERROR: reply too large***"},
                 {TBridgeError::BadReplySize, "***ERROR: reply size not valid***"}};
    for (const auto& c : cases) {
        ASSERT_NE(ErrorText(int32_t(c.error)), nullptr) << c.text;
        EXPECT_STREQ(ErrorText(int32_t(c.error)), c.text);
        EXPECT_EQ(ErrorOfText(c.text), c.error) << c.text;
    }
    for (int32_t code :
         {0, int32_t(TBridgeError::NoSuchGame), int32_t(TBridgeError::ObjectsFailed), 99, -1})
        EXPECT_EQ(ErrorText(code), nullptr) << code;
    EXPECT_EQ(ErrorOfText("a reply that looks like nothing"), TBridgeError::Generic);
}

} // namespace
