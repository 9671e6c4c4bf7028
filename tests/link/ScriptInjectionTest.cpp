// Injection hands its messages back in the outcome, which each caller shows
// through its own sink or prints.
#include "link/TestGameProcess.h"

#include "base/FileIO.h"
#include "link/ScriptInjection.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

constexpr const char* kScript = "iscr\n  inst\nendm\nscrp 2 3 4 5\nouts \"e\"\nendm\n"
                                "* stray\nrscr\nkill targ\nendm";

// Runs each step off the caller's thread, as the windows do, and cancels a
// wait that lasts longer than the time given.
class TCancelAfter : public TLinkWaits {
public:
    explicit TCancelAfter(int ms) : limit_(ms) {}
    void Run(TCreatureLabsCommLink& link, const std::function<void()>& step) override {
        TLinkTask task(link, step);
        const auto deadline = std::chrono::steady_clock::now() + limit_;
        while (!task.Finished() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!task.Finished())
            task.Cancel();
    }

private:
    std::chrono::milliseconds limit_;
};

class Injection : public testing::Test {
protected:
    // A game name nothing answers to, and no engine's port file.
    void SetUp() override { Prepare(link); }
    void Prepare(TCreatureLabsCommLink& fresh) {
        TCommLinkSettings settings;
        settings.sharedMemoryReplyTimeoutMs = 20000;
        settings.tcpPortFile = temp.File("no-port");
        fresh.SetSettings(settings);
        fresh.SetGameName(game);
    }

    TTempDir temp;
    std::string game = UniqueGameName("inject");
    TWaitInPlace waits;
    TCreatureLabsCommLink link;
};

TEST_F(Injection, AnAbsentGameGivesMessage9AndSendsNothing) {
    const TInjectOutcome outcomes[] = {
        InjectScript(link, SplitLines(kScript), TInjectKind::InstallAndEvents, waits),
        SendCommand(link, "outv 1", waits),
    };
    for (const TInjectOutcome& outcome : outcomes) {
        EXPECT_FALSE(outcome.reached);
        EXPECT_TRUE(outcome.replies.empty());
        ASSERT_EQ(outcome.diagnostics.Count(), 1u);
        EXPECT_EQ(outcome.diagnostics.Items()[0].text, NumberedMessageText(9));
        EXPECT_EQ(outcome.diagnostics.Items()[0].severity, TSeverity::Error);
    }
}

TEST_F(Injection, AReachedGameGetsThePartsAndTheLeftOutLinesComeBack) {
    std::string log = temp.File("requests.log");
    TTestGameProcess testGame(game, {"--log", log});
    ASSERT_TRUE(testGame.Started());
    TInjectOutcome outcome =
        InjectScript(link, SplitLines(kScript), TInjectKind::InstallAndEvents, waits);
    EXPECT_TRUE(outcome.reached);
    EXPECT_TRUE(outcome.allAnswered);
    EXPECT_EQ(outcome.replies.size(), 2u);
    ASSERT_EQ(outcome.diagnostics.Count(), 1u);
    EXPECT_EQ(outcome.diagnostics.Items()[0].text, NumberedMessageText(16));
    EXPECT_EQ(ReadLogLines(log).size(), 2u);
}

