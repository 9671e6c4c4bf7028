// Faults forced on file writes, so tests can see what a failed save leaves.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

// While it lives, no file this process writes can grow beyond bytes: a write
// past that fails as on a full disk. Works for root too, unlike permissions.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(size_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// The names in folder, sorted, without "." and "..".
std::vector<std::string> FolderEntries(const std::string& folder);

// Makes a named pipe at path and runs read on another thread: true when it
// returns within seconds with no program writing to the pipe. Otherwise the
// pipe is opened for writing, so that the waiting read can end, and false.
bool ReturnsWithoutAWriter(const std::string& path, const std::function<void()>& read);
