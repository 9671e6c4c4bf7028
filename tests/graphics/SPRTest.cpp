#include "base/ByteStream.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/SPRFile.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(SPRFile, FramesKeepTheirSizesAndIndices) {
    TDiagnostics diagnostics;
    TFixtureSPRFrame mixed{3, 2, {1, 2, 3, 4, 5, 250}};
    TSPRFile sprite;
    ASSERT_TRUE(
        sprite.LoadFromBytes(SPRBytes({SolidSPRFrame(2, 1, 7), mixed, {0, 0, {}}}), diagnostics));
    ASSERT_EQ(sprite.FrameCount(), 3u);
    EXPECT_EQ(sprite.Frames[0].Pixels, (std::vector<uint8_t>{7, 7}));
    EXPECT_EQ(sprite.Frames[1].Width, 3);
    EXPECT_EQ(sprite.Frames[1].Height, 2);
    EXPECT_EQ(sprite.Frames[1].Pixels, mixed.pixels);
    EXPECT_TRUE(sprite.Frames[2].Pixels.empty());
    EXPECT_TRUE(diagnostics.Empty());
}

TEST(SPRFile, DamagedFilesKeepTheFramesBeforeTheFault) {
    std::string two = SPRBytes({SolidSPRFrame(4, 4, 1), SolidSPRFrame(4, 4, 2)});
    struct TCase {
        const char* name;
        std::string bytes;
        size_t kept;
        const char* messagePart;
    };
    const TCase cases[] = {
        {"one byte", std::string(1, '\x01'), 0, "too short"},
        {"table cut short", two.substr(0, 12), 0, "frame 1 of 2 lies"},
        {"second frame past the end", WithU32At(two, 10, 0xFFFFFF00u), 1, "frame 2 of 2 lies"},
        {"pixels cut short", two.substr(0, two.size() - 1), 1, "frame 2 of 2 lies"},
        {"huge frame", WithU16At(WithU16At(two, 6, 0xFFFF), 8, 0xFFFF), 0, "frame 1 of 2 lies"},
        {"count beyond the table", WithU16At(SPRBytes({{0, 0, {}}}), 0, 3), 1, "table ends early"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDiagnostics diagnostics;
        TSPRFile sprite;
        EXPECT_FALSE(sprite.LoadFromBytes(c.bytes, diagnostics, "x.spr"));
        EXPECT_EQ(sprite.FrameCount(), c.kept);
        EXPECT_TRUE(OneMessageContaining(diagnostics, c.messagePart));
    }
}

TEST(SPRFile, FramesSharingOnePlaceMayNotClaimMoreThanTheFile) {
    // Every table entry points at the same 64 x 64 pixels.
    TByteWriter w;
    w.U16(3);
    for (int i = 0; i < 3; ++i) {
        w.U32(2 + 8 * 3);
        w.U16(64);
        w.U16(64);
    }
    w.Bytes(std::string(64 * 64, '\x05'));
    TDiagnostics diagnostics;
    TSPRFile sprite;
    EXPECT_FALSE(sprite.LoadFromBytes(w.Take(), diagnostics));
    EXPECT_EQ(sprite.FrameCount(), 1u);
    EXPECT_TRUE(OneMessageContaining(diagnostics, "more pixel data than the file holds"));
}

TEST(SPRFile, SampleSpritesReadWhole) {
    for (const std::string& path : SampleFiles("spr")) {
        SCOPED_TRACE(path);
        TDiagnostics diagnostics;
        TSPRFile sprite;
        EXPECT_TRUE(sprite.LoadFromFile(path, diagnostics));
        EXPECT_GT(sprite.FrameCount(), 0u);
        for (const TSPRFrame& frame : sprite.Frames)
            EXPECT_EQ(frame.Pixels.size(), frame.PixelCount());
        EXPECT_TRUE(diagnostics.Empty());
    }
}

TEST(Palette, SixBitValuesWidenToEightBits) {
    TDiagnostics diagnostics;
    TPalette palette;
    ASSERT_TRUE(palette.LoadFromBytes(PaletteBytes(), diagnostics));
    struct TCase {
        int index;
        QRgb colour;
    };
    // 63 widens to 255, 62 to 251, 32 to 130, 16 to 65, 1 to 4.
    for (TCase c : {TCase{0, qRgb(0, 255, 0)}, TCase{1, qRgb(4, 251, 0)},
                    TCase{32, qRgb(130, 125, 65)}, TCase{255, qRgb(255, 0, 255)}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(palette.Colours[c.index], c.colour);
    }
    TSPRFrame frame;
    frame.Width = 2;
    frame.Height = 1;
    frame.Pixels = {0, 255};
    QImage image = SPRFrameImage(frame, palette);
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 255));
}

TEST(Palette, FilesThatAreNotPalettesAreRefused) {
    std::string good = PaletteBytes();
    std::string high = good;
    high[700] = 64;
    const std::pair<const char*, std::string> cases[] = {
        {"767 bytes", good.substr(0, 767)},
        {"769 bytes", good + '\0'},
        {"a value of 64", high},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TDiagnostics diagnostics;
        TPalette palette;
        EXPECT_FALSE(palette.LoadFromBytes(bytes, diagnostics, "p.dta"));
        EXPECT_EQ(palette.Colours[5], 0u);
        EXPECT_TRUE(OneMessageContaining(diagnostics, "is not a palette file"));
    }
}

} // namespace
