#include "EditorFixture.h"
#include "editor/CAOSAutoIndent.h"
#include "editor/CAOSLineColouring.h"
#include "support/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

using Range = std::tuple<int, int, TLineStyle>;

struct ColourCase {
    const char* name;
    std::string line;
    bool caret;
    bool live;
    std::vector<Range> ranges;
    std::string errorText;
};

const TLineStyle N = lsNormal, K = lsKeyword, S = lsString, C = lsComment, E = lsError;

const std::vector<ColourCase>& ColourCases() {
    static const std::vector<ColourCase> cases = {
        {"blank line", "   \t", false, true, {}, ""},
        {"comment line after blanks", "   * note", false, true, {{0, 9, C}}, ""},
        {"keyword in capitals", "INST", false, true, {{0, 4, K}}, ""},
        {"string after keyword", "outs \"hi\"", false, true, {{0, 4, K}, {4, 1, N}, {5, 4, S}}, ""},
        {"trailing comment",
         "setv va00 5 *c x",
         false,
         false,
         {{0, 4, K}, {4, 1, N}, {5, 4, K}, {9, 1, N}, {10, 1, N}, {11, 1, N}, {12, 4, C}},
         ""},
        {"leading blanks and a tab",
         " \tinst",
         false,
         false,
         {{0, 1, N}, {1, 1, N}, {2, 4, K}},
         ""},
        {"two-word keyword", "new: simp 3", false, true, {{0, 9, K}, {9, 1, N}, {10, 1, N}}, ""},
        {"two blanks inside a two-word keyword",
         "new:  simp 3",
         true,
         true,
         {{0, 10, K}, {10, 1, N}, {11, 1, N}},
         ""},
        {"a tab inside a two-word keyword", "new:\tsimp", false, false, {{0, 9, K}}, ""},
        {"form feeds before and between tokens",
         "\finst \f endm",
         false,
         false,
         {{0, 1, N}, {1, 4, K}, {5, 1, N}, {6, 1, N}, {7, 1, N}, {8, 4, N}},
         ""},
        {"control bytes after the last token",
         "inst \x01\x02",
         false,
         false,
         {{0, 4, K}, {4, 1, N}, {5, 1, N}, {6, 1, N}},
         ""},
        {"bytes beyond ASCII in a string",
         "outs \"\x80\xff\"",
         true,
         true,
         {{0, 4, K}, {4, 1, N}, {5, 4, S}},
         ""},
        {"string closed on caret line, live off",
         "outs \"x\"y",
         true,
         false,
         {{0, 9, E}},
         "string closed but token continues"},
        {"finding on another line",
         "setv 1 2",
         false,
         true,
         {{0, 8, E}},
         "mismatch on token 2 expected variable got integer"},
        {"finding on caret line keeps colours",
         "setv 1 2",
         true,
         true,
         {{0, 4, K}, {4, 1, N}, {5, 1, N}, {6, 1, N}, {7, 1, N}},
         "mismatch on token 2 expected variable got integer"},
        {"findings ignored when live off",
         "setv 1 2",
         false,
         false,
         {{0, 4, K}, {4, 1, N}, {5, 1, N}, {6, 1, N}, {7, 1, N}},
         ""},
        {"lexical error, live off", "outs \"open", false, false, {}, ""},
        {"lexical error, live on", "outs \"open", false, true, {{0, 10, E}}, "open string"},
        {"lexical error on caret line colours the complete tokens",
         "outs \"open",
         true,
         false,
         {{0, 4, K}, {4, 1, N}},
         ""},
        {"invalid character on caret line",
         "setv va00 ]",
         true,
         false,
         {{0, 4, K}, {4, 1, N}, {5, 4, K}, {9, 1, N}},
         ""},
    };
    return cases;
}

class LineColouring : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override { LoadEditorFixture(data); }
    TSyntaxData data;
    TCAOSLineColourer colourer;
    TRecordingMessageSink messages;
};

