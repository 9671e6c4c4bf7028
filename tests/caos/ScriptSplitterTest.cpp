#include "caos/ScriptSplitter.h"

#include "base/unitErrorHandler.h"

#include <gtest/gtest.h>

namespace {

using TLines = std::vector<std::string>;

struct TSplitCase {
    const char* name;
    TLines source;
    TLines install, removal, events;
    int commandsAfterEnd; // how many times message 16 is added
};

const TSplitCase kSplitCases[] = {
    {"InstallOnly", {"iscr", "inst", "endm", "rscr", "endm"}, {"inst"}, {}, {}, 0},
    {"NewAgentDefault",
     {"* install script", "", "iscr", "inst", "endm", "", "* removal script", "", "rscr", "endm"},
     {"* install script", "inst"},
     {},
     {},
     1},
    {"CapitalScrpKeepsItsCase",
     {"SCRP 2 3 4 5", "Outs \"Hi\"", "ENDM"},
     {},
     {},
     {"SCRP 2 3 4 5", "Outs \"Hi\""},
     0},
    {"TwoEventScriptsInOneList",
     {"scrp 2 3 4 1", "  body one", "endm", "scrp 2 3 4 2", "body two", "endm"},
     {},
     {},
     {"scrp 2 3 4 1", "body one", "scrp 2 3 4 2", "body two"},
     0},
    {"IndentAndBlankLinesDropped",
     {"\t  inst  ", "", "   ", "\tsetv va00 1\t"},
     {"inst", "setv va00 1"},
     {},
     {},
     0},
    {"OpenStringIsOrdinary", {"\"", "rscr", "\" unclosed"}, {"\""}, {"\" unclosed"}, {}, 0},
    {"EveryLineAfterEndmWarns",
     {"endm", "a", "* note", "b", "rscr", "kill ownr"},
     {},
     {"kill ownr"},
     {},
     3},
    {"AllThreeParts",
     {"inst", "scrp 1 2 3 9", "wait 1", "endm", "iscr", "new: simp 2 3 4", "endm", "rscr",
      "enum 2 3 4", "kill targ", "next", "endm"},
     {"inst", "new: simp 2 3 4"},
     {"enum 2 3 4", "kill targ", "next"},
     {"scrp 1 2 3 9", "wait 1"},
     0},
    {"KeywordMustBeTheWholeFirstToken",
     {"iscrx", "rscr2", "endmx"},
     {"iscrx", "rscr2", "endmx"},
     {},
     {},
     0},
};

class SplitScriptStringsTable : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitScriptStringsTable, SplitsIntoTheThreeParts) {
    const TSplitCase& c = GetParam();
    TDiagnostics diagnostics;
    TLines install{"stale"}, removal{"stale"}, events{"stale"};
    SplitScriptStrings(c.source, install, removal, events, diagnostics);
    EXPECT_EQ(install, c.install);
    EXPECT_EQ(removal, c.removal);
    EXPECT_EQ(events, c.events);
    ASSERT_EQ(static_cast<int>(diagnostics.Count()), c.commandsAfterEnd);
    for (const TDiagnostic& m : diagnostics.Items()) {
        EXPECT_EQ(m.text, NumberedMessageText(16));
        EXPECT_EQ(m.severity, TSeverity::Error);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitScriptStringsTable, testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplitScriptStrings, DroppedLinesAreNamedByTheirLine) {
    TScriptParts parts =
        SplitScriptStrings({"inst", "endm", "", "stray", "scrp 1 2 3 4", "endm", "x"});
    std::vector<int> lines;
    for (const TDiagnostic& d : parts.diagnostics.Items())
        lines.push_back(d.where.line);
    EXPECT_EQ(lines, (std::vector<int>{4, 7}));
    EXPECT_TRUE(parts.diagnostics.HasProblem());
}

TEST(ScriptText, JoinsWithCrLfAndEmptyListIsEmpty) {
    EXPECT_EQ(ScriptText({}), "");
    EXPECT_EQ(ScriptText({"inst"}), "inst\r\n");
    EXPECT_EQ(ScriptText({"scrp 2 3 4 1", "wait 1"}), "scrp 2 3 4 1\r\nwait 1\r\n");
}

} // namespace
