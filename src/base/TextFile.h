// An 8-bit text file edited as lines: read with the line ends it has and
// written back with them, so a file saved without edits keeps every byte.
#pragma once

#include "base/LineEnds.h"

#include <string>
#include <vector>

class TTextFile {
public:
    // A new document: its lines will end in CR LF.
    void Clear() { ends_ = TLineEnds(); }
    // False, with error set and lines left as they were, when the file
    // cannot be read.
    bool Read(const std::string& path, std::vector<std::string>& lines, std::string& error);
    // Atomic: false, with error set and the file left as it was, when it
    // cannot be written.
    bool Write(const std::string& path, const std::vector<std::string>& lines, std::string& error);

private:
    TLineEnds ends_;
};
