// An 8-bit text file edited as lines: read with the line ends it has and
// written back with them, so a file saved without edits keeps every byte,
// and the lines an edit did not touch keep their own ends.
#pragma once

#include "base/FileIO.h"
#include "base/LineEnds.h"

#include <string>
#include <vector>

class TTextFile {
public:
    // A new document: its lines will end in CR LF.
    void Clear() {
        ends_ = TLineEnds();
        lines_.clear();
    }
    // False, with error set and lines left as they were, when the file
    // cannot be read or is larger than maxBytes.
    bool Read(const std::string& path, std::vector<std::string>& lines, std::string& error,
              size_t maxBytes = kDefaultMaxFileBytes);
    // Atomic: false, with error set and the file left as it was, when it
    // cannot be written.
    bool Write(const std::string& path, const std::vector<std::string>& lines, std::string& error);

private:
    // The lines the ends belong to, kept only for a file that mixes them.
    void Keep(const std::vector<std::string>& lines);

    TLineEnds ends_;
    std::vector<std::string> lines_;
};
