// The link against orvo-testgame playing a shared-memory game.
#include "link/TestGameProcess.h"

#include "base/FileIO.h"
#include "link/CreatureLabsCommLink.h"
#include "link/NamedObjects.h"
#include "link/SharedMemoryTransport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Every wait of these tests is bounded, even one the protocol leaves open.
constexpr int kReplyLimitMs = 20000;

std::string LogLine(const std::string& command) {
    std::string line = std::to_string(8 + command.size() + 1) + " execute\\n";
    for (char c : command)
        line += c == '\\'   ? std::string("\\\\")
                : c == '\n' ? std::string("\\n")
                : c == '\0' ? std::string("\\0")
                            : std::string(1, c);
    return line;
}

class SharedMemoryLink : public testing::Test {
protected:
    void StartGame(std::vector<std::string> args, const std::string& name = "") {
        if (!name.empty())
            game = name;
        args.insert(args.end(), {"--log", log});
        testGame = std::make_unique<TTestGameProcess>(game, args);
        ASSERT_TRUE(testGame->Started()) << "orvo-testgame did not start";
        TCommLinkSettings settings;
        settings.sharedMemoryReplyTimeoutMs = kReplyLimitMs;
        link.SetSettings(settings);
        link.SetGameName(game);
    }
    std::vector<std::string> Log() const { return ReadLogLines(log); }

    TTempDir temp;
    std::string game = UniqueGameName("shm");
    std::string log = temp.File("requests.log");
    std::unique_ptr<TTestGameProcess> testGame;
    TCreatureLabsCommLink link; // destroyed before the game
};

TEST(CommLink, NewLinkIsClosedWithTheGenericError) {
    TCreatureLabsCommLink link;
    EXPECT_FALSE(link.Connected());
    EXPECT_EQ(link.GameName(), "");
    EXPECT_EQ(link.Transaction(), "");
    EXPECT_EQ(link.Results(), "***ERROR***");
    link.SetTransaction("outs \"x\"");
    EXPECT_EQ(link.Results(), "***ERROR: not connected***");
    EXPECT_EQ(link.Transaction(), "outs \"x\"");
    EXPECT_FALSE(link.TransactionSucceeded());
}

// As on Windows, an event raised twice before it is waited for is taken once:
// a request raised again after a wait given up on is one request.
TEST(CommLink, AnEventRaisedTwiceIsTakenOnce) {
    std::string name = UniqueGameName("event") + "_request";
    TNamedEvent created, opened;
    ASSERT_TRUE(created.Create(name));
    ASSERT_EQ(opened.Open(name), TNamedOpen::Ok);
    created.Set();
    opened.Set();
    EXPECT_TRUE(opened.Wait(0));
    EXPECT_FALSE(created.Wait(0));
    opened.Set();
    EXPECT_TRUE(created.Wait(0));
}

TEST(CommLink, OlderGamesNeedTheirServersToConnect) {
    for (const char* game : {"Creatures 1", "Creatures 2"}) {
        TCreatureLabsCommLink link;
        link.SetGameName(game);
        EXPECT_FALSE(link.Connect()) << game;
        EXPECT_FALSE(link.Connected()) << game;
        // orvo-cli prints it after numbered message 9.
        EXPECT_NE(link.ConnectProblem().find(game), std::string::npos) << link.ConnectProblem();
    }
}

TEST_F(SharedMemoryLink, RequestCarriesThePrefixAndTheReplyItsCode) {
    StartGame({});
    ASSERT_TRUE(link.Connect());
    link.SetTransaction("outs \"two\\nlines\" outv 5");
    EXPECT_TRUE(link.TransactionSucceeded());
    EXPECT_EQ(link.Results(), "two\nlines5");
    EXPECT_EQ(link.ReturnCode(), 0);
    EXPECT_EQ(link.Transaction(), std::string(1, '\0'));
    link.SetTransaction("outv nothing");
    EXPECT_EQ(link.ReturnCode(), 1);
    EXPECT_EQ(link.Results(), "### EXCEPTION: outv needs a number\n");
    EXPECT_EQ(Log(), (std::vector<std::string>{LogLine("outs \"two\\nlines\" outv 5"),
                                               LogLine("outv nothing")}));
}

