#include "graphics/BLKConversion.h"
#include "base/FileIO.h"
#include "graphics/BLKClasses.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/ImageFiles.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QImageReader>

#include <climits>
#include <filesystem>
#include <random>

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
    TDiagnostics diagnostics;
    TBLKFile background;
    EXPECT_TRUE(background.Load(path, diagnostics));
    return background;
}

TEST(BLKConversion, BitmapOfPartBlocksIsRefusedAndNothingWritten) {
    TTempDir dir;
    TDiagnostics diagnostics;
    std::string source = SaveBitmap(dir, 256, 200);
    EXPECT_FALSE(
        CreateBLKFile(source, dir.File("out.blk"), Options(TBLKSourceType::BMPImage), diagnostics));
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].text, kBLKDimensionsMessage);
    EXPECT_EQ(diagnostics.Items()[0].severity, TSeverity::Error);
    EXPECT_FALSE(FileExists(dir.File("out.blk")));
}

TEST(BLKConversion, BitmapBecomesGridOfBlocksInTheChosenFormat) {
    TTempDir dir;
    std::string source = SaveBitmap(dir, 256, 256);
    for (bool as565 : {false, true}) {
        SCOPED_TRACE(as565);
        TDiagnostics diagnostics;
        std::string out = dir.File("out.blk");
        ASSERT_TRUE(
            CreateBLKFile(source, out, Options(TBLKSourceType::BMPImage, as565), diagnostics));
        EXPECT_EQ(ReadFileBytes(out)[0], as565 ? 1 : 0);
        TBLKFile background = LoadQuietly(out);
        EXPECT_EQ(background.BlocksWide, 2);
        EXPECT_EQ(background.BlocksHigh, 2);
        EXPECT_EQ(background.BlockCount(), 4u);
        uint16_t expected = as565 ? (25 << 11 | 25 << 5 | 6) : (25 << 10 | 12 << 5 | 6);
        EXPECT_EQ(background.Blocks[3].Pixels[0], expected);
        EXPECT_TRUE(diagnostics.Empty());
    }
}

TEST(BLKConversion, UnreadableBitmapIsReported) {
    TTempDir dir;
    TDiagnostics diagnostics;
    WriteFileBytes(dir.File("bad.bmp"), "BM not really");
    EXPECT_FALSE(CreateBLKFile(dir.File("bad.bmp"), dir.File("out.blk"),
                               Options(TBLKSourceType::BMPImage), diagnostics));
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_NE(diagnostics.Items()[0].text.find("Cannot read the image"), std::string::npos);
    EXPECT_FALSE(FileExists(dir.File("out.blk")));
}

// Every pixel value of the format survives export and conversion back.
TEST(BLKConversion, ExportAndConvertBackKeepsEveryPixel) {
    TDiagnostics diagnostics;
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
        ASSERT_TRUE(original.LoadFromBytes(BLKBytes(c.is565 ? 1 : 0, 2, 2, blocks), diagnostics));
        std::string picture = dir.File(std::string("out.") + c.extension);
        ASSERT_TRUE(ExportBLKImage(original, picture, diagnostics));
        ASSERT_TRUE(CreateBLKFile(picture, dir.File("back.blk"),
                                  Options(TBLKSourceType::BMPImage, c.is565), diagnostics));
        TBLKFile back = LoadQuietly(dir.File("back.blk"));
        ASSERT_EQ(back.BlockCount(), 4u);
        for (size_t b = 0; b < 4; ++b)
            EXPECT_EQ(back.Blocks[b].Pixels, original.Blocks[b].Pixels) << b;
    }
}

// The picture is composed a row at a time; it holds the composed image, for
// whole grids and for damaged ones.
TEST(BLKConversion, ExportedPictureHoldsTheComposedImage) {
    std::mt19937 random(11);
    for (const TFixtureGrid& grid : FixtureGrids(random)) {
        for (uint32_t format : {0u, 1u}) {
            for (const char* extension : {"png", "bmp"}) {
                SCOPED_TRACE(std::string(grid.name) + " " + std::to_string(format) + " " +
                             extension);
                TTempDir dir;
                TDiagnostics diagnostics;
                TBLKFile background;
                background.LoadFromBytes(BLKBytes(format, grid.wide, grid.high, grid.blocks),
                                         diagnostics);
                const std::string path = dir.File(std::string("out.") + extension);
                ASSERT_TRUE(ExportBLKImage(background, path, diagnostics));
                std::string problem;
                QImage exported = LoadImageFile(path, problem);
                ASSERT_FALSE(exported.isNull()) << problem;
                EXPECT_EQ(exported.convertToFormat(QImage::Format_RGB32), background.ToImage());
            }
        }
    }
}

