#include "caos/StatementWalk.h"
#include "caos/BlockFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class StatementWalk : public ::testing::Test {
protected:
    void SetUp() override { LoadBlockFixture(data); }
    void Walk(const std::string& line) {
        TokenizeLine(*set, line, data);
        walk.Walk(*set, set->Count(), data);
    }

    TSyntaxData data;
    std::unique_ptr<TTokenSet> set = std::make_unique<TTokenSet>();
    TStatementWalk walk;
};

} // namespace

TEST_F(StatementWalk, RolesOfEachPosition) {
    Walk("setv va00 rand 1 2 kill targ");
    struct Expect {
        int position;
        TValueType wanted;
        int owner, parameter;
    } expected[] = {
        {1, vtCommand, 0, 0}, {2, vtVariable, 1, 1}, {3, vtAnything, 1, 2}, {4, vtInteger, 3, 1},
        {5, vtInteger, 3, 2}, {6, vtCommand, 0, 0},  {7, vtAgent, 6, 1},    {8, vtCommand, 0, 0},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(walk.Role(e.position).wanted, e.wanted) << e.position;
        EXPECT_EQ(walk.Role(e.position).owner, e.owner) << e.position;
        EXPECT_EQ(walk.Role(e.position).parameter, e.parameter) << e.position;
    }
    EXPECT_TRUE(walk.IsStatementStart(6));
    // the command record of targ, not the agent record the tokeniser chose
    EXPECT_EQ(walk.Role(6).keyword->name, "kill");
    EXPECT_EQ(walk.Role(7).keyword->resultType, vtAgent);
}

TEST_F(StatementWalk, WhatThePositionAfterTheLineWants) {
    struct Case {
        const char* line;
        TValueType wanted;
        int owner, parameter;
    } cases[] = {
        {"setv", vtVariable, 1, 1},
        {"setv va00", vtAnything, 1, 2},
        {"setv va00 rand", vtInteger, 3, 1},
        {"setv va00 1", vtCommand, 0, 0},
        {"doif", vtAnything, 1, 1},
        {"doif va00", vtCondition, 1, 1},
        {"doif va00 eq", vtAnything, 1, 1},
        {"doif va00 eq 1 and", vtAnything, 1, 1},
        {"kill targ targ", vtAgent, 3, 1},
        {"gsub", vtLabel, 1, 1},
        {"5", vtUnknown, 0, 0},
        {"inst * note", vtUnknown, 0, 0},
    };
    for (const Case& c : cases) {
        Walk(c.line);
        const TTokenRole& role = walk.Role(walk.Count() + 1);
        EXPECT_EQ(role.wanted, c.wanted) << c.line;
        EXPECT_EQ(role.owner, c.owner) << c.line;
        EXPECT_EQ(role.parameter, c.parameter) << c.line;
    }
}
