// Where the per-game keyword folders and the help pages are: beside the
// running program in a build folder, ../share/orvo from it once installed.
#pragma once

#include <string>

// Read by the programs only, which hand it to what needs it.
std::string ProgramFolder();
// The folder of the running program itself, where the other programs are.
std::string ExecutableFolder();