TEST(BLKConversion, ExportNeedsABackgroundAndAKnownFormat) {
    TTempDir dir;
    TDiagnostics diagnostics;
    EXPECT_FALSE(ExportBLKImage(TBLKFile(), dir.File("x.bmp"), diagnostics));
    TBLKFile background;
    background.LoadFromBytes(BLKBytes(1, 1, 1, {SolidFrame(128, 128, 1)}), diagnostics);
    EXPECT_FALSE(ExportBLKImage(background, dir.File("x.unknownformat"), diagnostics));
    EXPECT_EQ(diagnostics.Count(), 2u);
    EXPECT_FALSE(FileExists(dir.File("x.bmp")));
    EXPECT_TRUE(ExportBLKImage(background, dir.File("plain"), diagnostics));
    EXPECT_EQ(ReadFileBytes(dir.File("plain")).substr(0, 2), "BM");
}

TEST(BLKConversion, S16ImageIsCutAndConvertedTo565) {
    TTempDir dir;
    TDiagnostics diagnostics;
    WriteFileBytes(dir.File("big.s16"), S16Bytes(0, {SolidFrame(256, 128, 0x7FFF)}));
    ASSERT_TRUE(CreateBLKFile(dir.File("big.s16"), dir.File("out.blk"),
                              Options(TBLKSourceType::S16Image, true), diagnostics));
    TBLKFile background = LoadQuietly(dir.File("out.blk"));
    EXPECT_TRUE(background.Is565);
    EXPECT_EQ(background.BlocksWide, 2);
    EXPECT_EQ(background.BlocksHigh, 1);
    EXPECT_EQ(background.Blocks[1].Pixels[0], 0xFFDF);

    WriteFileBytes(dir.File("odd.s16"), S16Bytes(0, {SolidFrame(300, 128, 1)}));
    EXPECT_FALSE(CreateBLKFile(dir.File("odd.s16"), dir.File("odd.blk"),
                               Options(TBLKSourceType::S16Image), diagnostics));
    ASSERT_EQ(diagnostics.Count(), 1u);
    EXPECT_EQ(diagnostics.Items()[0].text, kBLKDimensionsMessage);
}

TEST(BLKConversion, S16BlocksAreWrittenUnchangedWhenTheyFillTheGrid) {
    TTempDir dir;
    TDiagnostics diagnostics;
    std::vector<TFixtureFrame> frames = SolidFrames(4, 128, 128, 10);
    WriteFileBytes(dir.File("blocks.s16"), S16Bytes(1, frames));
    ASSERT_TRUE(CreateBLKFile(dir.File("blocks.s16"), dir.File("out.blk"),
                              Options(TBLKSourceType::S16Blocks, false, 2, 2), diagnostics));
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
        TDiagnostics diagnostics;
        EXPECT_FALSE(CreateBLKFile(dir.File(m.file), dir.File("bad.blk"),
                                   Options(TBLKSourceType::S16Blocks, false, m.wide, m.high),
                                   diagnostics));
        EXPECT_TRUE(OneMessageContaining(diagnostics, m.messagePart));
    }
    EXPECT_FALSE(FileExists(dir.File("bad.blk")));
}

TEST(BLKConversion, S16WhoseFirstFrameIsEmptyIsRefused) {
    TTempDir dir;
    for (QSize size : {QSize(0, 0), QSize(0, 128), QSize(128, 0)}) {
        SCOPED_TRACE(size.width() * 1000 + size.height());
        TDiagnostics diagnostics;
        WriteFileBytes(
            dir.File("empty.s16"),
            S16Bytes(1, {SolidFrame(size.width(), size.height(), 0), SolidFrame(128, 128, 1)}));
        EXPECT_FALSE(CreateBLKFile(dir.File("empty.s16"), dir.File("out.blk"),
                                   Options(TBLKSourceType::S16Image), diagnostics));
        EXPECT_TRUE(OneMessageContaining(diagnostics, "nothing to make a background of"));
        EXPECT_FALSE(FileExists(dir.File("out.blk")));
    }
}

