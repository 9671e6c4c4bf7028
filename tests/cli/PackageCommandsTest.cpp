// orvo-cli pray, cob and compile, run as a user runs them.
#include "base/FileIO.h"
#include "packages/PackageBytes.h"
#include "packages/ZlibOneShot.h"
#include "support/CliRunner.h"
#include "support/FileFaults.h"
#include "support/Process.h"
#include "support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::string Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(path, bytes, error)) << error;
    return path;
}

std::string Read(const std::string& path) {
    std::string bytes, error;
    ReadWholeFile(path, bytes, error);
    return bytes;
}

std::string CompressedFileBlock(const std::string& name, const std::string& data) {
    std::string packed;
    EXPECT_TRUE(CompressWhole(data, packed));
    return PrayBlockBytes("FILE", name, packed, static_cast<uint32_t>(packed.size()),
                          static_cast<uint32_t>(data.size()), 1);
}

const char* const kHeader = "(-\n"
                            " CEngine PRAY File\n"
                            " Generated from p.agent by OrvoPRAY\n"
                            " https://orvo.example.org\n"
                            "-)\n"
                            "\n"
                            "\"en-gb\" # Targetted for british :) (US english etc)\n"
                            "\n";

class PackageCommands : public ::testing::Test {
protected:
    void SetUp() override {
        package =
            Write(dir.File("p.agent"),
                  "PRAY" +
                      PrayBlockBytes("AGNT", "Ball",
                                     TagPayload({{"Agent Type", 0}}, {{"Script 1", "inst"}})) +
                      PrayBlockBytes("FILE", "ball.c16", "sprite", 6, 6, 0x10));
    }
    TTempDir dir;
    std::string package;
};

} // namespace

TEST_F(PackageCommands, ListAndShow) {
    TCliResult r = RunCli({"pray", "list", package});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1\tAGNT\tBall\t46\t46\t0\n2\tFILE\tball.c16\t6\t6\t16\n");

    r = RunCli({"pray", "show", package, "--block", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string(kHeader) +
                         "group FILE \"ball.c16\"\n# file block - use Extract button to extract\n");

    r = RunCli({"pray", "show", package});
    EXPECT_EQ(r.out, "== block 1\n" + std::string(kHeader) +
                         "group AGNT \"Ball\"\n\"Agent Type\" 0\n\"Script 1\" \"inst\"\n"
                         "== block 2\n" +
                         kHeader +
                         "group FILE \"ball.c16\"\n# file block - use Extract button to extract\n");
}

TEST_F(PackageCommands, SeveralFilesEachAfterTheirName) {
    std::string second = Write(dir.File("q.agents"), "PRAY" + PrayBlockBytes("FILE", "a.wav", "w"));
    std::string damaged = Write(dir.File("bad.agents"), "PRAX");
    TCliResult r = RunCli({"pray", "list", package, second});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "== " + package + "\n1\tAGNT\tBall\t46\t46\t0\n2\tFILE\tball.c16\t6\t6\t16\n" +
                         "== " + second + "\n1\tFILE\ta.wav\t1\t1\t0\n");

    r = RunCli({"pray", "extract", package, second, "--out", dir.File("out")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(dir.File("out/a.wav")), "w");
    EXPECT_EQ(Read(dir.File("out/ball.c16")), "sprite");

    // A damaged file among them: the others are still listed, and the exit
    // code says a problem was met.
    r = RunCli({"pray", "list", damaged, second});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("== " + second + "\n1\tFILE\ta.wav"), std::string::npos) << r.out;
}

