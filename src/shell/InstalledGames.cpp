#include "shell/InstalledGames.h"

#include "platform/WinePrefix.h"

std::vector<std::string> DetectInstalledGames(const TRegistry& machine) {
    std::vector<std::string> games;
    if (machine.KeyExists("\\Software\\Millennium Interactive\\Creatures\\1.0"))
        games.emplace_back("Creatures 1");
    for (const std::string& name : machine.SubKeyNames("\\Software\\Cyberlife Technology"))
        games.push_back(name);
    return games;
}

void PointLinkAtWine(TCreatureLabsCommLink& link, const TRegistry& machine) {
#ifndef _WIN32
    TCommLinkSettings settings = link.Settings();
    settings.winePrefix = WinePrefixFolder();
    settings.wineGames = DetectInstalledGames(machine);
    link.SetSettings(settings);
#else
    (void)link;
    (void)machine;
#endif
}
