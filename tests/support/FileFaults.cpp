#include "support/FileFaults.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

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

bool ReturnsWithoutAWriter(const std::string& path, const std::function<void()>& read) {
    if (::mkfifo(path.c_str(), 0600) != 0)
        return false;
    std::future<void> done = std::async(std::launch::async, read);
    // Far beyond what any read of an empty pipe takes; only a read that
    // waits for a writer comes near it.
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return true;
    // The read waits in open for a writer, or in read for bytes: a writer
    // that comes and goes ends either wait, for as many opens as it makes.
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    return false;
}
