#include "packages/PackageExtract.h"

#include "base/FileIO.h"
#include "base/unitErrorHandler.h"

bool IsSafeBlockFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

bool WriteBlockData(const TNullPRAYBlock& block, const std::string& path) {
    std::string error;
    if (!WriteFileAtomically(path, block.Data(), error)) {
        ShowMessage(error, TMessageIcon::Error);
        return false;
    }
    return true;
}

bool ExtractBlockInto(const TNullPRAYBlock& block, const std::string& folder,
                      std::string& writtenPath) {
    std::string name = block.Name();
    if (!IsSafeBlockFileName(name)) {
        ShowMessage("The block name \"" + name +
                        "\" is not a plain file name, so it was not extracted.",
                    TMessageIcon::Error);
        return false;
    }
    writtenPath = JoinPath(folder, name);
    return WriteBlockData(block, writtenPath);
}
