#include "base/ByteStream.h"
#include "base/FileIO.h"
#include "graphics/BLKClasses.h"
#include "graphics/GraphicsFixtures.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <filesystem>
#include <random>

namespace {

TEST(BLKFile, BlockPositionsRunDownEachColumn) {
    const QPoint expected[] = {{0, 0}, {0, 128}, {0, 256}, {128, 0}, {128, 128}, {128, 256}};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(TBLKFile::BlockPosition(i, 3), expected[i]) << i;
}

TEST(BLKFile, WriterStoresOffsetsMinusFour) {
    TS16File sprite;
    for (uint16_t i = 0; i < 6; ++i) {
        TS16Frame block;
        block.Width = block.Height = 128;
        block.Pixels.assign(128 * 128, static_cast<uint16_t>(0x100 + i));
        sprite.Frames.push_back(block);
    }
    sprite.Is565 = true;
    std::string error;
    std::string bytes = sprite.BLKBytes(2, 3, error);
    ASSERT_TRUE(error.empty());
    ASSERT_EQ(bytes.size(), 10 + 6 * 8 + 6 * 128 * 128 * 2u);
    TByteReader r(bytes);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U16(), 2);
    EXPECT_EQ(r.U16(), 3);
    EXPECT_EQ(r.U16(), 6);
    EXPECT_EQ(r.U32(), 54u);
    EXPECT_EQ(r.U16(), 128);
    EXPECT_EQ(r.U16(), 128);
    EXPECT_EQ(r.U32(), 54u + 128 * 128 * 2);
    r.Seek(58);
    EXPECT_EQ(r.U16(), 0x100);
    r.Seek(58 + 128 * 128 * 2);
    EXPECT_EQ(r.U16(), 0x101);

    sprite.Is565 = false;
    EXPECT_EQ(sprite.BLKBytes(2, 3, error)[0], 0);
}

