// C16 run tags read and written, the S16 and SPR writers, sprites to and from
// pictures, and the real sample sprites.
#include "graphics/SpriteFormats.h"
#include "base/ByteStream.h"
#include "base/FileIO.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/SpriteFile.h"
#include "support/GuardedBytes.h"
#include "support/TestPaths.h"

#include <filesystem>
#include <random>

namespace {

// A C16 file of one frame whose lines are given as run tags and pixels.
std::string C16Bytes(uint16_t width, const std::vector<std::vector<uint16_t>>& lines,
                     uint32_t flags = 3) {
    TByteWriter body;
    std::vector<uint32_t> offsets;
    size_t header = 6 + 8 + 4 * (lines.empty() ? 0 : lines.size() - 1);
    for (const std::vector<uint16_t>& line : lines) {
        offsets.push_back(static_cast<uint32_t>(header + body.Size()));
        for (uint16_t word : line)
            body.U16(word);
    }
    body.U16(0);
    TByteWriter out;
    out.U32(flags);
    out.U16(1);
    out.U32(offsets.empty() ? uint32_t(header) : offsets[0]);
    out.U16(width);
    out.U16(static_cast<uint16_t>(lines.size()));
    for (size_t i = 1; i < offsets.size(); ++i)
        out.U32(offsets[i]);
    out.Bytes(body.Take());
    return out.Take();
}

// A 65535 x 65535 frame of a few hundred kilobytes: every line is the same
// three transparent runs.
std::string SharedLineFrame() {
    const uint32_t line = 6 + 8 + 4 * 65534;
    TByteWriter out;
    out.U32(3);
    out.U16(1);
    out.U32(line);
    out.U16(0xFFFF);
    out.U16(0xFFFF);
    for (int y = 1; y < 0xFFFF; ++y)
        out.U32(line);
    for (uint16_t tag : {32767 << 1, 32767 << 1, 1 << 1, 0})
        out.U16(tag);
    return out.Take();
}

TS16Frame Frame(uint16_t width, uint16_t height, TPixels16 pixels) {
    TS16Frame frame;
    frame.Width = width;
    frame.Height = height;
    frame.Pixels = std::move(pixels);
    frame.Is565 = true;
    return frame;
}

// The file's frames written as C16 and read back must come out as they are;
// which names them in failures.
void ExpectReadBackExactly(const TC16File& file, const std::string& which) {
    std::string problem;
    const std::string bytes = file.SaveToBytes(problem);
    ASSERT_FALSE(bytes.empty()) << problem;
    TC16File back;
    TDiagnostics diagnostics;
    ASSERT_TRUE(back.LoadFromBytes(TGuardedBytes(bytes).View(), diagnostics));
    ASSERT_EQ(back.FrameCount(), file.FrameCount());
    for (size_t f = 0; f < file.FrameCount(); ++f)
        EXPECT_EQ(back.Frames[f].Pixels, file.Frames[f].Pixels) << "frame " << f << which;
}

} // namespace

TEST(C16File, RunTagsDecode) {
    struct TCase {
        const char* name;
        uint16_t width;
        std::vector<std::vector<uint16_t>> lines;
        TPixels16 pixels; // empty when the file is refused
        const char* problem;
    } cases[] = {
        {"colour and transparent runs", 4, {{(2 << 1) | 1, 7, 8, 2 << 1, 0}}, {7, 8, 0, 0}, ""},
        {"a line of only transparent pixels",
         3,
         {{3 << 1, 0}, {(3 << 1) | 1, 1, 2, 3, 0}},
         {0, 0, 0, 1, 2, 3},
         ""},
        {"a zero-width frame has empty lines", 0, {{0}, {0}}, {}, ""},
        {"a run crossing the width",
         2,
         {{(3 << 1) | 1, 1, 2, 3, 0}},
         {},
         "frame 0, line 0: a run of 3 pixels crosses the frame's width."},
        {"a line that stops short",
         3,
         {{(2 << 1) | 1, 1, 2, 0}},
         {},
         "frame 0, line 0: a line holds 2 of its 3 pixels."},
        {"a missing end tag",
         1,
         {{(1 << 1) | 1}},
         {},
         "frame 0, line 0: a run of pixels runs past the end of the file."},
    };
    for (const TCase& c : cases) {
        std::string bytes = C16Bytes(c.width, c.lines);
        if (std::string(c.name) == "a missing end tag")
            bytes.resize(bytes.size() - 2); // the frame's final 0 goes too
        TC16File file;
        TDiagnostics diagnostics;
        bool whole = file.LoadFromBytes(bytes, diagnostics);
        EXPECT_EQ(whole, *c.problem == '\0') << c.name;
        if (*c.problem) {
            ASSERT_EQ(diagnostics.Count(), 1u) << c.name;
            const TDiagnostic& d = diagnostics.Items()[0];
            EXPECT_EQ(d.text,
                      "\"C16 data\" is damaged: " + std::string(c.problem) + " No frames are kept.")
                << c.name;
            EXPECT_EQ(d.severity, TSeverity::Warning) << c.name;
            EXPECT_EQ(d.where.frame, 0) << c.name;
            continue;
        }
        EXPECT_TRUE(diagnostics.Empty()) << c.name;
        ASSERT_EQ(file.FrameCount(), 1u) << c.name;
        EXPECT_TRUE(file.Is565);
        EXPECT_EQ(file.Frames[0].Pixels, c.pixels) << c.name;
    }
}

