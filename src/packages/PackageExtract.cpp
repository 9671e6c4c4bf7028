#include "packages/PackageExtract.h"

#include "base/AsciiCase.h"
#include "base/Diagnostics.h"
#include "base/FileIO.h"

namespace {

// The part Windows compares with its device names: up to the first dot,
// without trailing blanks.
bool IsWindowsDeviceName(std::string_view name) {
    std::string stem = LowerAscii(name.substr(0, name.find('.')));
    stem.erase(stem.find_last_not_of(' ') + 1);
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul")
        return true;
    return stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) &&
           stem[3] >= '0' && stem[3] <= '9';
}

} // namespace

bool IsSafeBlockFileName(std::string_view name) {
    return name.find_first_not_of(". ") != std::string_view::npos &&
           name.find_first_of("/\\:") == std::string_view::npos && !IsWindowsDeviceName(name);
}

bool WriteBlockData(const TNullPRAYBlock& block, const std::string& path,
                    TDiagnostics& diagnostics) {
    std::string error;
    if (!WriteFileAtomically(path, block.Data(), error)) {
        diagnostics.Error(error);
        return false;
    }
    return true;
}

bool ExtractBlockInto(const TNullPRAYBlock& block, const std::string& folder,
                      std::string& writtenPath, TDiagnostics& diagnostics) {
    std::string name = block.Name();
    if (!IsSafeBlockFileName(name)) {
        diagnostics.Error("The block name \"" + name +
                          "\" is not a plain file name, so it was not extracted.");
        return false;
    }
    writtenPath = JoinPath(folder, name);
    return WriteBlockData(block, writtenPath, diagnostics);
}

bool TBlockExtraction::Extract(const TNullPRAYBlock& block, int number, std::string& writtenPath,
                               TDiagnostics& diagnostics) {
    std::string key = LowerAscii(block.Name());
    auto earlier = taken_.find(key);
    if (earlier != taken_.end()) {
        diagnostics.Error("Block " + std::to_string(number) + " has the name of block " +
                              std::to_string(earlier->second) + " (\"" + block.Name() +
                              "\"), so it was not extracted.",
                          {number});
        return false;
    }
    if (!ExtractBlockInto(block, folder_, writtenPath, diagnostics))
        return false;
    taken_.emplace(std::move(key), number);
    return true;
}