TEST(BLKWriter, RefusesBlocksThatDoNotMatchTheTable) {
    TS16Frame block;
    block.Width = block.Height = 2;
    block.Pixels.assign(4, 7);
    TS16Frame other = block;
    other.Width = 4;
    other.Height = 1;
    struct TCase {
        const char* name;
        std::vector<QSize> sizes;
        std::vector<TS16Frame> appended;
        bool ok;
    };
    const TCase cases[] = {
        {"matching", {{2, 2}, {4, 1}}, {block, other}, true},
        {"wrong size", {{2, 2}, {2, 2}}, {block, other}, false},
        {"one short", {{2, 2}, {4, 1}}, {block}, false},
        {"one too many", {{2, 2}}, {block, block}, false},
        {"too many blocks", std::vector<QSize>(70000, QSize(0, 0)), {}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TBLKWriter writer(false, 2, 1, c.sizes);
        for (const TS16Frame& frame : c.appended)
            writer.Append(frame);
        std::string error;
        std::string bytes = writer.Take(error);
        EXPECT_EQ(error.empty(), c.ok) << error;
        EXPECT_EQ(bytes.size(), c.ok ? 10 + 16 + 16u : 0u);
    }
}

TEST(BLKFile, WrittenFileLoadsBack) {
    TTempDir dir;
    TDiagnostics diagnostics;
    TS16File sprite;
    sprite.LoadFromBytes(S16Bytes(0, {{2, 2, {1, 2, 3, 4}}, SolidFrame(3, 1, 0x7FFF)}),
                         diagnostics);
    ASSERT_TRUE(sprite.WriteAsBLK(dir.File("a.blk"), 1, 2, diagnostics));
    TBLKFile background;
    ASSERT_TRUE(background.Load(dir.File("a.blk"), diagnostics));
    EXPECT_TRUE(background.Loaded);
    EXPECT_FALSE(background.Is565);
    EXPECT_EQ(background.Width, 128);
    EXPECT_EQ(background.Height, 256);
    ASSERT_EQ(background.BlockCount(), 2u);
    EXPECT_EQ(background.Blocks[0].Pixels, (TPixels16{1, 2, 3, 4}));
    EXPECT_EQ(background.Blocks[1].Width, 3);
    EXPECT_TRUE(diagnostics.Empty());
}

TEST(BLKFile, WriteFailureIsReportedAndLeavesNothing) {
    TDiagnostics diagnostics;
    TTempDir dir;
    TS16File sprite;
    EXPECT_FALSE(sprite.WriteAsBLK(dir.File("no/such/folder.blk"), 0, 0, diagnostics));
    EXPECT_EQ(diagnostics.Count(), 1u);
}

// Draws a 2 x 3 background whose blocks have distinct colours and reads
// each block's colour back from the composed image.
TEST(BLKFile, DrawsBlocksAtTheirGridPositionsWithTheFormatsMasks) {
    TDiagnostics diagnostics;
    struct TFormatCase {
        uint32_t format;
        uint16_t red, green, blue, white;
    };
    for (TFormatCase f : {TFormatCase{1, 0xF800, 0x07E0, 0x001F, 0xFFFF},
                          TFormatCase{0, 0x7C00, 0x03E0, 0x001F, 0x7FFF}}) {
        SCOPED_TRACE(f.format);
        std::vector<uint16_t> values = {f.red, f.green, f.blue, f.white, 0, f.red};
        std::vector<TFixtureFrame> blocks;
        for (uint16_t v : values)
            blocks.push_back(SolidFrame(128, 128, v));
        TBLKFile background;
        ASSERT_TRUE(background.LoadFromBytes(BLKBytes(f.format, 2, 3, blocks), diagnostics));
        QImage image = background.ToImage();
        ASSERT_EQ(image.size(), QSize(256, 384));
        const QRgb expected[] = {qRgb(255, 0, 0),     qRgb(0, 255, 0), qRgb(0, 0, 255),
                                 qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(255, 0, 0)};
        for (size_t i = 0; i < 6; ++i) {
            QPoint at = TBLKFile::BlockPosition(i, 3);
            EXPECT_EQ(image.pixel(at + QPoint(5, 7)), expected[i]) << i;
            EXPECT_EQ(image.pixel(at + QPoint(127, 127)), expected[i]) << i;
        }
    }
}

// The composed image and the painted one agree on every pixel, for full grids
// and for grids with missing, odd-sized or overlapping blocks.
TEST(BLKFile, ComposedImageMatchesPaintedOne) {
    TDiagnostics diagnostics;
    std::mt19937 random(3);
    for (uint32_t format : {0u, 1u}) {
        for (const TFixtureGrid& grid : FixtureGrids(random)) {
            SCOPED_TRACE(std::to_string(format) + " " + grid.name);
            TBLKFile background;
            background.LoadFromBytes(BLKBytes(format, grid.wide, grid.high, grid.blocks),
                                     diagnostics);
            QImage painted(background.Width, background.Height, QImage::Format_RGB32);
            painted.fill(Qt::black);
            QPainter painter(&painted);
            background.Draw(painter);
            painter.end();
            EXPECT_EQ(background.ToImage(), painted);
        }
    }
}

TEST(BLKFile, DrawIgnoresThePaintersClipAndNothingWhenNotLoaded) {
    TDiagnostics diagnostics;
    TBLKFile background;
    background.LoadFromBytes(BLKBytes(1, 1, 1, {SolidFrame(128, 128, 0xF800)}), diagnostics);
    QImage image(128, 128, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setClipRect(0, 0, 10, 10);
        background.Draw(painter);
    }
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 0, 0));

    image.fill(Qt::black);
    TBLKFile empty;
    QPainter painter(&image);
    empty.Draw(painter);
    EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 0));
    EXPECT_TRUE(empty.ToImage().isNull());
}

TEST(BLKFile, MissingAndUnopenableFilesGiveTheirNumberedMessages) {
    TTempDir dir;
    TDiagnostics diagnostics;
    TBLKFile background;
    EXPECT_FALSE(background.Load(dir.File("none.blk"), diagnostics));
    // A folder of that name exists but cannot be read as a file.
    std::filesystem::create_directory(dir.File("locked.blk"));
    EXPECT_FALSE(background.Load(dir.File("locked.blk"), diagnostics));
    EXPECT_FALSE(background.Loaded);
    ASSERT_EQ(diagnostics.Count(), 2u);
    EXPECT_EQ(diagnostics.Items()[0].text, "E0020: BLK file doesn't exist.");
    EXPECT_EQ(diagnostics.Items()[0].severity, TSeverity::Error);
    EXPECT_EQ(diagnostics.Items()[1].text.rfind("E0008: Couldn't open background file.", 0), 0u);
}

struct THostileBLK {
    const char* name;
    std::string bytes;
    bool loaded;
    size_t blocksKept;
    const char* messagePart;
};

