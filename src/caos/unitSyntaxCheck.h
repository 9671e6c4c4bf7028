// Checks the tokens of one CAOS line against the keyword signatures and
// collects findings instead of failing.
#pragma once

#include "base/unitErrorHandler.h"
#include "caos/unitTokeniser.h"

#include <array>
#include <string>

enum TFindingKind : uint8_t {
    fkEnd = 0,
    fkMismatch = 2,
    fkNotEnoughParameters = 3,
    fkTooManyParameters = 4,
    fkMustStartWithCommand = 5,
};

struct TCAOSErrorInfo {
    int32_t tokenIndex = 0;
    TValueType expected = vtUnknown;
    TValueType got = vtUnknown;
    TFindingKind kind = fkEnd;
};

inline constexpr int kFindingSlots = 50;
using TCAOSErrorList = std::array<TCAOSErrorInfo, kFindingSlots>;

// Fills findings for the line and ends them with a kind-0 entry; at most 49
// findings, the check stopping when the list is full. A keyword token
// without its record, which the tokeniser never gives, shows numbered
// message 18 through sink.
void SyntaxCheckTokenSet(const TTokenSet& set, TCAOSErrorList& findings, TMessageSink& sink);

std::string FindingText(const TCAOSErrorInfo& finding);
// The texts of all findings up to the end entry, joined without separators.
std::string FindingsText(const TCAOSErrorList& findings);
