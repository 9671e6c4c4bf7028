// The keyword database of the selected game: every CAOS keyword with its
// result type, parameters and descriptions, read from "syntaxdata.txt".
#pragma once

#include "base/Diagnostics.h"

#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum TValueType : uint8_t {
    vtUnknown = 0,
    vtInteger = 1,
    vtFloat = 2,
    vtString = 3,
    vtByteString = 4,
    vtAgent = 5,
    vtVariable = 6,
    vtCommand = 7,
    vtCondition = 8,
    vtAnything = 9,
    vtNonCommand = 10, // lookup context only: any keyword that is not a command
    vtLabel = 11,
};

inline constexpr int kMaxKeywords = 5000;
inline constexpr int kMaxParameters = 30;

struct TKeywordParameter {
    std::string name;
    TValueType type = vtUnknown;
};

struct TKeywordInfo {
    std::string name; // lower case
    std::string shortDescription;
    std::string spareText;
    std::string longDescription;
    TValueType resultType = vtUnknown;
    int32_t parameterCount = 0;
    std::vector<TKeywordParameter> parameters; // parameterCount entries, parameter i at [i - 1]
    std::bitset<8> flags;
};

const char* TypeName(TValueType type);
TValueType TypeFromName(std::string_view word);
bool TypesCompatible(TValueType actual, TValueType wanted);

class TSyntaxData {
public:
    TSyntaxData() = default;
    TSyntaxData(const TSyntaxData&) = delete;
    TSyntaxData& operator=(const TSyntaxData&) = delete;

    // Adds the records and prefix words of the file's text. Stops at the
    // first faulty line, adds an error naming it and returns false; what was
    // read before stays.
    bool LoadFromText(std::string_view text, TDiagnostics& diagnostics);
    // The same for callers that need no account of a fault.
    bool LoadFromText(std::string_view text);
    // Forgets every record and prefix word.
    void Clear();

    // The last record in file order named word (compared in lower case)
    // whose result type is compatible with wanted; nullptr when none.
    const TKeywordInfo* GetKeywordData(std::string_view word, TValueType wanted) const;
    bool IsPrefixWord(std::string_view word) const;

    int RecordCount() const { return static_cast<int>(records_.size()); }
    // Records are numbered from 1 in file order.
    const TKeywordInfo& Record(int number) const { return records_[number - 1]; }
    const std::vector<std::string>& PrefixWords() const { return prefixWords_; }

private:
    bool AddRecord(std::string_view line);

    std::deque<TKeywordInfo> records_; // stable addresses: the index points into the names
    std::unordered_map<std::string_view, std::vector<int>> byName_;
    std::vector<std::string> prefixWords_;
    std::vector<std::string> lowerPrefixWords_;
};

// Replaces the database's contents with <dataFolder>/<game>/syntaxdata.txt;
// a game whose name is not one plain folder name has no such file.
// On failure adds the "No syntax data" warning, keeps what was read and
// returns false.
bool LoadGameSyntaxData(TSyntaxData& data, const std::string& dataFolder,
                        const std::string& gameName, TDiagnostics& diagnostics);
