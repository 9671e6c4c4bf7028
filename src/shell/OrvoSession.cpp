#include "shell/OrvoSession.h"

#include "base/Diagnostics.h"
#include "shell/InstalledGames.h"
#include "shell/OrvoSettings.h"

TOrvoSession::TOrvoSession(TStoreSource settingsStore, TStoreSource gamesStore,
                           std::string dataFolder)
    : settingsStore_(std::move(settingsStore)), gamesStore_(std::move(gamesStore)),
      dataFolder_(std::move(dataFolder)) {}

const std::vector<std::string>& TOrvoSession::DetectInstalledGames() {
    installedGames_ = ::DetectInstalledGames(GamesStore());
    return installedGames_;
}

TRegistry& TOrvoSession::Opened(TStoreSource& source) {
    TDiagnostics diagnostics;
    TRegistry& store = source.Get(diagnostics);
    ShowDiagnostics(diagnostics, MessageSink());
    return store;
}

void TOrvoSession::SelectGame(const std::string& name) {
    commLink_.SetGameName(name);
    LoadGameSyntaxData();
}

void TOrvoSession::LoadGameSyntaxData() {
    TDiagnostics diagnostics;
    ::LoadGameSyntaxData(syntaxData_, dataFolder_, commLink_.GameName(), diagnostics);
    ShowDiagnostics(diagnostics, MessageSink());
}

void TOrvoSession::AddRecentFile(const std::string& path) {
    recentFiles_.AddRecentFile(path);
}

namespace {

TSettingsValues CurrentValues(TOrvoSession& session) {
    const TEditorOptions& options = session.EditorOptions();
    TSettingsValues values;
    values.gameName = session.CommLink().GameName();
    values.showWelcome = session.ShowWelcomeSetting();
    values.colorCode = options.ColorCode;
    values.syntaxCheck = options.SyntaxCheck;
    values.caosRefSync = options.CAOSRefSync;
    values.autoIndent = options.AutoIndent;
    values.recentFiles = session.RecentFiles().Entries();
    return values;
}

} // namespace

void TOrvoSession::LoadSettings() {
    TSettingsValues values = CurrentValues(*this);
    values.recentFiles.clear();
    TDiagnostics diagnostics;
    ReadSettings(SettingsStore(), values, diagnostics);
    ShowDiagnostics(diagnostics, MessageSink());

    commLink_.SetGameName(values.gameName);
    showWelcome_ = values.showWelcome;
    editorOptions_.ColorCode = values.colorCode;
    editorOptions_.SyntaxCheck = values.syntaxCheck;
    editorOptions_.CAOSRefSync = values.caosRefSync;
    editorOptions_.AutoIndent = values.autoIndent;
    for (const std::string& path : values.recentFiles)
        recentFiles_.Append(path);
    recentFiles_.PadToCount();
}

void TOrvoSession::SaveSettings() {
    TDiagnostics diagnostics;
    WriteSettings(SettingsStore(), CurrentValues(*this), diagnostics);
    ShowDiagnostics(diagnostics, MessageSink());
}
