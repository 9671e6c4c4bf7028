// The objects one run of Orvo owns from start to exit: the keyword database,
// the game link (whose GameName is the selected game), the editor options,
// the recent files, the Welcome setting, the settings and games stores, the
// installed games, and the services the windows show things through. The
// program makes one at start-up and hands it to its windows; tests make their
// own with in-memory stores.
#pragma once

#include "base/unitErrorHandler.h"
#include "caos/unitSyntaxInformation.h"
#include "link/CreatureLabsCommLink.h"
#include "platform/Registry.h"
#include "shell/EditorOptions.h"
#include "shell/RecentFiles.h"

#include <string>
#include <utility>
#include <vector>

class TDialogService;
class TDocumentKinds;

class TOrvoSession {
public:
    // dataFolder holds the per-game keyword folders and the help pages.
    TOrvoSession(TStoreSource settingsStore, TStoreSource gamesStore, std::string dataFolder);
    TOrvoSession(const TOrvoSession&) = delete;
    TOrvoSession& operator=(const TOrvoSession&) = delete;

    TSyntaxData& SyntaxData() { return syntaxData_; }
    TCreatureLabsCommLink& CommLink() { return commLink_; }
    TEditorOptions& EditorOptions() { return editorOptions_; }
    TRecentFiles& RecentFiles() { return recentFiles_; }
    // Held here until the Welcome dialog's check box takes it over.
    bool& ShowWelcomeSetting() { return showWelcome_; }
    // The per-user settings and the local-machine keys the games create; a
    // problem loading one is shown through the message sink when it is first
    // needed.
    TRegistry& SettingsStore() { return Opened(settingsStore_); }
    TRegistry& GamesStore() { return Opened(gamesStore_); }
    const std::string& DataFolder() const { return dataFolder_; }
    // The Creatures 3 backgrounds directory, read when the metaroom editor
    // registers; empty until then.
    const std::string& BackgroundsDirectory() const { return backgroundsDirectory_; }
    void SetBackgroundsDirectory(std::string folder) { backgroundsDirectory_ = std::move(folder); }

    // Reads the games store; the list stays until the next detection.
    const std::vector<std::string>& DetectInstalledGames();
    const std::vector<std::string>& InstalledGames() const { return installedGames_; }

    // The message sink of the numbered messages and every "Orvo" box (not
    // owned); nullptr restores the stderr sink.
    void SetMessageSink(TMessageSink* sink) { messageSink_ = sink ? sink : &stderrSink_; }
    TMessageSink& MessageSink() const { return *messageSink_; }
    // The window-side services (not owned), installed before any window is
    // made. Installing a dialog service returns the one it replaces.
    TDialogService* SetDialogService(TDialogService* service) {
        std::swap(service, dialogService_);
        return service;
    }
    TDialogService& DialogService() const { return *dialogService_; }
    void SetDocumentKinds(TDocumentKinds* kinds) { documentKinds_ = kinds; }
    TDocumentKinds& DocumentKinds() const { return *documentKinds_; }

    // Makes name the selected game (reconnecting an open link) and reloads
    // the keyword database for it.
    void SelectGame(const std::string& name);
    // Replaces the keyword database with the selected game's.
    void LoadGameSyntaxData();
    void AddRecentFile(const std::string& path);

    // Start-up: reads the settings into the game link, the Welcome setting,
    // the editor flags and the recent files, then pads the list to eight.
    void LoadSettings();
    // Exit: writes them back.
    void SaveSettings();

private:
    TRegistry& Opened(TStoreSource& source);

    TSyntaxData syntaxData_;
    TCreatureLabsCommLink commLink_;
    TEditorOptions editorOptions_;
    TRecentFiles recentFiles_;
    bool showWelcome_ = true;
    TStoreSource settingsStore_;
    TStoreSource gamesStore_;
    std::string dataFolder_;
    std::string backgroundsDirectory_;
    std::vector<std::string> installedGames_;
    TStderrMessageSink stderrSink_;
    TMessageSink* messageSink_ = &stderrSink_;
    TDialogService* dialogService_ = nullptr;
    TDocumentKinds* documentKinds_ = nullptr;
};
