// What the keyword reference shows, apart from any window: the categories it
// lists keywords by, the names of a category, and a keyword's description.
#pragma once

#include "caos/unitSyntaxInformation.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::array<const char*, 8> kReferenceCategories = {
    "command", "non-command", "variable", "integer", "float", "string", "byte-string", "agent"};
inline constexpr int kCommandCategory = 0;
inline constexpr int kNonCommandCategory = 1;

// The names of the records of a category in file order, once per record.
std::vector<std::string> CategoryKeywordNames(const TSyntaxData& data, int category);

// The lookup context in which a category's names are described.
TValueType CategoryLookupContext(int category);

// The description lines, each ending in a line break; the last line is the
// empty one after the final break.
std::string KeywordDescriptionText(const TKeywordInfo& keyword);

// The descriptions of every record named name (any case), in file order;
// empty when there is none.
std::string DescribeAllRecords(const TSyntaxData& data, std::string_view name);

// Whether name holds filter as a substring, ignoring ASCII case; an empty
// filter matches every name.
bool NameMatchesFilter(std::string_view name, std::string_view filter);