// Lines of frames large enough that their short runs are moved in fixed
// blocks: runs that end the line exactly, long, short or empty, read, and a
// fault is named as in any other line. Frames of 40 pixels are cleared
// first; those of 200, of more colour words a line, have each line cleared
// as it is decoded.
TEST(C16File, LinesOfWideFramesDecodeAndFailAsNarrowOnes) {
    // words, then count colours 1, 2, ... count
    auto colours = [](std::vector<uint16_t> words, uint16_t count) {
        for (uint16_t i = 1; i <= count; ++i)
            words.push_back(i);
        return words;
    };
    auto join = [](std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    auto run = [](size_t pixels, bool colour) { return uint16_t(pixels << 1 | (colour ? 1 : 0)); };
    for (const uint16_t width : {40, 200}) {
        const std::vector<uint16_t> clear = {run(width, false), 0};
        // the later lines keep line 1 far from the end of the file
        const std::vector<uint16_t> coloured = join(colours({run(width, true)}, width), {0});
        const std::string holds = "frame 0, line 1: a line holds " + std::to_string(width - 2) +
                                  " of its " + std::to_string(width) + " pixels.";
        const std::string crosses = "frame 0, line 1: a run of " + std::to_string(width - 7) +
                                    " pixels crosses the frame's width.";
        struct TCase {
            const char* name;
            std::vector<uint16_t> line1; // of four lines, after a clear one
            std::vector<uint16_t> row1;  // line 1's pixels when it reads
            std::string problem;
        } cases[] = {
            {"short and long runs of both kinds",
             join(colours({run(3, true)}, 3), colours({run(width - 7, false), run(4, true)}, 4)),
             join(join(colours({}, 3), std::vector<uint16_t>(width - 7, 0)), colours({}, 4)), ""},
            {"an empty run after the last pixel",
             {run(width, false), 1},
             std::vector<uint16_t>(width, 0),
             ""},
            {"a short run crossing the width",
             colours({run(width - 10, false), run(20, true)}, 20),
             {},
             "frame 0, line 1: a run of 20 pixels crosses the frame's width."},
            {"a long run crossing the width",
             join(colours({run(10, true)}, 10), {run(width - 7, false)}),
             {},
             crosses},
            {"a pixel past the width",
             {run(width, false), run(1, true), 5},
             {},
             "frame 0, line 1: a run of 1 pixels crosses the frame's width."},
            {"a line that stops short", {run(width - 2, false)}, {}, holds},
        };
        for (const TCase& c : cases) {
            const std::string name = std::string(c.name) + ", " + std::to_string(width) + " wide";
            TC16File file;
            TDiagnostics diagnostics;
            const bool whole = file.LoadFromBytes(
                C16Bytes(width, {clear, join(c.line1, {0}), coloured, coloured}), diagnostics);
            EXPECT_EQ(whole, c.problem.empty()) << name;
            if (!c.problem.empty()) {
                ASSERT_EQ(diagnostics.Count(), 1u) << name;
                EXPECT_EQ(diagnostics.Items()[0].text,
                          "\"C16 data\" is damaged: " + c.problem + " No frames are kept.")
                    << name;
                continue;
            }
            ASSERT_EQ(file.FrameCount(), 1u) << name;
            TPixels16 expected(width, 0);
            for (const std::vector<uint16_t>& row :
                 {c.row1, colours({}, width), colours({}, width)})
                expected.insert(expected.end(), row.begin(), row.end());
            EXPECT_EQ(file.Frames[0].Pixels, expected) << name;
        }
    }
}

// A line that is one transparent run and its end tag is passed over in a
// frame cleared first. In a frame wider than one run can cover, the same
// first words begin a longer line, whose later runs must still be read.
TEST(C16File, ALineTakenForClearIsWholeAndClear) {
    const uint16_t wide = 40000; // its width doubled is 0x13880: the words 0x3880, 1
    const std::vector<uint16_t> line = {0x3880, 1, (1 << 1) | 1, 0x1234, 32767 << 1, 0};
    TC16File file;
    TDiagnostics diagnostics;
    // two such lines, so that the first lies well before the end of the file
    ASSERT_TRUE(file.LoadFromBytes(C16Bytes(wide, {line, line}), diagnostics))
        << diagnostics.Items()[0].text;
    ASSERT_EQ(file.FrameCount(), 1u);
    TPixels16 expected(2 * size_t(wide), 0);
    expected[0x3880 >> 1] = expected[wide + (0x3880 >> 1)] = 0x1234;
    EXPECT_EQ(file.Frames[0].Pixels, expected);
}

// Lines of a frame cleared first that begin as a colour run between
// transparent ones are read whole; those that only look so at first are read
// as any other line, and their faults are named.
TEST(C16File, LinesThatLookMarginedAreReadWhole) {
    const std::vector<uint16_t> clear = {5 << 1, 0};
    struct TCase {
        const char* name;
        std::vector<uint16_t> line; // of 5 pixels, without its end tag
        bool last;                  // whether the line ends the file
        std::vector<uint16_t> row;  // its pixels when it reads
        const char* problem;
    } cases[] = {
        {"margined", {2 << 1, (1 << 1) | 1, 5, 2 << 1}, false, {0, 0, 5, 0, 0}, ""},
        {"margined, at the end of the file",
         {2 << 1, (1 << 1) | 1, 5, 2 << 1},
         true,
         {0, 0, 5, 0, 0},
         ""},
        {"transparent runs, and empty colour ones",
         {1 << 1, 2 << 1, 1, 1, 2 << 1},
         false,
         {0, 0, 0, 0, 0},
         ""},
        {"ended at once",
         {0, (2 << 1) | 1, 7, 8, 3 << 1},
         false,
         {},
         "a line holds 0 of its 5 pixels."},
        {"a second colour run",
         {2 << 1, (1 << 1) | 1, 5, (2 << 1) | 1, 0, 9},
         false,
         {0, 0, 5, 0, 9},
         ""},
        {"more runs after the width",
         {2 << 1, (1 << 1) | 1, 5, 2 << 1, (1 << 1) | 1, 6},
         false,
         {},
         "a run of 1 pixels crosses the frame's width."},
        {"short of the width",
         {2 << 1, (1 << 1) | 1, 5, 1 << 1},
         false,
         {},
         "a line holds 4 of its 5 pixels."},
        {"past the width",
         {3 << 1, (1 << 1) | 1, 5, 3 << 1},
         false,
         {},
         "a run of 3 pixels crosses the frame's width."},
    };
    for (const TCase& c : cases) {
        std::vector<uint16_t> line = c.line;
        line.push_back(0);
        // Clear lines keep the line far from the end of the file, or come
        // before it; there it is given twice, as a line that near the end is
        // read by the checking loop, which then reads the rest.
        std::vector<std::vector<uint16_t>> lines(5, clear);
        lines.insert(c.last ? lines.end() : lines.begin(), c.last ? 2 : 1, line);
        TC16File file;
        TDiagnostics diagnostics;
        const TGuardedBytes bytes(C16Bytes(5, lines));
        const bool whole = file.LoadFromBytes(bytes.View(), diagnostics);
        EXPECT_EQ(whole, *c.problem == '\0') << c.name;
        if (*c.problem) {
            ASSERT_EQ(diagnostics.Count(), 1u) << c.name;
            EXPECT_EQ(diagnostics.Items()[0].text,
                      "\"C16 data\" is damaged: frame 0, line 0: " + std::string(c.problem) +
                          " No frames are kept.")
                << c.name;
            continue;
        }
        ASSERT_EQ(file.FrameCount(), 1u) << c.name;
        TPixels16 expected(5 * lines.size(), 0);
        for (size_t y = c.last ? 5 : 0; y < (c.last ? 7 : 1); ++y)
            std::copy(c.row.begin(), c.row.end(), expected.begin() + 5 * y);
        EXPECT_EQ(file.Frames[0].Pixels, expected) << c.name;
    }
}

TEST(C16File, HostileHeadersAreRefusedWithoutHugeAllocations) {
    struct TCase {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"too short", std::string("\x03\x00\x00", 3), "it is too short to be a C16 file."},
        {"not encoded", C16Bytes(1, {{3, 5, 0}}, 1), "its header does not mark it as run-length"},
        {"a frame claiming 65535 lines", WithU16At(C16Bytes(1, {{3, 5, 0}}), 12, 0xFFFF),
         "its frame table ends early."},
        {"a line outside the file", WithU16At(C16Bytes(1, {{3, 5, 0}}), 6, 0xFF00),
         "line 0 lies outside the file"},
        {"more frames than the table holds", WithU16At(C16Bytes(1, {{3, 5, 0}}), 4, 60000),
         "its frame table ends early. The "},
        {"every line of a huge frame sharing one line's bytes", SharedLineFrame(),
         "frame 0 claims more pixels than the file can hold."},
    };
    for (const TCase& c : cases) {
        TC16File file;
        TDiagnostics diagnostics;
        EXPECT_FALSE(file.LoadFromBytes(c.bytes, diagnostics, "hostile.c16")) << c.name;
        ASSERT_EQ(diagnostics.Count(), 1u) << c.name;
        const std::string& text = diagnostics.Items()[0].text;
        EXPECT_EQ(text.rfind("\"hostile.c16\" is damaged: ", 0), 0u) << c.name << ": " << text;
        EXPECT_NE(text.find(c.problem), std::string::npos) << c.name << ": " << text;
    }
}