TEST_F(SharedMemoryLink, ObjectNamesAreTheGameNameAndASuffix) {
    for (const char* name : {"Creatures 3", "Creatures Village"}) {
        StartGame({}, name);
        ASSERT_TRUE(link.Connect()) << name;
        if (PlatformShowsMappings()) {
            std::string shm = std::string("/dev/shm/");
            for (const char* file : {"sem.%_mutex", "sem.%_request", "sem.%_result", "%_mem"}) {
                std::string path = shm + file;
                path.replace(path.find('%'), 1, name);
                EXPECT_EQ(MappedObjectCount(path), 1) << path;
            }
        }
        TNamedMutex mutex;
        TNamedEvent request, result;
        TNamedMapping mapping;
        EXPECT_EQ(mutex.Open(std::string(name) + "_mutex"), TNamedOpen::Ok);
        EXPECT_EQ(request.Open(std::string(name) + "_request"), TNamedOpen::Ok);
        EXPECT_EQ(result.Open(std::string(name) + "_result"), TNamedOpen::Ok);
        EXPECT_EQ(mapping.Open(std::string(name) + "_mem"), TNamedOpen::Ok);
        link.Disconnect();
        testGame.reset();
    }
}

TEST_F(SharedMemoryLink, BadMagicClosesEverything) {
    StartGame({"--bad-magic"});
    int handles = HandleProbe();
    EXPECT_FALSE(link.Connect());
    EXPECT_FALSE(link.Connected());
    EXPECT_EQ(HandleProbe(), handles);
    EXPECT_EQ(MappedObjectCount(game), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SharedMemoryLink, CapacityMinusNineFitsAndOneMoreIsTooLarge) {
    constexpr uint32_t kCapacity = 64;
    StartGame({"--capacity", std::to_string(kCapacity)});
    ASSERT_TRUE(link.Connect());
    std::string fits(kCapacity - 9, 'a');
    link.SetTransaction(fits);
    EXPECT_EQ(link.Results(), fits);
    link.SetTransaction(fits + "a");
    EXPECT_EQ(link.Results(), "***ERROR: buffer too small***");
    EXPECT_FALSE(link.TransactionSucceeded());
    EXPECT_EQ(Log().size(), 1u);
}

TEST_F(SharedMemoryLink, HeldMutexGivesTheMutexErrorAndWritesNothing) {
    StartGame({"--hold-mutex"});
    ASSERT_TRUE(link.Connect());
    TNamedMapping mapping;
    ASSERT_EQ(mapping.Open(TGameObjectNames(game).mapping), TNamedOpen::Ok);
    std::string before(reinterpret_cast<const char*>(mapping.View()), 64);
    auto start = std::chrono::steady_clock::now();
    link.SetTransaction("outs \"never\"");
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(link.Results(), "***ERROR: couldn't obtain mutex***");
    EXPECT_GE(waited, std::chrono::milliseconds(450));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapping.View()), 64), before);
    EXPECT_TRUE(Log().empty());
}

TEST_F(SharedMemoryLink, GameEndingMidRequestReleasesTheMutex) {
    StartGame({"--die-on-request"});
    ASSERT_TRUE(link.Connect());
    link.SetTransaction("outs \"bye\"");
    EXPECT_EQ(link.Results(), "***ERROR: couldn't wait for objects***");
    EXPECT_EQ(link.Transaction(), "outs \"bye\"");
    EXPECT_TRUE(testGame->WaitForExit(5000));
    TNamedMutex mutex;
    ASSERT_EQ(mutex.Open(TGameObjectNames(game).mutex), TNamedOpen::Ok);
    EXPECT_TRUE(mutex.Obtain(0));
    mutex.Release();
}

