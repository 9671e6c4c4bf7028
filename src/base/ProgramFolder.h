// Where the per-game keyword folders and the help pages are: beside the
// running program in a build folder, ../share/orvo from it once installed.
#pragma once

#include <string>

std::string ProgramFolder();
// The folder of the running program itself, where the other programs are.
std::string ExecutableFolder();
// Overrides the folder (tests, or a --data option); empty restores the default.
void SetProgramFolder(const std::string& folder);
