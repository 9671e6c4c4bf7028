// orvo-cli pray build and pray decompile: packages to and from PRAY source.
#pragma once

#include <string>
#include <vector>

// args after the action word; each returns the exit status.
int RunPrayBuild(const std::vector<std::string>& args);
int RunPrayDecompile(const std::vector<std::string>& args);
// compile SCRIPT.cos without -o: the script's CAOS2PRAY directives; with
// allowOutside, files and the package may lie outside the script's folder.
int RunCaos2PrayCompile(const std::string& script, const std::vector<std::string>& lines,
                        bool allowOutside);
