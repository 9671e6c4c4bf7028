#include "caos/KeywordHover.h"
#include "caos/BlockFixture.h"

#include <gtest/gtest.h>

namespace {

class KeywordHover : public ::testing::Test {
protected:
    void SetUp() override { LoadBlockFixture(data); }
    TSyntaxData data;
};

} // namespace

TEST_F(KeywordHover, TheRecordChosenAtTheColumnAndTheCaretsParameter) {
    //                  0123456789012345678901234
    const char* line = "  setv va00 rand 1 2 kill targ";
    struct Case {
        int column, caret;
        const char* name;
        TValueType result;
        int parameter;
    } cases[] = {
        {2, -1, "setv", vtCommand, 0},
        {5, 7, "setv", vtCommand, 1},
        {4, 12, "setv", vtCommand, 2},
        {12, 17, "rand", vtInteger, 1},
        {14, 19, "rand", vtInteger, 2},
        {3, 17, "setv", vtCommand, 0},
        // the second statement's command record, not the agent record of targ
        {21, 27, "kill", vtCommand, 1},
        {27, -1, "targ", vtAgent, 0},
    };
    for (const Case& c : cases) {
        const THoveredKeyword h = KeywordAtColumn(line, c.column, c.caret, data);
        ASSERT_NE(h.keyword, nullptr) << c.column;
        EXPECT_EQ(h.keyword->name, c.name) << c.column;
        EXPECT_EQ(h.keyword->resultType, c.result) << c.column;
        EXPECT_EQ(h.caretParameter, c.parameter) << c.column;
    }
    for (int column : {0, 1, 6, 17, 40})
        EXPECT_EQ(KeywordAtColumn(line, column, -1, data).keyword, nullptr) << column;
    EXPECT_EQ(KeywordAtColumn("* setv va00 1", 3, -1, data).keyword, nullptr);
    EXPECT_EQ(KeywordAtColumn("TARG targ", 1, -1, data).keyword->resultType, vtCommand);
}

TEST_F(KeywordHover, TextWithTheCaretsParameterInBold) {
    THoveredKeyword h = KeywordAtColumn("setv va00 1", 0, 10, data);
    EXPECT_EQ(HoverText(h),
              "<b>setv</b> (command)<br>var (variable), <b>value (anything)</b><br>Set");
    h = KeywordAtColumn("inst", 0, -1, data);
    EXPECT_EQ(HoverText(h), "<b>inst</b> (command)<br>Instant");
    EXPECT_EQ(HoverText(THoveredKeyword{}), "");
}

TEST(CalledSubroutine, TheLabelOfTheGsubUnderTheColumn) {
    const struct {
        const char* line;
        int column;
        const char* name;
    } cases[] = {
        {"gsub Tick", 0, "tick"},      {"gsub tick", 7, "tick"}, {"  inst gsub a stop", 8, "a"},
        {"  inst gsub a stop", 3, ""}, {"gsub a stop", 9, ""},   {"gsub", 1, ""},
        {"subr tick", 6, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalledSubroutineAt(c.line, c.column), c.name) << c.line << " " << c.column;
}
