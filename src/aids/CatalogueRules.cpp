#include "aids/CatalogueRules.h"

#include <algorithm>
#include <optional>

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

size_t SkipBlanks(std::string_view s, size_t i) {
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return i;
}

// The word starting at i, if it is the given one.
bool WordAt(std::string_view s, size_t i, std::string_view word) {
    return s.substr(i, word.size()) == word &&
           (i + word.size() == s.size() || IsBlank(s[i + word.size()]) ||
            s[i + word.size()] == '"');
}

// Index just past the closing quote of the string opening at s[open]; a
// backslash takes the next character as it is. nullopt when it never closes.
std::optional<size_t> StringEnd(std::string_view s, size_t open) {
    for (size_t i = open + 1; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == '"')
            return i + 1;
    }
    return std::nullopt;
}

TCatalogueFault FaultFrom(int line, size_t start, size_t end, std::string reason) {
    return {line, static_cast<int>(start), static_cast<int>(end - start), std::move(reason)};
}

// An ARRAY header waiting for its strings to be counted.
struct TOpenArray {
    int line;
    size_t countStart;
    size_t countEnd;
    std::string declared; // the count's digits as written
    std::string name;
    long found = 0;
};

// Whether the digits of a count, leading zeros and all, stand for n.
bool CountIs(const std::string& digits, long n) {
    const size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    return significant == std::to_string(n);
}

void CloseArray(std::optional<TOpenArray>& array, std::vector<TCatalogueFault>& faults) {
    if (array && !CountIs(array->declared, array->found))
        faults.push_back(FaultFrom(array->line, array->countStart, array->countEnd,
                                   "ARRAY \"" + array->name + "\" declares " + array->declared +
                                       (CountIs(array->declared, 1) ? " string" : " strings") +
                                       ", but " + std::to_string(array->found) +
                                       (array->found == 1 ? " follows" : " follow") + " it."));
    array.reset();
}

// A TAG or ARRAY line from its keyword at i on.
void CheckHeader(std::string_view s, int line, size_t i, bool isArray,
                 std::vector<TCatalogueFault>& faults, std::optional<TOpenArray>& array) {
    const char* keyword = isArray ? "ARRAY" : "TAG";
    i = SkipBlanks(s, i + (isArray ? 5 : 3));
    if (isArray && WordAt(s, i, "OVERRIDE"))
        i = SkipBlanks(s, i + 8);
    if (i >= s.size() || s[i] != '"')
        return;
    const std::optional<size_t> nameEnd = StringEnd(s, i);
    if (!nameEnd) {
        faults.push_back(FaultFrom(line, i, s.size(),
                                   std::string("The name of this ") + keyword +
                                       " has no closing quotation mark."));
        return;
    }
    if (!isArray)
        return;
    const size_t countStart = SkipBlanks(s, *nameEnd);
    size_t countEnd = countStart;
    while (countEnd < s.size() && s[countEnd] >= '0' && s[countEnd] <= '9')
        ++countEnd;
    if (countEnd == countStart)
        return;
    const std::string name(s.substr(i + 1, *nameEnd - i - 2));
    array = TOpenArray{line, countStart, countEnd,
                       std::string(s.substr(countStart, countEnd - countStart)), name};
}

} // namespace

std::vector<TCatalogueRange> CatalogueLineColour(std::string_view line) {
    if (StartsWith(line, "TAG"))
        return {{0, 3, TCatalogueStyle::Keyword}};
    if (StartsWith(line, "ARRAY"))
        return {{0, 5, TCatalogueStyle::Keyword}};
    const size_t hash = line.find('#');
    if (hash == std::string_view::npos || hash + 1 == line.size())
        return {};
    return {{static_cast<int>(hash + 1), static_cast<int>(line.size() - hash - 1),
             TCatalogueStyle::Comment}};
}

std::vector<TCatalogueFault> CheckCatalogue(const std::vector<std::string>& lines) {
    std::vector<TCatalogueFault> faults;
    std::optional<TOpenArray> array;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string_view s = lines[n];
        const int line = static_cast<int>(n);
        const size_t i = SkipBlanks(s, 0);
        if (i == s.size() || s[i] == '#')
            continue;
        const bool isTag = WordAt(s, i, "TAG");
        const bool isArray = WordAt(s, i, "ARRAY");
        if (isTag || isArray) {
            CloseArray(array, faults);
            CheckHeader(s, line, i, isArray, faults, array);
        } else if (s[i] == '"') {
            if (array)
                ++array->found;
            if (!StringEnd(s, i))
                faults.push_back(
                    FaultFrom(line, i, s.size(), "This string has no closing quotation mark."));
        }
    }
    CloseArray(array, faults);
    // The count faults were found late; the list reads in line order.
    std::stable_sort(
        faults.begin(), faults.end(),
        [](const TCatalogueFault& a, const TCatalogueFault& b) { return a.line < b.line; });
    return faults;
}

std::vector<TCatalogueRange> CatalogueLineRanges(std::string_view line,
                                                 const TCatalogueFault* fault) {
    std::vector<TCatalogueRange> ranges = CatalogueLineColour(line);
    if (!fault || fault->length <= 0)
        return ranges;
    const int faultEnd = fault->start + fault->length;
    std::vector<TCatalogueRange> merged;
    for (const TCatalogueRange& r : ranges) {
        const int end = r.start + r.length;
        if (r.start < fault->start)
            merged.push_back({r.start, std::min(end, fault->start) - r.start, r.style});
        if (end > faultEnd)
            merged.push_back(
                {std::max(r.start, faultEnd), end - std::max(r.start, faultEnd), r.style});
    }
    merged.push_back({fault->start, fault->length, TCatalogueStyle::Fault});
    std::sort(merged.begin(), merged.end(),
              [](const TCatalogueRange& a, const TCatalogueRange& b) { return a.start < b.start; });
    return merged;
}
