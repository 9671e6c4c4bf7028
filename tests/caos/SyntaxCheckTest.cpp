#include "caos/CaosFixture.h"
#include "caos/unitSyntaxCheck.h"
#include "support/RecordingMessageSink.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class SyntaxCheck : public ::testing::Test {
protected:
    void SetUp() override { LoadFixture(data); }

    std::string Check(const std::string& line) {
        TokenizeLine(*set, line, data);
        SyntaxCheckTokenSet(*set, findings, messages);
        return FindingsText(findings);
    }

    TRecordingMessageSink messages;
    TSyntaxData data;
    std::unique_ptr<TTokenSet> set = std::make_unique<TTokenSet>();
    TCAOSErrorList findings;
};

} // namespace

TEST_F(SyntaxCheck, FindingsForTheCommonShapes) {
    struct Case {
        const char* line;
        const char* findings;
    } cases[] = {
        {"setv va00 1", ""},
        {"setv 1 2", "mismatch on token 2 expected variable got integer"},
        {"inst 5", "too many parameters"},
        {"5 inst", "must start with commandtoo many parameters"},
        {"setv va00", "not enough parameters."},
        {"doif va00 eq 5", ""},
        {"doif va00 eq 5 and va00 ne 6", ""},
        {"doif va00 <> 5 or va00 >= rand 1 2", ""},
        {"doif va00 5", "mismatch on token 3 expected condition got integer"},
        {"doif va00 eq", "not enough parameters."},
        {"doif", "not enough parameters."},
        {"setv va00 rand 1 2", ""},
        {"doif rand 1 eq 2",
         "mismatch on token 4 expected integer got unknownmismatch on token 5 expected "
         "condition got integer"},
        {"doif rand 1", "not enough parameters."},
        {"doif zork eq 1", "mismatch on token 2 expected anything got unknown"},
        {"gsub inst", ""},
        {"gsub anyname", ""},
        {"targ targ", ""},
        {"outs face", ""},
        {"setv va00 face", ""},
        {"new: simp 2", ""},
        {"inst inst", "too many parameters"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.line), c.findings) << c.line;
}

TEST_F(SyntaxCheck, FindingFieldsAndTheEndMarker) {
    Check("setv 1 2");
    EXPECT_EQ(findings[0].kind, fkMismatch);
    EXPECT_EQ(findings[0].tokenIndex, 2);
    EXPECT_EQ(findings[0].expected, vtVariable);
    EXPECT_EQ(findings[0].got, vtInteger);
    EXPECT_EQ(findings[1].kind, fkEnd);

    TTokenSet& empty = *set;
    empty.Clear();
    findings[0].kind = fkMismatch;
    SyntaxCheckTokenSet(empty, findings, messages);
    EXPECT_EQ(findings[0].kind, fkEnd);
}

TEST_F(SyntaxCheck, AFullListStopsTheCheck) {
    // Every operand misfits: two findings per condition, far more than fit.
    std::string many = "doif zork eq zork";
    for (int i = 0; i < 30; ++i)
        many += " and zork eq zork";
    Check(many);
    int written = 0;
    while (findings[written].kind != fkEnd)
        ++written;
    EXPECT_EQ(written, kFindingSlots - 1);
}

TEST_F(SyntaxCheck, NonKeywordAfterTheFirstTokenShowsMessage18) {
    // The tokeniser never gives a command-typed token without its record, so
    // the set is altered by hand to reach this guard.
    TokenizeLine(*set, "inst", data);
    set->Token(1).isKeyword = false;
    set->Token(1).keyword = nullptr;
    SyntaxCheckTokenSet(*set, findings, messages);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "E0018: SyntaxCheckTokenSet::ParseKeyword got non-keyword!");
    EXPECT_EQ(messages.messages[0].icon, TMessageIcon::Error);
}
