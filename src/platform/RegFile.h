// The registry's text forms: the .reg export format ("REGEDIT4") in which the
// settings are kept on Linux, and the "WINE REGISTRY Version 2" files of a
// Wine prefix (system.reg) from which the installed games are read.
#pragma once

#include "platform/RegistryTree.h"

#include <string_view>

struct TRegParseResult {
    // The header line named a known format, or was left out before the
    // first key of a .reg file (headerMissing).
    bool recognised = false;
    bool headerMissing = false;
    int skippedLines = 0;     // lines that were not understood and were passed over
    int firstSkippedLine = 0; // the number of the first of them, from 1
    // The text ends with an empty line, as every file the registry's writers
    // make does; one cut short does not.
    bool complete = false;
};

// Adds the keys and values of the text to tree. Key paths are stored relative
// to rootPrefix (for example "HKEY_CURRENT_USER"); keys outside it are passed
// over. Wine files carry paths already relative to their root, so rootPrefix
// does not apply to them. Given keptKeys, only the keys in them (and their
// subkeys) are taken, so that a reader of a few keys of a large file holds
// only those.
TRegParseResult ParseRegText(std::string_view text, const std::string& rootPrefix,
                             TRegistryTree& tree, const std::vector<std::string>& keptKeys = {});

// REGEDIT4 text of every key of the tree that holds values, under rootPrefix.
std::string FormatRegText(const TRegistryTree& tree, const std::string& rootPrefix);
