#include "editor/CAOSAutoIndent.h"

#include "caos/BlockStructure.h"

#include <algorithm>

int AutoIndentDepth(const std::vector<std::string>& lines, int n, const TSyntaxData& data) {
    const size_t last = static_cast<size_t>(std::clamp<int>(n, 0, static_cast<int>(lines.size())));
    if (last == lines.size()) // the usual case: the lines above the new one
        return CheckBlockStructure(lines, data).depthAtEnd;
    const std::vector<std::string> above(lines.begin(), lines.begin() + static_cast<long>(last));
    return CheckBlockStructure(above, data).depthAtEnd;
}

std::string AutoIndentPrefix(int depth) {
    return depth > 0 ? std::string(static_cast<size_t>(depth) * 2, ' ') : std::string();
}

std::vector<std::string> IndentedLines(const std::vector<std::string>& lines,
                                       const TSyntaxData& data) {
    const TBlockStructure structure = CheckBlockStructure(lines, data);
    std::vector<std::string> indented;
    indented.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t text = lines[i].find_first_not_of(" \t");
        if (text == std::string::npos)
            indented.emplace_back();
        else
            indented.push_back(AutoIndentPrefix(structure.indents[i]) + lines[i].substr(text));
    }
    return indented;
}
