#include "editor/CAOSAutoIndent.h"

#include "base/AsciiCase.h"
#include "caos/unitTokeniser.h"

#include <algorithm>
#include <array>

namespace {

int DepthChange(const std::string& keyword) {
    static const std::array<const char*, 7> kOpening = {"iscr", "rscr", "scrp", "doif",
                                                        "subr", "enum", "loop"};
    static const std::array<const char*, 4> kClosing = {"endm", "endi", "next", "untl"};
    for (const char* word : kOpening)
        if (keyword == word)
            return 1;
    for (const char* word : kClosing)
        if (keyword == word)
            return -1;
    return 0;
}

} // namespace

int AutoIndentDepth(const std::vector<std::string>& lines, int n, const TSyntaxData& data) {
    const int last = std::min<int>(n, static_cast<int>(lines.size()));
    int depth = 0;
    TTokenInfo token;
    for (int k = 0; k < last; ++k) {
        try {
            ParseToken(token, lines[k], vtCommand, data);
        } catch (const std::exception&) {
            // Lexical errors, empty lines included, leave the depth alone.
            continue;
        }
        if (token.isKeyword)
            depth += DepthChange(LowerAscii(token.text));
    }
    return depth;
}

std::string AutoIndentPrefix(int depth) {
    return depth > 0 ? std::string(static_cast<size_t>(depth) * 2, ' ') : std::string();
}
