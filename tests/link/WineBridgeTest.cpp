// The link from Linux to orvo-testgame.exe running under Wine, through
// orvo-winebridge.exe, in a prefix of the test's own.
#include "link/TestGameProcess.h"
#include "link/WineTestPrefix.h"

#include "base/FileIO.h"
#include "link/CreatureLabsCommLink.h"
#include "support/CliRunner.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using TClock = std::chrono::steady_clock;

class WineBridgeLink : public testing::Test {
protected:
    void SetUp() override {
        const TWineTestPrefix& prefix = TWineTestPrefix::Shared();
        if (!prefix.Unavailable().empty())
            GTEST_SKIP() << prefix.Unavailable();
        ASSERT_EQ(prefix.Failure(), "");
        children = ChildProcessCount();
    }
    void TearDown() override {
        link.Disconnect();
        testGame.reset();
        if (!TWineTestPrefix::Shared().Ready())
            return;
        // Neither the bridge nor a zombie of it outlives the command.
        EXPECT_EQ(ChildProcessCount(), children);
    }

    TCommLinkSettings Settings() const {
        TCommLinkSettings settings;
        settings.winePrefix = TWineTestPrefix::Shared().Path();
        settings.wineBridgePath = TWineTestPrefix::BridgePath();
        settings.wineGames = {game};
        settings.sharedMemoryReplyTimeoutMs = 20000;
        return settings;
    }
    void StartGame(std::vector<std::string> args) {
        args.insert(args.end(), {"--log", WinePath(log)});
        testGame = std::make_unique<TTestGameProcess>(game, args, TWineTestPrefix::Shared().Path(),
                                                      temp.File("ready"));
        ASSERT_TRUE(testGame->Started()) << "orvo-testgame.exe did not start under wine";
        link.SetSettings(Settings());
        link.SetGameName(game);
    }

    TTempDir temp;
    std::string game = UniqueGameName("wine");
    std::string log = temp.File("requests.log");
    std::unique_ptr<TTestGameProcess> testGame;
    TCreatureLabsCommLink link;
    int children = 0;
};

TEST_F(WineBridgeLink, TransactionsReachTheWindowsGame) {
    StartGame({});
    ASSERT_TRUE(link.Connect()) << link.ConnectProblem();
    link.SetTransaction("outv 7");
    EXPECT_TRUE(link.TransactionSucceeded());
    EXPECT_EQ(link.Results(), "7");
    EXPECT_EQ(link.ReturnCode(), 0);
    EXPECT_EQ(link.Transaction(), std::string(1, '\0'));
    link.SetTransaction("outs \"two\\nlines\" outv nothing");
    EXPECT_EQ(link.Results(), "### EXCEPTION: outv needs a number\n");
    EXPECT_EQ(link.ReturnCode(), 1);
    link.Disconnect();
    // A later connect sends the empty command the link keeps, as on Windows.
    ASSERT_TRUE(link.Connect());
    EXPECT_EQ(ReadLogLines(log),
              (std::vector<std::string>{"15 execute\\noutv 7",
                                        "39 execute\\nouts \"two\\\\nlines\" outv nothing",
                                        "10 execute\\n\\0"}));
}

TEST_F(WineBridgeLink, GameFaultsGiveTheFixedTexts) {
    struct {
        std::vector<std::string> args;
        std::string command;
        const char* results;
    } cases[] = {
        {{"--hold-mutex"}, "outv 1", "***ERROR: couldn't obtain mutex***"},
        {{"--die-on-request"}, "outv 1", "***ERROR: couldn't wait for objects***"},
        {{"--capacity", "64", "--reply-size", "1000"},
         "outv 1",
         "***ERROR: reply size not valid***"},
        {{"--capacity", "64"}, std::string(56, 'a'), "***ERROR: buffer too small***"},
    };
    for (const auto& c : cases) {
        game = UniqueGameName("wine");
        StartGame(c.args);
        ASSERT_TRUE(link.Connect()) << c.results;
        link.SetTransaction(c.command);
        EXPECT_FALSE(link.TransactionSucceeded()) << c.results;
        EXPECT_EQ(link.Results(), c.results);
        link.Disconnect();
        testGame.reset();
    }
}

