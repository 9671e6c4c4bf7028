// The process-wide objects the shell owns for the whole run: the game link
// (whose GameName is the selected game), the recent-files list and the
// Welcome setting, with the operations that change them and the moves of the
// settings between the store and their places at start-up and exit.
#pragma once

#include "link/CreatureLabsCommLink.h"
#include "platform/Registry.h"
#include "shell/RecentFiles.h"

#include <string>

TCreatureLabsCommLink& CommLink();
TRecentFiles& RecentFiles();
// Held here until the Welcome dialog's check box takes it over; set at first.
bool& ShowWelcomeSetting();

// Makes name the selected game (reconnecting an open link) and reloads the
// keyword database for it.
void SelectGame(const std::string& name);
void AddRecentFile(const std::string& path);

// Start-up: reads the settings into the game link, the Welcome setting, the
// editor flags and the recent files, then pads the list to eight entries.
void LoadShellSettings(const TRegistry& registry);
// Exit: writes them back.
void SaveShellSettings(TRegistry& registry);
