// Detection of the Creatures games installed on the machine, from the
// local-machine registry keys the games create.
#pragma once

#include "base/Diagnostics.h"
#include "link/CreatureLabsCommLink.h"
#include "platform/Registry.h"

#include <string>
#include <vector>

inline constexpr const char* kNoGamesText =
    "You don't have any Creatures games installed (or else they're not installed correctly) - "
    "while you can use Orvo without any Creatures games installed, it isn't much use ;)";

// The local-machine keys the games create: Creatures 1's own, and one
// subkey per later game (named as the game) under the Cyberlife key.
inline constexpr const char* kCreatures1Key = "\\Software\\Millennium Interactive\\Creatures\\1.0";
inline constexpr const char* kCyberlifeKey = "\\Software\\Cyberlife Technology";

// The local-machine root holding the games' keys alone.
std::unique_ptr<TRegistry> MakeGamesRegistry(TDiagnostics& diagnostics);

// "Creatures 1" when its key exists, then every subkey of the Cyberlife key
// in the order the registry gives them.
std::vector<std::string> DetectInstalledGames(const TRegistry& machine);

// Tells the link where it finds games running under Wine: the prefix whose
// keys machine reads, the games installed there and the bridge in
// bridgeFolder (the folder of the running program). Nothing on Windows.
void PointLinkAtWine(TCreatureLabsCommLink& link, const TRegistry& machine,
                     const std::string& bridgeFolder);
// The directories a game keeps its sprites and sounds in, mapped to this
// machine and used as path prefixes as they stand. False, with the warning
// added, for a game that has none (Creatures 2 among them).
bool GamePRAYDirectories(const TRegistry& games, const std::string& gameName,
                         std::string& imagesDir, std::string& soundsDir, TDiagnostics& diagnostics);