// A frame no pixel wide has lines of end tags only, and no pixels to write,
// whether its lines lie close together or far apart (words after an end tag
// are not read).
TEST(C16File, AFrameNoPixelWideReadsAsEmpty) {
    for (uint16_t height : {1, 3, 300}) {
        for (size_t apart : {0, 100}) {
            std::vector<uint16_t> line(1 + apart, 7);
            line[0] = 0;
            const std::vector<std::vector<uint16_t>> lines(height, line);
            TC16File file;
            TDiagnostics diagnostics;
            ASSERT_TRUE(file.LoadFromBytes(TGuardedBytes(C16Bytes(0, lines)).View(), diagnostics))
                << height << " " << apart;
            ASSERT_EQ(file.FrameCount(), 1u);
            EXPECT_EQ(file.Frames[0].Height, height);
            EXPECT_TRUE(file.Frames[0].Pixels.empty());
        }
    }
}

TEST(C16File, WrittenFramesReadBackAndRunsAreShortest) {
    TC16File file;
    file.Is565 = true;
    file.Frames = {Frame(5, 2, {0, 0, 9, 9, 0, 1, 2, 3, 4, 5}), Frame(1, 1, {0})};
    std::string problem;
    std::string bytes = file.SaveToBytes(problem);
    ASSERT_FALSE(bytes.empty()) << problem;
    // Frame 0, line 0: 2 transparent, 2 colour (9 9), 1 transparent, end.
    TByteReader reader(bytes);
    reader.Seek(6 + 8 + 4 + 8);
    EXPECT_EQ(reader.U16(), 2 << 1);
    EXPECT_EQ(reader.U16(), (2 << 1) | 1);
    TC16File back;
    TDiagnostics diagnostics;
    ASSERT_TRUE(back.LoadFromBytes(TGuardedBytes(bytes).View(), diagnostics));
    EXPECT_TRUE(diagnostics.Empty());
    ASSERT_EQ(back.FrameCount(), 2u);
    EXPECT_EQ(back.Frames[0].Pixels, file.Frames[0].Pixels);
    EXPECT_EQ(back.Frames[1].Pixels, file.Frames[1].Pixels);
    file.Frames.push_back(Frame(2, 2, {1}));
    EXPECT_TRUE(file.SaveToBytes(problem).empty());
    EXPECT_EQ(problem, "frame 2 has no pixels");
}

