#include "shell/BackgroundsDirectory.h"

#include "base/AsciiCase.h"
#include "platform/WinePrefix.h"
#include "shell/InstalledGames.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The registry value ends in a backslash as the games write it; a folder
// without one still names the folder.
std::string WithSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder;
    return folder + "/";
}

} // namespace

std::string ReadBackgroundsDirectory(const TRegistry& machine) {
    std::string value;
    const std::string key = std::string(kCyberlifeKey) + "\\Creatures 3";
    if (machine.ReadString(key, "Backgrounds Directory", value) != TRegRead::Ok || value.empty())
        return {};
    return WithSeparator(MapWindowsPath(value));
}

std::vector<std::string> BackgroundNames(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty())
        return names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        fs::path path = it->path();
        if (EqualIgnoringAsciiCase(path.extension().string(), ".blk") && it->is_regular_file(ec))
            names.push_back(path.stem().string());
    }
    std::sort(names.begin(), names.end(), LessIgnoringAsciiCase);
    return names;
}

std::string BackgroundFile(const std::string& folder, const std::string& name) {
    std::string file = name + ".blk";
    std::error_code ec;
    if (!folder.empty() && !fs::exists(WithSeparator(folder) + file, ec)) {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string entry = it->path().filename().string();
            if (EqualIgnoringAsciiCase(entry, file))
                return WithSeparator(folder) + entry;
        }
    }
    return WithSeparator(folder) + file;
}