TEST_F(SharedMemoryLink, PendingCommandIsSentAtTheNextConnect) {
    StartGame({});
    link.SetTransaction("outs \"early\"");
    EXPECT_EQ(link.Results(), "***ERROR: not connected***");
    EXPECT_TRUE(Log().empty());
    ASSERT_TRUE(link.Connect());
    EXPECT_EQ(link.Results(), "early");
    EXPECT_EQ(link.Transaction(), std::string(1, '\0'));
    link.Disconnect();
    ASSERT_TRUE(link.Connect());
    EXPECT_EQ(link.Results(), "");
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], LogLine("outs \"early\""));
    EXPECT_EQ(log[1], "10 execute\\n\\0");
}

#ifndef _WIN32
// Our stand-in buffer can be shrunk by the game under the link's view; a read
// of the part gone would end Orvo.
TEST_F(SharedMemoryLink, BufferShrunkUnderTheLinkIsRefused) {
    StartGame({});
    ASSERT_TRUE(link.Connect());
    int fd = shm_open(("/" + TGameObjectNames(game).mapping).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    for (off_t size : {off_t(GameBuffer::kHeaderSize + 8), off_t(0)}) {
        ASSERT_EQ(ftruncate(fd, size), 0);
        link.SetTransaction("outv 1");
        EXPECT_FALSE(link.TransactionSucceeded()) << size;
        EXPECT_EQ(link.Results(), "***ERROR: majic not valid (corrupted buffer?)***") << size;
    }
    close(fd);
}
#endif

TEST_F(SharedMemoryLink, RepeatedConnectAndDisconnectHoldOneSetOfHandles) {
    StartGame({});
    int closedHandles = HandleProbe();
    ASSERT_TRUE(link.Connect());
    int openHandles = HandleProbe();
    EXPECT_GT(openHandles, closedHandles);
    if (PlatformShowsMappings()) {
        EXPECT_EQ(MappedObjectCount(game), 4);
    }
    for (int i = 0; i < 200; ++i) {
        link.Disconnect();
        ASSERT_EQ(HandleProbe(), closedHandles) << "cycle " << i;
        ASSERT_TRUE(link.Connect());
        ASSERT_EQ(HandleProbe(), openHandles) << "cycle " << i;
    }
    if (PlatformShowsMappings()) {
        EXPECT_EQ(MappedObjectCount(game), 4);
    }
    link.Disconnect();
    EXPECT_EQ(MappedObjectCount(game), 0);
}

TEST_F(SharedMemoryLink, SameGameNameWhileOpenReconnects) {
    StartGame({});
    ASSERT_TRUE(link.Connect());
    link.SetTransaction("outs \"x\"");
    int openHandles = HandleProbe();
    link.SetGameName(game);
    EXPECT_TRUE(link.Connected());
    EXPECT_EQ(HandleProbe(), openHandles);
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "10 execute\\n\\0");
}

struct TBogusSize {
    const char* name;
    uint32_t size;
    bool answered;
    size_t resultLength;
    const char* results; // the start of Results
};

class BogusReplySize : public SharedMemoryLink, public testing::WithParamInterface<TBogusSize> {};

TEST_P(BogusReplySize, IsRefusedBeyondTheCapacity) {
    StartGame({"--capacity", "64", "--reply-size", std::to_string(GetParam().size)});
    ASSERT_TRUE(link.Connect());
    link.SetTransaction("outs \"abc\"");
    EXPECT_EQ(link.TransactionSucceeded(), GetParam().answered);
    EXPECT_EQ(link.Results().size(), GetParam().resultLength);
    EXPECT_EQ(link.Results().substr(0, std::strlen(GetParam().results)), GetParam().results);
    // The mutex is free for the next client.
    TNamedMutex mutex;
    ASSERT_EQ(mutex.Open(TGameObjectNames(game).mutex), TNamedOpen::Ok);
    EXPECT_TRUE(mutex.Obtain(0));
    mutex.Release();
}

