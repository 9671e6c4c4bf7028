// Writing the data of "FILE" blocks out of a package. Block names come from
// whoever made the package, so a name is only used inside a chosen folder
// when it cannot lead out of it.
#pragma once

#include "packages/AgentClasses.h"

#include <map>
#include <string>
#include <string_view>

// False for empty names, names of only dots or blanks, names holding a
// directory part, a drive or an absolute path, and the names Windows keeps
// for its devices (con, prn, aux, nul, com0 to com9, lpt0 to lpt9, also with
// an extension), which would not reach a file there.
bool IsSafeBlockFileName(std::string_view name);

// Writes the block's data to path; false with an error on failure.
bool WriteBlockData(const TNullPRAYBlock& block, const std::string& path,
                    TDiagnostics& diagnostics);

// Writes the block's data into folder under the block's name; refuses, with an
// error, a name that is not safe. The written path goes to writtenPath.
bool ExtractBlockInto(const TNullPRAYBlock& block, const std::string& folder,
                      std::string& writtenPath, TDiagnostics& diagnostics);

// Extracts the blocks of one package into one folder. A block whose name an
// earlier block of the same run took (in any letter case, as Windows and
// macOS compare names) is refused, so that no block's file replaces another's.
class TBlockExtraction {
public:
    explicit TBlockExtraction(std::string folder) : folder_(std::move(folder)) {}
    // number is the block's place in the package, from 1, for the messages.
    bool Extract(const TNullPRAYBlock& block, int number, std::string& writtenPath,
                 TDiagnostics& diagnostics);

private:
    std::string folder_;
    std::map<std::string, int> taken_; // lower-case name -> block number
};
