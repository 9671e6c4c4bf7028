// The folder of the running program, where the per-game keyword folders and
// the help pages are installed beside it.
#pragma once

#include <string>

std::string ProgramFolder();
// Overrides the folder (tests, or a --data option); empty restores the default.
void SetProgramFolder(const std::string& folder);
