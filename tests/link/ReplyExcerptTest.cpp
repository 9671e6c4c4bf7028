// What a window shows of a game's reply: short replies whole, long ones cut
// with what was left out said.
#include "link/ReplyExcerpt.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplyExcerpt, LongLinesAndLongRepliesAreCutAndSaySo) {
    const struct {
        const char* what;
        std::string reply;
        std::string shown;
    } cases[] = {
        {"empty", "", ""},
        {"short, lines kept", "ab\ncd\r\n\nef", "ab\ncd\r\n\nef"},
        {"ten bytes exactly", "012\n456\n89", "012\n456\n89"},
        {"one long line", std::string(25, 'x'), "xxxx [... 21 more characters on this line]"},
        {"a long line among short ones", "ab\n" + std::string(9, 'y') + "\ncd\n",
         "ab\nyyyy [... 5 more characters on this line]\ncd\n"},
        {"many short lines", "a\nb\nc\nd\ne\nf\ng\nh\n",
         "a\nb\nc\nd\ne\n[... 6 more characters of the reply not shown]"},
        {"room ends within a line", "abc\ndefg\nhijk",
         "abc\ndefg\nh\n[... 3 more characters of the reply not shown]"},
        {"huge single line", std::string(30000000, 'z'),
         "zzzz [... 29999996 more characters on this line]"},
        {"six lines exactly", "a\n\nb\n\nc\n", "a\n\nb\n\nc\n"},
        {"more lines than room", std::string(7, '\n'),
         std::string(6, '\n') + "[... 1 more characters of the reply not shown]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReplyExcerpt(c.reply, {10, 4, 6}), c.shown);
    }
}

} // namespace
