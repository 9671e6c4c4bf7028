// The part of a game's reply that a window can show at once: a text box lays
// out a very long line in time that grows with the square of its length, so
// a huge reply would freeze the window. What is left out is said, never
// dropped in silence.
#pragma once

#include <cstddef>
#include <string>

struct TExcerptLimits {
    size_t bytes;     // of the reply, notes apart
    size_t lineBytes; // of one line
    size_t lines;     // each line costs the text box memory of its own
};

// At most the limits of the reply, each line cut to its limit; a cut line
// ends in a note of the characters left out of it, and a cut reply in a line
// saying how many characters follow.
std::string ReplyExcerpt(const std::string& reply, const TExcerptLimits& limits);
