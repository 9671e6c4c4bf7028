#include "editor/CAOSLineColouring.h"

#include "base/AsciiCase.h"

namespace {

void AddRange(TLineColouring& out, size_t start, size_t length, TLineStyle style) {
    // Past the last slot the rest of the line keeps the control's own font.
    if (out.count >= kMaxStyledRanges)
        return;
    out.ranges[out.count++] = {static_cast<int32_t>(start), static_cast<int32_t>(length), style};
}

void ColourWholeLine(TLineColouring& out, size_t length, TLineStyle style) {
    out.count = 0;
    AddRange(out, 0, length, style);
}

} // namespace

TCAOSLineColourer::TCAOSLineColourer() : set_(std::make_unique<TTokenSet>()) {}

void TCAOSLineColourer::Colour(std::string_view S, bool isCaretLine, bool liveChecking,
                               const TSyntaxData& data, TLineColouring& out) {
    out.count = 0;
    out.errorText.clear();
    out.outOfStep = false;
    const std::string_view trimmed = TrimCAOS(S);
    if (trimmed.empty())
        return;
    if (trimmed[0] == '*') {
        AddRange(out, 0, S.size(), lsComment);
        return;
    }
    try {
        if (!Tokenise(S, isCaretLine, liveChecking, data, out))
            return;
        if (liveChecking) {
            SyntaxCheckTokenSet(*set_, findings_);
            out.errorText += FindingsText(findings_);
            if (!out.errorText.empty() && !isCaretLine) {
                ColourWholeLine(out, lower_.size(), lsError);
                return;
            }
        }
        Walk(out);
    } catch (const std::exception& error) {
        out.errorText = std::string("internal error (") + error.what() + ") - report to Quillo";
    }
}

// False when the line is settled without a walk over its tokens.
bool TCAOSLineColourer::Tokenise(std::string_view S, bool isCaretLine, bool liveChecking,
                                 const TSyntaxData& data, TLineColouring& out) {
    lower_.assign(S);
    LowerAsciiInPlace(lower_);
    tokensEndEarly_ = false;
    try {
        TokenizeLine(*set_, TrimCAOS(lower_), data);
    } catch (const ECAOSStringClosed& error) {
        ColourWholeLine(out, lower_.size(), lsError);
        out.errorText = error.what();
        return false;
    } catch (const ECAOSLexicalError& error) {
        if (!isCaretLine) {
            if (liveChecking) {
                ColourWholeLine(out, lower_.size(), lsError);
                out.errorText = error.what();
            }
            return false;
        }
        // The token being read when the error struck is incomplete: its text
        // need not match the line, so the walk ends before it.
        tokensEndEarly_ = true;
    }
    completeTokens_ = set_->Count() - (tokensEndEarly_ ? 1 : 0);
    return true;
}

void TCAOSLineColourer::Walk(TLineColouring& out) {
    const size_t length = lower_.size();
    int t = 1;
    for (size_t a = 0; a < length; ++a) {
        const char c = lower_[a];
        if (c == ' ' || c == '\t') {
            AddRange(out, a, 1, lsNormal);
            continue;
        }
        if (t > completeTokens_) {
            out.outOfStep = !tokensEndEarly_;
            return;
        }
        const TTokenInfo& token = set_->Token(t);
        if (token.text.empty()) {
            out.outOfStep = true;
            return;
        }
        if (token.text[0] == '*') {
            AddRange(out, a, length - a, lsComment);
            return;
        }
        TLineStyle style = lsNormal;
        if (token.isKeyword)
            style = lsKeyword;
        else if (token.type == vtString || token.type == vtByteString)
            style = lsString;
        AddRange(out, a, token.text.size(), style);
        a += token.text.size() - 1;
        ++t;
    }
}

std::string StatusLineText(int line, const std::string& errorText) {
    const std::string prefix = "Line " + std::to_string(line) + ", ";
    return errorText.empty() ? prefix + "no problems." : prefix + errorText + ".";
}
