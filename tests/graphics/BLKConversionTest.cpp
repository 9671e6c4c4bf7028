#include "graphics/BLKConversion.h"
#include "base/FileIO.h"
#include "graphics/BLKClasses.h"
#include "graphics/GraphicsFixtures.h"
#include "support/RecordingMessageSink.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

TBLKCreateOptions Options(TBLKSourceType source, bool produce565 = false, int wide = 0,
                          int high = 0) {
    TBLKCreateOptions options;
    options.Source = source;
    options.Produce565 = produce565;
    options.BlocksWide = wide;
    options.BlocksHigh = high;
    return options;
}

std::string SaveBitmap(const TTempDir& dir, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    std::string path = dir.File("source.bmp");
    EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    return path;
}

TBLKFile LoadQuietly(const std::string& path) {
    TBLKFile background;
    EXPECT_TRUE(background.Load(path));
    return background;
}

TEST(BLKConversion, BitmapOfPartBlocksIsRefusedAndNothingWritten) {
    TTempDir dir;
    TRecordingMessageSink sink;
    std::string source = SaveBitmap(dir, 256, 200);
    EXPECT_FALSE(CreateBLKFile(source, dir.File("out.blk"), Options(TBLKSourceType::BMPImage)));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, kBLKDimensionsMessage);
    EXPECT_EQ(sink.messages[0].icon, TMessageIcon::Error);
    EXPECT_FALSE(FileExists(dir.File("out.blk")));
}

