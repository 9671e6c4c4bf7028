// Commands that read files and write one refuse an output that is one of
// the files they read, by whatever name or link it is given: the job would
// replace its own source (a script, a picture, a palette) with its result.
#include "base/FileIO.h"
#include "graphics/GraphicsFixtures.h"
#include "graphics/RoomStuff.h"
#include "support/CliRunner.h"
#include "support/TestPaths.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

class OutputOverInput : public ::testing::Test {
protected:
    void SetUp() override {
        QImage picture(128, 128, QImage::Format_RGB32);
        picture.fill(qRgb(0, 128, 255));
        ASSERT_TRUE(picture.save(QString::fromStdString(dir.File("in.bmp")), "BMP"));
        ASSERT_TRUE(picture.save(QString::fromStdString(dir.File("a.png")), "PNG"));
        picture.fill(qRgb(255, 0, 0));
        ASSERT_TRUE(picture.save(QString::fromStdString(dir.File("b.png")), "PNG"));
        WriteFileBytes(dir.File("in.s16"), S16Bytes(1, {SolidFrame(128, 128, 0x1234)}));
        WriteFileBytes(dir.File("palette.dta"), std::string(768, '\x20'));
        WriteFileBytes(dir.File("s.cos"), "inst\r\n");
        WriteFileBytes(dir.File("x.agent.ps"), "inst\r\n");
        WriteFileBytes(dir.File("boing.wav"), "RIFF");
        auto room = std::make_unique<TMetaRoom>();
        room->Background = "inside";
        room->AddRoom();
        TDiagnostics diagnostics;
        ASSERT_TRUE(room->Save(dir.File("a.mdf"), diagnostics));
        std::filesystem::create_directory(dir.File("sub"));
        std::filesystem::create_symlink(dir.File("in.s16"), dir.File("link.s16"));
        WriteFileBytes(dir.File("a.blk"), BLKBytes(1, 1, 1, {SolidFrame(128, 128, 7)}));
        std::filesystem::create_symlink(dir.File("a.blk"), dir.File("bg.png"));
        std::filesystem::create_symlink(dir.File("a.blk"), dir.File("sub/a.png"));
    }
    TTempDir dir;
};

TEST_F(OutputOverInput, IsRefusedAndTheInputKept) {
    const std::string d = dir.Path();
    const std::vector<std::string> packFromHere = {"--images", d, "--sounds", d};
    const struct {
        const char* what;
        std::vector<std::string> args; // "OUT" stands for the output
        std::string input;             // the file OUT names in the refused run
        std::string output;            // the name it is given there
    } cases[] = {
        {"blk create", {"blk", "create", d + "/in.bmp", "OUT"}, "in.bmp", d + "/in.bmp"},
        {"blk create through a link",
         {"blk", "create", "--from", "s16", d + "/in.s16", "OUT"},
         "in.s16",
         d + "/link.s16"},
        {"blk export to a link", {"blk", "export", d + "/a.blk", "OUT"}, "a.blk", d + "/bg.png"},
        {"blk export into a folder, replacing what is there",
         {"blk", "export", d + "/a.blk", "--out", "OUT", "--overwrite"},
         "a.blk",
         d + "/sub"},
        {"sprite create",
         {"sprite", "create", "--format", "c16", d + "/a.png", d + "/b.png", "OUT"},
         "b.png",
         d + "/sub/../b.png"},
        {"sprite create over its palette",
         {"sprite", "create", "--format", "spr", "--palette", d + "/palette.dta", d + "/a.png",
          "OUT"},
         "palette.dta",
         d + "/palette.dta"},
        {"mdf cos", {"mdf", "cos", d + "/a.mdf", "OUT"}, "a.mdf", d + "/./a.mdf"},
        {"compile", {"compile", d + "/s.cos", "-o", "OUT"}, "s.cos", d + "/s.cos"},
        {"compile over a file it packs",
         {"compile", d + "/s.cos", "-o", "OUT", "--dep", d + "/boing.wav"},
         "boing.wav",
         d + "/boing.wav"},
        {"compile writing its source text over the script",
         {"compile", d + "/x.agent.ps", "-o", "OUT", "--source"},
         "x.agent.ps",
         d + "/x.agent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto withOutput = [&](const std::string& output) {
            std::vector<std::string> args;
            for (const std::string& arg : c.args)
                args.push_back(arg == "OUT" ? output : arg);
            if (args[0] == "compile")
                args.insert(args.end(), packFromHere.begin(), packFromHere.end());
            return args;
        };
        const std::string before = ReadFileBytes(dir.File(c.input));
        TCliResult r = RunCli(withOutput(c.output));
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(" is the input \"" + dir.File(c.input) + "\""), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
        EXPECT_TRUE(ReadFileBytes(dir.File(c.input)) == before) << c.input << " was changed";
        for (const char* link : {"link.s16", "bg.png", "sub/a.png"})
            EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link))) << link;

        // The same job into a file of its own is done.
        const std::string fresh =
            dir.File("fresh" + std::filesystem::path(c.output).extension().string());
        r = RunCli(withOutput(fresh));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(std::filesystem::exists(fresh));
        std::filesystem::remove_all(fresh);
        std::filesystem::remove(fresh + ".ps");
    }
}

} // namespace
