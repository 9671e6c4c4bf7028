// Letter case as the registry and Windows file names see it: only the ASCII
// letters have a case, so other bytes of 8-bit text are kept as they are.
#pragma once

#include <string>
#include <string_view>

char LowerAscii(char c);
std::string LowerAscii(std::string_view text);
// Lowers in place, so a buffer kept across calls allocates nothing.
void LowerAsciiInPlace(std::string& text);
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
bool LessIgnoringAsciiCase(std::string_view a, std::string_view b);
