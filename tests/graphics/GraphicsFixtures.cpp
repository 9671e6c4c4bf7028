#include "graphics/GraphicsFixtures.h"

#include "base/ByteStream.h"
#include "support/TestPaths.h"

#include <fstream>
#include <iterator>

namespace {

std::string Tabled(TByteWriter header, const std::vector<TFixtureFrame>& frames,
                   uint32_t offsetBias) {
    uint32_t offset = static_cast<uint32_t>(header.Size() + 8 * frames.size());
    for (const TFixtureFrame& f : frames) {
        header.U32(offset - offsetBias);
        header.U16(f.width);
        header.U16(f.height);
        offset += static_cast<uint32_t>(f.pixels.size() * 2);
    }
    for (const TFixtureFrame& f : frames)
        for (uint16_t p : f.pixels)
            header.U16(p);
    return header.Take();
}

} // namespace

TFixtureFrame SolidFrame(uint16_t width, uint16_t height, uint16_t value) {
    return {width, height, TPixels16(size_t(width) * height, value)};
}

TFixtureFrame NoiseFrame(std::mt19937& random, uint16_t width, uint16_t height) {
    TFixtureFrame frame = SolidFrame(width, height, 0);
    for (uint16_t& p : frame.pixels)
        p = static_cast<uint16_t>(random());
    return frame;
}

std::vector<TFixtureGrid> FixtureGrids(std::mt19937& random) {
    auto noise = [&random](uint16_t width, uint16_t height) {
        return NoiseFrame(random, width, height);
    };
    return {
        {"whole", 3, 1, {noise(128, 128), noise(128, 128), noise(128, 128)}},
        {"blocks missing", 2, 2, {noise(128, 128), noise(128, 128), noise(128, 128)}},
        {"small and wide blocks", 2, 2, {noise(100, 60), noise(128, 128), noise(300, 128)}},
        {"a tall block under the next", 1, 2, {noise(128, 300), noise(128, 128)}},
    };
}

std::vector<TFixtureFrame> SolidFrames(size_t count, uint16_t width, uint16_t height,
                                       uint16_t first, uint16_t step) {
    std::vector<TFixtureFrame> frames;
    for (size_t i = 0; i < count; ++i)
        frames.push_back(SolidFrame(width, height, static_cast<uint16_t>(first + i * step)));
    return frames;
}

std::unique_ptr<TMetaRoom> FixtureMetaRoom(uint32_t width, uint32_t height,
                                           const std::vector<TRoom>& rooms,
                                           const std::string& background, int32_t defaultX,
                                           int32_t defaultY) {
    auto m = std::make_unique<TMetaRoom>();
    m->DefaultX = defaultX;
    m->DefaultY = defaultY;
    m->Width = width;
    m->Height = height;
    m->RoomCount = static_cast<int32_t>(rooms.size());
    for (size_t i = 0; i < rooms.size(); ++i)
        m->Rooms.at(i) = rooms[i];
    m->Background = background;
    return m;
}

std::string S16Bytes(uint32_t format, const std::vector<TFixtureFrame>& frames) {
    TByteWriter w;
    w.U32(format);
    w.U16(static_cast<uint16_t>(frames.size()));
    return Tabled(std::move(w), frames, 0);
}

std::string BLKBytes(uint32_t format, uint16_t blocksWide, uint16_t blocksHigh,
                     const std::vector<TFixtureFrame>& blocks) {
    TByteWriter w;
    w.U32(format);
    w.U16(blocksWide);
    w.U16(blocksHigh);
    w.U16(static_cast<uint16_t>(blocks.size()));
    return Tabled(std::move(w), blocks, 4);
}

TFixtureSPRFrame SolidSPRFrame(uint16_t width, uint16_t height, uint8_t index) {
    return {width, height, std::vector<uint8_t>(size_t(width) * height, index)};
}

std::string SPRBytes(const std::vector<TFixtureSPRFrame>& frames) {
    TByteWriter w;
    w.U16(static_cast<uint16_t>(frames.size()));
    uint32_t offset = static_cast<uint32_t>(2 + 8 * frames.size());
    for (const TFixtureSPRFrame& f : frames) {
        w.U32(offset);
        w.U16(f.width);
        w.U16(f.height);
        offset += static_cast<uint32_t>(f.pixels.size());
    }
    for (const TFixtureSPRFrame& f : frames)
        w.Bytes(std::string(f.pixels.begin(), f.pixels.end()));
    return w.Take();
}

std::string PaletteBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        int rgb[3] = {i, 63 - i, i / 2};
        if (i >= 64)
            rgb[0] = 63, rgb[1] = 0, rgb[2] = i % 64;
        for (int c : rgb)
            bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string WithU16At(std::string bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value);
    bytes[at + 1] = static_cast<char>(value >> 8);
    return bytes;
}

std::string WithU32At(std::string bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

::testing::AssertionResult OneMessageContaining(const std::vector<std::string>& texts,
                                                const std::string& part) {
    if (texts.size() != 1)
        return ::testing::AssertionFailure() << texts.size() << " messages";
    if (texts[0].find(part) == std::string::npos)
        return ::testing::AssertionFailure() << "message: " << texts[0];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult OneMessageContaining(const TDiagnostics& diagnostics,
                                                const std::string& part) {
    std::vector<std::string> texts;
    for (const TDiagnostic& d : diagnostics.Items())
        texts.push_back(d.text);
    return OneMessageContaining(texts, part);
}

::testing::AssertionResult OneMessageContaining(const TRecordingMessageSink& sink,
                                                const std::string& part) {
    std::vector<std::string> texts;
    for (const TRecordedMessage& m : sink.messages)
        texts.push_back(m.text);
    return OneMessageContaining(texts, part);
}

std::vector<std::string> DiagnosticLines(const TDiagnostics& diagnostics) {
    std::vector<std::string> lines;
    for (const TDiagnostic& d : diagnostics.Items())
        lines.push_back(std::to_string(int(d.severity)) + " frame " +
                        std::to_string(d.where.frame) + " block " + std::to_string(d.where.block) +
                        " " + d.text);
    return lines;
}
