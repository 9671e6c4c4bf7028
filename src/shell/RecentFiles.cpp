#include "shell/RecentFiles.h"

#include "base/AsciiCase.h"

#include <algorithm>

std::string LowerCasePath(const std::string& path) {
    return LowerAscii(path);
}

void TRecentFiles::AddRecentFile(const std::string& path) {
    const std::string lower = LowerCasePath(path);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const std::string& e) { return LowerCasePath(e) == lower; }),
                   entries_.end());
    entries_.insert(entries_.begin(), lower);
    if (entries_.size() > size_t(kRecentFileCount))
        entries_.resize(kRecentFileCount);
    PadToCount();
}

void TRecentFiles::PadToCount() {
    while (entries_.size() < size_t(kRecentFileCount))
        entries_.emplace_back();
}

std::string TRecentFiles::Entry(int i) const {
    return i >= 0 && size_t(i) < entries_.size() ? entries_[size_t(i)] : std::string();
}
