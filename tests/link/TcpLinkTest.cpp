// The link's TCP path against orvo-testgame serving a Linux-native engine's
// protocol.
#include "link/TestGameProcess.h"

#include "base/FileIO.h"
#include "link/CreatureLabsCommLink.h"
#include "link/TcpTransport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

class TcpLink : public testing::Test {
protected:
    void StartEngine(std::vector<std::string> args) {
        args.insert(args.end(), {"--tcp", "0", "--port-file", portFile, "--log", log});
        testGame = std::make_unique<TTestGameProcess>(game, args);
        ASSERT_TRUE(testGame->Started());
        ASSERT_TRUE(WaitUntil([&] { return FileExists(portFile); }, 10000));
        TCommLinkSettings settings;
        settings.tcpPortFile = portFile;
        settings.tcpReplyTimeoutMs = 300;
        link.SetSettings(settings);
        link.SetGameName(game);
    }

    TTempDir temp;
    std::string game = UniqueGameName("tcp"); // no shared-memory objects
    std::string portFile = temp.File("port");
    std::string log = temp.File("requests.log");
    std::unique_ptr<TTestGameProcess> testGame;
    TCreatureLabsCommLink link;
};

TEST_F(TcpLink, CommandGoesWithoutPrefixAndEndsInRscr) {
    StartEngine({});
    ASSERT_TRUE(link.Connect());
    link.SetTransaction("outs \"over tcp\"");
    EXPECT_TRUE(link.TransactionSucceeded());
    EXPECT_EQ(link.Results(), "over tcp");
    EXPECT_EQ(link.ReturnCode(), 0);
    EXPECT_EQ(link.Transaction(), "outs \"over tcp\"");
    link.SetTransaction("outv nothing");
    EXPECT_EQ(link.Results(), "### EXCEPTION: outv needs a number\n");
    EXPECT_EQ(link.ReturnCode(), 1);
    std::vector<std::string> log = ReadLogLines(this->log);
    ASSERT_EQ(log.size(), 3u); // the connect probe, then the two commands
    EXPECT_EQ(log[0], "0 ");
    EXPECT_EQ(log[1], "21 outs \"over tcp\"\\nrscr\\n");
}

TEST_F(TcpLink, StalledEngineIsGivenUpAfterTheReplyTimeOut) {
    StartEngine({"--stall"});
    ASSERT_TRUE(link.Connect());
    auto start = std::chrono::steady_clock::now();
    link.SetTransaction("outs \"wait\"");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(link.Results(), "***ERROR: no reply from the engine***");
    EXPECT_FALSE(link.TransactionSucceeded());
}

TEST_F(TcpLink, EngineThatEndedNoLongerConnects) {
    StartEngine({});
    ASSERT_TRUE(link.Connect());
    testGame->Kill();
    link.SetTransaction("outs \"gone\"");
    EXPECT_EQ(link.Results(), "***ERROR: couldn't connect to the engine***");
    EXPECT_FALSE(link.Connect());
}

TEST_F(TcpLink, ReplyBeyondTheLinksLimitIsRefused) {
    for (size_t size : {kMaxReplyBytes, kMaxReplyBytes + 1}) {
        StartEngine({"--reply-size", std::to_string(size)});
        TCommLinkSettings settings = link.Settings();
        settings.tcpReplyTimeoutMs = 20000;
        link.SetSettings(settings);
        ASSERT_TRUE(link.Connect());
        link.SetTransaction("outv 1");
        bool fits = size <= kMaxReplyBytes;
        EXPECT_EQ(link.TransactionSucceeded(), fits) << size;
        EXPECT_EQ(link.Results().size(), fits ? size : 28) << size;
        if (!fits) {
            EXPECT_EQ(link.Results(), "***ERROR: reply too large***");
        }
        link.Disconnect();
        testGame.reset();
        std::remove(portFile.c_str());
    }
}

TEST_F(TcpLink, CancelEndsTheWaitForAStalledEngine) {
    StartEngine({"--stall"});
    TCommLinkSettings settings = link.Settings();
    settings.tcpReplyTimeoutMs = 20000;
    link.SetSettings(settings);
    ASSERT_TRUE(link.Connect());
    EXPECT_LT(TimedTransaction(link, "outs \"wait\"", 200), std::chrono::seconds(3));
    EXPECT_EQ(link.Results(), "***ERROR: no reply from the engine***");
}

TEST(EnginePort, PortFileOrTheDefault) {
    TTempDir temp;
    struct {
        const char* text;
        int port;
    } cases[] = {{"20002\n", 20002},
                 {" 31337 ", 31337},
                 {"", kDefaultEnginePort},
                 {"port", kDefaultEnginePort},
                 {"70000", kDefaultEnginePort},
                 {"12x", kDefaultEnginePort},
                 {"0", kDefaultEnginePort}};
    for (const auto& c : cases) {
        std::string error, path = temp.File("port");
        ASSERT_TRUE(WriteFileAtomically(path, c.text, error));
        EXPECT_EQ(EnginePort(path), c.port) << '"' << c.text << '"';
    }
    EXPECT_EQ(EnginePort(temp.File("missing")), kDefaultEnginePort);
}

} // namespace