TEST_P(LineColouring, RangesAndErrorText) {
    const ColourCase& c = ColourCases()[GetParam()];
    TLineColouring out;
    out.errorText = "stale";
    colourer.Colour(c.line, c.caret, c.live, data, messages, out);
    std::vector<Range> got;
    for (int i = 0; i < out.count; ++i)
        got.emplace_back(out.ranges[i].start, out.ranges[i].length, out.ranges[i].style);
    EXPECT_EQ(got, c.ranges) << c.name;
    EXPECT_EQ(out.errorText, c.errorText) << c.name;
    EXPECT_FALSE(out.outOfStep) << c.name;
    EXPECT_TRUE(messages.messages.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LineColouring, ::testing::Range<size_t>(0, ColourCases().size()));

// Tokens that do not fit their line can only come from a fault inside the
// program; the walk notices them instead of colouring past them.
TEST(LineColouringLimits, TokensThatDoNotFitTheLinePutTheWalkOutOfStep) {
    struct Token {
        int start, length;
        const char* text;
    };
    struct Case {
        const char* what;
        const char* line;
        std::vector<Token> tokens;
        bool endsEarly;
        bool outOfStep;
    };
    const Case cases[] = {
        {"tokens that fit", "inst endm", {{0, 4, "inst"}, {5, 4, "endm"}}, false, false},
        {"a token past the line's end", "inst", {{0, 5, "inst"}}, false, true},
        {"overlapping tokens", "inst endm", {{0, 4, "inst"}, {3, 4, "endm"}}, false, true},
        {"a word between tokens", "inst x endm", {{0, 4, "inst"}, {7, 4, "endm"}}, false, true},
        {"a word after the last token", "inst endm", {{0, 4, "inst"}}, false, true},
        {"the unfinished rest of the caret line", "inst \"ab", {{0, 4, "inst"}}, true, false},
        {"an empty token", "inst", {{0, 0, ""}}, false, true},
    };
    for (const Case& c : cases) {
        auto set = std::make_unique<TTokenSet>();
        for (const Token& t : c.tokens) {
            TTokenInfo& token = set->Add();
            token.start = t.start;
            token.length = t.length;
            token.text = t.text;
        }
        TLineColouring out;
        ColourTokens(c.line, 0, *set, set->Count(), c.endsEarly, out);
        EXPECT_EQ(out.outOfStep, c.outOfStep) << c.what;
    }
}

TEST(LineColouringLimits, ALineNeedingMoreRangesThanTheControlHoldsStopsAtTheLimit) {
    TSyntaxData data;
    LoadEditorFixture(data);
    TCAOSLineColourer colourer;
    TRecordingMessageSink messages;
    TLineColouring out;
    std::string line;
    for (int i = 0; i < 100; ++i)
        line += "va00 ";
    colourer.Colour("setv " + line, true, false, data, messages, out);
    ASSERT_EQ(out.count, kMaxStyledRanges);
    // setv and its blank, then a keyword and a blank per variable: the last slot is the 63rd.
    EXPECT_EQ(out.ranges[kMaxStyledRanges - 1].start, 5 + 5 * 62);
    EXPECT_FALSE(out.outOfStep);
}

TEST(StatusLine, NamesTheLineAndItsProblem) {
    EXPECT_EQ(StatusLineText(0, ""), "Line 0, no problems.");
    EXPECT_EQ(StatusLineText(12, "too many parameters"), "Line 12, too many parameters.");
}

struct IndentCase {
    std::vector<std::string> lines;
    int depth;
};

TEST(AutoIndent, DepthFromTheBlocksOfTheLinesAbove) {
    TSyntaxData data;
    LoadEditorFixture(data);
    const std::vector<IndentCase> cases = {
        {{"iscr", "doif va00 eq 1"}, 2},
        {{"iscr", "doif va00 eq 1", "endi"}, 1},
        // a new script part starts at depth 0, whatever was left open
        {{"ISCR", "", "  * doif", "\"text\" doif", "scrp 1 2 3 4"}, 1},
        // closers without an opener do not take the depth below 0
        {{"endm", "endi"}, 0},
        {{"iscr", "doif va00 eq 1 setv va00 2 endi"}, 1},
        {{"setv va00 1", "inst"}, 0},
    };
    for (const IndentCase& c : cases) {
        EXPECT_EQ(AutoIndentDepth(c.lines, static_cast<int>(c.lines.size()), data), c.depth)
            << c.lines[0];
    }
    EXPECT_EQ(AutoIndentDepth({"iscr", "doif"}, 1, data), 1);
    EXPECT_EQ(AutoIndentPrefix(2), "    ");
    EXPECT_EQ(AutoIndentPrefix(-1), "");
}

TEST(AutoIndent, IndentedLinesFollowTheBlocks) {
    TSyntaxData data;
    LoadEditorFixture(data);
    EXPECT_EQ(IndentedLines({"iscr", "\t doif va00 eq 1", "* note", "setv va00 1", "   ", "   endi",
                             "endm", "  scrp 1 2 3 4", "inst", "endm"},
                            data),
              (std::vector<std::string>{"iscr", "  doif va00 eq 1", "    * note", "    setv va00 1",
                                        "", "  endi", "endm", "scrp 1 2 3 4", "  inst", "endm"}));
}

} // namespace
