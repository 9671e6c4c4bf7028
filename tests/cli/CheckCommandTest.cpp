#include "base/FileIO.h"
#include "support/CliRunner.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

std::string Write(const TTempDir& dir, const std::string& name, const std::string& text) {
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(dir.File(name), text, error)) << error;
    return dir.File(name);
}

} // namespace

TEST(CheckCommand, PrintsTheSyntaxAreaEntriesAndExitsOne) {
    TTempDir dir;
    // CR line ends, a comment, an upper-case faulty line and a lexical error.
    std::string script = Write(dir, "a.cos", "* x\rINST 5\rendm\routs \"a\"b\r");
    TCliResult r = RunCli({"check", script});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, "line 1: too many parameters\n"
                     "   'inst' (command): (no parameters)\n"
                     "line 3: string closed but token continues\n");
}

TEST(CheckCommand, SeveralFilesGetHeadersAndCleanFilesExitZero) {
    TTempDir dir;
    std::string good = Write(dir, "good.cos", "inst\r\nsetv va00 1\r\nendm\r\n");
    std::string bad = Write(dir, "bad.cos", "setv 1 2\n");
    TCliResult r = RunCli({"check", good, bad});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "== " + good + "\n== " + bad +
                         "\nline 0: mismatch on token 2 expected variable got integer\n"
                         "   'setv' (command): var (variable), value (float)\n");
    r = RunCli({"check", good});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

TEST(CheckCommand, GameAndDataFolderChooseTheKeywords) {
    TTempDir dir, data;
    std::string script = Write(dir, "s.cos", "zork 1\n");
    ASSERT_EQ(::mkdir(data.File("Toy").c_str(), 0700), 0);
    Write(data, "Toy/syntaxdata.txt", "zork,x,command,1,integer,n,0,,\n");
    TCliResult r = RunCli({"check", "--game", "Toy", "--data", data.Path(), script});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    r = RunCli({"check", "--game", "Creatures 1", script});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "line 0: must start with commandtoo many parameters\n");
}

TEST(CheckCommand, UsageErrorsExitTwo) {
    TTempDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"check"}, "check needs at least one script file"},
        {{"check", "--game"}, "--game needs a value"},
        {{"check", "--bogus", "x.cos"}, "unknown option --bogus"},
        {{"check", dir.File("missing.cos")}, "missing.cos"},
        {{"nonsense"}, "unknown command nonsense"},
    };
    for (const Case& c : cases) {
        TCliResult r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
