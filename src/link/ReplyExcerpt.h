// The part of a game's reply that a window can show at once: a text box lays
// out a very long line in time that grows with the square of its length, so
// a huge reply would freeze the window. What is left out is said, never
// dropped in silence.
#pragma once

#include <cstddef>
#include <string>

// At most maxBytes of the reply, each line cut to maxLineBytes; a cut line
// ends in a note of the characters left out of it, and a cut reply in a line
// saying how many characters follow.
std::string ReplyExcerpt(const std::string& reply, size_t maxBytes, size_t maxLineBytes);
