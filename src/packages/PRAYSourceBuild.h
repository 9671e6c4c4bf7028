// Building a PRAY package from parsed PRAY source: tags become tagged blocks,
// "inline" and "@" name files that are read relative to the source's folder.
#pragma once

#include "packages/AgentClasses.h"
#include "packages/PRAYSourceParser.h"

#include <cstddef>
#include <string>
#include <vector>

struct TPRAYSourceBuildOptions {
    std::string folder; // files are named relative to it
    // Files named with ".." or an absolute path that leads out of the folder
    // are refused unless this is set: a stranger's source must not pack the
    // user's other files.
    bool allowOutsideFolder = false;
    bool compress = true;
    size_t maxTextFileBytes = size_t(16) << 20; // a file read by "@"
    size_t maxInlineFileBytes = size_t(1) << 30;
    size_t maxTotalBytes = size_t(2) << 30;
};

// Builds every block of the document into out, in source order. False, with
// the first problem (its line, and the file it concerns), when a file cannot
// be read or a name does not fit; out is then empty. filesRead, when given,
// gets the path of each file read.
bool BuildPRAYFromSource(const TPRAYSourceDocument& document,
                         const TPRAYSourceBuildOptions& options, TPRAYFile& out,
                         TPRAYSourceError& error, std::vector<std::string>* filesRead = nullptr);

// The file a source names, resolved against the folder; false with a reason
// when it climbs out of the folder and that is not allowed. The reason then
// holds kOutsideSourceFolder, by which a caller can tell how to allow it.
constexpr const char* kOutsideSourceFolder = " is outside the source's folder ";
bool ResolveSourceFile(const std::string& folder, const std::string& name, bool allowOutside,
                       std::string& path, std::string& reason);
