#include "shell/InstalledGames.h"

#include "base/FileIO.h"
#include "platform/WinePrefix.h"

std::unique_ptr<TRegistry> MakeGamesRegistry(TDiagnostics& diagnostics) {
    return MakeDefaultMachineRegistry(diagnostics, {kCreatures1Key, kCyberlifeKey});
}

std::vector<std::string> DetectInstalledGames(const TRegistry& machine) {
    std::vector<std::string> games;
    if (machine.KeyExists(kCreatures1Key))
        games.emplace_back("Creatures 1");
    for (const std::string& name : machine.SubKeyNames(kCyberlifeKey))
        games.push_back(name);
    return games;
}

void PointLinkAtWine(TCreatureLabsCommLink& link, const TRegistry& machine,
                     const std::string& bridgeFolder) {
#ifndef _WIN32
    TCommLinkSettings settings = link.Settings();
    settings.winePrefix = WinePrefixFolder();
    settings.wineGames = DetectInstalledGames(machine);
    settings.wineBridgePath = JoinPath(bridgeFolder, kWineBridgeProgram);
    link.SetSettings(settings);
#else
    (void)link;
    (void)machine;
    (void)bridgeFolder;
#endif
}

bool GamePRAYDirectories(const TRegistry& games, const std::string& gameName,
                         std::string& imagesDir, std::string& soundsDir,
                         TDiagnostics& diagnostics) {
    const std::string key = std::string(kCyberlifeKey) + "\\" + gameName;
    if (gameName == "Creatures 2" || !games.KeyExists(key)) {
        diagnostics.Warning("The game " + gameName + " doesn't support PRAY!");
        return false;
    }
    imagesDir.clear();
    soundsDir.clear();
    games.ReadString(key, "Images Directory", imagesDir);
    games.ReadString(key, "Sounds Directory", soundsDir);
    imagesDir = imagesDir.empty() ? imagesDir : MapWindowsPath(imagesDir);
    soundsDir = soundsDir.empty() ? soundsDir : MapWindowsPath(soundsDir);
    return true;
}
