#include "aids/CalculatorFragment.h"
#include "aids/AidTables.h"

#include <gtest/gtest.h>

TEST(CalculatorFragment, Conditions) {
    struct Case {
        const char* kind;
        TComparison first;
        const char* joiner;
        TComparison second;
        const char* fragment;
    } cases[] = {
        {"doif", {"ov00", ">", "5"}, "None", {"va00", "=", "1"}, "doif ov00 > 5"},
        {"elif", {"va00", "=", "1"}, "AND", {"ov01", "<>", "0"}, "elif va00 = 1 AND ov01 <> 0"},
        {"doif", {"ov02", "<=", "va03"}, "OR", {"", "", ""}, "doif ov02 <= va03 OR   "},
        {"doif", {"", "", ""}, "", {"ov01", "<", "2"}, "doif   "},
        {"doif", {"targ", ">=", "null"}, "", {}, "doif targ >= null"},
        {"elif", {"a", "=", "b"}, "and", {"c", "=", "d"}, "elif a = b"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ConditionFragment(k.kind, k.first, k.joiner, k.second), k.fragment);
}

TEST(CalculatorFragment, ChemicalAndFlagValues) {
    EXPECT_EQ(ChemFragment(35), "chem 35");
    EXPECT_EQ(ChemFragment(0), "chem 0");
    EXPECT_EQ(ChemFragment(-1), "chem -1");
    EXPECT_EQ(FlagsFragment("attr", FlagSum(AttributeFlags(), {false, true, false, false, false,
                                                               false, false, true})),
              "attr 130");
    EXPECT_EQ(FlagsFragment("attr", FlagSum(AttributeFlags(), std::vector<bool>(10, true))),
              "attr 1023");
    EXPECT_EQ(FlagsFragment("bhvr", 0), "bhvr 0");
}
