#include "packages/PackageExtract.h"

#include "base/Diagnostics.h"
#include "base/FileIO.h"

bool IsSafeBlockFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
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
