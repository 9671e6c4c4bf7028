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

struct TRootSlot {
    std::unique_ptr<TRegistry> (*make)();
    std::unique_ptr<TRegistry> standard;
    TRegistry* installed = nullptr;

    TRegistry& Get() {
        if (installed)
            return *installed;
        if (!standard)
            standard = make();
        return *standard;
    }
};

TRootSlot gUser{MakeDefaultUserRegistry, nullptr};
TRootSlot gMachine{MakeDefaultMachineRegistry, nullptr};

} // namespace

TRegistry& UserRegistry() {
    return gUser.Get();
}
TRegistry& MachineRegistry() {
    return gMachine.Get();
}
void SetUserRegistry(TRegistry* registry) {
    gUser.installed = registry;
}
void SetMachineRegistry(TRegistry* registry) {
    gMachine.installed = registry;
}
