#include "caos/CaosFixture.h"
#include "caos/unitTokeniser.h"

#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>

namespace {

class Tokeniser : public ::testing::Test {
protected:
    void SetUp() override { LoadFixture(data); }

    // Tokenises and returns the lexical error's message, or "" when none.
    std::string Run(const std::string& line) {
        try {
            TokenizeLine(*set, line, data);
        } catch (const ECAOSLexicalError& e) {
            return e.what();
        }
        return {};
    }

    TSyntaxData data;
    std::unique_ptr<TTokenSet> set = std::make_unique<TTokenSet>();
};

} // namespace

TEST_F(Tokeniser, LexicalErrorsAndTheirClasses) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"outs \"ab\"c", "string closed but token continues"},
        {"outs [1 2]x", "string closed but token continues"},
        {"outs a\"b", "unexpected \""},
        {"outs a[b", "unexpected ["},
        {"outs a]", "unexpected ]"},
        {"outs \"abc", "open string"},
        {"outs [1 2", "open bytestring"},
        {"outs \"a\\qb\"", "invalid escape q"},
        {"outs a\\n", "escape not allowed outside string"},
        {"outs [a\\n]", "escape not allowed outside string"},
        {"outs \"a\\", "open string"},
        {"new:", "empty string"},
        {" \t ", "empty string"},
        {"outs \"a\\n\\\"\\\\\"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.line), c.message) << c.line;

    EXPECT_THROW(TokenizeLine(*set, "outs \"ab\"c", data), ECAOSStringClosed);
    EXPECT_THROW(TokenizeLine(*set, "a\"", data), ECAOSInvalidChar);
    EXPECT_THROW(TokenizeLine(*set, "\"a", data), ECAOSOpenString);
    EXPECT_THROW(TokenizeLine(*set, "a\\", data), ECAOSInvalidEscape);
    EXPECT_THROW(TokenizeLine(*set, " ", data), ECAOSEmptyString);
    TTokenInfo token;
    EXPECT_THROW(ParseToken(token, "", vtCommand, data), ECAOSEmptyString);
    EXPECT_EQ(Run(""), ""); // nothing to read: no tokens
    EXPECT_EQ(set->Count(), 0);
}

TEST_F(Tokeniser, TokensBeforeAnErrorStay) {
    EXPECT_EQ(Run("setv va00 \"abc"), "open string");
    ASSERT_EQ(set->Count(), 3);
    EXPECT_EQ(set->Token(2).text, "va00");
    EXPECT_EQ(set->Token(3).text, "\"abc");
}

TEST_F(Tokeniser, NumbersAndTheirForms) {
    struct Case {
        const char* text;
        TValueType type;
    } cases[] = {
        {"-7", vtInteger},       {"0", vtInteger},   {"2147483647", vtInteger},
        {"2147483648", vtFloat}, {"1.5", vtFloat},   {"1e3", vtFloat},
        {".5", vtFloat},         {"-2.", vtFloat},   {"+5", vtUnknown},
        {"$ff", vtUnknown},      {"inf", vtUnknown}, {"nan", vtUnknown},
        {"0x1p3", vtUnknown},    {"1,5", vtUnknown}, {"1e", vtUnknown},
        {"-", vtUnknown},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(std::string("outs ") + c.text), "") << c.text;
        EXPECT_EQ(set->Token(2).type, c.type) << c.text;
    }
    Run("outs -7 1e3");
    EXPECT_EQ(set->Token(2).integerValue, -7);
    EXPECT_DOUBLE_EQ(set->Token(3).floatValue, 1000.0);
}

TEST_F(Tokeniser, StringsKeepTheirBlanksAndEscapes) {
    ASSERT_EQ(Run("outs \"a b\\\"\" 5"), "");
    ASSERT_EQ(set->Count(), 3);
    EXPECT_EQ(set->Token(2).text, "\"a b\\\"\"");
    EXPECT_EQ(set->Token(2).type, vtString);
    EXPECT_EQ(set->Token(3).type, vtInteger);
    ASSERT_EQ(Run("outs [1 2 3]"), "");
    EXPECT_EQ(set->Token(2).text, "[1 2 3]");
    EXPECT_EQ(set->Token(2).type, vtByteString);
}

