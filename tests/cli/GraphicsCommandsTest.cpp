#include "base/FileIO.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/RoomStuff.h"
#include "graphics/SpriteFile.h"
#include "support/CliRunner.h"
#include "support/FileFaults.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

TEST(BlkCommand, CreateInfoAndExportWorkTogether) {
    TTempDir dir;
    QImage image(384, 128, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(image.save(QString::fromStdString(dir.File("in.bmp")), "BMP"));

    TCliResult r = RunCli({"blk", "create", "--565", dir.File("in.bmp"), dir.File("a.blk")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = RunCli({"blk", "info", dir.File("a.blk")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "format: 5-6-5\nblocks: 3 x 1, 3 stored\nsize: 384 x 128 pixels\n");

    r = RunCli({"blk", "export", dir.File("a.blk"), dir.File("out.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QImage exported(QString::fromStdString(dir.File("out.png")));
    EXPECT_EQ(exported.size(), QSize(384, 128));
    EXPECT_EQ(exported.pixel(300, 100), qRgb(255, 0, 0));
}

// Several backgrounds into one folder: each picture named after its
// background and printed, the others still exported when one is missing,
// damaged or would take a picture name already made.
TEST(BlkCommand, ExportsSeveralIntoAFolder) {
    TTempDir dir;
    WriteFileBytes(dir.File("red.blk"), BLKBytes(1, 1, 1, {SolidFrame(128, 128, 0xF800)}));
    WriteFileBytes(dir.File("blue.blk"), BLKBytes(1, 1, 1, {SolidFrame(128, 128, 0x001F)}));
    // Two blocks stored for a grid of one: it loads, with a warning.
    WriteFileBytes(dir.File("damaged.blk"),
                   BLKBytes(1, 1, 1, std::vector<TFixtureFrame>(2, SolidFrame(128, 128, 0x001F))));
    std::filesystem::create_directory(dir.File("other"));
    WriteFileBytes(dir.File("other/red.blk"), BLKBytes(1, 1, 1, {SolidFrame(128, 128, 0x07E0)}));
    const std::string out = dir.File("pictures");
    auto colourAt = [](const std::string& path) {
        return QImage(QString::fromStdString(path)).pixel(64, 64);
    };

    TCliResult r = RunCli({"blk", "export", dir.File("red.blk"), dir.File("none.blk"),
                           dir.File("blue.blk"), dir.File("other/red.blk"), "--out", out});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "== " + dir.File("red.blk") + "\n" + out +
                         "/red.png\n== " + dir.File("none.blk") + "\n== " + dir.File("blue.blk") +
                         "\n" + out + "/blue.png\n== " + dir.File("other/red.blk") + "\n");
    EXPECT_NE(r.err.find("E0020"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"" + dir.File("other/red.blk") + "\" is not exported"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(colourAt(out + "/red.png"), qRgb(255, 0, 0));
    EXPECT_EQ(colourAt(out + "/blue.png"), qRgb(0, 0, 255));

    r = RunCli({"blk", "export", "--format", "bmp", "--out", out, dir.File("damaged.blk"),
                dir.File("blue.blk")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "== " + dir.File("damaged.blk") + "\n" + out +
                         "/damaged.bmp\n== " + dir.File("blue.blk") + "\n" + out + "/blue.bmp\n");
    EXPECT_EQ(colourAt(out + "/blue.bmp"), qRgb(0, 0, 255));

    r = RunCli({"blk", "export", dir.File("blue.blk"), "--out", dir.File("one")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, dir.File("one") + "/blue.png\n");
}

TEST(BlkCommand, ProblemsAndUsageErrorsHaveTheirExitCodes) {
    TTempDir dir;
    std::vector<TFixtureFrame> frames(2, SolidFrame(128, 128, 1));
    WriteFileBytes(dir.File("two.s16"), S16Bytes(0, frames));
    WriteFileBytes(dir.File("empty.s16"), S16Bytes(1, {SolidFrame(0, 0, 0)}));
    WriteFileBytes(dir.File("short.spr"), SPRBytes({SolidSPRFrame(144, 150, 1)}));
    WriteFileBytes(dir.File("p.dta"), PaletteBytes());
    // Two frames declared, one present: the first still makes a background.
    WriteFileBytes(dir.File("damaged.s16"),
                   WithU16At(S16Bytes(0, {SolidFrame(128, 128, 0x7FFF)}), 4, 2));
    struct TCase {
        std::vector<std::string> args;
        int exitCode;
        const char* errPart;
    };
    const TCase cases[] = {
        {{"blk", "create", "--from", "s16-blocks", "--blocks", "2", "1", dir.File("two.s16"),
          dir.File("ok.blk")},
         0,
         ""},
        {{"blk", "create", "--from", "s16-blocks", "--blocks", "3", "1", dir.File("two.s16"),
          dir.File("bad.blk")},
         1,
         "needs 3"},
        {{"blk", "create", "--from", "s16", dir.File("damaged.s16"), dir.File("damaged.blk")},
         1,
         "frame 2 of 2 lies outside"},
        {{"blk", "create", "--from", "s16", dir.File("empty.s16"), dir.File("bad.blk")},
         1,
         "0 x 0 pixels"},
        {{"blk", "create", "--from", "spr", "--palette", dir.File("p.dta"), dir.File("short.spr"),
          dir.File("bad.blk")},
         1,
         "Creatures 1 background has 464"},
        {{"blk", "create", "--from", "spr", dir.File("short.spr"), dir.File("bad.blk")},
         1,
         "palette.dta"},
        {{"blk", "create", "--from", "c2-s16", dir.File("two.s16"), dir.File("bad.blk")},
         1,
         "Creatures 2 background has 928"},
        {{"blk", "create", "--from", "s16", "--palette", dir.File("p.dta"), dir.File("two.s16"),
          dir.File("bad.blk")},
         2,
         "--palette goes with --from spr"},
        {{"blk", "create", "--from", "gif", dir.File("two.s16"), dir.File("bad.blk")}, 2, "--from"},
        {{"blk", "create", "--blocks", "x", dir.File("two.s16"), dir.File("bad.blk")},
         2,
         "--blocks"},
        {{"blk", "create", "--from", "s16-blocks", dir.File("two.s16"), dir.File("bad.blk")},
         2,
         "--from s16-blocks needs --blocks W H"},
        {{"blk", "create", "--from", "s16-blocks", "--blocks", "0", "2", dir.File("two.s16"),
          dir.File("bad.blk")},
         2,
         "at least 1"},
        {{"blk", "info", dir.File("none.blk")}, 2, "E0020"},
        {{"blk", "frobnicate"}, 2, "unknown blk action"},
        {{"blk", "export", dir.File("ok.blk")}, 2, "a BLK file and a picture file"},
        {{"blk", "export", "--format", "bmp", dir.File("ok.blk"), dir.File("bad.bmp")},
         2,
         "--format goes with --out"},
        {{"blk", "export", "--format", "gif", "--out", dir.File("pictures"), dir.File("ok.blk")},
         2,
         "png or bmp"},
        {{"blk", "export", "--out", dir.File("pictures")}, 2, "needs a BLK file"},
        {{"blk", "export", "--out", dir.File("ok.blk"), dir.File("ok.blk")},
         1,
         "Cannot create the folder"},
        {{"s16", "info"}, 2, "s16 info"},
        {{"mdf", "cos", dir.File("none.mdf"), dir.File("out.cos")}, 2, "cannot open"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args.back());
        TCliResult r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
    EXPECT_FALSE(FileExists(dir.File("bad.blk")));
    EXPECT_EQ(RunCli({"blk", "info", dir.File("ok.blk")}).out,
              "format: 5-5-5\nblocks: 2 x 1, 2 stored\nsize: 256 x 128 pixels\n");
}

TEST(S16Command, ListsFormatAndFrames) {
    TTempDir dir;
    WriteFileBytes(dir.File("a.s16"), S16Bytes(1, {SolidFrame(3, 2, 0), SolidFrame(5, 7, 0)}));
    TCliResult r = RunCli({"s16", "info", dir.File("a.s16")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "format: 5-6-5\nframes: 2\n  1: 3 x 2\n  2: 5 x 7\n");
}

TEST(MdfCommand, WritesTheScriptWithTheChosenBackground) {
    TTempDir dir;
    auto m = std::make_unique<TMetaRoom>();
    m->DefaultX = 5;
    m->Background = "inside";
    m->AddRoom();
    TDiagnostics diagnostics;
    ASSERT_TRUE(m->Save(dir.File("a.mdf"), diagnostics));
    TCliResult r = RunCli({"mdf", "cos", dir.File("a.mdf"), dir.File("a.cos")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir.File("a.cos")), JoinLinesCRLF(m->CosLines(false, "inside")));
    r = RunCli({"mdf", "cos", "--new-world", "--background", "other", dir.File("a.mdf"),
                dir.File("b.cos")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir.File("b.cos")), JoinLinesCRLF(m->CosLines(true, "other")));
}

// A damaged metaroom makes no script: its rooms are partly made up, and the
// script written from an earlier, sound file stays as it was.
TEST(MdfCommand, WritesNothingForADamagedFile) {
    TTempDir dir;
    auto m = std::make_unique<TMetaRoom>();
    m->AddRoom();
    TDiagnostics diagnostics;
    ASSERT_TRUE(m->Save(dir.File("a.mdf"), diagnostics));
    std::string bytes = ReadFileBytes(dir.File("a.mdf"));
    const std::string cut = bytes.substr(0, bytes.size() - 3);
    bytes.replace(20, 4, "\xFF\xFF\xFF\x7F"); // the room count
    for (const std::string& damaged : {bytes, cut}) {
        WriteFileBytes(dir.File("bad.mdf"), damaged);
        WriteFileBytes(dir.File("old.cos"), "the script of last time");
        TCliResult r = RunCli({"mdf", "cos", dir.File("bad.mdf"), dir.File("old.cos")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("\"" + dir.File("bad.mdf") + "\" is damaged"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("Nothing was written to \"" + dir.File("old.cos") + "\"."),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(ReadFileBytes(dir.File("old.cos")), "the script of last time");
    }
}

} // namespace

namespace {

TEST(SpriteCommand, ExportedFramesMakeTheSameSprite) {
    TTempDir dir;
    TSprite sprite;
    sprite.Format = TSpriteFormat::C16;
    sprite.Is565 = true;
    for (uint16_t value : {0x1234, 0xF800}) {
        TS16Frame frame;
        frame.Width = 3;
        frame.Height = 2;
        frame.Is565 = true;
        frame.Pixels = {0, value, value, 0, 0, 1};
        sprite.Frames16.push_back(frame);
    }
    std::string problem;
    ASSERT_TRUE(SaveSprite(sprite, dir.File("ball.c16"), problem)) << problem;

    TCliResult r = RunCli({"sprite", "info", dir.File("ball.c16")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "format: C16 5-6-5\nframes: 2\n0\t3 x 2\n1\t3 x 2\n");
    r = RunCli({"sprite", "export", dir.File("ball.c16"), dir.File("frames")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              dir.File("frames/ball_000.png") + "\n" + dir.File("frames/ball_001.png") + "\n");
    QImage first(QString::fromStdString(dir.File("frames/ball_000.png")));
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);

    r = RunCli({"sprite", "create", "--565", dir.File("frames/ball_000.png"),
                dir.File("frames/ball_001.png"), dir.File("again.c16")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string original, again;
    ASSERT_TRUE(ReadWholeFile(dir.File("ball.c16"), original, problem));
    ASSERT_TRUE(ReadWholeFile(dir.File("again.c16"), again, problem));
    EXPECT_EQ(again, original);
}

// An SPR sprite takes its colours from the game's palette; exported without
// one, its frames are grey, and the command says so.
TEST(SpriteCommand, ExportOfAnSPRSpriteWithoutAPaletteSaysItIsGrey) {
    TTempDir dir;
    std::filesystem::create_directory(dir.File("bare"));
    std::filesystem::create_directory(dir.File("game"));
    for (const char* folder : {"bare", "game"})
        WriteFileBytes(dir.File(std::string(folder) + "/hpup.spr"),
                       SPRBytes({SolidSPRFrame(2, 2, 7)}));
    WriteFileBytes(dir.File("game/palette.dta"), PaletteBytes());
    const struct {
        std::vector<std::string> args;
        bool grey;
    } cases[] = {
        {{dir.File("bare/hpup.spr"), dir.File("out1")}, true},
        {{dir.File("game/hpup.spr"), dir.File("out2")}, false},
        {{dir.File("bare/hpup.spr"), dir.File("out3"), "--palette", dir.File("game/palette.dta")},
         false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"sprite", "export"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        TCliResult r = RunCli(args);
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("greys of their colour numbers") != std::string::npos, c.grey)
            << r.err;
        EXPECT_TRUE(FileExists(c.args[1] + "/hpup_000.png"));
    }
}

// The frames are one export: a disk that fills on a later frame leaves the
// earlier frames of the last export as they were, beside their own sprite's.
TEST(SpriteCommand, AnExportThatDoesNotFitReplacesNoFrame) {
    TTempDir dir;
    std::mt19937 random(7);
    WriteFileBytes(dir.File("ball.s16"),
                   S16Bytes(1, {SolidFrame(1, 1, 0x1234), NoiseFrame(random, 64, 64)}));
    const std::string frames = dir.File("frames");
    std::filesystem::create_directory(frames);
    for (const char* name : {"ball_000.png", "ball_001.png"})
        WriteFileBytes(frames + "/" + name, std::string("old ") + name);
    TCliResult r;
    {
        TFileSizeLimit full(1000);
        r = RunCli({"sprite", "export", dir.File("ball.s16"), frames, "--overwrite"});
    }
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "orvo-cli: Cannot write \"" + frames +
                         "/ball_001.png\": File too large. Nothing was written.\n");
    EXPECT_EQ(FolderEntries(frames), (std::vector<std::string>{"ball_000.png", "ball_001.png"}));
    EXPECT_EQ(ReadFileBytes(frames + "/ball_000.png"), "old ball_000.png");
}

TEST(SpriteCommand, ProblemsAndUsageErrorsHaveTheirExitCodes) {
    TTempDir dir;
    std::string ignored;
    ASSERT_TRUE(
        WriteFileAtomically(dir.File("bad.c16"), std::string("\x03\0\0\0\x05\0", 6), ignored));
    struct TCase {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"sprite", "info", dir.File("bad.c16")}, 1},
        {{"sprite", "info", dir.File("none.c16")}, 2},
        {{"sprite", "info", dir.File("notes.txt")}, 2},
        {{"sprite", "info"}, 2},
        {{"sprite", "frob", dir.File("bad.c16")}, 2},
        {{"sprite", "create", "--format", "gif", dir.File("a.png"), dir.File("o")}, 2},
        {{"sprite", "create", dir.File("missing.png"), dir.File("o.c16")}, 2},
        {{"sprite", "create", dir.File("notes.txt"), dir.File("o.c16")}, 1},
        {{"sprite", "create", dir.File("a.png"), dir.File("o.spr")}, 1},
        {{"sprite", "export", dir.File("none.c16"), dir.File("frames")}, 2},
        {{"sprite", "export", dir.File("notes.txt"), dir.File("frames")}, 2},
        {{"sprite", "export", dir.File("bad.c16"), dir.File("frames")}, 1},
    };
    ASSERT_TRUE(WriteFileAtomically(dir.File("notes.txt"), "inst\r\n", ignored));
    for (const TCase& c : cases) {
        TCliResult r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1] << " " << c.args.back();
        // A file that could not be read at all has no facts to print.
        if (c.exitCode == 2) {
            EXPECT_EQ(r.out, "") << c.args[1] << " " << c.args.back();
        }
    }
}

} // namespace

namespace {

TEST(InfoCommands, SeveralFilesEachAfterTheirName) {
    TTempDir dir;
    std::string ignored;
    ASSERT_TRUE(
        WriteFileAtomically(dir.File("a.s16"), S16Bytes(1, {SolidFrame(2, 1, 5)}), ignored));
    ASSERT_TRUE(
        WriteFileAtomically(dir.File("b.s16"), S16Bytes(0, {SolidFrame(1, 3, 5)}), ignored));
    TCliResult r = RunCli({"s16", "info", dir.File("a.s16"), dir.File("b.s16")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "== " + dir.File("a.s16") + "\nformat: 5-6-5\nframes: 1\n  1: 2 x 1\n== " +
                         dir.File("b.s16") + "\nformat: 5-5-5\nframes: 1\n  1: 1 x 3\n");

    ASSERT_TRUE(WriteFileAtomically(dir.File("g.blk"), BLKBytes(1, 1, 1, {SolidFrame(128, 128, 7)}),
                                    ignored));
    r = RunCli({"blk", "info", dir.File("g.blk"), dir.File("missing.blk")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "== " + dir.File("g.blk") +
                         "\nformat: 5-6-5\nblocks: 1 x 1, 1 stored\nsize: 128 x 128 pixels\n== " +
                         dir.File("missing.blk") + "\n");
}

} // namespace

namespace {

// Pictures exported into a folder are what a user edits before making a
// sprite or background of them again: a second export replaces none that
// holds another picture, nor writes anything else of that file, unless told
// to; pictures that are still as exported are no reason to refuse.
TEST(PictureExport, ReplacesAnEditedPictureOnlyWithOverwrite) {
    TTempDir dir;
    WriteFileBytes(dir.File("ball.s16"), S16Bytes(1, SolidFrames(3, 4, 2, 0x1234, 0x111)));
    WriteFileBytes(dir.File("red.blk"), BLKBytes(1, 1, 1, {SolidFrame(128, 128, 0xF800)}));
    WriteFileBytes(dir.File("blue.blk"), BLKBytes(1, 1, 1, {SolidFrame(128, 128, 0x001F)}));
    const std::string frames = dir.File("frames"), pictures = dir.File("pictures");
    const std::string edited = "edited by hand";
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> written; // in the order printed
        std::string refusedOut;           // when the first is edited and the last removed
    } cases[] = {
        {"sprite export",
         {"sprite", "export", dir.File("ball.s16"), frames},
         {frames + "/ball_000.png", frames + "/ball_001.png", frames + "/ball_002.png"},
         ""},
        // Each background is judged on its own.
        {"blk export --out",
         {"blk", "export", dir.File("red.blk"), dir.File("blue.blk"), "--out", pictures},
         {pictures + "/red.png", pictures + "/blue.png"},
         "== " + dir.File("red.blk") + "\n== " + dir.File("blue.blk") + "\n" + pictures +
             "/blue.png\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCliResult r = RunCli(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string firstOut = r.out;
        for (const std::string& file : c.written)
            EXPECT_NE(firstOut.find(file + "\n"), std::string::npos) << file;
        const std::string exported = ReadFileBytes(c.written.front());
        r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, firstOut);

        WriteFileBytes(c.written.front(), edited);
        std::filesystem::remove(c.written.back());
        r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, c.refusedOut);
        EXPECT_EQ(r.err, "orvo-cli: nothing was written, since these files hold something else "
                         "than would be written over them (--overwrite replaces them):\n  " +
                             c.written.front() + "\n");
        EXPECT_EQ(ReadFileBytes(c.written.front()), edited);
        EXPECT_EQ(FileExists(c.written.back()), !c.refusedOut.empty());

        std::vector<std::string> args = c.args;
        args.push_back("--overwrite");
        r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, firstOut);
        EXPECT_EQ(ReadFileBytes(c.written.front()), exported);
    }
    // A picture named on the command line is the user's own choice to replace.
    WriteFileBytes(dir.File("named.png"), edited);
    EXPECT_EQ(RunCli({"blk", "export", dir.File("red.blk"), dir.File("named.png")}).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.File("named.png")), ReadFileBytes(pictures + "/red.png"));
    EXPECT_EQ(RunCli({"blk", "export", dir.File("red.blk"), dir.File("named.png"), "--overwrite"})
                  .exitCode,
              2);
}

} // namespace
