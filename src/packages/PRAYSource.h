// The PRAY source text of packages: what the package editor shows for one
// block of a PRAY or COB file, and the text Compile to PRAY writes beside a
// package. Values go in verbatim, so a script's own line breaks stay in them.
#pragma once

#include "base/ProductInfo.h"
#include "packages/AgentClasses.h"

#include <string>
#include <vector>

// The last part of a path, after its last '/' or '\'.
std::string FileNameOfPath(const std::string& path);

// True for the raw "FILE" blocks whose data the editor can extract.
bool IsExtractableBlock(const TPRAYBlock& block);

// The lines for a block of the PRAY file named by path.
std::vector<std::string> PRAYBlockSourceLines(const TPRAYBlock& block, const std::string& path);
// The lines for a block of the COB file named by path.
std::vector<std::string> CobBlockSourceLines(const TCobBlock& block, bool creatures1,
                                             const std::string& path);

// The source text of a compiled agent block, one line per item.
std::vector<std::string> CompiledPRAYSourceLines(const TStandardPRAYBlock& agent);
