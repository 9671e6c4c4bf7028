#include "platform/Registry.h"

#include "base/Diagnostics.h"
#include "base/FileIO.h"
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

// A relative XDG_CONFIG_HOME is to be ignored, as the desktop's rule says:
// it would put the settings wherever Orvo happened to be started.
std::string ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return xdg;
    return JoinPath(UserHomeFolder(), ".config");
}

std::unique_ptr<TRegistry> LoadFileStore(std::string path, std::string root, bool writable,
                                         size_t maxBytes, TDiagnostics& diagnostics,
                                         std::vector<std::string> keptKeys = {}) {
    auto store = std::make_unique<TRegFileStore>(std::move(path), std::move(root), writable,
                                                 maxBytes, std::move(keptKeys));
    std::string error;
    if (!store->Load(error))
        diagnostics.Warning(error);
    return store;
}
#endif

} // namespace

std::unique_ptr<TRegistry> MakeDefaultUserRegistry(TDiagnostics& diagnostics) {
#ifdef _WIN32
    (void)diagnostics;
    return MakeWin32Registry(true);
#else
    return LoadFileStore(JoinPath(ConfigFolder(), "Orvo/Orvo.reg"), "HKEY_CURRENT_USER", true,
                         kMaxSettingsBytes, diagnostics);
#endif
}

std::unique_ptr<TRegistry> MakeDefaultMachineRegistry(TDiagnostics& diagnostics,
                                                      const std::vector<std::string>& keptKeys) {
#ifdef _WIN32
    (void)diagnostics;
    (void)keptKeys;
    return MakeWin32Registry(false);
#else
    std::vector<std::string> kept = keptKeys;
    for (const std::string& key : keptKeys) {
        const std::string redirected = TWow64View::Redirected(key);
        if (!redirected.empty())
            kept.push_back(redirected);
    }
    return std::make_unique<TWow64View>(LoadFileStore(JoinPath(WinePrefixFolder(), "system.reg"),
                                                      "", false, kMaxSystemRegBytes, diagnostics,
                                                      std::move(kept)));
#endif
}

TRegistry& TStoreSource::Get(TDiagnostics& diagnostics) {
    if (!store_) {
        owned_ = make_(diagnostics);
        store_ = owned_.get();
    }
    return *store_;
}
