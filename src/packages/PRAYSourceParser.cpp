#include "packages/PRAYSourceParser.h"

#include "base/AsciiCase.h"

#include <cctype>
#include <limits>

namespace {

enum class TTokenKind { End, Word, String, Integer, At };

struct TToken {
    TTokenKind kind = TTokenKind::End;
    std::string text;
    int64_t integer = 0;
    int line = 1;
    int column = 1;
};

// Splits the text into words, strings, integers and '@', passing over
// comments: "(-" to "-)" and '#' to the end of a line.
class TSourceLexer {
public:
    explicit TSourceLexer(std::string_view text) : text_(text) {}

    bool Next(TToken& token, TPRAYSourceError& error) {
        if (!SkipBlanksAndComments(error))
            return false;
        token = TToken{};
        token.line = line_;
        token.column = column_;
        if (pos_ >= text_.size())
            return true;
        char c = text_[pos_];
        if (c == '"')
            return ReadString(token, error);
        if (c == '@') {
            Advance();
            token.kind = TTokenKind::At;
            return true;
        }
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c)))
            return ReadInteger(token, error);
        while (pos_ < text_.size() && !IsBlank(text_[pos_]) && text_[pos_] != '"' &&
               text_[pos_] != '#')
            token.text += Advance();
        token.kind = TTokenKind::Word;
        return true;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    char Advance() {
        char c = text_[pos_++];
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        return c;
    }

    bool SkipBlanksAndComments(TPRAYSourceError& error) {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (IsBlank(c)) {
                Advance();
            } else if (c == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    Advance();
            } else if (text_.compare(pos_, 2, "(-") == 0) {
                int line = line_, column = column_;
                size_t end = text_.find("-)", pos_ + 2);
                if (end == std::string_view::npos) {
                    error = {line, column, "the comment that starts here is not closed with -)"};
                    return false;
                }
                while (pos_ < end + 2)
                    Advance();
            } else {
                return true;
            }
        }
        return true;
    }

    bool ReadString(TToken& token, TPRAYSourceError& error) {
        Advance();
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = Advance();
            if (c == '\\' && pos_ < text_.size()) {
                char e = Advance();
                token.text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
            } else {
                token.text += c;
            }
        }
        if (pos_ >= text_.size()) {
            error = {token.line, token.column, "the string that starts here is not closed"};
            return false;
        }
        Advance();
        token.kind = TTokenKind::String;
        return true;
    }

    bool ReadInteger(TToken& token, TPRAYSourceError& error) {
        std::string digits(1, Advance());
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            digits += Advance();
        bool negative = digits[0] == '-';
        if (digits.size() == (negative ? 1u : 0u) || digits.size() > 11) {
            error = {token.line, token.column, "expected a whole number, found " + digits};
            return false;
        }
        int64_t value = std::stoll(digits);
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            error = {token.line, token.column, digits + " does not fit in 32 bits"};
            return false;
        }
        token.kind = TTokenKind::Integer;
        token.integer = value;
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

std::string Describe(const TToken& token) {
    switch (token.kind) {
    case TTokenKind::End:
        return "the end of the text";
    case TTokenKind::String:
        return "a string";
    case TTokenKind::Integer:
        return "the number " + std::to_string(token.integer);
    case TTokenKind::At:
        return "@";
    case TTokenKind::Word:
        break;
    }
    return token.text;
}

class TSourceParser {
public:
    TSourceParser(std::string_view text, TPRAYSourceError& error) : lexer_(text), error_(error) {}

    bool Parse(TPRAYSourceDocument& document) {
        if (!Read())
            return false;
        if (current_.kind != TTokenKind::String || !EqualIgnoringAsciiCase(current_.text, "en-GB"))
            return Fail("expected the language marker \"en-GB\" first");
        if (!Read())
            return false;
        while (current_.kind != TTokenKind::End) {
            if (current_.kind != TTokenKind::Word)
                return Fail("expected group or inline");
            std::string word = LowerAscii(current_.text);
            if (word == "group") {
                if (!Group(document))
                    return false;
            } else if (word == "inline") {
                if (!Inline(document))
                    return false;
            } else {
                return Fail("expected group or inline");
            }
        }
        return true;
    }

private:
    bool Read() { return lexer_.Next(current_, error_); }

    bool Fail(const std::string& expected) {
        error_ = {current_.line, current_.column, expected + ", found " + Describe(current_)};
        return false;
    }

    // TYPE "name" after the keyword.
    bool BlockHead(const std::string& keyword, TPRAYSourceBlock& block) {
        block.line = current_.line;
        if (!Read())
            return false;
        if (current_.kind != TTokenKind::Word || current_.text.size() != 4)
            return Fail("expected a four-character block type after " + keyword);
        block.type = current_.text;
        if (!Read())
            return false;
        if (current_.kind != TTokenKind::String)
            return Fail("expected a quoted block name after " + keyword + " " + block.type);
        block.name = current_.text;
        return Read();
    }

    bool Group(TPRAYSourceDocument& document) {
        TPRAYSourceBlock block;
        if (!BlockHead("group", block))
            return false;
        while (current_.kind == TTokenKind::String) {
            TPRAYSourceTag tag;
            tag.name = current_.text;
            tag.line = current_.line;
            if (!Read() || !TagValue(tag))
                return false;
            block.tags.push_back(std::move(tag));
        }
        document.blocks.push_back(std::move(block));
        return true;
    }

    bool TagValue(TPRAYSourceTag& tag) {
        if (current_.kind == TTokenKind::Integer) {
            tag.isInteger = true;
            tag.integer = static_cast<int32_t>(current_.integer);
        } else if (current_.kind == TTokenKind::String) {
            tag.text = current_.text;
        } else if (current_.kind == TTokenKind::At) {
            if (!Read())
                return false;
            if (current_.kind != TTokenKind::String)
                return Fail("expected a quoted file name after @");
            tag.file = current_.text;
        } else {
            return Fail("expected a number, a quoted string or @ \"file\" as the value of \"" +
                        tag.name + "\"");
        }
        return Read();
    }

    bool Inline(TPRAYSourceDocument& document) {
        TPRAYSourceBlock block;
        block.isInline = true;
        if (!BlockHead("inline", block))
            return false;
        if (current_.kind != TTokenKind::String)
            return Fail("expected the quoted file name of inline " + block.type + " \"" +
                        block.name + "\"");
        block.file = current_.text;
        document.blocks.push_back(std::move(block));
        return Read();
    }

    TSourceLexer lexer_;
    TPRAYSourceError& error_;
    TToken current_;
};

} // namespace

std::string TPRAYSourceError::Text(const std::string& path) const {
    return path + " line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           message;
}

bool ParsePRAYSource(std::string_view text, TPRAYSourceDocument& document,
                     TPRAYSourceError& error) {
    document = TPRAYSourceDocument{};
    return TSourceParser(text, error).Parse(document);
}

std::string QuotePRAYSourceString(std::string_view text, bool escapeLineEnds) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\', out += c;
        else if (c == '\n' && escapeLineEnds)
            out += "\\n";
        else if (c == '\r' && escapeLineEnds)
            out += "\\r";
        else
            out += c;
    }
    return out + "\"";
}