// The pixel of the background at (x, y), found through its block.
uint16_t BackgroundPixel(const TBLKFile& background, int x, int y) {
    size_t block = size_t(x / kBlockSize) * background.BlocksHigh + y / kBlockSize;
    return background.Blocks.at(block).Pixels.at(size_t(y % kBlockSize) * kBlockSize +
                                                 x % kBlockSize);
}

TEST(BLKConversion, CreaturesTwoBackgroundIsLaidOutColumnByColumnAndPadded) {
    TTempDir dir;
    TDiagnostics diagnostics;
    WriteFileBytes(dir.File("c2.s16"), S16Bytes(1, SolidFrames(928, 144, 150, 1)));
    ASSERT_TRUE(CreateBLKFile(dir.File("c2.s16"), dir.File("c2.blk"),
                              Options(TBLKSourceType::C2Background), diagnostics));
    TBLKFile background = LoadQuietly(dir.File("c2.blk"));
    EXPECT_TRUE(background.Is565);
    EXPECT_EQ(background.BlocksWide, 66); // 8352 / 128, rounded up
    EXPECT_EQ(background.BlocksHigh, 19); // 2400 / 128, rounded up
    EXPECT_EQ(background.BlockCount(), 66u * 19u);
    struct TCase {
        int x, y;
        uint16_t value; // frame index + 1; 0 for the black padding
    };
    const TCase cases[] = {
        {0, 0, 1},         {143, 149, 1}, {144, 0, 17}, {0, 150, 2},     {144 + 5, 300, 19},
        {8351, 2399, 928}, {8352, 0, 0},  {0, 2400, 0}, {8447, 2431, 0}, {57 * 144, 15 * 150, 928},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(BackgroundPixel(background, c.x, c.y), c.value);
    }
    EXPECT_TRUE(diagnostics.Empty());
}

TEST(BLKConversion, CreaturesOneBackgroundTakesThePalettesColours) {
    TTempDir dir;
    TDiagnostics diagnostics;
    std::vector<TFixtureSPRFrame> frames;
    for (size_t i = 0; i < 464; ++i)
        frames.push_back(SolidSPRFrame(144, 150, static_cast<uint8_t>(i % 64)));
    WriteFileBytes(dir.File("back.spr"), SPRBytes(frames));
    WriteFileBytes(dir.File("Palette.DTA"), PaletteBytes());
    for (bool as565 : {false, true}) {
        SCOPED_TRACE(as565);
        ASSERT_TRUE(CreateBLKFile(dir.File("back.spr"), dir.File("c1.blk"),
                                  Options(TBLKSourceType::C1Sprite, as565), diagnostics));
        TBLKFile background = LoadQuietly(dir.File("c1.blk"));
        EXPECT_EQ(background.Is565, as565);
        EXPECT_EQ(background.BlocksWide, 66);
        EXPECT_EQ(background.BlocksHigh, 10); // 1200 / 128, rounded up
        // Frame 9 is column 1, row 1, palette entry 9: (9, 54, 4) in six bits.
        uint16_t frame9 = as565 ? uint16_t(9 >> 1 << 11 | 54 << 5 | 4 >> 1)
                                : uint16_t(9 >> 1 << 10 | 54 >> 1 << 5 | 4 >> 1);
        EXPECT_EQ(BackgroundPixel(background, 144 + 10, 150 + 10), frame9);
        EXPECT_EQ(BackgroundPixel(background, 100, 1250), 0); // padding is black
    }
    EXPECT_TRUE(diagnostics.Empty());

    // A palette named elsewhere is used instead; a missing one is asked for.
    std::string other = PaletteBytes();
    other[0] = 63;
    WriteFileBytes(dir.File("other.dta"), other);
    TBLKCreateOptions named = Options(TBLKSourceType::C1Sprite, true);
    named.PaletteFile = dir.File("other.dta");
    ASSERT_TRUE(CreateBLKFile(dir.File("back.spr"), dir.File("named.blk"), named, diagnostics));
    EXPECT_EQ(LoadQuietly(dir.File("named.blk")).Blocks[0].Pixels[0] >> 11, 31);

    std::filesystem::remove(dir.File("Palette.DTA"));
    EXPECT_FALSE(CreateBLKFile(dir.File("back.spr"), dir.File("none.blk"),
                               Options(TBLKSourceType::C1Sprite), diagnostics));
    EXPECT_TRUE(OneMessageContaining(diagnostics, "palette.dta"));
    EXPECT_FALSE(FileExists(dir.File("none.blk")));
}

