#include "graphics/BLKClasses.h"
#include "graphics/GraphicsFixtures.h"
#include "support/TestPaths.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

struct TConversionCase {
    uint16_t from555;
    uint16_t to565;
};

class S16Conversion : public ::testing::TestWithParam<TConversionCase> {};

TEST_P(S16Conversion, ConvertsEachPixelBitExactly) {
    TS16File sprite;
    TS16Frame frame;
    frame.Width = 1;
    frame.Height = 1;
    frame.Pixels = {GetParam().from555};
    sprite.Frames.push_back(frame);
    sprite.ConvertTo565();
    EXPECT_EQ(sprite.Frames[0].Pixels[0], GetParam().to565);
    EXPECT_TRUE(sprite.Frames[0].Is565);
    EXPECT_TRUE(sprite.Is565);
}

INSTANTIATE_TEST_SUITE_P(
    Values, S16Conversion,
    ::testing::Values(TConversionCase{0x7C00, 0xF800}, TConversionCase{0x03E0, 0x07C0},
                      TConversionCase{0x001F, 0x001F}, TConversionCase{0x7FFF, 0xFFDF},
                      TConversionCase{0x0000, 0x0000}, TConversionCase{0x4210, 0x8410}),
    [](const ::testing::TestParamInfo<TConversionCase>& info) {
        char name[16];
        std::snprintf(name, sizeof name, "From%04X", unsigned(info.param.from555));
        return std::string(name);
    });

TEST(S16File, ConvertLeavesFramesAlready565) {
    TDiagnostics diagnostics;
    TS16File sprite;
    sprite.LoadFromBytes(S16Bytes(1, {SolidFrame(1, 1, 0x7FFF)}), diagnostics);
    sprite.ConvertTo565();
    EXPECT_EQ(sprite.Frames[0].Pixels[0], 0x7FFF);
}

TEST(S16File, LoadsFramesAndFormat) {
    TDiagnostics diagnostics;
    TS16File sprite;
    ASSERT_TRUE(sprite.LoadFromBytes(
        S16Bytes(2, {{2, 1, {0x1234, 0xABCD}}, SolidFrame(1, 3, 0x7C00)}), diagnostics));
    EXPECT_FALSE(sprite.Is565); // only a format value of exactly 1 means 5-6-5
    ASSERT_EQ(sprite.FrameCount(), 2u);
    EXPECT_EQ(sprite.Frames[0].Width, 2);
    EXPECT_EQ(sprite.Frames[0].Height, 1);
    EXPECT_EQ(sprite.Frames[0].Pixels, (TPixels16{0x1234, 0xABCD}));
    EXPECT_EQ(sprite.Frames[1].Height, 3);
    EXPECT_EQ(sprite.Frames[1].Pixels, TPixels16(3, 0x7C00));
    EXPECT_TRUE(diagnostics.Empty());

    ASSERT_TRUE(sprite.LoadFromBytes(S16Bytes(1, {SolidFrame(1, 1, 5)}), diagnostics));
    EXPECT_TRUE(sprite.Is565);
    EXPECT_TRUE(sprite.Frames[0].Is565);
}

TEST(S16File, NoFramesLoadsEmpty) {
    TDiagnostics diagnostics;
    TS16File sprite;
    EXPECT_TRUE(sprite.LoadFromBytes(S16Bytes(0, {}), diagnostics));
    EXPECT_EQ(sprite.FrameCount(), 0u);
    EXPECT_TRUE(diagnostics.Empty());
}

// Hostile files: each keeps the frames before the fault and says why.
struct THostileS16 {
    const char* name;
    std::string bytes;
    size_t framesKept;
    const char* messagePart;
};

