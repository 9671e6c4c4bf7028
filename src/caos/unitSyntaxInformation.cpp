#include "caos/unitSyntaxInformation.h"

#include "base/AsciiCase.h"
#include "base/FileIO.h"

#include <charconv>

namespace {

struct TTypeWord {
    const char* word;
    TValueType type;
};

const TTypeWord kTypeWords[] = {
    {"integer", vtInteger},
    {"float", vtFloat},
    {"decimal", vtFloat},
    {"string", vtString},
    {"byte-string", vtByteString},
    {"agent", vtAgent},
    {"variable", vtVariable},
    {"command", vtCommand},
    {"condition", vtCondition},
    {"anything", vtAnything},
    {"label", vtLabel},
};

// Largest syntaxdata.txt we read; the real ones are a few hundred kilobytes.
constexpr size_t kMaxSyntaxFileBytes = 16u << 20;

bool HasUpper(std::string_view s) {
    for (char c : s)
        if (c >= 'A' && c <= 'Z')
            return true;
    return false;
}

// Splits off the next comma-separated field; fields missing at the end of the
// line read as empty.
std::string_view NextField(std::string_view& rest) {
    size_t comma = rest.find(',');
    std::string_view field = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    return field;
}

bool ParseDecimal(std::string_view field, int64_t& value) {
    if (field.empty())
        return false;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

const char* TypeName(TValueType type) {
    switch (type) {
    case vtUnknown:
        return "unknown";
    case vtInteger:
        return "integer";
    case vtFloat:
        return "float";
    case vtString:
        return "string";
    case vtByteString:
        return "byte-string";
    case vtAgent:
        return "agent";
    case vtVariable:
        return "variable";
    case vtCommand:
        return "command";
    case vtCondition:
        return "condition";
    case vtAnything:
        return "anything";
    case vtLabel:
        return "label";
    default:
        return "**error**";
    }
}

TValueType TypeFromName(std::string_view word) {
    for (const TTypeWord& entry : kTypeWords)
        if (word == entry.word)
            return entry.type;
    return vtUnknown;
}

bool TypesCompatible(TValueType actual, TValueType wanted) {
    if (actual == wanted)
        return true;
    if (actual == vtCommand)
        return false;
    if (wanted == vtLabel || wanted == vtNonCommand)
        return true;
    if ((actual == vtInteger && wanted == vtFloat) || (actual == vtFloat && wanted == vtInteger))
        return true;
    if (actual == vtVariable)
        return true;
    if (wanted == vtAnything && actual != vtUnknown)
        return true;
    return wanted == vtUnknown;
}

bool TSyntaxData::LoadFromText(std::string_view text, TDiagnostics& diagnostics) {
    int number = 0;
    for (const std::string& line : SplitLines(text)) {
        ++number;
        if (line.empty() || line[0] == '/')
            continue;
        if (line[0] == '#') {
            prefixWords_.push_back(line.substr(1));
            lowerPrefixWords_.push_back(LowerAscii(prefixWords_.back()));
            continue;
        }
        if (RecordCount() >= kMaxKeywords) {
            diagnostics.Error("Line " + std::to_string(number) + " of the keyword file is past " +
                                  std::to_string(kMaxKeywords) +
                                  " keywords; it and the lines after it were not read.",
                              {-1, -1, number});
            return false;
        }
        if (!AddRecord(line)) {
            diagnostics.Error("Line " + std::to_string(number) +
                                  " of the keyword file is not a keyword record; it and the lines "
                                  "after it were not read.",
                              {-1, -1, number});
            return false;
        }
    }
    return true;
}

bool TSyntaxData::LoadFromText(std::string_view text) {
    TDiagnostics unused;
    return LoadFromText(text, unused);
}

bool TSyntaxData::AddRecord(std::string_view line) {
    std::string_view rest = line;
    TKeywordInfo info;
    info.name = LowerAscii(NextField(rest));
    info.shortDescription = std::string(NextField(rest));
    info.resultType = TypeFromName(NextField(rest));
    int64_t count = 0;
    if (!ParseDecimal(NextField(rest), count) || count < 0 || count > kMaxParameters)
        return false;
    info.parameterCount = static_cast<int32_t>(count);
    info.parameters.resize(static_cast<size_t>(count));
    for (TKeywordParameter& parameter : info.parameters) {
        parameter.type = TypeFromName(NextField(rest));
        parameter.name = std::string(NextField(rest));
    }
    int64_t flags = 0;
    if (!ParseDecimal(NextField(rest), flags))
        return false;
    info.flags = std::bitset<8>(static_cast<unsigned long long>(flags) & 0xFF);
    info.spareText = std::string(NextField(rest));
    info.longDescription = std::string(NextField(rest));

    records_.push_back(std::move(info));
    const TKeywordInfo& stored = records_.back();
    byName_[std::string_view(stored.name)].push_back(RecordCount());
    return true;
}

const TKeywordInfo* TSyntaxData::GetKeywordData(std::string_view word, TValueType wanted) const {
    std::string lowered;
    if (HasUpper(word)) {
        lowered = LowerAscii(word);
        word = lowered;
    }
    auto found = byName_.find(word);
    if (found == byName_.end())
        return nullptr;
    const std::vector<int>& numbers = found->second;
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        const TKeywordInfo& record = Record(*it);
        if (TypesCompatible(record.resultType, wanted))
            return &record;
    }
    return nullptr;
}

bool TSyntaxData::IsPrefixWord(std::string_view word) const {
    // A handful of short words, asked for every token: a scan without
    // allocating beats hashing a lowered copy.
    for (const std::string& prefix : lowerPrefixWords_)
        if (EqualIgnoringAsciiCase(prefix, word))
            return true;
    return false;
}

void TSyntaxData::Clear() {
    byName_.clear();
    records_.clear();
    prefixWords_.clear();
    lowerPrefixWords_.clear();
}

namespace {

// The name comes from the settings or the games' registry keys: only a plain
// folder name may lead to a folder, so that no name reads a keyword file
// outside the data folder.
bool IsOneFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

} // namespace

bool LoadGameSyntaxData(TSyntaxData& data, const std::string& dataFolder,
                        const std::string& gameName, TDiagnostics& diagnostics) {
    data.Clear();
    std::string path = JoinPath(JoinPath(dataFolder, gameName), "syntaxdata.txt");
    std::string text, error;
    bool ok = IsOneFolderName(gameName) && ReadWholeFile(path, text, error, kMaxSyntaxFileBytes) &&
              data.LoadFromText(text);
    if (!ok)
        diagnostics.Warning("No syntax data is available for game " + gameName +
                            ", so syntax checking will not be operational.");
    return ok;
}