// A background named as the picture or palette it is made from would take
// that file's place.
TEST(BLKConversion, NothingIsWrittenOverTheFilesItIsMadeFrom) {
    TTempDir dir;
    const std::string picture = SaveBitmap(dir, 128, 128);
    WriteFileBytes(dir.File("back.spr"), SPRBytes({SolidSPRFrame(144, 150, 1)}));
    WriteFileBytes(dir.File("palette.dta"), PaletteBytes());
    WriteFileBytes(dir.File("other.dta"), PaletteBytes());
    std::filesystem::create_hard_link(picture, dir.File("linked.blk"));
    TBLKCreateOptions named = Options(TBLKSourceType::C1Sprite);
    named.PaletteFile = dir.File("other.dta");
    const struct {
        std::string source, target;
        TBLKCreateOptions options;
        const char* found;
    } cases[] = {
        {picture, picture, Options(TBLKSourceType::BMPImage), "is the source image"},
        {picture, dir.File("linked.blk"), Options(TBLKSourceType::BMPImage), "is the source image"},
        {dir.File("back.spr"), dir.File("back.spr"), Options(TBLKSourceType::C1Sprite),
         "is the source image"},
        {dir.File("back.spr"), dir.File("palette.dta"), Options(TBLKSourceType::C1Sprite),
         "is the palette"},
        {dir.File("back.spr"), dir.File("other.dta"), named, "is the palette"},
    };
    const std::vector<std::string> before = FolderEntries(dir.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string bytes = ReadFileBytes(c.target);
        TDiagnostics diagnostics;
        EXPECT_FALSE(CreateBLKFile(c.source, c.target, c.options, diagnostics));
        EXPECT_TRUE(OneMessageContaining(diagnostics, c.found));
        EXPECT_EQ(ReadFileBytes(c.target), bytes);
    }
    EXPECT_EQ(FolderEntries(dir.Path()), before);
}

TEST(BLKConversion, ClassicBackgroundsOfTheWrongShapeAreRefused) {
    TTempDir dir;
    WriteFileBytes(dir.File("palette.dta"), PaletteBytes());
    std::vector<TFixtureSPRFrame> sprFrames(464, SolidSPRFrame(144, 150, 1));
    sprFrames[7] = SolidSPRFrame(150, 144, 1);
    WriteFileBytes(dir.File("odd.spr"), SPRBytes(sprFrames));
    WriteFileBytes(dir.File("short.spr"), SPRBytes({SolidSPRFrame(144, 150, 1)}));
    WriteFileBytes(dir.File("c1.s16"),
                   S16Bytes(1, std::vector<TFixtureFrame>(464, SolidFrame(144, 150, 1))));
    struct TCase {
        const char* file;
        TBLKSourceType type;
        const char* messagePart;
    };
    const TCase cases[] = {
        {"odd.spr", TBLKSourceType::C1Sprite, "Frame 8 of"},
        {"short.spr", TBLKSourceType::C1Sprite,
         "has 1 frames, but a Creatures 1 background has 464"},
        {"c1.s16", TBLKSourceType::C2Background,
         "has 464 frames, but a Creatures 2 background has 928"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        TDiagnostics diagnostics;
        EXPECT_FALSE(
            CreateBLKFile(dir.File(c.file), dir.File("out.blk"), Options(c.type), diagnostics));
        EXPECT_TRUE(OneMessageContaining(diagnostics, c.messagePart));
    }
    EXPECT_FALSE(FileExists(dir.File("out.blk")));
}

TEST(BLKConversion, ProgressCountsTheBlocksOfALargeImage) {
    TTempDir dir;
    TDiagnostics diagnostics;
    std::string source = SaveBitmap(dir, 384, 256);
    TBLKCreateOptions options = Options(TBLKSourceType::BMPImage);
    std::vector<std::pair<int, int>> told;
    options.Progress = [&](int done, int total) { told.emplace_back(done, total); };
    ASSERT_TRUE(CreateBLKFile(source, dir.File("out.blk"), options, diagnostics));
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{2, 6}, {4, 6}, {6, 6}}));
}

