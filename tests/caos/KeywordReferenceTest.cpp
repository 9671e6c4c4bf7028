#include "caos/KeywordReference.h"
#include "caos/CaosFixture.h"

#include <gtest/gtest.h>

namespace {
using Names = std::vector<std::string>;
}

TEST(KeywordReference, CategoriesListTheirRecordsInFileOrder) {
    TSyntaxData data;
    LoadFixture(data);
    ASSERT_EQ(kReferenceCategories.size(), 8u);
    const Names expected[] = {
        {"setv", "doif", "inst", "endm", "targ", "new: simp", "gsub", "outs"},
        {"rand", "va00", "targ", "face", "face"},
        {"va00"},
        {"rand", "face"},
        {},
        {"face"},
        {},
        {"targ"},
    };
    for (int category = 0; category < 8; ++category)
        EXPECT_EQ(CategoryKeywordNames(data, category), expected[category]) << category;
    EXPECT_EQ(CategoryKeywordNames(data, 8), Names{});
    EXPECT_EQ(CategoryLookupContext(kCommandCategory), vtCommand);
    EXPECT_EQ(CategoryLookupContext(kNonCommandCategory), vtNonCommand);
}

TEST(KeywordReference, DescriptionLinesOfOneAndOfAllRecords) {
    TSyntaxData data;
    LoadFixture(data);
    EXPECT_EQ(KeywordDescriptionText(*data.GetKeywordData("setv", vtCommand)),
              "Keyword: setv\nLong Desc: Sets var to value\nShort Desc: Set a variable\n"
              "Return Type: command\n\nIt has 2 parameters.\n\n"
              "Param 1 is named var and of type variable.\n\n"
              "Param 2 is named value and of type anything.\n");
    EXPECT_EQ(DescribeAllRecords(data, "INST"),
              "Keyword: inst\nLong Desc: \nShort Desc: Instant\nReturn Type: command\n\n"
              "It has 0 parameters.\n");
    const std::string targ = DescribeAllRecords(data, "targ");
    EXPECT_LT(targ.find("Return Type: agent"), targ.find("Return Type: command"));
    EXPECT_EQ(DescribeAllRecords(data, "zork"), "");
}

TEST(KeywordReference, FilterIsASubstringInAnyCase) {
    const struct {
        const char* name;
        const char* filter;
        bool match;
    } cases[] = {
        {"new: simp", "SIM", true}, {"setv", "", true},    {"setv", "etv", true},
        {"setv", "setvx", false},   {"setv", "vs", false}, {"targ", "TARG", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameMatchesFilter(c.name, c.filter), c.match) << c.name << "/" << c.filter;
}
