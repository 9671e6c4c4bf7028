#include "platform/WinePrefix.h"

#include "base/AsciiCase.h"
#include "base/FileIO.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif
#include <vector>

namespace fs = std::filesystem;

namespace {

// The entry of folder named like name, exact match first.
std::string FindEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec))
        return name;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualIgnoringAsciiCase(entry, name))
            return entry;
    }
    return {};
}

#ifndef _WIN32
// The folders of a Windows path after its drive, joined with "/": Windows
// drops "." and takes ".." at the root as the root, so the path stays on its
// drive. A trailing separator, naming a folder, is kept; the root alone is
// empty.
std::string WithinDrive(const std::string& rest) {
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] != '\\' && rest[i] != '/') {
            part += rest[i];
            continue;
        }
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    std::string joined;
    for (const std::string& name : parts)
        joined += (joined.empty() ? "" : "/") + name;
    const bool folder = !rest.empty() && (rest.back() == '\\' || rest.back() == '/');
    return folder && !joined.empty() ? joined + "/" : joined;
}
#endif

} // namespace

std::string UserHomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return home;
#ifndef _WIN32
    // A relative or missing $HOME would put the settings and the games under
    // wherever Orvo was started.
    if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
        return account->pw_dir;
#endif
    return home ? home : "";
}

std::string WinePrefixFolder() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix && *prefix)
        return prefix;
    return JoinPath(UserHomeFolder(), ".wine");
}

std::string ResolvePathIgnoringCase(const std::string& path) {
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec))
        return path;
    const fs::path input(path);
    fs::path resolved = input.root_path();
    for (const fs::path& part : input.relative_path()) {
        const std::string name = part.string();
        if (name.empty())
            continue; // a trailing separator
        const std::string found = (name == "." || name == "..") ? name : FindEntry(resolved, name);
        if (found.empty())
            return path;
        resolved /= found;
    }
    if (!path.empty() && path.back() == '/')
        resolved /= "";
    return resolved.string();
}

std::string MapWindowsPath(const std::string& windowsPath) {
#ifdef _WIN32
    return windowsPath;
#else
    std::string rest = windowsPath;
    std::string base = WinePrefixFolder();
    if (rest.size() >= 2 && rest[1] == ':') {
        const char drive = LowerAscii(rest[0]);
        base = drive == 'c' ? JoinPath(base, "drive_c")
                            : JoinPath(base, std::string("dosdevices/") + drive + ":");
        rest = rest.substr(2);
    }
    return ResolvePathIgnoringCase(JoinPath(base, WithinDrive(rest)));
#endif
}