// The background Qt's reading of the picture gives, cut and written block by
// block; empty when Qt cannot read it or it is not of whole blocks.
std::string BLKThroughQt(const std::string& path, bool as565) {
    QImage image =
        QImageReader(QString::fromStdString(path)).read().convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.width() % kBlockSize != 0 || image.height() % kBlockSize != 0)
        return {};
    int wide = image.width() / kBlockSize, high = image.height() / kBlockSize;
    TBLKWriter writer(as565, wide, high,
                      std::vector<QSize>(size_t(wide) * high, QSize(kBlockSize, kBlockSize)));
    TS16Frame block;
    for (int x = 0; x < wide; ++x)
        for (int y = 0; y < high; ++y) {
            block.Capture(image, as565,
                          QRect(x * kBlockSize, y * kBlockSize, kBlockSize, kBlockSize));
            writer.Append(block);
        }
    std::string error;
    return writer.Take(error);
}

// Creation from the picture gives Qt's background, or is refused with a
// message and writes nothing where Qt reads no background.
void ExpectSameBLKAsThroughQt(const std::string& picture) {
    TTempDir dir;
    for (bool as565 : {false, true}) {
        SCOPED_TRACE(as565);
        TDiagnostics diagnostics;
        std::string expected = BLKThroughQt(picture, as565), out = dir.File("out.blk");
        bool created =
            CreateBLKFile(picture, out, Options(TBLKSourceType::BMPImage, as565), diagnostics);
        ASSERT_EQ(created, !expected.empty());
        if (created) {
            EXPECT_TRUE(ReadFileBytes(out) == expected);
            EXPECT_TRUE(diagnostics.Empty());
        } else {
            EXPECT_EQ(diagnostics.Count(), 1u);
            EXPECT_FALSE(FileExists(out));
        }
    }
}