INSTANTIATE_TEST_SUITE_P(Sizes, BogusReplySize,
                         testing::Values(TBogusSize{"Zero", 0, true, 0, ""},
                                         TBogusSize{"One", 1, true, 0, ""},
                                         TBogusSize{"True", 4, true, 3, "abc"},
                                         TBogusSize{"Capacity", 64, true, 63, "abc"},
                                         TBogusSize{"CapacityPlusOne", 65, false, 33,
                                                    "***ERROR: reply size not valid***"},
                                         TBogusSize{"Largest", 0xFFFFFFFFu, false, 33,
                                                    "***ERROR: reply size not valid***"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SharedMemoryLink, ReplyBeyondTheLinksLimitIsRefused) {
    std::string capacity = std::to_string(kMaxReplyBytes + 64);
    for (size_t size : {kMaxReplyBytes, kMaxReplyBytes + 1}) {
        StartGame({"--capacity", capacity, "--reply-size", std::to_string(size)});
        ASSERT_TRUE(link.Connect());
        link.SetTransaction("outs \"abc\"");
        bool fits = size <= kMaxReplyBytes;
        EXPECT_EQ(link.TransactionSucceeded(), fits) << size;
        EXPECT_EQ(link.Results().size(), fits ? size - 1 : 28) << size;
        if (!fits) {
            EXPECT_EQ(link.Results(), "***ERROR: reply too large***");
        }
        link.Disconnect();
        testGame.reset();
    }
}

TEST_F(SharedMemoryLink, StalledGameIsGivenUpAtTheReplyLimitAndItsMutexFreed) {
    StartGame({"--stall"});
    TCommLinkSettings settings = link.Settings();
    settings.sharedMemoryReplyTimeoutMs = 300;
    link.SetSettings(settings);
    ASSERT_TRUE(link.Connect());
    auto waited = TimedTransaction(link, "outs \"late\"");
    EXPECT_EQ(link.Results(), "***ERROR: couldn't wait for objects***");
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(3));
    TNamedMutex mutex;
    ASSERT_EQ(mutex.Open(TGameObjectNames(game).mutex), TNamedOpen::Ok);
    EXPECT_TRUE(mutex.Obtain(0));
    mutex.Release();
}

TEST_F(SharedMemoryLink, CancelFromAnotherThreadEndsTheWaitAndLeavesTheLinkUsable) {
    StartGame({"--stall"});
    ASSERT_TRUE(link.Connect());
    EXPECT_LT(TimedTransaction(link, "outs \"never\"", 200), std::chrono::seconds(3));
    EXPECT_EQ(link.Results(), "***ERROR: couldn't wait for objects***");
    EXPECT_TRUE(link.CancelRequested());
    link.Disconnect();
    link.ClearCancel();
    StartGame({}, UniqueGameName("after"));
    ASSERT_TRUE(link.Connect());
    link.SetTransaction("outv 3");
    EXPECT_EQ(link.Results(), "3");
}

#ifndef _WIN32
TEST_F(SharedMemoryLink, ObjectsOfACrashedGameAreRemovedAndTheNextPathTried) {
    StartGame({});
    testGame->Crash();
    TNamedMutex left;
    ASSERT_EQ(left.Open(TGameObjectNames(game).mutex), TNamedOpen::Ok);
    left.Close();
    EXPECT_FALSE(link.Connect());
    EXPECT_NE(link.ConnectProblem().find("has ended"), std::string::npos) << link.ConnectProblem();
    EXPECT_NE(link.ConnectProblem().find("no engine on port"), std::string::npos);
    EXPECT_EQ(left.Open(TGameObjectNames(game).mutex), TNamedOpen::Missing);
    TNamedMapping mapping;
    EXPECT_EQ(mapping.Open(TGameObjectNames(game).mapping), TNamedOpen::Missing);

    // A Linux-native engine of the same game is now reached.
    std::string portFile = temp.File("port");
    TTestGameProcess engine(game, {"--tcp", "0", "--port-file", portFile});
    ASSERT_TRUE(WaitUntil([&] { return FileExists(portFile); }, 10000));
    TCommLinkSettings settings = link.Settings();
    settings.tcpPortFile = portFile;
    link.SetSettings(settings);
    ASSERT_TRUE(link.Connect());
    link.SetTransaction("outv 4");
    EXPECT_EQ(link.Results(), "4");
    link.Disconnect();
}
#endif

} // namespace
