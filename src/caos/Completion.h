// The keywords that fit at a caret, from the same statement walk the
// structure check reads lines with: commands at a statement's start, values
// of the wanted type in a parameter position, variables where a variable is
// wanted, comparison operators between a condition's operands.
#pragma once

#include "caos/ScriptCheck.h"
#include "caos/unitSyntaxInformation.h"

#include <string>
#include <string_view>
#include <vector>

struct TCompletionContext {
    TValueType wanted = vtUnknown; // vtUnknown: nothing fits (inside a string, after a comment)
    int wordStart = 0;             // column where the word being typed begins
    std::string prefix;            // that word up to the caret, in lower case
};

// The caret is a column of line (0 to its length).
TCompletionContext CompletionContextAt(std::string_view line, int caret, const TSyntaxData& data);

struct TCompletionEntry {
    std::string name;
    const TKeywordInfo* keyword = nullptr; // nullptr for a comparison operator or joiner
};

// Each fitting name beginning with prefix once, in name order, with the last
// fitting record of that name (the one a lookup would choose).
std::vector<TCompletionEntry> CompletionCandidates(const TSyntaxData& data, TValueType wanted,
                                                   std::string_view prefix);
std::vector<TCompletionEntry> CompletionCandidates(const TSyntaxData& data,
                                                   const TCompletionContext& context);