TEST(BLKConversion, BitmapBecomesGridOfBlocksInTheChosenFormat) {
    TTempDir dir;
    std::string source = SaveBitmap(dir, 256, 256);
    for (bool as565 : {false, true}) {
        SCOPED_TRACE(as565);
        TRecordingMessageSink sink;
        std::string out = dir.File("out.blk");
        ASSERT_TRUE(CreateBLKFile(source, out, Options(TBLKSourceType::BMPImage, as565)));
        EXPECT_EQ(ReadFileBytes(out)[0], as565 ? 1 : 0);
        TBLKFile background = LoadQuietly(out);
        EXPECT_EQ(background.BlocksWide, 2);
        EXPECT_EQ(background.BlocksHigh, 2);
        EXPECT_EQ(background.BlockCount(), 4u);
        uint16_t expected = as565 ? (25 << 11 | 25 << 5 | 6) : (25 << 10 | 12 << 5 | 6);
        EXPECT_EQ(background.Blocks[3].Pixels[0], expected);
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(BLKConversion, UnreadableBitmapIsReported) {
    TTempDir dir;
    TRecordingMessageSink sink;
    WriteFileBytes(dir.File("bad.bmp"), "BM not really");
    EXPECT_FALSE(
        CreateBLKFile(dir.File("bad.bmp"), dir.File("out.blk"), Options(TBLKSourceType::BMPImage)));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_NE(sink.messages[0].text.find("Cannot read the image"), std::string::npos);
    EXPECT_FALSE(FileExists(dir.File("out.blk")));
}

// Every pixel value of the format survives export and conversion back.
TEST(BLKConversion, ExportAndConvertBackKeepsEveryPixel) {
    struct TRoundTrip {
        bool is565;
        const char* extension;
    };
    for (TRoundTrip c :
         {TRoundTrip{true, "bmp"}, TRoundTrip{false, "bmp"}, TRoundTrip{true, "png"}}) {
        SCOPED_TRACE(std::string(c.extension) + (c.is565 ? " 565" : " 555"));
        TTempDir dir;
        std::vector<TFixtureFrame> blocks;
        for (int b = 0; b < 4; ++b) {
            TFixtureFrame block = SolidFrame(128, 128, 0);
            for (int i = 0; i < 128 * 128; ++i)
                block.pixels[i] =
                    static_cast<uint16_t>((b * 128 * 128 + i) & (c.is565 ? 0xFFFF : 0x7FFF));
            blocks.push_back(block);
        }
        TBLKFile original;
        ASSERT_TRUE(original.LoadFromBytes(BLKBytes(c.is565 ? 1 : 0, 2, 2, blocks)));
        std::string picture = dir.File(std::string("out.") + c.extension);
        ASSERT_TRUE(ExportBLKImage(original, picture));
        ASSERT_TRUE(CreateBLKFile(picture, dir.File("back.blk"),
                                  Options(TBLKSourceType::BMPImage, c.is565)));
        TBLKFile back = LoadQuietly(dir.File("back.blk"));
        ASSERT_EQ(back.BlockCount(), 4u);
        for (size_t b = 0; b < 4; ++b)
            EXPECT_EQ(back.Blocks[b].Pixels, original.Blocks[b].Pixels) << b;
    }
}

TEST(BLKConversion, ExportNeedsABackgroundAndAKnownFormat) {
    TTempDir dir;
    TRecordingMessageSink sink;
    EXPECT_FALSE(ExportBLKImage(TBLKFile(), dir.File("x.bmp")));
    TBLKFile background;
    background.LoadFromBytes(BLKBytes(1, 1, 1, {SolidFrame(128, 128, 1)}));
    EXPECT_FALSE(ExportBLKImage(background, dir.File("x.unknownformat")));
    EXPECT_EQ(sink.messages.size(), 2u);
    EXPECT_FALSE(FileExists(dir.File("x.bmp")));
    EXPECT_TRUE(ExportBLKImage(background, dir.File("plain")));
    EXPECT_EQ(ReadFileBytes(dir.File("plain")).substr(0, 2), "BM");
}

TEST(BLKConversion, S16ImageIsCutAndConvertedTo565) {
    TTempDir dir;
    TRecordingMessageSink sink;
    WriteFileBytes(dir.File("big.s16"), S16Bytes(0, {SolidFrame(256, 128, 0x7FFF)}));
    ASSERT_TRUE(CreateBLKFile(dir.File("big.s16"), dir.File("out.blk"),
                              Options(TBLKSourceType::S16Image, true)));
    TBLKFile background = LoadQuietly(dir.File("out.blk"));
    EXPECT_TRUE(background.Is565);
    EXPECT_EQ(background.BlocksWide, 2);
    EXPECT_EQ(background.BlocksHigh, 1);
    EXPECT_EQ(background.Blocks[1].Pixels[0], 0xFFDF);

    WriteFileBytes(dir.File("odd.s16"), S16Bytes(0, {SolidFrame(300, 128, 1)}));
    EXPECT_FALSE(
        CreateBLKFile(dir.File("odd.s16"), dir.File("odd.blk"), Options(TBLKSourceType::S16Image)));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, kBLKDimensionsMessage);
}

TEST(BLKConversion, S16BlocksAreWrittenUnchangedWhenTheyFillTheGrid) {
    TTempDir dir;
    std::vector<TFixtureFrame> frames;
    for (uint16_t i = 0; i < 4; ++i)
        frames.push_back(SolidFrame(128, 128, static_cast<uint16_t>(i + 10)));
    WriteFileBytes(dir.File("blocks.s16"), S16Bytes(1, frames));
    ASSERT_TRUE(CreateBLKFile(dir.File("blocks.s16"), dir.File("out.blk"),
                              Options(TBLKSourceType::S16Blocks, false, 2, 2)));
    TBLKFile background = LoadQuietly(dir.File("out.blk"));
    EXPECT_TRUE(background.Is565);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(background.Blocks[i].Pixels[0], i + 10);

    frames[2] = SolidFrame(128, 64, 0);
    WriteFileBytes(dir.File("uneven.s16"), S16Bytes(1, frames));
    struct TMismatch {
        const char* file;
        int wide, high;
        const char* messagePart;
    };
    for (TMismatch m :
         {TMismatch{"blocks.s16", 3, 1, "needs 3"}, TMismatch{"blocks.s16", 0, 4, "needs 0"},
          TMismatch{"uneven.s16", 2, 2, "Frame 3"}}) {
        TRecordingMessageSink sink;
        EXPECT_FALSE(CreateBLKFile(dir.File(m.file), dir.File("bad.blk"),
                                   Options(TBLKSourceType::S16Blocks, false, m.wide, m.high)));
        EXPECT_TRUE(OneMessageContaining(sink, m.messagePart));
    }
    EXPECT_FALSE(FileExists(dir.File("bad.blk")));
}

TEST(BLKConversion, OlderBackgroundTypesAreNotSupported) {
    TTempDir dir;
    std::string source = SaveBitmap(dir, 128, 128);
    for (TBLKSourceType type : {TBLKSourceType::C2Background, TBLKSourceType::C1Sprite}) {
        TRecordingMessageSink sink;
        EXPECT_FALSE(CreateBLKFile(source, dir.File("out.blk"), Options(type)));
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].text, kBLKUnsupportedSourceMessage);
    }
}

TEST(BLKConversion, SampleBackgroundSurvivesExportAndConversionBack) {
    std::vector<std::string> samples = SampleFiles("blk");
    if (samples.empty())
        GTEST_SKIP() << "no BLK samples";
    for (const std::string& path : samples) {
        SCOPED_TRACE(path);
        TTempDir dir;
        TBLKFile original = LoadQuietly(path);
        ASSERT_TRUE(ExportBLKImage(original, dir.File("out.bmp")));
        ASSERT_TRUE(CreateBLKFile(dir.File("out.bmp"), dir.File("back.blk"),
                                  Options(TBLKSourceType::BMPImage, original.Is565)));
        TBLKFile back = LoadQuietly(dir.File("back.blk"));
        EXPECT_EQ(back.BlocksWide, original.BlocksWide);
        EXPECT_EQ(back.BlocksHigh, original.BlocksHigh);
        ASSERT_EQ(back.BlockCount(), original.BlockCount());
        for (size_t b = 0; b < back.BlockCount(); ++b)
            ASSERT_EQ(back.Blocks[b].Pixels, original.Blocks[b].Pixels) << b;
    }
}

} // namespace
