// Catalogue files: which part of a line the editor colours, and the checks
// of their layout. A catalogue is lines of TAG "name" or
// ARRAY [OVERRIDE] "name" count, each followed by quoted strings, one a line;
// "#" starts a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class TCatalogueStyle { Keyword, Comment, Fault };

// Characters [start, start + length) of a line drawn in one style.
struct TCatalogueRange {
    int start;
    int length;
    TCatalogueStyle style;
};

// The colouring of one line: TAG or ARRAY at the very start (exact case, the
// keyword even when more letters follow) in the keyword style; otherwise what follows the first "#"
// in the comment style; otherwise nothing.
std::vector<TCatalogueRange> CatalogueLineColour(std::string_view line);

struct TCatalogueFault {
    int line; // 0-based
    int start;
    int length;
    std::string reason;
};

// Headers whose quoted name is not closed, strings not closed, and ARRAY
// headers whose count differs from the number of strings that follow them,
// in line order, at most one a line.
std::vector<TCatalogueFault> CheckCatalogue(const std::vector<std::string>& lines);

// The colouring of a line with its fault, if any, drawn over it; ascending
// and without overlap.
std::vector<TCatalogueRange> CatalogueLineRanges(std::string_view line,
                                                 const TCatalogueFault* fault);
