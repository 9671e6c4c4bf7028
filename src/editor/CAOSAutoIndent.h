// How deep script lines sit inside their blocks, by the block rules of the
// structure check: for the new line of auto indent and for the Indent command.
#pragma once

#include "caos/unitSyntaxInformation.h"

#include <string>
#include <vector>

// The block depth at line n, from the statements of lines 0 to n - 1
// (clamped to lines.size()).
int AutoIndentDepth(const std::vector<std::string>& lines, int n, const TSyntaxData& data);

// The text auto indent puts in front of a new line at that depth.
std::string AutoIndentPrefix(int depth);

// Each line with its leading blanks and tabs replaced by its block depth's
// prefix; blank lines become empty.
std::vector<std::string> IndentedLines(const std::vector<std::string>& lines,
                                       const TSyntaxData& data);
