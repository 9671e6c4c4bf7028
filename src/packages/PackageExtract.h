// Writing the data of "FILE" blocks out of a package. Block names come from
// whoever made the package, so a name is only used inside a chosen folder
// when it cannot lead out of it.
#pragma once

#include "packages/AgentClasses.h"

#include <string>
#include <string_view>

// False for empty names, "." and "..", and names holding a directory part,
// a drive or an absolute path.
bool IsSafeBlockFileName(std::string_view name);

// Writes the block's data to path; false with an error on failure.
bool WriteBlockData(const TNullPRAYBlock& block, const std::string& path,
                    TDiagnostics& diagnostics);

// Writes the block's data into folder under the block's name; refuses, with an
// error, a name that is not safe. The written path goes to writtenPath.
bool ExtractBlockInto(const TNullPRAYBlock& block, const std::string& folder,
                      std::string& writtenPath, TDiagnostics& diagnostics);
