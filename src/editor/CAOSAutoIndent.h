// How deep a new script line sits inside the blocks opened above it.
#pragma once

#include "caos/unitSyntaxInformation.h"

#include <string>
#include <vector>

// The block depth at line n, counted from the first keyword of lines 0 to
// n - 1 (clamped to lines.size()).
int AutoIndentDepth(const std::vector<std::string>& lines, int n, const TSyntaxData& data);

// The text auto indent puts in front of a new line at that depth.
std::string AutoIndentPrefix(int depth);
