// What the package commands of orvo-cli share: the printing of blocks, the
// reading of a block number and the copying of a package.
#pragma once

#include "cli/CliCommand.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Prints the lines of block only (0-based), or of every block after a line
// "== block N".
void PrintBlocks(int count, int only,
                 const std::function<std::vector<std::string>(int index)>& linesOf);

// Reads "N" (from 1) into a 0-based index below count; false otherwise.
bool ParseBlockNumber(const std::string& text, int count, int& index);

// Reads a whole number of bytes above 0; false otherwise.
bool ParseByteCount(const std::string& text, uint64_t& bytes);

// Saves a package that loaded without a problem from in to out; one read with
// problems is not copied, so no partial copy is taken for a whole one. Bytes
// at the end that are not a whole block are such a problem, though the
// package reads without a word.
template <class TPackage>
int CopyPackage(TPackage& package, bool loaded, const std::string& in, const std::string& out,
                TCliReport& report) {
    TDiagnostics diagnostics;
    if (loaded && package.UnreadBytes() > 0) {
        diagnostics.Warning("The last " + std::to_string(package.UnreadBytes()) + " bytes of \"" +
                            in + "\" are not a whole block.");
        loaded = false;
    }
    bool saved = false;
    if (loaded)
        saved = package.SaveToFile(out, diagnostics);
    else
        diagnostics.Error("Nothing was written to \"" + out + "\".");
    report.Print(diagnostics);
    return report.ExitCode(saved);
}
