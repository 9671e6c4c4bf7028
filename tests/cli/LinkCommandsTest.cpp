// orvo-cli caos and orvo-cli inject, run as programs against orvo-testgame.
#include "link/TestGameProcess.h"

#include "base/FileIO.h"
#include "link/CreatureLabsCommLink.h"
#include "link/NamedObjects.h"
#include "link/SharedMemoryTransport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TRun {
    int exitCode = -1;
    std::string output;
};

// Runs orvo-cli through the shell; every argument is single-quoted and holds
// no single quote. The time limit keeps a fault from hanging the test.
TRun RunCli(const std::vector<std::string>& args, const std::string& environment = "") {
    std::string command =
        environment + " timeout 30 '" + JoinPath(OwnProgramFolder(), "orvo-cli") + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " 2>/dev/null";
    TRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        run.output.append(chunk, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Starts orvo-cli without a shell, so that a signal sent to it reaches it
// alone, with the signals' actions as a terminal gives them; its output goes
// to the file.
pid_t SpawnCli(std::vector<std::string> args, const std::string& output) {
    std::string program = JoinPath(OwnProgramFolder(), "orvo-cli");
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

class LinkCommands : public testing::Test {
protected:
    void SetUp() override {
        testGame = std::make_unique<TTestGameProcess>(game, std::vector<std::string>{"--log", log});
        ASSERT_TRUE(testGame->Started());
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(script,
                                        "iscr\r\n  inst\r\nendm\r\nscrp 2 3 4 9\r\nouts \"ev\"\r\n"
                                        "endm\r\nrscr\r\nkill targ\r\nendm\r\n",
                                        error));
    }

    TTempDir temp;
    std::string game = UniqueGameName("cli");
    std::string log = temp.File("requests.log");
    std::string script = temp.File("agent.cos");
    std::unique_ptr<TTestGameProcess> testGame;
};

TEST_F(LinkCommands, CaosPrintsTheReplyAndExitsByItsCode) {
    TRun ok = RunCli({"caos", "--game", game, "outs \"hi\" outv 7"});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.output, "hi7\n");
    TRun failed = RunCli({"caos", "--game", game, "outv x"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.output, "### EXCEPTION: outv needs a number\n");
    EXPECT_EQ(RunCli({"caos", "--game", game + " absent", "outv 1"}).exitCode, 1);
}

TEST(LinkCommandsReplies, OversizedRepliesAreFailuresOnBothTransports) {
    struct {
        const char* name;
        std::vector<std::string> gameArgs;
        const char* output;
    } cases[] = {
        {"shared memory",
         {"--capacity", "64", "--reply-size", "100000"},
         "***ERROR: reply size not valid***\n"},
        {"tcp",
         {"--tcp", "0", "--reply-size", std::to_string(kMaxReplyBytes + 1)},
         "***ERROR: reply too large***\n"},
    };
    for (const auto& c : cases) {
        TTempDir home;
        std::string game = UniqueGameName("cli reply");
        std::vector<std::string> args = c.gameArgs;
        args.insert(args.end(), {"--port-file", home.File(".creaturesengine/port")});
        std::filesystem::create_directory(home.File(".creaturesengine"));
        TTestGameProcess testGame(game, args);
        ASSERT_TRUE(testGame.Started()) << c.name;
        ASSERT_TRUE(WaitUntil(
            [&] { return FileExists(home.File(".creaturesengine/port")) || args[0] != "--tcp"; },
            10000));
        TRun run = RunCli({"caos", "--game", game, "outv 1"}, "HOME='" + home.Path() + "'");
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.output, c.output) << c.name;
    }
}

// Stopped while it waits on a hung game, orvo-cli lets go of the game's
// mutex and then ends by the signal; killed holding it, it left the mutex
// taken, and every later command failed to obtain it.
TEST(LinkCommandsStopped, ASignalDuringTheWaitFreesTheGamesMutex) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TTempDir temp;
        std::string game = UniqueGameName("cli stopped"), log = temp.File("requests.log");
        TTestGameProcess testGame(game, {"--stall", "--log", log});
        ASSERT_TRUE(testGame.Started());
        std::string output = temp.File("output");
        pid_t cli = SpawnCli({"caos", "--game", game, "outv 1"}, output);
        ASSERT_GT(cli, 0);
        int status = 0;
        bool ended = WaitUntil([&] { return !ReadLogLines(log).empty(); }, 10000) &&
                     kill(cli, signal) == 0 &&
                     WaitUntil([&] { return waitpid(cli, &status, WNOHANG) == cli; }, 10000);
        if (!ended) {
            kill(cli, SIGKILL);
            waitpid(cli, &status, 0);
        }
        ASSERT_TRUE(ended);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        TNamedMutex mutex;
        ASSERT_EQ(mutex.Open(TGameObjectNames(game).mutex), TNamedOpen::Ok);
        EXPECT_TRUE(mutex.Obtain(0));
        mutex.Release();
        std::string text, error;
        ASSERT_TRUE(ReadWholeFile(output, text, error, 4096));
        EXPECT_EQ(text, "***ERROR: couldn't wait for objects***\n");
    }
}

TEST_F(LinkCommands, InjectSendsThePartsOfEachCommand) {
    EXPECT_EQ(RunCli({"inject", "--game", game, script}).exitCode, 0);
    EXPECT_EQ(RunCli({"inject", "--game", game, "--removal", script}).exitCode, 0);
    EXPECT_EQ(RunCli({"inject", "--game", game, "--events", script}).exitCode, 0);
    EXPECT_EQ(ReadLogLines(log),
              (std::vector<std::string>{"15 execute\\ninst\\r\\n",
                                        "34 execute\\nscrp 2 3 4 9\\r\\nouts \"ev\"\\r\\n",
                                        "20 execute\\nkill targ\\r\\n",
                                        "34 execute\\nscrp 2 3 4 9\\r\\nouts \"ev\"\\r\\n"}));
}

TEST_F(LinkCommands, InjectOfAScriptWithADroppedLineExitsWithOne) {
    std::string stray = temp.File("stray.cos"), error;
    ASSERT_TRUE(
        WriteFileAtomically(stray, "inst\r\nendm\r\nstray\r\nscrp 2 3 4 9\r\nendm\r\n", error));
    EXPECT_EQ(RunCli({"inject", "--game", game, "--events", stray}).exitCode, 1);
    EXPECT_EQ(ReadLogLines(log), std::vector<std::string>{"23 execute\\nscrp 2 3 4 9\\r\\n"});
}

TEST_F(LinkCommands, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"caos"},
        {"caos", "--game"},
        {"inject", "--game", game},
        {"inject", "--removal", "--events", script},
        {"inject", "--game", game, temp.File("missing.cos")},
        {"inject", "--bogus", script},
    };
    for (const auto& args : cases)
        EXPECT_EQ(RunCli(args).exitCode, 2) << args.back();
    EXPECT_TRUE(ReadLogLines(log).empty());
}

TEST_F(LinkCommands, CaosReachesALinuxNativeEngineOverTcp) {
    std::string engineGame = UniqueGameName("cli tcp");
    std::string portFile = temp.File(".creaturesengine/port");
    std::filesystem::create_directories(temp.File(".creaturesengine"));
    TTestGameProcess engine(engineGame, {"--tcp", "0", "--port-file", portFile});
    ASSERT_TRUE(engine.Started());
    ASSERT_TRUE(WaitUntil([&] { return FileExists(portFile); }, 10000));
    TRun run =
        RunCli({"caos", "--game", engineGame, "outs \"native\""}, "HOME='" + temp.Path() + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "native\n");
}

} // namespace