std::vector<THostileBLK> HostileBLKFiles() {
    std::vector<TFixtureFrame> two = {SolidFrame(4, 4, 1), SolidFrame(4, 4, 2)};
    std::string good = BLKBytes(1, 1, 2, two);
    std::string offsetOut = WithU32At(good, 18, 0x7F000000);
    std::string huge = WithU16At(WithU16At(good, 22, 0xFFFF), 24, 0xFFFF);
    return {
        {"short header", good.substr(0, 9), false, 0, "too short"},
        {"grid beyond the tables", BLKBytes(1, 4097, 1, {}), false, 0, "4097 x 1 blocks"},
        {"grid of overflowing size", BLKBytes(1, 0xFFFF, 0xFFFF, two), false, 0, "larger"},
        {"no rows", BLKBytes(1, 5, 0, two), true, 0, "room for 0"},
        {"more blocks than the grid", BLKBytes(1, 1, 1, two), true, 1, "room for 1"},
        {"fewer blocks than the grid", BLKBytes(1, 2, 2, two), true, 2, "grid of 2 x 2 needs 4"},
        {"offset outside", offsetOut, true, 1, "block 2 of 2 lies outside"},
        {"size outside", huge, true, 1, "block 2 of 2 lies outside"},
        {"table cut", good.substr(0, 20), true, 0, "block 1 of 2 lies outside"},
    };
}

TEST(BLKFile, HostileFilesKeepWhatWasReadWhole) {
    for (const THostileBLK& c : HostileBLKFiles()) {
        SCOPED_TRACE(c.name);
        TDiagnostics diagnostics;
        TBLKFile background;
        EXPECT_FALSE(background.LoadFromBytes(c.bytes, diagnostics));
        EXPECT_EQ(background.Loaded, c.loaded);
        EXPECT_EQ(background.BlockCount(), c.blocksKept);
        EXPECT_TRUE(OneMessageContaining(diagnostics, c.messagePart));
        QImage image = background.ToImage(); // draws what was kept
        EXPECT_EQ(image.isNull(), !c.loaded || background.Width * background.Height == 0);
    }
}

// Read from a file, the blocks' words go straight from the file to their
// pixels; every file, sound, damaged or cut at any length, must give what its
// bytes give in memory.
TEST(BLKFile, AFileReadsAsItsBytesDo) {
    std::string three =
        BLKBytes(0, 1, 3, {SolidFrame(4, 4, 1), SolidFrame(4, 4, 2), SolidFrame(4, 4, 3)});
    const uint32_t first = 10 + 3 * 8 - 4, size = 32;
    std::vector<THostileBLK> cases = HostileBLKFiles();
    cases.push_back({"blocks in the reverse order",
                     WithU32At(WithU32At(three, 10, first + 2 * size), 26, first), true, 3, ""});
    cases.push_back({"a block sharing another's words", WithU32At(three, 18, first), true, 3, ""});
    for (size_t cut = 0; cut <= three.size(); cut += 5)
        cases.push_back({"cut", three.substr(0, cut), true, 0, ""});
    TTempDir dir;
    for (const THostileBLK& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.bytes.size()) + " bytes");
        const std::string path = dir.File("background.blk");
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, c.bytes, error)) << error;
        TDiagnostics fromFile, fromBytes;
        TBLKFile file, bytes;
        EXPECT_EQ(file.Load(path, fromFile), bytes.LoadFromBytes(c.bytes, fromBytes, path));
        EXPECT_EQ(file.Loaded, bytes.Loaded);
        EXPECT_EQ(file.Is565, bytes.Is565);
        EXPECT_EQ(file.BlocksWide, bytes.BlocksWide);
        EXPECT_EQ(file.BlocksHigh, bytes.BlocksHigh);
        ASSERT_EQ(file.BlockCount(), bytes.BlockCount());
        for (size_t i = 0; i < file.BlockCount(); ++i)
            EXPECT_EQ(file.Blocks[i].Pixels, bytes.Blocks[i].Pixels) << "block " << i;
        EXPECT_EQ(DiagnosticLines(fromFile), DiagnosticLines(fromBytes));
    }
}

TEST(BLKFile, TheSampleLoadsWhole) {
    std::vector<std::string> samples = SampleFiles("blk");
    if (samples.empty())
        GTEST_SKIP() << "no BLK samples";
    for (const std::string& path : samples) {
        SCOPED_TRACE(path);
        TDiagnostics diagnostics;
        TBLKFile background;
        EXPECT_TRUE(background.Load(path, diagnostics));
        EXPECT_TRUE(diagnostics.Empty());
        EXPECT_EQ(background.BlockCount(), size_t(background.BlocksWide) * background.BlocksHigh);
        for (const TS16Frame& block : background.Blocks)
            EXPECT_TRUE(block.HasPixels());
    }
}

} // namespace
