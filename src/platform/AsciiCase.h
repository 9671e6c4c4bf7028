// Letter case as the registry and Windows file names see it: only the ASCII
// letters have a case, so other bytes of 8-bit text are kept as they are.
#pragma once

#include <string>

char LowerAscii(char c);
std::string LowerAscii(std::string text);
bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b);
bool LessIgnoringAsciiCase(const std::string& a, const std::string& b);
