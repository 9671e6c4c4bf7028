// Reading PRAY source text, the text form packages are built from: a language
// marker, then "group TYPE "name"" blocks of tags and "inline TYPE "name"
// "file"" blocks of raw file data. The parser only reads the text; files named
// in it are read when the package is built.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TPRAYSourceTag {
    std::string name;
    bool isInteger = false;
    int32_t integer = 0;
    std::string text; // a string value
    std::string file; // set for "@ "file"": the value is the file's contents
    int line = 0;
};

struct TPRAYSourceBlock {
    std::string type;
    std::string name;
    bool isInline = false; // raw data from file
    std::string file;
    std::vector<TPRAYSourceTag> tags;
    int line = 0;
};

struct TPRAYSourceDocument {
    std::vector<TPRAYSourceBlock> blocks;
};

// Where the text went wrong and what was expected there.
struct TPRAYSourceError {
    int line = 0;
    int column = 0;
    std::string message;

    // "PATH line L, column C: message".
    std::string Text(const std::string& path) const;
};

// False, with the first error, when the text does not read as PRAY source.
bool ParsePRAYSource(std::string_view text, TPRAYSourceDocument& document, TPRAYSourceError& error);

// A string as PRAY source writes it: quoted, with \\, \", \n and \r escapes;
// without escaped line ends a text of several lines spans as many.
std::string QuotePRAYSourceString(std::string_view text, bool escapeLineEnds = true);