void PutU16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutU32(std::string& bytes, size_t at, uint32_t value) {
    PutU16(bytes, at, static_cast<uint16_t>(value));
    PutU16(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

struct TBMPField {
    size_t at;
    int size; // 2 or 4 bytes
    uint32_t value;
};

struct TBMPCase {
    const char* name;
    int width, height; // a negative height is stored top row first
    uint16_t bits;
    uint32_t infoBytes;
    uint32_t gap;                   // bytes between the headers and the pixels
    int trailing;                   // bytes after the pixels; negative: cut from them
    std::vector<TBMPField> changed; // fields set after the file is made
    // The file ends before its pixels do: Qt's reading would fill the rest
    // from whatever its memory held.
    bool endsEarly = false;
};

// A BMP of random pixels, padding and unused bytes included; a palette of
// 256 random colours below 16 bits, and random masks in the larger headers,
// which uncompressed pixels do not use.
std::string BMPBytes(const TBMPCase& c, std::mt19937& random) {
    uint32_t paletteBytes = c.bits <= 8 ? 4 * 256 : 0;
    uint32_t pixelsAt = 14 + c.infoBytes + paletteBytes + c.gap;
    size_t stride = (size_t(c.width) * c.bits + 31) / 32 * 4;
    size_t size = pixelsAt + stride * size_t(std::abs(c.height));
    std::string bytes(size + std::max(c.trailing, 0), '\0');
    for (size_t i = 14 + c.infoBytes; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(random());
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    PutU32(bytes, 10, pixelsAt);
    PutU32(bytes, 14, c.infoBytes);
    PutU32(bytes, 18, static_cast<uint32_t>(c.width));
    PutU32(bytes, 22, static_cast<uint32_t>(c.height));
    PutU16(bytes, 26, 1);
    PutU16(bytes, 28, c.bits);
    PutU32(bytes, 34, static_cast<uint32_t>(stride * std::abs(c.height)));
    for (size_t at = 54; at < 14 + c.infoBytes; at += 4)
        PutU32(bytes, at, static_cast<uint32_t>(random()));
    for (const TBMPField& f : c.changed)
        f.size == 2 ? PutU16(bytes, f.at, static_cast<uint16_t>(f.value))
                    : PutU32(bytes, f.at, f.value);
    bytes.resize(size + c.trailing);
    return bytes;
}

// Plain BMPs are read without Qt; every BMP, sound or damaged, still gives
// the background, or the refusal, that Qt's reading gives.
TEST(BLKConversion, BitmapGivesTheBackgroundQtsReadingGives) {
    const uint32_t v3 = 40, v4 = 108, v5 = 124;
    const TBMPCase cases[] = {
        {"24 bits, bottom row first", 256, 128, 24, v3, 0, 0, {}},
        {"24 bits, top row first", 128, 256, 24, v3, 0, 0, {}},
        {"32 bits, bottom row first", 128, 256, 32, v3, 0, 0, {}},
        {"32 bits, top row first", 256, -128, 32, v3, 0, 0, {}},
        {"24 bits, read in parts, bottom row first", 1024, 640, 24, v3, 0, 0, {}},
        {"32 bits, read in parts, top row first", 640, -1024, 32, v3, 0, 0, {}},
        {"24 bits, version 4 header", 128, 128, 24, v4, 0, 0, {}},
        {"32 bits, version 5 header", 128, -128, 32, v5, 0, 0, {}},
        {"8-bit palette", 128, 256, 8, v3, 0, 0, {}},
        {"8-bit palette of 16 colours", 128, 128, 8, v3, 0, 0, {{46, 4, 16}}},
        {"16 bits", 128, 128, 16, v3, 0, 0, {}},
        {"pixels after a gap", 128, 128, 24, v3, 7, 0, {}},
        {"bytes after the pixels", 128, 128, 32, v3, 0, 5, {}},
        {"rows padded, not of whole blocks", 129, 128, 24, v3, 0, 0, {}},
        {"last byte missing", 128, 128, 24, v3, 0, -1, {}, true},
        {"half the rows missing", 128, 256, 32, v3, 0, -128 * 128 * 4, {}, true},
        {"palette picture cut short", 128, 128, 8, v3, 0, -100, {}, true},
        {"pixels said to be in the header", 128, 128, 24, v3, 0, 0, {{10, 4, 20}}},
        {"pixels said to be past the end", 128, 128, 24, v3, 0, 0, {{10, 4, 1u << 30}}, true},
        {"huge size claimed", 128, 128, 24, v3, 0, 0, {{18, 4, 1u << 20}, {22, 4, 1u << 20}}, true},
        {"largest width claimed",
         128,
         128,
         32,
         v3,
         0,
         0,
         {{18, 4, 0x7FFFFFFFu}, {22, 4, 0x7FFFFFFFu}},
         true},
        {"largest height claimed", 128, 128, 24, v3, 0, 0, {{22, 4, 0x80000000u}}},
        {"negative width", 128, 128, 24, v3, 0, 0, {{18, 4, uint32_t(-128)}}},
        {"no planes", 128, 128, 24, v3, 0, 0, {{26, 2, 0}}},
        {"run-length compression", 128, 128, 24, v3, 0, 0, {{30, 4, 1}}},
        {"bit fields",
         128,
         128,
         32,
         v3,
         12,
         0,
         {{30, 4, 3}, {54, 4, 0xFF0000u}, {58, 4, 0xFF00u}, {62, 4, 0xFFu}}},
        {"unknown header size", 128, 128, 24, 64, 0, 0, {}},
        {"header only", 128, 128, 24, v3, 0, -128 * 128 * 3, {}, true},
    };
    std::mt19937 random(5);
    TTempDir dir;
    for (const TBMPCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string picture = dir.File("picture.bmp");
        WriteFileBytes(picture, BMPBytes(c, random));
        if (!c.endsEarly) {
            ExpectSameBLKAsThroughQt(picture);
            continue;
        }
        TDiagnostics diagnostics;
        EXPECT_FALSE(CreateBLKFile(picture, dir.File("out.blk"), Options(TBLKSourceType::BMPImage),
                                   diagnostics));
        EXPECT_TRUE(OneMessageContaining(diagnostics, "the file ends before its pixels do"));
        EXPECT_FALSE(FileExists(dir.File("out.blk")));
    }
    WriteFileBytes(dir.File("short.bmp"), "BM" + std::string(30, '\0'));
    ExpectSameBLKAsThroughQt(dir.File("short.bmp"));
}

// The BMPs Qt itself writes, and the sample backgrounds exported.
TEST(BLKConversion, SavedBitmapsGiveTheBackgroundQtsReadingGives) {
    std::mt19937 random(9);
    TTempDir dir;
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32,
                                  QImage::Format_Indexed8, QImage::Format_Grayscale8}) {
        SCOPED_TRACE(format);
        QImage image(256, 128, format);
        if (format == QImage::Format_Indexed8)
            for (int i = 0; i < 256; ++i)
                image.setColor(i, static_cast<QRgb>(random()));
        for (int y = 0; y < image.height(); ++y)
            for (qsizetype i = 0; i < image.bytesPerLine(); ++i)
                image.scanLine(y)[i] = static_cast<uchar>(random());
        std::string picture = dir.File("saved.bmp");
        ASSERT_TRUE(image.save(QString::fromStdString(picture), "BMP"));
        ExpectSameBLKAsThroughQt(picture);
    }
    for (const std::string& path : SampleFiles("blk")) {
        SCOPED_TRACE(path);
        TDiagnostics diagnostics;
        ASSERT_TRUE(ExportBLKImage(LoadQuietly(path), dir.File("sample.bmp"), diagnostics));
        ExpectSameBLKAsThroughQt(dir.File("sample.bmp"));
    }
}

// A write that fails part way (the disk full), or in the last step, the
// rename, leaves what was there and no temporary beside it.
TEST(BLKConversion, FailedWriteLeavesTheTargetAndNoTemporary) {
    TTempDir dir;
    std::string source = SaveBitmap(dir, 512, 256), target = dir.File("old.blk");
    WriteFileBytes(target, "old");
    {
        TFileSizeLimit full(100000); // of the 262 kB
        TDiagnostics diagnostics;
        EXPECT_FALSE(CreateBLKFile(source, target, Options(TBLKSourceType::BMPImage), diagnostics));
        EXPECT_TRUE(OneMessageContaining(diagnostics, "Cannot write"));
    }
    EXPECT_EQ(ReadFileBytes(target), "old");
    std::string folder = dir.File("folder.blk");
    std::filesystem::create_directory(folder);
    WriteFileBytes(folder + "/inside", "kept");
    TDiagnostics diagnostics;
    EXPECT_FALSE(CreateBLKFile(source, folder, Options(TBLKSourceType::BMPImage), diagnostics));
    EXPECT_TRUE(OneMessageContaining(diagnostics, "Cannot replace"));
    EXPECT_EQ(ReadFileBytes(folder + "/inside"), "kept");
    EXPECT_EQ(FolderEntries(dir.Path()),
              (std::vector<std::string>{"folder.blk", "old.blk", "source.bmp"}));
}

TEST(BLKConversion, SampleBackgroundSurvivesExportAndConversionBack) {
    TDiagnostics diagnostics;
    std::vector<std::string> samples = SampleFiles("blk");
    if (samples.empty())
        GTEST_SKIP() << "no BLK samples";
    for (const std::string& path : samples) {
        SCOPED_TRACE(path);
        TTempDir dir;
        TBLKFile original = LoadQuietly(path);
        ASSERT_TRUE(ExportBLKImage(original, dir.File("out.bmp"), diagnostics));
        ASSERT_TRUE(CreateBLKFile(dir.File("out.bmp"), dir.File("back.blk"),
                                  Options(TBLKSourceType::BMPImage, original.Is565), diagnostics));
        TBLKFile back = LoadQuietly(dir.File("back.blk"));
        EXPECT_EQ(back.BlocksWide, original.BlocksWide);
        EXPECT_EQ(back.BlocksHigh, original.BlocksHigh);
        ASSERT_EQ(back.BlockCount(), original.BlockCount());
        for (size_t b = 0; b < back.BlockCount(); ++b)
            ASSERT_EQ(back.Blocks[b].Pixels, original.Blocks[b].Pixels) << b;
    }
}

} // namespace