TEST_F(WineBridgeLink, CancelAndTheReplyLimitEndAStalledWaitAndFreeTheMutex) {
    StartGame({"--stall"});
    ASSERT_TRUE(link.Connect());
    EXPECT_LT(TimedTransaction(link, "outv 1", 300), std::chrono::seconds(3));
    EXPECT_EQ(link.Results(), "***ERROR: couldn't wait for objects***");
    link.ClearCancel();

    // The bridge released the mutex: the next request waits for the reply
    // again rather than for the mutex, and is ended by the reply limit.
    TCommLinkSettings settings = Settings();
    settings.sharedMemoryReplyTimeoutMs = 300;
    link.SetSettings(settings);
    ASSERT_TRUE(link.Connect());
    EXPECT_LT(TimedTransaction(link, "outv 2"), std::chrono::seconds(2));
    EXPECT_EQ(link.Results(), "***ERROR: couldn't wait for objects***");
    EXPECT_EQ(ReadLogLines(log).size(), 3u); // the pending command at connect, then outv 2
}

TEST_F(WineBridgeLink, GameAbsentFromThePrefixFallsThroughToTcp) {
    link.SetSettings(Settings());
    link.SetGameName(game);
    EXPECT_FALSE(link.Connect());
    EXPECT_NE(link.ConnectProblem().find("no game objects in the Wine prefix " +
                                         TWineTestPrefix::Shared().Path()),
              std::string::npos)
        << link.ConnectProblem();
    EXPECT_NE(link.ConnectProblem().find("no engine on port"), std::string::npos);
}

TEST_F(WineBridgeLink, LinkRunsOnlyTheBridgeItIsGiven) {
    // The built bridge lies beside this program; a link not told of it
    // starts none.
    StartGame({});
    TCommLinkSettings settings = Settings();
    settings.wineBridgePath.clear();
    link.SetSettings(settings);
    EXPECT_FALSE(link.Connect());
    EXPECT_NE(link.ConnectProblem().find("no orvo-winebridge.exe beside the program"),
              std::string::npos)
        << link.ConnectProblem();
}

TEST_F(WineBridgeLink, BridgeThatWritesGarbageOrNothingIsEnded) {
    StartGame({});
    struct {
        const char* name;
        std::string program;
        int startLimitMs;
    } cases[] = {
        // It prints a line of text where frames belong.
        {"garbage", JoinPath(OwnProgramFolder(), "orvo-testgame.exe"), 20000},
        // It ends at once, finding no arguments.
        {"ending", TWineTestPrefix::Shared().Path() + "/drive_c/windows/system32/find.exe", 20000},
        // The real bridge, given no time to start.
        {"slow", TWineTestPrefix::BridgePath(), 1},
    };
    for (const auto& c : cases) {
        TCommLinkSettings settings = Settings();
        settings.wineBridgePath = c.program;
        settings.bridgeStartTimeoutMs = c.startLimitMs;
        settings.bridgeStopTimeoutMs = 500;
        link.SetSettings(settings);
        auto start = TClock::now();
        EXPECT_FALSE(link.Connect()) << c.name;
        EXPECT_LT(TClock::now() - start, std::chrono::seconds(10)) << c.name;
        EXPECT_NE(link.ConnectProblem().find("the Wine bridge did not start"), std::string::npos)
            << c.name << ": " << link.ConnectProblem();
        EXPECT_EQ(ChildProcessCount(), children + 1) << c.name; // the game only
    }
}

TEST_F(WineBridgeLink, OrvoCliReachesTheGameInstalledInThePrefix) {
    game = kWineInstalledGame;
    StartGame({});
    std::string script = temp.File("agent.cos");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(script,
                                    "iscr\nouts \"installed\"\nendm\nscrp 2 3 4 5\nouts \"event\"\n"
                                    "endm\nrscr\nouts \"removed\"\nendm\n",
                                    error));
    setenv("WINEPREFIX", TWineTestPrefix::Shared().Path().c_str(), 1);
    TCliResult caos = RunCli({"caos", "--game", game, "outv 7"});
    TCliResult inject = RunCli({"inject", "--game", game, script});
    TCliResult removal = RunCli({"inject", "--removal", "--game", game, script});
    unsetenv("WINEPREFIX");
    EXPECT_EQ(caos.exitCode, 0) << caos.err;
    EXPECT_EQ(caos.out, "7\n");
    EXPECT_EQ(inject.exitCode, 0) << inject.err;
    EXPECT_EQ(inject.out, "installed\nscrp 2 3 4 5\r\nouts \"event\"\r\n");
    EXPECT_EQ(removal.exitCode, 0) << removal.err;
    EXPECT_EQ(removal.out, "removed\n");
}

} // namespace
