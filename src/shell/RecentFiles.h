// The recent-files list: eight lower-cased paths, most recent first, an empty
// entry being a free slot.
#pragma once

#include <string>
#include <vector>

inline constexpr int kRecentFileCount = 8;

class TRecentFiles {
public:
    // Moves the lower-cased path to the front, dropping any equal entry and
    // keeping eight entries.
    void AddRecentFile(const std::string& path);
    // Start-up only: the stored entries in order, then PadToCount.
    void Append(const std::string& path) { entries_.push_back(path); }
    void PadToCount();

    const std::vector<std::string>& Entries() const { return entries_; }
    // The entry at position i, empty beyond the list.
    std::string Entry(int i) const;

private:
    std::vector<std::string> entries_;
};

// Lower-cases ASCII letters only, so that the bytes of other characters in a
// path are kept as they are.
std::string LowerCasePath(const std::string& path);