TEST_F(Tokeniser, LookupContextFollowsThePlaceInTheLine) {
    ASSERT_EQ(Run("targ targ"), "");
    EXPECT_EQ(set->Token(1).type, vtCommand);
    EXPECT_EQ(set->Token(2).type, vtAgent);
    ASSERT_EQ(Run("setv va00 face"), "");
    EXPECT_EQ(set->Token(3).type, vtInteger);
    ASSERT_EQ(Run("setv va00 face 1"), "");
    EXPECT_EQ(set->Token(3).type, vtString);
    ASSERT_EQ(Run("outs face"), "");
    EXPECT_EQ(set->Token(2).type, vtString);
    ASSERT_EQ(Run("setv va00 FACE"), "");
    EXPECT_EQ(set->Token(3).type, vtInteger);
    ASSERT_EQ(Run("zzzz"), "");
    EXPECT_FALSE(set->Token(1).isKeyword);
    EXPECT_EQ(set->Token(1).type, vtUnknown);
}

TEST_F(Tokeniser, PrefixWordsJoinTheNextWord) {
    ASSERT_EQ(Run("new: simp 2 3 100"), "");
    ASSERT_EQ(set->Count(), 4);
    EXPECT_EQ(set->Token(1).text, "new: simp");
    EXPECT_TRUE(set->Token(1).isKeyword);
    EXPECT_EQ(set->Token(2).text, "2");
    EXPECT_EQ(set->Token(2).type, vtInteger);
}

// Each token's place in the line, whatever blanks and control characters
// stand between tokens or between the words of a two-word keyword.
TEST_F(Tokeniser, TokensKnowTheirPlaceInTheLine) {
    using Place = std::tuple<int, int, std::string>;
    struct Case {
        std::string line;
        std::vector<Place> tokens;
    };
    const Case cases[] = {
        {"new: simp 2", {{0, 9, "new: simp"}, {10, 1, "2"}}},
        {"new:  simp 2", {{0, 10, "new: simp"}, {11, 1, "2"}}},
        {"new:\t \fsimp 2", {{0, 11, "new: simp"}, {12, 1, "2"}}},
        {"new:  simpler 2", {{0, 13, "new: simpler"}, {14, 1, "2"}}},
        {"inst \f endm", {{0, 4, "inst"}, {7, 4, "endm"}}},
        {"outs \"a b\"  [1 2]", {{0, 4, "outs"}, {5, 5, "\"a b\""}, {12, 5, "[1 2]"}}},
        {std::string("va00\x01\x80 \0 1", 10), {{0, 6, "va00\x01\x80"}, {9, 1, "1"}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.line), "") << c.line;
        std::vector<Place> got;
        for (int t = 1; t <= set->Count(); ++t)
            got.emplace_back(set->Token(t).start, set->Token(t).length, set->Token(t).text);
        EXPECT_EQ(got, c.tokens) << c.line;
    }
    TTokenInfo token;
    ParseToken(token, "\t new:   simp", vtCommand, data);
    EXPECT_EQ(std::make_pair(token.start, token.length), std::make_pair(2, 11));
}

TEST_F(Tokeniser, LineLimitsAreLexicalErrors) {
    std::string line = "inst";
    for (int i = 1; i < kMaxTokens; ++i)
        line += " 1";
    EXPECT_EQ(Run(line), "");
    EXPECT_EQ(set->Count(), kMaxTokens);
    EXPECT_EQ(Run(line + " 1"), "too many tokens");

    std::string prefixes;
    for (int i = 0; i < 100000; ++i)
        prefixes += "new: ";
    EXPECT_EQ(Run(prefixes + "simp"), "too many tokens");
}

TEST_F(Tokeniser, ParseTokenReturnsTheRest) {
    TTokenInfo token;
    std::string_view rest = ParseToken(token, "  inst   endm ", vtCommand, data);
    EXPECT_EQ(token.text, "inst");
    EXPECT_TRUE(token.isKeyword);
    EXPECT_EQ(TrimCAOS(rest), "endm");
}
