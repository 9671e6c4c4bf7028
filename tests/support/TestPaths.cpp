#include "support/TestPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#endif

std::string RepoDataDir() {
    return ORVO_DATA_DIR;
}

std::string BuiltProgramDir() {
    return ORVO_PROGRAM_DIR;
}

std::string SamplesDir() {
    const char* env = std::getenv("ORVO_SAMPLES_DIR");
    std::string dir = env && *env ? env : ORVO_SAMPLES_DIR;
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? dir : std::string();
}

std::vector<std::string> SampleFiles(const std::string& kind) {
    std::vector<std::string> files;
    std::error_code ignored;
    std::string folder = SamplesDir().empty() ? "" : SamplesDir() + "/samples/" + kind;
    if (folder.empty() || !std::filesystem::is_directory(folder, ignored))
        return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TTempDir::TTempDir() {
#ifdef _WIN32
    // No mkdtemp: try numbered names until one is new.
    std::error_code error;
    for (unsigned n = 0; n < 10000 && path_.empty(); ++n) {
        auto candidate =
            std::filesystem::temp_directory_path() /
            ("orvo-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(n));
        if (std::filesystem::create_directory(candidate, error))
            path_ = candidate.string();
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "orvo-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    path_ = made ? made : "";
#endif
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}
