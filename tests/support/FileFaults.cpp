#include "support/FileFaults.h"

#include <algorithm>
#include <csignal>
#include <filesystem>

TFileSizeLimit::TFileSizeLimit(size_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    // Past the limit the kernel sends SIGXFSZ; ignored, the write fails with EFBIG.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
