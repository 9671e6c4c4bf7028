#include "caos/KeywordHover.h"

#include "base/AsciiCase.h"
#include "caos/StatementWalk.h"

#include <memory>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The token number whose text covers column, given the tokens' texts follow
// the line's characters (blanks between them); 0 when none does.
int TokenAtColumn(const TTokenSet& set, int count, std::string_view lower, size_t offset,
                  int column) {
    size_t at = offset;
    for (int t = 1; t <= count; ++t) {
        while (at < lower.size() && IsBlank(lower[at]))
            ++at;
        const size_t end = at + set.Token(t).text.size();
        if (column >= static_cast<int>(at) && column < static_cast<int>(end))
            return t;
        at = end;
    }
    return 0;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

} // namespace

THoveredKeyword KeywordAtColumn(std::string_view line, int column, int caretColumn,
                                const TSyntaxData& data) {
    THoveredKeyword hovered;
    const std::string lower = LowerAscii(line);
    const std::string_view trimmed = TrimCAOS(lower);
    if (trimmed.empty() || trimmed[0] == '*')
        return hovered;
    const size_t offset = static_cast<size_t>(trimmed.data() - lower.data());
    auto set = std::make_unique<TTokenSet>();
    int count = 0;
    try {
        TokenizeLine(*set, trimmed, data);
        count = set->Count();
    } catch (const ECAOSLexicalError&) {
        count = set->Count() > 0 ? set->Count() - 1 : 0;
    }
    TStatementWalk walk;
    walk.Walk(*set, count, data);
    const int token = TokenAtColumn(*set, count, lower, offset, column);
    if (token == 0)
        return hovered;
    hovered.keyword = walk.Role(token).keyword;
    if (!hovered.keyword && set->Token(token).isKeyword)
        hovered.keyword = set->Token(token).keyword; // beyond where the walk could read
    const int caretToken =
        caretColumn < 0 ? 0 : TokenAtColumn(*set, count, lower, offset, caretColumn);
    if (caretToken > 0 && walk.Role(caretToken).owner == token)
        hovered.caretParameter = walk.Role(caretToken).parameter;
    return hovered;
}

std::string CalledSubroutineAt(std::string_view line, int column) {
    const std::string lower = LowerAscii(line);
    std::vector<std::pair<size_t, size_t>> words; // start, end
    for (size_t at = 0; at < lower.size();) {
        while (at < lower.size() && IsBlank(lower[at]))
            ++at;
        const size_t start = at;
        while (at < lower.size() && !IsBlank(lower[at]))
            ++at;
        if (at > start)
            words.emplace_back(start, at);
    }
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        const auto [start, end] = words[i];
        if (lower.compare(start, end - start, "gsub") != 0)
            continue;
        const auto [labelStart, labelEnd] = words[i + 1];
        if (column >= static_cast<int>(start) && column <= static_cast<int>(labelEnd))
            return lower.substr(labelStart, labelEnd - labelStart);
    }
    return {};
}

std::string HoverText(const THoveredKeyword& hovered) {
    if (!hovered.keyword)
        return {};
    const TKeywordInfo& keyword = *hovered.keyword;
    std::string text =
        "<b>" + Escaped(keyword.name) + "</b> (" + TypeName(keyword.resultType) + ")";
    if (!keyword.parameters.empty()) {
        text += "<br>";
        for (size_t i = 0; i < keyword.parameters.size(); ++i) {
            const TKeywordParameter& parameter = keyword.parameters[i];
            std::string item = Escaped(parameter.name) + " (" + TypeName(parameter.type) + ")";
            if (static_cast<int>(i) + 1 == hovered.caretParameter)
                item = "<b>" + item + "</b>";
            text += (i > 0 ? ", " : "") + item;
        }
    }
    if (!keyword.shortDescription.empty())
        text += "<br>" + Escaped(keyword.shortDescription);
    return text;
}
