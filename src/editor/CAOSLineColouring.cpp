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

TLineStyle StyleOf(const TTokenInfo& token) {
    if (token.isKeyword)
        return lsKeyword;
    if (token.type == vtString || token.type == vtByteString)
        return lsString;
    return lsNormal;
}

// One normal entry per blank or control character from a on, up to end or
// the first other character; returns where it stopped.
size_t AddSpaces(TLineColouring& out, std::string_view line, size_t a, size_t end) {
    for (; a < end && IsCAOSSpace(line[a]); ++a)
        AddRange(out, a, 1, lsNormal);
    return a;
}

} // namespace

TCAOSLineColourer::TCAOSLineColourer() : set_(std::make_unique<TTokenSet>()) {}

void TCAOSLineColourer::Colour(std::string_view S, bool isCaretLine, bool liveChecking,
                               const TSyntaxData& data, TMessageSink& sink, TLineColouring& out) {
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
            SyntaxCheckTokenSet(*set_, findings_, sink);
            out.errorText += FindingsText(findings_);
            if (!out.errorText.empty() && !isCaretLine) {
                ColourWholeLine(out, lower_.size(), lsError);
                return;
            }
        }
        const size_t offset = static_cast<size_t>(TrimCAOS(lower_).data() - lower_.data());
        ColourTokens(lower_, offset, *set_, completeTokens_, tokensEndEarly_, out);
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

void ColourTokens(std::string_view line, size_t offset, const TTokenSet& set, int count,
                  bool endsEarly, TLineColouring& out) {
    size_t a = 0;
    for (int t = 1; t <= count; ++t) {
        const TTokenInfo& token = set.Token(t);
        const size_t start = offset + static_cast<size_t>(token.start);
        const bool fits = !token.text.empty() && token.start >= 0 && token.length > 0 &&
                          start >= a && start + static_cast<size_t>(token.length) <= line.size();
        if (!fits || AddSpaces(out, line, a, start) != start) {
            out.outOfStep = true;
            return;
        }
        if (token.text[0] == '*') {
            AddRange(out, start, line.size() - start, lsComment);
            return;
        }
        AddRange(out, start, static_cast<size_t>(token.length), StyleOf(token));
        a = start + static_cast<size_t>(token.length);
    }
    if (AddSpaces(out, line, a, line.size()) != line.size() && !endsEarly)
        out.outOfStep = true;
}

std::string StatusLineText(int line, const std::string& errorText) {
    const std::string prefix = "Line " + std::to_string(line) + ", ";
    return errorText.empty() ? prefix + "no problems." : prefix + errorText + ".";
}
