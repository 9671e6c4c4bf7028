// The colour-coding and live-checking rules of one CAOS script line: which
// ranges get which text style, and the line's error text for the status bar.
#pragma once

#include "caos/unitSyntaxCheck.h"
#include "caos/unitTokeniser.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum TLineStyle : uint8_t { lsNormal, lsKeyword, lsString, lsComment, lsError };

struct TStyledRange {
    int32_t start; // 0-based
    int32_t length;
    TLineStyle style;
};

// One fewer than the edit control's format entries, so its end marker is always met.
inline constexpr int kMaxStyledRanges = 127;

struct TLineColouring {
    std::array<TStyledRange, kMaxStyledRanges> ranges;
    int count = 0;
    std::string errorText;
    // Colouring and tokens fell out of step; the caller reports it and turns
    // colour coding off.
    bool outOfStep = false;
};

class TCAOSLineColourer {
public:
    TCAOSLineColourer();

    // Colours line S; the caret line is never painted red for findings or for
    // lexical errors other than a string closed in mid-token. The checker's
    // internal faults are shown through sink.
    void Colour(std::string_view S, bool isCaretLine, bool liveChecking, const TSyntaxData& data,
                TMessageSink& sink, TLineColouring& out);

private:
    bool Tokenise(std::string_view S, bool isCaretLine, bool liveChecking, const TSyntaxData& data,
                  TLineColouring& out);

    std::unique_ptr<TTokenSet> set_; // reused so tokenising allocates nothing in steady state
    TCAOSErrorList findings_;
    std::string lower_;
    int completeTokens_ = 0;
    bool tokensEndEarly_ = false; // the line's last token failed and is left out of the walk
};

// The walk over a tokenised line: each of the first `count` tokens of set,
// placed at offset + its start in line, gets its style; the blanks and
// control characters around them get the normal style. With endsEarly the
// line goes on past the last token (which the tokeniser could not finish)
// and is left uncoloured from its next other character on. Sets outOfStep
// when the tokens do not fit the line, which the tokeniser never causes.
void ColourTokens(std::string_view line, size_t offset, const TTokenSet& set, int count,
                  bool endsEarly, TLineColouring& out);

// "Line N, <error text>." or "Line N, no problems." for the 0-based caret line.
std::string StatusLineText(int line, const std::string& errorText);
