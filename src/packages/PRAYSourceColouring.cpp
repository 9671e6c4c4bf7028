#include "packages/PRAYSourceColouring.h"

namespace {

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The end of the comment's closing "-)" from pos, or npos.
size_t CommentEnd(const std::string& line, size_t pos) {
    size_t close = line.find("-)", pos);
    return close == std::string::npos ? close : close + 2;
}

// Past the closing quote (or the line's end) of the string opening at pos.
size_t StringEnd(const std::string& line, size_t pos) {
    for (size_t i = pos + 1; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '"')
            return i + 1;
    }
    return line.size();
}

} // namespace

std::vector<TPRAYSourceRange> PRAYSourceLineRanges(const std::string& line, bool& inComment) {
    std::vector<TPRAYSourceRange> ranges;
    auto add = [&](size_t start, size_t end, TPRAYSourceStyle style) {
        ranges.push_back({static_cast<int>(start), static_cast<int>(end - start), style});
    };
    size_t i = 0;
    if (inComment) {
        size_t end = CommentEnd(line, 0);
        inComment = end == std::string::npos;
        i = inComment ? line.size() : end;
        if (i > 0)
            add(0, i, TPRAYSourceStyle::Comment);
    }
    while (i < line.size()) {
        const char c = line[i];
        if (c == '#') {
            add(i, line.size(), TPRAYSourceStyle::Comment);
            break;
        }
        if (line.compare(i, 2, "(-") == 0) {
            size_t end = CommentEnd(line, i + 2);
            inComment = end == std::string::npos;
            end = inComment ? line.size() : end;
            add(i, end, TPRAYSourceStyle::Comment);
            i = end;
        } else if (c == '"') {
            size_t end = StringEnd(line, i);
            add(i, end, TPRAYSourceStyle::String);
            i = end;
        } else if (IsWordChar(c)) {
            size_t end = i;
            while (end < line.size() && IsWordChar(line[end]))
                ++end;
            const std::string word = line.substr(i, end - i);
            if (word == "group" || word == "inline")
                add(i, end, TPRAYSourceStyle::Keyword);
            i = end;
        } else {
            ++i;
        }
    }
    return ranges;
}
