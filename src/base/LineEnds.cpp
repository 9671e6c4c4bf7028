#include "base/LineEnds.h"

#include <algorithm>

namespace {

// The end that starts at text[i]: CR LF, LF, CR, or none.
std::string_view EndAt(std::string_view text, size_t i) {
    if (text[i] == '\r')
        return text.substr(i, i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1);
    return text[i] == '\n' ? text.substr(i, 1) : std::string_view();
}

// Every line's end in order, as SplitLines splits the text.
std::vector<std::string> EveryEnd(std::string_view text) {
    std::vector<std::string> ends;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        const std::string_view end = EndAt(text, i);
        if (end.empty()) {
            ++i;
            continue;
        }
        ends.emplace_back(end);
        i += end.size();
        start = i;
    }
    if (start < text.size())
        ends.emplace_back();
    return ends;
}

} // namespace

TLineEnds DetectLineEnds(std::string_view text) {
    TLineEnds ends;
    const size_t first = text.find_first_of("\r\n");
    if (first == std::string_view::npos) {
        ends.afterLast = false;
        return ends;
    }
    ends.end = std::string(EndAt(text, first));
    ends.afterLast = text.back() == '\n' || text.back() == '\r';
    std::vector<std::string> all = EveryEnd(text);
    const bool mixed = std::any_of(all.begin(), all.end(), [&](const std::string& end) {
        return !end.empty() && end != ends.end;
    });
    if (mixed)
        ends.perLine = std::move(all);
    return ends;
}

std::string JoinLines(const std::vector<std::string>& lines, const TLineEnds& ends) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 == lines.size() && !ends.afterLast)
            break;
        const bool own = i < ends.perLine.size() && !ends.perLine[i].empty();
        text += own ? ends.perLine[i] : ends.end;
    }
    return text;
}

TLineEnds EndsAfterEdit(const TLineEnds& ends, const std::vector<std::string>& read,
                        const std::vector<std::string>& edited) {
    TLineEnds after = ends;
    if (ends.perLine.empty())
        return after;
    const size_t shorter = std::min(read.size(), edited.size());
    size_t same = 0; // lines alike from the start, which the tail leaves alone
    while (same < shorter && read[same] == edited[same])
        ++same;
    size_t tail = 0;
    while (same + tail < shorter &&
           read[read.size() - 1 - tail] == edited[edited.size() - 1 - tail])
        ++tail;
    const auto endOf = [&](size_t i) {
        return i < ends.perLine.size() ? ends.perLine[i] : std::string();
    };
    const size_t tailStart = edited.size() - tail, readTailStart = read.size() - tail;
    after.perLine.assign(edited.size(), std::string());
    for (size_t i = 0; i < edited.size(); ++i) {
        if (i >= tailStart)
            after.perLine[i] = endOf(i - tailStart + readTailStart);
        else if (i < readTailStart)
            after.perLine[i] = endOf(i);
    }
    return after;
}