// Short runs are moved in fixed blocks that reach past them; every pixel must
// still come out as written, in frames of every width, with runs of every
// length around the block's, up to the last pixel of the frame and the last
// byte of the file.
TEST(C16File, RunsOfEveryLengthReadBackExactly) {
    std::mt19937 random(11);
    TC16File file;
    file.Is565 = true;
    for (uint16_t width : {1, 2, 31, 32, 33, 64, 65, 200}) {
        for (uint16_t height : {1, 3, 17}) {
            TPixels16 pixels(size_t(width) * height);
            for (size_t i = 0; i < pixels.size();) {
                const size_t run = std::min<size_t>(1 + random() % 70, pixels.size() - i);
                const bool opaque = random() % 2 != 0;
                for (size_t k = 0; k < run; ++k)
                    pixels[i + k] = opaque ? uint16_t(1 + random() % 0xFFFE) : 0;
                i += run;
            }
            file.Frames.push_back(Frame(width, height, std::move(pixels)));
        }
    }
    file.Frames.push_back(Frame(3, 1, {0, 7, 8})); // a short colour run ends the file
    ExpectReadBackExactly(file, "");
}

// Frames whose lines hold few colour words are cleared before their runs are
// decoded, others are not. Either way, runs of each kind and of lengths
// around the fixed block's, after one another and at both ends of a line,
// come out as written.
TEST(C16File, SparseAndDenseFramesReadBackExactly) {
    const std::vector<size_t> lengths = {1, 2, 7, 8, 9, 15, 16, 17, 33};
    for (size_t denseColours : {0, 100}) {
        TC16File file;
        file.Is565 = true;
        for (size_t a : lengths) {
            for (size_t b : lengths) {
                const size_t width = denseColours + 2 * (a + b);
                TPixels16 pixels;
                uint16_t colour = 1;
                auto add = [&](size_t count, bool opaque) {
                    for (size_t i = 0; i < count; ++i)
                        pixels.push_back(opaque ? colour++ : 0);
                };
                for (int y = 0; y < 4; ++y) {
                    add(denseColours, true);
                    for (int k = 0; k < 2; ++k) {
                        add(y % 2 ? b : a, y % 2 == 0); // even lines start with colour
                        add(y % 2 ? a : b, y % 2 != 0);
                    }
                }
                file.Frames.push_back(Frame(uint16_t(width), 4, std::move(pixels)));
            }
        }
        ExpectReadBackExactly(file, denseColours ? " of the dense ones" : " of the sparse ones");
    }
}

