#include "shell/OrvoSettings.h"

#include "shell/RecentFiles.h"

namespace {

const char* const kFirstRunText = "Welcome to Orvo! Orvo is currently set to Creatures 3 mode. "
                                  "You'll need to change this if you're using another game.";
const char* const kUpgradeText =
    "You have upgraded your version of Orvo. New settings may not be setup correctly.";
const char* const kCannotSaveText = "Orvo couldn't save your settings to the registry. Any "
                                    "changes to Orvo settings made will be lost.";
const char* const kWriteFailedText =
    "When Orvo was trying to write settings to the registry, the key opened fine but an "
    "exception occurred when trying to write. Null pointers? Contact Quillo...";

std::string RecentFileValueName(int i) {
    return "RecentFile" + std::to_string(i + 1);
}

struct TReadError {};

class TSettingsReader {
public:
    explicit TSettingsReader(const TRegistry& registry) : registry_(registry) {}

    std::string String(const char* name) const {
        std::string text;
        const TRegRead read = registry_.ReadString(kSettingsKey, name, text);
        if (read == TRegRead::WrongType)
            throw TReadError();
        return text; // a missing string reads as empty
    }

    bool Boolean(const char* name) const {
        int32_t number = 0;
        if (registry_.ReadInteger(kSettingsKey, name, number) != TRegRead::Ok)
            throw TReadError();
        return number != 0;
    }

private:
    const TRegistry& registry_;
};

void ApplyDefaults(TSettingsValues& values) {
    values.gameName = "Creatures 3";
    values.showWelcome = true;
    values.colorCode = true;
    values.syntaxCheck = false;
    values.caosRefSync = true;
    values.autoIndent = false;
}

} // namespace

void ReadSettings(const TRegistry& registry, TSettingsValues& values, TDiagnostics& diagnostics) {
    if (!registry.KeyExists(kSettingsKey)) {
        diagnostics.Note(kFirstRunText);
        ApplyDefaults(values);
        return;
    }
    const TSettingsReader reader(registry);
    try {
        values.gameName = reader.String("GameName");
        values.showWelcome = reader.Boolean("ShowWelcome");
        values.colorCode = reader.Boolean("ColorCode");
        values.syntaxCheck = reader.Boolean("SyntaxCheck");
        values.caosRefSync = reader.Boolean("CAOSRefSync");
        values.autoIndent = reader.Boolean("AutoIndent");
        for (int i = 0; i < kRecentFileCount; ++i)
            values.recentFiles.push_back(reader.String(RecentFileValueName(i).c_str()));
    } catch (const TReadError&) {
        diagnostics.Warning(kUpgradeText);
    }
}

void WriteSettings(TRegistry& registry, const TSettingsValues& values, TDiagnostics& diagnostics) {
    if (!registry.CreateKey(kSettingsKey)) {
        diagnostics.Error(kCannotSaveText);
        return;
    }
    if (!registry.WriteString(kSettingsKey, "GameName", values.gameName) ||
        !registry.WriteInteger(kSettingsKey, "ShowWelcome", values.showWelcome))
        diagnostics.Error(kWriteFailedText);
    registry.WriteInteger(kSettingsKey, "ColorCode", values.colorCode);
    registry.WriteInteger(kSettingsKey, "SyntaxCheck", values.syntaxCheck);
    registry.WriteInteger(kSettingsKey, "CAOSRefSync", values.caosRefSync);
    registry.WriteInteger(kSettingsKey, "AutoIndent", values.autoIndent);
    for (int i = 0; i < kRecentFileCount; ++i) {
        const std::string entry =
            size_t(i) < values.recentFiles.size() ? values.recentFiles[size_t(i)] : "";
        registry.WriteString(kSettingsKey, RecentFileValueName(i), entry);
    }
    // Nothing is on disk until the store commits; losing it silently would
    // lose every change of the run.
    std::string error;
    if (!registry.Commit(error))
        diagnostics.Error(std::string(kCannotSaveText) + "\n\n" + error);
}
