#include "caos/Completion.h"

#include "base/AsciiCase.h"
#include "caos/StatementWalk.h"

#include <algorithm>
#include <memory>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The column where the word ending at caret begins; a two-word keyword's
// prefix word counts as part of the word ("new: si").
int WordStart(std::string_view line, int caret, const TSyntaxData& data) {
    int start = caret;
    while (start > 0 && !IsBlank(line[static_cast<size_t>(start) - 1]))
        --start;
    int before = start;
    while (before > 0 && IsBlank(line[static_cast<size_t>(before) - 1]))
        --before;
    int first = before;
    while (first > 0 && !IsBlank(line[static_cast<size_t>(first) - 1]))
        --first;
    if (before < start && first < before &&
        data.IsPrefixWord(
            line.substr(static_cast<size_t>(first), static_cast<size_t>(before - first))))
        return first;
    return start;
}

bool Fits(const TKeywordInfo& record, TValueType wanted) {
    switch (wanted) {
    case vtCommand:
        return record.resultType == vtCommand;
    case vtVariable:
        return record.resultType == vtVariable;
    case vtAnything:
        return record.resultType != vtCommand && record.resultType != vtUnknown;
    case vtUnknown:
    case vtCondition:
    case vtLabel:
    case vtNonCommand:
        return false;
    default:
        return record.resultType != vtCommand && record.resultType != vtUnknown &&
               TypesCompatible(record.resultType, wanted);
    }
}

} // namespace

TCompletionContext CompletionContextAt(std::string_view line, int caret, const TSyntaxData& data) {
    TCompletionContext context;
    caret = std::clamp<int>(caret, 0, static_cast<int>(line.size()));
    context.wordStart = WordStart(line, caret, data);
    context.prefix = LowerAscii(line.substr(static_cast<size_t>(context.wordStart),
                                            static_cast<size_t>(caret - context.wordStart)));
    if (!context.prefix.empty() && (context.prefix[0] == '"' || context.prefix[0] == '['))
        return context;
    std::string before =
        LowerAscii(TrimCAOS(line.substr(0, static_cast<size_t>(context.wordStart))));
    if (!before.empty() && before[0] == '*')
        return context;
    auto set = std::make_unique<TTokenSet>();
    if (!before.empty()) {
        try {
            TokenizeLine(*set, before, data);
        } catch (const ECAOSLexicalError&) {
            return context; // an open string, or a fault the checker reports
        }
    }
    TStatementWalk walk;
    walk.Walk(*set, set->Count(), data);
    context.wanted = walk.Role(walk.Count() + 1).wanted;
    return context;
}

std::vector<TCompletionEntry> CompletionCandidates(const TSyntaxData& data, TValueType wanted,
                                                   std::string_view prefix) {
    std::vector<TCompletionEntry> entries;
    const std::string lower = LowerAscii(prefix);
    if (wanted == vtCondition) {
        for (const char* word : {"eq", "ne", "gt", "ge", "lt", "le", "and", "or"})
            if (std::string_view(word).substr(0, lower.size()) == lower)
                entries.push_back({word, nullptr});
        return entries;
    }
    for (int i = 1; i <= data.RecordCount(); ++i) {
        const TKeywordInfo& record = data.Record(i);
        if (Fits(record, wanted) && record.name.compare(0, lower.size(), lower) == 0)
            entries.push_back({record.name, &record});
    }
    // In name order, and of one name the last record in file order.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const TCompletionEntry& a, const TCompletionEntry& b) { return a.name < b.name; });
    std::vector<TCompletionEntry> unique;
    unique.reserve(entries.size());
    for (TCompletionEntry& entry : entries) {
        if (!unique.empty() && unique.back().name == entry.name)
            unique.back() = std::move(entry);
        else
            unique.push_back(std::move(entry));
    }
    return unique;
}

std::vector<TCompletionEntry> CompletionCandidates(const TSyntaxData& data,
                                                   const TCompletionContext& context) {
    return CompletionCandidates(data, context.wanted, context.prefix);
}
