// Where the games live on Linux: the Wine prefix the player installed them
// into, and the mapping of the Windows paths its registry holds onto the
// prefix's folders.
#pragma once

#include <string>

// $HOME when it names a folder from the root, else the home folder of the
// user's account.
std::string UserHomeFolder();

// $WINEPREFIX, else ~/.wine.
std::string WinePrefixFolder();

// The path of an existing file or folder whose name matches path without
// regard to letter case, component by component; path itself when it exists
// or when nothing matches.
std::string ResolvePathIgnoringCase(const std::string& path);

// "C:\Program Files\Creatures 3\Backgrounds\" becomes
// <prefix>/drive_c/Program Files/Creatures 3/Backgrounds/ with each part
// resolved without regard to case; other drive letters go through the
// prefix's dosdevices links. ".." goes no higher than the drive's root, as on
// Windows. On Windows the path is returned unchanged.
std::string MapWindowsPath(const std::string& windowsPath);
