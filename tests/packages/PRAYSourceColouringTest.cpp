// The coloured ranges of PRAY source lines, with comments carried across lines.
#include "packages/PRAYSourceColouring.h"

#include <gtest/gtest.h>

namespace {

// "K0-5 S6-9" style: K keyword, S string, C comment, start-end exclusive.
std::string Ranges(const std::string& line, bool& inComment) {
    std::string text;
    for (const TPRAYSourceRange& range : PRAYSourceLineRanges(line, inComment)) {
        const char style = range.style == TPRAYSourceStyle::Keyword  ? 'K'
                           : range.style == TPRAYSourceStyle::String ? 'S'
                                                                     : 'C';
        text += (text.empty() ? "" : " ") + std::string(1, style) + std::to_string(range.start) +
                "-" + std::to_string(range.start + range.length);
    }
    return text;
}

} // namespace

TEST(PRAYSourceColouring, LinesGetTheirRanges) {
    const struct {
        const char* line;
        bool startsInComment;
        const char* ranges;
        bool endsInComment;
    } cases[] = {
        {"group AGNT \"Ball\"", false, "K0-5 S11-17", false},
        {"inline FILE \"a.c16\" \"a.c16\"", false, "K0-6 S12-19 S20-27", false},
        {"\"Script 1\" @ \"s.cos\" # the script", false, "S0-10 S13-20 C21-33", false},
        {"\"a # b\" 1", false, "S0-7", false},
        {"\"say \\\"hi\\\"\" grouping Group", false, "S0-12", false},
        {"(- note -) group", false, "C0-10 K11-16", false},
        {"\"open", false, "S0-5", false},
        {"x (- starts", false, "C2-11", true},
        {"still inside group", true, "C0-18", true},
        {"ends -) inline", true, "C0-7 K8-14", false},
        {"", true, "", true},
    };
    for (const auto& c : cases) {
        bool inComment = c.startsInComment;
        EXPECT_EQ(Ranges(c.line, inComment), c.ranges) << c.line;
        EXPECT_EQ(inComment, c.endsInComment) << c.line;
    }
}
