#include "base/LineEnds.h"

TLineEnds DetectLineEnds(std::string_view text) {
    TLineEnds ends;
    const size_t first = text.find_first_of("\r\n");
    if (first != std::string_view::npos)
        ends.end = text.substr(first, 2) == "\r\n" ? "\r\n" : std::string(1, text[first]);
    ends.afterLast = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    return ends;
}

std::string JoinLines(const std::vector<std::string>& lines, const TLineEnds& ends) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || ends.afterLast)
            text += ends.end;
    }
    return text;
}
