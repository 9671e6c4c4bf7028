#include "caos/unitTokeniser.h"

#include "base/AsciiCase.h"

#include <charconv>
#include <cmath>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional minus sign and decimal digits, within 32 bits. '+' and '$' hex
// are not CAOS and are not accepted.
bool ToInteger(std::string_view t, int32_t& value) {
    size_t start = (!t.empty() && t[0] == '-') ? 1 : 0;
    if (start == t.size())
        return false;
    for (size_t i = start; i < t.size(); ++i)
        if (!IsDigit(t[i]))
            return false;
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// An optional minus sign, digits with an optional '.', an optional exponent.
// Checked by hand so that "inf", "nan", hex floats and decimal commas never
// pass; the value then comes from the locale-free from_chars.
bool ToFloat(std::string_view t, double& value) {
    size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i]))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            ++i;
        size_t exponentDigits = 0;
        while (i < t.size() && IsDigit(t[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, value);
    if (ptr != end)
        return false;
    if (ec == std::errc::result_out_of_range && t.find_first_of("eE") != std::string_view::npos &&
        t.find("e-") == std::string_view::npos && t.find("E-") == std::string_view::npos)
        value = t[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    else if (ec == std::errc::result_out_of_range)
        value = 0;
    return true;
}

class TTokenReader {
public:
    TTokenReader(TTokenInfo& token, std::string_view text, TValueType context,
                 const TSyntaxData& data, int depth = 0)
        : token_(token), text_(TrimCAOS(text)), context_(context), data_(data), depth_(depth) {}

    // Where the token read starts, counted from the start of text.
    size_t Offset(std::string_view text) const {
        return static_cast<size_t>(text_.data() - text.data());
    }

    std::string_view Read();

private:
    bool ScanCharacter(size_t p);
    bool CloseQuoted(size_t p, char c);
    void Finish(size_t p);

    TTokenInfo& token_;
    std::string_view text_;
    TValueType context_;
    const TSyntaxData& data_;
    int depth_; // prefix words read in a row, bounded so hostile lines cannot exhaust the stack
    bool inString_ = false;
    bool inByteString_ = false;
    bool escapePending_ = false;
    size_t consumed_ = 0; // characters of text_ the token covers
};

std::string_view TTokenReader::Read() {
    token_.Reset();
    size_t n = text_.size();
    size_t p = 1;
    for (; p <= n; ++p)
        if (!ScanCharacter(p))
            break;
    if (token_.text.empty())
        throw ECAOSEmptyString();
    if (inString_)
        throw ECAOSOpenString("open string");
    if (inByteString_)
        throw ECAOSOpenString("open bytestring");
    if (escapePending_)
        throw ECAOSInvalidEscape("open escape");
    token_.length = static_cast<int32_t>(consumed_);
    return consumed_ >= n ? std::string_view() : text_.substr(consumed_);
}

// Handles the character at 1-based position p; false stops the scan there.
bool TTokenReader::ScanCharacter(size_t p) {
    char c = text_[p - 1];
    size_t n = text_.size();
    if (escapePending_) {
        escapePending_ = false;
        if (c != 'n' && c != '"' && c != '\\')
            throw ECAOSInvalidEscape(std::string("invalid escape ") + c);
    } else if (c == '\\') {
        if (!inString_)
            throw ECAOSInvalidEscape("escape not allowed outside string");
        escapePending_ = true;
    } else if (!inString_ && !inByteString_) {
        if (IsBlank(c)) {
            Finish(p);
            return false;
        }
        if (c == '"') {
            if (p != 1)
                throw ECAOSInvalidChar("unexpected \"");
            inString_ = true;
        } else if (c == '[') {
            if (p != 1)
                throw ECAOSInvalidChar("unexpected [");
            inByteString_ = true;
        } else if (c == ']') {
            throw ECAOSInvalidChar("unexpected ]");
        }
    } else if ((inString_ && c == '"') || (inByteString_ && c == ']')) {
        return CloseQuoted(p, c);
    }
    token_.text.push_back(c);
    if (p == n)
        Finish(p);
    return true;
}

bool TTokenReader::CloseQuoted(size_t p, char c) {
    if (p < text_.size() && !IsBlank(text_[p]))
        throw ECAOSStringClosed();
    inString_ = inByteString_ = false;
    token_.text.push_back(c);
    Finish(p);
    return false;
}

// ClassifyToken: decides the token's type once its text is complete.
void TTokenReader::Finish(size_t p) {
    TTokenInfo& t = token_;
    t.isKeyword = false;
    // Every character read so far is the line's own, in order.
    consumed_ = t.text.size();
    if (ToInteger(t.text, t.integerValue)) {
        t.type = vtInteger;
        return;
    }
    if (ToFloat(t.text, t.floatValue)) {
        t.type = vtFloat;
        return;
    }
    if (t.text[0] == '"') {
        t.type = vtString;
        return;
    }
    if (t.text[0] == '[') {
        t.type = vtByteString;
        return;
    }
    if (data_.IsPrefixWord(t.text)) {
        if (depth_ >= kMaxTokens)
            throw ECAOSLexicalError("too many tokens");
        TTokenInfo second;
        const std::string_view after = text_.substr(p);
        TTokenReader secondReader(second, after, context_, data_, depth_ + 1);
        secondReader.Read();
        // The keyword's text has one blank between its words, however many
        // blanks and control characters stand between them in the line.
        t.text += ' ';
        t.text += second.text;
        consumed_ = p + secondReader.Offset(after) + static_cast<size_t>(second.length);
    }
    t.keyword = data_.GetKeywordData(t.text, context_);
    t.isKeyword = t.keyword != nullptr;
    t.type = t.keyword ? t.keyword->resultType : vtUnknown;
}

} // namespace

void TTokenInfo::Reset() {
    type = vtUnknown;
    isKeyword = false;
    keyword = nullptr;
    integerValue = 0;
    floatValue = 0;
    start = 0;
    length = 0;
    text.clear();
}

TTokenInfo& TTokenSet::Add() {
    if (count_ >= kMaxTokens)
        throw ECAOSLexicalError("too many tokens");
    TTokenInfo& token = tokens_[count_++];
    token.Reset();
    return token;
}

std::string_view TrimCAOS(std::string_view text) {
    size_t start = 0, end = text.size();
    while (start < end && IsCAOSSpace(text[start]))
        ++start;
    while (end > start && IsCAOSSpace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

std::string_view ParseToken(TTokenInfo& token, std::string_view text, TValueType context,
                            const TSyntaxData& data) {
    TTokenReader reader(token, text, context, data);
    const std::string_view rest = reader.Read();
    token.start = static_cast<int32_t>(reader.Offset(text));
    return rest;
}

void TokenizeLine(TTokenSet& set, std::string_view line, const TSyntaxData& data) {
    set.Clear();
    std::string_view rest = line;
    while (!rest.empty()) {
        TValueType context = vtNonCommand;
        if (set.Count() == 0)
            context = vtCommand;
        else if (EqualIgnoringAsciiCase(TrimCAOS(rest), "face") &&
                 EqualIgnoringAsciiCase(set.Token(1).text, "setv"))
            context = vtInteger;
        TTokenInfo& token = set.Add();
        const size_t offset = static_cast<size_t>(rest.data() - line.data());
        rest = ParseToken(token, rest, context, data);
        token.start += static_cast<int32_t>(offset);
    }
}
