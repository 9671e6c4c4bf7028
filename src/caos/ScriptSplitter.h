// Splits an agent script into its install, removal and event parts, the way
// the inject commands and Compile to PRAY send or package them.
#pragma once

#include "base/Diagnostics.h"

#include <string>
#include <vector>

struct TScriptParts {
    std::vector<std::string> install;
    std::vector<std::string> removal;
    std::vector<std::string> events;
    TDiagnostics diagnostics; // numbered message 16 for each line dropped
};

// Clears the three lists, then fills them with the trimmed lines of each part.
// Lines after "endm" that start no script add numbered message 16, as an
// error at their line, and are dropped. Raises nothing.
void SplitScriptStrings(const std::vector<std::string>& source, std::vector<std::string>& install,
                        std::vector<std::string>& removal, std::vector<std::string>& events,
                        TDiagnostics& diagnostics);
TScriptParts SplitScriptStrings(const std::vector<std::string>& source);

// The lines joined, each followed by CR LF; no lines give the empty text.
std::string ScriptText(const std::vector<std::string>& lines);
