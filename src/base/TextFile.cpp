#include "base/TextFile.h"

#include "base/FileIO.h"

bool TTextFile::Read(const std::string& path, std::vector<std::string>& lines, std::string& error,
                     size_t maxBytes) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, error, maxBytes))
        return false;
    lines = SplitLines(bytes);
    ends_ = DetectLineEnds(bytes);
    Keep(lines);
    return true;
}

bool TTextFile::Write(const std::string& path, const std::vector<std::string>& lines,
                      std::string& error) {
    const std::string bytes = JoinLines(lines, EndsAfterEdit(ends_, lines_, lines));
    if (!WriteFileAtomically(path, bytes, error))
        return false;
    // The file now has these lines: their ends line up with them again.
    ends_ = DetectLineEnds(bytes);
    Keep(lines);
    return true;
}

void TTextFile::Keep(const std::vector<std::string>& lines) {
    if (ends_.perLine.empty())
        lines_.clear();
    else
        lines_ = lines;
}
