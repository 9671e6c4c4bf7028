// Injection hands its messages back in the outcome, which each caller shows
// through its own sink or prints.
#include "link/TestGameProcess.h"

#include "base/FileIO.h"
#include "link/ScriptInjection.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr const char* kScript = "iscr\n  inst\nendm\nscrp 2 3 4 5\nouts \"e\"\nendm\n"
                                "* stray\nrscr\nkill targ\nendm";

class Injection : public testing::Test {
protected:
    // A game name nothing answers to, and no engine's port file.
    void SetUp() override {
        TCommLinkSettings settings;
        settings.sharedMemoryReplyTimeoutMs = 20000;
        settings.tcpPortFile = temp.File("no-port");
        link.SetSettings(settings);
        link.SetGameName(game);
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

} // namespace
