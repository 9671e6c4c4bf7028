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
    // Each line's own end, kept only for a file that mixes them (the last
    // line's is empty when it has none).
    std::vector<std::string> perLine;
};

// The end of the file's first line (CR LF when it has none), whether the
// text ends in a line end, and each line's end when they differ.
TLineEnds DetectLineEnds(std::string_view text);

// The lines joined with the ends they were read with: a line's own end where
// the file mixed them, else ends.end; the last ended when ends.afterLast. The
// inverse of SplitLines.
std::string JoinLines(const std::vector<std::string>& lines, const TLineEnds& ends);

// The ends for lines edited from those read with ends: the lines after the
// last change keep their own ends, counted from the file's end, so a line
// added or removed moves no end onto a neighbour; the lines before them keep
// the end of the line read at their place, and lines added take ends.end.
TLineEnds EndsAfterEdit(const TLineEnds& ends, const std::vector<std::string>& read,
                        const std::vector<std::string>& edited);