std::vector<THostileS16> HostileS16Files() {
    std::string two = S16Bytes(1, {SolidFrame(2, 2, 1), SolidFrame(2, 2, 2)});
    std::string big = S16Bytes(1, {SolidFrame(10, 10, 1), SolidFrame(1, 1, 2)});
    std::string shared = WithU16At(WithU16At(WithU32At(big, 14, 22), 18, 10), 20, 10);
    std::string manyFrames = S16Bytes(1, std::vector<TFixtureFrame>(2001, SolidFrame(1, 1, 3)));
    return {
        {"short header", std::string("\1\0\0\0\1", 5), 0, "too short"},
        {"offset outside", WithU32At(two, 14, 0xFFFFFFF0u), 1, "frame 2 of 2 lies outside"},
        {"size outside", WithU16At(two, 16, 0xFFFF), 1, "frame 2 of 2 lies outside"},
        {"table cut", two.substr(0, 6 + 8 + 3), 0, "frame 1 of 2 lies outside"},
        {"count beyond table", WithU16At(two, 4, 40), 2, "frame 3 of 40 lies outside"},
        {"frames sharing bytes", shared, 1, "frame 2 of 2 claims more pixel data"},
        {"too many frames", manyFrames, 2000, "only the first 2000"},
    };
}

TEST(S16File, HostileFilesKeepWhatWasReadWhole) {
    for (const THostileS16& c : HostileS16Files()) {
        SCOPED_TRACE(c.name);
        TDiagnostics diagnostics;
        TS16File sprite;
        EXPECT_FALSE(sprite.LoadFromBytes(c.bytes, diagnostics));
        EXPECT_EQ(sprite.FrameCount(), c.framesKept);
        for (const TS16Frame& frame : sprite.Frames)
            EXPECT_TRUE(frame.HasPixels());
        EXPECT_TRUE(OneMessageContaining(diagnostics, c.messagePart));
    }
}

TEST(S16File, CutsColumnByColumn) {
    // Every pixel holds its block column, block row and place in the block.
    TS16Frame image;
    image.Width = 256;
    image.Height = 384;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            image.Pixels.push_back(static_cast<uint16_t>((x / 128) << 14 | (y / 128) << 12 |
                                                         (y % 128 % 8) << 3 | (x % 8)));
    TS16File blocks = TS16File::CutIntoBlocks(image, 2, 3);
    ASSERT_EQ(blocks.FrameCount(), 6u);
    EXPECT_FALSE(blocks.Is565);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TS16Frame& block = blocks.Frames[i];
        ASSERT_EQ(block.Width, 128);
        ASSERT_EQ(block.Height, 128);
        int column = static_cast<int>(i / 3), row = static_cast<int>(i % 3);
        for (int r : {0, 5, 127})
            for (int c : {0, 3, 127})
                EXPECT_EQ(block.Pixels[r * 128 + c],
                          column << 14 | row << 12 | (r % 8) << 3 | (c % 8));
    }
}

TEST(S16File, CutRefusesBlocksBeyondTheImage) {
    TS16Frame image;
    image.Width = 128;
    image.Height = 128;
    image.Pixels.assign(128 * 128, 0);
    EXPECT_EQ(TS16File::CutIntoBlocks(image, 1, 2).FrameCount(), 0u);
    EXPECT_EQ(TS16File::CutIntoBlocks(image, 1, 1).FrameCount(), 1u);
    image.Pixels.clear();
    EXPECT_EQ(TS16File::CutIntoBlocks(image, 1, 1).FrameCount(), 0u);
}

TEST(S16Frame, CaptureReducesChannelsTopRowFirst) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    TS16Frame frame;
    ASSERT_TRUE(frame.Capture(image));
    EXPECT_EQ(frame.Width, 2);
    EXPECT_EQ(frame.Pixels, (TPixels16{0x7C00, 0x03E0, 0x001F, 0x7FFF}));
    EXPECT_FALSE(frame.Is565);
    ASSERT_TRUE(frame.Capture(image, true));
    EXPECT_EQ(frame.Pixels, (TPixels16{0xF800, 0x07E0, 0x001F, 0xFFFF}));
    EXPECT_FALSE(frame.Capture(QImage()));

    ASSERT_TRUE(frame.Capture(image, false, QRect(1, 0, 1, 2)));
    EXPECT_EQ(frame.Width, 1);
    EXPECT_EQ(frame.Height, 2);
    EXPECT_EQ(frame.Pixels, (TPixels16{0x03E0, 0x7FFF}));
    EXPECT_FALSE(frame.Capture(image, false, QRect(1, 1, 2, 1)));
    EXPECT_EQ(frame.Width, 1); // unchanged by the refused part
}

