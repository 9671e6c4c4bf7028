#include "caos/ScriptCheck.h"
#include "caos/CaosFixture.h"
#include "support/RecordingMessageSink.h"

#include <gtest/gtest.h>

TEST(ScriptCheck, EntriesForFaultyLinesWithTheirKeywords) {
    TSyntaxData data;
    LoadFixture(data);
    std::vector<std::string> lines = {"INST 5", "endm",          "  * comment",
                                      "",       "setv 1 rand 2", "outs \"x\"y"};
    TRecordingMessageSink messages;
    std::vector<TSyntaxAreaEntry> entries = SyntaxCheckScript(lines, data, messages);
    std::vector<std::pair<std::string, int>> got;
    for (const TSyntaxAreaEntry& e : entries)
        got.emplace_back(e.text, e.line);
    std::vector<std::pair<std::string, int>> expected = {
        {"line 0: too many parameters", 0},
        {"   'inst' (command): (no parameters)", -1},
        {"line 4: mismatch on token 2 expected variable got integernot enough parameters.", 4},
        {"   'setv' (command): var (variable), value (anything)", -1},
        {"   'rand' (integer): low (integer), high (integer)", -1},
        {"line 5: string closed but token continues", 5},
    };
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(ScriptCheck, YieldsToTheWindowOnceBeforeLineNine) {
    TSyntaxData data;
    std::vector<std::string> lines(20, "* x");
    TRecordingMessageSink messages;
    int calls = 0;
    SyntaxCheckScript(lines, data, messages, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    calls = 0;
    SyntaxCheckScript(std::vector<std::string>(9, "x"), data, messages, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
}
