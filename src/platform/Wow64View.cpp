#include "platform/Wow64View.h"

std::string TWow64View::Redirected(const std::string& key) {
    const std::vector<std::string> parts = SplitKeyPath(key);
    if (parts.empty() || !SameRegistryName(parts[0], "Software") ||
        (parts.size() > 1 && SameRegistryName(parts[1], "Wow6432Node")))
        return {};
    std::string path = "Software\\Wow6432Node";
    for (size_t i = 1; i < parts.size(); ++i)
        path += "\\" + parts[i];
    return path;
}

std::string TWow64View::Place(const std::string& key) const {
    const std::string redirected = Redirected(key);
    return !redirected.empty() && store_->KeyExists(redirected) ? redirected : key;
}

bool TWow64View::KeyExists(const std::string& key) const {
    return store_->KeyExists(Place(key));
}

std::vector<std::string> TWow64View::SubKeyNames(const std::string& key) const {
    return store_->SubKeyNames(Place(key));
}

TRegRead TWow64View::ReadString(const std::string& key, const std::string& name,
                                std::string& out) const {
    return store_->ReadString(Place(key), name, out);
}

TRegRead TWow64View::ReadInteger(const std::string& key, const std::string& name,
                                 int32_t& out) const {
    return store_->ReadInteger(Place(key), name, out);
}

bool TWow64View::Commit(std::string& error) {
    error = "The local-machine keys are read only.";
    return false;
}