TEST_F(PackageCommands, ExtractWritesOnlyPlainNamesInsideTheFolder) {
    std::string hostile = "PRAY";
    for (const char* name :
         {"../escape.txt", "/tmp/orvo-absolute.txt", "C:evil.txt", "a\\b.txt", "..", "...", "  ",
          ". .", "sub/inner.txt", "con", "NUL.txt", "Com1", "lpt9.wav", "aux .x", "fine.txt"})
        hostile += PrayBlockBytes("FILE", name, name);
    hostile += PrayBlockBytes("DSAG", "notfile", "x");
    std::string path = Write(dir.File("hostile.agent"), hostile);
    std::string out = dir.File("out");
    TCliResult r = RunCli({"pray", "extract", path, "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, out + "/fine.txt\n");
    EXPECT_EQ(Read(out + "/fine.txt"), "fine.txt");
    EXPECT_FALSE(FileExists(dir.File("escape.txt")));
    EXPECT_FALSE(FileExists("/tmp/orvo-absolute.txt"));
    EXPECT_FALSE(std::filesystem::exists(out + "/sub"));
    size_t count = std::distance(std::filesystem::directory_iterator(out), {});
    EXPECT_EQ(count, 1u);
    for (const char* refused : {"\"../escape.txt\"", "\"...\"", "\"  \"", "\"con\"", "\"NUL.txt\"",
                                "\"Com1\"", "\"lpt9.wav\"", "\"aux .x\""})
        EXPECT_NE(
            r.err.find(std::string("The block name ") + refused + " is not a plain file name"),
            std::string::npos)
            << refused << r.err;

    r = RunCli({"pray", "extract", package, "--block", "2", "--out", out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(out + "/ball.c16"), "sprite");
    r = RunCli({"pray", "extract", package, "--block", "1", "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Block 1 is not a FILE block."), std::string::npos);
}

// One path a line whatever the names hold; no block replaces another's file.
TEST_F(PackageCommands, ExtractPrintsNamesEscapedAndRefusesASecondBlockOfOneName) {
    std::string path =
        Write(dir.File("names.agent"), "PRAY" + PrayBlockBytes("FILE", "two\nlines\x1b[31m", "a") +
                                           PrayBlockBytes("FILE", "same.txt", "first") +
                                           PrayBlockBytes("FILE", "SAME.txt", "second") +
                                           PrayBlockBytes("FILE", "same.txt", "third"));
    std::string out = dir.File("out");
    TCliResult r = RunCli({"pray", "extract", path, "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, out + "/two\\nlines\\x1B[31m\n" + out + "/same.txt\n");
    EXPECT_EQ(Read(out + "/two\nlines\x1b[31m"), "a");
    EXPECT_EQ(Read(out + "/same.txt"), "first");
    EXPECT_NE(
        r.err.find("Block 3 has the name of block 2 (\"SAME.txt\"), so it was not extracted."),
        std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Block 4 has the name of block 2"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
}

// Links planted in the folder, at a block's name and at the temporary a
// fixed name would use, are left, or replaced or passed by, never written
// through.
TEST_F(PackageCommands, ExtractNeverWritesThroughALinkInTheFolder) {
    std::string out = dir.File("out"), outside = Write(dir.File("outside.txt"), "keep");
    std::filesystem::create_directories(out);
    std::filesystem::create_symlink(outside, out + "/ball.c16");
    std::filesystem::create_symlink(outside, out + "/ball.c16.orvo-tmp");
    TCliResult r = RunCli({"pray", "extract", package, "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("\n  " + out + "/ball.c16\n"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_symlink(out + "/ball.c16"));
    EXPECT_EQ(Read(outside), "keep");
    r = RunCli({"pray", "extract", package, "--out", out, "--overwrite"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(outside), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(out + "/ball.c16"));
    EXPECT_EQ(Read(out + "/ball.c16"), "sprite");
}

// A block named as a package being extracted, into that package's folder,
// is not written over it, even with --overwrite: it would replace the
// package with one of its files, or a package not yet read with another's.
TEST_F(PackageCommands, ExtractNeverWritesOverAPackageItReads) {
    const std::string self =
        Write(dir.File("self.agents"), "PRAY" + PrayBlockBytes("FILE", "self.agents", "gotcha") +
                                           PrayBlockBytes("FILE", "a.wav", "a"));
    const std::string first =
        Write(dir.File("first.agents"), "PRAY" + PrayBlockBytes("FILE", "second.agents", "gotcha"));
    const std::string second =
        Write(dir.File("second.agents"), "PRAY" + PrayBlockBytes("FILE", "b.wav", "b"));
    const struct {
        std::vector<std::string> packages;
        std::string kept, wav;
    } cases[] = {{{self}, self, "a.wav"}, {{first, second}, second, "b.wav"}};
    for (const auto& c : cases) {
        const std::string bytes = Read(c.kept);
        std::vector<std::string> args = {"pray", "extract"};
        args.insert(args.end(), c.packages.begin(), c.packages.end());
        args.insert(args.end(), {"--out", dir.Path(), "--overwrite"});
        TCliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 1) << c.kept;
        EXPECT_NE(r.err.find("\"" + c.kept + "\" is a package being extracted"), std::string::npos)
            << r.err;
        EXPECT_EQ(Read(c.kept), bytes);
        EXPECT_EQ(Read(dir.File(c.wav)), c.wav.substr(0, 1));
    }
}

// Zeros where blocks should be are a damaged file, not blocks without names.
TEST_F(PackageCommands, ListReadsHeadersOnlyAndReportsAZeroTail) {
    std::string zeros = Write(dir.File("zeros.agent"), Read(package) + std::string(400, '\0'));
    TCliResult r = RunCli({"pray", "list", zeros});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "1\tAGNT\tBall\t46\t46\t0\n2\tFILE\tball.c16\t6\t6\t16\n");
    EXPECT_NE(r.err.find("Block 3 has an empty type or name"), std::string::npos) << r.err;
    EXPECT_EQ(RunCli({"pray", "show", zeros}).exitCode, 1);

    // A stream that does not unpack is no fault to a list that unpacks nothing.
    std::string junk =
        Write(dir.File("junk.agent"),
              "PRAY" + PrayBlockBytes("FILE", "j", std::string(40, 'g'), 40, 100, 1));
    r = RunCli({"pray", "list", junk});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "1\tFILE\tj\t40\t100\t1\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(RunCli({"pray", "show", junk}).exitCode, 1);
}

// Each block streams from the package to its file, or past a show that
// prints its header only: extracting or showing one that unpacks to 64 MB
// takes little more memory than extracting or showing a tiny one.
TEST_F(PackageCommands, ExtractAndShowHoldNoBlockWhole) {
    const size_t size = size_t(64) << 20;
    std::string big = Write(dir.File("big.agent"),
                            "PRAY" + CompressedFileBlock("big.bin", std::string(size, 'z')));
    const struct {
        std::vector<std::string> tiny, big;
    } cases[] = {
        {{CliPath(), "pray", "extract", package, "--out", dir.File("tiny")},
         {CliPath(), "pray", "extract", big, "--out", dir.File("big")}},
        {{CliPath(), "pray", "show", package}, {CliPath(), "pray", "show", big}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.big[2]);
        long tiny = PeakMemoryOf(c.tiny);
        long peak = PeakMemoryOf(c.big);
        ASSERT_GT(tiny, 0);
        ASSERT_GT(peak, 0);
        EXPECT_LT(peak - tiny, long(size / 4)) << "peak " << peak << ", tiny " << tiny;
    }
    std::string back = Read(dir.File("big/big.bin"));
    EXPECT_EQ(back.size(), size);
    EXPECT_EQ(back.find_first_not_of('z'), std::string::npos);
}

// A block whose file cannot be written leaves the file it would replace as it
// was; a block the reading leaves out leaves nothing; the others go on.
TEST_F(PackageCommands, ExtractKeepsTheOldFileOfABlockItCannotWrite) {
    std::string data(600000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7919 % 251);
    std::string path =
        Write(dir.File("p.agent"),
              "PRAY" + CompressedFileBlock("big.bin", data) +
                  PrayBlockBytes("FILE", "bomb", std::string(40, 'g'), 40, 0xFFFFFFFFu, 1) +
                  PrayBlockBytes("FILE", "small.txt", "small"));
    std::string out = dir.File("out");
    Write(out + "/big.bin", "old");
    TCliResult r;
    {
        TFileSizeLimit full(300000);
        r = RunCli({"pray", "extract", path, "--out", out, "--overwrite"});
    }
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, out + "/small.txt\n");
    EXPECT_NE(r.err.find("Cannot write \"" + out + "/big.bin\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Block 2 (\"bomb\") claims to unpack"), std::string::npos) << r.err;
    EXPECT_EQ(Read(out + "/big.bin"), "old");
    EXPECT_EQ(Read(out + "/small.txt"), "small");
    EXPECT_EQ(FolderEntries(out), (std::vector<std::string>{"big.bin", "small.txt"}));

    r = RunCli({"pray", "extract", path, "--out", out, "--overwrite"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Read(out + "/big.bin"), data);
}

// A damaged compressed block gives part of its file at most: that part is
// never written, so neither a partial file nor one over a sound file of the
// name is left, whatever --overwrite says.
TEST_F(PackageCommands, ExtractWritesNoBlockThatDoesNotUnpackWhole) {
    std::string data(20000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7919 % 251);
    std::string packed;
    ASSERT_TRUE(CompressWhole(data, packed));
    for (size_t i = packed.size() / 2; i < packed.size() / 2 + 64; ++i)
        packed[i] = static_cast<char>(packed[i] ^ 0x5A);
    std::string path =
        Write(dir.File("p.agent"),
              "PRAY" +
                  PrayBlockBytes("FILE", "broken.bin", packed, static_cast<uint32_t>(packed.size()),
                                 static_cast<uint32_t>(data.size()), 1) +
                  PrayBlockBytes("FILE", "small.txt", "small"));
    const char* const refused = "Block 1 (\"broken.bin\") did not unpack whole, so it was not "
                                "extracted.";
    std::string out = dir.File("out");
    TCliResult r = RunCli({"pray", "extract", path, "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, out + "/small.txt\n");
    EXPECT_NE(r.err.find("E0003"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(refused), std::string::npos) << r.err;
    EXPECT_EQ(FolderEntries(out), std::vector<std::string>{"small.txt"});

    Write(out + "/broken.bin", data);
    r = RunCli({"pray", "extract", path, "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(refused), std::string::npos) << r.err;
    r = RunCli({"pray", "extract", path, "--out", out, "--overwrite"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Read(out + "/broken.bin"), data);
}

TEST_F(PackageCommands, UnpackedDataIsCappedAsAsked) {
    TCliResult r = RunCli({"pray", "copy", "--max-unpacked", "10", package, dir.File("c.agent")});
    EXPECT_EQ(r.exitCode, 0) << r.err; // nothing in it is compressed
    std::string big =
        Write(dir.File("big.agent"),
              "PRAY" + PrayBlockBytes("FILE", "z", std::string(1, 'x')) +
                  PrayBlockBytes("FILE", "q",
                                 std::string("\x78\x9c\x4b\x4c\x4c\x04\x00\x02\x49\x01\x24", 11),
                                 11, 3, 1));
    r = RunCli({"pray", "show", "--max-unpacked", "2", big});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Block 2 (\"q\") would take the unpacked data of this package beyond its "
                         "limit of 2 bytes"),
              std::string::npos)
        << r.err;
    r = RunCli({"pray", "show", "--max-unpacked", "3", big});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(RunCli({"pray", "show", "--max-unpacked", "0", big}).exitCode, 2);
    EXPECT_EQ(RunCli({"pray", "list", "--max-unpacked", "5", big}).exitCode, 2);
}

TEST_F(PackageCommands, CopySavesWhatLoadedAndRefusesWhatDidNot) {
    TCliResult r = RunCli({"pray", "copy", package, dir.File("copy.agent")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(dir.File("copy.agent")), Read(package));

    std::string cob =
        Write(dir.File("a.cob"), "cob2" + std::string("file") +
                                     std::string("\x0e\0\0\0\2\0\0\0\0\0\2\0\0\0f\0hi", 18));
    r = RunCli({"cob", "copy", cob, dir.File("copy.cob")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(dir.File("copy.cob")), Read(cob));
    r = RunCli({"cob", "show", cob});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("group AUTH \"f\"\n\"FileType\" 2\n\"FileSize\" 2\n"), std::string::npos)
        << r.out;

    // A cut block header at the end reads as the end of the package, without
    // a word; copying it would drop those bytes unseen.
    for (const std::string& cut : {Write(dir.File("cut.agent"), Read(package) + "FIL"),
                                   Write(dir.File("cut.cob"), Read(cob) + "fi")}) {
        const bool pray = cut.back() == 't';
        r = RunCli({pray ? "pray" : "cob", "copy", cut, cut});
        EXPECT_EQ(r.exitCode, 1) << cut;
        EXPECT_NE(r.err.find("The last " + std::to_string(pray ? 3 : 2) + " bytes of \"" + cut +
                             "\" are not a whole block."),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("Nothing was written to \"" + cut + "\"."), std::string::npos);
        EXPECT_EQ(Read(cut), Read(pray ? package : cob) + (pray ? "FIL" : "fi"));
    }

    r = RunCli({"pray", "copy", cob, dir.File("never.agent")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(FileExists(dir.File("never.agent")));
    EXPECT_NE(r.err.find("This file is not a PRAY file."), std::string::npos);
    r = RunCli({"cob", "show", package});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("E0000: "), std::string::npos);
}

// Nothing reads past the object of a Creatures 1 file, so what follows it is
// copied as it was rather than refused or dropped.
TEST_F(PackageCommands, CopyKeepsTheBytesAfterACreatures1Object) {
    // Version 1, quantity 3, month, day and year, no object script, one
    // import "i", reserved, a 0 x 0 thumbnail, the name "n", then two bytes.
    const char bytes[] = "\1\0\3\0\4\0\0\0\5\0\0\0\xc6\7\0\0\0\0\1\0\0\0\0\0\1i"
                         "\0\0\0\0\0\0\0\0\0\0\1n\0x";
    const std::string cob = Write(dir.File("c1.cob"), std::string(bytes, sizeof bytes - 1));
    TCliResult r = RunCli({"cob", "copy", cob, dir.File("copy.cob")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(dir.File("copy.cob")), Read(cob));
    r = RunCli({"cob", "show", cob});
    EXPECT_NE(r.out.find("\"Install Script\" \"i\"\n"), std::string::npos) << r.out;
}

TEST_F(PackageCommands, UsageErrorsExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"pray"},
        {"pray", "frob", package},
        {"pray", "list"},
        {"pray", "show", package, "--block", "3"},
        {"pray", "show", package, "--block", "x"},
        {"pray", "extract", package},
        {"pray", "copy", package},
        {"pray", "list", package, "--wat"},
        {"cob", "copy", package},
        {"compile", "a.cos"},
        {"compile", "a.cos", "-o", "x.agent", "--camera", "1"},
        {"compile", "a.cos", "-o", "x.agent", "--bioenergy", "lots"},
        {"compile", "a.cos", "-o", "x.agent", "--block-type", "MACH"},
    };
    for (const auto& args : cases) {
        TCliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.back() << r.err;
    }
}

// An input that cannot be opened exits 2, as for every command; one that
// opens but is no package is a problem found, 1.
TEST_F(PackageCommands, AnUnreadableInputExitsTwoAndADamagedOneOne) {
    const std::string missing = dir.File("none.agents");
    const std::string folder = dir.File("folder.agents");
    std::filesystem::create_directory(folder);
    const std::string text = Write(dir.File("text.agents"), "not a package\n");
    const std::string out = dir.File("out");
    const std::vector<std::vector<std::string>> jobs = {
        {"pray", "list"},      {"pray", "show"},  {"pray", "extract", "--out", out},
        {"pray", "copy"},      {"cob", "show"},   {"cob", "copy"},
        {"pray", "decompile"}, {"pray", "build"},
    };
    for (const auto& job : jobs) {
        for (const auto& [input, exitCode] : {std::pair{missing, 2}, {folder, 2}, {text, 1}}) {
            std::vector<std::string> args = job;
            args.insert(args.begin() + 2, input);
            if (job[1] == "copy")
                args.push_back(dir.File("copy.agents"));
            if (job[1] == "decompile")
                args.insert(args.end(), {"--out", out});
            TCliResult r = RunCli(args);
            EXPECT_EQ(r.exitCode, exitCode) << job[0] << " " << job[1] << " " << input << r.err;
            EXPECT_FALSE(r.err.empty()) << job[1] << " " << input;
        }
    }
}

// A script with sounds and sprites (full paths sort the extra catalogue
// first), compiled with the directories of the
// installed-games store of a Wine prefix, and shown again.
TEST_F(PackageCommands, CompileFindsTheScriptsFilesAndShowsThem) {
    std::string prefix = dir.File("wine");
    Write(prefix + "/system.reg", "WINE REGISTRY Version 2\n\n"
                                  "[Software\\\\CyberLife Technology\\\\Creatures 3] 1700000000\n"
                                  "\"Images Directory\"=\"C:\\\\C3\\\\Images\\\\\"\n"
                                  "\"Sounds Directory\"=\"C:\\\\C3\\\\Sounds\\\\\"\n");
    std::string sprite = Write(prefix + "/drive_c/C3/Images/ball.c16", "C16!");
    Write(prefix + "/drive_c/C3/Sounds/boing.wav", "RIFF");
    std::string extra = Write(dir.File("ball.catalogue"), "TAG \"x\"\n");
    std::string script = Write(dir.File("ball.cos"), "inst\r\n"
                                                     "new: simp 2 8 100 \"ball\" 1 0 0\r\n"
                                                     "endm\r\n"
                                                     "scrp 2 8 100 1\r\n"
                                                     "  snde \"boing\"\r\n"
                                                     "endm\r\n"
                                                     "rscr\r\n"
                                                     "enum 2 8 100 kill targ next\r\n"
                                                     "endm\r\n");
    setenv("WINEPREFIX", prefix.c_str(), 1);
    TCliResult r =
        RunCli({"compile", script, "-o", dir.File("ball.agent"), "--name", "Ball", "--thumbnail",
                sprite, "--bioenergy", "5", "--camera", "10", "-20", "--dep", extra, "--source"});
    unsetenv("WINEPREFIX");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = RunCli({"pray", "list", dir.File("ball.agent")});
    EXPECT_NE(r.out.find("\t1\n2\tFILE\tball.catalogue\t8\t8\t0\n3\tFILE\tball.c16\t4\t4\t0\n"
                         "4\tFILE\tboing.wav\t4\t4\t0\n"),
              std::string::npos)
        << r.out;
    r = RunCli({"pray", "show", dir.File("ball.agent"), "--block", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string body = "group AGNT \"Ball\"\n"
                             "# this block was compressed\n"
                             "\"Camera X\" 10\n"
                             "\"Camera Y\" -20\n"
                             "\"Agent Bioenergy Value\" 5\n"
                             "\"Agent Type\" 0\n"
                             "\"Dependency Count\" 3\n"
                             "\"Dependency Category 1\" 7\n"
                             "\"Dependency Category 2\" 2\n"
                             "\"Dependency Category 3\" 1\n"
                             "\"Script Count\" 2\n"
                             "\"Dependency 1\" \"ball.catalogue\"\n"
                             "\"Dependency 2\" \"ball.c16\"\n"
                             "\"Dependency 3\" \"boing.wav\"\n"
                             "\"Agent Animation File\" \"ball.c16\"\n"
                             "\"Agent Animation Gallery\" \"ball\"\n"
                             "\"Agent Animation String\" \"1\"\n"
                             "\"Script 1\" \"inst\r\nnew: simp 2 8 100 \"ball\" 1 0 0\r\n\"\n"
                             "\"Script 2\" \"scrp 2 8 100 1\r\nsnde \"boing\"\r\n\"\n"
                             "\"Remove Script\" \"enum 2 8 100 kill targ next\r\n\"\n";
    EXPECT_EQ(r.out.substr(r.out.find("group")), body);
    EXPECT_TRUE(FileExists(dir.File("ball.agent.ps")));
}

TEST_F(PackageCommands, CompileWritesADockingStationAgentWhenAsked) {
    std::string script = Write(dir.File("s.cos"), "inst\r\n");
    const struct {
        std::vector<std::string> args;
        const char* type;
    } cases[] = {
        {{}, "AGNT"},
        {{"--block-type", "DSAG"}, "DSAG"},
        {{"--game", "Docking Station"}, "DSAG"},
        {{"--game", "Docking Station", "--block-type", "AGNT"}, "AGNT"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"compile",  script,     "-o",       dir.File("s.agent"),
                                         "--images", dir.Path(), "--sounds", dir.Path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        TCliResult r = RunCli(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        r = RunCli({"pray", "list", dir.File("s.agent")});
        EXPECT_EQ(r.out.substr(0, 7), std::string("1\t") + c.type + "\t") << r.out;
    }
}

TEST_F(PackageCommands, CompileRefusals) {
    std::string script = Write(dir.File("s.cos"), "inst\r\n");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--game", "Creatures 2"}, "The game Creatures 2 doesn't support PRAY!"},
        {{"--images", dir.Path(), "--sounds", dir.Path(), "--thumbnail", "x.bmp"},
         "E0010: The thumbnail has to be an S16 or C16 file!"},
        {{"--images", dir.Path(), "--sounds", dir.Path(), "--dep", dir.File("gone.wav")},
         "gone.wav cannot be packed"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"compile", script, "-o", dir.File("s.agent")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        TCliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(FileExists(dir.File("s.agent"))) << c.message;
    }
}

// A script's directives may name a package or file outside its folder only
// with --allow-outside, which the refusal names; with -o no directive is read.
TEST_F(PackageCommands, CompileByDirectivesGoesOutsideTheFolderOnlyWhenAllowed) {
    std::filesystem::create_directory(dir.File("src"));
    const std::string script = Write(dir.File("src/s.cos"), "**CAOS2PRAY\r\n"
                                                            "*# Pray-File \"../up.agents\"\r\n"
                                                            "*# C3-Name \"Up\"\r\n"
                                                            "inst\r\n");
    TCliResult r = RunCli({"compile", script});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("is outside the source's folder"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(allow it with --allow-outside)"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir.File("up.agents")));

    r = RunCli({"compile", script, "--allow-outside"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(FileExists(dir.File("up.agents")));

    r = RunCli({"compile", script, "-o", dir.File("o.agents"), "--allow-outside"});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("without -o"), std::string::npos) << r.err;
}

// A second decompile into the folder of the first replaces no file the user
// edited since, nor writes anything else, unless told to.
TEST_F(PackageCommands, DecompileReplacesAnEditedFileOnlyWithOverwrite) {
    std::string path = Write(
        dir.File("ball.agent"),
        "PRAY" +
            PrayBlockBytes("AGNT", "Ball", TagPayload({}, {{"Script 1", "inst\r\nendm\r\n"}})) +
            PrayBlockBytes("FILE", "ball.c16", "sprite"));
    const std::string out = dir.File("out");
    const std::string script = out + "/Ball - Script 1.cos", sprite = out + "/ball.c16",
                      source = out + "/ball.txt";
    const std::string written = script + "\n" + sprite + "\n" + source + "\n";
    TCliResult r = RunCli({"pray", "decompile", path, "--out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, written);
    const std::string decompiledSource = Read(source);
    // Files that still hold what it writes are no reason to refuse.
    r = RunCli({"pray", "decompile", path, "--out", out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, written);

    Write(script, "inst\r\n* edited by hand\r\nendm\r\n");
    Write(source, decompiledSource + "# a note\n");
    std::filesystem::remove(sprite);
    const TFileStamp scriptStamp = StampOfFile(script), sourceStamp = StampOfFile(source);
    r = RunCli({"pray", "decompile", path, "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "orvo-cli: nothing was written, since these files hold something else than "
                     "would be written over them (--overwrite replaces them):\n  " +
                         script + "\n  " + source + "\n");
    EXPECT_EQ(Read(script), "inst\r\n* edited by hand\r\nendm\r\n");
    EXPECT_EQ(StampOfFile(script), scriptStamp);
    EXPECT_EQ(StampOfFile(source), sourceStamp);
    EXPECT_FALSE(FileExists(sprite));

    r = RunCli({"pray", "decompile", path, "--out", out, "--overwrite"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, written);
    EXPECT_EQ(Read(script), "inst\r\nendm\r\n");
    EXPECT_EQ(Read(source), decompiledSource);
    EXPECT_EQ(Read(sprite), "sprite");
}

// Not even --overwrite lets a decompile write over the package it reads: not
// through a link of the source's name, nor as a block named as the package.
TEST_F(PackageCommands, DecompileNeverWritesOverThePackage) {
    const std::string bytes =
        "PRAY" + PrayBlockBytes("AGNT", "Ball", TagPayload({}, {{"Script 1", "inst\r\n"}})) +
        PrayBlockBytes("FILE", "ball.c16", "sprite");
    const std::string linked = Write(dir.File("a/ball.agent"), bytes);
    std::filesystem::create_symlink("ball.agent", dir.File("a/ball.txt"));
    const std::string named = Write(dir.File("b/ball.c16"), bytes);
    const struct {
        std::string package, over;
    } cases[] = {{linked, dir.File("a/ball.txt")}, {named, dir.File("b/ball.c16")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        const std::string folder = std::filesystem::path(c.package).parent_path().string();
        TCliResult r = RunCli({"pray", "decompile", c.package, "--out", folder, "--overwrite"});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "orvo-cli: Nothing was written: \"" + c.over + "\" is the package \"" +
                             c.package + "\" itself.\n");
        EXPECT_TRUE(Read(c.package) == bytes);
        EXPECT_EQ(FolderEntries(folder).size(), 2u - (c.package == named));
    }
}

// A block's file already in the folder with other bytes, compared as the
// block streams in pieces, stops the whole extraction of that package before
// anything is written; the same bytes do not.
TEST_F(PackageCommands, ExtractReplacesAFileOfOtherBytesOnlyWithOverwrite) {
    std::string data(700000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7919 % 251);
    std::string path = Write(dir.File("big.agent"), "PRAY" + CompressedFileBlock("big.bin", data) +
                                                        PrayBlockBytes("FILE", "small.txt", "s"));
    const struct {
        const char* what;
        std::function<void(const std::string& file)> edit;
        bool refused;
    } cases[] = {
        {"the same bytes", [&](const std::string& f) { Write(f, data); }, false},
        {"the last byte other",
         [&](const std::string& f) { Write(f, data.substr(0, data.size() - 1) + "x"); }, true},
        {"a byte more", [&](const std::string& f) { Write(f, data + "x"); }, true},
        {"a byte less", [&](const std::string& f) { Write(f, data.substr(1)); }, true},
        {"empty", [&](const std::string& f) { Write(f, ""); }, true},
        {"a folder", [](const std::string& f) { std::filesystem::create_directories(f); }, true},
        {"a link to nowhere",
         [&](const std::string& f) { std::filesystem::create_symlink(dir.File("nowhere"), f); },
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = dir.File("out" + std::to_string(++n)), big = out + "/big.bin";
        std::filesystem::create_directories(out);
        c.edit(big);
        const std::vector<std::string> before = FolderEntries(out);
        TCliResult r = RunCli({"pray", "extract", path, "--out", out});
        if (!c.refused) {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.out, big + "\n" + out + "/small.txt\n");
            continue;
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "orvo-cli: nothing was written, since these files hold something else "
                         "than would be written over them (--overwrite replaces them):\n  " +
                             big + "\n");
        EXPECT_EQ(FolderEntries(out), before);
        r = RunCli({"pray", "extract", path, "--out", out, "--overwrite"});
        if (std::filesystem::is_directory(big)) {
            EXPECT_EQ(r.exitCode, 1);
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Read(big), data);
        EXPECT_FALSE(std::filesystem::is_symlink(big));
    }
}

// Only the files the extraction would write count; each package is judged on
// its own, so a later one of the run may not replace what an earlier wrote.
TEST_F(PackageCommands, ExtractJudgesEachPackageByTheFilesItWouldWrite) {
    const std::string out = dir.File("out");
    Write(out + "/ball.c16", "edited by hand");
    TCliResult r = RunCli({"pray", "extract", package, "--block", "1", "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Block 1 is not a FILE block."), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("nothing was written"), std::string::npos) << r.err;
    r = RunCli({"pray", "extract", package, "--block", "2", "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("  " + out + "/ball.c16\n"), std::string::npos) << r.err;
    EXPECT_EQ(Read(out + "/ball.c16"), "edited by hand");

    const std::string first =
        Write(dir.File("first.agent"), "PRAY" + PrayBlockBytes("FILE", "a.txt", "first a") +
                                           PrayBlockBytes("FILE", "b.txt", "first b"));
    const std::string second =
        Write(dir.File("second.agent"), "PRAY" + PrayBlockBytes("FILE", "c.txt", "second c") +
                                            PrayBlockBytes("FILE", "a.txt", "second a"));
    r = RunCli({"pray", "extract", first, second, "--out", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "== " + first + "\n" + out + "/a.txt\n" + out + "/b.txt\n== " + second + "\n");
    EXPECT_NE(r.err.find("\n  " + out + "/a.txt\n"), std::string::npos) << r.err;
    EXPECT_EQ(Read(out + "/a.txt"), "first a");
    EXPECT_FALSE(FileExists(out + "/c.txt"));
    r = RunCli({"pray", "extract", first, second, "--out", out, "--overwrite"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(out + "/a.txt"), "second a");
    EXPECT_EQ(Read(out + "/c.txt"), "second c");
}
