#include "platform/ProgramFolder.h"

#include <climits>
#include <unistd.h>

namespace {

std::string gOverride;

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

} // namespace

std::string ProgramFolder() {
    return gOverride.empty() ? ExecutableFolder() : gOverride;
}

void SetProgramFolder(const std::string& folder) {
    gOverride = folder;
}
