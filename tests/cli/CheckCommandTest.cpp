#include "base/FileIO.h"
#include "packages/PackageBytes.h"
#include "support/CliRunner.h"
#include "support/TestPaths.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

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

TEST(CheckCommand, StructureAddsTheBlockFindingsAfterTheLineEntries) {
    TTempDir dir;
    const std::string script =
        Write(dir, "s.cos", "scrp 1 2 3 4\r\ndoif va00 eq 1\r\ninst 5\r\ngsub nowhere\r\nendm\r\n");
    const std::string lineEntries = "line 2: too many parameters\n"
                                    "   'inst' (command): (no parameters)\n";
    TCliResult plain = RunCli({"check", script});
    EXPECT_EQ(plain.out, lineEntries);
    TCliResult r = RunCli({"check", "--structure", script});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, lineEntries + "line 1: 'doif' is not closed by 'endi'\n"
                                   "line 3: 'gsub nowhere': no 'subr nowhere' in this script\n");
    // a script sound in both ways exits 0
    const std::string good =
        Write(dir, "g.cos", "scrp 1 2 3 4\ngsub a\nstop\nsubr a\nretn\nendm\n");
    r = RunCli({"check", "--structure", good});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST(DescribeCommand, PrintsEveryRecordOfTheNameAsTheReferenceShowsIt) {
    TTempDir data;
    ASSERT_EQ(::mkdir(data.File("Toy").c_str(), 0700), 0);
    Write(data, "Toy/syntaxdata.txt",
          "#new:\n"
          "targ,The target,agent,0,0,,The agent acted on\n"
          "targ,Set target,command,1,agent,who,0,,Makes who the target\n"
          "new: simp,New,command,0,0,,Creates\n");
    TCliResult r = RunCli({"describe", "--game", "Toy", "--data", data.Path(), "TARG"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Keyword: targ\nLong Desc: The agent acted on\nShort Desc: The target\n"
                     "Return Type: agent\n\nIt has 0 parameters.\n"
                     "Keyword: targ\nLong Desc: Makes who the target\nShort Desc: Set target\n"
                     "Return Type: command\n\nIt has 1 parameters.\n\n"
                     "Param 1 is named who and of type agent.\n");
    r = RunCli({"describe", "--game", "Toy", "--data", data.Path(), "new:", "simp"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.substr(0, 21), "Keyword: new: simp\nLo");
    r = RunCli({"describe", "--game", "Toy", "--data", data.Path(), "zork"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("zork is no keyword of Toy"), std::string::npos) << r.err;
    r = RunCli({"describe"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("describe needs a keyword"), std::string::npos) << r.err;
}

TEST(DescribeCommand, ShippedKeywordsOfEachGame) {
    for (const char* game :
         {"Creatures 1", "Creatures 2", "Creatures 3", "Docking Station", "Creatures Village"}) {
        TCliResult r = RunCli({"describe", "--game", game, "doif"});
        EXPECT_EQ(r.exitCode, 0) << game << r.err;
        EXPECT_EQ(r.out.substr(0, 30), "Keyword: doif\nLong Desc: Runs ") << game;
    }
}

// Only the picture commands load Qt Gui and what it brings (X11, GL, fonts):
// orvo-cli itself links none of it and hands them to orvo-cli-pictures.
TEST(CliStartup, OrvoCliLinksNoGraphicsLibraries) {
    const std::string cli = CliPath();
    FILE* pipe = popen(("ldd '" + cli + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string libraries;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        libraries += buffer;
    ASSERT_EQ(pclose(pipe), 0) << libraries;
    ASSERT_NE(libraries.find("libstdc++"), std::string::npos) << libraries;
    for (const char* graphics : {"libQt6", "libX11", "libGL", "libfontconfig", "libEGL", "libicu"})
        EXPECT_EQ(libraries.find(graphics), std::string::npos) << graphics << " in\n" << libraries;
}

// A script that keeps what orvo-cli prints (pray show > ball.ps, say) must
// not be told it succeeded when the disk took none of it.
TEST(CliOutput, AnOutputThatCannotBeWrittenFailsTheCommand) {
    TTempDir dir;
    const std::string package =
        Write(dir, "p.agents", "PRAY" + PrayBlockBytes("FILE", "a.wav", "w"));
    const std::vector<std::string> commands[] = {
        {"--version"},
        {"help"},
        {"pray", "list", package},
        {"pray", "show", package},
        {"describe", "inst"},
        {"pray", "extract", package, "--out", dir.File("out"), "--overwrite"},
    };
    for (const std::vector<std::string>& args : commands) {
        ASSERT_EQ(RunCli(args).exitCode, 0) << args[0];
        std::string command = "'" + CliPath() + "'";
        for (const std::string& arg : args)
            command += " '" + arg + "'";
        command += " >/dev/full 2>'" + dir.File("err") + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << args[0] << " " << status;
        std::string err, error;
        ReadWholeFile(dir.File("err"), err, error);
        EXPECT_EQ(err, "orvo-cli: cannot write the output: No space left on device\n") << args[0];
    }
}