// Lines are read as the frame's table places them, whether they follow one
// another in the file or not. Here the file holds the first line, the last,
// the second, then a stray run of colour, and the third line shares the
// first's bytes. Narrow lines make a frame that is cleared first, wide ones
// one that is not.
TEST(C16File, LinesAreReadWhereTheTableSaysInAnyOrder) {
    for (uint16_t width : {5, 100}) {
        auto colours = [](std::vector<uint16_t> words, size_t count, uint16_t first) {
            for (size_t i = 0; i < count; ++i)
                words.push_back(uint16_t(first + i));
            return words;
        };
        const std::vector<uint16_t> line0 =
            colours({2 << 1, uint16_t((width - 2) << 1 | 1)}, width - 2, 1);
        const std::vector<uint16_t> line1 = colours({uint16_t(width << 1 | 1)}, width, 500);
        const std::vector<uint16_t> line3 = {uint16_t(width << 1)};
        const uint32_t header = 6 + 8 + 3 * 4;
        TByteWriter body;
        std::vector<uint32_t> at; // where line0, line3 and line1 start
        for (const std::vector<uint16_t>* line : {&line0, &line3, &line1}) {
            at.push_back(header + static_cast<uint32_t>(body.Size()));
            for (uint16_t word : *line)
                body.U16(word);
            body.U16(0);
        }
        for (uint16_t word : colours({8 << 1 | 1}, 8, 0x7777))
            body.U16(word);
        for (int i = 0; i < 20; ++i) // keeps the lines far from the end of the file
            body.U16(0);
        TByteWriter out;
        out.U32(3);
        out.U16(1);
        out.U32(at[0]);
        out.U16(width);
        out.U16(4);
        for (uint32_t line : {at[2], at[0], at[1]})
            out.U32(line);
        out.Bytes(body.Take());
        TC16File file;
        TDiagnostics diagnostics;
        ASSERT_TRUE(file.LoadFromBytes(out.Take(), diagnostics)) << width;
        const std::vector<uint16_t> row0 = colours({0, 0}, width - 2, 1);
        const std::vector<uint16_t> row1 = colours({}, width, 500);
        TPixels16 expected;
        for (const std::vector<uint16_t>* row : {&row0, &row1, &row0})
            expected.insert(expected.end(), row->begin(), row->end());
        expected.resize(4 * size_t(width), 0);
        ASSERT_EQ(file.FrameCount(), 1u);
        EXPECT_EQ(file.Frames[0].Pixels, expected) << "width " << width;
    }
}

