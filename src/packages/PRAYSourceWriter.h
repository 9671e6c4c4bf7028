// Writing a whole PRAY package as PRAY source text that builds back into the
// same blocks: tagged blocks as groups, raw blocks and long scripts as files
// beside the text, named by "inline" and "@".
#pragma once

#include "packages/AgentClasses.h"

#include <string>
#include <vector>

struct TPRAYSourceFile {
    std::string name; // a plain file name, unique in the folder ignoring case
    std::string data;
};

struct TPRAYSourceText {
    std::string text;
    std::vector<TPRAYSourceFile> files;
};

// Who writes the source, which its opening comment names with the way back
// to the package.
enum class TPRAYSourceAuthor { CommandLine, PackageWindow };

// The source of every block of the package; packageName goes into the
// opening comment only. No file is given the name sourceName, which the text
// itself will be saved under.
TPRAYSourceText WritePRAYSource(const TPRAYFile& package, const std::string& packageName,
                                const std::string& sourceName,
                                TPRAYSourceAuthor author = TPRAYSourceAuthor::CommandLine);

// A block or tag name made into a file name that names no folder, device or
// hidden file, for the files written beside the text.
std::string SafeSourceFileName(const std::string& name);
