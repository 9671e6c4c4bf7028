#include "platform/Registry.h"

#include "base/FileIO.h"
#include "base/unitErrorHandler.h"
#include "platform/RegFileStore.h"
#include "platform/Win32Registry.h"
#include "platform/WinePrefix.h"
#include "platform/Wow64View.h"

#include <cstdlib>

namespace {

#ifndef _WIN32
constexpr size_t kMaxSettingsBytes = 1u << 20;
// A Wine prefix with many programs installed holds a few tens of megabytes.
constexpr size_t kMaxSystemRegBytes = 256u << 20;

std::string ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg)
        return xdg;
    const char* home = std::getenv("HOME");
    return JoinPath(home ? home : "", ".config");
}

std::unique_ptr<TRegistry> LoadFileStore(std::string path, std::string root, bool writable,
                                         size_t maxBytes) {
    auto store =
        std::make_unique<TRegFileStore>(std::move(path), std::move(root), writable, maxBytes);
    std::string error;
    if (!store->Load(error))
        ShowMessage(error, TMessageIcon::Warning);
    return store;
}
#endif

} // namespace

std::unique_ptr<TRegistry> MakeDefaultUserRegistry() {
#ifdef _WIN32
    return MakeWin32Registry(true);
#else
    return LoadFileStore(JoinPath(ConfigFolder(), "Orvo/Orvo.reg"), "HKEY_CURRENT_USER", true,
                         kMaxSettingsBytes);
#endif
}

std::unique_ptr<TRegistry> MakeDefaultMachineRegistry() {
#ifdef _WIN32
    return MakeWin32Registry(false);
#else
    return std::make_unique<TWow64View>(
        LoadFileStore(JoinPath(WinePrefixFolder(), "system.reg"), "", false, kMaxSystemRegBytes));
#endif
}

TRegistry& TStoreSource::Get() {
    if (!store_) {
        owned_ = make_();
        store_ = owned_.get();
    }
    return *store_;
}