// Silence after an inject reads as success, so each part the game did not
// take is named, with what the link or the game said of it.
TEST_F(Injection, EachPartTheGameDidNotTakeIsNamedWithWhatCameBack) {
    const std::string script =
        "iscr\ninst\nendm\nscrp 2 3 4 5\nouts \"e\"\nendm\nrscr\nkill targ\nendm";
    const std::string waitError = "***ERROR: couldn't wait for objects***";
    const struct {
        const char* what;
        std::vector<std::string> gameArgs;
        std::string script;
        TInjectKind kind;
        std::string told; // empty: all parts were taken
    } cases[] = {
        {"all taken", {}, script, TInjectKind::InstallAndEvents, ""},
        {"an error in the install script",
         {},
         "outv\nscrp 2 3 4 5\nouts \"e\"\nendm",
         TInjectKind::InstallAndEvents,
         "Install script: the game reported an error: ### EXCEPTION: outv needs a value"},
        {"a stalled game, the wait cancelled",
         {"--stall"},
         script,
         TInjectKind::InstallAndEvents,
         "Install script: no answer from the game (" + waitError +
             "); it may or may not have run.\nEvent scripts: not sent, as the wait was "
             "cancelled."},
        {"a game that ends at the request",
         {"--die-on-request"},
         script,
         TInjectKind::Removal,
         "Removal script: no answer from the game (" + waitError +
             "); it may or may not have run."},
        {"a game that ends at the first part",
         {"--die-on-request"},
         script,
         TInjectKind::InstallAndEvents,
         "Install script: no answer from the game (" + waitError +
             "); it may or may not have run.\nEvent scripts: not sent, as the part before did "
             "not get through."},
        // Without the mutex nothing is written: the game never saw the part.
        {"a game holding its mutex",
         {"--hold-mutex"},
         script,
         TInjectKind::Events,
         "Event scripts: not sent (***ERROR: couldn't obtain mutex***)."},
        {"a game holding its mutex, two parts",
         {"--hold-mutex"},
         script,
         TInjectKind::InstallAndEvents,
         "Install script: not sent (***ERROR: couldn't obtain mutex***).\nEvent scripts: not "
         "sent, as the part before did not get through."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTestGameProcess testGame(game, c.gameArgs);
        ASSERT_TRUE(testGame.Started());
        // A failed wait leaves its command pending in the link it ran in.
        TCreatureLabsCommLink fresh;
        Prepare(fresh);
        TCancelAfter waits(1000);
        TInjectOutcome outcome = InjectScript(fresh, SplitLines(c.script), c.kind, waits);
        EXPECT_TRUE(outcome.reached);
        EXPECT_EQ(outcome.allAnswered, c.told.empty());
        std::vector<std::string> texts;
        for (const TDiagnostic& d : outcome.diagnostics.Items()) {
            texts.push_back(d.text);
            EXPECT_EQ(d.severity, TSeverity::Error);
        }
        EXPECT_EQ(texts,
                  c.told.empty() ? std::vector<std::string>() : std::vector<std::string>{c.told});
    }
}

// The user was told it went unanswered: a later command must not run it by
// surprise.
TEST_F(Injection, AnUnansweredCommandIsNotSentAgainByTheNextConnect) {
    const struct {
        const char* what;
        std::vector<std::string> gameArgs;
    } cases[] = {
        {"a stalled game, the wait cancelled", {"--stall"}},
        {"a game that ends at the request", {"--die-on-request"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TCreatureLabsCommLink fresh;
        Prepare(fresh);
        {
            TTestGameProcess failing(game, c.gameArgs);
            ASSERT_TRUE(failing.Started());
            TCancelAfter cancelling(300);
            InjectScript(fresh, SplitLines("inst\nscrp 2 3 4 5\nendm"),
                         TInjectKind::InstallAndEvents, cancelling);
        }
        std::string log = temp.File("requests.log");
        std::remove(log.c_str());
        TTestGameProcess testGame(game, {"--log", log});
        ASSERT_TRUE(testGame.Started());
        TInjectOutcome outcome = SendCommand(fresh, "outv 1", waits);
        EXPECT_EQ(outcome.replies, std::vector<std::string>{"1"});
        EXPECT_EQ(ReadLogLines(log), std::vector<std::string>{"15 execute\\noutv 1"});
    }
}

// The game reads a text as a C string: a NUL would end it there, and what
// follows would be dropped without a word.
TEST_F(Injection, TextsHoldingANulAreNotSent) {
    std::string log = temp.File("requests.log");
    TTestGameProcess testGame(game, {"--log", log});
    ASSERT_TRUE(testGame.Started());
    const std::string nul(1, '\0');
    const std::string utf16 = "\xFF\xFEo" + nul + "u" + nul + "t" + nul;
    const struct {
        const char* what;
        std::vector<std::string> lines; // empty: the command below
        TInjectKind kind;
        std::string told;
    } cases[] = {
        {"install script",
         {"outs \"a\"", "outs \"b" + nul + "c\"", "rscr", "kill targ"},
         TInjectKind::InstallAndEvents,
         "Nothing was sent: the install script holds a NUL character, where the game would stop "
         "reading it."},
        {"a file saved as UTF-16",
         {utf16},
         TInjectKind::InstallAndEvents,
         "Nothing was sent: the install script holds a NUL character, where the game would stop "
         "reading it (the file looks saved as UTF-16)."},
        {"typed command",
         {},
         TInjectKind::Events,
         "Nothing was sent: the command holds a NUL character, where the game would stop reading "
         "it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TInjectOutcome outcome = c.lines.empty()
                                     ? SendCommand(link, "outs \"b" + nul + "c\"", waits)
                                     : InjectScript(link, c.lines, c.kind, waits);
        EXPECT_FALSE(outcome.reached);
        EXPECT_FALSE(link.Connected());
        ASSERT_EQ(outcome.diagnostics.Count(), 1u);
        EXPECT_EQ(outcome.diagnostics.Items()[0].text, c.told);
        EXPECT_TRUE(ReadLogLines(log).empty());
    }
    // A part without one goes, whatever the others hold.
    TInjectOutcome removal = InjectScript(link, cases[0].lines, TInjectKind::Removal, waits);
    EXPECT_TRUE(removal.allAnswered);
    EXPECT_EQ(ReadLogLines(log), std::vector<std::string>{"20 execute\\nkill targ\\r\\n"});
}

// After a success the link sends an empty command at every connect. A game
// that does not answer it has hung: the parts are not written into its
// buffer, where it could find and run them later by surprise.
TEST_F(Injection, AGameSilentAtConnectIsSentNoPart) {
    TCommLinkSettings settings = link.Settings();
    settings.sharedMemoryReplyTimeoutMs = 300;
    link.SetSettings(settings);
    const struct {
        const char* gameArg;
        std::vector<std::string> log;
        std::string why;
    } cases[] = {
        {"--stall",
         {"10 execute\\n\\0"},
         ": not sent, as the game did not answer when the link connected (***ERROR: couldn't "
         "wait for objects***)."},
        {"--hold-mutex",
         {},
         ": not sent, as the link could not reach the game when it connected (***ERROR: "
         "couldn't obtain mutex***)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameArg);
        {
            TTestGameProcess answering(game, {});
            ASSERT_TRUE(answering.Started());
            ASSERT_TRUE(SendCommand(link, "outv 1", waits).allAnswered);
        }
        std::string log = temp.File("requests.log");
        std::remove(log.c_str());
        TTestGameProcess failing(game, {c.gameArg, "--log", log});
        ASSERT_TRUE(failing.Started());
        TInjectOutcome outcome = InjectScript(link, SplitLines("inst\nscrp 2 3 4 5\nendm"),
                                              TInjectKind::InstallAndEvents, waits);
        EXPECT_TRUE(outcome.reached);
        EXPECT_FALSE(outcome.allAnswered);
        EXPECT_TRUE(outcome.replies.empty());
        EXPECT_EQ(ReadLogLines(log), c.log);
        ASSERT_EQ(outcome.diagnostics.Count(), 1u);
        EXPECT_EQ(outcome.diagnostics.Items()[0].text,
                  "Install script" + c.why + "\nEvent scripts" + c.why);
    }
}

} // namespace
