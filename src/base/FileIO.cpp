#include "base/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace {

std::string Reason() {
    return std::strerror(errno);
}

bool FlushToDisk(FILE* f) {
#ifdef _WIN32
    return ::_commit(fileno(f)) == 0;
#else
    return ::fsync(fileno(f)) == 0;
#endif
}

// Windows' rename refuses an existing target; replacing is what is wanted.
bool ReplaceWith(const std::string& temp, const std::string& path) {
#ifdef _WIN32
    return MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(temp.c_str(), path.c_str()) == 0;
#endif
}

} // namespace

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "Cannot open \"" + path + "\": " + Reason() + ".";
        return false;
    }
    struct stat st;
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        error = "\"" + path + "\" is not a readable file.";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        std::fclose(f);
        error = "\"" + path + "\" is too large to open.";
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = out.empty() ? 0 : std::fread(&out[0], 1, out.size(), f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || got != out.size()) {
        out.clear();
        error = "Cannot read \"" + path + "\".";
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    std::string temp = path + ".orvo-tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "Cannot write \"" + path + "\": " + Reason() + ".";
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = FlushToDisk(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        error = "Cannot write \"" + path + "\": " + Reason() + ".";
        std::remove(temp.c_str());
        return false;
    }
    if (!ReplaceWith(temp, path)) {
        error = "Cannot replace \"" + path + "\": " + Reason() + ".";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLinesCRLF(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    char last = folder.back();
    if (last == '/' || last == '\\')
        return folder + name;
    return folder + "/" + name;
}
