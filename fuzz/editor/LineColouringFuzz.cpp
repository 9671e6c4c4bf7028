// Colouring arbitrary lines and checking that the colours agree with the
// tokeniser: every token it finds gets one range of its style at its place,
// the ranges stay inside the line in order, and colouring never reports
// itself out of step. The first byte chooses the caret line and live
// checking; the rest is the line.
#include "base/AsciiCase.h"
#include "caos/FuzzSyntaxData.h"
#include "caos/NoMessageSink.h"
#include "editor/CAOSLineColouring.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The ranges lie inside the line, each after the one before.
void CheckRanges(const TLineColouring& out, size_t length) {
    size_t end = 0;
    for (int i = 0; i < out.count; ++i) {
        const TStyledRange& range = out.ranges[i];
        Require(range.start >= 0 && range.length > 0);
        Require(static_cast<size_t>(range.start) >= end);
        end = static_cast<size_t>(range.start) + static_cast<size_t>(range.length);
        Require(end <= length);
    }
}

// Where the colourer walked the tokens, each token the tokeniser read has
// its range, until the ranges run out.
void CheckTokens(const TLineColouring& out, const std::string& lower, const TTokenSet& set,
                 int complete) {
    const size_t offset = static_cast<size_t>(TrimCAOS(lower).data() - lower.data());
    int i = 0;
    for (int t = 1; t <= complete; ++t) {
        const TTokenInfo& token = set.Token(t);
        const auto start = static_cast<int32_t>(offset) + token.start;
        while (i < out.count && out.ranges[i].start < start)
            ++i;
        if (i == out.count) {
            Require(out.count == kMaxStyledRanges);
            return;
        }
        const TStyledRange& range = out.ranges[i];
        Require(range.start == start);
        if (token.text[0] == '*') {
            Require(range.style == lsComment &&
                    static_cast<size_t>(range.start + range.length) == lower.size());
            return;
        }
        Require(range.length == token.length);
        Require((range.style == lsKeyword) == token.isKeyword);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0)
        return 0;
    static TCAOSLineColourer colourer;
    static TNoMessageSink messages;
    static TLineColouring out;
    static auto set = std::make_unique<TTokenSet>();
    const bool caret = bytes[0] & 1;
    const bool live = bytes[0] & 2;
    const std::string_view line(reinterpret_cast<const char*>(bytes) + 1, size - 1);

    colourer.Colour(line, caret, live, FuzzSyntaxData(), messages, out);
    Require(!out.outOfStep);
    Require(out.errorText.rfind("internal error", 0) != 0);
    CheckRanges(out, line.size());

    const std::string lower = LowerAscii(line);
    const std::string_view trimmed = TrimCAOS(lower);
    if (trimmed.empty() || trimmed[0] == '*')
        return 0;
    bool finished = true;
    try {
        TokenizeLine(*set, trimmed, FuzzSyntaxData());
    } catch (const ECAOSLexicalError&) {
        finished = false;
    }
    // A line painted red as a whole, or left uncoloured, has no token ranges.
    if (out.count == 0 || (out.count == 1 && out.ranges[0].style == lsError))
        return 0;
    CheckTokens(out, lower, *set, set->Count() - (finished ? 0 : 1));
    return 0;
}
