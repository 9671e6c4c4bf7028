#include "base/LineEnds.h"
#include "base/FileIO.h"

#include <gtest/gtest.h>

// Split into lines and joined again, a file that uses one line end comes
// back as the same bytes; the one line of an empty document is an empty file
// only when the file had no line end.
TEST(LineEnds, LinesComeBackAsTheSameBytes) {
    struct Case {
        const char* text;
        const char* end;
        bool afterLast;
        size_t lines;
    } cases[] = {
        {"a\r\nb\r\n", "\r\n", true, 2}, {"a\nb\n", "\n", true, 2},
        {"a\rb\r", "\r", true, 2},       {"a\r\nb", "\r\n", false, 2},
        {"a\n\n", "\n", true, 2},        {"one line", "\r\n", false, 1},
        {"\r\n", "\r\n", true, 1},       {"\xc3\xa9\n\x80\x9d\n", "\n", true, 2},
    };
    for (const Case& k : cases) {
        const TLineEnds ends = DetectLineEnds(k.text);
        EXPECT_EQ(ends.end, k.end) << k.text;
        EXPECT_EQ(ends.afterLast, k.afterLast) << k.text;
        const std::vector<std::string> lines = SplitLines(k.text);
        EXPECT_EQ(lines.size(), k.lines) << k.text;
        EXPECT_EQ(JoinLines(lines, ends), k.text);
    }
    EXPECT_EQ(JoinLines({""}, DetectLineEnds("")), "");
    // A file that mixes its ends keeps each line's own.
    for (const char* mixed : {"a\r\nb\nc\rd", "a\nb\r\n\r\n", "a\rb\r\nc\r\n", "\n\r\r\n"}) {
        EXPECT_EQ(JoinLines(SplitLines(mixed), DetectLineEnds(mixed)), mixed);
    }
    // Lines added after the last take the first line's end; the old last
    // line, once without an end, gets it too.
    const char* mixed = "a\nb\r\nc";
    EXPECT_EQ(JoinLines({"a", "b", "c", "d"}, DetectLineEnds(mixed)), "a\nb\r\nc\nd");
    EXPECT_EQ(JoinLines({"a", "b"}, TLineEnds()), "a\r\nb\r\n");
}
