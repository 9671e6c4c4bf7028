// How the lines of a text file end, so that lines read from it are written
// back as the same bytes: the end the file uses (CR LF, LF or CR) and
// whether its last line has one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TLineEnds {
    std::string end = "\r\n";
    bool afterLast = true;
};

// The end of the file's first line (CR LF when it has none) and whether the
// text ends in a line end.
TLineEnds DetectLineEnds(std::string_view text);

// The lines joined with ends.end, and ended after the last when
// ends.afterLast; the inverse of SplitLines for a file that uses one end.
std::string JoinLines(const std::vector<std::string>& lines, const TLineEnds& ends);
