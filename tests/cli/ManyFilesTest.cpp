// The commands that take several files, run with a missing, a damaged and a
// good file in every order: each file gets what it gets alone, after its
// "== FILE" line, and the exit code is the worst of theirs.
#include "graphics/GraphicsFixtures.h"
#include "packages/PackageBytes.h"
#include "support/CliRunner.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

struct TFileCase {
    const char* label;
    std::vector<std::string> before, after; // the arguments around the files
    std::string missing, damaged, good;
    int missingExit, damagedExit, goodExit; // each alone
};

class ManyFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        WriteFileBytes(dir.File(name), bytes);
        return dir.File(name);
    }

    TCliResult Run(const TFileCase& c, const std::vector<std::string>& files) {
        std::vector<std::string> args = c.before;
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), c.after.begin(), c.after.end());
        return RunCli(args);
    }

    TTempDir dir;
};

// Every order of two and of three of the files.
std::vector<std::vector<std::string>> Orders(const std::vector<std::string>& files) {
    std::vector<std::vector<std::string>> orders;
    for (size_t left = 0; left < files.size(); ++left)
        for (size_t right = 0; right < files.size(); ++right)
            if (left != right)
                orders.push_back({files[left], files[right]});
    std::vector<std::string> all = files;
    std::sort(all.begin(), all.end());
    do
        orders.push_back(all);
    while (std::next_permutation(all.begin(), all.end()));
    return orders;
}

TEST_F(ManyFiles, EachFileIsReportedAndTheRestStillRun) {
    const std::string out = dir.File("out");
    const std::string package = Write(
        "good.agents", "PRAY" + PrayBlockBytes("FILE", "a.txt", "a") +
                           PrayBlockBytes("AGNT", "Ball", TagPayload({{"Agent Type", 0}}, {})));
    // The first block claims more than the file holds: nothing is read.
    const std::string cutPackage =
        Write("cut.agents", ("PRAY" + PrayBlockBytes("FILE", "b.txt", "bbbb")).substr(0, 150));
    const std::string script = Write("a.cos", "setv 1 2\n");
    std::filesystem::create_directory(dir.File("folder.cos"));
    const std::string blk = Write("good.blk", BLKBytes(1, 1, 1, {SolidFrame(128, 128, 7)}));
    // Two blocks declared, the second cut off: the first is kept.
    const std::string cutBlk = Write(
        "cut.blk", BLKBytes(1, 2, 1, SolidFrames(2, 128, 128, 3)).substr(0, 10 + 2 * 8 + 40000));
    const std::string s16 = Write("good.s16", S16Bytes(1, {SolidFrame(2, 1, 5)}));
    // Two frames declared, one present.
    const std::string cutS16 =
        Write("cut.s16", WithU16At(S16Bytes(0, {SolidFrame(4, 4, 9)}), 4, 2));

    const TFileCase cases[] = {
        {"check", {"check"}, {}, dir.File("none.cos"), dir.File("folder.cos"), script, 2, 2, 1},
        {"pray list", {"pray", "list"}, {}, dir.File("none.agents"), cutPackage, package, 2, 1, 0},
        {"pray show", {"pray", "show"}, {}, dir.File("none.agents"), cutPackage, package, 2, 1, 0},
        {"pray show --block",
         {"pray", "show"},
         {"--block", "2"},
         dir.File("none.agents"),
         cutPackage,
         package,
         2,
         2,
         0},
        {"pray extract",
         {"pray", "extract"},
         {"--out", out},
         dir.File("none.agents"),
         cutPackage,
         package,
         2,
         1,
         0},
        {"pray extract --block",
         {"pray", "extract", "--block", "1"},
         {"--out", out},
         dir.File("none.agents"),
         cutPackage,
         package,
         2,
         2,
         0},
        {"blk info", {"blk", "info"}, {}, dir.File("none.blk"), cutBlk, blk, 2, 1, 0},
        {"blk export --out",
         {"blk", "export", "--out", out},
         {},
         dir.File("none.blk"),
         cutBlk,
         blk,
         2,
         1,
         0},
        {"s16 info", {"s16", "info"}, {}, dir.File("none.s16"), cutS16, s16, 2, 1, 0},
    };
    for (const TFileCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::map<std::string, TCliResult> alone;
        for (const auto& [file, exitCode] : {std::pair{c.missing, c.missingExit},
                                             {c.damaged, c.damagedExit},
                                             {c.good, c.goodExit}}) {
            alone[file] = Run(c, {file});
            EXPECT_EQ(alone[file].exitCode, exitCode) << file << "\n" << alone[file].err;
            EXPECT_EQ(alone[file].err.empty(), file == c.good) << file << "\n" << alone[file].err;
        }
        EXPECT_NE(alone[c.good].out, "");
        for (const std::vector<std::string>& files : Orders({c.missing, c.damaged, c.good})) {
            std::string expectOut, expectErr, order;
            int worst = 0;
            for (const std::string& file : files) {
                expectOut += "== " + file + "\n" + alone[file].out;
                expectErr += alone[file].err;
                worst = std::max(worst, alone[file].exitCode);
                order += " " + std::filesystem::path(file).filename().string();
            }
            SCOPED_TRACE(order);
            TCliResult r = Run(c, files);
            EXPECT_EQ(r.exitCode, worst) << r.err;
            EXPECT_EQ(r.out, expectOut);
            EXPECT_EQ(r.err, expectErr);
        }
    }
}

// A block that a package read whole does not hold is a wrong argument, which
// ends the command there as it always has; a file that could not be read is
// passed by.
TEST_F(ManyFiles, ABlockNumberBeyondAWholePackageStopsTheCommand) {
    const std::string small = Write("small.agents", "PRAY" + PrayBlockBytes("FILE", "a.txt", "a"));
    const std::string large = Write("large.agents", "PRAY" + PrayBlockBytes("FILE", "b.txt", "b") +
                                                        PrayBlockBytes("FILE", "c.txt", "c"));
    const std::string missing = dir.File("none.agents");
    for (const char* action : {"show", "extract"}) {
        SCOPED_TRACE(action);
        std::vector<std::string> args = {"pray", action, missing, small, large, "--block", "2"};
        if (std::string(action) == "extract")
            args.insert(args.end(), {"--out", dir.File("out")});
        TCliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "== " + missing + "\n== " + small + "\n");
        EXPECT_NE(r.err.find("no block 2 in " + missing), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("no block 2 in " + small), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(large), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/c.txt")));
}

} // namespace
