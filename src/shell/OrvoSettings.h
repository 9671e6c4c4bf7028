// Reading and writing the per-user settings key, with its first-run,
// upgrade and write-failure messages.
#pragma once

#include "base/Diagnostics.h"
#include "platform/Registry.h"

#include <string>
#include <vector>

inline constexpr const char* kSettingsKey = "Software\\Zizuzudi Zodu\\Orvo";

// Every stored value in one place: the start-up code fills it from where the
// values live at run time (the game link, the Welcome check box, the editor
// flags, the recent files) and puts it back.
struct TSettingsValues {
    std::string gameName;
    bool showWelcome = true;
    bool colorCode = false;
    bool syntaxCheck = false;
    bool caosRefSync = false;
    bool autoIndent = false;
    std::vector<std::string> recentFiles;
};

// values holds the prior values on entry. Without the key: the first-run
// note and the defaults. A missing or mistyped value stops the reading with
// the upgrade warning; it and the values after it keep their prior values.
void ReadSettings(const TRegistry& registry, TSettingsValues& values, TDiagnostics& diagnostics);

// Creates the key and writes every value, then commits the store; each
// failure adds an error.
void WriteSettings(TRegistry& registry, const TSettingsValues& values, TDiagnostics& diagnostics);
