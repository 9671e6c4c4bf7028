// The Creatures 3 backgrounds directory, read from the game's local-machine
// registry key, and the background files found in it.
#pragma once

#include "platform/Registry.h"

#include <string>
#include <vector>

// The "Backgrounds Directory" of the Creatures 3 key as a path of this
// machine (a Windows path mapped into the Wine prefix); empty when absent.
std::string ReadBackgroundsDirectory(const TRegistry& machine);

// The names, without extension, of the files of the folder whose extension
// is "blk" in any case, sorted by name; empty for an empty or missing folder.
std::vector<std::string> BackgroundNames(const std::string& folder);
// The folder followed by the name and ".blk", the folder's own file of that
// name used when its case differs.
std::string BackgroundFile(const std::string& folder, const std::string& name);
