#include "shell/OrvoShell.h"

#include "caos/unitSyntaxInformation.h"
#include "shell/EditorOptions.h"
#include "shell/OrvoSettings.h"

TCreatureLabsCommLink& CommLink() {
    static TCreatureLabsCommLink link;
    return link;
}

TRecentFiles& RecentFiles() {
    static TRecentFiles files;
    return files;
}

bool& ShowWelcomeSetting() {
    static bool show = true;
    return show;
}

void SelectGame(const std::string& name) {
    CommLink().SetGameName(name);
    LoadGameSyntaxData(name);
}

void AddRecentFile(const std::string& path) {
    RecentFiles().AddRecentFile(path);
}

namespace {

// The values where they live at run time.
TSettingsValues CurrentValues() {
    const TEditorOptions& options = EditorOptions();
    TSettingsValues values;
    values.gameName = CommLink().GameName();
    values.showWelcome = ShowWelcomeSetting();
    values.colorCode = options.ColorCode;
    values.syntaxCheck = options.SyntaxCheck;
    values.caosRefSync = options.CAOSRefSync;
    values.autoIndent = options.AutoIndent;
    values.recentFiles = RecentFiles().Entries();
    return values;
}

} // namespace

void LoadShellSettings(const TRegistry& registry) {
    TSettingsValues values = CurrentValues();
    values.recentFiles.clear();
    TDiagnostics diagnostics;
    ReadSettings(registry, values, diagnostics);
    ShowDiagnostics(diagnostics, MessageSink());

    TEditorOptions& options = EditorOptions();
    CommLink().SetGameName(values.gameName);
    ShowWelcomeSetting() = values.showWelcome;
    options.ColorCode = values.colorCode;
    options.SyntaxCheck = values.syntaxCheck;
    options.CAOSRefSync = values.caosRefSync;
    options.AutoIndent = values.autoIndent;
    for (const std::string& path : values.recentFiles)
        RecentFiles().Append(path);
    RecentFiles().PadToCount();
}

void SaveShellSettings(TRegistry& registry) {
    TDiagnostics diagnostics;
    WriteSettings(registry, CurrentValues(), diagnostics);
    ShowDiagnostics(diagnostics, MessageSink());
}
