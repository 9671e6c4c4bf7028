#include "support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

std::string RepoDataDir() {
    return ORVO_DATA_DIR;
}

std::string SamplesDir() {
    const char* env = std::getenv("ORVO_SAMPLES_DIR");
    std::string dir = env && *env ? env : ORVO_SAMPLES_DIR;
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? dir : std::string();
}

TTempDir::TTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvo-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    path_ = made ? made : "";
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}
