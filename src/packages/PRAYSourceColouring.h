// The colouring of PRAY source text, one line at a time: the keywords
// "group" and "inline", quoted strings and comments ("#" to the end of the
// line, "(-" to "-)" across lines).
#pragma once

#include <string>
#include <vector>

enum class TPRAYSourceStyle { Keyword, String, Comment };

struct TPRAYSourceRange {
    int start;
    int length;
    TPRAYSourceStyle style;
};

// The coloured ranges of the line in ascending order; inComment says whether
// the line starts inside a "(- -)" comment and gets whether the next does.
std::vector<TPRAYSourceRange> PRAYSourceLineRanges(const std::string& line, bool& inComment);
