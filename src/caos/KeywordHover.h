// The keyword under a column of a script line, as the statement walk chose
// its record, and which of its parameters the caret stands in: what the
// editor's hover shows.
#pragma once

#include "caos/unitSyntaxInformation.h"

#include <string>
#include <string_view>

struct THoveredKeyword {
    const TKeywordInfo* keyword = nullptr; // nullptr: no keyword at the column
    int caretParameter = 0; // 1-based parameter of keyword holding the caret; 0 when none
};

// caretColumn is the caret's column on the same line, or -1 when it is elsewhere.
THoveredKeyword KeywordAtColumn(std::string_view line, int column, int caretColumn,
                                const TSyntaxData& data);

// The name of the subroutine a gsub at column calls (the column on gsub or
// on its label), in lower case; empty when there is none.
std::string CalledSubroutineAt(std::string_view line, int column);

// "<b>name</b> (result type)", the parameters with the caret's in bold, and
// the short description, as rich text for a tooltip.
std::string HoverText(const THoveredKeyword& hovered);