// Read from a file, the frames' words go straight from the file to their
// pixels; every file, sound, damaged or cut at any length, must give what its
// bytes give in memory: the same frames, pixels and messages.
TEST(S16File, AFileReadsAsItsBytesDo) {
    std::string two = S16Bytes(1, {SolidFrame(2, 2, 1), SolidFrame(2, 2, 2)});
    std::string big = S16Bytes(0, {{3, 2, {1, 2, 3, 4, 5, 6}}, SolidFrame(10, 10, 7), {1, 1, {9}}});
    std::vector<THostileS16> cases = HostileS16Files();
    cases.push_back(
        {"frames in the reverse order", WithU32At(WithU32At(two, 6, 30), 14, 22), 2, ""});
    cases.push_back({"a frame sharing another's words", WithU32At(big, 6 + 16, 30), 3, ""});
    for (size_t cut = 0; cut <= big.size(); cut += 7)
        cases.push_back({"cut", big.substr(0, cut), 0, ""});
    TTempDir dir;
    for (const THostileS16& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.bytes.size()) + " bytes");
        const std::string path = dir.File("sprite.s16");
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, c.bytes, error)) << error;
        TDiagnostics fromFile, fromBytes;
        TS16File file, bytes;
        EXPECT_EQ(file.LoadFromS16(path, fromFile), bytes.LoadFromBytes(c.bytes, fromBytes, path));
        EXPECT_EQ(file.Is565, bytes.Is565);
        ASSERT_EQ(file.FrameCount(), bytes.FrameCount());
        for (size_t i = 0; i < file.FrameCount(); ++i) {
            EXPECT_EQ(file.Frames[i].Width, bytes.Frames[i].Width);
            EXPECT_EQ(file.Frames[i].Height, bytes.Frames[i].Height);
            EXPECT_EQ(file.Frames[i].Pixels, bytes.Frames[i].Pixels) << "frame " << i;
        }
        EXPECT_EQ(DiagnosticLines(fromFile), DiagnosticLines(fromBytes));
    }
}

TEST(S16File, AFaultyFrameIsNamedByItsNumber) {
    TDiagnostics diagnostics;
    TS16File sprite;
    std::string two = S16Bytes(1, {SolidFrame(2, 2, 1), SolidFrame(2, 2, 2)});
    EXPECT_FALSE(sprite.LoadFromBytes(WithU32At(two, 14, 0xFFFFFFF0u), diagnostics, "x.s16"));
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].severity, TSeverity::Warning);
    EXPECT_EQ(diagnostics.Items()[0].where.frame, 1);
    EXPECT_EQ(diagnostics.Items()[0].text.rfind("\"x.s16\" is damaged: frame 2 of 2", 0), 0u);
}

TEST(S16File, ReleasePixelsKeepsSizes) {
    TDiagnostics diagnostics;
    TS16File sprite;
    sprite.LoadFromBytes(S16Bytes(0, {SolidFrame(3, 2, 9)}), diagnostics);
    sprite.ReleasePixels();
    EXPECT_EQ(sprite.Frames[0].Width, 3);
    EXPECT_TRUE(sprite.Frames[0].Pixels.empty());
    std::string error;
    EXPECT_TRUE(sprite.BLKBytes(1, 1, error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(S16File, MissingFileIsReported) {
    TDiagnostics diagnostics;
    TTempDir dir;
    TS16File sprite;
    EXPECT_FALSE(sprite.LoadFromS16(dir.File("none.s16"), diagnostics));
    EXPECT_EQ(diagnostics.Count(), 1u);
}

TEST(S16File, EverySampleLoads) {
    std::vector<std::string> samples = SampleFiles("s16");
    if (samples.empty())
        GTEST_SKIP() << "no S16 samples";
    for (const std::string& path : samples) {
        SCOPED_TRACE(path);
        TDiagnostics diagnostics;
        TS16File sprite;
        EXPECT_TRUE(sprite.LoadFromS16(path, diagnostics));
        EXPECT_TRUE(diagnostics.Empty());
        EXPECT_GT(sprite.FrameCount(), 0u);
        for (const TS16Frame& frame : sprite.Frames)
            EXPECT_TRUE(frame.HasPixels());
    }
}

} // namespace
