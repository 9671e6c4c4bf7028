#include "base/ProgramFolder.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

std::string ExecutableFolder() {
#ifdef _WIN32
    char buffer[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    if (n == 0 || n >= sizeof buffer)
        return ".";
    std::string path(buffer, n);
    size_t slash = path.find_last_of("\\/");
#else
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
#endif
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string ProgramFolder() {
    // Installed, the data sits in ../share/orvo; in a build folder, beside
    // the program.
    std::string folder = ExecutableFolder();
    std::string installed = folder + "/../share/orvo";
    struct stat st;
    if (::stat(installed.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return installed;
    return folder;
}