TEST(SpriteFile, PicturesRoundTripThroughEveryFormat) {
    TDiagnostics diagnostics;
    TPalette palette;
    ASSERT_TRUE(palette.LoadFromBytes(PaletteBytes(), diagnostics));
    for (TSpriteFormat format : {TSpriteFormat::C16, TSpriteFormat::S16, TSpriteFormat::SPR}) {
        // A picture of the sprite's own colours, so the round trip is exact.
        TSprite source;
        source.Format = format;
        source.Is565 = true;
        if (format == TSpriteFormat::SPR) {
            source.Frames8.push_back({3, 2, {0, 5, 200, 1, 0, 63}});
        } else {
            source.Frames16.push_back(Frame(3, 2, {0, 0xF800, 0x07E0, 0x001F, 0, 0x1234}));
        }
        QImage picture = source.FrameImage(0, palette);
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(picture.pixel(1, 0)), 255);
        TSprite made;
        std::string problem;
        ASSERT_TRUE(SpriteFromImages({picture}, format, true, palette, made, problem)) << problem;
        TTempDir dir;
        std::string path = dir.File(std::string("x.") + SpriteFormatName(format));
        ASSERT_TRUE(SaveSprite(made, path, problem)) << problem;
        TSprite loaded;
        ASSERT_TRUE(LoadSprite(path, loaded, diagnostics)) << SpriteFormatName(format);
        ASSERT_EQ(loaded.FrameCount(), 1u);
        EXPECT_EQ(loaded.FrameImage(0, palette), picture) << SpriteFormatName(format);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(loaded.PixelValue(0, x, 1), source.PixelValue(0, x, 1));
    }
}

TEST(SpriteFile, OpaqueBlackStaysVisible) {
    QImage black(1, 1, QImage::Format_ARGB32);
    black.fill(qRgba(0, 0, 0, 255));
    TSprite made;
    std::string problem;
    ASSERT_TRUE(SpriteFromImages({black}, TSpriteFormat::C16, false, GreyPalette(), made, problem));
    EXPECT_NE(made.PixelValue(0, 0, 0), 0);
    ASSERT_TRUE(SpriteFromImages({black}, TSpriteFormat::SPR, false, GreyPalette(), made, problem));
    EXPECT_EQ(made.PixelValue(0, 0, 0), 1); // the nearest colour that is not index 0
}

TEST(SpriteFile, SampleSpritesLoadAndWriteBackTheSameBytes) {
    std::string samples = SamplesDir();
    if (samples.empty())
        GTEST_SKIP() << "no sample sprites on this machine";
    int seen = 0;
    for (const char* folder : {"c16", "s16", "spr"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(samples + "/samples/" + folder)) {
            TDiagnostics diagnostics;
            TSprite sprite;
            const std::string path = entry.path().string();
            ASSERT_TRUE(LoadSprite(path, sprite, diagnostics)) << path;
            EXPECT_GT(sprite.FrameCount(), 0u) << path;
            TTempDir dir;
            std::string problem, original, again;
            const std::string copy = dir.File(entry.path().filename().string());
            ASSERT_TRUE(SaveSprite(sprite, copy, problem)) << problem;
            ASSERT_TRUE(ReadWholeFile(path, original, problem));
            ASSERT_TRUE(ReadWholeFile(copy, again, problem));
            EXPECT_EQ(again, original) << path;
            ++seen;
        }
    }
    EXPECT_GT(seen, 0);
}
