// Splits one line of CAOS into typed tokens, recognising keywords through the
// keyword database. Lexical faults raise the exception classes below.
#pragma once

#include "base/unitErrorHandler.h"
#include "caos/unitSyntaxInformation.h"

#include <array>
#include <string>
#include <string_view>

class ECAOSLexicalError : public EOrvoError {
public:
    using EOrvoError::EOrvoError;
};
class ECAOSEmptyString : public ECAOSLexicalError {
public:
    ECAOSEmptyString() : ECAOSLexicalError("empty string") {}
};
class ECAOSInvalidChar : public ECAOSLexicalError {
public:
    using ECAOSLexicalError::ECAOSLexicalError;
};
class ECAOSStringClosed : public ECAOSLexicalError {
public:
    ECAOSStringClosed() : ECAOSLexicalError("string closed but token continues") {}
};
class ECAOSOpenString : public ECAOSLexicalError {
public:
    using ECAOSLexicalError::ECAOSLexicalError;
};
class ECAOSInvalidEscape : public ECAOSLexicalError {
public:
    using ECAOSLexicalError::ECAOSLexicalError;
};

struct TTokenInfo {
    TValueType type = vtUnknown;
    bool isKeyword = false;
    const TKeywordInfo* keyword = nullptr; // valid while the line is handled
    int32_t integerValue = 0;
    double floatValue = 0;
    // The token's characters in the text given to TokenizeLine or ParseToken:
    // 0-based start and count. They differ from text's length for a two-word
    // keyword whose words are apart by more than one blank.
    int32_t start = 0;
    int32_t length = 0;
    std::string text;

    void Reset();
};

inline constexpr int kMaxTokens = 150;

// The tokens of one line, numbered from 1. Reusing one set across lines keeps
// the token texts' storage, so tokenising allocates nothing in steady state.
class TTokenSet {
public:
    int Count() const { return count_; }
    TTokenInfo& Token(int number) { return tokens_[number - 1]; }
    const TTokenInfo& Token(int number) const { return tokens_[number - 1]; }
    void Clear() { count_ = 0; }
    // Creates the next token; raises a lexical error past kMaxTokens.
    TTokenInfo& Add();

private:
    std::array<TTokenInfo, kMaxTokens> tokens_;
    int count_ = 0;
};

// Tokenises the line into the set, looking keywords up in data.
// Tokens made before a lexical error stay in the set.
void TokenizeLine(TTokenSet& set, std::string_view line, const TSyntaxData& data);

// Reads one token from the front of text and returns the text after it.
std::string_view ParseToken(TTokenInfo& token, std::string_view text, TValueType context,
                            const TSyntaxData& data);

// Blanks and control characters at both ends removed.
std::string_view TrimCAOS(std::string_view text);
// The characters TrimCAOS removes, which the tokeniser passes over between tokens.
inline bool IsCAOSSpace(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}
